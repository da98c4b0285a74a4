/*
 * Builds the monthly report of working times. MonthReport::build loads the month's records plus
 * one day on each side, the office's changes, the accounts, the rules of breaks and the absences
 * by the hour, then passes each employee to monthOf. monthOf counts all of that employee's records
 * together with WorkedTime::count and groups them by the day of their arrival. It adds days with
 * hours away or office changes, then walks every day of the month, building each DayRow through
 * dayOf and the account's day. DayRow and EmployeeMonth turn the counted figures into the texts
 * the reports print.
 */
#include "office/reports/MonthReport.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Settings.h"
#include "office/account/AccountFigures.h"
#include "office/account/WorkedTime.h"
#include "office/accountdb/AccountBook.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/BreakRules.h"
#include "office/accountdb/CompanySettings.h"
#include "office/common/OfficeTime.h"
#include "office/holidays/PublicHolidays.h"
#include "office/records/ZeitenRecord.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// A record with how it counts (WorkedTime.h).
struct CountedRecord
{
    ZeitenRecord record;
    WorkedTime::Counted counted;
};

// What the report knows of an employee's day besides the records: the absences by the hour
// on it and the rule of breaks.
struct DayContext
{
    std::vector<const AbsenceEntry *> hoursAway; // by their beginning
    BreakRule rule;
};

// Counts one day from its records, which come in order of arrival, and from its hours away. Open
// records, records that are too long and records that leave before they arrive set a flag and
// don't move lastDeparture. All of them still go to WorkedTime::day, which decides what they
// count.
DayRow dayOf(const QDate &date, const QVector<CountedRecord> &records, const QTimeZone &zone,
             const DayContext &context)
{
    DayRow day;
    day.date = date;
    day.records = records.size();
    // Records come sorted by arrival, so the first one holds the earliest arrival.
    if (!records.isEmpty())
        day.firstArrival = records.first().record.zeitkommt;
    double last = 0;
    std::vector<WorkedTime::DayRecord> counted;
    for (const CountedRecord &record : records) {
        const ZeitenRecord &zeiten = record.record;
        // An open record goes in without a departure. A closed record without zeitgeht takes its
        // arrival as its departure, which gives it zero length.
        counted.push_back(
            {{zeiten.zeitkommt,
              zeiten.open() ? std::nullopt
                            : std::optional<double>(zeiten.zeitgeht.value_or(zeiten.zeitkommt))},
             record.counted});
        // An overlap is flagged whether the record is open or not, and the IDs involved are kept.
        if (record.counted.overlaps) {
            day.flags |= DayRow::RecordsOverlap;
            day.overlapping.append(zeiten.id);
        }
        if (zeiten.open()) {
            ++day.openRecords;
            day.flags |= DayRow::OpenRecord;
            continue;
        }
        if (record.counted.state == WorkedTime::Counted::State::TooLong) {
            day.flags |= DayRow::RecordTooLong; // its departure is a slip
            continue;
        }
        const double geht = zeiten.zeitgeht.value_or(zeiten.zeitkommt);
        // Measured in minutes in the zone. A negative span means the departure lies before the
        // arrival.
        if (OfficeTime::minutesBetween(zeiten.zeitkommt, geht, zone) < 0) {
            day.flags |= DayRow::DepartureBeforeArrival;
            continue;
        }
        // The latest departure among the usable records: the first one sets it, and later ones
        // only raise it. Departures of 12:00 and then 11:30 leave 12:00.
        last = day.lastDeparture ? std::max(last, geht) : geht;
        day.lastDeparture = last;
    }
    std::vector<WorkedTime::Away> away;
    // The hours away, divided by 1440, become fractions of a day added to the date's value. A
    // value of 480 adds one third.
    const double dayValue = DateTimeValue::fromDate(date);
    for (const AbsenceEntry *absence : context.hoursAway) {
        away.push_back({dayValue + absence->absence.hours->from / 1440.0,
                        dayValue + absence->absence.hours->to / 1440.0,
                        isWorkElsewhere(absence->absence.kind)});
        // The day name column lists each absence by the hour as its kind name followed by its
        // hours.
        day.hoursAway << absenceKindName(absence->absence.kind) + QLatin1Char(' ')
                + AbsenceEntry::hoursText(*absence->absence.hours);
    }
    // Every span is measured through minutesBetween in the report's zone.
    const WorkedTime::Day time = WorkedTime::day(counted, away, [&](double from, double to) {
        return OfficeTime::minutesBetween(from, to, zone);
    });
    day.workedMinutes = time.presenceMinutes;
    day.breakMinutes = time.breakMinutes;
    // The minutes shown as away are the sum of WorkedTime's away minutes and paid minutes.
    day.awayMinutes = time.awayMinutes + time.paidMinutes;
    // The working time the law looks at: paid time off work is none.
    const qint64 minutes = day.workedMinutes + time.awayMinutes;
    // Breaks::deducted works in seconds, so the minutes go in times 60 and the result comes back
    // divided by 60. Integer division drops any leftover seconds.
    day.deductedMinutes = Breaks::deducted(context.rule, minutes * 60, day.breakMinutes * 60) / 60;
    // Over 10 hours by the law's count: the break deducted was a break.
    if (WorkedTime::overTenHours((minutes - day.deductedMinutes) * 60))
        day.flags |= DayRow::Over10Hours;
    // The break the law requires, which the break booked falls short of.
    const qint64 required = Breaks::required(minutes * 60) / 60;
    // Only one of the two flags is set: a requirement of 45 minutes sets BreakUnder45, and any
    // other shortfall sets BreakUnder30.
    if (day.breakMinutes < required)
        day.flags |= required == 45 ? DayRow::BreakUnder45 : DayRow::BreakUnder30;
    return day;
}

// The account's checks of a day, as flags of the report.
int accountFlags(const AccountDay &day)
{
    // Copies each of the five account checks to the report's flag of the same meaning. Any other
    // bits of the account's flags are not carried over.
    int flags = 0;
    if (day.flags & AccountDay::RestUnder11Hours)
        flags |= DayRow::RestUnder11Hours;
    if (day.flags & AccountDay::AbsenceWithBookings)
        flags |= DayRow::AbsenceWithBookings;
    if (day.flags & AccountDay::OverlappingAbsences)
        flags |= DayRow::OverlappingAbsences;
    if (day.flags & AccountDay::RecordsBeforeStart)
        flags |= DayRow::RecordsBeforeStart;
    if (day.flags & AccountDay::RecordsAfterLeaving)
        flags |= DayRow::RecordsAfterLeaving;
    return flags;
}

// Whether the account has something to say of a day without records: a Soll, a credit, an
// absence that takes the day, a holiday on a workday, a flag.
bool accountShows(const AccountDay &day)
{
    // Any flag shows a day, even outside the account. Past that, a day outside the account shows
    // nothing.
    if (day.flags != 0)
        return true;
    if (!day.inAccount)
        return false;
    for (int i = 0; i < day.absenceCount; ++i) {
        if (day.absences[i].halfDays > 0)
            return true;
    }
    return day.soll != 0 || day.credit != 0
        || (day.workday && day.holiday != CompanyCalendar::Holiday::None);
}

// The employee's account, where the report counts one.
struct AccountOfMonth
{
    // Both point into the AccountBook that build keeps for the whole report. Both are null when no
    // account is counted.
    const EmployeeAccountOf *of = nullptr;
    const CompanyCalendar *calendar = nullptr;
};

// The rules of breaks and the absences by the hour of the employees in the report.
struct DayContexts
{
    std::vector<BreakRuleEntry> company;
    // Only the one employee's rules when the report is for one logon.
    QHash<int, std::vector<BreakRuleEntry>> employees;
    QHash<int, std::vector<const AbsenceEntry *>> hoursAway; // by employee, in order
};

// records: the employee's records of the month, and of the days before and after it, which
// may overlap them.
EmployeeMonth monthOf(const Employee &employee, const QVector<ZeitenRecord> &records,
                      const QVector<OfficeChange> &changes, const QDate &first,
                      const QTimeZone &zone, const AccountOfMonth &account,
                      const DayContexts &contexts)
{
    EmployeeMonth month;
    month.employee = employee;
    month.changes = changes;
    // All the records, the neighbouring days' included, are counted together, so overlaps across
    // midnight or the month's edge are found. counted[i] belongs to records[i].
    std::vector<WorkedTime::Times> times;
    times.reserve(static_cast<std::size_t>(records.size()));
    for (const ZeitenRecord &record : records)
        times.push_back({record.zeitkommt,
                         record.open()
                             ? std::nullopt
                             : std::optional<double>(record.zeitgeht.value_or(record.zeitkommt))});
    const std::vector<WorkedTime::Counted> counted = WorkedTime::count(times);
    QMap<QDate, QVector<CountedRecord>> byDay;
    for (int i = 0; i < records.size(); ++i) {
        const QDate day = DateTimeValue::toDate(records.at(i).zeitkommt);
        // Only records that arrive inside the month get a day. Those of the neighbouring days
        // serve only the count.
        if (day >= first && day < first.addMonths(1))
            byDay[day].append({records.at(i), counted.at(static_cast<std::size_t>(i))});
    }
    // A day with hours away is shown like a day with records.
    QMap<QDate, DayContext> dayContexts;
    for (const AbsenceEntry *absence : contexts.hoursAway.value(employee.id)) {
        if (absence->absence.from >= first && absence->absence.from < first.addMonths(1)) {
            dayContexts[absence->absence.from].hoursAway.push_back(absence);
            // operator[] creates an empty list for the day, so the loop below treats it as listed
            // even without records.
            byDay[absence->absence.from];
        }
    }
    const std::vector<BreakRuleEntry> ownBreaks = contexts.employees.value(employee.id);
    // A day the office changed is shown even when no record is left on it: a deleted
    // duplicate, a record moved to another day.
    QSet<QDate> corrected;
    for (const OfficeChange &change : changes) {
        for (const QDate &date : change.days) {
            if (date >= first && date < first.addMonths(1)) {
                corrected.insert(date);
                byDay[date]; // the day, with or without records
            }
        }
    }
    const QDate last = first.addMonths(1).addDays(-1);
    if (account.of) {
        const EmployeeAccount &counted = account.of->account;
        const std::optional<QDate> &left = account.of->employee.ausgetretenAb;
        // The account's first month is taken when the account has started by the month's last day
        // and the employee had not left by its first. A leaving date equal to the 1st counts as
        // gone.
        if (counted.start && *counted.start <= last && (!left || *left > first))
            month.account = counted.months.front();
    }
    // Every day goes into everyDay. Only shown days go into days and into the month's sums.
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const auto found = byDay.constFind(date);
        const bool listed = found != byDay.constEnd();
        DayContext context = dayContexts.value(date);
        context.rule = Breaks::onDay(contexts.company, ownBreaks, date);
        // An unlisted day starts as an empty DayRow, so the date is set afterwards for both cases.
        DayRow day = listed ? dayOf(date, found.value(), zone, context) : DayRow();
        day.date = date;
        day.corrected = corrected.contains(date);
        bool shown = listed;
        if (account.of) {
            // The account's days are read by index from 0 for the 1st.
            const AccountDay &counted = account.of->account.days.at(date.day() - 1);
            day.account = counted;
            day.flags |= accountFlags(counted);
            day.holiday = account.calendar->holidayName(date);
            shown = shown || accountShows(counted);
        }
        month.everyDay.append(day);
        if (!shown)
            continue;
        if (day.corrected)
            ++month.correctedDays;
        month.days.append(day);
        month.workedMinutes += day.workedMinutes;
        month.awayMinutes += day.awayMinutes;
        month.deductedMinutes += day.deductedMinutes;
        month.openRecords += day.openRecords;
        // A work day is a shown day with worked or away minutes.
        if (day.workedMinutes + day.awayMinutes > 0)
            ++month.workDays;
        if (day.flags != 0)
            ++month.flaggedDays;
    }
    return month;
}

} // namespace

bool DayRow::isDayOff() const
{
    // With an account, its workday and holiday decide. Without one, a Saturday, a Sunday or a
    // named holiday does.
    if (account)
        return !account->workday || account->holiday != CompanyCalendar::Holiday::None;
    return date.dayOfWeek() >= Qt::Saturday || !holiday.isEmpty();
}

QString DayRow::arrivalText() const
{
    return firstArrival ? OfficeTime::timeOfDay(*firstArrival) : QString();
}

QString DayRow::departureText(OfficeTime::DateForm form) const
{
    return lastDeparture ? OfficeTime::timeOnDay(*lastDeparture, date, form) : QString();
}

QString DayRow::dayName() const
{
    // Absences of at least a half day come first, each marked when it takes half a day. The
    // holiday shows only when no such absence does, and the hours away always follow.
    QStringList names;
    if (account) {
        for (int i = 0; i < account->absenceCount; ++i) {
            const DayAbsence &absence = account->absences[i];
            if (absence.halfDays == 0)
                continue;
            names << (absence.half
                          ? QStringLiteral("%1 (halber Tag)").arg(absenceKindName(absence.kind))
                          : absenceKindName(absence.kind));
        }
    }
    if (names.isEmpty() && !holiday.isEmpty()) {
        const bool half = account && account->holiday == CompanyCalendar::Holiday::CompanyHalf;
        names << (half ? QStringLiteral("%1 (halber Tag)").arg(holiday) : holiday);
    }
    return (names + hoursAway).join(QStringLiteral(", "));
}

QStringList DayRow::notes() const
{
    QStringList notes;
    if (flags & OpenRecord)
        notes.append(openRecords == 1 ? QStringLiteral("offen")
                                      : QStringLiteral("%1 offen").arg(openRecords));
    if (flags & DepartureBeforeArrival)
        notes.append(QStringLiteral("Gehen vor Kommen"));
    if (flags & Over10Hours)
        notes.append(QStringLiteral("über 10 Std"));
    if (flags & BreakUnder45)
        notes.append(QStringLiteral("Pause unter 45 Min"));
    if (flags & BreakUnder30)
        notes.append(QStringLiteral("Pause unter 30 Min"));
    // What the rule of breaks took off, right after the short break it makes up for.
    if (deductedMinutes > 0) {
        // After a note of a short break, the deduction reads "N Min abgezogen"; without one it
        // names the break.
        const bool shortBreak = flags & (BreakUnder30 | BreakUnder45);
        notes.append((shortBreak ? QStringLiteral("%1 Min abgezogen")
                                 : QStringLiteral("Pause %1 Min abgezogen"))
                         .arg(deductedMinutes));
    }
    // RestUnder11Hours comes only from the account's flags in monthOf, which also sets account.
    if (flags & RestUnder11Hours)
        notes.append(QStringLiteral("Ruhezeit %1 Std")
                         .arg(OfficeTime::hoursMinutesOfSeconds(*account->restSeconds)));
    if (flags & AbsenceWithBookings)
        notes.append(QStringLiteral("Abwesenheit und Buchungen"));
    if (flags & OverlappingAbsences)
        notes.append(QStringLiteral("Abwesenheiten überschneiden sich"));
    if (flags & RecordsBeforeStart)
        notes.append(QStringLiteral("vor Kontobeginn"));
    if (flags & RecordsAfterLeaving)
        notes.append(QStringLiteral("nach Austritt"));
    if (flags & RecordsOverlap)
        notes.append(QStringLiteral("Buchungen überschneiden sich (einmal gezählt)"));
    if (flags & RecordTooLong)
        notes.append(QStringLiteral("Gehen über 24 Std nach dem Kommen (nicht gezählt)"));
    if (corrected)
        notes.append(QStringLiteral("korrigiert"));
    if (account) {
        // A note is added only for positive seconds, so zero hours never show.
        const auto law = [&](qint64 seconds, const char *what) {
            if (seconds > 0)
                notes.append(
                    QStringLiteral("%1 %2 Std")
                        .arg(QLatin1String(what), OfficeTime::hoursMinutesOfSeconds(seconds)));
        };
        law(account->nightSeconds, "Nachtarbeit");
        law(account->sundaySeconds, "Sonntagsarbeit");
        law(account->holidaySeconds, "Feiertagsarbeit");
    }
    return notes;
}

QString EmployeeMonth::totalsText() const
{
    // Working days always appear, even at zero. The other counts and minute sums appear only when
    // above zero.
    QStringList totals {
        OfficeTime::counted(workDays, QStringLiteral("Arbeitstag"), QStringLiteral("Arbeitstage"))};
    if (flaggedDays > 0)
        totals << OfficeTime::counted(flaggedDays, QStringLiteral("Tag mit Hinweis"),
                                      QStringLiteral("Tage mit Hinweis"));
    if (openRecords > 0)
        totals << OfficeTime::counted(openRecords, QStringLiteral("offener Datensatz"),
                                      QStringLiteral("offene Datensätze"));
    if (correctedDays > 0)
        totals << OfficeTime::counted(correctedDays, QStringLiteral("korrigierter Tag"),
                                      QStringLiteral("korrigierte Tage"));
    if (deductedMinutes > 0)
        totals
            << QStringLiteral("Pausenabzug %1 Std").arg(OfficeTime::hoursMinutes(deductedMinutes));
    if (awayMinutes > 0)
        totals
            << QStringLiteral("Stunden abwesend %1 Std").arg(OfficeTime::hoursMinutes(awayMinutes));
    return totals.join(QStringLiteral(", "));
}

QString EmployeeMonth::accountText(const std::function<QString(qint64)> &hours) const
{
    // hours turns seconds into text, so the caller picks the form.
    if (!account)
        return {};
    // The running month: its days after today count nothing yet.
    if (account->sollWhole != account->soll)
        return QStringLiteral("Soll bis heute %1 Std (ganzer Monat %2 Std), Ist %3 Std, Saldo bis "
                              "heute %4 Std, Übertrag %5 Std, Saldo gesamt %6 Std")
            .arg(hours(account->soll), hours(account->sollWhole), hours(account->ist),
                 hours(account->saldo), hours(account->carried), hours(account->balance));
    return QStringLiteral("Soll %1 Std, Ist %2 Std, Saldo %3 Std, Übertrag %4 Std, Saldo gesamt "
                          "%5 Std")
        .arg(hours(account->soll), hours(account->ist), hours(account->saldo),
             hours(account->carried), hours(account->balance));
}

QString EmployeeMonth::absencesText() const
{
    // Vacation always appears, with the year's figures only when the account has them. Other kinds
    // appear only with more than zero half days, in the order of the list below.
    if (!account)
        return {};
    const auto days = [](qint64 halfDays) {
        return QStringLiteral("%1 Tage").arg(AccountFigures::days(halfDays));
    };
    QStringList parts;
    QString vacation
        = QStringLiteral("Urlaub im Monat %1").arg(days(account->halfDays(AbsenceKind::Urlaub)));
    if (account->vacation)
        vacation += QStringLiteral(", im Jahr %1, Resturlaub %2")
                        .arg(days(account->vacation->taken), days(account->vacation->remaining));
    parts << vacation;
    for (const AbsenceKind kind :
         {AbsenceKind::Krank, AbsenceKind::Sonderurlaub, AbsenceKind::Freizeitausgleich,
          AbsenceKind::UnbezahlterUrlaub, AbsenceKind::Mutterschutz, AbsenceKind::Elternzeit,
          AbsenceKind::Dienstreise, AbsenceKind::Berufsschule}) {
        if (account->halfDays(kind) > 0)
            parts << QStringLiteral("%1 %2").arg(absenceKindName(kind),
                                                 days(account->halfDays(kind)));
    }
    return parts.join(QStringLiteral("; "));
}

QString EmployeeMonth::lawText(const std::function<QString(qint64)> &hours) const
{
    if (!account)
        return {};
    QString text = QStringLiteral("Nachtarbeit %1 Std, Sonntagsarbeit %2 Std, Feiertagsarbeit %3 "
                                  "Std")
                       .arg(hours(account->nightSeconds), hours(account->sundaySeconds),
                            hours(account->holidaySeconds));
    // Days of short rest are added only when there is at least one.
    if (account->restUnder11Hours > 0)
        text += QStringLiteral(", ")
            + OfficeTime::counted(account->restUnder11Hours,
                                  QStringLiteral("Tag mit Ruhezeit unter 11 Std"),
                                  QStringLiteral("Tage mit Ruhezeit unter 11 Std"));
    return text;
}

QString MonthReportData::emptyText() const
{
    return QStringLiteral("Keine Buchungen im %1").arg(OfficeTime::monthTitle(month));
}

namespace MonthReport {

MonthReportData build(const QSqlDatabase &db, const QDate &month, const QString &logon,
                      const std::optional<QDate> &today)
{
    MonthReportData report;
    // Any day of the month selects it, and the report works from the 1st.
    report.month = QDate(month.year(), month.month(), 1);
    const QTimeZone zone = Settings::timeZone(db);
    report.zone = zone;
    report.companyName = CompanySettings::companyName(db);
    QVector<Employee> employees;
    QString where;
    // A day before and after the month: their records may overlap those of the month.
    QVariantList bindings {DateTimeValue::fromDate(report.month.addDays(-1)),
                           DateTimeValue::fromDate(report.month.addMonths(1).addDays(1))};
    // For one logon, the query is narrowed to that employee, who is bound as the third
    // placeholder.
    if (!logon.isEmpty()) {
        employees.append(Employees::byLogon(db, logon));
        where = QStringLiteral(" and z.maid=?");
        bindings.append(employees.first().id);
    } else {
        employees = Employees::all(db);
    }
    QMap<int, QVector<ZeitenRecord>> byEmployee;
    QSet<int> withRecords; // in the month
    {
        // Ordered by arrival and then by ID, so each employee's list comes out in arrival order
        // with ties settled. dayOf takes its first arrival from that order.
        QSqlQuery query = Database::execute(
            db,
            QStringLiteral("select %1 from zeiten z where z.zeitkommt>=? and z.zeitkommt<?%2"
                           " order by z.zeitkommt, z.id")
                .arg(ZeitenRecords::columns(QStringLiteral("z.")), where),
            bindings);
        while (query.next()) {
            const ZeitenRecord record = ZeitenRecords::fromQuery(query);
            byEmployee[record.maid].append(record);
            const QDate day = DateTimeValue::toDate(record.zeitkommt);
            // Only a record that arrives inside the month makes an employee count as having
            // records.
            if (day >= report.month && day < report.month.addMonths(1))
                withRecords.insert(record.maid);
        }
    }
    QHash<int, QVector<OfficeChange>> changesOf;
    // Narrowed to the one employee when a logon is given.
    const QVector<OfficeChange> changes = AuditTrail::officeChanges(
        db, report.month, report.month.addMonths(1),
        logon.isEmpty() ? std::nullopt : std::optional<int>(employees.first().id));
    for (const OfficeChange &change : changes) {
        // A record moved out of the month may have been changed again where it lies now.
        const bool inMonth
            = std::any_of(change.days.cbegin(), change.days.cend(), [&](const QDate &date) {
                  return date >= report.month && date < report.month.addMonths(1);
              });
        // Only changes that touch a day of the month are kept for it.
        if (inMonth)
            changesOf[change.maid].append(change);
    }

    // The accounts, where the company's state tells the holidays (known from 1991 on).
    std::optional<AccountBook> book;
    const bool stateKnown = CompanySettings::state(db).has_value();
    // Accounts are computed only when the company's state is set and its holidays cover the year.
    if (stateKnown && PublicHolidays::covers(report.month.year())) {
        QHash<int, std::optional<QDate>> left;
        for (const EmployeeRecord &record : EmployeeRecords::all(db))
            left.insert(record.employee.id, record.ausgetretenAb);
        QVector<EmployeeRecord> counted;
        // The loop below reads book->employees at the same index as employees, so they are passed
        // in that order.
        for (const Employee &employee : std::as_const(employees))
            counted.append({employee, left.value(employee.id)});
        book = AccountBook::compute(db, counted, report.month, report.month, Account::Detail::Days,
                                    today, AccountBook::YearRows::Left);
    } else if (AccountSettings::anyAccount(db)) {
        // Without accounts, the report carries a note that tells why no Soll is counted.
        report.accountNeedsState = !stateKnown;
        report.accountNote = stateKnown
            ? QStringLiteral("Für %1 sind keine Feiertage bekannt (erst ab %2): ohne sie rechnet "
                             "der Bericht kein Soll")
                  .arg(OfficeTime::monthTitle(report.month))
                  .arg(PublicHolidays::firstYear)
            : QStringLiteral("Kein Bundesland eingetragen: ohne seine Feiertage rechnet der "
                             "Bericht kein Soll");
    }

    // The rules of breaks and the absences by the hour, as the account reads them.
    DayContexts contexts;
    contexts.company = BreakRules::company(db);
    const std::optional<int> onlyOne
        = logon.isEmpty() ? std::nullopt : std::optional<int>(employees.first().id);
    if (onlyOne)
        contexts.employees.insert(*onlyOne, BreakRules::ofEmployee(db, *onlyOne));
    else
        contexts.employees = BreakRules::ofEveryone(db);
    const QVector<AbsenceEntry> absences
        = AccountSettings::absences(db, onlyOne, report.month.year());
    // The pointers point into absences, which lives until build returns, after every use in
    // monthOf.
    for (const AbsenceEntry &absence : absences) {
        if (absence.absence.hours)
            contexts.hoursAway[absence.maid].push_back(&absence);
    }
    // Each employee's absences by the hour are sorted by day, then by starting minute.
    for (std::vector<const AbsenceEntry *> &ofOne : contexts.hoursAway)
        std::sort(ofOne.begin(), ofOne.end(), [](const AbsenceEntry *a, const AbsenceEntry *b) {
            return std::make_pair(a->absence.from, a->absence.hours->from)
                < std::make_pair(b->absence.from, b->absence.hours->from);
        });

    for (int i = 0; i < employees.size(); ++i) {
        const Employee &employee = employees.at(i);
        AccountOfMonth account;
        if (book) {
            account.of = &book->employees.at(static_cast<std::size_t>(i));
            account.calendar = &*book->calendar;
        }
        EmployeeMonth month
            = monthOf(employee, byEmployee.value(employee.id), changesOf.value(employee.id),
                      report.month, zone, account, contexts);
        const bool absent
            = std::any_of(month.days.cbegin(), month.days.cend(), [](const DayRow &day) {
                  return (day.account && day.account->absenceCount > 0) || !day.hoursAway.isEmpty();
              });
        // For the whole company, an employee is left out only with no record in the month, no
        // office change, no account and no absence on a shown day. A report for one logon always
        // keeps its employee.
        if (logon.isEmpty() && !withRecords.contains(employee.id)
            && !changesOf.contains(employee.id) && !month.account && !absent)
            continue;
        report.employees.append(month);
    }
    return report;
}

} // namespace MonthReport
