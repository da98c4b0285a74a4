/*
 * Tests the office side of the time clock. Each test function builds its own TestDatabase, mostly
 * filled by the Month fixture, and then works on it in one of several ways: it builds month
 * reports and reads them as CSV, as PDF text through pdftotext, or as command-line text; it
 * changes records through Closing, Correction and AuditTrail::change; or it runs
 * zeiterfassung-admin in this process through runTool. Every change carries a ChangeContext
 * holding the office user and a clock reading, and tests that need another "now" or a side effect
 * pass their own. Expected texts are German and are compared exactly or by containment, after %1
 * and %2 placeholders are replaced by fixture record IDs. Some tests skip on Windows or run only
 * on PostgreSQL, where a network connection can be lost.
 */
#include "data/Configuration.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/WallClock.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"
#include "office/records/Bookings.h"
#include "office/records/Closing.h"
#include "office/records/Correction.h"
#include "office/records/OpenRecords.h"
#include "office/records/Presence.h"
#include "office/reports/CsvExport.h"
#include "office/reports/MonthReport.h"
#include "office/reports/PdfTimesheet.h"
#include "support/CuttingProxy.h"
#include "support/MachineTimeZone.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>
#include <QtTest/QTest>

using TestSupport::at;
using TestSupport::dbOptions;
using TestSupport::TestDatabase;
using TestSupport::ToolRun;
using TestSupport::ZeitenRow;

namespace {

// The moment the office treats as now, built once and shared by every test and every context().
// The expectations below put it at Tue 10.03.2026 09:00: Anna's record opened Mon 09.03 at 08:00
// is 25 hours old, and a departure at 09:01 is refused as lying in the future.
const QDateTime now = TestSupport::officeNow();

// The ChangeContext that changes and runTool use unless a test passes its own. Change tests expect
// its user in the trail's benutzer column and zeiterfassung-admin in the programm column.
ChangeContext context()
{
    return TestSupport::officeContext();
}

// A month as the clock leaves it. Departures travel to the database as decimal numbers of 15
// significant digits, so they lie a few microseconds off their minute, as the clock's do.
struct Month
{
    // Employee IDs returned by addEmployee. Dora's ID is not kept, because no fixture record is
    // hers; tests that need it read it from the mitarbeiter table.
    int anna = 0;
    int bob = 0;
    int carl = 0;
    int annaMorning = 0; // 2 March, 08:00-12:00
    int annaForgotten = 0; // 9 March, 08:00, never closed: the clock blocks Anna on the 10th
    int annaShortBreak = 0; // 5 March, 11:10-15:30
    int bobToday = 0; // 10 March, 08:30, open: Bob is in
    int carlOlderOpen = 0; // 4 March, open, but a later record of Carl's is closed
    int carlShort = 0; // 5 March, 10:00-12:00, Carl's only record that day

    // Employees are added first, so every record's maid already exists. Tests name the record IDs
    // kept below through %1 and %2 placeholders and data rows, and the trail rows later expect
    // Anna's maid to read 1.
    explicit Month(TestDatabase &db)
    {
        anna = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"),
                              QStringLiteral("Berg"));
        bob = db.addEmployee(QStringLiteral("bob"), QStringLiteral("Bert"), QStringLiteral("Ohm"));
        carl = db.addEmployee(QStringLiteral("carl"), QStringLiteral("Carl"),
                              QStringLiteral("Zahn"));
        db.addEmployee(QStringLiteral("dora"), QStringLiteral("Dora"), QStringLiteral("Abel"));

        // A closed record has anwesend false and a departure passed through a 15-significant-digit
        // text. For example, at("2026-03-02 12:00") comes back a few microseconds off the minute,
        // so the report and trail code must round it to show 12:00.
        const auto closed = [&](int maid, const QString &kommt, const QString &geht) {
            ZeitenRow row;
            row.maid = maid;
            row.anwesend = false;
            row.zeitkommt = at(kommt);
            // The arrival is stored exactly; only the departure goes through the text round trip.
            // The "same times" refusal and correctKeepsTheOldValues therefore test only the
            // departure's rounding.
            row.zeitgeht = QString::number(at(geht), 'g', 15).toDouble();
            return db.addZeiten(row);
        };
        // An open record has anwesend true, and its zeitgeht is never set.
        const auto open = [&](int maid, const QString &kommt) {
            ZeitenRow row;
            row.maid = maid;
            row.anwesend = true;
            row.zeitkommt = at(kommt);
            return db.addZeiten(row);
        };
        // Falls in February, so the March report and its totals leave it out, while bookings()
        // with an empty filter still counts it among its 15 rows.
        closed(anna, "2026-02-27 08:00", "2026-02-27 16:00"); // another month
        // A normal day: 8 hours with half an hour's break.
        annaMorning = closed(anna, "2026-03-02 08:00", "2026-03-02 12:00");
        closed(anna, "2026-03-02 12:30", "2026-03-02 16:30");
        // Two arrivals ten minutes apart: no break that counts, 8:20 worked.
        closed(anna, "2026-03-05 07:00", "2026-03-05 11:00");
        annaShortBreak = closed(anna, "2026-03-05 11:10", "2026-03-05 15:30");
        // Over ten hours in one go.
        closed(anna, "2026-03-06 06:00", "2026-03-06 17:30");
        annaForgotten = open(anna, "2026-03-09 08:00");

        // With the next record: 09:00-13:00 plus 13:45-17:00 gives 4:00 + 3:15 = 7,25 hours, with
        // a break of 0,75.
        closed(bob, "2026-03-02 09:00", "2026-03-02 13:00");
        closed(bob, "2026-03-02 13:45", "2026-03-02 17:00");
        // Arrived in February: the night counts there.
        closed(bob, "2026-02-28 22:00", "2026-03-01 06:00");
        bobToday = open(bob, "2026-03-10 08:30");

        // Carl's open record on the 4th is followed by his closed record on the 5th. That is why
        // openRecords expects it to be from another day but not to block the clock.
        carlOlderOpen = open(carl, "2026-03-04 10:00");
        carlShort = closed(carl, "2026-03-05 10:00", "2026-03-05 12:00");
        // A night: the departure lies on the next day.
        closed(carl, "2026-03-06 22:00", "2026-03-07 06:00");
        // Starts on 1 April, so the March report stops before it; only the unfiltered bookings
        // list counts it.
        closed(carl, "2026-04-01 00:00", "2026-04-01 06:00"); // another month
    }
};

// The month's totals follow the day's columns, each in a cell of its own; without an account
// its totals stay empty.
const QString noTotals = QStringLiteral(";;;;;;;;;;;;;;;;;;;;;;");
// The header has 36 cells: 14 day columns up to Hinweise, then 22 month columns. A day row ends at
// Hinweise, and noTotals adds 22 empty cells. A sum row fills the first four month cells (working
// days, days with a note, open records, corrected days), and these 18 semicolons add the other 18,
// empty.
const QString noAccount = QStringLiteral(";;;;;;;;;;;;;;;;;;");

// The expected March file in line order: the header, then for Anna, Bob and Carl in that order
// their day rows and a Summe row. Dora has no March records and gets no rows. Anna's counts, for
// example, are 3 working days (02, 05 and 06), 3 days with a note (05, 06 and the open 09), 1 open
// record and 0 corrected days.
const QStringList expectedCsv {
    QStringLiteral("Mitarbeiter;Anmeldename;Datum;Kommt;Geht;Arbeitszeit (Std);Pause (Std);"
                   "Pausenabzug (Std);Gezählt (Std);Soll (Std);Ist (Std);Saldo "
                   "(Std);Abwesenheit/Feiertag;Hinweise;Arbeitstage;Tage "
                   "mit Hinweis;Offene Datensätze;Korrigierte Tage;Übertrag (Std);Saldo gesamt "
                   "(Std);Urlaub im Monat (Tage);Urlaub im Jahr (Tage);Resturlaub (Tage);Krank "
                   "(Tage);Sonderurlaub (Tage);Freizeitausgleich (Tage);Nachtarbeit (Std);"
                   "Sonntagsarbeit (Std);Feiertagsarbeit (Std);Tage mit Ruhezeit unter 11 Std;"
                   "Unbezahlter Urlaub (Tage);Mutterschutz (Tage);Elternzeit (Tage);"
                   "Dienstreise (Tage);Berufsschule (Tage);Stunden abwesend (Std)"),
    "Anna Berg;anna;02.03.2026;08:00;16:30;8,00;0,50;0,00;8,00;;;;;" + noTotals,
    "Anna Berg;anna;05.03.2026;07:00;15:30;8,33;0,00;0,00;8,33;;;;;Pause unter 30 Min" + noTotals,
    "Anna Berg;anna;06.03.2026;06:00;17:30;11,50;0,00;0,00;11,50;;;;;über 10 Std, Pause unter 45 "
    "Min"
        + noTotals,
    "Anna Berg;anna;09.03.2026;08:00;;0,00;0,00;0,00;0,00;;;;;offen" + noTotals,
    "Anna Berg;anna;;;;27,83;;0,00;27,83;;;;;Summe März 2026;3;3;1;0" + noAccount,
    "Bert Ohm;bob;02.03.2026;09:00;17:00;7,25;0,75;0,00;7,25;;;;;" + noTotals,
    "Bert Ohm;bob;10.03.2026;08:30;;0,00;0,00;0,00;0,00;;;;;offen" + noTotals,
    "Bert Ohm;bob;;;;7,25;;0,00;7,25;;;;;Summe März 2026;1;1;1;0" + noAccount,
    "Carl Zahn;carl;04.03.2026;10:00;;0,00;0,00;0,00;0,00;;;;;offen" + noTotals,
    "Carl Zahn;carl;05.03.2026;10:00;12:00;2,00;0,00;0,00;2,00;;;;;" + noTotals,
    "Carl Zahn;carl;06.03.2026;22:00;07.03.2026 06:00;8,00;0,00;0,00;8,00;;;;;Pause unter 30 Min"
        + noTotals,
    "Carl Zahn;carl;;;;10,00;;0,00;10,00;;;;;Summe März 2026;2;2;1;0" + noAccount,
};

// The timesheet as pdftotext reads it, in its layout: what people see, without screenshots.
QString pdfText(const MonthReportData &report,
                MonthReport::Changes changes = MonthReport::Changes::Marked)
{
    // pdftotext is looked up on the PATH. When it is missing the test fails with a Failure instead
    // of passing without reading anything.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        throw Failure(QStringLiteral("pdftotext (poppler-utils) is missing"));
    // The temporary directory is removed when pdfText returns, and the PDF with it; only the
    // extracted text leaves the function.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timesheet.pdf"));
    PdfTimesheet::write(path, report, changes);
    QProcess process;
    // -layout keeps each table row on one line with its cells separated by spaces, which the
    // tests' \s+ patterns rely on. The "-" argument sends the text to standard output instead of a
    // file.
    process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits at most 30 seconds. A timeout and a nonzero exit code both throw, so a broken PDF
    // cannot yield an empty text that later checks would misread.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw Failure(QStringLiteral("pdftotext failed on the timesheet"));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Finds one fixture row by reading all of zeiten and matching the ID. It throws Failure when no
// row has that ID, for example after a delete.
ZeitenRow rowOf(TestDatabase &db, int id)
{
    const QList<ZeitenRow> rows = db.zeiten();
    for (const ZeitenRow &row : rows)
        if (row.id == id)
            return row;
    throw Failure(QStringLiteral("no fixture row %1").arg(id));
}

// Runs zeiterfassung-admin in this process.
ToolRun runTool(const QStringList &arguments, const ChangeContext &changeContext = context())
{
    // The returned ToolRun holds the exit status and the text written to standard output and
    // standard error. Tests compare out when the status is 0 and err otherwise.
    return TestSupport::runAdmin(arguments, changeContext);
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot named X_data supplies rows
// for X, which then runs once per row, each run with its own TestDatabase.
class tst_Office : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test function.
    void initTestCase() { ZE_INIT_ENGINE(); }
    void reportCsvCellByCell();
    void reportForOneEmployee();
    void reportPdf();
    void daysTheOfficeChangedAreMarked();
    void openRecordsAndPresence();
    void closeBooksTheDepartureWithAuditRows();
    void correctKeepsTheOldValues();
    void refusals_data();
    void refusals();
    void noChangeWithoutItsAuditRow();
    void bookings();
    void employeeRefusals_data();
    void employeeRefusals();
    void commandLine_data();
    void commandLine();
    void commandsReadTheIni();
    void openAndPresentHeedTheNightShift();
    void reportInTheCompanyZone_data();
    void reportInTheCompanyZone();
    void timesInTheSkippedHour();
    void changesOutsideTheOffice_data();
    void changesOutsideTheOffice();
    void historyOfADeletedRecord();
    void storedTextsArePrintedSafely();
    void newRecordUnderANote();
    void auditTrailOnlyGrows();
    void idsBeyond32BitsAreRefused_data();
    void idsBeyond32BitsAreRefused();
    void commandsOpenADroppedConnectionAgain_data();
    void commandsOpenADroppedConnectionAgain();
    void changeWhoseCommitAnswerWasLostIsNotRepeated_data();
    void changeWhoseCommitAnswerWasLostIsNotRepeated();
    void namesSortAsGermanReadersDo();
};

// Writes the March report to a file and compares it with expectedCsv cell by cell, so a failure
// names the exact line and column. The file name contains an umlaut, and any date in March selects
// the month: the 17th gives the same report as the 1st.
void tst_Office::reportCsvCellByCell()
{
    TestDatabase db;
    const Month month(db);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("März.csv"));
    CsvExport::write(path, MonthReport::build(db.connection(), QDate(2026, 3, 17)));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Without these three bytes, spreadsheet programs read the umlauts in the header and the names
    // in a legacy code page.
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "a spreadsheet needs the byte order mark for UTF-8");
    QVERIFY(bytes.endsWith("\r\n"));
    // mid(3) drops the byte order mark before decoding. Splitting on CRLF leaves one empty string
    // after the final line ending, which is why the next line expects one more line than
    // expectedCsv has.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), expectedCsv.size() + 1);
    for (int i = 0; i < expectedCsv.size(); ++i) {
        // Splitting on ';' works because no expected cell contains a semicolon. A difference in
        // cell count fails before the per-cell loop, which would otherwise read past the shorter
        // list.
        const QStringList cells = lines.at(i).split(QLatin1Char(';'));
        const QStringList expected = expectedCsv.at(i).split(QLatin1Char(';'));
        QCOMPARE(cells.size(), expected.size());
        for (int c = 0; c < cells.size(); ++c) {
            if (cells.at(c) != expected.at(c))
                QFAIL(qPrintable(QStringLiteral("line %1, column %2: '%3', expected '%4'")
                                     .arg(i + 1)
                                     .arg(c + 1)
                                     .arg(cells.at(c), expected.at(c))));
        }
    }
}

// Checks three cases of report selection. A named employee gets exactly one EmployeeMonth even
// without records, a record belongs to the month of its arrival, and an unknown login name is
// refused with the exact German message.
void tst_Office::reportForOneEmployee()
{
    TestDatabase db;
    const Month month(db);
    // Dora has no records; named, she still gets her (empty) month.
    const MonthReportData dora
        = MonthReport::build(db.connection(), QDate(2026, 3, 1), QStringLiteral("dora"));
    QCOMPARE(dora.employees.size(), 1);
    QCOMPARE(dora.employees.first().employee.logon, QStringLiteral("dora"));
    QVERIFY(dora.employees.first().days.isEmpty());

    // A record belongs to the day of its arrival.
    const MonthReportData february
        = MonthReport::build(db.connection(), QDate(2026, 2, 1), QStringLiteral("bob"));
    // Bob's record from 28.02 22:00 to 01.03 06:00 counts all 8 hours in February, although its
    // departure lies in March.
    QCOMPARE(february.employees.first().workedMinutes, 8 * 60);

    try {
        // Reaching the QFAIL on the next line would mean build returned a report for a login that
        // no employee has.
        MonthReport::build(db.connection(), QDate(2026, 3, 1), QStringLiteral("nobody"));
        QFAIL("an unknown login name was taken");
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(),
                 QStringLiteral("Kein Mitarbeiter hat den Anmeldenamen 'nobody'"));
    }
}

void tst_Office::reportPdf()
{
#ifdef Q_OS_WIN
    QSKIP("pdftotext, which reads the timesheet here, is a Linux program");
#endif
    TestDatabase db;
    const Month month(db);
    // An unfiltered March report, so it holds only the three employees with records.
    const QString text = pdfText(MonthReport::build(db.connection(), QDate(2026, 3, 1)));
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last one, leaving exactly one piece per page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3); // one per employee with records
    const QStringList names {"Anna Berg (anna)", "Bert Ohm (bob)", "Carl Zahn (carl)"};
    // The same sums as in the CSV, given both as decimal hours and as h:mm. For example, Anna's
    // 27,83 hours are 27:50.
    const QStringList totals {"27,83 Std (27:50)", "7,25 Std (7:15)", "10,00 Std (10:00)"};
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages.at(i).contains(QStringLiteral("Stundenzettel März 2026")),
                 qPrintable(pages.at(i)));
        QVERIFY2(pages.at(i).contains(names.at(i)), qPrintable(pages.at(i)));
        // \s+ accepts whatever spacing the layout puts between the label and its value. The total
        // is escaped because its parentheses would otherwise be read as a regex group.
        QVERIFY2(
            pages.at(i).contains(QRegularExpression(QStringLiteral("Summe Arbeitszeit\\s+")
                                                    + QRegularExpression::escape(totals.at(i)))),
            qPrintable(pages.at(i)));
    }
    // The notes wrap in their narrow column.
    QVERIFY2(pages.at(0).contains(
                 QRegularExpression(QStringLiteral("über 10 Std, Pause unter 45\\s+Min"))),
             qPrintable(pages.at(0)));
    // Carl's departure on the day after his arrival is printed as day, month and time, without the
    // year.
    QVERIFY(pages.at(2).contains(QStringLiteral("07.03. 06:00")));
    // A day row starts with the date, the weekday abbreviation and the arrival; here Friday 06.03
    // at 06:00.
    QVERIFY2(
        pages.at(0).contains(QRegularExpression(QStringLiteral("06\\.03\\.2026\\s+Fr\\s+06:00"))),
        qPrintable(pages.at(0)));
    // A month without records says so.
    QVERIFY(pdfText(MonthReport::build(db.connection(), QDate(2026, 12, 1)))
                .contains(QStringLiteral("Keine Buchungen im Dezember 2026")));
}

// Makes five office changes, each with a reason, and one hand edit without a reason. It then
// checks that exactly the days touched by the reasoned changes are marked in the day table, in the
// CSV with its change list, on the command line and in the PDF.
void tst_Office::daysTheOfficeChangedAreMarked()
{
#ifdef Q_OS_WIN
    QSKIP("pdftotext, which reads the timesheet here, is a Linux program");
#endif
    TestDatabase db;
    const Month month(db);
    const QSqlDatabase connection = db.connection();
    // The office closes, corrects, adds, deletes and moves a record, each with its reason.
    Closing(connection, context())
        .close(month.annaForgotten, at("2026-03-09 17:00"), QStringLiteral("vergessen"));
    Correction(connection, context())
        .correct(month.annaMorning, at("2026-03-02 07:45"), std::nullopt, QStringLiteral("Zettel"));
    // AuditTrail::change runs the lambda as one office change under the given reason. Its trail
    // rows then carry that reason, just as those of Closing and Correction do.
    AuditTrail::change(connection, context(), QStringLiteral("nachgetragen"), [&] {
        // ZeitenRow is filled by position: id 0, maid, anwesend, arrival, departure. This is a
        // closed record for Bob on 03.03.
        db.addZeiten(
            ZeitenRow {0, month.bob, false, at("2026-03-03 08:00"), at("2026-03-03 16:00")});
    });
    AuditTrail::change(connection, context(), QStringLiteral("doppelt"), [&] {
        // Deleting carlShort leaves Carl's 05.03 without any record. The expectation below still
        // lists that day and marks it.
        db.execute(QStringLiteral("delete from zeiten where id=?"), {month.carlShort});
    });
    // Moves the arrival of Carl's open record from 04.03 10:00 to 03.03 10:00 and gives no
    // departure, so the record stays open.
    Correction(connection, context())
        .correct(month.carlOlderOpen, at("2026-03-03 10:00"), std::nullopt,
                 QStringLiteral("Tag verwechselt"));
    // A change without a reason (by hand, with psql) is in the trail but marks nothing.
    db.execute(QStringLiteral("update zeiten set zeitgeht=zeitgeht+1.0/24 where id=?"),
               {month.annaShortBreak});

    const MonthReportData report = MonthReport::build(connection, QDate(2026, 3, 1));
    QStringList marked;
    for (const EmployeeMonth &employee : report.employees) {
        for (const DayRow &day : employee.days) {
            // Collects only days flagged corrected, in the form "logon dd.mm.yyyy", in the
            // report's order of employees and days.
            if (day.corrected)
                marked << employee.employee.logon + QLatin1Char(' ')
                        + OfficeTime::dateText(day.date, OfficeTime::DateForm::Numeric);
        }
    }
    // Carl's record moved from the 4th to the 3rd marks both days; his deleted duplicate
    // leaves the 5th without records, still shown and marked.
    QCOMPARE(marked,
             QStringList({"anna 02.03.2026", "anna 09.03.2026", "bob 03.03.2026", "carl 03.03.2026",
                          "carl 04.03.2026", "carl 05.03.2026"}));

    // Changes::Listed appends the change table to the day table; mid(3) skips the byte order mark
    // before splitting.
    const QStringList csv
        = QString::fromUtf8(CsvExport::render(report, MonthReport::Changes::Listed).mid(3))
              .split(QStringLiteral("\r\n"));
    for (const QString &line :
         {"Carl Zahn;carl;03.03.2026;10:00;;0,00;0,00;0,00;0,00;;;;;offen, korrigiert" + noTotals,
          "Carl Zahn;carl;04.03.2026;;;0,00;0,00;0,00;0,00;;;;;korrigiert" + noTotals,
          "Carl Zahn;carl;05.03.2026;;;0,00;0,00;0,00;0,00;;;;;korrigiert" + noTotals,
          "Carl Zahn;carl;;;;8,00;;0,00;8,00;;;;;Summe März 2026;1;2;1;3" + noAccount,
          // The list of changes, a table of its own after an empty line.
          QStringLiteral("Mitarbeiter;Anmeldename;Datum;Datensatz;Geändert am;Von;Änderung;Grund")})
        QVERIFY2(csv.contains(line), qPrintable(line));
    // The author text in the trail. On SQLite it holds the user and the program; on a server it
    // also holds the database role that clusterAccess names.
    const QString who = db.engine() == Database::Engine::SQLite
        ? QStringLiteral("ilka (zeiterfassung-admin)")
        : QStringLiteral("ilka (zeiterfassung-admin, Rolle %1)")
              .arg(TestSupport::clusterAccess().role);
    // When the office changed a record, as its last row of the trail says.
    const auto changed = [&](int id) {
        // Formats the moment of the record's last trail row on the office clock, as the "Geändert
        // am" column prints it. Taking last() gives the latest change when a record has several
        // rows.
        return TestSupport::officeMomentText(
            db, AuditTrail::history(connection, id).last().zeitpunktUtc);
    };
    // A deleted record is listed under the day of its old arrival, with its old values and its
    // reason. In the template, %1 is the record ID, %2 the author and %3 the moment.
    QVERIFY2(csv.contains(QStringLiteral("Carl Zahn;carl;05.03.2026;%1;%3;%2;"
                                         "Datensatz von Carl Zahn (carl) gelöscht, Kommt war Do "
                                         "05.03.2026 10:00, Geht war Do 05.03.2026 12:00, "
                                         "Datensatz war geschlossen;doppelt")
                              .arg(month.carlShort)
                              .arg(who)
                              .arg(changed(month.carlShort))),
             qPrintable(csv.join(QLatin1Char('\n'))));
    QVERIFY(csv.contains(QStringLiteral("Anna Berg;anna;02.03.2026;%1;%3;%2;"
                                        "Kommt: Mo 02.03.2026 08:00 -> Mo 02.03.2026 07:45;Zettel")
                             .arg(month.annaMorning)
                             .arg(who)
                             .arg(changed(month.annaMorning))));
    // Without the list, the file is the day table alone.
    QVERIFY(!CsvExport::render(report).contains("Geändert am"));

    // The command line lists the changes by day; the timesheet too.
    const ToolRun run
        = runTool(QStringList {"report", "--month", "3.2026", "--employee", "carl", "--changes"}
                  + dbOptions(db));
    QCOMPARE(run.status, 0);
    // The moved record is listed under its new day, Tue 03.03, with its old and new arrival and
    // its reason.
    QVERIFY2(run.out.contains(QStringLiteral("  Änderungen des Büros:\n    Di 03.03.2026\t"
                                             "Datensatz %1\t%3\t%2\t"
                                             "Kommt: Mi 04.03.2026 10:00 -> Di 03.03.2026 10:00\t"
                                             "Tag verwechselt\n")
                                  .arg(month.carlOlderOpen)
                                  .arg(who)
                                  .arg(changed(month.carlOlderOpen))),
             qPrintable(run.out));
    const QString pdf = pdfText(report, MonthReport::Changes::Listed);
    QVERIFY2(pdf.contains(QStringLiteral("Änderungen des Büros")), qPrintable(pdf));
    // Carl's 05.03, emptied by the delete, prints zero durations and the note korrigiert.
    QVERIFY2(pdf.contains(QRegularExpression(QStringLiteral(
                 "05\\.03\\.2026\\s+Do\\s+0:00\\s+0:00\\s+0:00\\s+0:00\\s+korrigiert"))),
             qPrintable(pdf));
    QVERIFY2(pdf.contains(QStringLiteral("Grund: doppelt")), qPrintable(pdf));
    // Carl's count of corrected days, 3, appears in the PDF too.
    QVERIFY2(pdf.contains(QRegularExpression(QStringLiteral("Korrigierte Tage\\s+3"))),
             qPrintable(pdf));
}

void tst_Office::openRecordsAndPresence()
{
    TestDatabase db;
    const Month month(db);
    // Lists every open record relative to now, 10.03 09:00.
    const QVector<OpenRecord> open = OpenRecords::list(db.connection(), now);
    QCOMPARE(open.size(), 3);
    // Oldest first. Carl's is from another day, but his later record is closed, so the
    // clock does not see it; Anna's is her latest and blocks the clock.
    QCOMPARE(open.at(0).record.id, month.carlOlderOpen);
    // From 04.03, not from today. It still does not block the clock, because Carl's later record
    // is closed.
    QVERIFY(open.at(0).fromOtherDay);
    QVERIFY(!open.at(0).blocksClock);
    QCOMPARE(open.at(1).record.id, month.annaForgotten);
    QCOMPARE(open.at(1).employee.name(), QStringLiteral("Anna Berg"));
    QVERIFY(open.at(1).blocksClock);
    // From 09.03 08:00 to 10.03 09:00 is 24 + 1 = 25 hours, counted in minutes.
    QCOMPARE(open.at(1).ageMinutes, 25 * 60);
    QCOMPARE(open.at(2).record.id, month.bobToday);
    QVERIFY(!open.at(2).fromOtherDay);
    QVERIFY(!open.at(2).blocksClock);

    // Of the three open records only Bob's, opened today at 08:30, is expected to count as
    // present.
    const QVector<OpenRecord> present = Presence::present(db.connection(), now);
    QCOMPARE(present.size(), 1);
    QCOMPARE(present.first().employee.logon, QStringLiteral("bob"));

    // Anna has left today: her forgotten record blocks no clock any more, the office still
    // has to close it.
    EmployeeChanges(db.connection(), context())
        .leave(month.anna, QDate(2026, 3, 10), QStringLiteral("Kündigung"));
    const ToolRun run = runTool(QStringList {"open"} + dbOptions(db));
    QCOMPARE(run.status, 0);
    // The listing's columns are record ID, logon, name, arrival, age as h:mm, and state.
    QVERIFY2(run.out.contains(QStringLiteral("%1\tanna\tAnna Berg\tMo 09.03.2026 08:00\t25:00\t"
                                             "ausgetreten\n")
                                  .arg(month.annaForgotten)),
             qPrintable(run.out));
}

void tst_Office::closeBooksTheDepartureWithAuditRows()
{
    TestDatabase db;
    const Month month(db);
    // The reason has blanks on both sides; every trail row below expects it trimmed.
    Closing(db.connection(), context())
        .close(month.annaForgotten, at("2026-03-09 17:00"), QStringLiteral(" vergessen "));

    const ZeitenRow row = rowOf(db, month.annaForgotten);
    QCOMPARE(row.anwesend, QVariant(false));
    QCOMPARE(row.zeitgeht.toDouble(), at("2026-03-09 17:00"));

    // Two trail rows for one close: the departure first, with a null old value, then the presence
    // flag going from ja to nein.
    const QVector<AuditEntry> history = AuditTrail::history(db.connection(), month.annaForgotten);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).spalte, QStringLiteral("Zeitgeht"));
    QVERIFY(history.at(0).alterWert.isNull());
    QCOMPARE(history.at(0).neuerWert, QStringLiteral("2026-03-09 17:00:00"));
    QCOMPARE(history.at(1).spalte, QStringLiteral("Anwesend"));
    QCOMPARE(history.at(1).alterWert, QStringLiteral("ja"));
    QCOMPARE(history.at(1).neuerWert, QStringLiteral("nein"));
    // Every row of the change carries the same reason, user and program, and a moment that
    // isOfficeMoment accepts.
    for (const AuditEntry &entry : history) {
        QCOMPARE(entry.grund, QStringLiteral("vergessen"));
        QCOMPARE(entry.benutzer, QStringLiteral("ilka"));
        QVERIFY(TestSupport::isOfficeMoment(db, entry.zeitpunktUtc));
        QCOMPARE(entry.programm, QStringLiteral("zeiterfassung-admin"));
    }

    // The day now counts: 9 hours without a break.
    const MonthReportData report
        = MonthReport::build(db.connection(), QDate(2026, 3, 1), QStringLiteral("anna"));
    // The last day is 09.03, since Anna has no March record after the 9th.
    const DayRow &day = report.employees.first().days.last();
    QCOMPARE(day.date, QDate(2026, 3, 9));
    // 08:00 to 17:00 is 9 hours without a break. The day therefore gets "Pause unter 30 Min", and
    // because the office closed it, also "korrigiert".
    QCOMPARE(day.workedMinutes, 9 * 60);
    // The office closed it: the day is marked.
    QCOMPARE(day.notes(), QStringList({"Pause unter 30 Min", "korrigiert"}));
}

void tst_Office::correctKeepsTheOldValues()
{
    TestDatabase db;
    const Month month(db);
    // Corrects both times at once. This yields one trail row per changed column, each keeping its
    // old value.
    Correction(db.connection(), context())
        .correct(month.annaMorning, at("2026-03-02 07:45"), at("2026-03-02 12:15"),
                 QStringLiteral("Zettel vom Pförtner"));

    const ZeitenRow row = rowOf(db, month.annaMorning);
    QCOMPARE(row.zeitkommt.toDouble(), at("2026-03-02 07:45"));
    QCOMPARE(row.zeitgeht.toDouble(), at("2026-03-02 12:15"));
    QCOMPARE(row.anwesend, QVariant(false));

    const QVector<AuditEntry> history = AuditTrail::history(db.connection(), month.annaMorning);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).spalte, QStringLiteral("Zeitkommt"));
    QCOMPARE(history.at(0).alterWert, QStringLiteral("2026-03-02 08:00:00"));
    QCOMPARE(history.at(0).neuerWert, QStringLiteral("2026-03-02 07:45:00"));
    // The clock's departure lay microseconds off 12:00; the trail shows the minute it meant.
    QCOMPARE(history.at(1).spalte, QStringLiteral("Zeitgeht"));
    QCOMPARE(history.at(1).alterWert, QStringLiteral("2026-03-02 12:00:00"));
    QCOMPARE(history.at(1).neuerWert, QStringLiteral("2026-03-02 12:15:00"));
    QCOMPARE(history.at(1).grund, QStringLiteral("Zettel vom Pförtner"));
}

void tst_Office::refusals_data()
{
    // Each row is one change that must be refused: close or correct, a fixture record, times in
    // at() form, a reason and the expected message. An empty time means "not given", and %1 in the
    // message becomes the record's ID.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("departure");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");

    QTest::newRow("close a closed record")
        << "close"
        << "annaMorning"
        << ""
        << "2026-03-02 13:00"
        << "r"
        << "Datensatz %1 ist schon geschlossen (Gehen Mo 02.03.2026 12:00)";
    // One minute before the arrival: a departure must not lie before the arrival, even by a
    // minute.
    QTest::newRow("close before the arrival")
        << "close"
        << "annaForgotten"
        << ""
        << "2026-03-09 07:59"
        << "r"
        << "Gehen Mo 09.03.2026 07:59 liegt vor dem Kommen Mo 09.03.2026 08:00";
    // Blanks and a tab count as no reason, like the empty reason further below.
    QTest::newRow("close without a reason") << "close"
                                            << "annaForgotten"
                                            << ""
                                            << "2026-03-09 17:00"
                                            << " \t "
                                            << "Eine Änderung braucht einen Grund";
    // now is 10.03 09:00, so 09:01 lies one minute in the future.
    QTest::newRow("close in the future") << "close"
                                         << "annaForgotten"
                                         << ""
                                         << "2026-03-10 09:01"
                                         << "r"
                                         << "Di 10.03.2026 09:01 liegt in der Zukunft";
    // "none" maps to ID 9999 in refusals().
    QTest::newRow("close an unknown record") << "close"
                                             << "none"
                                             << ""
                                             << "2026-03-09 17:00"
                                             << "r"
                                             << "Es gibt keinen Datensatz mit der ID %1";
    QTest::newRow("correct the departure of an open record")
        << "correct"
        << "annaForgotten"
        << ""
        << "2026-03-09 17:00"
        << "r"
        << "Datensatz %1 ist noch offen: sein fehlendes Gehen wird nachgetragen, indem er "
           "geschlossen wird";
    // The departure is compared with the stored arrival of 08:00.
    QTest::newRow("correct the departure before the arrival")
        << "correct"
        << "annaMorning"
        << ""
        << "2026-03-02 07:00"
        << "r"
        << "Gehen Mo 02.03.2026 07:00 liegt vor dem Kommen Mo 02.03.2026 08:00";
    // Only the arrival is given. It is checked against the stored departure, which prints as 12:00
    // although it lies microseconds off.
    QTest::newRow("correct the arrival after the departure")
        << "correct"
        << "annaMorning"
        << "2026-03-02 12:01"
        << ""
        << "r"
        << "Gehen Mo 02.03.2026 12:00 liegt vor dem Kommen Mo 02.03.2026 12:01";
    // The stored departure lies microseconds off 12:00, yet a departure of 12:00 counts as the
    // same time, so the correction would change nothing.
    QTest::newRow("correct to the same times") << "correct"
                                               << "annaMorning"
                                               << "2026-03-02 08:00"
                                               << "2026-03-02 12:00"
                                               << "r"
                                               << "Datensatz %1 hat diese Zeiten schon";
    QTest::newRow("correct without a reason") << "correct"
                                              << "annaMorning"
                                              << "2026-03-02 07:00"
                                              << ""
                                              << ""
                                              << "Eine Änderung braucht einen Grund";
    // With no time given, there is nothing to correct; the message says so before any other check.
    QTest::newRow("correct nothing")
        << "correct"
        << "annaMorning"
        << ""
        << ""
        << "r"
        << "Nichts zu ändern: weder ein neues Kommen noch ein neues Gehen";
}

void tst_Office::refusals()
{
    QFETCH(QString, action);
    QFETCH(QString, record);
    QFETCH(QString, arrival);
    QFETCH(QString, departure);
    QFETCH(QString, reason);
    QFETCH(QString, message);

    TestDatabase db;
    const Month month(db);
    // Names other than the two fixture records fall back to 9999.
    const int id = record == "annaMorning" ? month.annaMorning
        : record == "annaForgotten"        ? month.annaForgotten
                                           : 9999;
    // A snapshot of all records. After the refusal they must compare equal, and the record must
    // have no trail rows, so a refused change writes nothing at all.
    const QList<ZeitenRow> before = db.zeiten();
    try {
        if (action == "close") {
            Closing(db.connection(), context()).close(id, at(departure), reason);
        } else {
            // An unset optional means that side is left as it is.
            std::optional<double> kommt;
            std::optional<double> geht;
            if (!arrival.isEmpty())
                kommt = at(arrival);
            if (!departure.isEmpty())
                geht = at(departure);
            Correction(db.connection(), context()).correct(id, kommt, geht, reason);
        }
        QFAIL("the change was taken");
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(),
                 QString(message).replace(QLatin1String("%1"), QString::number(id)));
    }
    QCOMPARE(db.zeiten(), before);
    QVERIFY(AuditTrail::history(db.connection(), id).isEmpty());
}

void tst_Office::noChangeWithoutItsAuditRow()
{
    TestDatabase db;
    const Month month(db);
    // An audit table that cannot take the rows: the departure must not be stored either.
    // The employees' own view on PostgreSQL rests on the table: it goes with it.
    db.execute(QStringLiteral("drop table Aenderungen%1")
                   .arg(db.engine() == Database::Engine::PostgreSQL ? QStringLiteral(" cascade")
                                                                    : QString()));
    // The replacement table has only an id column, so writing audit rows fails. Both changes must
    // then throw and leave zeiten equal to the snapshot: the record update and its trail rows
    // succeed or fail together.
    db.execute(QStringLiteral("create table Aenderungen (id integer)"));
    const QList<ZeitenRow> before = db.zeiten();
    try {
        Closing(db.connection(), context())
            .close(month.annaForgotten, at("2026-03-09 17:00"), QStringLiteral("vergessen"));
        QFAIL("the record was closed without its audit row");
    } catch (const Failure &) {
    }
    QCOMPARE(db.zeiten(), before);
    try {
        Correction(db.connection(), context())
            .correct(month.annaMorning, at("2026-03-02 07:30"), std::nullopt,
                     QStringLiteral("Zettel"));
        QFAIL("the record was corrected without its audit row");
    } catch (const Failure &) {
    }
    QCOMPARE(db.zeiten(), before);
}

void tst_Office::bookings()
{
    TestDatabase db;
    const Month month(db);
    // Fields left unset do not narrow the search.
    BookingFilter filter;
    filter.logon = QStringLiteral("anna");
    filter.from = QDate(2026, 3, 5);
    filter.to = QDate(2026, 3, 6);
    const QVector<BookedRecord> found = Bookings::list(db.connection(), filter);
    // Anna's records with an arrival from the 5th to the 6th inclusive: two on the 5th and one on
    // the 6th, in arrival order.
    QCOMPARE(found.size(), 3);
    QCOMPARE(OfficeTime::format(found.first().record.zeitkommt),
             QStringLiteral("Do 05.03.2026 07:00"));
    QCOMPARE(OfficeTime::format(found.last().record.zeitkommt),
             QStringLiteral("Fr 06.03.2026 06:00"));
    QCOMPARE(found.last().employee.name(), QStringLiteral("Anna Berg"));

    // An empty filter lists every record of every month: Anna 7, Bob 4 and Carl 4, 15 in all,
    // including February and April.
    QCOMPARE(Bookings::list(db.connection(), {}).size(), 15);
}

void tst_Office::employeeRefusals_data()
{
    // Each row breaks one rule for a new employee. %1 in the message becomes Anna's ID, the holder
    // of the taken login name.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("logon");
    QTest::addColumn<QString>("message");

    QTest::newRow("tab in the first name") << "An\tna"
                                           << "neu"
                                           << "Der Vorname enthält ein Steuerzeichen (Tabulator, "
                                              "Zeilenumbruch)";
    // 128 characters, one more than the limit of 127 the message names.
    QTest::newRow("login name longer than the clock reads")
        << "Neu" << QString(128, QLatin1Char('l'))
        << "Der Anmeldename hat 128 Zeichen; erlaubt sind höchstens 127";
    QTest::newRow("login name ending in a blank")
        << "Neu"
        << "neu "
        << "Der Anmeldename 'neu ' beginnt oder endet mit Leerraum; ein Anmeldename tut das nie";
    QTest::newRow("login name taken") << "Neu"
                                      << "anna"
                                      << "Den Anmeldenamen 'anna' hat schon Anna Berg (ID %1)";
}

void tst_Office::employeeRefusals()
{
    QFETCH(QString, first);
    QFETCH(QString, logon);
    QFETCH(QString, message);

    // The office's own rules, whichever front end gives the texts.
    TestDatabase db;
    const Month month(db);
    // The number of employees before the attempt; a refused add must leave it unchanged.
    const int before = db.scalar(QStringLiteral("select count(*) from mitarbeiter")).toInt();
    // failureOf runs the lambda and returns the message of the Failure it throws.
    QCOMPARE(TestSupport::failureOf([&] {
                 EmployeeChanges(db.connection(), context())
                     .add(first, QStringLiteral("Berg"), logon, QStringLiteral("neu"));
             }),
             QString(message).replace(QLatin1String("%1"), QString::number(month.anna)));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from mitarbeiter")).toInt(), before);
}

void tst_Office::commandLine_data()
{
    // The rows' statuses: 0 means success with the text on standard output, 1 means a refusal by
    // the office's rules or the database, and 2 means an argument error. --help rows need no
    // database.
    QTest::addColumn<QStringList>("arguments"); // %1 is the forgotten record, %2 a closed one
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // a line of standard output, or of standard error

    const auto help = [](const char *command) {
        return QStringList {QString::fromLatin1(command), QStringLiteral("--help")};
    };
    // One --help row per command, each expecting that command's usage line.
    for (const char *command :
         {"open", "close", "correct", "history", "present", "report", "bookings"})
        QTest::newRow(qPrintable(QStringLiteral("%1 --help").arg(command)))
            << help(command) << false << 0
            << QStringLiteral("Aufruf: zeiterfassung-admin %1").arg(command);

    QTest::newRow("close") << QStringList {"close",    "%1",       "--at", "2026-03-09 17:00",
                                           "--reason", "vergessen"}
                           << true << 0 << "Datensatz %1 geschlossen: Gehen Mo 09.03.2026 17:00";
    QTest::newRow("close a closed record")
        << QStringList {"close", "%2", "--at", "2026-03-02 17:00", "--reason", "x"} << true << 1
        << "zeiterfassung-admin close: Datensatz %2 ist schon geschlossen (Gehen Mo 02.03.2026 "
           "12:00)";
    QTest::newRow("close without an ID")
        << QStringList {"close", "--at", "2026-03-09 17:00", "--reason", "x"} << true << 2
        << "zeiterfassung-admin close: Datensatz-ID fehlt; siehe 'zeiterfassung-admin close "
           "--help'";
    // A date without a time is an argument error (status 2), and the message lists both accepted
    // forms.
    QTest::newRow("close with a date only")
        << QStringList {"close", "%1", "--at", "2026-03-09", "--reason", "x"} << true << 2
        << "zeiterfassung-admin close: --at '2026-03-09' ist keine Zeitangabe der Form "
           "TT.MM.JJJJ HH:MM oder JJJJ-MM-TT HH:MM; siehe 'zeiterfassung-admin close --help'";
    // The German form is accepted with a single-digit day and month.
    QTest::newRow("close in the German form")
        << QStringList {"close", "%1", "--at", "9.3.2026 17:00", "--reason", "vergessen"} << true
        << 0 << "Datensatz %1 geschlossen: Gehen Mo 09.03.2026 17:00";
    // A blank --reason value is parsed, then refused by the rule with status 1. A missing --reason
    // option, further below, is an argument error with status 2.
    QTest::newRow("close with a blank reason")
        << QStringList {"close", "%1", "--at", "2026-03-09 17:00", "--reason", " "} << true << 1
        << "zeiterfassung-admin close: Eine Änderung braucht einen Grund (--reason)\n";
    QTest::newRow("correct with a blank reason")
        << QStringList {"correct", "%2", "--arrival", "2026-03-02 07:50", "--reason", "\t"} << true
        << 1 << "zeiterfassung-admin correct: Eine Änderung braucht einen Grund (--reason)\n";
    QTest::newRow("correct the departure of an open record")
        << QStringList {"correct", "%1", "--departure", "2026-03-09 17:00", "--reason", "r"} << true
        << 1
        << "zeiterfassung-admin correct: Datensatz %1 ist noch offen: das fehlende Gehen mit "
           "'close' nachtragen\n";
    // On the command line, naming neither time is an argument error with status 2, while
    // Correction itself throws a Failure (see refusals).
    QTest::newRow("correct nothing")
        << QStringList {"correct", "%2", "--reason", "Zettel"} << true << 2
        << "zeiterfassung-admin correct: --arrival, --departure oder beide angeben";
    QTest::newRow("bookings of a period that ends before it begins")
        << QStringList {"bookings", "--from", "2026-03-06", "--to", "2026-03-05"} << true << 2
        << "zeiterfassung-admin bookings: --from liegt nach --to";
    QTest::newRow("close without a reason")
        << QStringList {"close", "%1", "--at", "2026-03-09 17:00"} << true << 2
        << "zeiterfassung-admin close: Option --reason fehlt; siehe 'zeiterfassung-admin close "
           "--help'";
    // A correction of annaMorning's arrival from 08:00 to 07:50.
    QTest::newRow("correct") << QStringList {"correct",          "%2",       "--arrival",
                                             "2026-03-02 07:50", "--reason", "Zettel"}
                             << true << 0 << "Datensatz %2 korrigiert";
    // An unchanged record's history is only its header line: ID, employee, arrival and departure.
    QTest::newRow("history of an unchanged record")
        << QStringList {"history", "%2"} << true << 0
        << "Datensatz %2\tAnna Berg (anna)\tKommt Mo 02.03.2026 08:00\tGeht Mo 02.03.2026 12:00\n";
    // The age is 25:00, as in openRecordsAndPresence. The record blocks the clock because it is
    // Anna's latest.
    QTest::newRow("open") << QStringList {"open"} << true << 0
                          << "%1\tanna\tAnna Berg\tMo 09.03.2026 08:00\t25:00\tsperrt die Uhr";
    QTest::newRow("present") << QStringList {"present"} << true << 0
                             << "bob\tBert Ohm\tDi 10.03.2026 08:30";
    QTest::newRow("report") << QStringList {"report", "--month", "2026-03", "--employee", "anna"}
                            << true << 0
                            << "  Fr 06.03.2026\t06:00\t17:30\t11:30\tPause 0:00\tAbzug "
                               "0:00\tgezählt 11:30\tüber 10 Std, Pause unter 45 Min\n";
    // 27:50 is Anna's 27,83 hours. Her one open record is the one on 09.03.
    QTest::newRow("report's totals")
        << QStringList {"report", "--month", "3.2026", "--employee", "anna"} << true << 0
        << "  Summe\t27:50 Std\t3 Arbeitstage, 3 Tage mit Hinweis, 1 offener Datensatz\n";
    QTest::newRow("report of a month without records")
        << QStringList {"report", "--month", "12.2026"} << true << 0
        << "Keine Buchungen im Dezember 2026\n";
    // Named with --employee, Dora gets a header and a zero sum although she has no records.
    QTest::newRow("report of an employee without records")
        << QStringList {"report", "--month", "2026-03", "--employee", "dora"} << true << 0
        << "dora\tDora Abel\tMärz 2026\n  Keine Buchungen im März 2026\n  Summe\t0:00 Std";
    QTest::newRow("report of a night: the departure keeps its date")
        << QStringList {"report", "--month", "2026-03", "--employee", "carl"} << true << 0
        << "  Fr 06.03.2026\t22:00\tSa 07.03.2026 06:00\t8:00\tPause 0:00\tAbzug 0:00\tgezählt "
           "8:00\tPause unter 30 Min\n";
    QTest::newRow("report of a month that is none")
        << QStringList {"report", "--month", "2026-13"} << true << 2
        << "zeiterfassung-admin report: --month '2026-13' nennt einen Monat, den es nicht gibt; "
           "siehe 'zeiterfassung-admin report --help'";
    QTest::newRow("bookings of an unknown employee")
        << QStringList {"bookings", "--employee", "nobody"} << true << 1
        << "zeiterfassung-admin bookings: Kein Mitarbeiter hat den Anmeldenamen 'nobody'";
    // A bookings line starts with the record ID, which the expected text leaves out so that any ID
    // matches. Times are in ISO form, and the night's departure keeps its own date.
    QTest::newRow("bookings")
        << QStringList {"bookings",   "--employee", "carl",      "--from",
                        "2026-03-06", "--to",       "2026-03-06"}
        << true << 0 << "\tcarl\tCarl Zahn\t2026-03-06 22:00\t2026-03-07 06:00\tclosed\t0\t0\t\t";
    QTest::newRow("bookings from a German date")
        << QStringList {"bookings", "--employee", "carl",      "--from",
                        "6.3.2026", "--to",       "06.03.2026"}
        << true << 0 << "\tcarl\tCarl Zahn\t2026-03-06 22:00\t2026-03-07 06:00\tclosed\t0\t0\t\t";
    QTest::newRow("bookings from a date that is none")
        << QStringList {"bookings", "--from", "32.3.2026"} << true << 2
        << "zeiterfassung-admin bookings: --from '32.3.2026' nennt einen Tag, den es nicht gibt";
}

void tst_Office::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDatabase);
    QFETCH(int, status);
    QFETCH(QString, output);

    TestDatabase db;
    const Month month(db);
    // Replaces %1 and %2 in each argument with the IDs of annaForgotten and annaMorning. The
    // expected line gets the same replacement below.
    for (QString &argument : arguments)
        argument = argument.replace(QLatin1String("%1"), QString::number(month.annaForgotten))
                       .replace(QLatin1String("%2"), QString::number(month.annaMorning));
    if (withDatabase)
        arguments += dbOptions(db);
    const QString line = QString(output)
                             .replace(QLatin1String("%1"), QString::number(month.annaForgotten))
                             .replace(QLatin1String("%2"), QString::number(month.annaMorning));

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.status, status);
    // On success the line must appear on standard output, otherwise on standard error, where
    // standard output must also stay empty.
    const QString &stream = status == 0 ? run.out : run.err;
    QVERIFY2(stream.contains(line), qPrintable(stream));
    if (status != 0)
        QVERIFY(run.out.isEmpty());
}

void tst_Office::commandsReadTheIni()
{
    TestDatabase db;
    const Month month(db);
    // writeIni writes a configuration file for this database into its directory. The commands
    // below find the database only through --ini.
    const QString ini
        = configurationPathFor(TestSupport::writeIni(db.directory(), db.main(), db.password()));

    const QString id = QString::number(month.annaForgotten);
    // Closes Anna's forgotten record at 16:45, then reads its history through the same file.
    ToolRun run
        = runTool({"close", id, "--ini", ini, "--at", "2026-03-09 16:45", "--reason", "vergessen"});
    QCOMPARE(run.status, 0);
    run = runTool({"history", id, "--ini", ini});
    QCOMPARE(run.status, 0);
    // Time of the change on the company's clock, who (with the database role on a server),
    // what happened, reason.
    const QString who = db.engine() == Database::Engine::SQLite
        ? QStringLiteral("ilka (zeiterfassung-admin)")
        : QStringLiteral("ilka (zeiterfassung-admin, Rolle %1)")
              .arg(TestSupport::clusterAccess().role);
    // The first history line shows the moment (%2), the author (%1), the departure going from
    // empty to 16:45, and the reason. The moment comes from the first trail row.
    QVERIFY2(run.out.contains(QStringLiteral("%2\t%1\tGeht: (leer) -> "
                                             "Mo 09.03.2026 16:45\tvergessen\n")
                                  .arg(who,
                                       TestSupport::officeMomentText(
                                           db,
                                           AuditTrail::history(db.connection(), month.annaForgotten)
                                               .first()
                                               .zeitpunktUtc))),
             qPrintable(run.out));
    // A second line names the event "Gehen gebucht".
    QVERIFY2(run.out.contains(QStringLiteral("\t%1\tGehen gebucht\tvergessen\n").arg(who)),
             qPrintable(run.out));
    run = runTool({"open", "--ini", ini});
    // Once closed, Anna's record no longer blocks the clock, and no other fixture record does.
    QVERIFY(!run.out.contains(QStringLiteral("sperrt die Uhr")));
}

void tst_Office::openAndPresentHeedTheNightShift()
{
    // Dora came at 22:00 and books out in the morning: with the clock's night shift of 12
    // hours from its configuration file, the office sees her as the clock does, present.
    TestDatabase db;
    const Month month(db);
    ZeitenRow night;
    // Month does not keep Dora's ID, so it is read from mitarbeiter.
    night.maid = db.scalar(QStringLiteral("select id from mitarbeiter where logon='dora'"));
    night.anwesend = true;
    night.zeitkommt = at("2026-03-09 22:00");
    const int id = db.addZeiten(night);
    ClockSettings uhr;
    // The clock's night shift of 12 hours, written into the configuration file below.
    uhr.nachtschicht = 12;
    const QString ini = configurationPathFor(TestSupport::writeIni(
        db.directory(), db.main(), db.password(), QStringLiteral("Zeiterfassung"), uhr));

    // From 22:00 on 09.03 to now, 09:00 on 10.03, is 11 hours, within the 12-hour night shift.
    const QString dora
        = QStringLiteral("%1\tdora\tDora Abel\tMo 09.03.2026 22:00\t11:00\t").arg(id);
    ToolRun run = runTool({"open", "--ini", ini});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(dora + QStringLiteral("Nachtschicht\n")), qPrintable(run.out));
    run = runTool({"present", "--ini", ini});
    // With the night shift Dora counts as present. The expected order lists her arrival on the 9th
    // before Bob's 08:30 on the 10th.
    QCOMPARE(run.out,
             QStringLiteral("dora\tDora Abel\tMo 09.03.2026 22:00\n"
                            "bob\tBert Ohm\tDi 10.03.2026 08:30\n"));
    // Named by --db, the database alone knows no night shift.
    run = runTool(QStringList {"open"} + dbOptions(db));
    // Without --ini there are no clock settings, so Dora's record from another day blocks the
    // clock.
    QVERIFY2(run.out.contains(dora + QStringLiteral("sperrt die Uhr\n")), qPrintable(run.out));
    run = runTool(QStringList {"present"} + dbOptions(db));
    QCOMPARE(run.out, QStringLiteral("bob\tBert Ohm\tDi 10.03.2026 08:30\n"));
}

void tst_Office::reportInTheCompanyZone_data()
{
    // Machine zones on both sides of Berlin, plus Berlin itself and UTC.
    QTest::addColumn<QByteArray>("machineZone");
    QTest::newRow("machine in UTC") << QByteArray("UTC");
    QTest::newRow("machine in Berlin") << QByteArray("Europe/Berlin");
    QTest::newRow("machine in Tokyo") << QByteArray("Asia/Tokyo");
    QTest::newRow("machine in New York") << QByteArray("America/New_York");
}

void tst_Office::reportInTheCompanyZone()
{
    QFETCH(QByteArray, machineZone);

    // The company is in Berlin. On the night summer time starts a shift from 01:00 to 05:00
    // on the wall clock lasts three hours, whichever machine makes the report.
    TestDatabase db;
    ZeitenRow night;
    night.maid
        = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    night.anwesend = false;
    // The night Berlin's wall clock goes from 02:00 straight to 03:00: four wall hours from 01:00
    // to 05:00, but three real ones.
    night.zeitkommt = at("2026-03-29 01:00");
    night.zeitgeht = at("2026-03-29 05:00");
    db.addZeiten(night);

    // The report is built under this row's machine zone, and the expected three hours must not
    // depend on it.
    const TestSupport::MachineTimeZone zone(machineZone);
    const MonthReportData report = MonthReport::build(db.connection(), QDate(2026, 3, 1));
    QCOMPARE(report.employees.size(), 1);
    QCOMPARE(report.employees.first().workedMinutes, 3 * 60);
}

void tst_Office::timesInTheSkippedHour()
{
    // A booking at 02:57 on the day summer time starts: the clock on the wall showed it, so
    // the office shows it and audits it, also on a machine where that hour does not exist.
    const TestSupport::MachineTimeZone zone("Europe/Berlin");
    TestDatabase db;
    ZeitenRow row;
    row.maid
        = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    row.anwesend = true;
    row.zeitkommt = at("2026-03-29 02:57");
    const int id = db.addZeiten(row);
    // The office's now, 09:00 Berlin time the same day, so 02:57 lies in the past.
    const QDateTime later(QDate(2026, 3, 29), QTime(9, 0), QTimeZone("Europe/Berlin"));
    // A ChangeContext holds a user and a function returning the clock reading; here it always
    // returns `later`.
    const ChangeContext office {QStringLiteral("ilka"), [later] { return later; }};

    // Each command prints 02:57 in its own form: ISO in bookings, and with the weekday in open.
    for (const auto &[command, shown] :
         {std::pair {QStringLiteral("bookings"), QStringLiteral("\t2026-03-29 02:57\t")},
          std::pair {QStringLiteral("open"), QStringLiteral("\tSo 29.03.2026 02:57\t")}}) {
        const ToolRun run = runTool(QStringList {command} + dbOptions(db), office);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(shown), qPrintable(run.out));
    }
    const QByteArray csv
        = CsvExport::render(MonthReport::build(db.connection(), QDate(2026, 3, 1)));
    QVERIFY2(csv.contains("29.03.2026;02:57;"), csv.constData());

    // 03:30 follows 02:57 on the wall, though the hour between them was skipped.
    Closing(db.connection(), office).close(id, at("2026-03-29 03:30"), QStringLiteral("vergessen"));
    Correction(db.connection(), office)
        .correct(id, at("2026-03-29 02:50"), std::nullopt, QStringLiteral("Zettel"));
    const QVector<AuditEntry> history = AuditTrail::history(db.connection(), id);
    QVERIFY(!history.isEmpty());
    // The last trail row is the correction's. Its old value is 02:57 as the wall showed it, not
    // shifted by the skipped hour.
    QCOMPARE(history.last().spalte, QStringLiteral("Zeitkommt"));
    QCOMPARE(history.last().alterWert, QStringLiteral("2026-03-29 02:57:00"));
    QCOMPARE(history.last().neuerWert, QStringLiteral("2026-03-29 02:50:00"));
}

// The rows of a record's history as "operation column: old -> new".
QStringList changesOf(TestDatabase &db, int id)
{
    QStringList rows;
    const QVector<AuditEntry> history = AuditTrail::history(db.connection(), id);
    for (const AuditEntry &entry : history) {
        // A null value prints as "(none)", while an empty string stays empty; the rows below tell
        // the two apart.
        const auto shown = [](const QString &value) {
            return value.isNull() ? QStringLiteral("(none)") : value;
        };
        // vorgang indexes this array: 0 insert, 1 update, 2 delete.
        const char *operation[] = {"insert", "update", "delete"};
        rows << QStringLiteral("%1 %2: %3 -> %4")
                    .arg(QLatin1String(operation[entry.vorgang]), entry.spalte,
                         shown(entry.alterWert), shown(entry.neuerWert));
    }
    return rows;
}

void tst_Office::changesOutsideTheOffice_data()
{
    // The statements run on the fixture's connection. The rows list the expected trail rows in
    // order, each as changesOf prints it.
    QTest::addColumn<QString>("record"); // a fixture record, or "new": the one the statements add
    QTest::addColumn<QStringList>("statements"); // %1: the record's ID
    QTest::addColumn<QStringList>("rows");

    // +1.0/24 moves the departure by one hour, and the trail prints it to the minute despite the
    // stored offset.
    QTest::newRow("departure moved after it was booked")
        << "annaMorning" << QStringList {"update zeiten set zeitgeht=zeitgeht+1.0/24 where id=%1"}
        << QStringList {"update Zeitgeht: 2026-03-02 12:00:00 -> 2026-03-02 13:00:00"};
    // Each statement gives its own rows. Within the second update, Zeitgeht comes before Anwesend.
    QTest::newRow("departure rewritten in two steps")
        << "annaMorning"
        << QStringList {"update zeiten set anwesend=true where id=%1",
                        "update zeiten set anwesend=false, zeitgeht=zeitgeht+1.0/24 where id=%1"}
        << QStringList {"update Anwesend: nein -> ja",
                        "update Zeitgeht: 2026-03-02 12:00:00 -> 2026-03-02 13:00:00",
                        "update Anwesend: ja -> nein"};
    // Clearing the departure gives a row whose new value is null, printed as (none).
    QTest::newRow("closed record opened again")
        << "annaMorning"
        << QStringList {"update zeiten set anwesend=true, zeitgeht=null where id=%1"}
        << QStringList {"update Zeitgeht: 2026-03-02 12:00:00 -> (none)",
                        "update Anwesend: nein -> ja"};
    // maid+1 gives the record to employee 2. Both changed columns get a row each.
    QTest::newRow("record given to another employee")
        << "annaMorning" << QStringList {"update zeiten set maid=maid+1, bemerkung='x' where id=%1"}
        << QStringList {"update MAid: 1 -> 2", "update Bemerkung: (none) -> x"};
    QTest::newRow("arrival of an open record moved")
        << "bobToday" << QStringList {"update zeiten set zeitkommt=zeitkommt-1.0/24 where id=%1"}
        << QStringList {"update Zeitkommt: 2026-03-10 08:30:00 -> 2026-03-10 07:30:00"};
    // An update shaped like the clock's own departure booking (presence off, departure set,
    // korrekturgeht 0, empty bemerkung2) leaves no trail row.
    QTest::newRow("the clock's departure of an open record")
        << "bobToday"
        << QStringList {"update zeiten set anwesend=false, zeitgeht=46091.7083333333, "
                        "bemerkung2='',korrekturgeht=0 where id=%1"}
        << QStringList {};
    // Setting columns to the values they already hold leaves no row.
    QTest::newRow("a change that changes nothing")
        << "annaMorning"
        << QStringList {"update zeiten set zeitgeht=zeitgeht, anwesend=false where id=%1"}
        << QStringList {};
    // A delete gives one row per non-null column, each with its old value and (none) as the new
    // one.
    QTest::newRow("record deleted")
        << "annaMorning" << QStringList {"delete from zeiten where id=%1"}
        << QStringList {
               "delete MAid: 1 -> (none)", "delete Zeitkommt: 2026-03-02 08:00:00 -> (none)",
               "delete Zeitgeht: 2026-03-02 12:00:00 -> (none)", "delete Anwesend: nein -> (none)"};
    // An insert shaped like the clock's arrival (open, korrekturkommt 0, with a remark) leaves no
    // rows.
    QTest::newRow("the clock's arrival")
        << "new"
        << QStringList {"insert into zeiten (maid, anwesend, zeitkommt, korrekturkommt, bemerkung) "
                        "values (4, true, 46091.375, 0, 'Bus')"}
        << QStringList {};
    // A closed record added by hand is not the clock's shape: one row per column.
    QTest::newRow("a complete record added")
        << "new"
        << QStringList {"insert into zeiten (maid, anwesend, zeitkommt, zeitgeht) "
                        "values (4, false, 46091.375, 46091.5)"}
        << QStringList {
               "insert MAid: (none) -> 4", "insert Zeitkommt: (none) -> 2026-03-10 09:00:00",
               "insert Zeitgeht: (none) -> 2026-03-10 12:00:00", "insert Anwesend: (none) -> nein"};
    // The same arrival carrying a departure remark is not the clock's shape either, and all four
    // columns are recorded.
    QTest::newRow("an arrival with a departure's remark")
        << "new"
        << QStringList {"insert into zeiten (maid, anwesend, zeitkommt, bemerkung2) "
                        "values (4, true, 46091.375, 'x')"}
        << QStringList {"insert MAid: (none) -> 4",
                        "insert Zeitkommt: (none) -> 2026-03-10 09:00:00",
                        "insert Anwesend: (none) -> ja", "insert Bemerkung2: (none) -> x"};
}

void tst_Office::changesOutsideTheOffice()
{
    QFETCH(QString, record);
    QFETCH(QStringList, statements);
    QFETCH(QStringList, rows);

    // A hand edit (sqlite3, psql) of the fixture's own connection: no reason, nobody known,
    // but every change that is not the clock's own booking is in the trail.
    TestDatabase db;
    const Month month(db);
    // A "new" row starts with bobToday's ID; the statements then ignore it, and the next step
    // replaces it with the inserted row's ID.
    int id = record == QLatin1String("annaMorning") ? month.annaMorning : month.bobToday;
    for (const QString &statement : statements)
        db.execute(statement.arg(id));
    if (record == QLatin1String("new"))
        id = db.scalar(QStringLiteral("select max(id) from zeiten")).toInt();
    QCOMPARE(changesOf(db, id), rows);
    const QVector<AuditEntry> history = AuditTrail::history(db.connection(), id);
    for (const AuditEntry &entry : history) {
        // A hand edit has no reason and no office user.
        QVERIFY(entry.grund.isNull());
        QVERIFY(entry.benutzer.isNull());
        // Only on PostgreSQL does the trail record the connection's role and program name.
        if (db.engine() == Database::Engine::PostgreSQL) {
            QCOMPARE(entry.rolle, TestSupport::clusterAccess().role);
            QCOMPARE(entry.programm, QStringLiteral("tst_office"));
        }
        // The moment is the database's clock, in UTC.
        QVERIFY(qAbs(entry.zeitpunktUtc - WallClock::utcValue(QDateTime::currentDateTimeUtc()))
                < 1.0 / 24);
    }
}

void tst_Office::historyOfADeletedRecord()
{
    TestDatabase db;
    const Month month(db);
    // A hand delete, without a reason, of Anna's 02.03 morning record.
    db.execute(QStringLiteral("delete from zeiten where id=?"), {month.annaMorning});

    const ToolRun run
        = runTool(QStringList {"history", QString::number(month.annaMorning)} + dbOptions(db));
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header line plus the delete's four rows (MAid, Zeitkommt, Zeitgeht, Anwesend): five lines.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(),
             QStringLiteral("Datensatz %1 ist gelöscht\tAnna Berg (anna)").arg(month.annaMorning));
    // Line index 2 is the second trail row, the old arrival. A hand delete shows "(ohne Grund)".
    QVERIFY2(lines.at(2).endsWith(QStringLiteral("\tKommt war Mo 02.03.2026 08:00\t(ohne Grund)")),
             qPrintable(lines.at(2)));

    const ToolRun none = runTool(QStringList {"history", "9999"} + dbOptions(db));
    // An ID with neither a record nor trail rows is refused with status 1.
    QCOMPARE(none.status, 1);
    QCOMPARE(none.err,
             QStringLiteral("zeiterfassung-admin history: Es gibt keinen Datensatz mit "
                            "der ID 9999\n"));
}

void tst_Office::storedTextsArePrintedSafely()
{
    // Texts that came in before they were refused, or by hand: an escape sequence that would
    // clear the terminal, a tab and a line break that would split the listing's columns and
    // rows, and a character that turns the rest of the line around.
    TestDatabase db;
    const Month month(db);
    // The text holds ESC, tab, CR, LF and U+202E. The surname below also ends in U+202E.
    const QString remark = QStringLiteral("Zettel\x1b[2J\tvom\r\nChef \u202Efehc");
    db.execute(QStringLiteral("update zeiten set bemerkung=? where id=?"),
               {remark, month.annaMorning});
    db.execute(QStringLiteral("update mitarbeiter set nachname=? where id=?"),
               {QStringLiteral("Berg\u202E"), month.anna});

    // Each such character is printed as <U+XXXX> with four hex digits, and the text around it is
    // kept unchanged.
    const QString shown = QStringLiteral("Zettel<U+001B>[2J<U+0009>vom<U+000D><U+000A>Chef "
                                         "<U+202E>fehc");
    ToolRun run
        = runTool(QStringList {"history", QString::number(month.annaMorning)} + dbOptions(db));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(
                 QStringLiteral("\tBemerkung Kommt: (leer) -> %1\t(ohne Grund)\n").arg(shown)),
             qPrintable(run.out));
    run = runTool(QStringList {"bookings", "--employee", "anna"} + dbOptions(db));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("\tAnna Berg<U+202E>\t")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("\t%1\t").arg(shown)), qPrintable(run.out));
    // In both listings, every character left must be a tab (the column separator) or not a control
    // character.
    for (const ToolRun &listing :
         {run,
          runTool(QStringList {"history", QString::number(month.annaMorning)} + dbOptions(db))}) {
        for (const QString &line : listing.out.split(QLatin1Char('\n'))) {
            for (const QChar c : line)
                QVERIFY2(c == QLatin1Char('\t') || c.category() != QChar::Other_Control,
                         qPrintable(line));
        }
    }
}

void tst_Office::newRecordUnderANote()
{
    // A record the office adds is in the trail with its reason, an arrival too; the clock's
    // arrivals are not.
    TestDatabase db;
    const Month month(db);
    int id = 0;
    AuditTrail::change(db.connection(), context(), QStringLiteral("nachgetragen"), [&] {
        // Only an arrival, so the insert gives three rows and none for the null Zeitgeht. The
        // reason comes from the change around it.
        id = db.addZeiten(ZeitenRow {0, month.anna, true, at("2026-03-03 08:00")});
    });
    QCOMPARE(
        changesOf(db, id),
        QStringList({"insert MAid: (none) -> 1", "insert Zeitkommt: (none) -> 2026-03-03 08:00:00",
                     "insert Anwesend: (none) -> ja"}));
    QCOMPARE(AuditTrail::history(db.connection(), id).first().grund,
             QStringLiteral("nachgetragen"));
    // The fixture added bobToday outside any change, shaped like the clock's arrival, so it has no
    // rows.
    QVERIFY(changesOf(db, month.bobToday).isEmpty());
}

void tst_Office::auditTrailOnlyGrows()
{
    TestDatabase db;
    const Month month(db);
    // Closing first puts rows into aenderungen, so the update and delete below have rows to touch.
    Closing(db.connection(), context())
        .close(month.annaForgotten, at("2026-03-09 17:00"), QStringLiteral("vergessen"));
    // On PostgreSQL the test stops here.
    if (db.engine() == Database::Engine::PostgreSQL)
        QSKIP("on PostgreSQL the table's owner may change it; other roles: tst_upgrade");
    // SQLite has no roles: triggers refuse every change and every delete of its rows.
    QCOMPARE(TestSupport::failureOf([&] {
                 // section(": ", 1) drops everything up to the first ": ", leaving the trigger's
                 // own message.
                 db.execute("update aenderungen set grund='anders'");
             }).section(QStringLiteral(": "), 1),
             QStringLiteral("Das Änderungsprotokoll (Aenderungen) wird nur ergänzt: eine Zeile "
                            "darin wird nie geändert"));
    QCOMPARE(TestSupport::failureOf([&] {
                 db.execute("delete from aenderungen");
             }).section(QStringLiteral(": "), 1),
             QStringLiteral("Das Änderungsprotokoll (Aenderungen) wird nur ergänzt: eine Zeile "
                            "darin wird nie gelöscht"));
}

void tst_Office::idsBeyond32BitsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Wrapped to 32 bits, the employee 4294967297 would be Anna (ID 1) and the record
    // 3000000000 a negative number.
    const QString range = QStringLiteral("; die Zeiterfassung verarbeitet nur ganze Zahlen von "
                                         "-2147483648 bis 2147483647");
    // The bookings, open and present rows expect the large record ID; the report and employee list
    // rows below expect the large employee ID.
    QTest::newRow("bookings") << QStringList {"bookings"} << 1
                              << "Das Feld 'id' enthält den Wert 3000000000" + range;
    QTest::newRow("open") << QStringList {"open"} << 1
                          << "Das Feld 'id' enthält den Wert 3000000000" + range;
    QTest::newRow("present") << QStringList {"present"} << 1
                             << "Das Feld 'id' enthält den Wert 3000000000" + range;
    QTest::newRow("report") << QStringList {"report", "--month", "2026-03"} << 1
                            << "Das Feld 'id' enthält den Wert 4294967297" + range;
    QTest::newRow("employee list") << QStringList {"employee", "list"} << 1
                                   << "Das Feld 'id' enthält den Wert 4294967297" + range;
    // history checks its argument itself and refuses it as an argument error, status 2.
    QTest::newRow("history") << QStringList {"history", "3000000000"} << 2
                             << "'3000000000' ist keine Datensatz-ID";
}

void tst_Office::idsBeyond32BitsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);

    TestDatabase db;
    // The IDs are widened before the fixture and the inserts below, which use values beyond 32
    // bits.
    db.widenIdsTo64Bits();
    const Month month(db);
    db.execute(QStringLiteral("insert into mitarbeiter (id, vorname, nachname, logon) "
                              "values (4294967297, 'Gro', 'Ss', 'gross')"));
    db.execute(QStringLiteral("insert into zeiten (id, maid, anwesend, zeitkommt) "
                              "values (3000000000, ?, ?, ?)"),
               {month.carl, true, at("2026-03-10 07:00")});
    // A record of the large employee, so that month reports and listings reach that ID too.
    db.execute(QStringLiteral("insert into zeiten (maid, anwesend, zeitkommt) "
                              "values (4294967297, ?, ?)"),
               {true, at("2026-03-10 08:00")});

    const ToolRun run = runTool(arguments + dbOptions(db));
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused command writes nothing to standard output, not even the rows before the large ID.
    QCOMPARE(run.out, QString());
}

void tst_Office::commandsOpenADroppedConnectionAgain_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1: the forgotten record
    QTest::addColumn<QString>("output");

    // %1 in the arguments and in the output becomes the forgotten record's ID.
    QTest::newRow("a change") << QStringList {"close",    "%1",       "--at", "2026-03-09 17:00",
                                              "--reason", "vergessen"}
                              << "Datensatz %1 geschlossen: Gehen Mo 09.03.2026 17:00";
    QTest::newRow("a listing") << QStringList {"open"}
                               << "%1\tanna\tAnna Berg\tMo 09.03.2026 08:00\t25:00\tsperrt die Uhr";
}

void tst_Office::commandsOpenADroppedConnectionAgain()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    // Only PostgreSQL runs this test.
    if (TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("an SQLite file has no connection to lose");

    TestDatabase db;
    const Month month(db);
    const QString id = QString::number(month.annaForgotten);
    for (QString &argument : arguments)
        argument.replace(QLatin1String("%1"), id);
    // The server ends the command's connection once it is open, as a restart would: the
    // moment the command reads the clock, before its first statement.
    int readings = 0;
    const ChangeContext dropping {
        QStringLiteral("ilka"), [&] {
            // pid<>pg_backend_pid() spares the fixture's own connection, which issues the
            // statement.
            if (readings++ == 0)
                db.execute(QStringLiteral("select pg_terminate_backend(pid) from "
                                          "pg_stat_activity where datname=current_database() "
                                          "and pid<>pg_backend_pid()"));
            return now;
        }};

    const ToolRun run = runTool(arguments + dbOptions(db), dropping);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QString(output).replace(QLatin1String("%1"), id)),
             qPrintable(run.out + run.err));
    // The clock must have been read at least once, so the connection really was ended.
    QVERIFY(readings >= 1);
    // A change is made once, with its audit rows once.
    if (arguments.first() == "close")
        QCOMPARE(AuditTrail::history(db.connection(), month.annaForgotten).size(), 2);
}

void tst_Office::changeWhoseCommitAnswerWasLostIsNotRepeated_data()
{
    // {open} becomes the ID of Anna's forgotten record. rows is the number of trail rows the
    // change writes into that table.
    QTest::addColumn<QStringList>("command"); // {open}: the record Anna left open
    QTest::addColumn<QString>("lookup"); // the command that shows whether the change is there
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows"); // its rows in the trail, once

    QTest::newRow("a record closed")
        << QStringList {"close", "{open}", "--at", "2026-03-09 17:00", "--reason", "vergessen"}
        << "zeiterfassung-admin history {open}"
        << "Zeiten" << 2;
    QTest::newRow("an absence added")
        << QStringList {"absence", "add",        "anna",   "--from", "2026-03-03",
                        "--to",    "2026-03-03", "--kind", "Urlaub", "--half"}
        << "zeiterfassung-admin absence list --employee anna"
        << "Abwesenheiten" << 5;
    QTest::newRow("an employee renamed")
        << QStringList {"employee", "rename", "anna", "--last", "Weber", "--reason", "Heirat"}
        << "zeiterfassung-admin employee history anna"
        << "Mitarbeiter" << 1;
}

void tst_Office::changeWhoseCommitAnswerWasLostIsNotRepeated()
{
    QFETCH(QStringList, command);
    QFETCH(QString, lookup);
    QFETCH(QString, table);
    QFETCH(int, rows);
    // Only PostgreSQL runs this test.
    if (TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("an SQLite file has no connection to lose");

    // The command reaches the server through a relay that drops the connection right after
    // the server committed, before its answer comes back.
    TestDatabase db;
    const Month month(db);
    QUrl url(QString::fromUtf8(db.main()));
    // The proxy forwards to the server's host and port; the tool's URL is pointed at the proxy's
    // port instead.
    TestSupport::CuttingProxy proxy(url.host(), url.port());
    url.setPort(proxy.port());
    // Drops the connection after the server has committed, before the answer to COMMIT comes back.
    proxy.cutAnswer("COMMIT");
    const QString open = QString::number(month.annaForgotten);
    // The table's trail rows before the command, to compare with after it.
    const QVariant before
        = db.scalar(QStringLiteral("select count(*) from aenderungen where tabelle=?"), {table});

    const QStringList target {"--db", QString::fromUtf8(url.toEncoded()), "--password",
                              QString::fromUtf8(db.password())};
    // replaceInStrings changes command in place, so the direct run below also uses the real ID.
    ToolRun run = runTool(command.replaceInStrings(QStringLiteral("{open}"), open) + target);
    // Exactly one cut: the command sent COMMIT once.
    QCOMPARE(proxy.cuts(), 1);
    QCOMPARE(run.status, 1);
    // The advice names the command that shows whether the change is there.
    QVERIFY2(run.err.contains(
                 QStringLiteral("'%1'").arg(lookup.replace(QStringLiteral("{open}"), open))),
             qPrintable(run.err));
    // Stored once: the command did not try again.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from aenderungen where tabelle=?"), {table})
                 .toInt(),
             before.toInt() + rows);
    // Made again, it is refused: the change is there already.
    run = runTool(command + dbOptions(db));
    QCOMPARE(run.status, 1);
}

void tst_Office::namesSortAsGermanReadersDo()
{
    // An umlaut sorts with its vowel, as in a German dictionary, not after "Z" by its code.
    TestDatabase db;
    const QStringList added {QStringLiteral("Özdemir"), QStringLiteral("Weber"),
                             QStringLiteral("Ärger"), QStringLiteral("Zander"),
                             QStringLiteral("Abel")};
    for (const QString &name : added) {
        ZeitenRow day;
        // Login names m0 to m4 follow each surname's position in `added`.
        day.maid = db.addEmployee(QStringLiteral("m%1").arg(added.indexOf(name)),
                                  QStringLiteral("Eva"), name);
        day.anwesend = false;
        // Every employee gets one closed day, so each one appears in the month report.
        day.zeitkommt = TestSupport::at(QStringLiteral("2026-03-02 08:00"));
        day.zeitgeht = TestSupport::at(QStringLiteral("2026-03-02 16:00"));
        db.addZeiten(day);
    }
    // Umlauts sort with their plain vowel: Ärger right after Abel, Özdemir before Weber.
    const QStringList sorted {QStringLiteral("Abel"), QStringLiteral("Ärger"),
                              QStringLiteral("Özdemir"), QStringLiteral("Weber"),
                              QStringLiteral("Zander")};
    QStringList listed;
    // Employees::all is expected to return the surnames in that order.
    for (const Employee &employee : Employees::all(db.connection()))
        listed << employee.nachname;
    QCOMPARE(listed, sorted);

    // The month report of everybody, in the same order.
    const ToolRun run = runTool(QStringList {"report", "--month", "03.2026"} + dbOptions(db));
    QCOMPARE(run.status, 0);
    qsizetype last = -1;
    for (const QString &name : sorted) {
        // Each "Eva name" heading, followed by a tab, must appear after the previous one in the
        // report's text.
        const qsizetype at = run.out.indexOf(QStringLiteral("Eva ") + name + QLatin1Char('\t'));
        QVERIFY2(at > last, qPrintable(name + QStringLiteral("\n") + run.out));
        last = at;
    }
}

// Creates the application object and runs every test slot of tst_Office.
QTEST_MAIN(tst_Office)
#include "tst_office.moc"
