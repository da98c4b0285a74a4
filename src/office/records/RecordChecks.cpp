/*
 * Holds the checks that record changes run inside their transaction: reading and comparing a
 * record against what the editor saw, settled months, the leaving day and overlaps. Times are
 * compared in whole milliseconds throughout. The overlap check turns each record into a half-open
 * Period, or into an instant where the end is unknown or not after the start. It then walks the
 * employee's other records in the clock's latest-first order.
 */
#include "office/records/RecordChecks.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/LatestRecord.h"
#include "data/LeavingDay.h"
#include "office/accountdb/SettledMonths.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/common/SeenAndNow.h"
#include "office/employees/EmployeeChanges.h"

#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>
#include <utility>

namespace RecordChecks {

namespace {

// A period in milliseconds; an instant where the end is unknown.
struct Period
{
    qint64 start = 0;
    qint64 end = 0;
    bool instant = false;
};

// End of a period that runs on: every later start lies before it, so an open latest record
// overlaps anything that begins at or after its arrival.
constexpr qint64 runningOn = std::numeric_limits<qint64>::max();

// Periods are half-open, so 08:00–12:00 and 12:00–16:00 do not overlap. An instant at 12:00 lies
// outside the first but inside the second, and two instants meet only at the same millisecond.
bool overlap(const Period &a, const Period &b)
{
    if (a.instant && b.instant)
        return a.start == b.start;
    if (a.instant)
        return b.start <= a.start && a.start < b.end;
    if (b.instant)
        return a.start <= b.start && b.start < a.end;
    return a.start < b.end && b.start < a.end;
}

Period periodOf(double from, std::optional<double> to)
{
    const qint64 start = milliseconds(from);
    if (!to)
        return {start, runningOn, false};
    const qint64 end = milliseconds(*to);
    // A record without length, or one whose departure lies before its arrival, is its
    // arrival.
    return end > start ? Period {start, end, false} : Period {start, start, true};
}

QString recordPeriodText(const ZeitenRecord &record)
{
    return periodText(record.zeitkommt, record.open() ? std::nullopt : record.zeitgeht);
}

QString quoted(const QString &text)
{
    return QStringLiteral("'%1'").arg(text);
}

// Two times as people read them: to the minute, or to the second where the minute is the
// same.
std::pair<QString, QString> timeTexts(const std::optional<double> &a,
                                      const std::optional<double> &b)
{
    const auto text = [](const std::optional<double> &value, bool precise) {
        if (!value)
            return QStringLiteral("(leer)");
        return precise ? OfficeTime::formatPrecise(*value) : OfficeTime::format(*value);
    };
    // Both texts gain seconds only when they read alike to the minute, so 08:00:00 and 08:00:30
    // show their difference instead of reading 08:00 twice.
    const bool sameMinute = text(a, false) == text(b, false);
    return {text(a, sameMinute), text(b, sameMinute)};
}

bool sameTime(const std::optional<double> &a, const std::optional<double> &b)
{
    return a && b ? milliseconds(*a) == milliseconds(*b) : a.has_value() == b.has_value();
}

// Each value of the record that differs from what the editor saw.
void compare(SeenAndNow &record, const ZeitenRecord &seen, const ZeitenRecord &now)
{
    const auto compareTime = [&](const char *what, const std::optional<double> &before,
                                 const std::optional<double> &after) {
        if (!sameTime(before, after)) {
            const auto [seenText, nowText] = timeTexts(before, after);
            record.differs(what, seenText, nowText);
        }
    };
    const auto yesNo
        = [](bool value) { return value ? QStringLiteral("ja") : QStringLiteral("nein"); };
    record.compare("Mitarbeiter-ID", QString::number(seen.maid), QString::number(now.maid));
    record.compare("anwesend", yesNo(seen.anwesend), yesNo(now.anwesend));
    compareTime("Kommen", seen.zeitkommt, now.zeitkommt);
    compareTime("Gehen", seen.zeitgeht, now.zeitgeht);
    record.compare("Korrektur Kommen", QString::number(seen.korrekturKommt),
                   QString::number(now.korrekturKommt));
    record.compare("Korrektur Gehen", QString::number(seen.korrekturgeht),
                   QString::number(now.korrekturgeht));
    record.compare("Bemerkung", quoted(seen.bemerkung), quoted(now.bemerkung));
    record.compare("Bemerkung beim Gehen", quoted(seen.bemerkung2), quoted(now.bemerkung2));
}

} // namespace

qint64 milliseconds(double value)
{
    // Values count in days, so this scales by milliseconds per day and rounds to the nearest
    // millisecond.
    return std::llround(value * DateTimeValue::msPerDay);
}

void requireUnsettled(const QSqlDatabase &db, std::initializer_list<double> arrivals,
                      const QString &change)
{
    // Each arrival's day is checked as a one-day range. Splitting passes two arrivals because its
    // second part may begin on the next day.
    for (const double arrival : arrivals) {
        const QDate day = DateTimeValue::toDate(arrival);
        SettledMonths::requireUnsettledDays(db, day, day, change);
    }
}

QString periodText(double from, std::optional<double> to)
{
    if (!to)
        return QStringLiteral("ab %1 (offen)").arg(OfficeTime::format(from));
    return QStringLiteral("%1 bis %2").arg(OfficeTime::format(from), OfficeTime::format(*to));
}

ZeitenRecord recordForChange(const QSqlDatabase &db, int id,
                             const std::optional<ZeitenRecord> &seen)
{
    // Without a seen record, load refuses an unknown id. Both paths read with the lock for change.
    if (!seen)
        return ZeitenRecords::load(db, id, true);
    SeenAndNow record(QStringLiteral("Datensatz %1").arg(id));
    const std::optional<ZeitenRecord> now = ZeitenRecords::find(db, id, true);
    // refuseGone does not return, so *now below is only reached when the record exists.
    if (!now)
        record.refuseGone();
    compare(record, *seen, *now);
    record.refuseIfChanged();
    return *now;
}

void requireBeforeLeaving(const QSqlDatabase &db, int maid, double arrival)
{
    // The employee lock comes before reading the leaving day, so a leaving day being entered at
    // the same moment is waited for.
    OfficeLocks::employee(db, maid);
    const EmployeeRecord employee = EmployeeRecords::load(db, maid);
    const QDate day = DateTimeValue::toDate(arrival);
    if (employee.ausgetretenAb && LeavingDay::hasLeft(*employee.ausgetretenAb, day))
        throw Failure(QStringLiteral("Der letzte Arbeitstag von %1 ist %2; ein Datensatz am %3 "
                                     "passt nicht dazu")
                          .arg(employee.employee.name(),
                               OfficeTime::dateText(*employee.lastWorkingDay(),
                                                    OfficeTime::DateForm::Weekday),
                               OfficeTime::dateText(day, OfficeTime::DateForm::Weekday)));
}

void requireNoOverlap(const QSqlDatabase &db, int maid, double from, std::optional<double> to,
                      const std::optional<ZeitenRecord> &changing)
{
    OfficeLocks::employee(db, maid);
    // In the order the clock reads them: the first is the latest.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select %1 from zeiten where maid=? and id<>? order by %2")
            .arg(ZeitenRecords::columns(), QLatin1String(LatestRecord::order)),
        {maid, changing ? changing->id : 0});
    // The record being changed is left out of the query by its ID (0 for a new one) and takes the
    // period it is to have after the change.
    Period changed = periodOf(from, to);
    bool first = true;
    while (query.next()) {
        const ZeitenRecord other = ZeitenRecords::fromQuery(query);
        // The latest record as the clock sees it now, the record being changed included.
        const qint64 arrival = milliseconds(other.zeitkommt);
        // Only the first row can be the latest, and only when it comes after the changing record
        // as that was before the change. If so, an open changing record that stays open is not the
        // latest, so it is narrowed to its new arrival alone.
        const bool latest = first
            && (!changing
                || LatestRecord::isLater(other.zeitkommt, other.id, changing->zeitkommt,
                                         changing->id));
        // An open record that the clock does not book on is its arrival alone, the record
        // being changed as much as any other: its arrival can be put right like every other.
        if (first && latest && changing && changing->open() && !to)
            changed = Period {milliseconds(from), milliseconds(from), true};
        first = false;
        // An open other record gets its arrival as its departure here and is set right below. A
        // closed one whose departure is not after its arrival becomes an instant.
        Period period = periodOf(other.zeitkommt, other.zeitgeht.value_or(other.zeitkommt));
        if (other.open())
            period = latest ? Period {arrival, runningOn, false} : Period {arrival, arrival, true};
        // Example: another record open and latest since 08:00 runs on, so a change to 09:00–10:00
        // is refused. A change to 07:00–08:00 passes, because it ends where the other begins.
        if (overlap(changed, period))
            throw Failure(QStringLiteral("Die Zeit %1 überschneidet sich mit Datensatz %2 (%3)")
                              .arg(periodText(from, to))
                              .arg(other.id)
                              .arg(recordPeriodText(other)));
    }
}

} // namespace RecordChecks
