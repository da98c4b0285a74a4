#include "office/audit/AuditTrail.h"

#include "office/account/AccountFigures.h"
#include "office/account/Workdays.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Schema.h"
#include "data/SchemaAudit.h"
#include "data/WallClock.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace {

QString textOrNull(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

AuditEntry::Operation operationOf(const QString &text)
{
    if (text == QLatin1String("insert"))
        return AuditEntry::Insert;
    if (text == QLatin1String("delete"))
        return AuditEntry::Delete;
    return AuditEntry::Update;
}

// The columns of an audit row as readEntry reads them.
const QString entryColumns
    = QStringLiteral("a.datensatzid, a.vorgang, a.spalte, a.alterwert, a.neuerwert, a.grund,"
                     " a.benutzer, a.programm, a.rolle, a.zeitpunktutc");

AuditEntry readEntry(const QSqlQuery &query, int first = 0)
{
    AuditEntry entry;
    entry.zeitenId = query.value(first).toInt();
    entry.vorgang = operationOf(query.value(first + 1).toString());
    entry.spalte = query.value(first + 2).toString();
    entry.alterWert = textOrNull(query.value(first + 3));
    entry.neuerWert = textOrNull(query.value(first + 4));
    entry.grund = textOrNull(query.value(first + 5));
    entry.benutzer = textOrNull(query.value(first + 6));
    entry.programm = textOrNull(query.value(first + 7));
    entry.rolle = textOrNull(query.value(first + 8));
    entry.zeitpunktUtc = query.value(first + 9).toDouble();
    return entry;
}

// A time as the triggers write it, "YYYY-MM-DD HH:MM:SS"; nothing for any other text (a
// value out of range is kept as the number it was).
std::optional<double> storedTime(const QString &text)
{
    if (text.size() != 19)
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid() || text.at(10) != QLatin1Char(' '))
        return std::nullopt;
    return DateTimeValue::combine(DateTimeValue::fromDate(date), DateTimeValue::fromTime(time));
}

bool isTimeColumn(const QString &spalte)
{
    return spalte == QLatin1String("Zeitkommt") || spalte == QLatin1String("Zeitgeht");
}

// Days, stored as the midnight they begin with: an employee's leaving day, and the days of
// the working-time account's tables.
bool isDayColumn(const QString &spalte)
{
    static const QStringList days {QStringLiteral("AusgetretenAb"), QStringLiteral("GueltigAb"),
                                   QStringLiteral("Datum"),         QStringLiteral("Von"),
                                   QStringLiteral("Bis"),           QStringLiteral("Monat")};
    return days.contains(spalte);
}

// The working-time account's numbers as the office types them: hours, days, workdays.
std::optional<QString> accountValueText(const QString &spalte, const QString &value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (spalte == QLatin1String("Wochensekunden") || spalte == QLatin1String("Sekunden"))
        return AccountFigures::hours(number) + QStringLiteral(" Std");
    if (spalte == QLatin1String("Halbtage"))
        return AccountFigures::days(number) + QStringLiteral(" Tage");
    if (spalte == QLatin1String("Arbeitstage") && number >= 0 && number <= 127)
        return Workdays::fromMask(static_cast<unsigned char>(number)).text();
    return std::nullopt;
}

// Stored texts, from before they were refused or by hand, are shown printable.
QString valueText(const QString &spalte, const QString &value)
{
    if (value.isNull())
        return QStringLiteral("(leer)");
    if (const std::optional<QString> account = accountValueText(spalte, value))
        return *account;
    if (isTimeColumn(spalte) || isDayColumn(spalte)) {
        if (const std::optional<double> time = storedTime(value)) {
            QDate day = DateTimeValue::toDate(*time);
            // Stored is the first day away; the office reads the last day worked.
            if (spalte == QLatin1String(Schema::leftFromColumn))
                day = LastWorkingDay::before(day);
            return isDayColumn(spalte) ? OfficeTime::dateText(day, OfficeTime::DateForm::Weekday)
                                       : OfficeTime::formatPrecise(*time);
        }
    }
    return Employees::printable(value);
}

// The day a value of Zeitkommt in the trail lies on.
std::optional<QDate> dayOf(const QString &value)
{
    if (const std::optional<double> time = storedTime(value))
        return DateTimeValue::toDate(*time);
    return std::nullopt;
}

// Rows of one record made by one statement under one note belong to one change.
bool sameChange(const AuditEntry &a, const AuditEntry &b)
{
    return a.zeitenId == b.zeitenId && a.vorgang == b.vorgang && a.grund == b.grund
        && a.benutzer == b.benutzer && a.zeitpunktUtc == b.zeitpunktUtc;
}

} // namespace

QString AuditEntry::who() const
{
    QStringList how;
    if (!programm.isEmpty())
        how << programm;
    if (!rolle.isEmpty())
        how << QStringLiteral("Rolle %1").arg(rolle);
    const QString person = benutzer.isEmpty() ? QStringLiteral("unbekannt") : benutzer;
    return Employees::printable(
        how.isEmpty() ? person
                      : QStringLiteral("%1 (%2)").arg(person, how.join(QStringLiteral(", "))));
}

QString AuditEntry::columnTitle() const
{
    static const QHash<QString, QString> titles {
        {QStringLiteral("MAid"), QStringLiteral("Mitarbeiter")},
        {QStringLiteral("Zeitkommt"), QStringLiteral("Kommt")},
        {QStringLiteral("Zeitgeht"), QStringLiteral("Geht")},
        {QStringLiteral("KorrekturKommt"), QStringLiteral("Korrektur Kommt")},
        {QStringLiteral("Korrekturgeht"), QStringLiteral("Korrektur Geht")},
        {QStringLiteral("typgeht"), QStringLiteral("Typ Geht")},
        {QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung Kommt")},
        {QStringLiteral("Bemerkung2"), QStringLiteral("Bemerkung Geht")},
        {QStringLiteral("logon"), QStringLiteral("Anmeldename")},
        {QStringLiteral("AusgetretenAb"), QStringLiteral("Letzter Arbeitstag")},
        {QStringLiteral("GueltigAb"), QStringLiteral("Gültig ab")},
        {QStringLiteral("Wochensekunden"), QStringLiteral("Wochenstunden")},
        {QStringLiteral("Halbtage"), QStringLiteral("Urlaubstage")},
        {QStringLiteral("Sekunden"), QStringLiteral("Saldo")},
        {QStringLiteral("Halb"), QStringLiteral("Halber Tag")},
    };
    return titles.value(spalte, spalte);
}

QString AuditEntry::oldText() const
{
    return valueText(spalte, alterWert);
}

QString AuditEntry::newText() const
{
    return valueText(spalte, neuerWert);
}

QString AuditEntry::afterText() const
{
    return vorgang == Delete ? QStringLiteral("(gelöscht)") : newText();
}

QString AuditEntry::reasonText() const
{
    return grund.isNull() ? QStringLiteral("(ohne Grund)") : Employees::printable(grund);
}

QString AuditEntry::happened(const QString &employee) const
{
    const auto who = [&](const QString &id) {
        return employee.isEmpty() ? QStringLiteral("Mitarbeiter %1").arg(Employees::printable(id))
                                  : employee;
    };
    const bool staff = spalte == QLatin1String("MAid");
    const bool present = spalte == QLatin1String("Anwesend");
    switch (vorgang) {
    case Insert:
        if (staff)
            return QStringLiteral("Datensatz angelegt für %1").arg(who(neuerWert));
        if (present)
            return newText() == QLatin1String("ja") ? QStringLiteral("Datensatz offen")
                                                    : QStringLiteral("Datensatz geschlossen");
        return columnTitle() + QLatin1Char(' ') + newText();
    case Delete:
        if (staff)
            return QStringLiteral("Datensatz von %1 gelöscht").arg(who(alterWert));
        if (present)
            return oldText() == QLatin1String("ja") ? QStringLiteral("Datensatz war offen")
                                                    : QStringLiteral("Datensatz war geschlossen");
        return QStringLiteral("%1 war %2").arg(columnTitle(), oldText());
    case Update:
        // The clock and "Gehen nachtragen" close a record; reopening one takes its departure
        // back.
        if (present && oldText() == QLatin1String("ja") && newText() == QLatin1String("nein"))
            return QStringLiteral("Gehen gebucht");
        if (present && oldText() == QLatin1String("nein") && newText() == QLatin1String("ja"))
            return QStringLiteral("Datensatz wieder offen");
        break;
    }
    return QStringLiteral("%1: %2 -> %3").arg(columnTitle(), oldText(), newText());
}

QString RecordHistory::employeeText() const
{
    return Employees::printable(employee.id != 0
                                    ? QStringLiteral("%1 (%2)").arg(employee.name(), employee.logon)
                                    : employee.nameFor(maid));
}

QString OfficeChange::description(const QString &employee) const
{
    // Each changed column in the words of the record's history.
    QStringList parts;
    for (const AuditEntry &entry : entries)
        parts << entry.happened(employee);
    return parts.join(QStringLiteral(", "));
}

namespace AuditTrail {

void change(const QSqlDatabase &db, const ChangeContext &context, const QString &reason,
            const std::function<void()> &work)
{
    // Every change passes here: no reason reaches the trail that the office would refuse.
    const ChangeNote note {requireReason(reason), context.osUser, context.program,
                           WallClock::utcValue(context.now())};
    Database::inTransaction(db, [&] {
        AuditContext::begin(db, note);
        work();
        AuditContext::end(db);
    });
}

QVector<AuditEntry> history(const QSqlDatabase &db, int zeitenId)
{
    return history(db, QStringLiteral("Zeiten"), zeitenId);
}

QVector<AuditEntry> history(const QSqlDatabase &db, const QString &table, int id)
{
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select %1 from aenderungen a where a.tabelle=? and a.datensatzid=?"
                       " order by a.id")
            .arg(entryColumns),
        {table, id});
    QVector<AuditEntry> entries;
    while (query.next())
        entries.append(readEntry(query));
    return entries;
}

RecordHistory recordHistory(const QSqlDatabase &db, int zeitenId)
{
    RecordHistory found;
    found.id = zeitenId;
    found.record = ZeitenRecords::find(db, zeitenId);
    found.entries = history(db, zeitenId);
    if (found.record) {
        found.maid = found.record->maid;
    } else if (!found.entries.isEmpty() && found.entries.last().vorgang == AuditEntry::Delete) {
        // A deleted record lives on in the trail: its last rows hold its values.
        for (const AuditEntry &entry : std::as_const(found.entries)) {
            if (entry.vorgang == AuditEntry::Delete && entry.spalte == QLatin1String("MAid"))
                found.maid = entry.alterWert.toInt();
        }
    } else {
        // Refused in the words of a missing record, unless it came meanwhile.
        found.record = ZeitenRecords::load(db, zeitenId);
        found.maid = found.record->maid;
    }
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select id, vorname, nachname, logon from mitarbeiter where id=?"),
        {found.maid});
    if (query.next())
        found.employee = Employees::fromQuery(query);
    return found;
}

QVector<OfficeChange> officeChanges(const QSqlDatabase &db, const QDate &first, const QDate &end,
                                    std::optional<int> maid)
{
    // Every row of the records the office changed that count in the period now, or whose
    // arrival lay in it before a change: the rows without a reason too, since they tell
    // where a record stood when it was deleted. The trail writes times as
    // "YYYY-MM-DD HH:MM:SS", which sort as text.
    const QString from = OfficeTime::dateText(first, OfficeTime::DateForm::Iso);
    const QString to = OfficeTime::dateText(end, OfficeTime::DateForm::Iso);
    // Without the employee, a server reads the whole period's records of everyone to know
    // which of them were changed: at a million records, most of a month switch.
    QVariantList bindings;
    if (maid)
        bindings << *maid;
    bindings << DateTimeValue::fromDate(first) << DateTimeValue::fromDate(end) << from << to << from
             << to;
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral(
            "select %1, z.id, z.maid, z.zeitkommt from aenderungen a"
            " left join zeiten z on z.id=a.datensatzid"
            " where a.tabelle='Zeiten' and a.datensatzid in (select b.datensatzid"
            " from aenderungen b where b.tabelle='Zeiten' and b.grund is not null)"
            " and (a.datensatzid in (select y.id from zeiten y"
            " where %2y.zeitkommt>=? and y.zeitkommt<?)"
            " or a.datensatzid in (select c.datensatzid from aenderungen c"
            " where c.tabelle='Zeiten' and c.spalte='Zeitkommt'"
            " and ((c.alterwert>=? and c.alterwert<?) or (c.neuerwert>=? and c.neuerwert<?))))"
            " order by a.id")
            .arg(entryColumns, maid ? QStringLiteral("y.maid=? and ") : QString()),
        bindings);

    struct Record
    {
        std::optional<int> maid; // as it stands, where it still exists
        std::optional<QDate> day;
        QVector<AuditEntry> entries;
    };
    QVector<int> order;
    QHash<int, Record> records;
    while (query.next()) {
        const AuditEntry entry = readEntry(query);
        Record &record = records[entry.zeitenId];
        if (record.entries.isEmpty()) {
            order.append(entry.zeitenId);
            if (!query.value(10).isNull()) {
                record.maid = query.value(11).toInt();
                record.day = DateTimeValue::toDate(query.value(12).toDouble());
            }
        }
        record.entries.append(entry);
    }

    QVector<OfficeChange> changes;
    for (const int id : std::as_const(order)) {
        const Record &record = records[id];
        // A deleted record stood where its deletion's rows say.
        int maid = record.maid.value_or(0);
        std::optional<QDate> day = record.day;
        if (!record.maid) {
            for (const AuditEntry &entry : record.entries) {
                if (entry.vorgang != AuditEntry::Delete)
                    continue;
                if (entry.spalte == QLatin1String("MAid"))
                    maid = entry.alterWert.toInt();
                else if (entry.spalte == QLatin1String("Zeitkommt"))
                    day = dayOf(entry.alterWert);
            }
        }
        for (const AuditEntry &entry : record.entries) {
            if (entry.grund.isNull())
                continue;
            if (changes.isEmpty() || !sameChange(changes.last().entries.last(), entry)) {
                OfficeChange change;
                change.zeitenId = id;
                change.maid = maid;
                change.day = day.value_or(QDate());
                change.vorgang = entry.vorgang;
                if (day)
                    change.days.append(*day);
                changes.append(change);
            }
            OfficeChange &change = changes.last();
            change.entries.append(entry);
            if (entry.spalte == QLatin1String("Zeitkommt")) {
                for (const QString &value : {entry.alterWert, entry.neuerWert}) {
                    const std::optional<QDate> moved = dayOf(value);
                    if (moved && !change.days.contains(*moved))
                        change.days.append(*moved);
                }
            }
        }
    }
    // By the record's day; of one day, as they were made.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const OfficeChange &a, const OfficeChange &b) { return a.day < b.day; });
    return changes;
}

QString employeeText(const Employee &employee)
{
    return Employees::printable(QStringLiteral("%1 (%2)").arg(employee.name(), employee.logon));
}

QString momentText(const AuditEntry &entry, const QTimeZone &zone)
{
    return OfficeTime::momentText(WallClock::fromUtcValue(entry.zeitpunktUtc).toTimeZone(zone));
}

} // namespace AuditTrail
