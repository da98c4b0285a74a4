// The office window on a real database, on each engine, without a screen: what it shows, the
// changes made through its dialogs (the same rows and audit rows as the command line's), the
// refusals (nothing stored), the exports (the command line's files), the keyboard, and the
// sign-in with the office's role where the configuration names the clock's.

#include "BueroProgram.h"
#include "BueroPrompts.h"
#include "BueroWindow.h"
#include "Configuration.h"
#include "DateTimeValue.h"
#include "DayRecordsModel.h"
#include "EmployeeDialogs.h"
#include "EmployeesPage.h"
#include "Failure.h"
#include "HistoryPage.h"
#include "MonthModel.h"
#include "MonthPage.h"
#include "OfficeLoginDialog.h"
#include "OfficeSupport.h"
#include "OfficeTime.h"
#include "OfficeWorker.h"
#include "RecordDialogs.h"
#include "TestDatabase.h"
#include "TimeInput.h"
#include "TodayPage.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeEdit>
#include <QTimeZone>
#include <QUrl>
#include <QtTest/QTest>

using TestSupport::TestDatabase;
using TestSupport::ZeitenRow;

namespace {

// The office, in the company's zone, works on Tuesday, 10 March 2026, at 09:00.
const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), QTimeZone(TestSupport::companyTimeZone));

// Every test's change context has the same user name and a clock that always returns `now`. Only
// the program name differs: the window gets "zeiterfassung-buero" and the command line
// "zeiterfassung-admin". Audit rows written by either side therefore carry the same user and the
// same moment, so they can be compared column for column.
ChangeContext context(const QString &program)
{
    return ChangeContext {QStringLiteral("ilka"), [] { return now; }, program};
}

// Turns a fixture text such as "2026-03-02 08:00" into the number OfficeTime uses for a moment. A
// text that OfficeTime::parse rejects throws Failure, so a mistyped fixture stops the test instead
// of storing an empty time.
double at(const QString &text)
{
    const std::optional<double> value = OfficeTime::parse(text);
    if (!value)
        throw Failure(QStringLiteral("bad fixture time ") + text);
    return *value;
}

// Three employees and their records early in March 2026, made in the same order on every
// database, so that two databases made with it hold the same IDs.
struct March
{
    // Each ID stays zero until the constructor fills it with what addEmployee or addZeiten
    // returned for this database.
    int anna = 0;
    int bob = 0;
    int carl = 0;
    int annaMorning = 0; // Mon 2 March, 08:00-12:00
    int annaAfternoon = 0; // Mon 2 March, 12:30-16:30
    int annaForgotten = 0; // Mon 9 March, 08:00, open: the clock is blocked for Anna
    int bobToday = 0; // Tue 10 March, 08:30, open: Bob is in
    int carlOlderOpen = 0; // Wed 4 March, open, followed by a closed one

    // The inserts below run in a fixed order, so the IDs depend only on that order.
    // changesAsTheCommandLine builds two databases this way and relies on their IDs matching.
    explicit March(TestDatabase &db)
    {
        anna = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"),
                              QStringLiteral("Berg"));
        bob = db.addEmployee(QStringLiteral("bob"), QStringLiteral("Bert"), QStringLiteral("Ohm"));
        carl = db.addEmployee(QStringLiteral("carl"), QStringLiteral("Carl"),
                              QStringLiteral("Zahn"));
        // Builds a finished record with anwesend false. Only the departure is passed through a
        // 15-digit text round trip, so it holds exactly the value the clock would store; the
        // arrival stays as parsed.
        const auto closed = [&](int maid, const QString &kommt, const QString &geht) {
            ZeitenRow row;
            row.maid = maid;
            row.anwesend = false;
            row.zeitkommt = at(kommt);
            // As the clock sends it: 15 significant digits.
            row.zeitgeht = QString::number(at(geht), 'g', 15).toDouble();
            return db.addZeiten(row);
        };
        // Builds a record still in progress: anwesend is true and no departure is set.
        const auto open = [&](int maid, const QString &kommt) {
            ZeitenRow row;
            row.maid = maid;
            row.anwesend = true;
            row.zeitkommt = at(kommt);
            return db.addZeiten(row);
        };
        // These are the expectations the tests build on. Both of the first employee's records fall
        // on Monday the 2nd, four hours each. Her open record from the 9th blocks her clock.
        // bobToday is the only record opened today, at 08:30.
        annaMorning = closed(anna, "2026-03-02 08:00", "2026-03-02 12:00");
        annaAfternoon = closed(anna, "2026-03-02 12:30", "2026-03-02 16:30");
        annaForgotten = open(anna, "2026-03-09 08:00");
        bobToday = open(bob, "2026-03-10 08:30");
        carlOlderOpen = open(carl, "2026-03-04 10:00");
        // The ID of this closed record is not kept. It exists so that carlOlderOpen is an older
        // open record followed by a closed one.
        closed(carl, "2026-03-05 10:00", "2026-03-05 12:00");
    }
};

// Stands in for the window's boxes: records what it is told and answers as set up.
struct RecordingPrompts : BueroPrompts
{
    // Every text passed to error, in order. Tests compare this list with an empty one to prove
    // that no error box appeared.
    QStringList errors;
    // One queued answer is taken for each sign-in prompt.
    QList<std::optional<OfficeLogin>> logins; // answers to the sign-in, in order
    // One entry per prompt, recorded even after the queued answers have run out, so tests can
    // count the prompts and read what each one said.
    QStringList loginProblems;
    QStringList loginRoles;
    // Returned for every save dialog, whatever name the window offered. The window therefore
    // writes to this path.
    QString savePath; // the answer to the file dialog
    // Overwritten on each call, so it holds the name offered by the latest save dialog.
    QString proposed; // what it offered

    void error(QWidget *, const QString &text) override { errors << text; }
    std::optional<OfficeLogin> officeLogin(QWidget *, const QString &, const QString &role,
                                           const QString &problem) override
    {
        loginRoles << role;
        loginProblems << problem;
        // Once the queue is empty, every further prompt answers nullopt, which the tests treat as
        // a cancelled sign-in.
        return logins.isEmpty() ? std::nullopt : logins.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &, const QString &offered,
                         const QString &) override
    {
        proposed = offered;
        return savePath;
    }
};

// The configuration file beside a made-up program, as the window reads it.
DatabaseTarget targetOf(const QString &directory, const QByteArray &main,
                        const QByteArray &password)
{
    // Writes an ini file with the given main URL and password into the directory. It then reads
    // the target back the way the program does, from the path configurationPathFor gives for that
    // file.
    return DatabaseTarget::fromConfiguration(
        configurationPathFor(TestSupport::writeIni(directory, main, password)));
}

// The window on a database, shown and active, as the office uses it.
struct Office
{
    // Members are constructed in declaration order, so prompts exists before window takes a
    // reference to it. Destruction runs in reverse, so the window goes first. Moving this member
    // below window would hand the window an object not yet built.
    RecordingPrompts prompts;
    BueroWindow window {prompts, context(QStringLiteral("zeiterfassung-buero"))};
    // The spies are connected as the window is built, before start, so even the first signals are
    // counted. That is why tests can wait for a count above zero.
    QSignalSpy ready {&window, &BueroWindow::ready};
    QSignalSpy today {&window, &BueroWindow::todayShown};
    QSignalSpy month {&window, &BueroWindow::monthShown};
    QSignalSpy history {&window, &BueroWindow::historyShown};
    QSignalSpy stored {&window, &BueroWindow::changeStored};
    QSignalSpy exported {&window, &BueroWindow::exported};
    QSignalSpy gaveUp {&window, &BueroWindow::gaveUp};

    // Shows the window, then starts it on the target. Pages are reported later through the
    // window's signals, which is why every test waits on a spy before reading a page.
    void start(const DatabaseTarget &target)
    {
        window.show();
        window.start(target);
    }
    // Points the window at the test database through a written configuration file, as a
    // workstation would, rather than handing over a target directly.
    void start(TestDatabase &db) { start(targetOf(db.directory(), db.main(), db.password())); }

    // Looks the action up by object name among the window's children. An unknown name yields null,
    // and callers trigger the result without checking it.
    QAction *action(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    // Dereferences the window's month page; every caller expects that page to exist once the
    // window has started.
    MonthPage &monthPage() const { return *window.monthPage(); }
};

// Waits until the spy has seen more signals than before.
#define ZE_WAIT_FOR(spy, before) QTRY_VERIFY_WITH_TIMEOUT((spy).count() > (before), 20000)

// Gives all record rows of the database; tests compare two such lists for equality.
QList<ZeitenRow> rowsOf(TestDatabase &db)
{
    return db.zeiten();
}

// The audit rows, every column but the ID and the program.
QStringList auditOf(TestDatabase &db)
{
    // The programm column is left out, so audit rows written by the window and by the command line
    // compare equal. A NULL becomes the text "NULL", which keeps it apart from an empty string.
    // Each row is joined with '|' and rows come in ID order.
    QStringList rows;
    QSqlQuery query(db.connection());
    if (!query.exec(QStringLiteral(
            "select tabelle, datensatzid, vorgang, spalte, alterwert, neuerwert, grund,"
            " benutzer, rolle, zeitpunktutc from aenderungen order by id")))
        throw Failure(QStringLiteral("cannot read the audit rows"));
    while (query.next()) {
        QStringList values;
        // Ten is the number of columns in the select above.
        for (int i = 0; i < 10; ++i)
            values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// zeiterfassung-admin in this process, as the same person at the same moment.
TestSupport::ToolRun runTool(const QStringList &arguments)
{
    // Both sides get the same user and moment through context, so only the program name can tell
    // their audit rows apart.
    return TestSupport::runAdmin(arguments, context(QStringLiteral("zeiterfassung-admin")));
}

// Gives the options that point the command line at the same database as the window. When the
// database has no password, --password is left out.
QStringList dbOptions(TestDatabase &db)
{
    QStringList options {QStringLiteral("--db"), QString::fromUtf8(db.main())};
    if (!db.password().isEmpty())
        options << QStringLiteral("--password") << QString::fromUtf8(db.password());
    return options;
}

// Chooses employee, month and day on "Monat" and the record in the day's list; waits for
// the month to be shown.
void chooseRecord(Office &office, int employee, const QDate &day, int record)
{
    // The count of shown months is taken before choosing. The wait then passes only on a month
    // shown after the choice, and only if it belongs to the chosen employee. A month still
    // arriving from the start for another employee does not satisfy it.
    office.window.showPage(BueroWindow::Page::Month);
    MonthPage &page = office.monthPage();
    const int before = static_cast<int>(office.month.count());
    page.chooseEmployee(employee);
    page.setMonth(day);
    QTRY_VERIFY_WITH_TIMEOUT(office.month.count() > before && page.showsChoice()
                                 && page.sheet().employee.id == employee,
                             20000);
    // Selects the day, then finds the record's row through rowOfKey, which gives a negative row
    // when the ID is not among that day's records. QVERIFY2 then fails the test and returns from
    // this helper.
    page.selectDay(day);
    auto *records = static_cast<DayRecordsModel *>(page.recordsView()->model());
    const int row = records->rowOfKey(record);
    QVERIFY2(row >= 0, "the record is not among the day's");
    page.recordsView()->setCurrentIndex(records->index(row, 0));
}

// Selects the open record on "Heute".
void chooseOpen(Office &office, int record)
{
    // Scans the open records on "Heute" for the row whose first cell carries the record ID under
    // Qt::UserRole, and makes that row current. If no row matches, QFAIL fails the test.
    office.window.showPage(BueroWindow::Page::Today);
    QTableView *view = office.window.todayPage()->openView();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data(Qt::UserRole).toInt() == record) {
            view->setCurrentIndex(view->model()->index(row, 0));
            return;
        }
    }
    QFAIL("the record is not among the open ones");
}

// The dialog the window opened, once it shows; none after 5 s.
template<class Dialog> Dialog *openedDialog(Office &office)
{
    // Checks every 10 ms, for up to 5 s, for a visible child of the window of the given dialog
    // type. It returns null on timeout, and every caller QVERIFYs the result. findChild only finds
    // the dialog because the window is its parent.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        Dialog *dialog = office.window.findChild<Dialog *>();
        if (dialog && dialog->isVisible())
            return dialog;
        QTest::qWait(10);
    }
    return nullptr;
}

// Splits the moment into its date and its time and sets each on the TimeInput's own editor, as a
// person would fill both fields.
void setTime(TimeInput *input, const QString &text)
{
    const double value = at(text);
    input->dateEdit()->setDate(DateTimeValue::toDate(value));
    input->timeEdit()->setTime(DateTimeValue::toTime(value));
}

// Finds the field by its object name "Grund" and empties it before typing, so whatever was there
// is replaced. The text then arrives as key events, as if typed.
void typeReason(QDialog *dialog, const QString &reason)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Grund"));
    QVERIFY(edit);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, reason);
}

// Enter, where the person would press it: in the reason.
void pressEnter(QDialog *dialog)
{
    // Sends Return to the reason field instead of clicking Save, so the test covers the keyboard
    // path a person would take.
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("Grund")), Qt::Key_Return);
}

// What a test drives through the window, and what the command line does for it.
enum class Drive { CloseOnToday, CorrectDeparture, CorrectOpenArrival, CloseInMonth };

} // namespace

// Registers Drive with the meta-type system; QTest::addColumn and QFETCH need this to carry it in
// data rows.
Q_DECLARE_METATYPE(Drive)

class tst_BueroWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZE_INIT_ENGINE();
        // The test's own key events stand for the person at the keyboard.
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    }
    void opensOnTodayWithTheMonthOfTheFirstEmployee();
    void changesAsTheCommandLine_data();
    void changesAsTheCommandLine();
    void refusedChangesLeaveNothing_data();
    void refusedChangesLeaveNothing();
    void monthsByKeyboard();
    void historyOfARecordAndOfTheMonth();
    void addEmployee();
    void exportsAreTheCommandLinesFiles_data();
    void exportsAreTheCommandLinesFiles();
    void refreshShowsWhatChangedMeanwhile();
    void everyControlHasAnAccessibleName();
    void nothingToWorkWith_data();
    void nothingToWorkWith();
    void officeRoleWhereTheClocksIsConfigured();
    void lostConnectionIsOpenedAgain();
};

// Opens the window on the fixture and checks both pages that are ready without any click.
void tst_BueroWindow::opensOnTodayWithTheMonthOfTheFirstEmployee()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.today, 0);
    QCOMPARE(office.window.page(), BueroWindow::Page::Today);

    // The record that blocks Anna's clock first, then the others oldest first.
    QAbstractItemModel *open = office.window.todayPage()->openView()->model();
    // The record from the 9th comes first although the one from the 4th is older, because it
    // blocks the clock; after it the rest come oldest first: the 4th, then the 10th.
    QCOMPARE(open->rowCount(), 3);
    QCOMPARE(open->index(0, 0).data().toInt(), march.annaForgotten);
    QCOMPARE(open->index(0, 5).data().toString(), QStringLiteral("sperrt die Uhr"));
    QCOMPARE(open->index(1, 0).data().toInt(), march.carlOlderOpen);
    QCOMPARE(open->index(2, 0).data().toInt(), march.bobToday);
    QAbstractItemModel *present = office.window.todayPage()->presentView()->model();
    // Only bob's record was opened today, so only he is present. From 08:30 to `now` at 09:00
    // gives 0:30.
    QCOMPARE(present->rowCount(), 1);
    QCOMPARE(present->index(0, 0).data().toString(), QStringLiteral("Bert Ohm"));
    QCOMPARE(present->index(0, 3).data().toString(), QStringLiteral("0:30"));

    // The month of the first employee by name is there before the office turns to it.
    ZE_WAIT_FOR(office.month, 0);
    MonthPage &page = office.monthPage();
    QCOMPARE(page.sheet().employee.logon, QStringLiteral("anna"));
    QCOMPARE(page.sheet().month, QDate(2026, 3, 1));
    auto *days = static_cast<MonthModel *>(page.daysView()->model());
    // March has 31 days. Row 1 is the 2nd, with arrivals 08:00 and 12:30 and 4:00 + 4:00 = 8:00
    // worked. Row 8 is the 9th, whose record is still open.
    QCOMPARE(days->rowCount(), 31);
    QCOMPARE(days->index(1, MonthModel::Arrivals).data().toString(),
             QStringLiteral("08:00, 12:30"));
    QCOMPARE(days->index(1, MonthModel::Worked).data().toString(), QStringLiteral("8:00"));
    QCOMPARE(days->index(8, MonthModel::Departures).data().toString(), QStringLiteral("offen"));
    // The monthly sum is the 8:00 of the 2nd, written as 8,00 in decimal. The open record on the
    // 9th adds nothing to it.
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("Summen"))
                ->text()
                .startsWith(QStringLiteral("Summe: 8:00 Std (8,00)")));
    QCOMPARE(office.prompts.errors, QStringList());
}

// Each row pairs a change made in the window with the command that should have the same effect.
// %forgotten and %morning stand for record IDs and are replaced once the fixture exists.
void tst_BueroWindow::changesAsTheCommandLine_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("Gehen nachtragen unter Heute")
        << Drive::CloseOnToday << QStringList {"close",    "%forgotten",
                                               "--at",     "2026-03-09 16:05",
                                               "--reason", "Zettel vom Schichtleiter"};
    QTest::newRow("Gehen nachtragen im Monat")
        << Drive::CloseInMonth << QStringList {"close",    "%forgotten",
                                               "--at",     "2026-03-09 16:05",
                                               "--reason", "Zettel vom Schichtleiter"};
    QTest::newRow("Gehen korrigieren")
        << Drive::CorrectDeparture
        << QStringList {"correct",          "%morning", "--departure",
                        "2026-03-02 12:15", "--reason", "Zettel vom Schichtleiter"};
    QTest::newRow("Kommen eines offenen Datensatzes")
        << Drive::CorrectOpenArrival
        << QStringList {"correct",          "%forgotten", "--arrival",
                        "2026-03-09 07:50", "--reason",   "Zettel vom Schichtleiter"};
}

// The same change is made twice: once through the window on one database and once through the
// command line on its twin. Rows and audit rows must then match.
void tst_BueroWindow::changesAsTheCommandLine()
{
    QFETCH(Drive, drive);
    QFETCH(QStringList, command);

    TestDatabase byWindow;
    const March march(byWindow);
    TestDatabase byCommand;
    const March twin(byCommand);
    // The IDs must match, or a placeholder replaced with an ID from one database would name a
    // different record in the other.
    QCOMPARE(twin.annaForgotten, march.annaForgotten);

    Office office;
    office.start(byWindow);
    ZE_WAIT_FOR(office.month, 0);
    ChangeDialog *dialog = nullptr;
    switch (drive) {
    // Exercises Return on the selected open record on "Heute". CloseInMonth reaches the same
    // dialog through an action on "Monat" instead.
    case Drive::CloseOnToday: {
        chooseOpen(office, march.annaForgotten);
        // Enter on the open record opens "Gehen nachtragen".
        QTest::keyClick(office.window.todayPage()->openView(), Qt::Key_Return);
        auto *close = openedDialog<CloseRecordDialog>(office);
        QVERIFY(close);
        setTime(close->departure(), QStringLiteral("2026-03-09 16:05"));
        dialog = close;
        break;
    }
    case Drive::CloseInMonth: {
        chooseRecord(office, march.anna, QDate(2026, 3, 9), march.annaForgotten);
        office.action("GehenNachtragen")->trigger();
        auto *close = openedDialog<CloseRecordDialog>(office);
        QVERIFY(close);
        setTime(close->departure(), QStringLiteral("2026-03-09 16:05"));
        dialog = close;
        break;
    }
    case Drive::CorrectDeparture: {
        chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaMorning);
        // F2 on the day's records list opens the correction dialog.
        QTest::keyClick(office.monthPage().recordsView(), Qt::Key_F2);
        auto *correct = openedDialog<CorrectRecordDialog>(office);
        QVERIFY(correct);
        setTime(correct->departure(), QStringLiteral("2026-03-02 12:15"));
        dialog = correct;
        break;
    }
    case Drive::CorrectOpenArrival: {
        chooseRecord(office, march.anna, QDate(2026, 3, 9), march.annaForgotten);
        office.action("Korrigieren")->trigger();
        auto *correct = openedDialog<CorrectRecordDialog>(office);
        QVERIFY(correct);
        // The record is still open, so the correction dialog offers no departure field and only
        // the arrival can be changed.
        QVERIFY(!correct->departure());
        setTime(correct->arrival(), QStringLiteral("2026-03-09 07:50"));
        dialog = correct;
        break;
    }
    }
    // Every case of the switch sets the dialog, and this check catches any that did not.
    QVERIFY(dialog);
    // Without a reason nothing can be saved.
    QVERIFY(!dialog->saveButton()->isEnabled());
    typeReason(dialog, QStringLiteral("Zettel vom Schichtleiter"));
    QVERIFY(dialog->saveButton()->isEnabled());
    pressEnter(dialog);
    // changeStored marks the save. The dialog must then be gone from the window's children, not
    // merely hidden.
    ZE_WAIT_FOR(office.stored, 0);
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    QCOMPARE(office.prompts.errors, QStringList());

    // Puts this database's record IDs into the command, which is valid for the twin because the
    // two sets of IDs were shown to be equal.
    for (QString &argument : command) {
        argument.replace(QLatin1String("%forgotten"), QString::number(march.annaForgotten));
        argument.replace(QLatin1String("%morning"), QString::number(march.annaMorning));
    }
    const TestSupport::ToolRun run = runTool(command + dbOptions(byCommand));
    QVERIFY2(run.status == 0, qPrintable(run.err));

    QCOMPARE(rowsOf(byWindow), rowsOf(byCommand));
    const QStringList audit = auditOf(byWindow);
    // An empty audit would make the comparison below pass on two empty lists, so at least one row
    // is demanded first.
    QVERIFY(!audit.isEmpty());
    QCOMPARE(audit, auditOf(byCommand));
    // auditOf leaves out the program column, so this query checks it: every audit row in the
    // window's database names the window's program.
    QCOMPARE(byWindow
                 .scalar(QStringLiteral("select count(*) from aenderungen where programm<>?"),
                         {QStringLiteral("zeiterfassung-buero")})
                 .toInt(),
             0);
}

// In the refusal column, each listed fragment must appear in the error text. Against a 08:00
// arrival, a 07:00 departure names both times. A 09:01 departure is one minute past `now`. A 12:30
// arrival falls after that record's 12:00 departure.
void tst_BueroWindow::refusedChangesLeaveNothing_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("departure");
    QTest::addColumn<QString>("reason");
    // What the refusal names (the library words it); none: Save cannot even be pressed.
    QTest::addColumn<QStringList>("refusal");
    QTest::newRow("Gehen vor dem Kommen") << Drive::CloseOnToday << QString() << "2026-03-09 07:00"
                                          << "vergessen" << QStringList {"07:00", "08:00"};
    QTest::newRow("Gehen in der Zukunft") << Drive::CloseOnToday << QString() << "2026-03-10 09:01"
                                          << "vergessen" << QStringList {"09:01"};
    QTest::newRow("Kommen nach dem Gehen")
        << Drive::CorrectDeparture << "2026-03-02 12:30" << QString() << "Zettel"
        << QStringList {"12:00", "12:30"};
    QTest::newRow("Grund aus Leerzeichen") << Drive::CloseOnToday << QString() << "2026-03-09 16:00"
                                           << "   " << QStringList();
    QTest::newRow("nichts geändert")
        << Drive::CorrectDeparture << QString() << QString() << "Zettel" << QStringList();
}

// Each case must leave the database as it was: the same rows and no audit rows.
void tst_BueroWindow::refusedChangesLeaveNothing()
{
    QFETCH(Drive, drive);
    QFETCH(QString, arrival);
    QFETCH(QString, departure);
    QFETCH(QString, reason);
    QFETCH(QStringList, refusal);

    TestDatabase db;
    const March march(db);
    const QList<ZeitenRow> before = rowsOf(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    ChangeDialog *dialog = nullptr;
    // The close case uses the GehenNachtragen action rather than Return. The correction case sets
    // only the arrival, and "nichts geändert" sets nothing at all.
    if (drive == Drive::CloseOnToday) {
        chooseOpen(office, march.annaForgotten);
        office.action("GehenNachtragen")->trigger();
        auto *close = openedDialog<CloseRecordDialog>(office);
        QVERIFY(close);
        setTime(close->departure(), departure);
        dialog = close;
    } else {
        chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaMorning);
        office.action("Korrigieren")->trigger();
        auto *correct = openedDialog<CorrectRecordDialog>(office);
        QVERIFY(correct);
        if (!arrival.isEmpty())
            setTime(correct->arrival(), arrival);
        dialog = correct;
    }
    QVERIFY(dialog);
    typeReason(dialog, reason);
    // With no refusal expected, Save must already be disabled. Enter is pressed anyway, and the
    // 200 ms wait gives any save time to happen before checking that no error appeared.
    if (refusal.isEmpty()) {
        QVERIFY(!dialog->saveButton()->isEnabled());
        pressEnter(dialog);
        QTest::qWait(200);
        QCOMPARE(office.prompts.errors, QStringList());
    } else {
        pressEnter(dialog);
        // Exactly one error must appear, and it must contain every listed fragment.
        QTRY_COMPARE_WITH_TIMEOUT(office.prompts.errors.size(), 1, 20000);
        for (const QString &fragment : refusal)
            QVERIFY2(office.prompts.errors.first().contains(fragment),
                     qPrintable(office.prompts.errors.first()));
        // The dialog stays with what was entered, so the office can put it right.
        QTRY_VERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->reason(), reason);
    }
    // No changeStored signal, whichever way the case went.
    QCOMPARE(office.stored.count(), 0);
    // Escape leaves the dialog; nothing was stored.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    QCOMPARE(rowsOf(db), before);
    QCOMPARE(auditOf(db), QStringList());
}

// Moves through months with each of the page's shortcuts, pressed from different controls, then
// changes the employee and reloads.
void tst_BueroWindow::monthsByKeyboard()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    // Ctrl+2 only reaches the window once it is active, hence this wait before the key.
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    QTest::keyClick(&office.window, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(office.window.page(), BueroWindow::Page::Month);
    MonthPage &page = office.monthPage();

    // Each step names the control that holds the focus, the key and the month expected afterwards.
    // Starting from March: Alt+Left gives February, Ctrl+PageDown gives March and then April,
    // Ctrl+PageUp gives March, Alt+Right gives April.
    const struct
    {
        QWidget *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDate month;
    } steps[] = {
        {page.daysView(), Qt::Key_Left, Qt::AltModifier, QDate(2026, 2, 1)},
        {page.recordsView(), Qt::Key_PageDown, Qt::ControlModifier, QDate(2026, 3, 1)},
        {page.employeeBox(), Qt::Key_PageDown, Qt::ControlModifier, QDate(2026, 4, 1)},
        {page.monthEdit(), Qt::Key_PageUp, Qt::ControlModifier, QDate(2026, 3, 1)},
        {page.daysView(), Qt::Key_Right, Qt::AltModifier, QDate(2026, 4, 1)},
    };
    // Each step waits for a month shown after its key. It then checks the month, one row per day
    // (28 for February 2026, 30 for April), and the title that OfficeTime::monthTitle gives.
    for (const auto &step : steps) {
        const int shown = static_cast<int>(office.month.count());
        step.focus->setFocus();
        QTest::keyClick(step.focus, step.key, step.modifiers);
        ZE_WAIT_FOR(office.month, shown);
        QCOMPARE(page.sheet().month, step.month);
        QCOMPARE(page.daysView()->model()->rowCount(), step.month.daysInMonth());
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("Titel"))->text(),
                 OfficeTime::monthTitle(step.month));
    }

    // Another employee, chosen with the arrow keys in the list.
    const int shown = static_cast<int>(office.month.count());
    page.employeeBox()->setFocus();
    // The box starts on the first employee, so Down moves to the next one, bob.
    QTest::keyClick(page.employeeBox(), Qt::Key_Down);
    ZE_WAIT_FOR(office.month, shown);
    QCOMPARE(page.sheet().employee.id, march.bob);

    // F5 loads the month again.
    const int again = static_cast<int>(office.month.count());
    // F5 on the days list only needs to bring a new monthShown signal; the data has not changed.
    QTest::keyClick(page.daysView(), Qt::Key_F5);
    ZE_WAIT_FOR(office.month, again);
    QCOMPARE(office.prompts.errors, QStringList());
}

// Three changes go through the command line before the window opens: two corrections of the
// morning record and the close of the open record on the 9th.
void tst_BueroWindow::historyOfARecordAndOfTheMonth()
{
    TestDatabase db;
    const March march(db);
    const QString id = QString::number(march.annaMorning);
    QVERIFY(
        runTool(QStringList {"correct", id, "--departure", "2026-03-02 12:10", "--reason", "erste"}
                + dbOptions(db))
            .status
        == 0);
    QVERIFY(
        runTool(QStringList {"correct", id, "--arrival", "2026-03-02 07:55", "--reason", "zweite"}
                + dbOptions(db))
            .status
        == 0);
    QVERIFY(runTool(QStringList {"close", QString::number(march.annaForgotten), "--at",
                                 "2026-03-09 16:00", "--reason", "dritte"}
                    + dbOptions(db))
                .status
            == 0);

    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaMorning);
    // Ctrl+H on the selected record shows its history: two rows, one per correction. Column 3
    // names the changed column, columns 4 and 5 hold the old and new value, and column 6 holds the
    // reason.
    QTest::keyClick(office.monthPage().recordsView(), Qt::Key_H, Qt::ControlModifier);
    ZE_WAIT_FOR(office.history, 0);
    QCOMPARE(office.window.page(), BueroWindow::Page::History);
    QAbstractItemModel *entries = office.window.historyPage()->view()->model();
    QCOMPARE(entries->rowCount(), 2);
    QCOMPARE(entries->index(0, 3).data().toString(), QStringLiteral("Zeitgeht"));
    QCOMPARE(entries->index(0, 4).data().toString(), QStringLiteral("2026-03-02 12:00:00"));
    QCOMPARE(entries->index(0, 5).data().toString(), QStringLiteral("2026-03-02 12:10:00"));
    QCOMPARE(entries->index(0, 6).data().toString(), QStringLiteral("erste"));
    QCOMPARE(entries->index(1, 6).data().toString(), QStringLiteral("zweite"));
    QVERIFY(office.window.historyPage()->title().contains(QStringLiteral("Anna Berg")));

    // The month: every change of Anna's March, the close of the 9th among them.
    office.action("VerlaufMonat")->trigger();
    ZE_WAIT_FOR(office.history, 1);
    // Four rows: the two corrections, plus the close, which writes one audit row for the departure
    // and one for the presence.
    QCOMPARE(entries->rowCount(), 4); // the close sets the departure and the presence
    QStringList reasons;
    for (int row = 0; row < entries->rowCount(); ++row)
        reasons << entries->index(row, 6).data().toString();
    QCOMPARE(reasons, (QStringList {"erste", "zweite", "dritte", "dritte"}));
    QCOMPARE(office.window.historyPage()->title(), QStringLiteral("Verlauf: Anna Berg, März 2026"));
}

// The employees spy is made only now, so it counts just the reloads after the page is shown.
void tst_BueroWindow::addEmployee()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    QSignalSpy employees(&office.window, &BueroWindow::employeesShown);
    office.window.showPage(BueroWindow::Page::Employees);
    QCOMPARE(office.window.employeesPage()->view()->model()->rowCount(), 3);

    // A login name another employee has is refused in the library's words; the dialog stays.
    office.action("MitarbeiterHinzufuegen")->trigger();
    auto *dialog = openedDialog<AddEmployeeDialog>(office);
    QVERIFY(dialog);
    // Save stays disabled until first name, last name and login name are all filled in.
    QVERIFY(!dialog->saveButton()->isEnabled());
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Vorname")), "Dora");
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Nachname")), "Abel");
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Anmeldename")), "anna");
    QVERIFY(dialog->saveButton()->isEnabled());
    // Return in the login name field submits the dialog. The login name already exists, so there
    // must be one error naming it and still three employees.
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("Anmeldename")), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(office.prompts.errors.size(), 1, 20000);
    QVERIFY2(office.prompts.errors.first().contains(QStringLiteral("anna")),
             qPrintable(office.prompts.errors.first()));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from mitarbeiter")).toInt(), 3);

    // The same dialog is still open after the refusal. Only the login name is replaced; the two
    // names stay as typed.
    auto *logon = dialog->findChild<QLineEdit *>(QStringLiteral("Anmeldename"));
    logon->clear();
    QTest::keyClicks(logon, "dora");
    const int shown = static_cast<int>(employees.count());
    QTest::keyClick(logon, Qt::Key_Return);
    ZE_WAIT_FOR(office.stored, 0);
    // After the save, the employees page must reload; the new row is read straight from the
    // database.
    ZE_WAIT_FOR(employees, shown);
    QCOMPARE(db.scalar(QStringLiteral("select vorname || ' ' || nachname from mitarbeiter "
                                      "where logon='dora'"))
                 .toString(),
             QStringLiteral("Dora Abel"));
    QCOMPARE(office.window.employeesPage()->view()->model()->rowCount(), 4);
    // Sorted by last name, Dora Abel comes first; the month follows her.
    QCOMPARE(office.monthPage().employeeBox()->count(), 4);
    Q_UNUSED(march);
}

// Each row gives the action to trigger, the file name the window must offer and the options that
// make the command line write the same report.
void tst_BueroWindow::exportsAreTheCommandLinesFiles_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("CSV, alle") << "ExportCsv"
                               << "Zeiterfassung_2026-03.csv" << QStringList {"--csv"};
    QTest::newRow("CSV, ein Mitarbeiter")
        << "ExportMitarbeiterCsv"
        << "Zeiterfassung_2026-03_anna.csv" << QStringList {"--employee", "anna", "--csv"};
    QTest::newRow("PDF, alle") << "ExportPdf"
                               << "Zeiterfassung_2026-03.pdf" << QStringList {"--pdf"};
}

// The window writes to "fenster" whatever name it offered, and the command line writes to "befehl"
// in the same temporary directory.
void tst_BueroWindow::exportsAreTheCommandLinesFiles()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QStringList, options);

    TestDatabase db;
    const March march(db);
    QTemporaryDir files;
    Office office;
    office.prompts.savePath = files.filePath(QStringLiteral("fenster"));
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    // The month page shows the first employee and `now` falls in March. The exports are therefore
    // for March 2026, and the single-employee export is for anna, matching the command's options.
    QCOMPARE(office.monthPage().sheet().employee.id, march.anna);
    office.action(qPrintable(action))->trigger();
    ZE_WAIT_FOR(office.exported, 0);
    QCOMPARE(QFileInfo(office.prompts.proposed).fileName(), name);
    QCOMPARE(office.prompts.errors, QStringList());

    const QString byCommand = files.filePath(QStringLiteral("befehl"));
    const TestSupport::ToolRun run = runTool(QStringList {"report", "--month", "2026-03"} + options
                                             + QStringList {byCommand} + dbOptions(db));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QFile window(office.prompts.savePath);
    QFile command(byCommand);
    QVERIFY(window.open(QIODevice::ReadOnly));
    QVERIFY(command.open(QIODevice::ReadOnly));
    const QByteArray written = window.readAll();
    // For a PDF, only the header is checked when pdftotext is not installed, and the test ends
    // there. Otherwise the extracted text of both files must be equal and contain the title.
    if (name.endsWith(QLatin1String(".pdf"))) {
        // A PDF carries the moment it was made: its text is compared.
        QVERIFY(written.startsWith("%PDF"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return;
        const auto text = [&](const QString &path) {
            QProcess process;
            process.start(pdftotext, {path, QStringLiteral("-")});
            process.waitForFinished(30000);
            return process.readAllStandardOutput();
        };
        const QByteArray shown = text(office.prompts.savePath);
        QVERIFY(shown.contains("Stundenzettel M\xC3\xA4rz 2026"));
        QCOMPARE(shown, text(byCommand));
    } else {
        // A CSV carries no moment of its own, so the two files must match byte for byte.
        QCOMPARE(written, command.readAll());
    }
}

// A change made meanwhile by the command line shows after Aktualisieren. Coming back from another
// window also loads again; closing one of the window's own dialogs does not.
void tst_BueroWindow::refreshShowsWhatChangedMeanwhile()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    QCOMPARE(office.window.todayPage()->openView()->model()->rowCount(), 3);

    // Another office closes a record meanwhile; F5 shows it.
    QVERIFY(runTool(QStringList {"close", QString::number(march.carlOlderOpen), "--at",
                                 "2026-03-04 18:00", "--reason", "erledigt"}
                    + dbOptions(db))
                .status
            == 0);
    const int shown = static_cast<int>(office.today.count());
    office.action("Aktualisieren")->trigger();
    ZE_WAIT_FOR(office.today, shown);
    QCOMPARE(office.window.todayPage()->openView()->model()->rowCount(), 2);

    // Coming back from another program's window loads it again; a box of its own does not.
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    QVERIFY(runTool(QStringList {"close", QString::number(march.annaForgotten), "--at",
                                 "2026-03-09 17:00", "--reason", "erledigt"}
                    + dbOptions(db))
                .status
            == 0);
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    const int away = static_cast<int>(office.today.count());
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    ZE_WAIT_FOR(office.today, away);
    // Only bob's record is still open after both closes.
    QCOMPARE(office.window.todayPage()->openView()->model()->rowCount(), 1);

    // A dialog owned by the window takes the focus and gives it back. After 200 ms no further
    // todayShown may have arrived.
    const int back = static_cast<int>(office.today.count());
    QDialog own(&office.window);
    own.show();
    own.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&own));
    own.close();
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    QTest::qWait(200);
    QCOMPARE(office.today.count(), back);
}

// Each page is visited and each dialog is built on its own from hand-made records; every visible
// control reachable by Tab must then carry an accessible name.
void tst_BueroWindow::everyControlHasAnAccessibleName()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    // With a record selected on "Monat", that page also shows the controls that act on a record.
    chooseRecord(office, march.anna, QDate(2026, 3, 9), march.annaForgotten);
    ZeitenRecord open;
    open.id = march.annaForgotten;
    open.anwesend = true;
    open.zeitkommt = at(QStringLiteral("2026-03-09 08:00"));
    ZeitenRecord closed = open;
    closed.anwesend = false;
    closed.zeitgeht = at(QStringLiteral("2026-03-09 16:00"));
    const Employee anna {march.anna, QStringLiteral("Anna"), QStringLiteral("Berg"),
                         QStringLiteral("anna")};
    CloseRecordDialog close(open, anna);
    CorrectRecordDialog correct(closed, anna);
    AddEmployeeDialog add;
    OfficeLoginDialog login(QStringLiteral("postgresql://zeituhr@server/zeiterfassung"), QString(),
                            QStringLiteral("Die Rolle darf nur buchen."));

    QStringList unnamed;
    // What shows: every page of the window in turn, then each dialog.
    const auto check = [&unnamed](QWidget *window) {
        const QList<QWidget *> controls = window->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // The parts inside a spin box or a list box belong to the named control.
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus)
                || qobject_cast<QAbstractSpinBox *>(control->parentWidget())
                || qobject_cast<QComboBox *>(control->parentWidget()))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QStringLiteral("%1 %2 in %3")
                               .arg(QString::fromLatin1(control->metaObject()->className()),
                                    control->objectName(), window->objectName());
        }
    };
    // The values 0 to 3 are cast to Page, so the check covers the pages those four values name.
    for (int page = 0; page < 4; ++page) {
        office.window.showPage(static_cast<BueroWindow::Page>(page));
        check(&office.window);
    }
    for (QWidget *dialog : QList<QWidget *> {&close, &correct, &add, &login}) {
        dialog->show();
        check(dialog);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
}

// Each row gives an optional ini text, the arguments (%dir becomes the temporary directory), the
// exit status and a fragment of the error. Configuration problems give status 1 and argument
// problems status 2.
void tst_BueroWindow::nothingToWorkWith_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("keine Konfigurationsdatei")
        << QString() << QStringList {"--ini", "%dir/fehlt.ini"} << 1 << "fehlt.ini";
    QTest::newRow("keine Datenbank konfiguriert")
        << "[db]\r\nmain=*\r\n"
        << QStringList {"--ini", "%dir/Zeiterfassung.ini"} << 1 << "Zeiterfassung.ini";
    QTest::newRow("unbekannte Option")
        << QString() << QStringList {"--db", "x"} << 2 << "Unbekannte Option „--db“";
    QTest::newRow("Datei fehlt nach --ini")
        << QString() << QStringList {"--ini"} << 2 << "Nach --ini fehlt";
    QTest::newRow("überzähliges Argument")
        << QString() << QStringList {"x.ini"} << 2 << "Unerwartetes Argument „x.ini“";
}

// runBuero must return the expected status after exactly one error box. The fragment is matched
// ignoring case.
void tst_BueroWindow::nothingToWorkWith()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    if (!ini.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("Zeiterfassung.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini.toUtf8());
    }
    for (QString &argument : arguments)
        argument.replace(QLatin1String("%dir"), dir.path());
    RecordingPrompts prompts;
    QCOMPARE(runBuero(arguments, prompts, context(QStringLiteral("zeiterfassung-buero"))), status);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors.first().contains(message, Qt::CaseInsensitive),
             qPrintable(prompts.errors.first()));

    // A database of an older schema: the window says what to do, and ends.
    TestDatabase old(TestDatabase::Tables::VersionOne);
    Office office;
    office.start(old);
    ZE_WAIT_FOR(office.gaveUp, 0);
    QCOMPARE(office.prompts.errors.size(), 1);
    QVERIFY2(office.prompts.errors.first().contains(QStringLiteral("upgrade")),
             qPrintable(office.prompts.errors.first()));
    QCOMPARE(office.ready.count(), 0);
}

// Runs only on PostgreSQL. A missing psql fails the test rather than skipping it.
void tst_BueroWindow::officeRoleWhereTheClocksIsConfigured()
{
    if (TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("roles are PostgreSQL's");
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    QVERIFY2(!psql.isEmpty(), "psql (postgresql-client) is missing");

    // Roles live in the whole cluster: names of this run's own, dropped again at the end.
    const QString suffix
        = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString uhr = QStringLiteral("ze_uhr_") + suffix;
    const QString buero = QStringLiteral("ze_buero_") + suffix;
    TestSupport::onCluster(QStringLiteral("create role %1 login password 'Uhr-Pw'").arg(uhr));
    TestSupport::onCluster(QStringLiteral("create role %1 login password 'Buero-Pw'").arg(buero));
    // The destructor drops both roles however the test ends. A Failure while dropping is
    // swallowed, because an exception must not leave a destructor.
    struct DropRoles
    {
        QStringList roles;
        ~DropRoles()
        {
            for (const QString &role : roles) {
                try {
                    TestSupport::onCluster(QStringLiteral("drop role if exists %1").arg(role));
                } catch (const Failure &) {
                }
            }
        }
    } dropRoles {{uhr, buero}};

    TestDatabase db;
    const March march(db);
    {
        // Runs the role recipe with psql against the test database, passing the two role names as
        // psql variables. The database name is the URL path without its leading slash, and -X
        // keeps any psqlrc from being read.
        const TestSupport::ClusterAccess cluster = TestSupport::clusterAccess();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), QString::fromUtf8(cluster.password));
        process.setProcessEnvironment(environment);
        process.start(psql,
                      {"-X", "-q", "-h", cluster.host, "-p", QString::number(cluster.port), "-U",
                       cluster.role, "-d", QUrl(QString::fromUtf8(db.main())).path().mid(1), "-v",
                       "uhr=" + uhr, "-v", "buero=" + buero, "-f", QStringLiteral(ZE_ROLE_RECIPE)});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }
    // The workstation's configuration names the clock's role, with its password.
    QUrl clockUrl(QString::fromUtf8(db.main()));
    clockUrl.setUserName(uhr);
    QTemporaryDir workstation;
    const DatabaseTarget configured = targetOf(workstation.path(), clockUrl.toEncoded(), "Uhr-Pw");

    // Cancelled: the window says why it cannot work, and ends.
    {
        Office office;
        office.start(configured);
        ZE_WAIT_FOR(office.gaveUp, 0);
        QCOMPARE(office.prompts.loginProblems.size(), 1);
        QVERIFY2(office.prompts.loginProblems.first().contains(
                     QStringLiteral("„%1“ aus der Konfigurationsdatei darf nur").arg(uhr)),
                 qPrintable(office.prompts.loginProblems.first()));
        QCOMPARE(office.prompts.errors.size(), 1);
    }

    // A wrong password is asked again, with the server's answer; then the office works as
    // its role, which the audit trail names.
    Office office;
    // The first answer gives a wrong password, which brings a second prompt carrying the server's
    // reply. That prompt offers the role typed at the first one.
    office.prompts.logins = {OfficeLogin {buero, "falsch"}, OfficeLogin {buero, "Buero-Pw"}};
    office.start(configured);
    ZE_WAIT_FOR(office.month, 0);
    QCOMPARE(office.prompts.loginProblems.size(), 2);
    QVERIFY2(office.prompts.loginProblems.at(1).contains(QStringLiteral("password")),
             qPrintable(office.prompts.loginProblems.at(1)));
    QCOMPARE(office.prompts.loginRoles.at(1), buero);
    QCOMPARE(office.prompts.errors, QStringList());
    // The "Verbindung" label names the role the window now works as.
    QVERIFY(office.window.findChild<QLabel *>(QStringLiteral("Verbindung"))
                ->text()
                .contains(QStringLiteral("Rolle %1").arg(buero)));

    chooseOpen(office, march.annaForgotten);
    office.action("GehenNachtragen")->trigger();
    auto *close = openedDialog<CloseRecordDialog>(office);
    QVERIFY(close);
    setTime(close->departure(), QStringLiteral("2026-03-09 16:00"));
    typeReason(close, QStringLiteral("vergessen"));
    pressEnter(close);
    ZE_WAIT_FOR(office.stored, 0);
    // The close made in the window is audited under the office role, not the clock's.
    QCOMPARE(db.scalar(QStringLiteral("select distinct rolle from aenderungen")).toString(), buero);
}

// Runs only on PostgreSQL. The server ends every other connection to the test database, the
// window's included.
void tst_BueroWindow::lostConnectionIsOpenedAgain()
{
    if (TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("an SQLite file has no connection to lose");
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);

    // The server ends the window's connection, as a restart would; the next load opens it
    // again without a word to the office.
    db.execute(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity"
                              " where datname=current_database() and pid<>pg_backend_pid()"));
    const int shown = static_cast<int>(office.today.count());
    // The reload must succeed without any error box and show the three open records again.
    office.action("Aktualisieren")->trigger();
    ZE_WAIT_FOR(office.today, shown);
    QCOMPARE(office.prompts.errors, QStringList());
    QCOMPARE(office.window.todayPage()->openView()->model()->rowCount(), 3);
    Q_UNUSED(march);
}

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_BueroWindow)
#include "tst_buerowindow.moc"
