/*
 * Reads and writes the settings that an employee's working-time account is counted from: contracts
 * (sollstunden), vacation entitlements (urlaubsanspruch), the opening balance (anfangssaldo),
 * absences (abwesenheiten) and the employee's own break rules. On the reading side, each table is
 * queried once, for one employee or for all, and the rows are gathered into one AccountInput per
 * maid. On the writing side, each AccountChanges method first checks its input without touching
 * the database. It then does its work inside the callback given to AuditTrail::change, where it
 * takes the office locks, checks that the affected days are not in settled months, refuses a
 * repeat of what is already stored, and only then updates or inserts. Dates are stored as doubles
 * and converted with DateTimeValue in both directions.
 */
#include "office/accountdb/AccountSettings.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/IntegerValue.h"
#include "data/TextLimits.h"
#include "office/account/Account.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/BreakRules.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"
#include "office/holidays/PublicHolidays.h"

#include <QVariant>

#include <algorithm>

namespace {

// The upper bound for a contract's weekly seconds in setHours: 168 hours, the whole week around
// the clock.
constexpr qint64 longestWeek = 168 * AccountFigures::secondsPerHour;

// All messages in this file show days through this function, so every day they name carries its
// weekday.
QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

// A setting before the first year whose holidays are known would make every account that
// counts it refuse (and with it the report and payroll of everyone): refused when entered.
void requireKnownYear(int year, const QString &what)
{
    // Used by every setter except deleteAbsence, before any database work, so a too-early year is
    // refused without a lock being taken.
    if (year < PublicHolidays::firstYear)
        throw Failure(QStringLiteral("%1 vor %2: für die Jahre davor sind keine Feiertage bekannt")
                          .arg(what)
                          .arg(PublicHolidays::firstYear));
}

// Stored dates are doubles; DateTimeValue::fromDate is used for the opposite direction in every
// query and write here.
QDate dayOf(const QVariant &value)
{
    return DateTimeValue::toDate(value.toDouble());
}

int integer(const QVariant &value, const char *column)
{
    return IntegerValue::toInt32(value, QLatin1String(column));
}

// Reads three consecutive columns starting at `first`: valid-from day, weekly seconds and workday
// mask. read passes 1 to skip maid; setHours passes 0.
ContractHours contractOf(const QSqlQuery &query, int first)
{
    return {dayOf(query.value(first)), query.value(first + 1).toLongLong(),
            Workdays::fromMask(static_cast<unsigned char>(query.value(first + 2).toInt()))};
}

// Expects the columns in the order of absenceColumns. A kind name that absenceKindFromName does
// not know throws, naming the absence id, rather than being read as some kind. Hours are set only
// when both zeitvon and zeitbis are non-null; an absence by the day has neither.
AbsenceEntry absenceOf(const QSqlQuery &query)
{
    AbsenceEntry entry;
    entry.absence.id = integer(query.value(0), "id");
    entry.maid = integer(query.value(1), "maid");
    entry.absence.from = dayOf(query.value(2));
    entry.absence.to = dayOf(query.value(3));
    const QString kind = query.value(4).toString();
    const std::optional<AbsenceKind> known = absenceKindFromName(kind);
    if (!known)
        throw Failure(QStringLiteral("Die Abwesenheit %1 hat die unbekannte Art '%2'")
                          .arg(entry.absence.id)
                          .arg(kind));
    entry.absence.kind = *known;
    entry.absence.half = query.value(5).toBool();
    entry.reason = query.value(6).toString();
    if (!query.isNull(7) && !query.isNull(8))
        entry.absence.hours
            = AbsenceHours {integer(query.value(7), "zeitvon"), integer(query.value(8), "zeitbis")};
    return entry;
}

// The indices 0 to 8 in absenceOf depend on this order; adding or moving a column here must be
// matched there.
const QString absenceColumns
    = QStringLiteral("id, maid, von, bis, art, halb, grund, zeitvon, zeitbis");

} // namespace

// Builds the kind name and first day, then " bis " and the last day only for a range, then the
// half-day note and the clock times. For example, a single half day gives kind, day and " (halber
// Tag)", with no " bis " part.
QString AbsenceEntry::text() const
{
    QString text = absenceKindName(absence.kind) + QLatin1Char(' ') + dayText(absence.from);
    if (absence.to != absence.from)
        text += QStringLiteral(" bis ") + dayText(absence.to);
    if (absence.half)
        text += QStringLiteral(" (halber Tag)");
    if (absence.hours)
        text += QLatin1Char(' ') + hoursText(*absence.hours);
    return text;
}

// The hours are minutes of the day (addAbsence accepts 0 to 24*60), shown as clock times, for
// example 480 and 720 as the clock times of 8:00 and 12:00.
QString AbsenceEntry::hoursText(const AbsenceHours &hours)
{
    return QStringLiteral("%1 bis %2")
        .arg(OfficeTime::clockTimeText(hours.from), OfficeTime::clockTimeText(hours.to));
}

namespace AccountSettings {

namespace {

// Reads every table once, for one employee or for all.
QHash<int, AccountInput> read(const QSqlDatabase &db, std::optional<int> maid)
{
    // The same filter and the same binding list serve every query below; with no maid, both are
    // empty and all rows are read.
    const QString where = maid ? QStringLiteral(" where maid=?") : QString();
    const QVariantList bindings = maid ? QVariantList {*maid} : QVariantList {};
    QHash<int, AccountInput> inputs;
    {
        QSqlQuery query = Database::execute(
            db,
            QStringLiteral("select maid, gueltigab, wochensekunden, arbeitstage from "
                           "sollstunden%1")
                .arg(where),
            bindings);
        // operator[] creates the entry on first use, so an employee gets an AccountInput as soon
        // as any one table has a row for them.
        while (query.next())
            inputs[integer(query.value(0), "maid")].contracts.push_back(contractOf(query, 1));
    }
    {
        QSqlQuery query = Database::execute(
            db, QStringLiteral("select maid, jahr, halbtage from urlaubsanspruch%1").arg(where),
            bindings);
        while (query.next())
            inputs[integer(query.value(0), "maid")].vacation.push_back(
                {query.value(1).toInt(), query.value(2).toLongLong()});
    }
    {
        QSqlQuery query = Database::execute(
            db,
            QStringLiteral("select maid, datum, sekunden, urlaubgenommen, resturlaub from "
                           "anfangssaldo%1")
                .arg(where),
            bindings);
        // The opening balance is assigned rather than appended: one per employee, as setBalance
        // keeps it (it selects and updates by maid alone).
        while (query.next())
            inputs[integer(query.value(0), "maid")].opening
                = OpeningBalance {dayOf(query.value(1)), query.value(2).toLongLong(),
                                  query.value(3).toLongLong(), query.value(4).toLongLong()};
    }
    // absences applies the same maid filter and orders by maid, von and id, so each employee's
    // list is in order of its first day.
    for (const AbsenceEntry &entry : absences(db, maid))
        inputs[entry.maid].absences.push_back(entry.absence);
    // For one employee, the break rules are stored only when there are some, so an employee with
    // no rows in any table gets no entry. For everyone, each key that BreakRules::ofEveryone
    // returns gets its rules.
    if (maid) {
        std::vector<BreakRuleEntry> rules = BreakRules::ofEmployee(db, *maid);
        if (!rules.empty())
            inputs[*maid].employeeBreaks = std::move(rules);
    } else {
        const QHash<int, std::vector<BreakRuleEntry>> rules = BreakRules::ofEveryone(db);
        for (auto it = rules.cbegin(); it != rules.cend(); ++it)
            inputs[it.key()].employeeBreaks = it.value();
    }
    return inputs;
}

} // namespace

AccountInput ofEmployee(const QSqlDatabase &db, int maid)
{
    // QHash::value returns a default AccountInput when no table has a row for this maid, so an
    // employee without settings reads as empty rather than failing.
    return read(db, maid).value(maid);
}

QHash<int, AccountInput> ofEveryone(const QSqlDatabase &db)
{
    return read(db, std::nullopt);
}

// With both filters absent, every absence of every employee is returned, ordered by maid, first
// day and id.
QVector<AbsenceEntry> absences(const QSqlDatabase &db, std::optional<int> maid,
                               std::optional<int> year)
{
    QStringList conditions;
    QVariantList bindings;
    if (maid) {
        conditions << QStringLiteral("maid=?");
        bindings << *maid;
    }
    if (year) {
        // The year filter selects absences that overlap the year, not only those that start in it.
        // For year 2024 the bounds are 1 January 2024 and 1 January 2025, so an absence from 28
        // December 2023 to 3 January 2024 is found for both years.
        conditions << QStringLiteral("bis>=?") << QStringLiteral("von<?");
        bindings << DateTimeValue::fromDate(QDate(*year, 1, 1))
                 << DateTimeValue::fromDate(QDate(*year + 1, 1, 1));
    }
    QSqlQuery query
        = Database::execute(db,
                            QStringLiteral("select %1 from abwesenheiten%2 order by maid, von, id")
                                .arg(absenceColumns,
                                     conditions.isEmpty() ? QString()
                                                          : QStringLiteral(" where ")
                                             + conditions.join(QStringLiteral(" and "))),
                            bindings);
    QVector<AbsenceEntry> result;
    while (query.next())
        result.append(absenceOf(query));
    return result;
}

bool anyAccount(const QSqlDatabase &db)
{
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select (select count(*) from sollstunden) + (select count(*) from "
                       "anfangssaldo)"));
    // Only contracts and opening balances count here; vacation entitlements or absences alone do
    // not make this true.
    return query.next() && query.value(0).toLongLong() > 0;
}

// Throws when the id is unknown; deleteAbsence relies on this to refuse deleting a missing
// absence.
AbsenceEntry absence(const QSqlDatabase &db, int id)
{
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select %1 from abwesenheiten where id=?").arg(absenceColumns), {id});
    if (!query.next())
        throw Failure(QStringLiteral("Es gibt keine Abwesenheit mit der ID %1").arg(id));
    return absenceOf(query);
}

// The note for a day on which the employee has bookings, such as the days that addAbsence collects
// in daysWithRecords.
QString bookedDayNote(const QDate &day, const QString &employeeName)
{
    return QStringLiteral("am %1 hat %2 Buchungen; der Bericht zeigt den Tag als Konflikt, das "
                          "Soll wird nur bis zur Arbeitszeit gutgeschrieben")
        .arg(dayText(day), employeeName);
}

} // namespace AccountSettings

AccountChanges::AccountChanges(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

// A contract is keyed by employee and valid-from day. It returns the contract it replaced, or
// nullopt when the row is new. All checks that need no database run before the audit change
// begins.
std::optional<ContractHours> AccountChanges::setHours(int maid, const ContractHours &hours,
                                                      const QString &reason)
{
    if (!hours.validFrom.isValid())
        throw Failure(QStringLiteral("Die Sollstunden haben kein gültiges Datum"));
    if (hours.weeklySeconds < 0 || hours.weeklySeconds > longestWeek)
        throw Failure(QStringLiteral("%1 Stunden in der Woche gibt es nicht (0 bis 168)")
                          .arg(AccountFigures::hours(hours.weeklySeconds)));
    if (hours.workdays.count() == 0)
        throw Failure(QStringLiteral("Die Sollstunden brauchen mindestens einen Arbeitstag"));
    requireKnownYear(hours.validFrom.year(),
                     QStringLiteral("Die Sollstunden ab %1 liegen").arg(dayText(hours.validFrom)));
    const QString grund = requireReason(reason);
    // The same double serves as the key in the select, the update and the insert, so all three
    // match the stored day.
    const double from = DateTimeValue::fromDate(hours.validFrom);
    std::optional<ContractHours> replaced;
    AuditTrail::change(m_db, m_context, grund, [&] {
        // Settled months are locked before the employee, the same order that setBalance,
        // addAbsence and deleteAbsence use.
        OfficeLocks::settledMonths(m_db);
        OfficeLocks::employee(m_db, maid);
        // A contract changes the Soll of every day from its valid-from day on, so that day must
        // not lie in a settled month.
        SettledMonths::requireUnsettled(
            m_db, hours.validFrom,
            QStringLiteral("der Eintrag der Sollstunden ab %1").arg(dayText(hours.validFrom)));
        QSqlQuery existing = Database::execute(
            m_db,
            QStringLiteral("select gueltigab, wochensekunden, arbeitstage from sollstunden where "
                           "maid=? and gueltigab=?"),
            {maid, from});
        if (existing.next())
            replaced = contractOf(existing, 0);
        // Ends the select before the update or insert runs on the same connection.
        existing.finish();
        if (replaced) {
            // Repeating the same values is refused rather than written as a change with its own
            // audit entry.
            if (replaced->weeklySeconds == hours.weeklySeconds
                && replaced->workdays == hours.workdays)
                throw Failure(QStringLiteral("Ab %1 sind diese Sollstunden schon eingetragen")
                                  .arg(dayText(hours.validFrom)));
            Database::execute(m_db,
                              QStringLiteral("update sollstunden set wochensekunden=?, "
                                             "arbeitstage=? where maid=? and gueltigab=?"),
                              {hours.weeklySeconds, hours.workdays.mask(), maid, from});
        } else {
            Database::execute(m_db,
                              QStringLiteral("insert into sollstunden (maid, gueltigab, "
                                             "wochensekunden, arbeitstage) values (?, ?, ?, ?)"),
                              {maid, from, hours.weeklySeconds, hours.workdays.mask()});
        }
    });
    return replaced;
}

std::optional<VacationEntitlement>
AccountChanges::setVacation(int maid, const VacationEntitlement &entitlement, const QString &reason)
{
    // The year is bounded before requireKnownYear narrows it further, so a wild year gets its own
    // message.
    if (entitlement.year < 1 || entitlement.year > 9999)
        throw Failure(QStringLiteral("Das Jahr %1 gibt es nicht").arg(entitlement.year));
    // Entitlements are counted in half days; AccountFigures::days turns them into days for
    // messages, for example 60 half days as 30 days.
    if (entitlement.halfDays < 0)
        throw Failure(QStringLiteral("Ein Urlaubsanspruch ist nie negativ"));
    requireKnownYear(entitlement.year,
                     QStringLiteral("Der Urlaubsanspruch für %1 liegt").arg(entitlement.year));
    const QString grund = requireReason(reason);
    std::optional<VacationEntitlement> replaced;
    AuditTrail::change(m_db, m_context, grund, [&] {
        // The employee lock is taken before the settings are read for the start check, and both
        // the check and the write happen in the same change.
        OfficeLocks::employee(m_db, maid);
        // An entitlement before the account would carry into every year after it.
        const AccountInput input = AccountSettings::ofEmployee(m_db, maid);
        // When this refuses, the account has a start day, which the message names along with the
        // employee.
        if (Account::vacationBeforeStart(input, entitlement.year)) {
            const QDate start = *Account::start(input);
            const Employee employee = EmployeeRecords::load(m_db, maid).employee;
            throw Failure(QStringLiteral("Der Urlaubsanspruch für %1 liegt vor dem "
                                         "Arbeitszeitkonto von %2 (%3), das am %4 beginnt: "
                                         "Urlaub zählt ab dem Jahr, in dem das Konto beginnt")
                              .arg(QString::number(entitlement.year), employee.name(),
                                   employee.logon, dayText(start)));
        }
        QSqlQuery existing = Database::execute(
            m_db, QStringLiteral("select halbtage from urlaubsanspruch where maid=? and jahr=?"),
            {maid, entitlement.year});
        // The replaced entitlement keeps the requested year and the half days that were stored.
        if (existing.next())
            replaced = VacationEntitlement {entitlement.year, existing.value(0).toLongLong()};
        existing.finish();
        if (replaced) {
            if (replaced->halfDays == entitlement.halfDays)
                throw Failure(QStringLiteral("Für %1 sind schon %2 Urlaubstage eingetragen")
                                  .arg(entitlement.year)
                                  .arg(AccountFigures::days(entitlement.halfDays)));
            Database::execute(
                m_db,
                QStringLiteral("update urlaubsanspruch set halbtage=? where maid=? and jahr=?"),
                {entitlement.halfDays, maid, entitlement.year});
        } else {
            Database::execute(m_db,
                              QStringLiteral("insert into urlaubsanspruch (maid, jahr, halbtage) "
                                             "values (?, ?, ?)"),
                              {maid, entitlement.year, entitlement.halfDays});
        }
    });
    return replaced;
}

// There is one opening balance per employee; a second call updates it, including its day. Only
// vacationTaken is checked for sign; seconds and vacationRest are stored as given.
std::optional<OpeningBalance> AccountChanges::setBalance(int maid, const OpeningBalance &balance,
                                                         const QString &reason)
{
    if (!balance.date.isValid())
        throw Failure(QStringLiteral("Der Anfangssaldo hat kein gültiges Datum"));
    requireKnownYear(balance.date.year(),
                     QStringLiteral("Der Anfangssaldo ab %1 liegt").arg(dayText(balance.date)));
    if (balance.vacationTaken < 0)
        throw Failure(QStringLiteral("Die Urlaubstage vor Kontobeginn sind negativ"));
    const QString grund = requireReason(reason);
    std::optional<OpeningBalance> replaced;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        OfficeLocks::employee(m_db, maid);
        QSqlQuery existing = Database::execute(
            m_db,
            QStringLiteral("select datum, sekunden, urlaubgenommen, resturlaub from anfangssaldo "
                           "where maid=?"),
            {maid});
        if (existing.next())
            replaced
                = OpeningBalance {dayOf(existing.value(0)), existing.value(1).toLongLong(),
                                  existing.value(2).toLongLong(), existing.value(3).toLongLong()};
        existing.finish();
        // A balance identical in all four values is refused, as in the other setters.
        if (replaced && replaced->date == balance.date && replaced->seconds == balance.seconds
            && replaced->vacationTaken == balance.vacationTaken
            && replaced->vacationRest == balance.vacationRest)
            throw Failure(QStringLiteral("Dieser Anfangssaldo ist schon eingetragen"));
        // The balance carries into every later month; a new start day moves the Soll of the
        // days between the two into or out of the account.
        const QDate from = replaced ? std::min(replaced->date, balance.date) : balance.date;
        // From the earlier of the two days: moving the start from 1 March to 1 February, or from 1
        // February to 1 March, both require February to be unsettled.
        SettledMonths::requireUnsettled(
            m_db, from, QStringLiteral("der Anfangssaldo ab %1").arg(dayText(balance.date)));
        if (replaced)
            Database::execute(m_db,
                              QStringLiteral("update anfangssaldo set datum=?, sekunden=?, "
                                             "urlaubgenommen=?, resturlaub=? where maid=?"),
                              {DateTimeValue::fromDate(balance.date), balance.seconds,
                               balance.vacationTaken, balance.vacationRest, maid});
        else
            Database::execute(m_db,
                              QStringLiteral("insert into anfangssaldo (maid, datum, sekunden, "
                                             "urlaubgenommen, resturlaub) values (?, ?, ?, ?, ?)"),
                              {maid, DateTimeValue::fromDate(balance.date), balance.seconds,
                               balance.vacationTaken, balance.vacationRest});
    });
    return replaced;
}

// Returns the id of the new absence. Days inside it on which the employee has bookings do not
// refuse it; they are added, each once, to daysWithRecords when that is given.
int AccountChanges::addAbsence(int maid, const Absence &absence, const QString &absenceReason,
                               const QString &reason, QVector<QDate> *daysWithRecords)
{
    if (!absence.from.isValid() || !absence.to.isValid())
        throw Failure(QStringLiteral("Die Abwesenheit hat kein gültiges Datum"));
    if (absence.to < absence.from)
        throw Failure(QStringLiteral("Die Abwesenheit endet am %1, vor ihrem Beginn am %2")
                          .arg(dayText(absence.to), dayText(absence.from)));
    const QString kind = absenceKindName(absence.kind);
    // An absence by hours must be of a kind that takesHours, lie on one day and not be a half day;
    // any other absence must be of a kind that takesDays.
    if (absence.hours) {
        if (!takesHours(absence.kind))
            throw Failure(
                QStringLiteral("%1 wird tageweise eingetragen, nicht nach Stunden").arg(kind));
        if (absence.to != absence.from || absence.half)
            throw Failure(QStringLiteral("Eine Abwesenheit nach Stunden liegt auf einem Tag und "
                                         "ist kein halber Tag"));
        // Minutes of the day: from at least 0, to at most 1440 and after from, for example 480 to
        // 720.
        if (absence.hours->from < 0 || absence.hours->to > 24 * 60
            || absence.hours->to <= absence.hours->from)
            throw Failure(QStringLiteral("Die Abwesenheit endet um %1, nicht nach ihrem Beginn "
                                         "um %2")
                              .arg(OfficeTime::clockTimeText(absence.hours->to),
                                   OfficeTime::clockTimeText(absence.hours->from)));
    } else if (!takesDays(absence.kind)) {
        throw Failure(
            QStringLiteral("%1 wird nach Stunden eingetragen, mit Beginn und Ende").arg(kind));
    }
    // The absence's own reason is checked against its length limit here; the change reason is
    // checked separately by requireReason.
    if (const std::optional<TextProblem> problem
        = Employees::textProblem(absenceReason, TextLimits::absenceReasonLength))
        throw Failure(Employees::problemText(QStringLiteral("Der Grund der Abwesenheit"),
                                             absenceReason, *problem));
    const QString grund = requireReason(reason);
    int id = 0;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        OfficeLocks::employee(m_db, maid);
        // Every day of the absence, from its first to its last, must lie outside settled months.
        SettledMonths::requireUnsettledDays(
            m_db, absence.from, absence.to,
            QStringLiteral("die Abwesenheit %1").arg(AbsenceEntry {maid, absence, {}}.text()));
        const double from = DateTimeValue::fromDate(absence.from);
        // The end is the day after the last day, so the half-open range covers the whole last day.
        // For 3 to 5 March, end is 6 March, and a booking in the evening of 5 March still counts.
        const double end = DateTimeValue::fromDate(absence.to.addDays(1));
        std::vector<Absence> others;
        {
            // Finds the employee's absences that overlap the new one: those ending on or after its
            // first day and starting before the day after its last.
            QSqlQuery query = Database::execute(
                m_db,
                QStringLiteral("select %1 from abwesenheiten where maid=? and bis>=? and von<? "
                               "order by von, id")
                    .arg(absenceColumns),
                {maid, from, end});
            while (query.next())
                others.push_back(absenceOf(query).absence);
        }
        std::vector<QDate> booked;
        {
            QSqlQuery query = Database::execute(
                m_db,
                QStringLiteral("select zeitkommt from zeiten where maid=? and zeitkommt>=? and "
                               "zeitkommt<? order by zeitkommt"),
                {maid, from, end});
            // The bookings are ordered by time, so comparing with the last day kept is enough to
            // record each booked day once.
            while (query.next()) {
                const QDate day = DateTimeValue::toDate(query.value(0).toDouble());
                if (booked.empty() || booked.back() != day)
                    booked.push_back(day);
            }
        }
        // The same absence again (a command repeated after its answer was lost) would count
        // twice: two identical half days make a whole one.
        for (const Absence &other : others) {
            if (other.from == absence.from && other.to == absence.to && other.kind == absence.kind
                && other.half == absence.half && other.hours == absence.hours)
                throw Failure(QStringLiteral("Diese Abwesenheit ist schon eingetragen: "
                                             "Abwesenheit %1 (%2)")
                                  .arg(other.id)
                                  .arg(AbsenceEntry {maid, other, {}}.text()));
        }
        // Clashes carrying absenceId 0 are read as booked days: they are collected, not refused.
        // Any other clash throws, naming the stored absence it meets.
        Absence candidate = absence;
        candidate.id = 0;
        for (const AbsenceClash &clash : Account::clashes(candidate, others, booked)) {
            if (clash.absenceId == 0) {
                if (daysWithRecords && !daysWithRecords->contains(clash.date))
                    daysWithRecords->append(clash.date);
                continue;
            }
            const auto other = std::find_if(others.begin(), others.end(), [&](const Absence &a) {
                return a.id == clash.absenceId;
            });
            const AbsenceEntry entry {maid, *other, QString()};
            throw Failure(QStringLiteral("Am %1 liegt schon die Abwesenheit %2 (%3)")
                              .arg(dayText(clash.date))
                              .arg(other->id)
                              .arg(entry.text()));
        }
        // Columns an absence by the day leaves empty are not named: SQL's NULL.
        QString columns = QStringLiteral("maid, von, bis, art, halb, grund");
        // An empty reason is stored as a typed NULL rather than an empty text.
        QVariantList values {maid,
                             from,
                             DateTimeValue::fromDate(absence.to),
                             absenceKindName(absence.kind),
                             absence.half,
                             absenceReason.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                     : QVariant(absenceReason)};
        // zeitvon and zeitbis are written only for absences by hours, so an absence by the day
        // reads back through absenceOf without hours.
        if (absence.hours) {
            columns += QStringLiteral(", zeitvon, zeitbis");
            values << absence.hours->from << absence.hours->to;
        }
        // One placeholder per value: six for an absence by the day, eight for one by hours.
        QSqlQuery inserted = Database::execute(
            m_db,
            QStringLiteral("insert into abwesenheiten (%1) values (%2) returning id")
                .arg(columns,
                     QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
        if (!inserted.next())
            throw Failure(QStringLiteral("Die neue Abwesenheit ist nicht wiederzufinden"));
        // The id comes from the insert's returning clause and is what addAbsence returns.
        id = integer(inserted.value(0), "id");
    });
    return id;
}

// Returns the absence as it was stored before deletion. It throws through AccountSettings::absence
// when the id is unknown.
AbsenceEntry AccountChanges::deleteAbsence(int id, const QString &reason)
{
    const QString grund = requireReason(reason);
    AbsenceEntry deleted;
    AuditTrail::change(m_db, m_context, grund, [&] {
        // The employee is known only after the absence is read, so the settled-months lock comes
        // first and the employee lock follows, keeping the same order as the other changes.
        OfficeLocks::settledMonths(m_db);
        deleted = AccountSettings::absence(m_db, id);
        OfficeLocks::employee(m_db, deleted.maid);
        // Every day the absence covered must be unsettled, because deleting it changes what those
        // days count.
        SettledMonths::requireUnsettledDays(
            m_db, deleted.absence.from, deleted.absence.to,
            QStringLiteral("das Löschen der Abwesenheit %1 (%2)").arg(id).arg(deleted.text()));
        Database::execute(m_db, QStringLiteral("delete from abwesenheiten where id=?"), {id});
    });
    return deleted;
}
