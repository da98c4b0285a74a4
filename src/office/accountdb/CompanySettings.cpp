/*
 * Reads the company's settings: federal state, name, time zone, one-off and yearly company
 * holidays, chosen local holidays and the expiry of remaining vacation. CompanyChanges writes
 * them. CompanySettings::year merges the state's public holidays with the company's own into one
 * list for a year and marks the ones that do not count. Each change first checks its input, then
 * runs inside one AuditTrail::change with its reason. Most changes lock the settled months, read
 * what is stored, refuse a change that alters nothing or overlaps an entry, call
 * SettledMonths::requireUnsettled and only then write.
 */
#include "office/accountdb/CompanySettings.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/TextLimits.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"
#include "office/holidays/PublicHolidays.h"

#include <QVariant>

#include <algorithm>

namespace {

QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

QString stateText(FederalState state)
{
    return QStringLiteral("%1 (%2)").arg(federalStateCode(state), federalStateName(state));
}

} // namespace

namespace CompanySettings {

std::optional<FederalState> state(const QSqlDatabase &db)
{
    // An empty value means no state was entered. A value that is no known code throws, so a broken
    // setting is never taken as having no state.
    const QString code = Settings::value(db, QLatin1String(Schema::stateKey));
    if (code.isEmpty())
        return std::nullopt;
    const std::optional<FederalState> found = federalStateFromCode(code);
    if (!found)
        throw Failure(QStringLiteral("Das eingetragene Bundesland '%1' gibt es nicht").arg(code));
    return found;
}

FederalState requireState(const QSqlDatabase &db)
{
    // For counting the Soll, a missing state is an error here, not a nullopt.
    const std::optional<FederalState> found = state(db);
    if (!found)
        throw Failure(QStringLiteral("Kein Bundesland eingetragen: ohne seine Feiertage lässt "
                                     "sich kein Soll rechnen"));
    return *found;
}

QString companyName(const QSqlDatabase &db)
{
    return Settings::value(db, QLatin1String(Schema::companyNameKey));
}

QString timeZone(const QSqlDatabase &db)
{
    return QString::fromUtf8(Settings::timeZone(db).id());
}

std::vector<CompanyHoliday> holidays(const QSqlDatabase &db)
{
    // Dates are stored as numbers and turned into QDate by DateTimeValue; halb marks a half day.
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select datum, name, halb from betriebsfeiertage order by datum"));
    std::vector<CompanyHoliday> result;
    while (query.next())
        result.push_back({DateTimeValue::toDate(query.value(0).toDouble()),
                          query.value(1).toString(), query.value(2).toBool()});
    return result;
}

std::vector<YearlyHoliday> yearlyHolidays(const QSqlDatabase &db)
{
    // Ordered by day of year and then by abjahr, so one day's entries follow each other from the
    // oldest start on; endYearlyHoliday relies on this to find the latest. A null bisjahr becomes
    // nullopt: the holiday has no end.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select monat, tag, name, halb, abjahr, bisjahr from "
                       "jaehrlichebetriebsfeiertage order by monat, tag, abjahr"));
    std::vector<YearlyHoliday> result;
    while (query.next())
        result.push_back(
            {query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
             query.value(3).toBool(), query.value(4).toInt(),
             query.isNull(5) ? std::nullopt : std::optional<int>(query.value(5).toInt())});
    return result;
}

LocalHolidayChoice localHolidays(const QSqlDatabase &db, FederalState state)
{
    // Each row is a choice from its abjahr on, with its holidays as comma-separated keys. Empty
    // pieces, such as one after a trailing comma, are skipped.
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select abjahr, feiertage from ortsfeiertage order by abjahr"));
    LocalHolidayChoice choice;
    while (query.next()) {
        LocalHolidayChoice::Entry entry {query.value(0).toInt(), {}};
        const QStringList keys
            = query.value(1).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A key that no state knows throws, naming the year of its row.
        for (const QString &key : keys) {
            // A key of another state (the company moved) is no holiday of this one's places.
            if (const std::optional<LocalHoliday> holiday = LocalHolidays::fromKey(state, key))
                entry.kept.push_back(*holiday);
            else if (!LocalHolidays::knownKey(key))
                throw Failure(QStringLiteral("Der eingetragene Ortsfeiertag '%1' (ab %2) ist "
                                             "keiner")
                                  .arg(key)
                                  .arg(entry.fromYear));
        }
        choice.entries.push_back(std::move(entry));
    }
    return choice;
}

CompanyDays days(const QSqlDatabase &db, FederalState state)
{
    return {holidays(db), yearlyHolidays(db), localHolidays(db, state)};
}

std::vector<VacationExpiry> vacationExpiry(const QSqlDatabase &db)
{
    // A null monat means no expiry day for rules from that abjahr on; tag is read only when monat
    // is set.
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select abjahr, monat, tag from urlaubsverfall order by abjahr"));
    std::vector<VacationExpiry> result;
    while (query.next()) {
        VacationExpiry rule {query.value(0).toInt(), std::nullopt};
        if (!query.isNull(1))
            rule.lastDay = DayOfYear {query.value(1).toInt(), query.value(2).toInt()};
        result.push_back(rule);
    }
    return result;
}

// Builds the list in three passes and then sorts it by date. First come the public holidays, only
// when a state is entered, with the local ones kept that year. Then come the company's one-off
// holidays of the year, then the yearly ones that hold in it. All public days are added first, so
// coveredByPublic sees every one of them.
std::vector<HolidayOfYear> year(const QSqlDatabase &db, int year)
{
    using Holiday = CompanyCalendar::Holiday;
    std::vector<HolidayOfYear> days;
    const std::optional<FederalState> found = state(db);
    if (found) {
        const std::vector<LocalHoliday> kept = localHolidays(db, *found).keptIn(year);
        for (const PublicHoliday &holiday : PublicHolidays::inYear(*found, year, kept))
            days.push_back({holiday.date, holiday.name, Holiday::Public, false, holiday.local});
    }
    const auto coveredByPublic = [&](const QDate &date) {
        return std::any_of(days.begin(), days.end(), [&](const HolidayOfYear &day) {
            return day.kind == Holiday::Public && day.date == date;
        });
    };
    const std::vector<CompanyHoliday> own = holidays(db);
    for (const CompanyHoliday &holiday : own) {
        if (holiday.date.year() != year)
            continue;
        days.push_back({holiday.date, holiday.name,
                        holiday.half ? Holiday::CompanyHalf : Holiday::Company,
                        coveredByPublic(holiday.date)});
    }
    for (const YearlyHoliday &yearly : yearlyHolidays(db)) {
        const QDate date = yearly.dateIn(year);
        // A yearly entry is skipped when it does not hold in the year or its day gives no valid
        // date there.
        if (!yearly.holdsIn(year) || !date.isValid())
            continue;
        HolidayOfYear day {date, yearly.name, yearly.half ? Holiday::CompanyHalf : Holiday::Company,
                           coveredByPublic(date)};
        day.yearly = true;
        // A one-off holiday on the same date takes the place of the yearly one, and both stay
        // listed. For example, a yearly 24.12 and a one-off 24.12.2026 give two rows for 2026, the
        // yearly one with replacedByOwn. Only one-off holidays of this year can match, because
        // date lies in it.
        day.replacedByOwn = std::any_of(
            own.begin(), own.end(), [&](const CompanyHoliday &one) { return one.date == date; });
        days.push_back(day);
    }
    // stable_sort keeps the order of adding within one date: public, then one-off, then yearly.
    std::stable_sort(days.begin(), days.end(), [](const HolidayOfYear &a, const HolidayOfYear &b) {
        return a.date < b.date;
    });
    return days;
}

// A local public holiday names its own state and its place; other public ones name the given
// state, if any. For example, a yearly half day on a public holiday reads 'Betrieb, halber Tag,
// jährlich (zählt nicht: gesetzlicher Feiertag)'.
QString HolidayOfYear::kindText(const std::optional<FederalState> &state) const
{
    QString text;
    switch (kind) {
    case CompanyCalendar::Holiday::Public:
        if (local)
            text = QStringLiteral("gesetzlich (%1, %2)")
                       .arg(federalStateCode(LocalHolidays::stateOf(*local)),
                            LocalHolidays::where(*local));
        else
            text = state ? QStringLiteral("gesetzlich (%1)").arg(federalStateCode(*state))
                         : QStringLiteral("gesetzlich");
        break;
    case CompanyCalendar::Holiday::CompanyHalf:
        text = QStringLiteral("Betrieb, halber Tag");
        break;
    // Holiday::Company and any other kind not listed read 'Betrieb'.
    default:
        text = QStringLiteral("Betrieb");
        break;
    }
    if (yearly)
        text += QStringLiteral(", jährlich");
    // Being covered by a public holiday is shown ahead of being replaced by an own one; only one
    // of the two notes appears.
    if (coveredByPublic)
        text += QStringLiteral(" (zählt nicht: gesetzlicher Feiertag)");
    else if (replacedByOwn)
        text += QStringLiteral(" (zählt nicht: Betriebsfeiertag dieses Jahres)");
    return text;
}

} // namespace CompanySettings

CompanyChanges::CompanyChanges(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

std::optional<FederalState> CompanyChanges::setState(FederalState state, const QString &reason)
{
    const QString grund = requireReason(reason);
    std::optional<FederalState> before;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        before = CompanySettings::state(m_db);
        if (before == state)
            throw Failure(QStringLiteral("Das Bundesland ist schon %1").arg(stateText(state)));
        // The state gives no single day, so requireUnsettled gets nullopt: the state decides the
        // public holidays of every year.
        SettledMonths::requireUnsettled(m_db, std::nullopt,
                                        QStringLiteral("das Bundesland %1").arg(stateText(state)));
        Settings::setValue(m_db, QLatin1String(Schema::stateKey), federalStateCode(state));
    });
    // Empty when no state was entered before.
    return before;
}

QString CompanyChanges::setCompanyName(const QString &name, const QString &reason)
{
    // A blank name is refused before the length and character checks of Employees::textProblem.
    if (name.trimmed().isEmpty())
        throw Failure(QStringLiteral("Der Firmenname ist leer"));
    if (const std::optional<TextProblem> problem
        = Employees::textProblem(name, TextLimits::companyNameLength))
        throw Failure(Employees::problemText(QStringLiteral("Der Firmenname"), name, *problem));
    const QString grund = requireReason(reason);
    QString before;
    // Unlike the state and the time zone, this takes no settled-months lock and makes no settled
    // check.
    AuditTrail::change(m_db, m_context, grund, [&] {
        before = CompanySettings::companyName(m_db);
        if (before == name)
            throw Failure(QStringLiteral("Der Firmenname ist schon '%1'").arg(name));
        Settings::setValue(m_db, QLatin1String(Schema::companyNameKey), name);
    });
    return before;
}

QString CompanyChanges::setTimeZone(const QString &zone, const QString &reason)
{
    Settings::requireKnownTimeZone(zone);
    const QString grund = requireReason(reason);
    QString before;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        before = Settings::value(m_db, QLatin1String(Schema::timeZoneKey));
        // The zone decides the days' bounds and the hours of the nights the clocks change.
        if (before != zone)
            SettledMonths::requireUnsettled(m_db, std::nullopt,
                                            QStringLiteral("die Zeitzone %1").arg(zone));
        Settings::setValue(m_db, QLatin1String(Schema::timeZoneKey), zone);
    });
    return before;
}

namespace {

void requireHolidayName(const QString &name)
{
    if (name.trimmed().isEmpty())
        throw Failure(QStringLiteral("Der Betriebsfeiertag braucht einen Namen"));
    if (const std::optional<TextProblem> problem
        = Employees::textProblem(name, TextLimits::holidayNameLength))
        throw Failure(
            Employees::problemText(QStringLiteral("Der Name des Feiertags"), name, *problem));
}

} // namespace

void CompanyChanges::addHoliday(const QDate &date, const QString &name, bool half,
                                const QString &reason)
{
    if (!date.isValid())
        throw Failure(QStringLiteral("Der Betriebsfeiertag hat kein gültiges Datum"));
    requireHolidayName(name);
    const QString grund = requireReason(reason);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        // Without a state entered, the public-holiday check is skipped. A one-off holiday may then
        // fall on what becomes a public holiday once the state is set, and year() marks it
        // coveredByPublic.
        if (const std::optional<FederalState> state = CompanySettings::state(m_db)) {
            // Built for the date's year alone, with the local holidays the company keeps, so a
            // kept local holiday counts as public here too.
            const PublicHolidays holidays(*state, date.year(), date.year(),
                                          CompanySettings::localHolidays(m_db, *state));
            if (holidays.isHoliday(date))
                throw Failure(
                    QStringLiteral("%1 ist schon gesetzlicher Feiertag in %2 (%3)")
                        .arg(dayText(date), federalStateName(*state), holidays.nameOn(date)));
        }
        // Only one one-off holiday per date. A yearly one on the same day is no refusal, because
        // year() marks it replacedByOwn.
        QSqlQuery existing = Database::execute(
            m_db, QStringLiteral("select name from betriebsfeiertage where datum=?"),
            {DateTimeValue::fromDate(date)});
        if (existing.next())
            throw Failure(QStringLiteral("Am %1 ist schon ein Betriebsfeiertag eingetragen (%2)")
                              .arg(dayText(date), existing.value(0).toString()));
        // The conflicts are checked before the settled month, so the office hears of them first.
        SettledMonths::requireUnsettled(
            m_db, date, QStringLiteral("der Betriebsfeiertag am %1").arg(dayText(date)));
        Database::execute(
            m_db,
            QStringLiteral("insert into betriebsfeiertage (datum, name, halb) values (?, ?, ?)"),
            {DateTimeValue::fromDate(date), name, half});
    });
}

CompanyHoliday CompanyChanges::deleteHoliday(const QDate &date, const QString &reason)
{
    const QString grund = requireReason(reason);
    CompanyHoliday deleted;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        QSqlQuery existing = Database::execute(
            m_db, QStringLiteral("select name, halb from betriebsfeiertage where datum=?"),
            {DateTimeValue::fromDate(date)});
        // Only one-off holidays are deleted here. When the date has none, a yearly one that holds
        // in the date's year is named together with the command that ends it.
        if (!existing.next()) {
            // The office may look at a yearly one in the list and type its date.
            for (const YearlyHoliday &yearly : CompanySettings::yearlyHolidays(m_db)) {
                if (yearly.month == date.month() && yearly.day == date.day()
                    && yearly.holdsIn(date.year()))
                    throw Failure(QStringLiteral("Am %1 ist kein Betriebsfeiertag nur dieses "
                                                 "Jahres eingetragen, sondern der jährliche "
                                                 "(%2); ihn beendet 'holiday delete %3 --yearly "
                                                 "--from-year %4'")
                                      .arg(dayText(date), yearly.name,
                                           DayOfYear {yearly.month, yearly.day}.text())
                                      .arg(date.year()));
            }
            throw Failure(
                QStringLiteral("Am %1 ist kein Betriebsfeiertag eingetragen").arg(dayText(date)));
        }
        deleted = {date, existing.value(0).toString(), existing.value(1).toBool()};
        // The result set is finished before the delete on the same table.
        existing.finish();
        SettledMonths::requireUnsettled(
            m_db, date,
            QStringLiteral("das Löschen des Betriebsfeiertags am %1").arg(dayText(date)));
        Database::execute(m_db, QStringLiteral("delete from betriebsfeiertage where datum=?"),
                          {DateTimeValue::fromDate(date)});
    });
    return deleted;
}

namespace {

QString dayOfYearText(int month, int day)
{
    return DayOfYear {month, day}.text();
}

// Both bounds count: any year from firstYear through lastYear passes.
void requireCountedYear(int year, const QString &what)
{
    if (year < PublicHolidays::firstYear || year > PublicHolidays::lastYear)
        throw Failure(QStringLiteral("%1 ab %2: gerechnet werden die Jahre %3 bis %4")
                          .arg(what)
                          .arg(year)
                          .arg(PublicHolidays::firstYear)
                          .arg(PublicHolidays::lastYear));
}

} // namespace

void CompanyChanges::addYearlyHoliday(const YearlyHoliday &holiday, const QString &reason)
{
    // 2001 has every day that every year has: no 29 February.
    if (!QDate(2001, holiday.month, holiday.day).isValid())
        throw Failure(QStringLiteral("Ein jährlicher Betriebsfeiertag braucht einen Tag, den "
                                     "jedes Jahr hat"));
    requireHolidayName(holiday.name);
    requireCountedYear(holiday.fromYear, QStringLiteral("Der jährliche Betriebsfeiertag"));
    const QString day = dayOfYearText(holiday.month, holiday.day);
    const QString grund = requireReason(reason);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        // Two yearly entries of one day may not share a year. Entries of different days are never
        // compared.
        for (const YearlyHoliday &other : CompanySettings::yearlyHolidays(m_db)) {
            if (other.month == holiday.month && other.day == holiday.day
                && other.sharesAYearWith(holiday))
                throw Failure(QStringLiteral("Für den %1 ist schon ein jährlicher "
                                             "Betriebsfeiertag eingetragen (%2, ab %3)")
                                  .arg(day, other.name)
                                  .arg(other.fromYear));
        }
        // The check starts from the first day the holiday would count: its date in fromYear.
        SettledMonths::requireUnsettled(m_db, holiday.dateIn(holiday.fromYear),
                                        QStringLiteral("der jährliche Betriebsfeiertag am %1 ab %2")
                                            .arg(day)
                                            .arg(holiday.fromYear));
        Database::execute(m_db,
                          QStringLiteral("insert into jaehrlichebetriebsfeiertage (monat, tag, "
                                         "name, halb, abjahr, bisjahr) values (?, ?, ?, ?, ?, ?)"),
                          {holiday.month, holiday.day, holiday.name, holiday.half, holiday.fromYear,
                           holiday.toYear ? QVariant(*holiday.toYear) : QVariant()});
    });
}

YearlyHoliday CompanyChanges::endYearlyHoliday(int month, int day, std::optional<int> fromYear,
                                               const QString &reason)
{
    const QString dayText = dayOfYearText(month, day);
    const QString grund = requireReason(reason);
    YearlyHoliday ended;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        // found points into all, which lives until the lambda ends; ended copies the entry before
        // that.
        const YearlyHoliday *found = nullptr;
        const std::vector<YearlyHoliday> all = CompanySettings::yearlyHolidays(m_db);
        // yearlyHolidays orders by abjahr, so the last match wins. Without a year, that is the
        // entry with the latest start; with a year, it is the latest entry that holds in it.
        for (const YearlyHoliday &holiday : all) {
            if (holiday.month != month || holiday.day != day)
                continue;
            // Without a year, the latest; with one, the one that holds then.
            if (fromYear ? holiday.holdsIn(*fromYear) : true)
                found = &holiday;
        }
        if (!found)
            throw Failure(fromYear
                              ? QStringLiteral("Für den %1 ist kein jährlicher Betriebsfeiertag "
                                               "eingetragen, der %2 gilt")
                                    .arg(dayText)
                                    .arg(*fromYear)
                              : QStringLiteral("Für den %1 ist kein jährlicher Betriebsfeiertag "
                                               "eingetragen")
                                    .arg(dayText));
        ended = *found;
        // With no year, or one not after the start, the row is deleted; otherwise it keeps the
        // years before. For example, an entry from 2020 ended with fromYear 2027 gets bisjahr
        // 2026, and the check runs from its day in 2027. Ended with 2020 or without a year, it is
        // deleted, and the check runs from its day in 2020.
        const bool whole = !fromYear || *fromYear <= found->fromYear;
        const int firstGone = whole ? found->fromYear : *fromYear;
        SettledMonths::requireUnsettled(
            m_db, found->dateIn(firstGone),
            QStringLiteral("das Ende des jährlichen Betriebsfeiertags am %1 ab %2")
                .arg(dayText)
                .arg(firstGone));
        if (whole)
            Database::execute(m_db,
                              QStringLiteral("delete from jaehrlichebetriebsfeiertage where "
                                             "monat=? and tag=? and abjahr=?"),
                              {month, day, found->fromYear});
        else
            Database::execute(m_db,
                              QStringLiteral("update jaehrlichebetriebsfeiertage set bisjahr=? "
                                             "where monat=? and tag=? and abjahr=?"),
                              {*fromYear - 1, month, day, found->fromYear});
    });
    // The entry as it was before it was ended or deleted.
    return ended;
}

void CompanyChanges::setVacationExpiry(const VacationExpiry &rule, const QString &reason)
{
    requireCountedYear(rule.fromYear, QStringLiteral("Der Verfall des Resturlaubs"));
    // As in addYearlyHoliday, a check against 2001 refuses 29 February and days that no month has.
    if (rule.lastDay && !QDate(2001, rule.lastDay->month, rule.lastDay->day).isValid())
        throw Failure(QStringLiteral("Der Verfall des Resturlaubs braucht einen Tag, den jedes "
                                     "Jahr hat"));
    const QString grund = requireReason(reason);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        // A rule for the same fromYear with the same lastDay, or two rules without one, would
        // change nothing and is refused.
        std::optional<VacationExpiry> existing;
        for (const VacationExpiry &other : CompanySettings::vacationExpiry(m_db)) {
            if (other.fromYear == rule.fromYear)
                existing = other;
        }
        if (existing && existing->lastDay == rule.lastDay)
            throw Failure(QStringLiteral("Dieser Verfall des Resturlaubs ab %1 ist schon "
                                         "eingetragen")
                              .arg(rule.fromYear));
        // The rule counts from 1 January of its fromYear, so the settled check starts there.
        SettledMonths::requireUnsettled(
            m_db, QDate(rule.fromYear, 1, 1),
            QStringLiteral("der Verfall des Resturlaubs ab %1").arg(rule.fromYear));
        // No last day is stored as a null month and a null day.
        const QVariant month = rule.lastDay ? QVariant(rule.lastDay->month) : QVariant();
        const QVariant day = rule.lastDay ? QVariant(rule.lastDay->day) : QVariant();
        if (existing)
            Database::execute(
                m_db, QStringLiteral("update urlaubsverfall set monat=?, tag=? where abjahr=?"),
                {month, day, rule.fromYear});
        else
            Database::execute(
                m_db,
                QStringLiteral("insert into urlaubsverfall (abjahr, monat, tag) values (?, ?, ?)"),
                {rule.fromYear, month, day});
    });
}

void CompanyChanges::setLocalHolidays(int fromYear, const std::vector<LocalHoliday> &kept,
                                      const QString &reason)
{
    requireCountedYear(fromYear, QStringLiteral("Die Ortsfeiertage"));
    const QString grund = requireReason(reason);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        // Local holidays belong to a state, so a state must be entered, and each kept holiday must
        // be of that state.
        const FederalState state = CompanySettings::requireState(m_db);
        for (const LocalHoliday holiday : kept) {
            if (LocalHolidays::stateOf(holiday) != state)
                throw Failure(QStringLiteral("%1 (%2) ist kein Feiertag in %3")
                                  .arg(LocalHolidays::name(holiday),
                                       federalStateCode(LocalHolidays::stateOf(holiday)),
                                       stateText(state)));
        }
        // The keys are compared as stored text: the row of this fromYear is refused as unchanged
        // only when its text equals the new text exactly.
        const QString keys = LocalHolidays::keysText(kept);
        QSqlQuery existing = Database::execute(
            m_db, QStringLiteral("select feiertage from ortsfeiertage where abjahr=?"), {fromYear});
        const bool replaces = existing.next();
        if (replaces && existing.value(0).toString() == keys)
            throw Failure(
                QStringLiteral("Diese Ortsfeiertage ab %1 sind schon eingetragen").arg(fromYear));
        // The select is finished before the update or insert on the same table.
        existing.finish();
        // The choice counts from 1 January of fromYear, so the settled check starts there.
        SettledMonths::requireUnsettled(
            m_db, QDate(fromYear, 1, 1),
            QStringLiteral("die Wahl der Ortsfeiertage ab %1").arg(fromYear));
        if (replaces)
            Database::execute(m_db,
                              QStringLiteral("update ortsfeiertage set feiertage=? where abjahr=?"),
                              {keys, fromYear});
        else
            Database::execute(
                m_db, QStringLiteral("insert into ortsfeiertage (abjahr, feiertage) values (?, ?)"),
                {fromYear, keys});
    });
}
