#include "office/reports/Payroll.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/OutputFile.h"
#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/account/AccountFigures.h"
#include "office/account/WorkedTime.h"
#include "office/accountdb/AccountBook.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/CompanyDay.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/records/ZeitenRecord.h"
#include "office/reports/CsvExport.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

QStringList PayrollRow::cells() const
{
    using AccountFigures::days;
    using AccountFigures::hours;
    return {QString::number(employee.id),
            CsvExport::field(employee.name()),
            hours(month.soll),
            hours(month.ist),
            hours(month.saldo),
            hours(month.balance),
            days(month.halfDays(AbsenceKind::Urlaub)),
            month.vacation ? days(month.vacation->remaining) : QString(),
            days(month.halfDays(AbsenceKind::Krank)),
            hours(month.nightSeconds),
            hours(month.sundaySeconds),
            hours(month.holidaySeconds),
            hours(month.breakDeducted),
            hours(month.away),
            days(month.halfDays(AbsenceKind::UnbezahlterUrlaub)),
            days(month.halfDays(AbsenceKind::Mutterschutz)),
            days(month.halfDays(AbsenceKind::Elternzeit))};
}

namespace {

// "am 02.03.2026", "am 02.03.2026 und 03.03.2026", "am 02.03.2026, 03.03.2026 und 04.03.2026".
QString onDays(const std::vector<QDate> &days)
{
    QStringList texts;
    for (const QDate &day : days)
        texts << OfficeTime::dateText(day, OfficeTime::DateForm::Numeric);
    const QString last = texts.takeLast();
    return texts.isEmpty()
        ? QStringLiteral("am %1").arg(last)
        : QStringLiteral("am %1 und %2").arg(texts.join(QStringLiteral(", ")), last);
}

QString uncounted(const char *where, const std::vector<QDate> &days)
{
    return QStringLiteral("Buchungen %1 (nicht gezählt) %2")
        .arg(QLatin1String(where), onDays(days));
}

const char *afterLeaving = "nach Austritt";

// Refuses the month while a record of it is open, ends more than 24 hours after it began or
// ends after now: payroll would get its time missing, or time nobody worked.
void requireRecordsPutRight(const QSqlDatabase &db, const QDate &first, const QDate &last,
                            double now, const QHash<int, Employee> &employees)
{
    // A rough choice by the database; what counts is decided below, to the millisecond.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select %1 from zeiten where zeitkommt>=? and zeitkommt<? and (anwesend "
                       "or zeitgeht > ? or zeitgeht - zeitkommt > 0.99) order by zeitkommt, id")
            .arg(ZeitenRecords::columns()),
        {DateTimeValue::fromDate(first), DateTimeValue::fromDate(last.addDays(1)), now - 1});
    QStringList wrong;
    const auto ms = [](double value) { return std::llround(value * 86400000.0); };
    while (query.next()) {
        const ZeitenRecord record = ZeitenRecords::fromQuery(query);
        QString what;
        if (record.open())
            what = QStringLiteral("ist offen");
        else if (!record.zeitgeht)
            continue;
        else if (WorkedTime::tooLong(record.zeitkommt, *record.zeitgeht))
            what = QStringLiteral("geht %1, mehr als 24 Std nach dem Kommen")
                       .arg(OfficeTime::format(*record.zeitgeht));
        else if (ms(*record.zeitgeht) > ms(now))
            what = QStringLiteral("geht %1, in der Zukunft")
                       .arg(OfficeTime::format(*record.zeitgeht));
        else
            continue;
        const Employee employee = employees.value(record.maid);
        const QString who = employee.id == 0
            ? employee.nameFor(record.maid)
            : QStringLiteral("%1 (%2)").arg(employee.name(), employee.logon);
        wrong << QStringLiteral("Datensatz %1 von %2, Kommen %3, %4")
                     .arg(QString::number(record.id), who, OfficeTime::format(record.zeitkommt),
                          what);
    }
    if (!wrong.isEmpty())
        throw Failure(QStringLiteral("%1 wird nicht abgerechnet, solange ein Datensatz offen ist "
                                     "oder sein Gehen nicht stimmt: %2. Bitte zuerst das Gehen "
                                     "nachtragen oder berichtigen")
                          .arg(OfficeTime::monthTitle(first), wrong.join(QStringLiteral("; "))));
}

} // namespace

QStringList PayrollData::notes() const
{
    std::vector<std::pair<int, QString>> notes;
    const auto note = [&](const Employee &employee, const QStringList &what) {
        if (!what.isEmpty())
            notes.emplace_back(
                employee.id,
                QStringLiteral("%1 (%2): %3")
                    .arg(employee.name(), employee.logon, what.join(QStringLiteral(", "))));
    };
    for (const PayrollRow &row : rows) {
        QStringList what;
        if (row.month.conflictDays > 0)
            what << OfficeTime::counted(row.month.conflictDays,
                                        QStringLiteral("Tag mit Konflikt der Abwesenheiten"),
                                        QStringLiteral("Tage mit Konflikt der Abwesenheiten"));
        if (row.month.restUnder11Hours > 0)
            what << OfficeTime::counted(row.month.restUnder11Hours,
                                        QStringLiteral("Tag mit Ruhezeit unter 11 Std"),
                                        QStringLiteral("Tage mit Ruhezeit unter 11 Std"));
        if (!row.month.recordsBeforeStart.empty())
            what << uncounted("vor Kontobeginn", row.month.recordsBeforeStart);
        if (!row.month.recordsAfterLeaving.empty())
            what << uncounted(afterLeaving, row.month.recordsAfterLeaving);
        if (row.month.overlapDays > 0)
            what << OfficeTime::counted(
                row.month.overlapDays,
                QStringLiteral("Tag mit überschneidenden Buchungen (einmal gezählt)"),
                QStringLiteral("Tage mit überschneidenden Buchungen (einmal gezählt)"));
        note(row.employee, what);
    }
    for (const PayrollLeftOut &left : leftOut)
        note(left.employee, {uncounted(afterLeaving, left.days)});
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList texts;
    for (const auto &entry : notes)
        texts << entry.second;
    return texts;
}

namespace Payroll {

QStringList header()
{
    return {QStringLiteral("Personalnummer"),
            QStringLiteral("Name"),
            QStringLiteral("Soll"),
            QStringLiteral("Ist"),
            QStringLiteral("Saldo Monat"),
            QStringLiteral("Saldo gesamt"),
            QStringLiteral("Urlaubstage"),
            QStringLiteral("Resturlaub"),
            QStringLiteral("Krankheitstage"),
            QStringLiteral("Nachtstunden"),
            QStringLiteral("Sonntagsstunden"),
            QStringLiteral("Feiertagsstunden"),
            QStringLiteral("Pausenabzug"),
            QStringLiteral("Abwesenheitsstunden"),
            QStringLiteral("Unbezahlte Urlaubstage"),
            QStringLiteral("Mutterschutztage"),
            QStringLiteral("Elternzeittage")};
}

QString defaultName(const QDate &month)
{
    return QStringLiteral("Lohnabrechnung_%1.csv")
        .arg(OfficeTime::dateText(month, OfficeTime::DateForm::Iso).left(7));
}

PayrollData build(const QSqlDatabase &db, const QDate &month, double now)
{
    PayrollData data;
    data.month = QDate(month.year(), month.month(), 1);
    const QDate last = data.month.addMonths(1).addDays(-1);
    QVector<EmployeeRecord> employees;
    QHash<int, Employee> left; // before the month
    QHash<int, Employee> everyone;
    for (const EmployeeRecord &employee : EmployeeRecords::all(db)) {
        everyone.insert(employee.employee.id, employee.employee);
        if (!employee.ausgetretenAb || *employee.ausgetretenAb > data.month)
            employees.append(employee);
        else
            left.insert(employee.employee.id, employee.employee);
    }
    const AccountBook book = AccountBook::compute(db, employees, data.month, data.month);

    // Records of those who left before the month count in no row; only they are read here.
    if (!left.isEmpty()) {
        QVariantList bindings {DateTimeValue::fromDate(data.month),
                               DateTimeValue::fromDate(last.addDays(1))};
        QStringList marks;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            bindings << it.key();
            marks << QStringLiteral("?");
        }
        QSqlQuery query = Database::execute(
            db,
            QStringLiteral("select maid, zeitkommt from zeiten where zeitkommt>=? and "
                           "zeitkommt<? and maid in (%1) order by maid, zeitkommt")
                .arg(marks.join(QLatin1Char(','))),
            bindings);
        while (query.next()) {
            const int maid = query.value(0).toInt();
            const QDate day = DateTimeValue::toDate(query.value(1).toDouble());
            if (data.leftOut.empty() || data.leftOut.back().employee.id != maid)
                data.leftOut.push_back({left.value(maid), {}});
            std::vector<QDate> &days = data.leftOut.back().days;
            if (days.empty() || days.back() != day)
                days.push_back(day);
        }
        std::sort(data.leftOut.begin(), data.leftOut.end(),
                  [](const PayrollLeftOut &a, const PayrollLeftOut &b) {
                      return a.employee.id < b.employee.id;
                  });
    }

    QStringList withoutAccount;
    for (const EmployeeAccountOf &of : book.employees) {
        if (!of.hasAccount() || *of.account.start > last) {
            const bool worked = std::any_of(
                of.input.records.begin(), of.input.records.end(), [&](const WorkRecord &record) {
                    const QDate day = DateTimeValue::toDate(record.arrival);
                    return day >= data.month && day <= last;
                });
            if (worked)
                withoutAccount << QStringLiteral("%1 (%2)").arg(of.employee.employee.name(),
                                                                of.employee.employee.logon);
            continue;
        }
        data.rows.push_back({of.employee.employee, of.account.months.front()});
    }
    if (!withoutAccount.isEmpty())
        throw Failure(QStringLiteral("Ohne Arbeitszeitkonto (Sollstunden oder Anfangssaldo) im %1, "
                                     "aber mit Buchungen: %2. Der Lohn bekäme für ihre Zeit keine "
                                     "Zahlen; bitte zuerst ihre Sollstunden eintragen")
                          .arg(OfficeTime::monthTitle(data.month),
                               withoutAccount.join(QStringLiteral(", "))));
    requireRecordsPutRight(db, data.month, last, now, everyone);
    std::sort(data.rows.begin(), data.rows.end(), [](const PayrollRow &a, const PayrollRow &b) {
        return a.employee.id < b.employee.id;
    });
    return data;
}

QByteArray render(const PayrollData &data)
{
    QStringList lines {header().join(QLatin1Char(';'))};
    for (const PayrollRow &row : data.rows)
        lines << row.cells().join(QLatin1Char(';'));
    return CsvExport::document(lines);
}

QString Export::text(const QString &path) const
{
    return QStringLiteral("Lohnexport %1: %2 in %3; %4")
        .arg(OfficeTime::monthTitle(data.month),
             OfficeTime::counted(static_cast<qint64>(data.rows.size()),
                                 QStringLiteral("Mitarbeiter"), QStringLiteral("Mitarbeiter")),
             path,
             settledNow ? QStringLiteral("der Monat ist jetzt abgeschlossen")
                        : QStringLiteral("der Monat war schon abgeschlossen"));
}

void requireBegun(const QDate &month, const QDate &today)
{
    const QDate first(month.year(), month.month(), 1);
    if (first > QDate(today.year(), today.month(), 1))
        throw Failure(
            QStringLiteral("%1 hat noch nicht begonnen").arg(OfficeTime::monthTitle(first)));
}

Export exportMonth(const QSqlDatabase &db, const ChangeContext &context, const QDate &month,
                   const QString &path, const std::function<void(Step)> &reached)
{
    const auto done = [&](Step step) {
        if (reached)
            reached(step);
    };
    requireBegun(month, CompanyDay::today(db, context));
    // A place that takes no file is refused before the month is settled.
    OutputFile::Target file(path);
    Export result;
    QByteArray csv;
    const QString title = OfficeTime::monthTitle(month);
    AuditTrail::change(db, context, QStringLiteral("Lohnexport %1").arg(title), [&] {
        // No change of the month's Soll slips in between its figures and its settling.
        OfficeLocks::settledMonths(db);
        result.data = build(db, month, WallClock::at(context.now(), Settings::timeZone(db)));
        done(Step::Computed);
        result.settledNow = SettledMonths::settle(db, context, month);
        csv = render(result.data);
    });
    done(Step::Settled);
    // Written once the settling is stored, never inside its transaction: a named pipe keeps
    // the writer waiting until someone reads it, and the clock may not wait with it. An
    // export that ends in between leaves the month settled without a file, and exporting
    // again writes the file with the figures that were settled; never is a file handed on for
    // a month that stays open.
    try {
        file.write(csv);
    } catch (const Failure &failure) {
        throw Failure(
            QStringLiteral("%1. %2 ist %3 abgeschlossen; ein neuer Export schreibt die "
                           "Datei")
                .arg(failure.message(), title,
                     result.settledNow ? QStringLiteral("trotzdem") : QStringLiteral("weiter")));
    }
    done(Step::Written);
    return result;
}

} // namespace Payroll
