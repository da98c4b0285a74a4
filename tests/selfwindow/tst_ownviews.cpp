// "Meine Zeiten" against the office: the month, today, the account and the absences that an
// employee sees are the office's figures for the same employee and day, the copy of the
// data holds everything of the employee and nothing of a colleague, and the correction
// dialog's fields make the request the office gets.

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "office/accountdb/AccountBook.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/reports/MonthReport.h"
#include "selfwindow/CorrectionDialog.h"
#include "selfwindow/MeinePrompts.h"
#include "selfwindow/MeineWindow.h"
#include "selfwindow/OwnExport.h"
#include "selfwindow/OwnTimes.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>

#include <memory>

using TestSupport::at;
using TestSupport::dbOptions;
using TestSupport::TestDatabase;
using TestSupport::ZeitenRow;

namespace {

// Runs the admin tool with the test database's options in the office context, logs the command and
// its stderr on a non-zero status, and reports success so Company can chain its steps with && and
// stop at the first failure.
bool admin(TestDatabase &db, const QStringList &arguments)
{
    const TestSupport::ToolRun run
        = TestSupport::runAdmin(arguments + dbOptions(db), TestSupport::officeContext());
    if (run.status != 0)
        qWarning("%s: %s", qPrintable(arguments.join(' ')), qPrintable(run.err));
    return run.status == 0;
}

// Adds a zeiten row and returns its id; leaving the departure out stores an open record (anwesend
// true, no zeitgeht).
int record(TestDatabase &db, int maid, const QString &arrival, const QString &departure = {})
{
    ZeitenRow row;
    row.maid = maid;
    row.anwesend = departure.isEmpty();
    row.zeitkommt = at(arrival);
    if (!departure.isEmpty())
        row.zeitgeht = at(departure);
    return db.addZeiten(row);
}

// Bavaria, the office at work on Tuesday, 10 March 2026. Anna works 40 hours a week since
// 1 January with 30 days of vacation; in March she worked the 2nd in two records and the
// 3rd (its departure corrected by the office), took the 5th off, plans the 20th, and the
// record she opened on the 9th is still open and keeps the clock from booking. Bob worked
// the 2nd, was ill on the 4th, and the office corrected his record too.
struct Company
{
    int anna = 0;
    int bob = 0;
    // Anna's record ids in insertion order, the open one last; the copy test expects its export's
    // record ids in exactly this order.
    QVector<int> annasRecords;
    int annasOpen = 0;
    int bobsRecord = 0;
    // True only when every admin step succeeded; each test checks it first, so a failed setup
    // fails the test instead of comparing against half-built data.
    bool ready = false;

    explicit Company(TestDatabase &db)
    {
        anna = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"),
                              QStringLiteral("Berg"));
        bob = db.addEmployee(QStringLiteral("bob"), QStringLiteral("Bert"), QStringLiteral("Ohm"));
        // Index 2, the 3rd of March, is the record the office later corrects to a 16:30 departure.
        annasRecords = {record(db, anna, "2026-03-02 08:00", "2026-03-02 12:00"),
                        record(db, anna, "2026-03-02 12:30", "2026-03-02 17:00"),
                        record(db, anna, "2026-03-03 08:00", "2026-03-03 15:00")};
        annasOpen = record(db, anna, "2026-03-09 08:00");
        annasRecords.append(annasOpen);
        bobsRecord = record(db, bob, "2026-03-02 09:00", "2026-03-02 17:00");
        // The && chain skips the remaining steps after the first failure. The correct commands
        // take dates as dd.MM.yyyy, while record() takes ISO dates.
        ready = admin(db, {"settings", "--state", "BY"})
            && admin(
                    db,
                    {"employee", "hours", "anna", "--from", "2026-01-01", "--hours-per-week", "40"})
            && admin(db, {"employee", "vacation", "anna", "--year", "2026", "--days", "30"})
            && admin(db,
                     {"absence", "add", "anna", "--from", "2026-03-05", "--to", "2026-03-05",
                      "--kind", "Urlaub"})
            && admin(db,
                     {"absence", "add", "anna", "--from", "2026-03-20", "--to", "2026-03-20",
                      "--kind", "Urlaub"})
            && admin(db,
                     {"absence", "add", "anna", "--from", "2026-02-16", "--to", "2026-02-16",
                      "--kind", "Krank", "--reason", "Grippe"})
            && admin(db,
                     {"absence", "add", "bob", "--from", "2026-03-04", "--to", "2026-03-04",
                      "--kind", "Krank", "--reason", "Bobs Grippe"})
            && admin(db,
                     {"correct", QString::number(annasRecords.at(2)), "--departure",
                      "03.03.2026 16:30", "--reason", "Zettel vom Schichtleiter"})
            && admin(db,
                     {"correct", QString::number(bobsRecord), "--departure", "02.03.2026 16:00",
                      "--reason", "Bobs Zettel"});
    }
};

// The fixed "today" handed to every view and to the office's reports, so results do not depend on
// the real date.
const QDate today(2026, 3, 10);

bool onPostgreSQL()
{
    return TestSupport::engine() == Database::Engine::PostgreSQL;
}

// The company, and Anna at "Meine Zeiten": on PostgreSQL the connection the program opens
// (the clock's role, with the role recipe run) signed in with her PIN, so that she reads
// through what the server lets her read; on SQLite a connection of its own to the file. The
// office's figures are read on the database's own connection.
struct Fixture
{
    // Members are built in declaration order, so the cluster roles exist before db and company are
    // created, and are destroyed after them.
    std::unique_ptr<TestSupport::ClusterRoles> roles
        = onPostgreSQL() ? std::make_unique<TestSupport::ClusterRoles>() : nullptr;
    TestDatabase db;
    Company company {db};
    QSqlDatabase own;
    SelfService::OwnEmployee anna;

    // When the company setup failed, own and anna stay default and the tests stop at their ready
    // check.
    Fixture()
    {
        if (!company.ready)
            return;
        if (roles) {
            // On PostgreSQL the role recipe is run and Anna's PIN is set before the clock role
            // connects, because signIn below checks that PIN.
            roles->runRecipe(db, QStringLiteral(ZE_ROLE_RECIPE), true);
            SelfService::setPin(db.connection(), TestSupport::officeContext(), company.anna,
                                QStringLiteral("4711"), QStringLiteral("PIN gesetzt"));
            // The database URL is reused with its user name replaced by the clock role, so Anna
            // reads with that role's rights rather than the office's.
            QUrl url(QString::fromUtf8(db.main()));
            url.setUserName(roles->uhr);
            own = Database::open(QStringLiteral("meine"), url.toString(), "Uhr-Pw", {});
        } else {
            own = Database::open(QStringLiteral("meine"), QString::fromUtf8(db.main()),
                                 db.password(), {});
        }
        // The PIN callback always answers 4711, the PIN set above.
        anna = SelfService::signIn(own, QStringLiteral("anna"),
                                   [](const QString &, const QString &) {
                                       return std::optional<QString>(QStringLiteral("4711"));
                                   });
    }
    // The handle is dropped before removeDatabase, because Qt warns about removing a connection
    // that is still in use.
    ~Fixture()
    {
        own = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("meine"));
    }
};

// Stands in for the window's dialogs: saving answers with the preset path (none by default),
// errors and information are collected for the test to inspect, and a PIN prompt is always
// declined.
class AnsweringPrompts : public MeinePrompts
{
public:
    std::optional<QString> saveFile(QWidget *, const QString &, const QString &,
                                    const QString &) override
    {
        return path;
    }
    void error(QWidget *, const QString &text) override { errors.append(text); }
    void information(QWidget *, const QString &text) override { informations.append(text); }
    std::optional<QString> pin(QWidget *, const QString &) override { return std::nullopt; }

    std::optional<QString> path;
    QStringList errors;
    QStringList informations;
};

} // namespace

class tst_OwnViews : public QObject
{
    Q_OBJECT

private slots:
    // On Windows the PostgreSQL run is skipped, because the role recipe there needs psql.
    void initTestCase()
    {
        ZE_INIT_ENGINE();
#ifdef Q_OS_WIN
        if (onPostgreSQL())
            QSKIP("psql, which runs the role recipe here, is a Linux program");
#endif
    }
    void monthIsTheOfficesMonth();
    void todayNamesTheRecordThatStopsTheClock();
    void accountIsTheOfficesAccount();
    void absencesOfTheYearAreOwnOnly();
    void copyHoldsOwnDataAndNoneOfAColleague();
    void dialogMakesTheRequestOfTheOpenRecord();
    void windowShowsMonthAndAccount();
};

// Builds Anna's month through her own connection and the office's month report through the
// database's connection, then compares them day by day and in the totals.
void tst_OwnViews::monthIsTheOfficesMonth()
{
    Fixture f;
    TestDatabase &db = f.db;
    const Company &company = f.company;
    QVERIFY(company.ready);
    QCOMPARE(f.anna.id, company.anna);
    const OwnTimes times(f.own, f.anna, 0);

    // A date in the middle of March selects the whole month, one row per day.
    const MonthSheet sheet = times.month(QDate(2026, 3, 17), today);
    const QVector<OwnMonthRow> rows = OwnTimes::monthRows(sheet);
    QCOMPARE(rows.size(), 31);
    const MonthReportData report
        = MonthReport::build(db.connection(), QDate(2026, 3, 1), QStringLiteral("anna"), today);
    QCOMPARE(report.employees.size(), 1);
    const EmployeeMonth &office = report.employees.front();
    QVERIFY(!office.days.isEmpty());
    const QStringList columns = OwnTimes::monthColumns();
    // Cells are looked up by column title, so the order of the columns may change without breaking
    // the test.
    const auto cell = [&](const OwnMonthRow &row, const char *column) {
        return row.cells.at(columns.indexOf(QString::fromUtf8(column)));
    };
    // The office's days index the own rows by day of month minus one.
    for (const DayRow &day : office.days) {
        const OwnMonthRow &row = rows.at(day.date.day() - 1);
        QCOMPARE(row.date, day.date);
        QCOMPARE(cell(row, "Gezählt"),
                 day.showsWorkedTime() ? OfficeTime::hoursMinutes(day.countedMinutes())
                                       : QString());
        QCOMPARE(cell(row, "Abwesenheit/Feiertag"), day.dayName());
        QCOMPARE(cell(row, "Hinweise"), day.notes().join(QStringLiteral(", ")));
        // Soll and Saldo are compared only on days whose account the office shows.
        if (day.showsAccount()) {
            QCOMPARE(cell(row, "Soll"), OfficeTime::hoursMinutesOfSeconds(day.account->soll));
            QCOMPARE(cell(row, "Saldo"), OfficeTime::hoursMinutesOfSeconds(day.account->saldo));
        }
    }
    // As a clerk reads the 2nd, the 3rd and the 5th of March.
    QCOMPARE(cell(rows.at(1), "Kommt"), QStringLiteral("08:00, 12:30"));
    // 08:00 to 12:00 plus 12:30 to 17:00 makes 4:00 + 4:30 = 8:30, and a Saldo of 0:30 means a
    // Soll of 8:00 for that day.
    QCOMPARE(cell(rows.at(1), "Gezählt"), QStringLiteral("8:30"));
    QCOMPARE(cell(rows.at(1), "Saldo"), QStringLiteral("0:30"));
    // The 3rd shows the office's corrected departure of 16:30, not the 15:00 that was clocked, and
    // is marked as corrected.
    QCOMPARE(cell(rows.at(2), "Geht"), QStringLiteral("16:30"));
    QVERIFY(rows.at(2).corrected);
    QCOMPARE(cell(rows.at(4), "Abwesenheit/Feiertag"), QStringLiteral("Urlaub"));
    // Row 8 is the 9th, whose record is still open.
    QCOMPARE(cell(rows.at(8), "Geht"), QStringLiteral("offen"));
    QVERIFY(rows.at(6).dayOff); // Saturday
    const auto hours = [](qint64 seconds) { return OfficeTime::hoursMinutesOfSeconds(seconds); };
    QCOMPARE(sheet.totals.accountText(hours), office.accountText(hours));
    QCOMPARE(sheet.totals.totalsText(), office.totalsText());
}

// Anna's open record of the 9th must appear as the one blocking the clock, and Bob's open record
// of today must not appear at all.
void tst_OwnViews::todayNamesTheRecordThatStopsTheClock()
{
    Fixture f;
    TestDatabase &db = f.db;
    const Company &company = f.company;
    QVERIFY(company.ready);
    // Bob's record of today is open too; Anna sees only hers.
    record(db, company.bob, "2026-03-10 07:00");
    const OwnTimes times(f.own, f.anna, 0);
    // Nine o'clock on the company's wall clock.
    const QDateTime nine = TestSupport::officeNow();
    // No record of Anna's begins on the 10th, so records is empty; the open record from the day
    // before is listed separately.
    const OwnToday own = times.today(times.month(today, today), today, nine);
    QCOMPARE(own.records.size(), 0);
    QCOMPARE(own.open.size(), 1);
    QCOMPARE(own.open.front().record.id, company.annasOpen);
    QVERIFY(own.open.front().blocksClock);
    QVERIFY2(own.stateText().contains(QStringLiteral("Mo 09.03.2026 08:00 ist noch offen")),
             qPrintable(own.stateText()));

    // Once the office closed it and Anna came in at 07:15, she is present and counting.
    QVERIFY(admin(db,
                  {"close", QString::number(company.annasOpen), "--at", "09.03.2026 16:00",
                   "--reason", "Zettel"}));
    // After the office closes the old record, a new open record from 07:15 is Anna's only one.
    record(db, company.anna, "2026-03-10 07:15");
    const OwnToday later = times.today(times.month(today, today), today, nine);
    QCOMPARE(later.records, QVector<QStringList>({{"07:15", "offen"}}));
    QCOMPARE(later.stateText(), QStringLiteral("Anwesend seit 07:15"));
    // From 07:15 to nine is 105 minutes, shown as 1:45, while the counted time stays 0:00 as long
    // as the record is open.
    QCOMPARE(later.runningMinutes, 105);
    QCOMPARE(later.countedText(),
             QStringLiteral("Heute bisher gezählt: 0:00 Std, mit dem "
                            "offenen Datensatz bis jetzt 1:45 Std"));
}

// Anna's account read through her own connection must equal the March figures of the office's
// account book over January to March.
void tst_OwnViews::accountIsTheOfficesAccount()
{
    Fixture f;
    TestDatabase &db = f.db;
    const Company &company = f.company;
    QVERIFY(company.ready);
    QCOMPARE(f.anna.id, company.anna);
    const OwnTimes times(f.own, f.anna, 0);
    const OwnAccount own = times.account(today);
    QVERIFY2(own.hasAccount, qPrintable(own.note));

    const AccountBook book = AccountBook::compute(
        db.connection(), {EmployeeRecords::load(db.connection(), company.anna)}, QDate(2026, 1, 1),
        QDate(2026, 3, 1), Account::Detail::Months, today);
    // With months as the detail, the last entry is March.
    const AccountMonth &march = book.employees.front().account.months.back();
    QCOMPARE(own.balance, march.balance);
    QCOMPARE(own.month.saldo, march.saldo);
    QCOMPARE(own.month.soll, march.soll);
    // 30 days; the 5th taken, the 20th planned: 28 left. The 16th of February was sick leave.
    QVERIFY(own.vacation);
    // Vacation is kept in half days: 60 is 30 days, taken 2 and planned 2 are one day each, and 56
    // remaining shows as 28,0 days; the sick day in February takes nothing off.
    QCOMPARE(own.vacation->entitlement, 60);
    QCOMPARE(own.vacationTaken, 2);
    QCOMPARE(own.vacationPlanned, 2);
    QCOMPARE(own.vacation->remaining, 56);
    const QVector<QStringList> rows = own.rows();
    QVERIFY(rows.contains(QStringList({"Urlaub übrig", "28,0 Tage"})));
    QVERIFY(rows.contains(QStringList({"Urlaub geplant", "1,0 Tage"})));

    // Bob has no account: the view says so instead of zeros (read as the office reads it:
    // Anna cannot sign in as Bob).
    const OwnTimes bobs(db.connection(),
                        {company.bob, QStringLiteral("bob"), QStringLiteral("Bert Ohm")}, 0);
    // Bob has no weekly hours entered, so his view reports no account and gives a note instead of
    // zero rows.
    const OwnAccount none = bobs.account(today);
    QVERIFY(!none.hasAccount);
    QVERIFY(none.rows().isEmpty());
    QVERIFY(!none.note.isEmpty());
}

// Each absence is joined with "|" into one line; only Anna's three entries of 2026 appear, and her
// sickness has its reason in the last field.
void tst_OwnViews::absencesOfTheYearAreOwnOnly()
{
    Fixture f;
    const Company &company = f.company;
    QVERIFY(company.ready);
    QCOMPARE(f.anna.id, company.anna);
    const OwnTimes times(f.own, f.anna, 0);
    QStringList rows;
    for (const AbsenceEntry &entry : times.absences(2026))
        rows.append(OwnTimes::absenceRow(entry).join(QLatin1Char('|')));
    QCOMPARE(rows,
             QStringList({"Mo 16.02.2026|Mo 16.02.2026|Krank||Grippe",
                          "Do 05.03.2026|Do 05.03.2026|Urlaub||",
                          "Fr 20.03.2026|Fr 20.03.2026|Urlaub||"}));
    QVERIFY(times.absences(2025).isEmpty());
}

void tst_OwnViews::copyHoldsOwnDataAndNoneOfAColleague()
{
    Fixture f;
    const Company &company = f.company;
    QVERIFY(company.ready);
    // Collected as of 09:00 today, which the heading repeats.
    const OwnCopy copy = OwnCopy::collect(f.own, f.anna, today, QDateTime(today, QTime(9, 0)));
    const QByteArray csv = copy.csv();
    // The CSV begins with the UTF-8 byte order mark; those three bytes are dropped before
    // splitting the lines on CRLF.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first(),
             QStringLiteral("Kopie meiner Daten: Anna Berg (anna), Stand Di "
                            "10.03.2026 09:00"));
    // Each table under its title, the rows up to the next empty line.
    const auto section = [&lines](const QString &title) {
        QStringList rows;
        const qsizetype start = lines.indexOf(title);
        for (qsizetype i = start + 2; start >= 0 && i < lines.size() && !lines.at(i).isEmpty(); ++i)
            rows.append(lines.at(i));
        return rows;
    };
    QStringList records;
    // The first field of each record row is its id.
    for (const QString &line : section(QStringLiteral("Datensätze")))
        records.append(line.section(QLatin1Char(';'), 0, 0));
    QStringList expected;
    for (const int id : company.annasRecords)
        expected.append(QString::number(id));
    QCOMPARE(records, expected);
    // The open record's row has an empty departure and "ja" for present.
    QVERIFY(section(QStringLiteral("Datensätze"))
                .contains(QStringLiteral("%1;Mo 09.03.2026 08:00;;ja;").arg(company.annasOpen)));

    // Only Anna's correction is listed; Bob's correction does not appear.
    const QStringList changes = section(QStringLiteral("Änderungen durch das Büro"));
    QCOMPARE(changes.size(), 1);
    QVERIFY2(changes.front().startsWith(
                 QStringLiteral("%1;03.03.2026;").arg(company.annasRecords.at(2))),
             qPrintable(changes.front()));
    QVERIFY(changes.front().endsWith(QStringLiteral(";Zettel vom Schichtleiter")));
    QVERIFY(changes.front().contains(QStringLiteral("16:30")));

    QCOMPARE(section(QStringLiteral("Abwesenheiten")),
             QStringList({"16.02.2026;16.02.2026;Krank;;Grippe", "05.03.2026;05.03.2026;Urlaub;;",
                          "20.03.2026;20.03.2026;Urlaub;;"}));
    // One account row per month from January to March.
    const QStringList account = section(QStringLiteral("Arbeitszeitkonto"));
    QCOMPARE(account.size(), 3);
    QVERIFY(account.at(0).startsWith(QStringLiteral("Januar 2026;")));
    QVERIFY(account.at(2).startsWith(QStringLiteral("März 2026;")));

    // Nothing of Bob's: not his record, his change, his sickness or his name.
    const QString text = QString::fromUtf8(csv);
    QVERIFY(!text.contains(QStringLiteral("Bob")));
    QVERIFY(!text.contains(QStringLiteral("Ohm")));
    QVERIFY(!records.contains(QString::number(company.bobsRecord)));

    // Written whole, as CSV and as PDF.
    QTemporaryDir directory;
    const QString csvPath = directory.filePath(QStringLiteral("kopie.csv"));
    copy.write(csvPath, false);
    QFile written(csvPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), csv);
    const QString pdfPath = directory.filePath(QStringLiteral("kopie.pdf"));
    copy.write(pdfPath, true);
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // A place that takes no file leaves nothing and says so.
    const QString failure = TestSupport::failureOf(
        [&] { copy.write(directory.filePath(QStringLiteral("fehlt/kopie.csv")), false); });
    QVERIFY2(failure.contains(QStringLiteral("kopie.csv")), qPrintable(failure));
}

// The dialog is filled as an employee would fill it, and its input goes through the same
// CorrectionForm::request as in the form test.
void tst_OwnViews::dialogMakesTheRequestOfTheOpenRecord()
{
    Fixture f;
    TestDatabase &db = f.db;
    const Company &company = f.company;
    QVERIFY(company.ready);
    QCOMPARE(f.anna.id, company.anna);
    const OwnTimes times(f.own, f.anna, 0);
    QVector<ZeitenRecord> open;
    for (const OpenRecord &record : times.openRecords(TestSupport::officeNow()))
        open.append(record.record);
    // The dialog gets the open records, a lookup that finds no records on any day, an empty string
    // and today.
    CorrectionDialog dialog(
        open, [](const QDate &) { return QVector<ZeitenRecord>(); }, QString(), today);
    dialog.chooseOpenRecord(company.annasOpen);
    // The fields are found by their object names, so renaming them breaks this test.
    dialog.findChild<QLineEdit *>(QStringLiteral("Geht"))->setText(QStringLiteral("16:45"));
    dialog.findChild<QPlainTextEdit *>(QStringLiteral("Begruendung"))
        ->setPlainText(QStringLiteral("Ausstempeln vergessen"));
    const CorrectionOutcome outcome = CorrectionForm::request(dialog.input(), company.anna);
    QVERIFY2(outcome.request, qPrintable(outcome.refusal));
    QCOMPARE(outcome.request->kind, CorrectionRequest::Kind::MissingDeparture);
    QCOMPARE(outcome.request->recordId, company.annasOpen);
    // The departure lands on the 9th, the open record's day, not on today.
    QCOMPARE(outcome.request->to, QDateTime(QDate(2026, 3, 9), QTime(16, 45)));
    QCOMPARE(outcome.request->text, QStringLiteral("Ausstempeln vergessen"));
    // Asking goes to the office; the record stays as it is until the office decides.
    Requests::ask(f.own, *outcome.request);
    QCOMPARE(Requests::own(f.own, company.anna).size(), size_t(1));
    QCOMPARE(
        db.scalar(QStringLiteral("select anwesend from zeiten where id=?"), {company.annasOpen})
            .toBool(),
        true);
}

void tst_OwnViews::windowShowsMonthAndAccount()
{
    Fixture f;
    const Company &company = f.company;
    QVERIFY(company.ready);
    OwnTimes times(f.own, f.anna, 0);
    AnsweringPrompts prompts;
    // The seams fix the window's clock and today's date to the company's values.
    MeineWindow::Seams seams;
    seams.now = [] { return TestSupport::officeNow(); };
    seams.today = today;
    MeineWindow window(times, prompts, seams);
    const auto *month = window.findChild<QTableWidget *>(QStringLiteral("MonatTage"));
    QCOMPARE(month->rowCount(), 31);
    // Row 1 is the 2nd of March; column 1 holds its arrivals.
    QCOMPARE(month->item(1, 1)->text(), QStringLiteral("08:00, 12:30"));
    // The third tab is made current before the account table is read.
    window.findChild<QTabWidget *>()->setCurrentIndex(2);
    const auto *account = window.findChild<QTableWidget *>(QStringLiteral("KontoZahlen"));
    QVERIFY(account->rowCount() > 0);
    QCOMPARE(account->item(0, 0)->text(), QStringLiteral("Saldo bis heute"));
    QVERIFY(prompts.errors.isEmpty());

    // The timesheet of the month shown, saved where the employee says.
    QTemporaryDir directory;
    prompts.path = directory.filePath(QStringLiteral("maerz.pdf"));
    window.showMonth(QDate(2026, 2, 1));
    // The window lives in this thread, so the functor runs at once; it triggers every action whose
    // text starts with "&Stundenzettel", whose save prompt answers with the preset path.
    QMetaObject::invokeMethod(&window, [&] {
        for (QAction *action : window.findChildren<QAction *>()) {
            if (action->text().startsWith(QStringLiteral("&Stundenzettel")))
                action->trigger();
        }
    });
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join('\n')));
    // No error was reported, and the file exists at the path the prompt returned.
    QVERIFY(QFile::exists(*prompts.path));
}

// QTEST_MAIN creates the application object that the dialog and window need.
QTEST_MAIN(tst_OwnViews)
#include "tst_ownviews.moc"
