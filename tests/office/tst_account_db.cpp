// The working-time account as the office keeps it and sees it: what the commands enter (state,
// holidays, hours, vacation, balances, absences), how the report, the account and the payroll
// export show it, and what a settled month refuses. The rules' own cases are
// tests/office/account's; these check the way through the database, the commands and the files.

#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/AccountBook.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "office/reports/MonthReport.h"
#include "office/reports/MonthReview.h"
#include "office/reports/Payroll.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

using TestSupport::at;
using TestSupport::dbOptions;
using TestSupport::TestDatabase;
using TestSupport::ToolRun;
using TestSupport::ZeitenRow;

namespace {

// zeiterfassung-admin in this process, the office at work on 10 March 2026.
ToolRun admin(TestDatabase &db, const QStringList &arguments)
{
    // Appends the test database's options after the caller's words, so every command reaches this
    // test's own database and never another one.
    return TestSupport::runAdmin(arguments + dbOptions(db), TestSupport::officeContext());
}

// The same, where the status must be `expected`; otherwise the test fails, naming the command
// with what it said.
ToolRun expect(TestDatabase &db, int expected, const QStringList &arguments)
{
    // A wrong status records the failure through QTest::qFail but does not stop the caller. The
    // run is still returned, so later checks in the same test run on its output and may fail as
    // well.
    const ToolRun run = admin(db, arguments);
    if (run.status != expected)
        QTest::qFail(qPrintable(QStringLiteral("%1: status %2, expected %3\nout: %4\nerr: %5")
                                    .arg(arguments.join(' '))
                                    .arg(run.status)
                                    .arg(expected)
                                    .arg(run.out, run.err)),
                     __FILE__, __LINE__);
    return run;
}

// Runs each line, its words split at blanks; every one must succeed.
bool runAll(TestDatabase &db, const QStringList &lines)
{
    // Stops at the first command that fails and reports that line with its standard error. The
    // remaining lines are never run, so a false return leaves the database only partly set up.
    for (const QString &line : lines) {
        // Words are split at single blanks, so no argument passed through this helper can hold a
        // blank. Commands that need one are built as word lists and given to expect instead.
        const ToolRun run = admin(db, line.split(QLatin1Char(' ')));
        if (run.status != 0) {
            qWarning("%s: %s", qPrintable(line), qPrintable(run.err));
            return false;
        }
    }
    return true;
}

// A closed record as the clock leaves it.
int record(TestDatabase &db, int maid, const QString &arrival, const QString &departure)
{
    // anwesend false marks the row as closed. The id that addZeiten returns is handed back, so
    // tests can name the record in later commands and messages.
    ZeitenRow row;
    row.maid = maid;
    row.anwesend = false;
    row.zeitkommt = at(arrival);
    row.zeitgeht = at(departure);
    return db.addZeiten(row);
}

// Bavaria; Anna works 40 hours from Monday to Friday since 1 January 2026, with 30 days of
// vacation a year.
struct Company
{
    // Ids of the two employees that every Company-based test starts with. Only anna gets hours and
    // vacation entitlement here, so bob has no working-time account unless a test gives him hours.
    int anna = 0;
    int bob = 0;

    // The constructor adds both employees, then runs the three setup commands through runAll and
    // keeps its result.
    explicit Company(TestDatabase &db)
    {
        anna = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"),
                              QStringLiteral("Berg"));
        bob = db.addEmployee(QStringLiteral("bob"), QStringLiteral("Bert"), QStringLiteral("Ohm"));
        ready = runAll(db,
                       {"settings --state BY",
                        "employee hours anna --from 2026-01-01 --hours-per-week 40",
                        "employee vacation anna --year 2026 --days 30"});
    }
    // Stays false when any setup command fails. Every test checks it before relying on the state
    // or the hours.
    bool ready = false;
};

// The returned reference points into `report`, so the report must outlive it; each caller keeps
// the report in a local. A missing logon throws Failure instead of returning some other employee's
// month.
const EmployeeMonth &monthOf(const MonthReportData &report, const QString &logon)
{
    for (const EmployeeMonth &month : report.employees) {
        if (month.employee.logon == logon)
            return month;
    }
    throw Failure(QStringLiteral("%1 is not in the report").arg(logon));
}

// Turns seconds into the report's hours:minutes text. For example 27720 s, which is 7.7 hours,
// becomes "7:42".
QString hm(qint64 seconds)
{
    return OfficeTime::hoursMinutesOfSeconds(seconds);
}

// The line of the console report that shows a day ("  Mo 02.03.2026\t...").
QString dayLine(const QString &report, const QDate &date)
{
    // A day line starts with two blanks and the weekday form of the date. A prefix match therefore
    // finds exactly one line per date.
    const QString start
        = QStringLiteral("  ") + OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(start))
            return line;
    }
    // An empty string when no line matches, so a QCOMPARE against the expected line shows the day
    // as missing instead of crashing.
    return QString();
}

QStringList csvLines(const QByteArray &bytes)
{
    // mid(3) drops the three-byte UTF-8 byte order mark that the payroll test checks for at the
    // start of the file. Splitting at CRLF leaves an empty last element after the final line end,
    // and the tests count it: the totals row is the element before last.
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
}

} // namespace

// Each slot is one test. Every *_data slot feeds rows to the test of the same name, and each test
// builds its own TestDatabase, so no state carries from one test to the next.
class tst_AccountDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZE_INIT_ENGINE(); }
    void sollThroughTheReport_data();
    void sollThroughTheReport();
    void absences_data();
    void absences();
    void absenceRefusals_data();
    void absenceRefusals();
    void absencesBesideRecordsAndEachOther();
    void balanceCarriedAcrossTheYear();
    void olderRecordsCarryTheBalanceAsTheyCount();
    void lawFlagsInTheReport_data();
    void lawFlagsInTheReport();
    void reportWithTheAccount();
    void payrollCellByCell();
    void monthEndNotes();
    void personnelNumbersAndPayrollFiles();
    void payrollStoppedBetweenItsSteps_data();
    void payrollStoppedBetweenItsSteps();
    void recordsOutsideTheAccountAreNamed();
    void overlappingRecordsCountOnce();
    void recordsLongerThanADayCountNothing();
    void surchargeHoursReachPayrollAndTheAccount();
    void payrollRefusesRecordsNotPutRight_data();
    void payrollRefusesRecordsNotPutRight();
    void vacationCountsFromTheAccountsStart();
    void monthsOutsideTheAccount();
    void reportBefore1991SaysWhy();
    void closedMonthRefusesSollChanges();
    void breaksThroughTheCommandLine();
    void settledMonthKeepsRecordsAndAbsences_data();
    void settledMonthKeepsRecordsAndAbsences();
    void todayIsTheCompanysDay_data();
    void todayIsTheCompanysDay();
    void yearsWithoutHolidaysAreRefused_data();
    void yearsWithoutHolidaysAreRefused();
    void vacationBroughtInAndExpiring();
    void yearlyAndLocalHolidays();
};

void tst_AccountDb::sollThroughTheReport_data()
{
    // setup holds commands run after the Company base. day is the date whose row is checked, soll
    // and name are that day's Soll and holiday text, and monthSoll is the whole month's Soll.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("soll");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("monthSoll");

    const QStringList none;
    // March 2026 starts on a Sunday and has 22 weekdays, so 22 × 8:00 = 176:00.
    QTest::newRow("workday") << none << QDate(2026, 3, 2) << "8:00"
                             << ""
                             << "176:00";
    // April 2026 has 22 weekdays. Karfreitag and Ostermontag leave 20 of them, so 20 × 8:00 =
    // 160:00.
    QTest::newRow("Karfreitag") << none << QDate(2026, 4, 3) << "0:00"
                                << "Karfreitag"
                                << "160:00";
    // January 2026 has 22 weekdays. In Bavaria Neujahr and the 6th are both off, leaving 20 × 8:00
    // = 160:00.
    QTest::newRow("Heilige Drei Könige in Bavaria") << none << QDate(2026, 1, 6) << "0:00"
                                                    << "Heilige Drei Könige"
                                                    << "160:00";
    // Berlin keeps Neujahr but not the 6th, so 21 workdays give 168:00, and the 6th carries its
    // full 8:00.
    QTest::newRow("Heilige Drei Könige in Berlin")
        << QStringList {"settings --state BE"} << QDate(2026, 1, 6) << "8:00"
        << ""
        << "168:00";
    // December 2026 has 23 weekdays. The 25th is a Friday off and the 26th a Saturday, so 22 × 8 =
    // 176 remain; the half company day takes 4 hours, giving 172:00.
    QTest::newRow("Heiligabend, a half company day")
        << QStringList {"holiday add 2026-12-24 Heiligabend --half"} << QDate(2026, 12, 24)
        << "4:00"
        << "Heiligabend (halber Tag)"
        << "172:00";
    // A whole company holiday on a Thursday removes one workday: 21 × 8:00 = 168:00.
    QTest::newRow("a company holiday")
        << QStringList {"holiday add 2026-03-19 Betriebsausflug"} << QDate(2026, 3, 19) << "0:00"
        << "Betriebsausflug"
        << "168:00";
    // 24 hours over three named weekdays is 8:00 each. March has 5 Mondays, 4 Wednesdays and 4
    // Fridays, so 13 × 8:00 = 104:00, and the Tuesday carries no Soll.
    const QStringList partTime {
        "employee hours anna --from 2026-03-01 --hours-per-week 24 --workdays Mo,Mi,Fr"};
    QTest::newRow("part-time Monday") << partTime << QDate(2026, 3, 2) << "8:00"
                                      << ""
                                      << "104:00";
    QTest::newRow("part-time's Tuesday off") << partTime << QDate(2026, 3, 3) << "0:00"
                                             << ""
                                             << "104:00";
    // 20 hours over five weekdays is 4:00 a day from the 16th. That gives 10 days at 8:00 before
    // plus 12 days at 4:00 from the 16th: 80 + 48 = 128:00.
    const QStringList halfFromThe16th {"employee hours anna --from 2026-03-16 --hours-per-week 20"};
    QTest::newRow("before a change of hours mid-month")
        << halfFromThe16th << QDate(2026, 3, 13) << "8:00"
        << ""
        << "128:00";
    QTest::newRow("after a change of hours mid-month")
        << halfFromThe16th << QDate(2026, 3, 16) << "4:00"
        << ""
        << "128:00";
    // The hours take a decimal comma. 38.5 / 5 = 7.7 hours = 7:42 a day, and 22 × 7.7 = 169.4
    // hours = 169:24.
    QTest::newRow("38,5 hours a week")
        << QStringList {"employee hours anna --from 2026-03-01 --hours-per-week 38,5"}
        << QDate(2026, 3, 2) << "7:42"
        << ""
        << "169:24";
}

void tst_AccountDb::sollThroughTheReport()
{
    QFETCH(QStringList, setup);
    QFETCH(QDate, day);
    QFETCH(QString, soll);
    QFETCH(QString, name);
    QFETCH(QString, monthSoll);

    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    QVERIFY(runAll(db, setup));

    // The report is built in-process for one employee. The expected month Soll in these rows is
    // the whole month's (176:00 for March), even though the console commands count a running March
    // only up to the office's today.
    const MonthReportData report = MonthReport::build(db.connection(), day, QStringLiteral("anna"));
    const EmployeeMonth &month = monthOf(report, QStringLiteral("anna"));
    // everyDay holds one row per calendar day starting at index 0, hence day() - 1. The date
    // comparison that follows guards this indexing.
    const DayRow &row = month.everyDay.at(day.day() - 1);
    QCOMPARE(row.date, day);
    // Checked before the account figures, because the following lines read row.account and
    // month.account.
    QVERIFY(row.inAccount());
    QCOMPARE(hm(row.account->soll), soll);
    QCOMPARE(row.dayName(), name);
    QCOMPARE(hm(month.account->soll), monthSoll);
}

void tst_AccountDb::absences_data()
{
    // Each value is the option text that follows "absence add anna ". month is the month whose
    // report is read, and the figures are compared in AccountFigures' text form with a decimal
    // comma.
    QTest::addColumn<QString>("absence"); // the options of absence add after the login name
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QString>("vacationDays");
    QTest::addColumn<QString>("sickDays");
    QTest::addColumn<QString>("saldo"); // nothing worked: what the credit leaves of the Soll
    QTest::addColumn<QString>("remaining");

    const QDate march(2026, 3, 1);
    // Five weekdays are credited 8 hours each: −176 + 40 = −136. The entitlement of 30 drops to
    // 25.
    QTest::newRow("a week of Urlaub")
        << "--from 2026-03-02 --to 2026-03-06 --kind Urlaub" << march << "5,0"
        << "0,0"
        << "-136,00"
        << "25,0";
    // A half day credits 4 hours: −176 + 4 = −172. Half a vacation day leaves 29.5.
    QTest::newRow("half a day of Urlaub")
        << "--from 2026-03-02 --to 2026-03-02 --kind Urlaub --half" << march << "0,5"
        << "0,0"
        << "-172,00"
        << "29,5";
    // The kind is accepted in lower case. The 5th to the 10th covers Thursday, Friday, Monday and
    // Tuesday; the weekend counts nothing. So 4 days, −176 + 32 = −144.
    QTest::newRow("Urlaub over a weekend")
        << "--from 2026-03-05 --to 2026-03-10 --kind urlaub" << march << "4,0"
        << "0,0"
        << "-144,00"
        << "26,0";
    // The 2nd to the 7th of April spans Thursday, Karfreitag, the weekend, Ostermontag and
    // Tuesday, so only 2 days draw vacation. April's 160 − 16 = −144.
    QTest::newRow("Urlaub over Easter's holidays")
        << "--from 2026-04-02 --to 2026-04-07 --kind Urlaub" << QDate(2026, 4, 1) << "2,0"
        << "0,0"
        << "-144,00"
        << "28,0";
    // Sickness credits its Soll but draws no vacation: −176 + 24 = −152, and the remaining 30 days
    // stay.
    QTest::newRow("Krank") << "--from 2026-03-02 --to 2026-03-04 --kind Krank" << march << "0,0"
                           << "3,0"
                           << "-152,00"
                           << "30,0";
    // Sonderurlaub takes a --reason, credits one day's 8 hours (−168) and leaves the vacation
    // untouched.
    QTest::newRow("Sonderurlaub") << "--from 2026-03-02 --to 2026-03-02 --kind Sonderurlaub "
                                     "--reason Hochzeit"
                                  << march << "0,0"
                                  << "0,0"
                                  << "-168,00"
                                  << "30,0";
    // Two days of Freizeitausgleich are entered, yet the saldo keeps the whole month's −176: these
    // days are taken out of the balance itself.
    QTest::newRow("Freizeitausgleich credits nothing")
        << "--from 2026-03-02 --to 2026-03-03 --kind Freizeitausgleich" << march << "0,0"
        << "0,0"
        << "-176,00"
        << "30,0";
}

void tst_AccountDb::absences()
{
    QFETCH(QString, absence);
    QFETCH(QDate, month);
    QFETCH(QString, vacationDays);
    QFETCH(QString, sickDays);
    QFETCH(QString, saldo);
    QFETCH(QString, remaining);

    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    QVERIFY(runAll(db, {QStringLiteral("absence add anna ") + absence}));

    const MonthReportData report
        = MonthReport::build(db.connection(), month, QStringLiteral("anna"));
    // Dereferenced directly because Company gave anna hours, so her month is inside the account.
    const AccountMonth &counted = *monthOf(report, QStringLiteral("anna")).account;
    QCOMPARE(AccountFigures::days(counted.halfDays(AbsenceKind::Urlaub)), vacationDays);
    QCOMPARE(AccountFigures::days(counted.halfDays(AbsenceKind::Krank)), sickDays);
    QCOMPARE(AccountFigures::hours(counted.saldo), saldo);
    // vacation holds a value here because Company enters a 2026 entitlement of 30 days for anna.
    QCOMPARE(AccountFigures::days(counted.vacation->remaining), remaining);
}

void tst_AccountDb::absenceRefusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Every refusal of absence add begins with the tool and command name. Each message below is
    // compared as a prefix of standard error.
    const QString add = QStringLiteral("zeiterfassung-admin absence add: ");
    // In these rows, status 1 marks a refusal that depends on what the database holds, and status
    // 2 an option the command rejects by itself. The 4th to the 9th first meets absence 1 on the
    // 4th, so that day is named.
    QTest::newRow("another absence on those days")
        << "absence add anna --from 2026-03-04 --to 2026-03-09 --kind Krank" << 1
        << add
            + "Am Mi 04.03.2026 liegt schon die Abwesenheit 1 (Urlaub Mo 02.03.2026 bis Fr "
              "06.03.2026)";
    // The same kind, day and half as absence 2 is refused as a duplicate entry, not as a clash
    // with another absence.
    QTest::newRow("the same half day again")
        << "absence add anna --from 2026-03-09 --to 2026-03-09 --kind Krank --half" << 1
        << add
            + "Diese Abwesenheit ist schon eingetragen: Abwesenheit 2 (Krank Mo 09.03.2026 "
              "(halber Tag))";
    // A half day may share a day only with another half. Beside absence 1's whole days it is
    // refused as a clash.
    QTest::newRow("a half day beside a whole one")
        << "absence add anna --from 2026-03-03 --to 2026-03-03 --kind Urlaub --half" << 1
        << add
            + "Am Di 03.03.2026 liegt schon die Abwesenheit 1 (Urlaub Mo 02.03.2026 bis Fr "
              "06.03.2026)";
    QTest::newRow("an end before the beginning")
        << "absence add anna --from 2026-03-10 --to 2026-03-09 --kind Urlaub" << 2
        << add + "--to liegt vor --from";
    QTest::newRow("an unknown kind")
        << "absence add anna --from 2026-03-10 --to 2026-03-10 --kind Ferien" << 2
        << add
            + "--kind 'Ferien' ist keine Art der Abwesenheit "
              "(Urlaub, Krank, Sonderurlaub, Freizeitausgleich, Unbezahlter Urlaub, "
              "Mutterschutz, Elternzeit, Dienstreise, Berufsschule, Arztbesuch, Dienstgang)";
    QTest::newRow("an unknown employee")
        << "absence add niemand --from 2026-03-10 --to 2026-03-10 --kind Urlaub" << 1
        << add + "Kein Mitarbeiter hat den Anmeldenamen 'niemand'";
    // A delete needs --reason, which the audit trail keeps. Without it the command line itself is
    // refused with status 2.
    QTest::newRow("a delete without a reason")
        << "absence delete 1" << 2 << "zeiterfassung-admin absence delete: Option --reason fehlt";
    QTest::newRow("an unknown absence deleted")
        << "absence delete 7 --reason doppelt" << 1
        << "zeiterfassung-admin absence delete: Es gibt keine Abwesenheit mit der ID 7";
}

void tst_AccountDb::absenceRefusals()
{
    QFETCH(QString, command);
    QFETCH(int, status);
    QFETCH(QString, message);

    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // These two absences get ids 1 and 2, which the messages above name by number.
    QVERIFY(runAll(db,
                   {"absence add anna --from 2026-03-02 --to 2026-03-06 --kind Urlaub",
                    "absence add anna --from 2026-03-09 --to 2026-03-09 --kind Krank --half"}));
    // The audit-trail row count is taken before the refused command, so the check at the end shows
    // the command wrote no audit row.
    const QVariant trail = db.scalar(QStringLiteral("select count(*) from aenderungen"));

    const ToolRun run = admin(db, command.split(QLatin1Char(' ')));
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    // A refused command prints nothing on standard output and leaves both absences in place.
    QCOMPARE(run.out, QString());
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from abwesenheiten")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from aenderungen")), trail);
}

void tst_AccountDb::absencesBesideRecordsAndEachOther()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    record(db, company.anna, "2026-03-04 08:00", "2026-03-04 11:00");

    // Two halves share a day (sickness named first, as it counts first); a whole day on a day
    // with records is taken and flagged.
    expect(db, 0,
           {"absence", "add", "anna", "--from", "2026-03-02", "--to", "2026-03-02", "--kind",
            "Urlaub", "--half"});
    // A second half on the same day is accepted. Two halves of different kinds may share a day; a
    // half beside a whole day is refused in absenceRefusals.
    expect(db, 0,
           {"absence", "add", "anna", "--from", "2026-03-02", "--to", "2026-03-02", "--kind",
            "Krank", "--half"});
    // The whole day of Urlaub on the 4th, where 3 hours are already recorded, becomes absence 3.
    // It is accepted, and the output warns about the records.
    const ToolRun booked = expect(db, 0,
                                  {"absence", "add", "anna", "--from", "2026-03-04", "--to",
                                   "2026-03-04", "--kind", "Urlaub", "--reason", "Arzt"});
    QCOMPARE(booked.out,
             QStringLiteral("Abwesenheit 3 eingetragen: Anna Berg (anna), Urlaub Mi 04.03.2026\n"
                            "Hinweis: am Mi 04.03.2026 hat Anna Berg Buchungen; der Bericht zeigt "
                            "den Tag als Konflikt, das Soll wird nur bis zur Arbeitszeit "
                            "gutgeschrieben\n"));

    const ToolRun report = expect(db, 0, {"report", "--month", "2026-03"});
    // The two halves together credit the full 8:00 Soll, so Ist equals Soll and the saldo is 0:00.
    QCOMPARE(dayLine(report.out, QDate(2026, 3, 2)),
             QStringLiteral("  Mo 02.03.2026\t\t\t\t\t\t\tSoll 8:00\tIst 8:00\tSaldo 0:00\tKrank "
                            "(halber Tag), Urlaub (halber Tag)\t"));
    // Worked 3 hours, credited up to the Soll: no double count.
    QCOMPARE(dayLine(report.out, QDate(2026, 3, 4)),
             QStringLiteral("  Mi 04.03.2026\t08:00\t11:00\t3:00\tPause 0:00\tAbzug 0:00\tgezählt "
                            "3:00\tSoll 8:00\tIst "
                            "8:00\tSaldo 0:00\tUrlaub\tAbwesenheit und Buchungen"));
    // Urlaub is 0.5 on the 2nd plus 1 on the 4th = 1.5 days; the remaining vacation is 30 − 1.5 =
    // 28.5, and Krank is the other half day.
    QVERIFY2(report.out.contains(QStringLiteral("  Abwesenheiten\tUrlaub im Monat 1,5 Tage, im "
                                                "Jahr 1,5 Tage, Resturlaub 28,5 Tage; Krank 0,5 "
                                                "Tage\n")),
             qPrintable(report.out));

    const ToolRun list = expect(db, 0, {"absence", "list", "--employee", "anna"});
    // The third output line is absence 3's, with the reason given at entry in the last column.
    QCOMPARE(list.out.split('\n').at(2),
             QStringLiteral("3\tanna\tAnna Berg\tMi 04.03.2026\tMi 04.03.2026\tUrlaub\t\tArzt"));

    // A deleted absence lives on in the audit trail, with the reason.
    expect(db, 0, {"absence", "delete", "3", "--reason", "war doch da"});
    // The history of absence row 3. Its last entry is the delete, which carries the reason and the
    // acting user of the office context.
    const QVector<AuditEntry> trail
        = AuditTrail::history(db.connection(), QStringLiteral("Abwesenheiten"), 3);
    QCOMPARE(trail.last().vorgang, AuditEntry::Delete);
    QCOMPARE(trail.last().grund, QStringLiteral("war doch da"));
    QCOMPARE(trail.last().benutzer, QStringLiteral("ilka"));
    QStringList deleted;
    // Gathers each column the delete recorded together with its old value, in the order the trail
    // holds them, so the whole deleted row can be compared at once.
    for (const AuditEntry &entry : trail) {
        if (entry.vorgang == AuditEntry::Delete)
            deleted << entry.columnTitle() + QLatin1Char(' ') + entry.oldText();
    }
    QCOMPARE(deleted,
             QStringList({"Mitarbeiter 1", "Von Mi 04.03.2026", "Bis Mi 04.03.2026", "Art Urlaub",
                          "Halber Tag nein", "Grund Arzt"}));

    // The same absence twice is refused by the database too, whoever adds it and however
    // close together.
    QVERIFY(!TestSupport::failureOf([&] {
                 db.execute(QStringLiteral("insert into abwesenheiten (maid, von, bis, art, halb, "
                                           "grund) select maid, von, bis, art, halb, 'nochmal' "
                                           "from abwesenheiten where id=1"));
             }).isEmpty());
}

void tst_AccountDb::balanceCarriedAcrossTheYear()
{
    TestDatabase db;
    // Built without Company, because this account starts a year earlier: hours and an opening
    // balance of 10 hours from 1 December 2025.
    const int anna = db.addEmployee("anna", "Anna", "Berg");
    QVERIFY(
        runAll(db,
               {"settings --state BY", "employee hours anna --from 2025-12-01 --hours-per-week 40",
                "employee balance anna --from 2025-12-01 --hours 10"}));
    // A Saturday has no Soll, so all 5 hours go to Ist and none of them cover a workday.
    record(db, anna, "2025-12-27 08:00", "2025-12-27 13:00"); // a Saturday

    // December: 21 workdays (the two Christmas days off), 168 hours; 5 worked.
    ToolRun run = expect(db, 0, {"account", "--year", "2025", "--employee", "anna"});
    // The opening balance shows as the carried row of the account's first year.
    QVERIFY2(run.out.contains(QStringLiteral("\n  Übertrag\t\t\t\t10,00\n")), qPrintable(run.out));
    // December: 168 Soll, 5 Ist, −163 for the month. Adding the opening 10 gives −153 in total.
    // The remaining-vacation cell is empty because no entitlement was entered.
    QVERIFY2(run.out.contains(QStringLiteral(
                 "\n  Dezember\t168,00\t5,00\t-163,00\t-153,00\t0,0\t\t0,0\t0,00\t0,00\t0,00\t\n")),
             qPrintable(run.out));

    // January carries it over: 20 workdays (Neujahr, Heilige Drei Könige off).
    run = expect(db, 0, {"account", "--year", "2026", "--employee", "anna"});
    QVERIFY2(run.out.startsWith(QStringLiteral("anna\tAnna Berg\t2026\tKonto ab Mo 01.12.2025\n")),
             qPrintable(run.out));
    // January starts from December's −153; its 160 Soll with nothing worked gives −160 and −313 in
    // total.
    QVERIFY2(run.out.contains(QStringLiteral("\n  Übertrag\t\t\t\t-153,00\n  Januar\t160,00\t0,00\t"
                                             "-160,00\t-313,00\t")),
             qPrintable(run.out));
    // The year so far: January to the office's March, which runs still and counts its Soll up
    // to today, Tuesday 10 March (7 workdays of 22).
    QVERIFY2(run.out.contains(QStringLiteral("\tlaufend, Soll bis heute (ganzer Monat 176,00)\n"
                                             "  Jahr 2026\t376,00\t0,00\t-376,00\t-529,00\t")),
             qPrintable(run.out));

    // The month is also accepted in the "M.YYYY" form.
    run = expect(db, 0, {"report", "--month", "1.2026", "--employee", "anna"});
    // The month report shows the same January figures as the account: −160 for the month on top of
    // the −153 carried.
    QVERIFY2(
        run.out.contains(QStringLiteral("  Konto\tSoll 160:00 Std, Ist 0:00 Std, Saldo -160:00 "
                                        "Std, Übertrag -153:00 Std, Saldo gesamt -313:00 "
                                        "Std\n")),
        qPrintable(run.out));
}

void tst_AccountDb::olderRecordsCarryTheBalanceAsTheyCount()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // Company's hours start in 2026; these from 2025 put 2025 inside the account, so its records
    // count.
    QVERIFY(runAll(db,
                   {"employee hours anna --from 2025-01-01 --hours-per-week 40",
                    "absence add anna --from 2025-03-03 --to 2025-03-03 --kind Urlaub"}));
    // Builds a stored time as the date's value plus the fraction of the day. For example 16:30 is
    // 59400 / 86400 = 0.6875 after the date. Seconds stay fractional, so values just before
    // midnight can be written.
    const auto time = [](const QString &day, int hour, int minute, double second) {
        return DateTimeValue::combine(DateTimeValue::fromDate(QDate::fromString(day, Qt::ISODate)),
                                      (hour * 3600 + minute * 60 + second) / 86400.0);
    };
    // A missing departure leaves zeitgeht unset; `open` only sets the presence flag. This makes it
    // possible to write both an open record and a closed one without a departure.
    const auto add = [&](double arrival, std::optional<double> departure, bool open = false) {
        ZeitenRow row;
        row.maid = company.anna;
        row.anwesend = open;
        row.zeitkommt = arrival;
        if (departure)
            row.zeitgeht = *departure;
        db.addZeiten(row);
    };
    // Records of a year before the one asked for, of every kind the counting tells apart.
    add(time("2025-03-03", 8, 0, 0), time("2025-03-03", 16, 30, 0)); // beside a day of Urlaub
    add(time("2025-03-04", 22, 0, 0), time("2025-03-05", 6, 0, 0)); // across midnight
    add(time("2025-03-06", 8, 0, 0), time("2025-03-06", 8, 10, 30)); // 10.5 minutes
    add(time("2025-03-07", 10, 0, 0), time("2025-03-07", 9, 0, 0)); // departure before arrival
    add(time("2025-03-10", 8, 0, 0), std::nullopt, true); // open
    add(time("2025-03-10", 12, 0, 0), std::nullopt); // closed without a departure
    add(time("2025-03-11", 23, 59, 59.9996), time("2025-03-12", 1, 0, 0)); // rounds to the 12th
    add(time("2025-03-29", 20, 0, 0), time("2025-03-29", 23, 0, 0)); // the day before summer time
    add(time("2025-03-30", 1, 0, 0), time("2025-03-30", 5, 0, 0)); // 3 hours passed
    add(time("2025-03-31", 8, 0, 0.0000001), time("2025-03-31", 12, 0, 0)); // as the clock sends
    add(time("2025-04-01", 5, 0, 0), time("2025-04-01", 16, 0, 0)); // over 10 hours, from night

    // Asked for 2026, 2025's records only carry the balance; asked for both years, they are
    // counted day by day. The balance is the same either way.
    const QSqlDatabase connection = db.connection();
    const QVector<EmployeeRecord> anna {EmployeeRecords::load(connection, company.anna)};
    // Asked for January to March 2026, the 2025 records only feed the carried balance. Asked from
    // January 2025, all 15 months from then to March 2026 are counted day by day.
    const AccountBook alone
        = AccountBook::compute(connection, anna, QDate(2026, 1, 1), QDate(2026, 3, 1));
    const AccountBook both
        = AccountBook::compute(connection, anna, QDate(2025, 1, 1), QDate(2026, 3, 1));
    const EmployeeAccount &short_ = alone.employees.front().account;
    const EmployeeAccount &long_ = both.employees.front().account;
    QCOMPARE(long_.months.size(), std::size_t(15));
    // March 2025 worked as the month report counts it; 3 March's Urlaub credits nothing beside
    // 8.5 hours worked.
    const MonthReportData march = MonthReport::build(connection, QDate(2025, 3, 1));
    // Index 2 is March 2025. The report counts minutes and the account counts seconds, hence × 60.
    QCOMPARE(long_.months.at(2).worked, march.employees.first().workedMinutes * 60);
    QCOMPARE(long_.months.at(2).ist, long_.months.at(2).worked);
    // The short book's months 0 to 2 are January to March 2026, which are the long book's months
    // 12 to 14. Both carried and closing balance must agree month by month.
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(short_.months.at(i).carried, long_.months.at(12 + i).carried);
        QCOMPARE(short_.months.at(i).balance, long_.months.at(12 + i).balance);
    }

    // A month without the year rows, as the review and the month report ask: the records
    // before its week come apart and carry the balance, which stays the same, and the month's
    // own days count as before.
    const AccountBook april
        = AccountBook::compute(connection, anna, QDate(2025, 4, 1), QDate(2025, 4, 1),
                               Account::Detail::Days, std::nullopt, AccountBook::YearRows::Left);
    const EmployeeAccount &aprilAlone = april.employees.front().account;
    QVERIFY(aprilAlone.years.empty());
    const AccountMonth &aprilMonth = aprilAlone.months.front();
    // Index 3 of the long book is April 2025, counted within the whole year.
    const AccountMonth &aprilInYear = long_.months.at(3);
    QCOMPARE(aprilMonth.carried, aprilInYear.carried);
    QCOMPARE(aprilMonth.balance, aprilInYear.balance);
    QCOMPARE(aprilMonth.worked, aprilInYear.worked);
    QCOMPARE(aprilMonth.nightSeconds, aprilInYear.nightSeconds);
    // Of the 1 April record from 05:00, only the hour before 06:00 falls in the night, giving 3600
    // seconds.
    QCOMPARE(aprilMonth.nightSeconds, qint64(3600));
    const AccountDay &first = aprilAlone.days.front();
    QCOMPARE(first.date, QDate(2025, 4, 1));
    // 05:00 to 16:00 is 11 hours, which raises the over-10-hours flag on the month's first day.
    QVERIFY(first.flags & AccountDay::Over10Hours);
}

void tst_AccountDb::lawFlagsInTheReport_data()
{
    QTest::addColumn<QStringList>("records"); // arrival and departure, in pairs
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("notes"); // the day's notes in the console report
    // A holiday can add a note while the day's flags stay zero, so the notes text and the flag are
    // checked apart.
    QTest::addColumn<bool>("flagged");

    // 22:00 to 06:00 with night counted from 23:00 gives 7:00 of night, and 00:00 to 06:00 gives
    // 6:00 on Sunday. Eight hours without a break adds the break note.
    QTest::newRow("night into Sunday")
        << QStringList {"2026-03-07 22:00", "2026-03-08 06:00"} << QDate(2026, 3, 7)
        << "Pause unter 30 Min, Nachtarbeit 7:00 Std, Sonntagsarbeit 6:00 Std" << true;
    // Four hours on the 6th in Bavaria show after the holiday's name as holiday work, without
    // raising a flag.
    QTest::newRow("on a public holiday")
        << QStringList {"2026-01-06 08:00", "2026-01-06 12:00"} << QDate(2026, 1, 6)
        << "Heilige Drei Könige\tFeiertagsarbeit 4:00 Std" << false;
    // Departure at 23:00 and the next arrival at 09:59 leave 10:59 of rest, one minute short of 11
    // hours, so the day is flagged.
    QTest::newRow("rest of 10:59") << QStringList {"2026-03-02 12:00", "2026-03-02 23:00",
                                                   "2026-03-03 09:59", "2026-03-03 12:00"}
                                   << QDate(2026, 3, 3) << "Ruhezeit 10:59 Std" << true;
    // Exactly 11:00 of rest passes, so the notes are empty and the day's line must end in a bare
    // tab.
    QTest::newRow("rest of 11:00") << QStringList {"2026-03-02 12:00", "2026-03-02 23:00",
                                                   "2026-03-03 10:00", "2026-03-03 12:00"}
                                   << QDate(2026, 3, 3) << "" << false;
}

void tst_AccountDb::lawFlagsInTheReport()
{
    QFETCH(QStringList, records);
    QFETCH(QDate, day);
    QFETCH(QString, notes);
    QFETCH(bool, flagged);

    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // The list is read in pairs, and each pair becomes one closed record.
    for (int i = 0; i < records.size(); i += 2)
        record(db, company.anna, records.at(i), records.at(i + 1));

    // The month option is the first seven characters of the ISO date, for example "2026-03".
    const ToolRun run
        = expect(db, 0,
                 {"report", "--month", OfficeTime::dateText(day, OfficeTime::DateForm::Iso).left(7),
                  "--employee", "anna"});
    const QString line = dayLine(run.out, day);
    // Matching tab plus notes at the end fixes both the notes and the cell they sit in.
    QVERIFY2(line.endsWith(QLatin1Char('\t') + notes), qPrintable(line));
    const MonthReportData report = MonthReport::build(db.connection(), day, QStringLiteral("anna"));
    // The flags are read from the in-process report, because the console line shows notes but not
    // flags.
    QCOMPARE(report.employees.first().everyDay.at(day.day() - 1).flags != 0, flagged);
}

void tst_AccountDb::reportWithTheAccount()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // The company name with '&' and a non-ASCII letter is one word, so runAll passes it whole. Its
    // output is checked in the timesheet.
    QVERIFY(runAll(db,
                   {"settings --company Muster&Söhne", "holiday add 2026-03-19 Betriebsausflug",
                    "absence add anna --from 2026-03-02 --to 2026-03-03 --kind Urlaub"}));
    record(db, company.anna, "2026-03-04 07:30", "2026-03-04 16:30");

    // The CSV: the account's columns, and the month's totals in the month's row, each in a cell
    // of its own as a number a spreadsheet adds up; the days leave those cells empty.
    QTemporaryDir dir;
    // Both output paths have a non-ASCII name.
    const QString csv = dir.filePath(QStringLiteral("märz.csv"));
    const QString pdf = dir.filePath(QStringLiteral("märz.pdf"));
    expect(db, 0, {"report", "--month", "2026-03", "--csv", csv, "--pdf", pdf});
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = csvLines(file.readAll());
    QCOMPARE(lines.at(0),
             QStringLiteral("Mitarbeiter;Anmeldename;Datum;Kommt;Geht;Arbeitszeit (Std);Pause "
                            "(Std);Pausenabzug (Std);Gezählt (Std);Soll (Std);Ist (Std);Saldo "
                            "(Std);Abwesenheit/Feiertag;Hinweise;"
                            "Arbeitstage;Tage mit Hinweis;Offene Datensätze;Korrigierte Tage;"
                            "Übertrag (Std);Saldo gesamt (Std);Urlaub im Monat (Tage);Urlaub im "
                            "Jahr (Tage);Resturlaub (Tage);Krank (Tage);Sonderurlaub (Tage);"
                            "Freizeitausgleich (Tage);Nachtarbeit (Std);Sonntagsarbeit (Std);"
                            "Feiertagsarbeit (Std);Tage mit Ruhezeit unter 11 Std;Unbezahlter "
                            "Urlaub (Tage);Mutterschutz (Tage);Elternzeit (Tage);Dienstreise "
                            "(Tage);Berufsschule (Tage);Stunden abwesend (Std)"));
    // Twenty-two empty cells, one for each month-total column from Arbeitstage to Stunden
    // abwesend, which a day row leaves blank.
    const QString noTotals = QStringLiteral(";;;;;;;;;;;;;;;;;;;;;;");
    // The first day row is 2 March, so the empty Sunday before it has no row. Urlaub credits the
    // day's 8:00 as Ist.
    QCOMPARE(lines.at(1),
             QStringLiteral("Anna Berg;anna;02.03.2026;;;;;;;8,00;8,00;0,00;Urlaub;") + noTotals);
    // The fourth element is 4 March: 07:30 to 16:30 is 9:00 with nothing deducted, one hour over
    // the Soll, and the note about the missing break.
    QCOMPARE(lines.at(3),
             QStringLiteral("Anna Berg;anna;04.03.2026;07:30;16:30;9,00;0,00;0,00;9,00;8,00;9,00;"
                            "1,00;;Pause unter 30 Min")
                 + noTotals);
    // After today (Tuesday 10 March) a day counts nothing yet: the outing is named, without
    // Soll, Ist and Saldo.
    QVERIFY(lines.contains(QStringLiteral("Anna Berg;anna;19.03.2026;;;;;;;;;;Betriebsausflug;")
                           + noTotals));
    // The Soll up to today: 7 workdays, 56 hours; 16 credited, 9 worked.
    QCOMPARE(lines.at(lines.size() - 2),
             QStringLiteral("Anna Berg;anna;;;;9,00;;0,00;9,00;56,00;25,00;-31,00;;Summe März "
                            "2026;1;1;0;0;-320,00;-351,00;2,0;2,0;28,0;0,0;0,0;0,0;0,00;0,00;"
                            "0,00;0;0,0;0,0;0,0;0,0;0,0;0,00"));
    // Bob has no account: listed only with records.
    QVERIFY(!lines.join('\n').contains(QStringLiteral("bob")));

    // The timesheet: every day of the month, the company, the account and two signatures.
#ifdef Q_OS_WIN
    QSKIP("pdftotext, which reads the timesheet here, is a Linux program");
#endif
    // A missing tool fails the test instead of skipping it.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is missing");
    QProcess process;
    // -layout keeps the columns on one text line, so the row patterns below can match them with
    // \s+. "-" sends the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Pages are split at form feeds. All 31 days fit on a single page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(
        text.contains(QRegularExpression(QStringLiteral("Stundenzettel März 2026\\s+Muster&Söhne"
                                                        "\\s+Anna Berg \\(anna\\)"))),
        qPrintable(text));
    // Every day of March is listed, including the empty weekends.
    for (int day = 1; day <= 31; ++day)
        QVERIFY2(
            text.contains(OfficeTime::dateText(QDate(2026, 3, day), OfficeTime::DateForm::Numeric)),
            qPrintable(QString::number(day)));
    // Each pattern is one row or line of the sheet: the bare Sunday, the Urlaub day, the worked
    // day with its figures, the outing, the carried and total balances, the vacation line and the
    // two signature fields.
    for (const char *row :
         {"01\\.03\\.2026\\s+So\\s*\\n", "02\\.03\\.2026\\s+Mo\\s+8:00\\s+8:00\\s+0:00\\s+Urlaub",
          "04\\.03\\.2026\\s+Mi\\s+07:30\\s+16:30\\s+9:00\\s+0:00\\s+0:00\\s+9:00\\s+8:00\\s+9:"
          "00\\s+"
          "1:00\\s+Pause",
          "19\\.03\\.2026\\s+Do\\s+Betriebsausflug", "Übertrag\\s+-320:00 Std",
          "Saldo gesamt\\s+-351:00 Std", "Urlaub\\s+2,0 Tage im Monat, Rest 28,0 Tage",
          "Datum, Unterschrift Arbeitnehmer\\s+Datum, Unterschrift Arbeitgeber"})
        QVERIFY2(text.contains(QRegularExpression(QString::fromUtf8(row))), row);
}

void tst_AccountDb::payrollCellByCell()
{
    TestDatabase db;
    // No settings yet: this test starts without a state, so the first export meets the
    // missing-state refusal.
    const int anna = db.addEmployee("anna", "Anna", "Berg");
    const int bob = db.addEmployee("bob", "Bert", "Ohm");
    const int carl = db.addEmployee("carl", "Carl", "Zahn");
    db.addEmployee("dora", "Dora", "Abel");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lohn-märz.csv"));

    // Without the state there are no holidays, so no Soll: refused.
    ToolRun run = expect(db, 1, {"payroll", "--month", "03.2026", "--csv", path, "--accept-notes"});
    QVERIFY2(run.err.contains(QStringLiteral("Kein Bundesland eingetragen")), qPrintable(run.err));
    QVERIFY(!QFile::exists(path));

    // Anna's account opens on 1 March with 12.5 hours, while her Soll runs from January.
    QVERIFY(runAll(db,
                   {"settings --state BY",
                    // Anna: 40 hours since her account opened on 1 March with 12.5 hours.
                    "employee hours anna --from 2026-01-01 --hours-per-week 40",
                    "employee balance anna --from 2026-03-01 --hours 12,5",
                    "employee vacation anna --year 2026 --days 30",
                    "absence add anna --from 2026-03-02 --to 2026-03-03 --kind Urlaub",
                    "absence add anna --from 2026-03-04 --to 2026-03-04 --kind Krank",
                    // Bob: 20 hours on Mondays and Wednesdays.
                    "employee hours bob --from 2026-03-01 --hours-per-week 20 --workdays Mo,Mi",
                    // Dora left before March.
                    "employee hours dora --from 2026-01-01 --hours-per-week 40",
                    "employee leave dora --from 2026-02-01 --reason Kündigung",
                    "employee number anna 101 --reason Personalakte"}));
    // Anna works 8.5 hours on Thursday and 8 hours from Saturday night into Sunday. Bob works 10
    // hours on a Monday, and Carl 2 hours without any hours entered.
    record(db, anna, "2026-03-05 08:00", "2026-03-05 16:30");
    record(db, anna, "2026-03-07 22:00", "2026-03-08 06:00"); // Saturday night into Sunday
    record(db, bob, "2026-03-02 08:00", "2026-03-02 18:00");
    record(db, carl, "2026-03-09 10:00", "2026-03-09 12:00");

    // Carl worked in March without an account: payroll would get no figures for his time.
    run = expect(db, 1, {"payroll", "--month", "2026-03", "--csv", path, "--accept-notes"});
    QCOMPARE(run.err,
             QStringLiteral("zeiterfassung-admin payroll: Ohne Arbeitszeitkonto "
                            "(Sollstunden oder Anfangssaldo) im März 2026, aber mit "
                            "Buchungen: Carl Zahn (carl). Der Lohn bekäme für ihre Zeit "
                            "keine Zahlen; bitte zuerst ihre Sollstunden eintragen\n"));
    QVERIFY(!QFile::exists(path));
    // A refused export settles nothing.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from monatsabschluesse")).toInt(), 0);

    // A month that has not begun is refused, by the command and by the library alike.
    run = expect(db, 1, {"payroll", "--month", "2026-04", "--csv", path, "--accept-notes"});
    QCOMPARE(run.err,
             QStringLiteral("zeiterfassung-admin payroll: April 2026 hat noch nicht "
                            "begonnen\n"));
    // The library call is refused for a date inside April as well. Its message lacks the tool
    // prefix the command adds.
    try {
        Payroll::exportMonth(db.connection(), TestSupport::officeContext(), QDate(2026, 4, 15),
                             path);
        QFAIL("April was exported in March");
    } catch (const Failure &refused) {
        QCOMPARE(refused.message(), QStringLiteral("April 2026 hat noch nicht begonnen"));
    }
    QVERIFY(!QFile::exists(path));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from monatsabschluesse")).toInt(), 0);

    // An hourly helper: no Soll, every hour worked counts.
    QVERIFY(runAll(db, {"employee hours carl --from 2026-03-01 --hours-per-week 0"}));
    // Workdays without a record or an absence are named, and the month waits for the office.
    run = expect(db, 1, {"payroll", "--month", "2026-03", "--csv", path});
    QVERIFY2(run.err.startsWith(QStringLiteral(
                 "zeiterfassung-admin payroll: März 2026 hat noch 4 Hinweise zum "
                 "Monatsabschluss: Anna Berg (anna): 06.03. und 09.03. ohne Buchung und "
                 "Abwesenheit; Bert Ohm (bob): 04.03. und 09.03. ohne Buchung und Abwesenheit. "
                 "Erst klären ('review --month 03.2026') oder trotzdem abrechnen "
                 "(--accept-notes)\n")),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(path));
    // Accepted, the export writes three employees. Dora left before March and has no row.
    run = expect(db, 0, {"payroll", "--month", "2026-03", "--csv", path, "--accept-notes"});
    QCOMPARE(run.out,
             QStringLiteral("Lohnexport März 2026: 3 Mitarbeiter in %1; der Monat ist "
                            "jetzt abgeschlossen\nAngenommen: 4 Hinweise bei 2 Mitarbeitern; "
                            "siehe 'review --month 03.2026'\n")
                 .arg(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "a spreadsheet needs the byte order mark for UTF-8");
    // Every line ends in CRLF, including the last.
    QVERIFY(bytes.endsWith("\r\n"));
    // Anna: Soll 7 × 8 = 56; Ist 3 × 8 credited + 8.5 + 8 worked = 40.5; Saldo −15.5, which with
    // the opening 12.5 gives −3.0. The personnel number 101 appears in its own column.
    const QStringList expected {
        "ID;Name;Soll;Ist;Saldo Monat;Saldo gesamt;Urlaubstage;Resturlaub;"
        "Krankheitstage;Nachtstunden;Sonntagsstunden;Feiertagsstunden;Pausenabzug;"
        "Abwesenheitsstunden;Unbezahlte Urlaubstage;Mutterschutztage;Elternzeittage;"
        "Personalnummer;Letzter Arbeitstag;Sonderurlaubstage;Freizeitausgleichstage;"
        "Dienstreisetage;Berufsschultage;Nacht 20-6 Uhr (25 %);Nacht 0-4 Uhr (40 %);"
        "Sonntag (50 %);Feiertag (125 %);Feiertag (150 %);Hinweise",
        // March runs (today is the 10th): its Soll to today, as the account counts it. 7
        // workdays; 3 credited, 8.5 + 8 worked; the night from 23:00, Sunday from 00:00. For
        // the surcharges the Saturday night counts 20:00-06:00 at 25 %, but 0-4 at 40 %, and
        // Sunday from 00:00.
        QStringLiteral(
            "%1;Anna Berg;56,00;40,50;-15,50;-3,00;2,0;28,0;1,0;7,00;6,00;0,00;0,00;0,00;0,0;"
            "0,0;0,0;101;;0,0;0,0;0,0;0,0;4,00;4,00;6,00;0,00;0,00;06.03. und 09.03. ohne "
            "Buchung und Abwesenheit")
            .arg(anna),
        // Three Mondays and Wednesdays of 10 hours; no vacation entitlement entered.
        QStringLiteral(
            "%1;Bert Ohm;30,00;10,00;-20,00;-20,00;0,0;;0,0;0,00;0,00;0,00;0,00;0,00;0,0;0,0;"
            "0,0;;;0,0;0,0;0,0;0,0;0,00;0,00;0,00;0,00;0,00;04.03. und 09.03. ohne Buchung und "
            "Abwesenheit")
            .arg(bob),
        QStringLiteral(
            "%1;Carl Zahn;0,00;2,00;2,00;2,00;0,0;;0,0;0,00;0,00;0,00;0,00;0,00;0,0;0,0;0,0;;;"
            "0,0;0,0;0,0;0,0;0,00;0,00;0,00;0,00;0,00;")
            .arg(carl),
        "",
    };
    // Line counts must agree, including the empty element after the final CRLF.
    const QStringList lines = csvLines(bytes);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Compared cell by cell, so a failure names the line and column of the first differing
        // cell instead of showing two long lines.
        const QStringList cells = lines.at(i).split(QLatin1Char(';'));
        const QStringList want = expected.at(i).split(QLatin1Char(';'));
        QCOMPARE(cells.size(), want.size());
        for (int c = 0; c < cells.size(); ++c) {
            if (cells.at(c) != want.at(c))
                QFAIL(qPrintable(QStringLiteral("line %1, column %2: '%3', expected '%4'")
                                     .arg(i + 1)
                                     .arg(c + 1)
                                     .arg(cells.at(c), want.at(c))));
        }
    }
}

// The company's personnel numbers, unique among those employed, and the files of DATEV and
// Lexware keyed by them: an employee without a number stops the export before the month is
// settled.
void tst_AccountDb::personnelNumbersAndPayrollFiles()
{
    TestDatabase db;
    const int anna = db.addEmployee("anna", "Anna", "Berg");
    const int bob = db.addEmployee("bob", "Bert", "Ohm");
    db.addEmployee("dora", "Dora", "Abel");
    // Both have 40 hours. Dora has a number but no hours, so she has no account. The last command
    // sets four payroll values with one reason.
    QVERIFY(
        runAll(db,
               {"settings --state BY", "employee hours anna --from 2026-01-01 --hours-per-week 40",
                "employee hours bob --from 2026-01-01 --hours-per-week 40",
                "absence add anna --from 2026-02-02 --to 2026-02-03 --kind Urlaub",
                "employee number anna 101 --reason Personalakte",
                "employee number dora 102 --reason Personalakte",
                "settings --datev-consultant 1234567 --datev-client 12345 --lohnart "
                "stunden=1000,urlaub-tage=1200 --reason Steuerberater"}));
    // Four values with two audit rows each gives 8.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from aenderungen where "
                                      "tabelle='Lohnexport' and grund='Steuerberater'"))
                 .toInt(),
             8); // the key and the value of each of the four
    record(db, anna, "2026-02-04 08:00", "2026-02-04 16:30");
    record(db, bob, "2026-02-04 08:00", "2026-02-04 12:00");

    // Each command runs with "--reason Test" appended. An empty refusal means the command must
    // succeed; otherwise the status must be nonzero and standard error must contain the text.
    const struct
    {
        QStringList arguments;
        QString refusal;
    } refusals[] = {
        {{"employee", "number", "bob", "101"}, "Die Personalnummer 101 hat schon Anna Berg (anna)"},
        {{"employee", "number", "bob", "123456"},
         "Die Personalnummer 123456 hat mehr als 5 Ziffern, die DATEV nimmt (Berater- und "
         "Mandantennummer sind eingetragen)"},
        {{"employee", "number", "bob", "0103"}, "nur Ziffern, ohne führende Null"},
        {{"employee", "number", "anna", "101"}, "Anna Berg hat die Personalnummer 101 schon"},
        // Dora's leaving day is still to come: the number is hers until then.
        {{"employee", "leave", "dora", "--last-day", "2026-03-31"}, {}},
        {{"employee", "number", "bob", "102"},
         "Die Personalnummer 102 hat noch Dora Abel (dora) bis zum letzten Arbeitstag Di "
         "31.03.2026"},
    };
    // The refusals run in order, so Dora's leaving day set in one row holds for the row after it.
    for (const auto &refused : refusals) {
        const ToolRun run = admin(db, refused.arguments + QStringList {"--reason", "Test"});
        QVERIFY2(refused.refusal.isEmpty() ? run.status == 0
                                           : run.status != 0 && run.err.contains(refused.refusal),
                 qPrintable(refused.arguments.join(' ') + QStringLiteral(": ") + run.err));
    }

    // Bob has no number: nothing is settled and no file written.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lodas.txt"));
    // Written as a word list because the path may hold blanks.
    const QStringList lodas {"payroll", "--month",  "2026-02", "--file",
                             path,      "--format", "lodas",   "--accept-notes"};
    // Bob has no personnel number, so the export is refused, no file is written and no month is
    // settled.
    ToolRun run = expect(db, 1, lodas);
    QVERIFY2(run.err.contains(QStringLiteral("Bert Ohm (bob) hat keine Personalnummer")),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from monatsabschluesse")).toInt(), 0);

    // Once Dora has left, her number is free; taking her leaving day back would then make
    // two employees of one number.
    QVERIFY(runAll(db,
                   {"employee leave dora --last-day 2026-01-31 --reason Korrektur",
                    "employee number bob 102 --reason Personalakte"}));
    // Cancelling Dora's leaving day would give 102 back to her while Bob holds it, so the cancel
    // is refused.
    run = expect(db, 1, {"employee", "leave", "dora", "--cancel", "--reason", "Irrtum"});
    QVERIFY2(run.err.contains(QStringLiteral("Die Personalnummer 102 hat schon Bert Ohm (bob)")),
             qPrintable(run.err));
    // Bob's history lists the number with the reason it was entered with.
    run = expect(db, 0, {"employee", "history", "bob"});
    QVERIFY2(run.out.contains(QStringLiteral("102\tPersonalakte")), qPrintable(run.out));

    // Now both employees with an account have numbers and the month is settled. Dora, without
    // hours, is not among the 2.
    run = expect(db, 0, lodas);
    QVERIFY2(run.out.startsWith(QStringLiteral("Lohnexport Februar 2026 für DATEV LODAS: 2 "
                                               "Mitarbeiter in %1; der Monat ist jetzt "
                                               "abgeschlossen\n")
                                    .arg(path)),
             qPrintable(run.out));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file ends with its movement lines. Anna's 8.5 hours go under the wage type 1000 set for
    // stunden and her 2 vacation days under 1200 set for urlaub-tage; Bob's 4 hours go under 1000.
    // Each line carries the personnel number, 101 or 102.
    QVERIFY2(bytes.endsWith("[Bewegungsdaten]\r\n"
                            "10;01/02/2026;1;101;1000;8,50;\r\n"
                            "10;01/02/2026;2;101;1200;2,0;\r\n"
                            "10;01/02/2026;1;102;1000;4,00;\r\n"),
             bytes.constData());
    // Exported again, the settled month's file is written once more, in another format.
    const QString lexware = dir.filePath(QStringLiteral("lexware.txt"));
    // A settled month can be exported again into another format. The output says the month was
    // already settled.
    run = expect(db, 0,
                 {"payroll", "--month", "2026-02", "--file", lexware, "--format", "lexware",
                  "--accept-notes"});
    QVERIFY2(run.out.contains(QStringLiteral("der Monat war schon abgeschlossen")),
             qPrintable(run.out));
    QFile lexwareFile(lexware);
    QVERIFY(lexwareFile.open(QIODevice::ReadOnly));
    // The same three quantities with the same wage types and numbers, in the second layout.
    QCOMPARE(lexwareFile.readAll(),
             QByteArray("2026;2;101;1000;8,50\r\n"
                        "2026;2;101;1200;2,0\r\n"
                        "2026;2;102;1000;4,00\r\n"));
}

// The month-end review's notes: one February with each kind an office meets, read off the
// account's days, as the review, `review` and payroll list them. Carl booked every workday
// and has none.
void tst_AccountDb::monthEndNotes()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    const int carl = db.addEmployee("carl", "Carl", "Zahn");
    const int dora = db.addEmployee("dora", "Dora", "Abel");
    const int emil = db.addEmployee("emil", "Emil", "Ernst");
    const int hanna = db.addEmployee("hanna", "Hanna", "Hilfe");
    const int ida = db.addEmployee("ida", "Ida", "Imhof");
    // Bob works 20 hours on Mondays and Wednesdays, Dora leaves on 16 January, Hanna is an hourly
    // helper from the 10th, and Anna has Urlaub on the 11th to 13th and Krank from the 23rd to the
    // 27th.
    QVERIFY(runAll(db,
                   {"employee hours bob --from 2026-01-01 --hours-per-week 20 --workdays Mo,Mi",
                    "employee hours carl --from 2026-01-01 --hours-per-week 40",
                    "employee hours dora --from 2026-01-01 --hours-per-week 40",
                    "employee leave dora --from 2026-01-16 --reason Kündigung",
                    "employee hours hanna --from 2026-02-10 --hours-per-week 0",
                    "employee hours ida --from 2026-01-01 --hours-per-week 40",
                    "absence add anna --from 2026-02-11 --to 2026-02-13 --kind Urlaub",
                    "absence add anna --from 2026-02-23 --to 2026-02-27 --kind Krank"}));
    // Walks February's weekdays. Carl books every one of them, Anna the 16th to the 19th, Ida from
    // the 10th on.
    for (QDate day(2026, 2, 1); day.month() == 2; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        const QString date = day.toString(Qt::ISODate);
        record(db, carl, date + " 08:00", date + " 16:00");
        if (day.day() >= 16 && day.day() <= 19)
            record(db, company.anna, date + " 08:00", date + " 16:00");
        if (day.day() >= 10)
            record(db, ida, date + " 08:00", date + " 16:00");
    }
    // Ida's first days: whole days of every further kind cover a day, hours at the doctor's
    // on the 9th do not.
    const std::pair<const char *, const char *> idasDays[] = {
        {"2026-02-02", "Dienstreise"},  {"2026-02-03", "Unbezahlter Urlaub"},
        {"2026-02-04", "Elternzeit"},   {"2026-02-05", "Mutterschutz"},
        {"2026-02-06", "Berufsschule"},
    };
    // One whole-day absence of each kind on Ida's first five workdays.
    for (const auto &[date, kind] : idasDays)
        expect(db, 0, {"absence", "add", "ida", "--from", date, "--to", date, "--kind", kind});
    // An Arztbesuch given by hours (--on with times) does not cover the day, so the 9th stays
    // without booking.
    expect(db, 0,
           {"absence", "add", "ida", "--on", "2026-02-09", "--from", "10:00", "--to", "11:30",
            "--kind", "Arztbesuch"});
    // Anna's 2 February has nothing at all.
    ZeitenRow open; // 3 February: still open
    open.maid = company.anna;
    open.anwesend = true;
    open.zeitkommt = at("2026-02-03 08:00");
    db.addZeiten(open);
    record(db, company.anna, "2026-02-04 08:00", "2026-02-04 16:00"); // the clock's split, twice
    record(db, company.anna, "2026-02-04 12:00", "2026-02-04 16:00");
    record(db, company.anna, "2026-02-05 06:00", "2026-02-05 18:00"); // 12 hours
    // Paid time at the doctor's is no working time: the note counts 12 hours, not 13.
    expect(db, 0,
           {"absence", "add", "anna", "--on", "2026-02-05", "--from", "18:00", "--to", "19:00",
            "--kind", "Arztbesuch"});
    record(db, company.anna, "2026-02-06 08:00", "2026-02-06 16:00");
    record(db, company.anna, "2026-02-09 12:00", "2026-02-09 22:00"); // and back at 06:00
    record(db, company.anna, "2026-02-10 06:00", "2026-02-10 14:00");
    record(db, company.anna, "2026-02-12 09:00", "2026-02-12 11:00"); // on vacation
    record(db, company.anna, "2026-02-20 08:00", "2026-02-21 08:01"); // a departure a day late
    record(db, dora, "2026-02-05 08:00", "2026-02-05 12:00"); // after leaving
    record(db, emil, "2026-02-09 08:00", "2026-02-09 12:00"); // no account at all
    record(db, hanna, "2026-02-09 08:00", "2026-02-09 12:00"); // before her account
    record(db, hanna, "2026-02-10 08:00", "2026-02-10 12:00");

    // The office context's now, read on the company's wall clock in the database's time zone.
    const double now
        = WallClock::at(TestSupport::officeContext().now(), Settings::timeZone(db.connection()));
    const MonthReviewData review = MonthReview::build(db.connection(), QDate(2026, 2, 1), now);
    QStringList notes;
    QStringList listed;
    // Each note becomes "logon date text", with "Monat" for a note that belongs to the whole
    // month.
    for (const ReviewEntry &entry : review.employees) {
        listed << entry.employee.employee.logon;
        for (const ReviewNote &note : entry.notes)
            notes << QStringLiteral("%1 %2 %3")
                         .arg(entry.employee.employee.logon,
                              note.date.isValid() ? note.date.toString("dd.MM.") : "Monat",
                              note.text());
    }
    // By name; Emil and Dora have no account in February and are there for their notes.
    QCOMPARE(listed, QStringList({"dora", "anna", "emil", "hanna", "ida", "bob", "carl"}));
    // Bob's Mondays and Wednesdays in February. He has hours but no records.
    const QStringList bobsDays {"02.02.", "04.02.", "09.02.", "11.02.",
                                "16.02.", "18.02.", "23.02.", "25.02."};
    // Employees follow the listed order. Within Bob, his month note comes before his day notes.
    // Anna's rest note on the 10th is 22:00 to 06:00 = 8:00, and on the 20th her departure comes
    // 24 hours and one minute after arrival.
    QStringList expected {
        "dora 05.02. Buchungen nach Austritt (nicht gezählt)",
        "anna 02.02. ohne Buchung und Abwesenheit",
        "anna 03.02. Datensatz offen",
        "anna 04.02. Buchungen überschneiden sich (einmal gezählt)",
        "anna 05.02. über 10 Std (12:00 Std gearbeitet)",
        "anna 10.02. Ruhezeit unter 11 Std (8:00 Std)",
        "anna 12.02. Abwesenheit und Buchungen",
        "anna 20.02. Gehen über 24 Std nach dem Kommen (nicht gezählt)",
        "emil 09.02. Buchungen ohne Arbeitszeitkonto",
        "hanna 09.02. Buchungen vor Kontobeginn (nicht gezählt)",
        "ida 09.02. ohne Buchung und Abwesenheit",
        "bob Monat Soll ohne Stunden",
    };
    for (const QString &day : bobsDays)
        expected << "bob " + day + " ohne Buchung und Abwesenheit";
    QCOMPARE(notes, expected);
    QCOMPARE(review.noteCount(), expected.size());
    // Open, too long and without an account: payroll takes none of them, accepted or not.
    QCOMPARE(review.blockingCount(), 3);
    // Six employees have notes; Carl, who is listed too, has none.
    QCOMPARE(review.summary(),
             QStringLiteral("%1 Hinweise bei 6 Mitarbeitern, 3 davon "
                            "verhindern die Lohnabrechnung")
                 .arg(expected.size()));

    // `review` shows the figures beside them.
    const ToolRun run = expect(db, 0, {"review", "--month", "02.2026"});
    // Emil has no figures, only his note count of 1. Carl shows February's 20 weekdays × 8 = 160
    // for both Soll and Ist.
    for (const QString &line :
         {QStringLiteral("Monatsabschluss Februar 2026\n"
                         "Anmeldename\tName\tSoll\tIst\tSaldo\tSaldo gesamt\tUrlaub\tKrank\t"
                         "Hinweise\n"),
          QStringLiteral("\nemil\tEmil Ernst\t\t\t\t\t\t\t1\n  Mo 09.02.2026\tBuchungen ohne "
                         "Arbeitszeitkonto\n"),
          QStringLiteral("\ncarl\tCarl Zahn\t160,00\t160,00\t0,00\t"), QStringLiteral("\tKrank\t"),
          QStringLiteral("\n  Mo 02.02.2026\tohne Buchung und Abwesenheit\n"),
          QStringLiteral("\n  Monat\tSoll ohne Stunden\n")})
        QVERIFY2(run.out.contains(line), qPrintable(line + "\n---\n" + run.out));
    // The console listing ends with the same summary the in-process review gives.
    QVERIFY2(run.out.endsWith(review.summary() + "\n"), qPrintable(run.out));

    // Payroll goes past the notes the office accepted, and only those: one that came up since
    // the window showed them is refused.
    const Payroll::AcceptedNotes shown = Payroll::AcceptedNotes::these(review);
    Payroll::requireNotesAccepted(review, shown);
    Payroll::requireNotesAccepted(review, Payroll::AcceptedNotes::all());
    QVERIFY_THROWS_EXCEPTION(NotesToSettle,
                             Payroll::requireNotesAccepted(review, Payroll::AcceptedNotes()));
    // The return at 16:30 after a 16:00 departure adds no note, but leaving at 17:00 and coming
    // back at 02:00 leaves 9 hours of rest: one new note on the 28th.
    record(db, carl, "2026-02-27 16:30", "2026-02-27 17:00"); // back after 30 minutes
    record(db, carl, "2026-02-28 02:00", "2026-02-28 04:00"); // and at night
    // Built with the same now, so only the two new records differ from the first review.
    const MonthReviewData later = MonthReview::build(db.connection(), QDate(2026, 2, 1), now);
    try {
        Payroll::requireNotesAccepted(later, shown);
        QFAIL("a note nobody was shown was accepted");
    } catch (const NotesToSettle &refused) {
        QCOMPARE(refused.message(),
                 QStringLiteral("Seit der Durchsicht ist 1 Hinweis zum Monatsabschluss "
                                "dazugekommen: Carl Zahn (carl): 28.02. Ruhezeit unter 11 Std"));
    }
}

void tst_AccountDb::payrollStoppedBetweenItsSteps_data()
{
    QTest::addColumn<Payroll::Step>("step");
    QTest::newRow("after computing") << Payroll::Step::Computed;
    QTest::newRow("after settling") << Payroll::Step::Settled;
    QTest::newRow("after writing") << Payroll::Step::Written;
}

// An export killed at any moment leaves no payroll file for a month that is still open: the
// file and the settling go together, or the settling comes first, and exporting again
// writes the file.
void tst_AccountDb::payrollStoppedBetweenItsSteps()
{
    QFETCH(Payroll::Step, step);

    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    record(db, company.anna, "2026-02-02 08:00", "2026-02-02 16:00");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lohn.csv"));
    // An empty type thrown from the progress callback stands for the process dying at that step.
    // Catching only this type lets any other exception fail the test.
    struct Killed
    {
    };
    // True once exactly one month is settled.
    const auto settled = [&] {
        return db.scalar(QStringLiteral("select count(*) from monatsabschluesse")).toInt() == 1;
    };

    // A place that takes no file is refused before anything is settled.
    const ToolRun nowhere = expect(db, 1,
                                   {"payroll", "--month", "2026-02", "--csv",
                                    dir.filePath("fehlt/lohn.csv"), "--accept-notes"});
    QVERIFY2(nowhere.err.contains(QStringLiteral("fehlt/lohn.csv kann nicht geschrieben werden")),
             qPrintable(nowhere.err));
    QVERIFY(!settled());

    // exportMonth reports each step it reaches to the callback, which throws at the row's step.
    try {
        // February has workdays without records: the notes are accepted, as --accept-notes does.
        Payroll::exportMonth(db.connection(), TestSupport::officeContext(), QDate(2026, 2, 1), path,
                             Payroll::AcceptedNotes::all(), [&](Payroll::Step reached) {
                                 if (reached == step)
                                     throw Killed();
                             });
        QFAIL("the export was not stopped");
    } catch (const Killed &) {
    }
    // A file may exist only if its month is already settled.
    if (QFile::exists(path))
        QVERIFY2(settled(), "a payroll file for a month that is still open");
    // Hidden files are listed too, so a leftover temporary file would be counted. The directory
    // holds the payroll file or nothing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             QFile::exists(path) ? 1 : 0);

    // Exported again, the file is written and the month settled.
    const ToolRun run
        = expect(db, 0, {"payroll", "--month", "2026-02", "--csv", path, "--accept-notes"});
    // One employee: Bob has no hours in this test.
    QVERIFY2(run.out.startsWith(QStringLiteral("Lohnexport Februar 2026: 1 Mitarbeiter")),
             qPrintable(run.out));
    QVERIFY(QFile::exists(path));
    QVERIFY(settled());
}

void tst_AccountDb::recordsOutsideTheAccountAreNamed()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    const int dora = db.addEmployee("dora", "Dora", "Abel");
    const int hanna = db.addEmployee("hanna", "Hanna", "Hilfe");
    // Hanna, an hourly helper, whose hours were entered from too late a day.
    QVERIFY(runAll(db,
                   {"employee hours hanna --from 2026-03-04 --hours-per-week 0",
                    "employee hours dora --from 2026-01-01 --hours-per-week 40",
                    "employee leave dora --from 2026-02-01 --reason Kündigung",
                    "employee leave anna --from 2026-03-09 --reason Kündigung"}));
    // The 2nd and 3rd are before Hanna's account; the 5th counts.
    record(db, hanna, "2026-03-02 08:00", "2026-03-02 12:00");
    record(db, hanna, "2026-03-03 08:00", "2026-03-03 10:00");
    record(db, hanna, "2026-03-05 08:00", "2026-03-05 13:00");
    record(db, company.anna, "2026-03-05 08:00", "2026-03-05 14:00");
    // Records on or after the leaving day, as no office command books them today.
    record(db, company.anna, "2026-03-09 08:00", "2026-03-09 12:00");
    record(db, dora, "2026-03-06 08:00", "2026-03-06 12:00");

    // The export goes through with the figures as they count, and names what is not counted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lohn.csv"));
    // Without --accept-notes the export stops and lists every day that is not counted, per
    // employee.
    ToolRun run = expect(db, 1, {"payroll", "--month", "2026-03", "--csv", path});
    QVERIFY2(run.err.contains(QStringLiteral(
                 "Dora Abel (dora): 06.03. Buchungen nach Austritt; Anna Berg (anna): 02.03., "
                 "03.03., 04.03. und 06.03. ohne Buchung und Abwesenheit, 09.03. Buchungen nach "
                 "Austritt; Hanna Hilfe (hanna): 02.03. und 03.03. Buchungen vor Kontobeginn.")),
             qPrintable(run.err));
    // The 8 notes are Dora's 1, Anna's 5 and Hanna's 2. The file holds the two employees with an
    // account in March.
    run = expect(db, 0, {"payroll", "--month", "2026-03", "--csv", path, "--accept-notes"});
    QCOMPARE(run.out,
             QStringLiteral(
                 "Lohnexport März 2026: 2 Mitarbeiter in %1; der Monat ist jetzt abgeschlossen\n"
                 "Angenommen: 8 Hinweise bei 3 Mitarbeitern; siehe 'review --month 03.2026'\n")
                 .arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = csvLines(file.readAll());
    // Header, two rows, and the empty element after the last CRLF.
    QCOMPARE(lines.size(), 4);
    // Anna's Ist is 6 hours, only the 5th; her record on the leaving day counts nothing.
    QCOMPARE(lines.at(1).split(QLatin1Char(';')).at(3), QStringLiteral("6,00"));
    // Hanna has no Soll, and her Ist of 5 hours is the 5th's record alone.
    QCOMPARE(
        lines.at(2),
        QStringLiteral("%1;Hanna Hilfe;0,00;5,00;5,00;5,00;0,0;;0,0;0,00;0,00;0,00;0,00;0,00;0,0;"
                       "0,0;0,0;;;0,0;0,0;0,0;0,0;0,00;0,00;0,00;0,00;0,00;02.03. und 03.03. "
                       "Buchungen vor Kontobeginn")
            .arg(hanna));

    // The month report flags each such day.
    const MonthReportData report = MonthReport::build(db.connection(), QDate(2026, 3, 1));
    // "(not listed)" tells a day missing from the report apart from a day listed without notes.
    const auto notesOn = [&](const QString &logon, int day) {
        for (const DayRow &row : monthOf(report, logon).days) {
            if (row.date == QDate(2026, 3, day))
                return row.notes();
        }
        return QStringList {QStringLiteral("(not listed)")};
    };
    QCOMPARE(notesOn("hanna", 2), QStringList {"vor Kontobeginn"});
    QCOMPARE(notesOn("hanna", 3), QStringList {"vor Kontobeginn"});
    // A day inside the account carries no note.
    QCOMPARE(notesOn("hanna", 5), QStringList());
    QCOMPARE(notesOn("anna", 5), QStringList());
    QCOMPARE(notesOn("anna", 9), QStringList {"nach Austritt"});
    QCOMPARE(notesOn("dora", 6), QStringList {"nach Austritt"});
    // Only Hanna's two days before the account are flagged.
    QCOMPARE(monthOf(report, "hanna").flaggedDays, 2);
}

// A clock window opened before the office closed and split an open record books its
// departure onto the first part: the two parts overlap. Wherever the day is shown or counted,
// it says so, and the time counts once.
void tst_AccountDb::overlappingRecordsCountOnce()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // Bob's hours from 2025 put his 2025 records inside his account.
    QVERIFY(runAll(db, {"employee hours bob --from 2025-01-01 --hours-per-week 40"}));
    // The first part with the departure the clock booked on it, and the second part.
    record(db, company.anna, "2026-03-02 08:00", "2026-03-02 17:05");
    record(db, company.anna, "2026-03-02 12:30", "2026-03-02 17:00");
    // A night shift into Sunday, 1 March, and a record of that Sunday within it.
    record(db, company.anna, "2026-02-28 22:00", "2026-03-01 06:00");
    record(db, company.anna, "2026-03-01 05:00", "2026-03-01 07:00");
    // Bob's in a year before the one asked for, which only carries his balance.
    record(db, company.bob, "2025-06-02 08:00", "2025-06-02 16:00");
    record(db, company.bob, "2025-06-02 10:00", "2025-06-02 12:00");

    const QString overlap = QStringLiteral("Buchungen überschneiden sich (einmal gezählt)");
    // Builds a fresh report of the date's month for each day. A default DayRow stands for a day
    // not listed, and its empty notes then fail the check.
    const auto dayOf = [&](const QDate &date) {
        const MonthReportData report = MonthReport::build(db.connection(), date, "anna");
        for (const DayRow &row : report.employees.first().days) {
            if (row.date == date)
                return row;
        }
        return DayRow();
    };
    // The 2nd: 08:00 to 17:05 with 12:30 to 17:00 inside it counts once, 545 minutes. The 1st:
    // only 06:00 to 07:00 lies outside the night shift. The 28th: the night shift's 8 hours.
    struct
    {
        QDate date;
        qint64 worked;
    } days[] = {
        {QDate(2026, 3, 2), 9 * 60 + 5}, // 08:00 to 17:05
        {QDate(2026, 3, 1), 60}, // from 06:00, where the night shift ends
        {QDate(2026, 2, 28), 8 * 60}, // the night shift whole, seen from February
    };
    for (const auto &day : days) {
        const DayRow row = dayOf(day.date);
        QCOMPARE(row.workedMinutes, day.worked);
        QVERIFY2(row.notes().contains(overlap), qPrintable(row.notes().join(", ")));
        // The report's minutes and the account's seconds agree for each day.
        QCOMPARE(row.account->worked, day.worked * 60);
    }
    // A day without records has no overlap note.
    QVERIFY(!dayOf(QDate(2026, 3, 3)).notes().contains(overlap));

    // The console report and its CSV say it on the day.
    ToolRun run = expect(db, 0, {"report", "--month", "2026-03", "--employee", "anna"});
    QVERIFY2(dayLine(run.out, QDate(2026, 3, 2)).contains(overlap), qPrintable(run.out));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("märz.csv"));
    expect(db, 0, {"report", "--month", "2026-03", "--employee", "anna", "--csv", csv});
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // value(0) is empty when the day has no row, and the prefix check then fails with it shown.
    const QString csvDay
        = csvLines(file.readAll()).filter(QStringLiteral("Anna Berg;anna;02.03.2026;")).value(0);
    // 9:05 is 9.083 hours, written "9,08"; the saldo is one hour and five minutes over the 8-hour
    // Soll.
    QVERIFY2(csvDay.startsWith(QStringLiteral(
                 "Anna Berg;anna;02.03.2026;08:00;17:05;9,08;0,00;0,00;9,08;8,00;9,08;1,08;;")),
             qPrintable(csvDay));
    QVERIFY2(csvDay.contains(overlap), qPrintable(csvDay));

    // The account counts the time once, and the Sunday from 06:00: one Sunday hour, no night.
    run = expect(db, 0, {"account", "--year", "2026", "--employee", "anna"});
    // Ist 10,08 is 9:05 on the 2nd plus 1:00 on Sunday the 1st. Night 0,00, Sunday 1,00, holiday
    // 0,00, and a note for the two days.
    QVERIFY2(run.out.contains(QRegularExpression(
                 QStringLiteral("  März\t56,00\t10,08\t[^\n]*\t0,00\t1,00\t0,00\t[^\n]*2 Tage mit "
                                "überschneidenden Buchungen"))),
             qPrintable(run.out));

    // Payroll takes the figures and names the days.
    run = expect(
        db, 0,
        {"payroll", "--month", "2026-03", "--csv", dir.filePath("lohn.csv"), "--accept-notes"});
    QVERIFY2(run.out.contains(QStringLiteral("Angenommen: 15 Hinweise bei 2 Mitarbeitern")),
             qPrintable(run.out));
    // The review names the days.
    run = expect(db, 0, {"review", "--month", "2026-03"});
    QVERIFY2(run.out.contains(QStringLiteral("  Mo 02.03.2026\tBuchungen überschneiden sich "
                                             "(einmal gezählt)\n")),
             qPrintable(run.out));

    // Bob's overlap, counted once in his year 2025, carries the same balance into 2026.
    const QVector<EmployeeRecord> bob {EmployeeRecords::load(db.connection(), company.bob)};
    // June 2025 is month index 5 of the 2025 book.
    const AccountBook year2025
        = AccountBook::compute(db.connection(), bob, QDate(2025, 1, 1), QDate(2025, 12, 1));
    const AccountBook year2026
        = AccountBook::compute(db.connection(), bob, QDate(2026, 1, 1), QDate(2026, 1, 1));
    // 08:00 to 16:00 with 10:00 to 12:00 inside counts 8 hours, not 10.
    QCOMPARE(year2025.employees.front().account.months.at(5).worked, 8 * 3600);
    // The balance 2025 ends with is the balance carried into 2026.
    QCOMPARE(year2026.employees.front().account.years.front().carried,
             year2025.employees.front().account.years.back().balance);
}

// A departure far after the arrival counts nothing, wherever it shows, and says so.
void tst_AccountDb::recordsLongerThanADayCountNothing()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // The first two departures come more than 24 hours after arrival. Exactly 24 hours on the 5th
    // still counts.
    record(db, company.anna, "2026-03-02 08:00", "9999-12-31 17:00");
    record(db, company.anna, "2026-03-03 08:00", "2026-03-04 08:01");
    record(db, company.anna, "2026-03-05 08:00", "2026-03-06 08:00"); // 24 hours: counted

    const MonthReportData report = MonthReport::build(db.connection(), QDate(2026, 3, 1), "anna");
    const EmployeeMonth &month = report.employees.first();
    const QString tooLong = QStringLiteral("Gehen über 24 Std nach dem Kommen (nicht gezählt)");
    // Only the first six days are checked: the 5th counts 24 hours, and the notes sit on the 2nd
    // and 3rd, where the records begin.
    for (const DayRow &day : month.days) {
        if (day.date.day() > 6)
            continue;
        const bool counted = day.date.day() == 5;
        QCOMPARE(day.workedMinutes, counted ? 24 * 60 : 0);
        QCOMPARE(day.notes().contains(tooLong), !counted && day.date.day() <= 3);
    }
    QCOMPARE(month.workedMinutes, 24 * 60);
    QCOMPARE(month.account->worked, 24 * 3600);
    // 23:00 to 06:00 inside the 5th's 24 hours gives 7 hours of night.
    QCOMPARE(month.account->nightSeconds, 7 * 3600);

    const ToolRun run = expect(db, 0, {"account", "--year", "2026", "--employee", "anna"});
    QVERIFY2(run.out.contains(QStringLiteral("2 Tage mit Datensatz über 24 Std (nicht gezählt)")),
             qPrintable(run.out));
}

// The hours of tax-free surcharges from the records through the account to payroll's month
// and the account command; the rules' cases are tst_surcharges'.
void tst_AccountDb::surchargeHoursReachPayrollAndTheAccount()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // A company day on 2 January, which earns no holiday surcharge.
    QVERIFY(runAll(db, {"holiday add 2026-01-02 Brückentag"}));
    record(db, company.anna, "2026-01-01 06:00", "2026-01-01 14:00"); // Neujahr: 125 %
    record(db, company.anna, "2026-01-02 08:00", "2026-01-02 12:00"); // a company's day: none
    record(db, company.anna, "2026-01-05 18:00", "2026-01-05 22:00"); // 2 hours of night
    // Saturday into Sunday: all of it January's, as the worked time is.
    record(db, company.anna, "2026-01-31 22:00", "2026-02-01 06:00");

    // January is built with now fixed at 10 March 09:00, so the month is over.
    const PayrollData payroll
        = Payroll::build(db.connection(), QDate(2026, 1, 1), at("2026-03-10 09:00"));
    QCOMPARE(payroll.rows.size(), std::size_t(1));
    const SurchargeHours &hours = payroll.rows.front().month.surcharges;
    // 25 %: 20:00 to 22:00 on the 5th, plus 22:00 to 24:00 and 04:00 to 06:00 on the 31st, makes 6
    // hours. 40 %: 00:00 to 04:00 = 4. Sunday 00:00 to 06:00 = 6. Neujahr 06:00 to 14:00 = 8 at
    // 125 %.
    QCOMPARE(hours.night25, 6 * 3600);
    QCOMPARE(hours.night40, 4 * 3600);
    QCOMPARE(hours.sunday50, 6 * 3600);
    QCOMPARE(hours.holiday125, 8 * 3600);
    QCOMPARE(hours.holiday150, 0);

    const ToolRun run
        = expect(db, 0, {"account", "--year", "2026", "--employee", "anna", "--surcharges"});
    QVERIFY2(run.out.contains(QStringLiteral("  Monat\tNacht 25 %\tNacht 40 %\tSonntag 50 %\t"
                                             "Feiertag 125 %\tFeiertag 150 %\tHinweise\n")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("  Januar\t6,00\t4,00\t6,00\t8,00\t0,00\t")),
             qPrintable(run.out));
    // February has nothing: the hours of 1 February belong to January's record.
    QVERIFY2(run.out.contains(QStringLiteral("  Februar\t0,00\t0,00\t0,00\t0,00\t0,00\t")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("  Jahr 2026\t6,00\t4,00\t6,00\t8,00\t0,00\t")),
             qPrintable(run.out));
}

void tst_AccountDb::payrollRefusesRecordsNotPutRight_data()
{
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("departure"); // empty: open
    QTest::addColumn<QString>("what");

    // The office works on 10 March 2026 at 09:00; February is over, March runs.
    QTest::newRow("an open record") << "2026-02-03 08:00"
                                    << ""
                                    << "ist offen";
    // One minute over 24 hours is already too long.
    QTest::newRow("a departure 24 hours and a minute later")
        << "2026-02-03 08:00"
        << "2026-02-04 08:01"
        << "geht Mi 04.02.2026 08:01, mehr als 24 Std nach dem Kommen";
    QTest::newRow("a departure on 31.12.9999")
        << "2026-02-03 08:00"
        << "9999-12-31 17:00"
        << "geht Fr 31.12.9999 17:00, mehr als 24 Std nach dem Kommen";
    // Ends at 17:00 on the office's today, after its 09:00, so the departure lies in the future.
    QTest::newRow("a departure later today") << "2026-03-10 07:00"
                                             << "2026-03-10 17:00"
                                             << "geht Di 10.03.2026 17:00, in der Zukunft";
}

// Payroll would pay what such a record counts, or leave its time out: it refuses the month,
// naming the record, until the office puts it right. Nothing is settled, no file written.
void tst_AccountDb::payrollRefusesRecordsNotPutRight()
{
    QFETCH(QString, arrival);
    QFETCH(QString, departure);
    QFETCH(QString, what);

    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    ZeitenRow row;
    row.maid = company.anna;
    // An empty departure makes an open record.
    row.anwesend = departure.isEmpty();
    row.zeitkommt = at(arrival);
    if (!departure.isEmpty())
        row.zeitgeht = at(departure);
    const int id = db.addZeiten(row);
    const QDate month = DateTimeValue::toDate(at(arrival));
    const QString monthText = month.toString(QStringLiteral("yyyy-MM"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lohn.csv"));

    // The message names the month, the record's id, its arrival and what is wrong with it.
    const ToolRun run
        = expect(db, 1, {"payroll", "--month", monthText, "--csv", path, "--accept-notes"});
    QCOMPARE(run.err,
             QStringLiteral("zeiterfassung-admin payroll: %1 wird nicht abgerechnet, solange ein "
                            "Datensatz offen ist oder sein Gehen nicht stimmt: Datensatz %2 von "
                            "Anna Berg (anna), Kommen %3, %4. Bitte zuerst das Gehen nachtragen "
                            "oder berichtigen\n")
                 .arg(OfficeTime::monthTitle(month), QString::number(id),
                      OfficeTime::format(at(arrival)), what));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from monatsabschluesse")).toInt(), 0);

    // Put right, the month goes.
    const ToolRun close = departure.isEmpty()
        ? expect(db, 0,
                 {"close", QString::number(id), "--at", "03.02.2026 16:00", "--reason", "Zettel"})
        : expect(db, 0,
                 {"correct", QString::number(id), "--departure",
                  OfficeTime::format(at(arrival)).mid(3, 10) + " 09:00", "--reason", "Zettel"});
    // expect has already checked the status.
    Q_UNUSED(close);
    expect(db, 0, {"payroll", "--month", monthText, "--csv", path, "--accept-notes"});
    QVERIFY(QFile::exists(path));
}

// An entitlement for a year before the account would carry into every year after it: it is
// refused, and one stored before the account got its start counts nothing and is named.
void tst_AccountDb::vacationCountsFromTheAccountsStart()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);

    // Anna's account starts in 2026, so a 2016 entitlement is refused and nothing is stored.
    ToolRun run = expect(db, 1, {"employee", "vacation", "anna", "--year", "2016", "--days", "30"});
    QCOMPARE(run.err,
             QStringLiteral("zeiterfassung-admin employee vacation: Der Urlaubsanspruch für 2016 "
                            "liegt vor dem Arbeitszeitkonto von Anna Berg (anna), das am Do "
                            "01.01.2026 beginnt: Urlaub zählt ab dem Jahr, in dem das Konto "
                            "beginnt\n"));
    QCOMPARE(
        db.scalar(QStringLiteral("select count(*) from urlaubsanspruch where jahr=2016")).toInt(),
        0);

    // Bob's entitlement came before his hours, for a year long before them.
    QVERIFY(runAll(db,
                   {"employee vacation bob --year 2016 --days 30",
                    "employee hours bob --from 2026-03-02 --hours-per-week 40"}));
    run = expect(db, 0, {"employee", "vacation", "bob"});
    QCOMPARE(run.out,
             QStringLiteral("2016\t30,0 Tage\tvor Kontobeginn (Mo 02.03.2026), zählt "
                            "nicht\n"));
    run = expect(db, 0, {"account", "--year", "2026", "--employee", "bob"});
    QVERIFY2(run.out.startsWith(QStringLiteral("bob\tBert Ohm\t2026\tKonto ab Mo 02.03.2026\t"
                                               "Urlaubsanspruch 2016 vor Kontobeginn (nicht "
                                               "gezählt)\n")),
             qPrintable(run.out));
    // No vacation account: the remaining vacation stays empty. March counts up to today.
    QVERIFY2(run.out.contains(QStringLiteral("  Jahr 2026\t56,00\t0,00\t-56,00\t-56,00\t0,0\t\t")),
             qPrintable(run.out));
}

// An account that starts in March shows January and February as outside it, and the balance
// carried into the year is the one March starts from; months after the leaving day likewise.
void tst_AccountDb::monthsOutsideTheAccount()
{
    TestDatabase db;
    db.addEmployee("anna", "Anna", "Berg");
    db.addEmployee("carl", "Carl", "Zahn");
    QVERIFY(
        runAll(db,
               {"settings --state BY", "employee hours anna --from 2026-03-02 --hours-per-week 40",
                "employee balance anna --from 2026-03-02 --hours 12,5",
                "employee vacation anna --year 2026 --days 30",
                "employee hours carl --from 2026-01-01 --hours-per-week 40",
                "employee leave carl --from 2026-02-01 --reason Kündigung"}));
    // Eleven empty cells between the month's name and its note.
    const QString outside = QStringLiteral("\t\t\t\t\t\t\t\t\t\t\t");
    ToolRun run = expect(db, 0, {"account", "--year", "2026", "--employee", "anna"});
    // March from the 2nd to the office's 10th: 7 × 8 = 56, which with the opening 12.5 gives
    // −43.5. The remaining vacation is the whole 30.
    QCOMPARE(run.out,
             QStringLiteral("anna\tAnna Berg\t2026\tKonto ab Mo 02.03.2026\n"
                            "  Monat\tSoll\tIst\tSaldo\tSaldo gesamt\tUrlaub\tResturlaub\tKrank\t"
                            "Nacht\tSonntag\tFeiertag\tHinweise\n"
                            "  Übertrag\t\t\t\t12,50\n"
                            "  Januar%1vor Kontobeginn\n"
                            "  Februar%1vor Kontobeginn\n"
                            "  März\t56,00\t0,00\t-56,00\t-43,50\t0,0\t30,0\t0,0\t0,00\t0,00\t"
                            "0,00\tlaufend, Soll bis heute (ganzer Monat 176,00)\n"
                            "  Jahr 2026\t56,00\t0,00\t-56,00\t-43,50\t0,0\t30,0\t0,0\t0,00\t"
                            "0,00\t0,00\t\n")
                 .arg(outside));
    // Carl's January counts in full; February and March lie after his leaving day.
    run = expect(db, 0, {"account", "--year", "2026", "--employee", "carl"});
    QVERIFY2(run.out.contains(QStringLiteral("  Januar\t160,00\t0,00\t-160,00\t-160,00\t")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("  Februar%1nach Austritt\n"
                                             "  März%1nach Austritt, laufend\n")
                                  .arg(outside)),
             qPrintable(run.out));
}

// Before 1991 no holidays are known, whatever the state: the report says so, not that the
// state is missing.
void tst_AccountDb::reportBefore1991SaysWhy()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    const ToolRun run = expect(db, 0, {"report", "--month", "03.1990"});
    // One line explains the missing holidays, and a second says the month has no records.
    QCOMPARE(run.out,
             QStringLiteral("Hinweis: Für März 1990 sind keine Feiertage bekannt (erst ab "
                            "1991): ohne sie rechnet der Bericht kein Soll\n"
                            "Keine Buchungen im März 1990\n"));
}

// The rules of breaks entered on the command line, shown, and counted alike by the report
// (and so the window's Monat and the PDF) and by the account (and so payroll): a day's time
// counted is the same in both.
void tst_AccountDb::breaksThroughTheCommandLine()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    QVERIFY(runAll(db, {"employee hours bob --from 2026-01-01 --hours-per-week 40"}));

    // The company's break rule from 1 March, with its reason for the audit trail.
    ToolRun run = expect(db, 0,
                         {"settings", "--breaks", "gesetzlich", "--from", "01.03.2026", "--reason",
                          "Betriebsvereinbarung"});
    QVERIFY2(run.out.contains(QStringLiteral("gesetzlich")), qPrintable(run.out));
    // Bob's own rule from the same day overrides the company's.
    run = expect(db, 0,
                 {"employee", "breaks", "bob", "--breaks", "keine", "--from", "01.03.2026",
                  "--reason", "stempelt jede Pause"});
    QVERIFY2(run.out.contains(QStringLiteral("kein Abzug")), qPrintable(run.out));
    run = expect(db, 0, {"settings"});
    QVERIFY2(run.out.contains(QStringLiteral("So 01.03.2026")), qPrintable(run.out));
    run = expect(db, 0, {"employee", "breaks", "bob"});
    QCOMPARE(run.out, QStringLiteral("ab So 01.03.2026\tkein Abzug\n"));
    run = expect(db, 0, {"employee", "breaks", "anna"});
    QVERIFY2(run.out.contains(QStringLiteral("keine eigene Pausenregel")), qPrintable(run.out));
    // Both in the audit trail, with their reasons.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from aenderungen where grund in "
                                      "('Betriebsvereinbarung', 'stempelt jede Pause')"))
                     .toInt()
                 > 0,
             true);
    // What is no rule is refused before anything is changed.
    for (const char *wrong : {"0", "181", "firma", "immer"})
        expect(db, 2, {"settings", "--breaks", wrong, "--from", "01.03.2026"});
    // A break rule needs its start day.
    expect(db, 2, {"settings", "--breaks", "gesetzlich"}); // no --from

    // Anna's days: one record of 9 hours, a break of 15 minutes, a night shift, a doctor's
    // appointment between two records, a day of 6:01 hours; Bob with his own rule.
    record(db, company.anna, "2026-03-02 07:00", "2026-03-02 16:00");
    record(db, company.anna, "2026-03-03 07:00", "2026-03-03 12:00");
    record(db, company.anna, "2026-03-03 12:15", "2026-03-03 16:15");
    record(db, company.anna, "2026-03-04 22:00", "2026-03-05 06:30");
    record(db, company.anna, "2026-03-06 07:00", "2026-03-06 10:00");
    record(db, company.anna, "2026-03-06 11:00", "2026-03-06 16:00");
    record(db, company.anna, "2026-03-09 08:00", "2026-03-09 14:01");
    // Bob's 9 hours on the same day, under his rule of no deduction.
    record(db, company.bob, "2026-03-02 07:00", "2026-03-02 16:00");
    run = expect(db, 0,
                 {"absence", "add", "anna", "--kind", "Arztbesuch", "--on", "06.03.2026", "--from",
                  "10:00", "--to", "11:00"});
    QVERIFY2(run.out.contains(QStringLiteral("Arztbesuch Fr 06.03.2026 10:00 bis 11:00")),
             qPrintable(run.out));

    run = expect(db, 0, {"report", "--month", "2026-03", "--employee", "anna"});
    const struct
    {
        QDate date;
        QString line;
    } days[] = {
        {QDate(2026, 3, 2),
         "07:00\t16:00\t9:00\tPause 0:00\tAbzug 0:30\tgezählt 8:30\tSoll 8:00\tIst 8:30\tSaldo "
         "0:30\t\tPause unter 30 Min, 30 Min abgezogen"},
        {QDate(2026, 3, 3),
         "07:00\t16:15\t9:00\tPause 0:15\tAbzug 0:15\tgezählt 8:45\tSoll 8:00\tIst 8:45\tSaldo "
         "0:45\t\tPause unter 30 Min, 15 Min abgezogen"},
        {QDate(2026, 3, 6),
         "07:00\t16:00\t8:00\tPause 1:00\tAbzug 0:00\tgezählt 9:00\tSoll 8:00\tIst 9:00\tSaldo "
         "1:00\tArztbesuch 10:00 bis 11:00\t"},
        {QDate(2026, 3, 9),
         "08:00\t14:01\t6:01\tPause 0:00\tAbzug 0:01\tgezählt 6:00\tSoll 8:00\tIst 6:00\tSaldo "
         "-2:00\t\tPause unter 30 Min, 1 Min abgezogen"},
    };
    // Each expected line is the weekday date followed by the cells given above.
    for (const auto &day : days)
        QCOMPARE(dayLine(run.out, day.date),
                 QStringLiteral("  ")
                     + OfficeTime::dateText(day.date, OfficeTime::DateForm::Weekday)
                     + QLatin1Char('\t') + day.line);
    // The night shift of 8:30 loses 0:30 and counts 8:00.
    QVERIFY2(dayLine(run.out, QDate(2026, 3, 4))
                 .contains(QStringLiteral("\tAbzug 0:30\tgezählt 8:00\t")),
             qPrintable(run.out));
    run = expect(db, 0, {"report", "--month", "2026-03", "--employee", "bob"});
    QVERIFY2(dayLine(run.out, QDate(2026, 3, 2))
                 .contains(QStringLiteral("\tAbzug 0:00\tgezählt 9:00\t")),
             qPrintable(run.out));

    // The account counts each day as the report does, whichever way it reads the records.
    const QSqlDatabase connection = db.connection();
    // The report and the account both count to 31 March, so their spans match.
    const QDate end(2026, 3, 31);
    const MonthReportData report
        = MonthReport::build(connection, QDate(2026, 3, 1), QStringLiteral("anna"), end);
    // Both ways of reading the records must give the report's figures.
    for (const Account::Detail detail : {Account::Detail::Days, Account::Detail::Months}) {
        const AccountBook book
            = AccountBook::compute(connection, {EmployeeRecords::load(connection, company.anna)},
                                   QDate(2026, 3, 1), QDate(2026, 3, 1), detail, end);
        const EmployeeAccount &account = book.employees.front().account;
        const EmployeeMonth &month = monthOf(report, QStringLiteral("anna"));
        QCOMPARE(account.months.front().worked, month.countedMinutes() * 60);
        QCOMPARE(account.months.front().breakDeducted, month.deductedMinutes * 60);
        for (const AccountDay &day : account.days) {
            for (const DayRow &row : month.days) {
                if (row.date == day.date)
                    QCOMPARE(day.worked, row.countedMinutes() * 60);
            }
        }
    }
    // The year names what the month's Ist holds besides the records: 0:30 + 0:15 + 0:30 +
    // 0:01 deducted, the hour at the doctor's.
    run = expect(db, 0, {"account", "--year", "2026", "--employee", "anna"});
    // Deducted minutes are 30 + 15 + 30 + 1 = 76, which is 1.27 hours; the doctor's hour adds
    // 1.00.
    QVERIFY2(run.out.contains(QStringLiteral("Pausenabzug 1,27, Stunden abwesend 1,00")),
             qPrintable(run.out));

    // A later year carries the balance the year counted, its records read in short.
    const QVector<EmployeeRecord> anna {EmployeeRecords::load(connection, company.anna)};
    // 2026 and January 2027, each read month by month; December's closing balance must be what
    // January carries.
    const AccountBook year2026
        = AccountBook::compute(connection, anna, QDate(2026, 1, 1), QDate(2026, 12, 1),
                               Account::Detail::Months, QDate(2026, 12, 31));
    const AccountBook january2027
        = AccountBook::compute(connection, anna, QDate(2027, 1, 1), QDate(2027, 1, 1),
                               Account::Detail::Months, QDate(2027, 1, 31));
    QCOMPARE(january2027.employees.front().account.months.front().carried,
             year2026.employees.front().account.months.back().balance);
}

void tst_AccountDb::closedMonthRefusesSollChanges()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lohn.csv"));
    // February is settled, accepting its notes for the workdays without records.
    expect(db, 0, {"payroll", "--month", "2026-02", "--csv", path, "--accept-notes"});

    // Every refusal ends with the way to reopen the month.
    const QString tail = QStringLiteral(" ('payroll --month MM.JJJJ --reopen --reason TEXT')\n");
    struct
    {
        QStringList command;
        QString message;
    } refused[] = {
        {{"employee", "hours", "anna", "--from", "2026-02-16", "--hours-per-week", "20"},
         "Der Eintrag der Sollstunden ab Mo 16.02.2026 ändert den abgerechneten Monat Februar "
         "2026 (Lohnexport). Eine Änderung gilt erst ab dem ersten offenen Monat (März 2026), "
         "oder der Abschluss wird zuerst aufgehoben"},
        {{"employee", "hours", "anna", "--from", "2026-01-01", "--hours-per-week", "38"},
         "Der Eintrag der Sollstunden ab Do 01.01.2026 ändert den abgerechneten Monat Februar "
         "2026 (Lohnexport)"},
        {{"employee", "balance", "anna", "--from", "2026-01-01", "--hours", "5"},
         "Der Anfangssaldo ab Do 01.01.2026 ändert den abgerechneten Monat Februar 2026"},
        {{"holiday", "add", "2026-02-16", "Rosenmontag"},
         "Der Betriebsfeiertag am Mo 16.02.2026 ändert den abgerechneten Monat Februar 2026"},
        {{"settings", "--state", "BE"},
         "Das Bundesland BE (Berlin) ändert den abgerechneten Monat Februar 2026 (Lohnexport). "
         "Dafür wird der Abschluss zuerst aufgehoben"},
        // The time zone decides the hours of the nights the clocks change.
        {{"settings", "--timezone", "Europe/Lisbon"},
         "Die Zeitzone Europe/Lisbon ändert den abgerechneten Monat Februar 2026 (Lohnexport). "
         "Dafür wird der Abschluss zuerst aufgehoben"},
        {{"settings", "--breaks", "gesetzlich", "--from", "2026-02-16"},
         "Die Pausenregel ab Mo 16.02.2026 ändert den abgerechneten Monat Februar 2026"},
        {{"employee", "breaks", "anna", "--breaks", "30", "--from", "2026-02-16"},
         "Die Pausenregel ab Mo 16.02.2026 ändert den abgerechneten Monat Februar 2026"},
        {{"settings", "--vacation-expiry", "30.06.", "--from-year", "2026"},
         "Der Verfall des Resturlaubs ab 2026 ändert den abgerechneten Monat Februar 2026"},
        {{"settings", "--place", "mariae-himmelfahrt", "--from-year", "2026"},
         "Die Wahl der Ortsfeiertage ab 2026 ändert den abgerechneten Monat Februar 2026"},
        {{"holiday", "add", "16.02.", "Rosenmontag", "--yearly", "--from-year", "2026"},
         "Der jährliche Betriebsfeiertag am 16.02. ab 2026 ändert den abgerechneten Monat "
         "Februar 2026"},
        {{"employee", "leave", "anna", "--from", "2026-02-16", "--reason", "Kündigung"},
         "Der letzte Arbeitstag So 15.02.2026 ändert den abgerechneten Monat Februar 2026 "
         "(Lohnexport). Eine Änderung gilt erst ab dem ersten offenen Monat (März 2026)"},
    };
    // Each change is refused with status 1.
    for (const auto &change : refused) {
        const ToolRun run = admin(db, change.command);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(change.message), qPrintable(run.err));
    }
    QCOMPARE(
        admin(db, {"employee", "hours", "anna", "--from", "2026-01-01", "--hours-per-week", "38"})
            .err.right(tail.size()),
        tail);
    // Only the hours Company entered remain, and none of the refused holidays, expiry rules or
    // local holidays were stored.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from sollstunden")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from betriebsfeiertage")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from jaehrlichebetriebsfeiertage")).toInt(),
             0);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from urlaubsverfall")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from ortsfeiertage")).toInt(), 0);
    // A year after the settled month is open: the next year's rest, the next 24 December.
    expect(db, 0, {"settings", "--vacation-expiry", "30.06.", "--from-year", "2027"});
    expect(db, 0, {"holiday", "add", "24.12.", "Heiligabend", "--half", "--yearly"});
    // The refused leave left no leaving date.
    QVERIFY(db.scalar(QStringLiteral("select ausgetretenab from mitarbeiter where logon='anna'"))
                .isNull());
    QCOMPARE(Settings::value(db.connection(), QStringLiteral("Zeitzone")),
             QLatin1String(TestSupport::companyTimeZone));

    // From the first open month on the office goes on.
    expect(db, 0, {"employee", "hours", "anna", "--from", "2026-03-01", "--hours-per-week", "20"});
    expect(db, 0, {"holiday", "add", "2026-03-19", "Betriebsausflug"});
    // Exported again, the month stays settled, and a month not begun is refused.
    ToolRun run = expect(db, 0, {"payroll", "--month", "2.2026", "--csv", path, "--accept-notes"});
    QVERIFY2(run.out.contains(QStringLiteral("der Monat war schon abgeschlossen\n")),
             qPrintable(run.out));
    run = expect(db, 1, {"payroll", "--month", "2026-04", "--csv", path, "--accept-notes"});
    QCOMPARE(run.err,
             QStringLiteral("zeiterfassung-admin payroll: April 2026 hat noch nicht "
                            "begonnen\n"));

    // Reopened, with a reason in the trail, the change goes through.
    run = expect(db, 1, {"payroll", "--month", "2026-03", "--reopen", "--reason", "x"});
    QCOMPARE(run.err,
             QStringLiteral("zeiterfassung-admin payroll: März 2026 ist nicht "
                            "abgeschlossen\n"));
    // Reopening needs a reason: status 2 without one.
    expect(db, 2, {"payroll", "--month", "2026-02", "--reopen"});
    run = expect(db, 0, {"payroll", "--month", "2026-02", "--reopen", "--reason", "Nachtrag"});
    QCOMPARE(run.out, QStringLiteral("Der Abschluss von Februar 2026 ist aufgehoben\n"));
    // The settled-month row 1 is deleted in the trail with its reason.
    const QVector<AuditEntry> reopened
        = AuditTrail::history(db.connection(), QStringLiteral("Monatsabschluesse"), 1);
    QCOMPARE(reopened.last().vorgang, AuditEntry::Delete);
    QCOMPARE(reopened.last().grund, QStringLiteral("Nachtrag"));
    // The same February change that was refused before now goes through.
    expect(db, 0, {"employee", "hours", "anna", "--from", "2026-02-16", "--hours-per-week", "20"});
    // Without a settled month, the time zone changes as before.
    expect(db, 0, {"settings", "--timezone", "Europe/Lisbon"});
}

void tst_AccountDb::settledMonthKeepsRecordsAndAbsences_data()
{
    // A command of the office (its words after "zeiterfassung-admin"), or a statement by hand
    // (sqlite3, psql); {closed} and {open} are records of
    // February, {march} one of March, {absence} an absence of February.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("refusal"); // empty: the change goes through

    // The suffix every command refusal ends with.
    const QString settled
        = QStringLiteral(" ändert den abgerechneten Monat Februar 2026 (Lohnexport). Dafür wird "
                         "der Abschluss zuerst aufgehoben ('payroll --month MM.JJJJ --reopen "
                         "--reason TEXT')");
    // In command rows an '_' joins a date and its hour into one word.
    QTest::newRow("correct") << "correct {closed} --departure 2026-02-16_17:00 --reason x"
                             << "Die Korrektur von Datensatz {closed}" + settled;
    // Moving a March record into February is refused too.
    QTest::newRow("correct into the month")
        << "correct {march} --arrival 2026-02-27_08:00 --reason x"
        << "Die Korrektur von Datensatz {march}" + settled;
    QTest::newRow("close") << "close {open} --at 2026-02-17_16:00 --reason x"
                           << "Das Schließen von Datensatz {open}" + settled;
    QTest::newRow("add") << "add anna --arrival 2026-02-20_08:00 --departure 2026-02-20_12:00 "
                            "--reason x"
                         << "Der neue Datensatz am Fr 20.02.2026" + settled;
    QTest::newRow("split") << "split {closed} --at 2026-02-16_12:00 --reason x"
                           << "Die Teilung von Datensatz {closed}" + settled;
    QTest::newRow("delete") << "delete {closed} --reason x"
                            << "Das Löschen von Datensatz {closed}" + settled;
    // An absence that only partly lies in February is refused.
    QTest::newRow("absence add")
        << "absence add anna --from 2026-02-27 --to 2026-03-03 --kind Urlaub"
        << "Die Abwesenheit Urlaub Fr 27.02.2026 bis Di 03.03.2026" + settled;
    QTest::newRow("absence delete") << "absence delete {absence} --reason x"
                                    << "Das Löschen der Abwesenheit {absence} (Krank Mi "
                                       "18.02.2026)"
            + settled;
    // A record of March may be changed.
    QTest::newRow("a record of March")
        << "correct {march} --arrival 2026-03-02_07:00 --reason x" << QString();

    // The database's own refusal for hand-written statements on records.
    const QString record = QStringLiteral(
        "Ein Datensatz eines abgerechneten Monats (Lohnexport) wird nicht geändert; dafür wird "
        "zuerst der Abschluss des Monats aufgehoben");
    const QString absence = QStringLiteral(
        "Eine Abwesenheit in einem abgerechneten Monat (Lohnexport) wird nicht geändert; dafür "
        "wird zuerst der Abschluss des Monats aufgehoben");
    QTest::newRow("a record added by hand")
        << "insert into zeiten (maid, anwesend, zeitkommt, zeitgeht) values (1, false, 46073.3, "
           "46073.5)"
        << record;
    QTest::newRow("a departure moved by hand")
        << "update zeiten set zeitgeht=zeitgeht+0.01 where id={closed}" << record;
    // Times are stored in days, so minus 5 moves 2 March's arrival to 25 February.
    QTest::newRow("a record moved into the month by hand")
        << "update zeiten set zeitkommt=zeitkommt-5 where id={march}" << record;
    QTest::newRow("a record deleted by hand") << "delete from zeiten where id={closed}" << record;
    QTest::newRow("an absence added by hand")
        << "insert into abwesenheiten (maid, von, bis, art) values (1, 46071, 46083, 'Urlaub')"
        << absence;
    QTest::newRow("an absence lengthened by hand")
        << "update abwesenheiten set bis=bis+1 where id={absence}" << absence;
    QTest::newRow("an absence deleted by hand")
        << "delete from abwesenheiten where id={absence}" << absence;
    QTest::newRow("a record of March by hand")
        << "update zeiten set zeitgeht=zeitgeht+0.01 where id={march}" << QString();
    // An update that leaves the values as they were is let through.
    QTest::newRow("an update that changes nothing")
        << "update zeiten set zeitgeht=zeitgeht where id={closed}" << QString();
}

void tst_AccountDb::settledMonthKeepsRecordsAndAbsences()
{
    QFETCH(QString, change);
    QFETCH(QString, refusal);

    // February's payroll exported, while a record of it was still open (as a month settled
    // before payroll refused that may hold one).
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    const QString closed
        = QString::number(record(db, company.anna, "2026-02-16 08:00", "2026-02-16 16:00"));
    ZeitenRow open;
    open.maid = company.anna;
    open.anwesend = true;
    open.zeitkommt = at("2026-02-17 08:00");
    const QString stillOpen = QString::number(db.addZeiten(open));
    const QString march
        = QString::number(record(db, company.anna, "2026-03-02 08:00", "2026-03-02 16:00"));
    QVERIFY(runAll(db, {"absence add anna --from 2026-02-18 --to 2026-02-18 --kind Krank"}));
    // February is settled by hand, so the open record stays open inside it.
    db.execute(QStringLiteral("insert into monatsabschluesse (monat, benutzer, zeitpunktutc) "
                              "values (?, 'ilka', 0)"),
               {DateTimeValue::fromDate(QDate(2026, 2, 1))});
    // Absence 1 is the Krank day on the 18th.
    const auto filled = [&](QString text) {
        return text.replace(QStringLiteral("{closed}"), closed)
            .replace(QStringLiteral("{open}"), stillOpen)
            .replace(QStringLiteral("{march}"), march)
            .replace(QStringLiteral("{absence}"), QStringLiteral("1"));
    };
    // Snapshots taken before the change, so a refused change can be shown to leave records and
    // absences untouched.
    const QList<ZeitenRow> records = db.zeiten();
    const QVariant absences
        = db.scalar(QStringLiteral("select count(*) || '/' || sum(bis) from abwesenheiten"));

    QString refused;
    // Rows that begin with a statement's first words run as SQL; the rest run as commands.
    static const QRegularExpression byHand(QStringLiteral("^(insert into|update|delete from) "));
    if (byHand.match(change).hasMatch()) {
        refused = TestSupport::failureOf([&] { db.execute(filled(change)); });
        // failureOf returns "(no failure)" when nothing threw; it is cleared so that an empty text
        // means the change went through.
        if (refused == QLatin1String("(no failure)"))
            refused.clear();
    } else {
        // Words apart at blanks; a time's date and hour are joined by '_'.
        const ToolRun run = admin(
            db,
            filled(change).split(' ').replaceInStrings(QStringLiteral("_"), QStringLiteral(" ")));
        QCOMPARE(run.status, refusal.isEmpty() ? 0 : 1);
        refused = run.err;
    }
    if (refusal.isEmpty()) {
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        return;
    }
    QVERIFY2(refused.contains(filled(refusal)), qPrintable(refused));
    QCOMPARE(db.zeiten(), records);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) || '/' || sum(bis) from abwesenheiten")),
             absences);
}

void tst_AccountDb::todayIsTheCompanysDay_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");

    // The machine's clock in UTC on New Year's Eve; the company's zone decides the day.
    const QDateTime eveUtc(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC); // Kiritimati: 1 Jan
    // Los Angeles is UTC−8, so 03:00 UTC on 1 January is still 19:00 on 31 December there.
    const QDateTime newYearUtc(QDate(2027, 1, 1), QTime(3, 0), Qt::UTC); // Los Angeles: 31 Dec
    const QString kiritimati = QStringLiteral("Pacific/Kiritimati");
    const QString losAngeles = QStringLiteral("America/Los_Angeles");
    QTest::newRow("Kiritimati: January has begun")
        << kiritimati << eveUtc
        << QStringList {"payroll", "--month", "2027-01", "--csv", "%csv", "--accept-notes"} << 0
        << "Lohnexport Januar 2027: 1 Mitarbeiter in ";
    // Only January runs, and it is followed by the year's row.
    QTest::newRow("Kiritimati: 2027 runs with January")
        << kiritimati << eveUtc << QStringList {"account", "--year", "2027"} << 0
        << "  Januar\t.*\tlaufend[^\n]*\n  Jahr 2027\t";
    // December shows no running mark; its last cell is empty.
    QTest::newRow("Kiritimati: December is over")
        << kiritimati << eveUtc << QStringList {"account", "--year", "2026"} << 0
        << "  Dezember\t[^\n]*\t\n  Jahr 2026\t";
    QTest::newRow("Los Angeles: January has not begun")
        << losAngeles << newYearUtc
        << QStringList {"payroll", "--month", "2027-01", "--csv", "%csv", "--accept-notes"} << 1
        << "^zeiterfassung-admin payroll: Januar 2027 hat noch nicht begonnen\n$";
    QTest::newRow("Los Angeles: December may be exported")
        << losAngeles << newYearUtc
        << QStringList {"payroll", "--month", "2026-12", "--csv", "%csv", "--accept-notes"} << 0
        << "Lohnexport Dezember 2026: 1 Mitarbeiter in ";
    QTest::newRow("Los Angeles: 2027 has not begun")
        << losAngeles << newYearUtc << QStringList {"account", "--year", "2027"} << 1
        << "^zeiterfassung-admin account: Das Jahr 2027 hat noch nicht begonnen\n$";
    QTest::newRow("Los Angeles: December runs")
        << losAngeles << newYearUtc << QStringList {"account", "--year", "2026"} << 0
        << "  Dezember\t.*\tlaufend\n  Jahr 2026\t";
}

// Which month runs, and whether a month or a year has begun, the company's wall clock says,
// not the date of the machine the office works on.
void tst_AccountDb::todayIsTheCompanysDay()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QString, said);

    TestDatabase db;
    db.addEmployee("anna", "Anna", "Berg");
    QVERIFY(runAll(db,
                   {"settings --state BY --timezone " + zone,
                    "employee hours anna --from 2026-01-01 --hours-per-week 40"}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lohn.csv"));
    command.replaceInStrings(QStringLiteral("%csv"), path);
    // A context whose clock always returns this row's UTC instant.
    const ChangeContext atNow {QStringLiteral("ilka"), [now] { return now; }};
    const ToolRun run = TestSupport::runAdmin(command + dbOptions(db), atNow);
    QVERIFY2(run.status == status, qPrintable(run.out + run.err));
    QVERIFY2(QRegularExpression(said).match(run.out + run.err).hasMatch(),
             qPrintable(run.out + run.err));
    // A file exists only after a successful payroll.
    QCOMPARE(QFile::exists(path), command.first() == QLatin1String("payroll") && status == 0);
}

void tst_AccountDb::yearsWithoutHolidaysAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");

    // A long-serving employee's contract from the day of hiring: the account would start in
    // a year whose holidays nobody knows, and every account, report and payroll would stop.
    QTest::newRow("contracted hours from 1985")
        << "employee hours anna --from 1985-04-01 --hours-per-week 40"
        << "zeiterfassung-admin employee hours: Die Sollstunden ab Mo 01.04.1985 liegen vor "
           "1991: für die Jahre davor sind keine Feiertage bekannt";
    QTest::newRow("an opening balance on 31.12.1990")
        << "employee balance anna --from 1990-12-31 --hours 5"
        << "zeiterfassung-admin employee balance: Der Anfangssaldo ab Mo 31.12.1990 liegt vor "
           "1991: für die Jahre davor sind keine Feiertage bekannt";
    QTest::newRow("a vacation entitlement for 1990")
        << "employee vacation anna --year 1990 --days 30"
        << "zeiterfassung-admin employee vacation: Der Urlaubsanspruch für 1990 liegt vor "
           "1991: für die Jahre davor sind keine Feiertage bekannt";
}

void tst_AccountDb::yearsWithoutHolidaysAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, message);

    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // The audit-trail count is taken before the command, to show the refusal wrote nothing.
    const QVariant trail = db.scalar(QStringLiteral("select count(*) from aenderungen"));

    const ToolRun run = admin(db, command.split(QLatin1Char(' ')));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, message + QLatin1Char('\n'));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from aenderungen")), trail);
    // After the refusal, the account for 2026 still works.
    expect(db, 0, {"account", "--year", "2026"});
}

// An account opened on 1 February with 2 days taken before and 5 carried from 2025: one day
// taken in March uses the rest with them, and the 2 days left of it expire after 31 March.
void tst_AccountDb::vacationBroughtInAndExpiring()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // Two days taken before the account and five carried over from the year before.
    expect(db, 0,
           {"employee", "balance", "anna", "--from", "01.02.2026", "--hours", "0",
            "--vacation-taken", "2", "--vacation-rest", "5"});
    ToolRun run = expect(db, 0, {"employee", "balance", "anna"});
    QCOMPARE(run.out,
             QStringLiteral("ab So 01.02.2026\t0,00 Std, Urlaub vor Kontobeginn "
                            "genommen 2,0 Tage, Resturlaub aus dem Vorjahr 5,0 Tage\n"));
    // A negative number of days taken is refused with status 2.
    expect(db, 2,
           {"employee", "balance", "anna", "--from", "01.02.2026", "--hours", "0",
            "--vacation-taken", "-1"});
    expect(db, 0,
           {"absence", "add", "anna", "--from", "02.03.2026", "--to", "02.03.2026", "--kind",
            "Urlaub"});

    // Returns the cells of the account's March row, or none if there is no such row.
    const auto march = [&] {
        const ToolRun account = expect(db, 0, {"account", "--year", "2026"});
        for (const QString &line : account.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("  März\t")))
                return line.split(QLatin1Char('\t'));
        }
        return QStringList();
    };
    // The law's day in a new database: 30 + 5 - 3 - 2.
    QStringList line = march();
    // Cell 6 is Resturlaub.
    QCOMPARE(line.value(6), QStringLiteral("30,0"));
    // Today is 10 March: counted now, it expires at the end of the month.
    QCOMPARE(line.value(11),
             QStringLiteral("laufend, Soll bis heute (ganzer Monat 176,00), Resturlaub verfällt "
                            "am 31.03.: 2,0 Tage"));

    // Kept by the company, the rest stays; the change is in the trail with its reason.
    expect(db, 0,
           {"settings", "--vacation-expiry", "keiner", "--from-year", "2026", "--reason",
            "Betriebsvereinbarung"});
    line = march();
    // Nothing expires: 30 + 5 − 3 = 32.
    QCOMPARE(line.value(6), QStringLiteral("32,0"));
    QCOMPARE(line.value(11), QStringLiteral("laufend, Soll bis heute (ganzer Monat 176,00)"));
    const QVector<AuditEntry> trail
        = AuditTrail::history(db.connection(), QStringLiteral("Urlaubsverfall"), 1);
    QVERIFY(!trail.isEmpty());
    QCOMPARE(trail.last().grund, QStringLiteral("Betriebsvereinbarung"));
    run = expect(db, 0, {"settings"});
    QVERIFY2(run.out.contains(QStringLiteral("Urlaubsverfall ab 2026\tkeiner (Resturlaub "
                                             "bleibt)\n")),
             qPrintable(run.out));
}

void tst_AccountDb::yearlyAndLocalHolidays()
{
    TestDatabase db;
    const Company company(db);
    QVERIFY(company.ready);
    // A book for December of the given year with no employees, read only for its calendar.
    const auto calendar = [&](int year) {
        return *AccountBook::compute(db.connection(), {}, QDate(year, 12, 1), QDate(year, 12, 1))
                    .calendar;
    };
    using Holiday = CompanyCalendar::Holiday;

    expect(
        db, 0,
        {"holiday", "add", "24.12.", "Heiligabend", "--half", "--yearly", "--from-year", "2025"});
    // A dated full company day in 2027 outweighs the yearly half day.
    expect(db, 0, {"holiday", "add", "24.12.2027", "Betriebsruhe"});
    ToolRun run = expect(db, 1, {"holiday", "add", "24.12.", "Heiligabend", "--yearly"});
    QVERIFY2(run.err.contains(QStringLiteral("Für den 24.12. ist schon ein jährlicher "
                                             "Betriebsfeiertag eingetragen (Heiligabend, ab "
                                             "2025)")),
             qPrintable(run.err));
    // There is no yearly 29 February; the date is refused with status 2.
    expect(db, 2, {"holiday", "add", "29.02.", "Schalttag", "--yearly"});
    QCOMPARE(calendar(2026).holidayOn(QDate(2026, 12, 24)), Holiday::CompanyHalf);
    QCOMPARE(calendar(2027).holidayOn(QDate(2027, 12, 24)), Holiday::Company);
    run = expect(db, 0, {"holiday", "list", "--year", "2026"});
    QVERIFY2(run.out.contains(QStringLiteral("Do 24.12.2026\tHeiligabend\tBetrieb, halber Tag, "
                                             "jährlich\n")),
             qPrintable(run.out));

    // The holiday on that date is the yearly one, and the message says how to end it.
    run = expect(db, 1, {"holiday", "delete", "24.12.2026"});
    QVERIFY2(run.err.contains(QStringLiteral("sondern der jährliche (Heiligabend); ihn beendet "
                                             "'holiday delete 24.12. --yearly --from-year 2026'")),
             qPrintable(run.err));

    // Ended from 2028 on, 2026 keeps it; without a year it goes wholly.
    run = expect(db, 0, {"holiday", "delete", "24.12.", "--yearly", "--from-year", "2028"});
    QCOMPARE(run.out,
             QStringLiteral("Jährlicher Betriebsfeiertag 24.12. (Heiligabend) gilt bis "
                            "2027\n"));
    // The yearly holiday now holds until 2027: gone in 2028, kept in 2026.
    QCOMPARE(calendar(2028).holidayOn(QDate(2028, 12, 24)), Holiday::None);
    QCOMPARE(calendar(2026).holidayOn(QDate(2026, 12, 24)), Holiday::CompanyHalf);
    expect(db, 0, {"holiday", "delete", "24.12.", "--yearly"});
    QCOMPARE(calendar(2026).holidayOn(QDate(2026, 12, 24)), Holiday::None);
    // Nothing is left to delete.
    expect(db, 1, {"holiday", "delete", "24.12.", "--yearly"});

    // Mariä Himmelfahrt at a Bavarian place from 2027: a public holiday there, marked as one
    // that only some places keep; Thuringia's Fronleichnam is none of Bavaria's to choose.
    run = expect(db, 2, {"settings", "--place", "fronleichnam", "--from-year", "2027"});
    QVERIFY2(run.err.contains(QStringLiteral("'fronleichnam' ist in BY keiner")),
             qPrintable(run.err));
    expect(db, 0, {"settings", "--place", "mariae-himmelfahrt", "--from-year", "2027"});
    QCOMPARE(calendar(2026).holidayOn(QDate(2026, 8, 14)), Holiday::None);
    // 15 August 2027 is a Sunday, and the Monday after it is no holiday.
    QCOMPARE(calendar(2027).holidayOn(QDate(2027, 8, 16)), Holiday::None);
    QCOMPARE(calendar(2028).holidayOn(QDate(2028, 8, 15)), Holiday::Public);
    QCOMPARE(calendar(2028).holidayName(QDate(2028, 8, 15)), QStringLiteral("Mariä Himmelfahrt"));
    // From 2027 on only: 2026 has no holiday on either day.
    QCOMPARE(calendar(2026).holidayOn(QDate(2026, 8, 15)), Holiday::None);
    run = expect(db, 0, {"holiday", "list", "--year", "2028"});
    QVERIFY2(run.out.contains(QStringLiteral("Di 15.08.2028\tMariä Himmelfahrt\tgesetzlich (BY, "
                                             "Gemeinden mit überwiegend katholischer "
                                             "Bevölkerung)\n")),
             qPrintable(run.out));
    // A company holiday on it counts nothing.
    run = expect(db, 1, {"holiday", "add", "15.08.2028", "Betriebsausflug"});
    QVERIFY2(run.err.contains(QStringLiteral("ist schon gesetzlicher Feiertag")),
             qPrintable(run.err));
}

QTEST_MAIN(tst_AccountDb)
#include "tst_account_db.moc"
