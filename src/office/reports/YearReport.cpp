/*
 * Picks the employees and the months of a year's working-time account and has AccountBook compute
 * it. The other functions turn the months and the year of that book into the text of table rows:
 * figures in columns() or surchargeColumns() order, then notes. Figures and notes follow one span
 * rule. Where a month or year lies wholly outside the account, its figures are empty and its first
 * note says which side it lies on. The notes of a row come in a fixed order: the span, the running
 * month, the vacation expiry, then the notes of the totals.
 */
#include "office/reports/YearReport.h"

#include "data/Failure.h"
#include "office/account/AccountFigures.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"

#include <QHash>

namespace YearReport {

// The result is always the first of a month. With today 14.05.2026, year 2026 gives 01.05.2026,
// 2025 gives 01.12.2025, and 2027 throws.
QDate lastMonth(int year, const QDate &today)
{
    if (year > today.year())
        throw Failure(QStringLiteral("Das Jahr %1 hat noch nicht begonnen").arg(year));
    return year == today.year() ? QDate(year, today.month(), 1) : QDate(year, 12, 1);
}

AccountBook compute(const QSqlDatabase &db, int year, const QDate &today,
                    std::optional<int> employeeId)
{
    // This comes first, so a year that has not begun throws before the database is read.
    const QDate last = lastMonth(year, today);
    QVector<EmployeeRecord> employees;
    // With an id, that employee is taken whatever their leaving date.
    if (employeeId) {
        employees.append(EmployeeRecords::load(db, *employeeId));
    } else {
        // The records are keyed by id, so the name order of Employees::all can pick each one's
        // record.
        QHash<int, EmployeeRecord> records;
        for (const EmployeeRecord &record : EmployeeRecords::all(db))
            records.insert(record.employee.id, record);
        // By name, as every listing of the office.
        for (const Employee &known : Employees::all(db)) {
            const EmployeeRecord record = records.value(known.id);
            // Someone who left during the year or later stays in. For 2026, a leaving date in 2025
            // drops the employee, and one in 2026 keeps them.
            if (!record.ausgetretenAb || record.ausgetretenAb->year() >= year)
                employees.append(record);
        }
    }
    // The account runs from January 1 to `last`, the first day of the last month counted, with a
    // row per month.
    return AccountBook::compute(db, employees, QDate(year, 1, 1), last, Account::Detail::Months,
                                today);
}

QStringList columns()
{
    // figures() gives the entries between "Monat" and "Hinweise", so its length is
    // columns().size() - 2, that is 10.
    return {
        QStringLiteral("Monat"),      QStringLiteral("Soll"),         QStringLiteral("Ist"),
        QStringLiteral("Saldo"),      QStringLiteral("Saldo gesamt"), QStringLiteral("Urlaub"),
        QStringLiteral("Resturlaub"), QStringLiteral("Krank"),        QStringLiteral("Nacht"),
        QStringLiteral("Sonntag"),    QStringLiteral("Feiertag"),     QStringLiteral("Hinweise")};
}

QStringList figures(const AccountTotals &totals, const std::optional<VacationBalance> &vacation)
{
    using AccountFigures::days;
    using AccountFigures::hours;
    // Ten entries in the order of the columns from "Soll" to "Feiertag". Without a vacation
    // balance, "Resturlaub" stays empty.
    return {hours(totals.soll),
            hours(totals.ist),
            hours(totals.saldo),
            hours(totals.balance),
            days(totals.halfDays(AbsenceKind::Urlaub)),
            vacation ? days(vacation->remaining) : QString(),
            days(totals.halfDays(AbsenceKind::Krank)),
            hours(totals.nightSeconds),
            hours(totals.sundaySeconds),
            hours(totals.holidaySeconds)};
}

QStringList figures(const AccountMonth &month)
{
    // The month serves as its own totals. Outside the account it gets ten empty strings instead,
    // so the row keeps its width.
    return month.span == AccountSpan::Within ? figures(month, month.vacation)
                                             : QStringList(columns().size() - 2);
}

QStringList figures(const AccountYear &year)
{
    return year.span == AccountSpan::Within ? figures(year, year.vacation)
                                            : QStringList(columns().size() - 2);
}

QStringList surchargeColumns()
{
    // Five figure columns sit between "Monat" and "Hinweise". surchargeFigures sizes its empty
    // rows from this list.
    return {QStringLiteral("Monat"),          QStringLiteral("Nacht 25 %"),
            QStringLiteral("Nacht 40 %"),     QStringLiteral("Sonntag 50 %"),
            QStringLiteral("Feiertag 125 %"), QStringLiteral("Feiertag 150 %"),
            QStringLiteral("Hinweise")};
}

namespace {

QStringList surchargeFigures(const SurchargeHours &counted, AccountSpan span)
{
    using AccountFigures::hours;
    // Outside the account there are five empty strings, one per surcharge column.
    if (span != AccountSpan::Within)
        return QStringList(surchargeColumns().size() - 2);
    return {hours(counted.night25), hours(counted.night40), hours(counted.sunday50),
            hours(counted.holiday125), hours(counted.holiday150)};
}

} // namespace

QStringList surchargeFigures(const AccountMonth &month)
{
    return surchargeFigures(month.surcharges, month.span);
}

QStringList surchargeFigures(const AccountYear &year)
{
    return surchargeFigures(year.surcharges, year.span);
}

namespace {

// "vor Kontobeginn", "nach Austritt"; nothing within the account.
QStringList spanNote(AccountSpan span)
{
    // Within the account, and any value not listed, give no note.
    switch (span) {
    case AccountSpan::BeforeStart:
        return {QStringLiteral("vor Kontobeginn")};
    case AccountSpan::AfterLeaving:
        return {QStringLiteral("nach Austritt")};
    case AccountSpan::Within:
        break;
    }
    return {};
}

// "Resturlaub verfallen am 31.03.: 3 Tage", where some of the rest expired up to the end of
// the span that `vacation` closes; only in the month of the expiry, unless `always`. Before
// that day (today), "verfällt", with what the account counts now.
QStringList expiryNote(const std::optional<VacationBalance> &vacation, const QDate &first,
                       bool always, const QDate &today)
{
    // There is no note without a balance, without a deadline for the rest, or when nothing expired
    // (zero or less).
    if (!vacation || !vacation->restUntil || vacation->expired <= 0)
        return {};
    const QDate until = *vacation->restUntil;
    // Unless `always`, the deadline must fall in the year and month of `first`: a deadline of
    // 31.03.2026 shows only in March 2026's row.
    if (!always && (until.year() != first.year() || until.month() != first.month()))
        return {};
    // Up to and on the deadline the text reads "verfällt"; from the day after, it reads
    // "verfallen". With today 15.03. and a deadline of 31.03., the note is "Resturlaub verfällt am
    // 31.03.: …".
    return {QStringLiteral("Resturlaub %1 am %2: %3 Tage")
                .arg(today <= until ? QStringLiteral("verfällt") : QStringLiteral("verfallen"),
                     until.toString(QStringLiteral("dd.MM.")),
                     AccountFigures::days(vacation->expired))};
}

} // namespace

// Each note appears only when its count is above zero, always in this order: breaks, hours away,
// short rest, conflicts, overlaps, records over 24 hours.
QStringList notes(const AccountTotals &totals)
{
    QStringList notes;
    // What the Ist holds besides the records: the breaks taken off, the hours away added.
    if (totals.breakDeducted > 0)
        notes << QStringLiteral("Pausenabzug %1").arg(AccountFigures::hours(totals.breakDeducted));
    if (totals.away > 0)
        notes << QStringLiteral("Stunden abwesend %1").arg(AccountFigures::hours(totals.away));
    // OfficeTime::counted receives the count with the singular and plural text.
    if (totals.restUnder11Hours > 0)
        notes << OfficeTime::counted(totals.restUnder11Hours,
                                     QStringLiteral("Tag mit Ruhezeit unter 11 Std"),
                                     QStringLiteral("Tage mit Ruhezeit unter 11 Std"));
    if (totals.conflictDays > 0)
        notes << OfficeTime::counted(totals.conflictDays,
                                     QStringLiteral("Tag mit Konflikt der Abwesenheiten"),
                                     QStringLiteral("Tage mit Konflikt der Abwesenheiten"));
    if (totals.overlapDays > 0)
        notes << OfficeTime::counted(totals.overlapDays,
                                     QStringLiteral("Tag mit überschneidenden Buchungen"),
                                     QStringLiteral("Tage mit überschneidenden Buchungen"));
    if (totals.tooLongDays > 0)
        notes << OfficeTime::counted(
            totals.tooLongDays, QStringLiteral("Tag mit Datensatz über 24 Std (nicht gezählt)"),
            QStringLiteral("Tage mit Datensatz über 24 Std (nicht gezählt)"));
    return notes;
}

QStringList monthNotes(const AccountMonth &month, const QDate &today)
{
    QStringList notes = YearReport::notes(month);
    // The expiry note is asked for with `always` false, so it shows only in the month of the
    // deadline. In the month of today, "laufend" goes between the span note and the expiry note.
    // The whole month's Soll is added only where sollWhole differs from soll.
    const QStringList expiry = expiryNote(month.vacation, month.first, false, today);
    // The running month's note comes first, the rest's expiry after it.
    if (month.first.year() == today.year() && month.first.month() == today.month())
        return spanNote(month.span)
            + QStringList {month.sollWhole != month.soll
                               ? QStringLiteral("laufend, Soll bis heute (ganzer Monat %1)")
                                     .arg(AccountFigures::hours(month.sollWhole))
                               : QStringLiteral("laufend")}
        + expiry + notes;
    // In every other month the order is the span note, then the expiry note, then the notes of the
    // totals.
    notes = expiry + notes;
    return spanNote(month.span) + notes;
}

QStringList yearNotes(const AccountYear &year, const QDate &today)
{
    // With `always` true the month check is skipped, so the empty date is never read. The year
    // shows any rest that expired within its balance.
    return spanNote(year.span) + expiryNote(year.vacation, {}, true, today) + notes(year);
}

QStringList spanTexts(const EmployeeAccountOf &of)
{
    // Dates take the form with the weekday, as in "Mo 02.03.2026".
    const auto day = [](const QDate &date) {
        return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
    };
    QStringList texts;
    // Each text appears only when its source is set, in this order: account start, leaving,
    // entitlements before the start, uncounted opening vacation.
    if (of.account.start)
        texts << QStringLiteral("Konto ab %1").arg(day(*of.account.start));
    if (of.employee.ausgetretenAb)
        texts << LastWorkingDay::text(*of.employee.ausgetretenAb);
    // The years are joined with commas, and the noun follows the count: {2016, 2017} gives
    // "Urlaubsansprüche 2016, 2017 vor Kontobeginn (nicht gezählt)".
    const std::vector<int> &before = of.account.vacationBeforeStart;
    if (!before.empty()) {
        QStringList years;
        for (const int year : before)
            years << QString::number(year);
        texts << QStringLiteral("%1 %2 vor Kontobeginn (nicht gezählt)")
                     .arg(before.size() == 1 ? QStringLiteral("Urlaubsanspruch")
                                             : QStringLiteral("Urlaubsansprüche"),
                          years.join(QStringLiteral(", ")));
    }
    // The year named is the year the account starts, or 0 where the account has no start.
    if (of.account.openingVacationUncounted)
        texts << QStringLiteral("Urlaub des Anfangssaldos nicht gezählt (kein Urlaubsanspruch "
                                "für %1)")
                     .arg(of.account.start ? of.account.start->year() : 0);
    return texts;
}

QString withoutAccountText(const Employee &employee)
{
    // The employee's full name comes first and the login name follows in brackets.
    return QStringLiteral("%1 (%2) hat kein Arbeitszeitkonto: keine Sollstunden und kein "
                          "Anfangssaldo eingetragen")
        .arg(employee.name(), employee.logon);
}

QString monthName(const QDate &month)
{
    // Keeps only the text before the first space of OfficeTime::monthTitle, so a title such as
    // "Januar 2026" gives "Januar".
    return OfficeTime::monthTitle(month).section(QLatin1Char(' '), 0, 0);
}

} // namespace YearReport
