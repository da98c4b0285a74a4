/*
 * Reads the signed-in employee's times through the office's functions and turns them into texts
 * for the views. OwnTimes holds the database, the employee and the night-shift value passed to the
 * open-record lookup. `month` builds a MonthSheet. `today` takes such a sheet and a day in it,
 * then adds the employee's open records, so callers need a sheet that contains that day. `account`
 * computes the running year as of today. The static helpers turn sheet days, absences and requests
 * into cell texts that match their column lists.
 */
#include "selfwindow/OwnTimes.h"

#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/AccountBook.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"

namespace {

QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

// Account figures are counted in half days; `AccountFigures::days` turns them into a day count, to
// which " Tage" is appended.
QString halfDaysText(qint64 halfDays)
{
    return AccountFigures::days(halfDays) + QStringLiteral(" Tage");
}

QString hoursText(qint64 seconds)
{
    return OfficeTime::hoursMinutesOfSeconds(seconds) + QStringLiteral(" Std");
}

} // namespace

// A record that blocks the clock takes precedence over presence; the first blocking record in
// `open` order is named. Otherwise the latest record gives "Anwesend seit", with its date added
// when it arrived on another day and only the time when it arrived today.
QString OwnToday::stateText() const
{
    for (const OpenRecord &record : open) {
        if (record.blocksClock)
            return QStringLiteral("Der Datensatz vom %1 ist noch offen: die Uhr bucht erst "
                                  "wieder, wenn er geschlossen ist (Korrektur beantragen…)")
                .arg(OfficeTime::format(record.record.zeitkommt));
    }
    for (const OpenRecord &record : open) {
        if (record.latest)
            return QStringLiteral("Anwesend seit %1")
                .arg(record.fromOtherDay ? OfficeTime::format(record.record.zeitkommt)
                                         : OfficeTime::timeOfDay(record.record.zeitkommt));
    }
    return QStringLiteral("Nicht anwesend");
}

QString OwnToday::countedText() const
{
    QString text = QStringLiteral("Heute bisher gezählt: %1 Std")
                       .arg(OfficeTime::hoursMinutes(countedMinutes));
    // The second figure is the sum of both counts, e.g. 240 counted and 45 running minutes give
    // 285 minutes.
    if (runningMinutes > 0)
        text += QStringLiteral(", mit dem offenen Datensatz bis jetzt %1 Std")
                    .arg(OfficeTime::hoursMinutes(countedMinutes + runningMinutes));
    return text;
}

QVector<QStringList> OwnAccount::rows() const
{
    QVector<QStringList> rows;
    // Without an account the view gets no rows at all, so `note` carries the explanation.
    if (!hasAccount)
        return rows;
    rows.append({QStringLiteral("Saldo bis heute"), hoursText(balance)});
    rows.append({QStringLiteral("Saldo des Monats bis heute"), hoursText(month.saldo)});
    rows.append({QStringLiteral("Soll des Monats bis heute"), hoursText(month.soll)});
    rows.append({QStringLiteral("Ist des Monats bis heute"), hoursText(month.ist)});
    rows.append({QStringLiteral("Übertrag zu Monatsbeginn"), hoursText(month.carried)});
    if (vacation) {
        rows.append({QStringLiteral("Urlaubsanspruch %1").arg(vacation->entitlementYear),
                     halfDaysText(vacation->entitlement)});
        // The rows for the previous year's rest and for expired days appear only when their value
        // is non-zero.
        if (vacation->rest != 0)
            rows.append(
                {QStringLiteral("Resturlaub aus dem Vorjahr"), halfDaysText(vacation->rest)});
        if (vacation->expired != 0)
            rows.append({QStringLiteral("Davon verfallen"), halfDaysText(vacation->expired)});
        rows.append({QStringLiteral("Urlaub genommen"), halfDaysText(vacationTaken)});
        rows.append({QStringLiteral("Urlaub geplant"), halfDaysText(vacationPlanned)});
        rows.append({QStringLiteral("Urlaub übrig"), halfDaysText(vacation->remaining)});
    }
    return rows;
}

OwnTimes::OwnTimes(const QSqlDatabase &db, const SelfService::OwnEmployee &employee,
                   int nachtschicht)
    : m_db(db)
    , m_employee(employee)
    , m_nachtschicht(nachtschicht)
{
}

// Loads the employee record from the database on every call; nothing is cached.
Employee OwnTimes::asEmployee() const
{
    return EmployeeRecords::load(m_db, m_employee.id).employee;
}

MonthSheet OwnTimes::month(const QDate &month, const QDate &today) const
{
    return MonthSheets::build(m_db, month, asEmployee(), today);
}

// Only the sheet day whose date equals `day` is used. If the sheet lacks that day, `records` stays
// empty and `countedMinutes` stays 0. A departure reads "offen" while the record is open, the
// departure time relative to the day when `zeitgeht` is set, and "–" otherwise.
OwnToday OwnTimes::today(const MonthSheet &sheet, const QDate &day, const QDateTime &now) const
{
    OwnToday today;
    today.date = day;
    for (const SheetDay &day : sheet.days) {
        if (day.date != today.date)
            continue;
        for (const ZeitenRecord &record : day.records)
            today.records.append({OfficeTime::timeOfDay(record.zeitkommt),
                                  record.open() ? QStringLiteral("offen")
                                      : record.zeitgeht
                                      ? OfficeTime::timeOnDay(*record.zeitgeht, day.date,
                                                              OfficeTime::DateForm::Numeric)
                                      : QStringLiteral("–")});
        // A day without figures leaves `countedMinutes` at 0.
        if (day.figures)
            today.countedMinutes = day.figures->countedMinutes();
    }
    today.open = openRecords(now);
    for (const OpenRecord &record : today.open) {
        // Running time comes only from the latest record, and only when it does not block the
        // clock and `employeeLeft` is false.
        if (record.latest && !record.blocksClock && !record.employeeLeft)
            today.runningMinutes = record.ageMinutes;
    }
    return today;
}

// Computes January to December of today's year at day detail, as of today. A Failure from loading
// or computing becomes the note, with `hasAccount` left false.
OwnAccount OwnTimes::account(const QDate &today) const
{
    OwnAccount own;
    const QDate january(today.year(), 1, 1);
    try {
        const EmployeeRecord record = EmployeeRecords::load(m_db, m_employee.id);
        const AccountBook book = AccountBook::compute(
            m_db, {record}, january, QDate(today.year(), 12, 1), Account::Detail::Days, today);
        const EmployeeAccountOf &of = book.employees.front();
        if (!of.hasAccount()) {
            own.note = QStringLiteral("Für Sie führt das Büro kein Arbeitszeitkonto.");
            return own;
        }
        own.hasAccount = true;
        // `month` is the account month falling in today's month. `vacation` is overwritten on
        // every pass, so it ends as the value of the last month in the list.
        for (const AccountMonth &month : of.account.months) {
            if (month.first.month() == today.month())
                own.month = month;
            own.vacation = month.vacation;
        }
        // The balance to date is the running month's closing balance, so it stays 0 when no month
        // matched today's month.
        own.balance = own.month.balance;
        for (const AccountDay &day : of.account.days) {
            // Only the first `absenceCount` entries of `absences` are read. Vacation half days on
            // or before today count as taken, later ones as planned; e.g. with today 14.12, a half
            // day on 14.12 is taken and one on 15.12 is planned.
            for (int i = 0; i < day.absenceCount; ++i) {
                const DayAbsence &absence = day.absences.at(i);
                if (absence.kind != AbsenceKind::Urlaub)
                    continue;
                (day.date <= today ? own.vacationTaken : own.vacationPlanned) += absence.halfDays;
            }
        }
    } catch (const Failure &failure) {
        // Without the company's state or with settings the rules refuse, the office sees the
        // same reason; the employee can only pass it on.
        own.note = failure.message();
    }
    return own;
}

// Unlike the export's absence table, this returns only the given year's entries.
QVector<AbsenceEntry> OwnTimes::absences(int year) const
{
    return AccountSettings::absences(m_db, m_employee.id, year);
}

std::vector<CorrectionRequest> OwnTimes::requests() const
{
    return Requests::own(m_db, m_employee.id);
}

QVector<OpenRecord> OwnTimes::openRecords(const QDateTime &now) const
{
    // The night-shift value is passed on, so it affects which open records the office's lookup
    // returns and how it marks them.
    return OpenRecords::ofEmployee(m_db, m_employee.id, now, m_nachtschicht);
}

QStringList OwnTimes::monthColumns()
{
    return {QStringLiteral("Tag"),
            QStringLiteral("Kommt"),
            QStringLiteral("Geht"),
            QStringLiteral("Arbeitszeit"),
            QStringLiteral("Pause"),
            QStringLiteral("Abzug"),
            QStringLiteral("Gezählt"),
            QStringLiteral("Soll"),
            QStringLiteral("Ist"),
            QStringLiteral("Saldo"),
            QStringLiteral("Abwesenheit/Feiertag"),
            QStringLiteral("Hinweise")};
}

QVector<OwnMonthRow> OwnTimes::monthRows(const MonthSheet &sheet)
{
    QVector<OwnMonthRow> rows;
    // A day without figures counts as a day off when it falls on a Saturday or Sunday (ISO days 6
    // and 7). Its cells are padded with empty strings to the twelve columns.
    for (const SheetDay &day : sheet.days) {
        OwnMonthRow row;
        row.date = day.date;
        row.dayOff = day.figures ? day.figures->isDayOff() : day.date.dayOfWeek() >= 6;
        row.corrected = day.figures && day.figures->corrected;
        row.cells.append(dayText(day.date));
        if (!day.figures) {
            while (row.cells.size() < monthColumns().size())
                row.cells.append(QString());
            rows.append(row);
            continue;
        }
        const DayRow &figures = *day.figures;
        QStringList arrivals;
        QStringList departures;
        for (const ZeitenRecord &record : day.records) {
            arrivals.append(OfficeTime::timeOfDay(record.zeitkommt));
            departures.append(record.open()         ? QStringLiteral("offen")
                                  : record.zeitgeht ? OfficeTime::timeOnDay(
                                        *record.zeitgeht, day.date, OfficeTime::DateForm::Numeric)
                                                    : QStringLiteral("–"));
        }
        row.cells.append(arrivals.join(QStringLiteral(", ")));
        row.cells.append(departures.join(QStringLiteral(", ")));
        // The four minute columns are filled only when the figures show worked time; otherwise
        // they are empty strings.
        const bool worked = figures.showsWorkedTime();
        for (const qint64 minutes : {figures.workedMinutes, figures.breakMinutes,
                                     figures.deductedMinutes, figures.countedMinutes()})
            row.cells.append(worked ? OfficeTime::hoursMinutes(minutes) : QString());
        const bool account = day.showsAccount();
        // When the day shows no account, the zeros are only placeholders and the three cells are
        // left empty.
        for (const qint64 seconds :
             {account ? figures.account->soll : 0, account ? figures.account->ist : 0,
              account ? figures.account->saldo : 0})
            row.cells.append(account ? OfficeTime::hoursMinutesOfSeconds(seconds) : QString());
        row.cells.append(figures.dayName());
        row.cells.append(figures.notes().join(QStringLiteral(", ")));
        rows.append(row);
    }
    return rows;
}

QStringList OwnTimes::absenceColumns()
{
    return {QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Art"),
            QStringLiteral("Halber Tag/Stunden"), QStringLiteral("Grund")};
}

// Gives the same cells as the export's absence table, except that dates carry the weekday form.
QStringList OwnTimes::absenceRow(const AbsenceEntry &entry)
{
    const Absence &absence = entry.absence;
    return {dayText(absence.from), dayText(absence.to), absenceKindName(absence.kind),
            absence.half        ? QStringLiteral("halber Tag")
                : absence.hours ? AbsenceEntry::hoursText(*absence.hours)
                                : QString(),
            entry.reason};
}

QStringList OwnTimes::requestColumns()
{
    return {QStringLiteral("Gestellt"),
            QStringLiteral("Art"),
            QStringLiteral("Von"),
            QStringLiteral("Bis"),
            QStringLiteral("Ihre Begründung"),
            QStringLiteral("Stand"),
            QStringLiteral("Entschieden von"),
            QStringLiteral("Grund der Ablehnung")};
}

// A missing start or end gives an empty cell, and absence requests show only the date. The asked
// and decided moments are cut to their first 16 characters. Open requests leave the "decided" cell
// empty, and absence requests add their kind in parentheses after the request type.
QStringList OwnTimes::requestRow(const CorrectionRequest &request)
{
    // An absence names days; the other requests times of the company's wall clock.
    const bool days = request.kind == CorrectionRequest::Kind::Absence;
    const auto moment = [days](const std::optional<QDateTime> &time) {
        if (!time)
            return QString();
        return days ? dayText(time->date())
                    : OfficeTime::format(DateTimeValue::fromDateTime(*time));
    };
    QString decided;
    if (request.state != CorrectionRequest::State::Open)
        decided = request.decidedBy + QStringLiteral(", ")
            + OfficeTime::momentText(request.decided).left(16);
    return {OfficeTime::momentText(request.asked).left(16),
            Requests::kindName(request.kind)
                + (request.kind == CorrectionRequest::Kind::Absence
                       ? QStringLiteral(" (%1)").arg(request.absenceKind)
                       : QString()),
            moment(request.from),
            moment(request.to),
            request.text,
            stateText(request.state),
            decided,
            request.reason};
}

QString OwnTimes::stateText(CorrectionRequest::State state)
{
    switch (state) {
    case CorrectionRequest::State::Open:
        return QStringLiteral("offen");
    case CorrectionRequest::State::Accepted:
        return QStringLiteral("angenommen");
    case CorrectionRequest::State::Declined:
        return QStringLiteral("abgelehnt");
    }
    // Reached only for a value outside the three listed states, which then gives an empty text.
    return QString();
}
