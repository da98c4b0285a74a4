// The office window on a real database, on each engine, without a screen: what it shows, the
// changes made through its dialogs (the same rows and audit rows as the command line's), the
// refusals (nothing stored), the exports (the command line's files), the keyboard, and the
// sign-in with the office's role where the configuration names the clock's.

#include "OfficeWindowFixture.h"
#include "RecordingPrompts.h"
#include "data/Configuration.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "office/accountdb/PayrollSettings.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "office/reports/YearReport.h"
#include "officewindow/BueroProgram.h"
#include "officewindow/BueroWindow.h"
#include "officewindow/OfficeWorker.h"
#include "officewindow/dialogs/EmployeeDialogs.h"
#include "officewindow/dialogs/OfficeLoginDialog.h"
#include "officewindow/dialogs/PayrollDialogs.h"
#include "officewindow/dialogs/RecordDialogs.h"
#include "officewindow/dialogs/RequestDialogs.h"
#include "officewindow/dialogs/SettingsDialogs.h"
#include "officewindow/models/AccountModel.h"
#include "officewindow/models/DayRecordsModel.h"
#include "officewindow/models/EmployeesModel.h"
#include "officewindow/models/HistoryModel.h"
#include "officewindow/models/MonthModel.h"
#include "officewindow/models/OpenRecordsModel.h"
#include "officewindow/models/PresenceModel.h"
#include "officewindow/models/ReviewModel.h"
#include "officewindow/pages/AccountPage.h"
#include "officewindow/pages/EmployeesPage.h"
#include "officewindow/pages/HistoryPage.h"
#include "officewindow/pages/MonthPage.h"
#include "officewindow/pages/ReviewPage.h"
#include "officewindow/pages/TodayPage.h"
#include "officewindow/widgets/TimeInput.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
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

using OfficeWindowTest::auditOf;
using OfficeWindowTest::context;
using OfficeWindowTest::runTool;
using OfficeWindowTest::targetOf;
using TestSupport::at;

// Three employees and their records early in March 2026, made in the same order on every
// database, so that two databases made with it hold the same IDs.
struct March
{
    // Database IDs of the three employees, as addEmployee returned them. The constructor fills
    // every field, and the tests pass them on to the window and, through withIds, to the command
    // line.
    int anna = 0;
    int bob = 0;
    int carl = 0;
    int annaMorning = 0; // Mon 2 March, 08:00-12:00
    int annaAfternoon = 0; // Mon 2 March, 12:30-16:30
    int annaForgotten = 0; // Mon 9 March, 08:00, open: the clock is blocked for Anna
    int bobToday = 0; // Tue 10 March, 08:30, open: Bob is in
    int carlOlderOpen = 0; // Wed 4 March, open, followed by a closed one
    int auditMark = 0; // the audit rows the fixture's employees left

    // The rows are added in a fixed order. Two databases built with this constructor therefore
    // hand out the same IDs, and changesAsTheCommandLine relies on that when it runs the command
    // line against a twin. Reordering these calls would shift every ID.
    explicit March(TestDatabase &db)
    {
        anna = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"),
                              QStringLiteral("Berg"));
        bob = db.addEmployee(QStringLiteral("bob"), QStringLiteral("Bert"), QStringLiteral("Ohm"));
        carl = db.addEmployee(QStringLiteral("carl"), QStringLiteral("Carl"),
                              QStringLiteral("Zahn"));
        // Adds a finished record: anwesend false with both times set. Returns the new row's ID.
        const auto closed = [&](int maid, const QString &kommt, const QString &geht) {
            ZeitenRow row;
            row.maid = maid;
            row.anwesend = false;
            row.zeitkommt = at(kommt);
            // As the clock sends it: 15 significant digits.
            row.zeitgeht = QString::number(at(geht), 'g', 15).toDouble();
            return db.addZeiten(row);
        };
        // Adds a record that is still open: anwesend true, arrival only, no departure.
        const auto open = [&](int maid, const QString &kommt) {
            ZeitenRow row;
            row.maid = maid;
            row.anwesend = true;
            row.zeitkommt = at(kommt);
            return db.addZeiten(row);
        };
        // Anna's two closed records of 2 March hold 4 + 4 hours. That is where the month's "8:00"
        // for that day and its "Summe: 8:00 Std" come from.
        annaMorning = closed(anna, "2026-03-02 08:00", "2026-03-02 12:00");
        annaAfternoon = closed(anna, "2026-03-02 12:30", "2026-03-02 16:30");
        annaForgotten = open(anna, "2026-03-09 08:00");
        bobToday = open(bob, "2026-03-10 08:30");
        carlOlderOpen = open(carl, "2026-03-04 10:00");
        // The ID of Carl's closed record is dropped because no test addresses it. It stays in the
        // database and takes the next ID in the sequence.
        closed(carl, "2026-03-05 10:00", "2026-03-05 12:00");
        // coalesce turns an empty audit table into 0. Everything a test does afterwards has an ID
        // above this mark, which lets auditOf compare only those rows.
        auditMark
            = db.scalar(QStringLiteral("select coalesce(max(id), 0) from aenderungen")).toInt();
    }

    // "%forgotten" and the like in a command replaced by the IDs.
    QStringList withIds(QStringList command) const
    {
        for (QString &argument : command) {
            argument.replace(QLatin1String("%forgotten"), QString::number(annaForgotten));
            argument.replace(QLatin1String("%morning"), QString::number(annaMorning));
            argument.replace(QLatin1String("%afternoon"), QString::number(annaAfternoon));
            argument.replace(QLatin1String("%carlOlder"), QString::number(carlOlderOpen));
        }
        return command;
    }
};

// The window on a database, shown and active, as the office uses it.
struct Office : OfficeWindowTest::OfficeWindow
{
    using OfficeWindow::OfficeWindow;

    // Each page's table, loaded again.
    QSignalSpy today {window.todayPage()->openView()->model(), &QAbstractItemModel::modelReset};
    // Each spy counts its model's resets. The tests read a count before an action and wait for it
    // to grow, which tells them that the table was loaded again.
    QSignalSpy month {window.monthPage()->daysView()->model(), &QAbstractItemModel::modelReset};
    QSignalSpy history {window.historyPage()->view()->model(), &QAbstractItemModel::modelReset};
    QSignalSpy employees {window.employeesPage()->view()->model(), &QAbstractItemModel::modelReset};
    QSignalSpy account {window.accountPage()->view()->model(), &QAbstractItemModel::modelReset};
    // Counts the window's gaveUp signal. nothingToWorkWith and the role test wait on it when the
    // window cannot work and ends.
    QSignalSpy gaveUp {&window, &BueroWindow::gaveUp};

    // Shortcut for the month page, which most helpers and tests use.
    MonthPage &monthPage() const { return *window.monthPage(); }
};

QList<ZeitenRow> rowsOf(TestDatabase &db)
{
    // Every row of the Zeiten table, so that two databases can be compared with QCOMPARE.
    return db.zeiten();
}

// The employees as the office changes them, leaving day included.
QStringList employeesOf(TestDatabase &db)
{
    // One text line per employee: "id|first|last|logon|leaving day". "-" stands for no leaving
    // day, so an employee who left and one who did not never compare equal.
    QStringList rows;
    for (const EmployeeRecord &record : EmployeeRecords::all(db.connection()))
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(record.employee.id)
                    .arg(record.employee.vorname, record.employee.nachname, record.employee.logon,
                         record.ausgetretenAb ? record.ausgetretenAb->toString(Qt::ISODate)
                                              : QStringLiteral("-"));
    return rows;
}

using TestSupport::dbOptions;

// Chooses employee and month on "Monat" and the day in the month's list; waits for the month
// to be shown.
void chooseDay(Office &office, int employee, const QDate &day)
{
    // Shows the month page first, so the choice is made where the office would make it.
    office.window.showPage(BueroWindow::Page::Month);
    MonthPage &page = office.monthPage();
    // The reset count before the choice. The wait below accepts only a load that happened after
    // it.
    const int before = static_cast<int>(office.month.count());
    page.chooseEmployee(employee);
    page.setMonth(day);
    // A new reset alone is not enough, because a load of the previous choice could end meanwhile.
    // The wait also requires the page to show its choice and the sheet to belong to the chosen
    // employee, within 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(office.month.count() > before && page.showsChoice()
                                 && page.sheet().employee.id == employee,
                             20000);
    // The day is selected only after the month has been loaded, so the selection falls in the
    // month now shown.
    page.selectDay(day);
    // Several drives send their keys to the days view, so it gets the focus here.
    page.daysView()->setFocus();
}

// The same, and the record in the day's list.
void chooseRecord(Office &office, int employee, const QDate &day, int record)
{
    chooseDay(office, employee, day);
    MonthPage &page = office.monthPage();
    // The records view of the month page holds a DayRecordsModel, which has the rowOfKey lookup.
    auto *records = static_cast<DayRecordsModel *>(page.recordsView()->model());
    // rowOfKey gives -1 when the record is not among the day's. The QVERIFY2 then fails the test
    // and leaves this helper.
    const int row = records->rowOfKey(record);
    QVERIFY2(row >= 0, "the record is not among the day's");
    // The current index goes on the Id column of the record's row, and the focus goes to the
    // records view, where the F2, Ctrl+T and Delete drives send their keys.
    page.recordsView()->setCurrentIndex(records->index(row, DayRecordsModel::Id));
    page.recordsView()->setFocus();
}

// Selects the open record on "Heute".
void chooseOpen(Office &office, int record)
{
    office.window.showPage(BueroWindow::Page::Today);
    QTableView *view = office.window.todayPage()->openView();
    view->setFocus();
    // Searches the open records by the key role, not by the shown text, and stops at the first
    // match. A record that is not listed fails the test through QFAIL.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex id = view->model()->index(row, OpenRecordsModel::Id);
        if (id.data(OpenRecordsModel::KeyRole).toInt() == record) {
            view->setCurrentIndex(id);
            return;
        }
    }
    QFAIL("the record is not among the open ones");
}

// Selects the employee on "Mitarbeiter".
void chooseEmployee(Office &office, int id)
{
    office.window.showPage(BueroWindow::Page::Employees);
    EmployeesPage &page = *office.window.employeesPage();
    // select picks the employee by ID. The check confirms that the page's selection is now that
    // employee.
    page.select(id);
    QVERIFY(page.selected() && page.selected()->employee.id == id);
    page.view()->setFocus();
}

// The dialog the window opened, once it shows; none after 5 s.
template<class Dialog> Dialog *openedDialog(Office &office)
{
    // Looks for a dialog of the given type under the window for up to 5 seconds. A drive that
    // opens nothing therefore gives nullptr instead of hanging.
    return OfficeWindowTest::shown<Dialog>(&office.window, 5000);
}

void setTime(TimeInput *input, const QString &text)
{
    // at() turns the text into one double. DateTimeValue splits it into the date and the time that
    // the TimeInput shows in two separate edits.
    const double value = at(text);
    input->dateEdit()->setDate(DateTimeValue::toDate(value));
    input->timeEdit()->setTime(DateTimeValue::toTime(value));
}

// Fills a dialog's inputs, each given as "name=value" by its object name: a time
// ("2026-03-09 16:05"), a day ("31.03.2026"), a text, typed, or a check box ("ja", "nein").
void fill(QDialog *dialog, const QStringList &inputs)
{
    // Each entry is split at its first '='. Everything after that belongs to the value, so
    // "Gehen=2026-03-09 16:05" gives the name "Gehen" and the value "2026-03-09 16:05".
    for (const QString &input : inputs) {
        const QString name = input.section(QLatin1Char('='), 0, 0);
        const QString value = input.section(QLatin1Char('='), 1);
        // The input types are tried in a fixed order: time, day, check box, line edit. A name is
        // filled through the first type that has a child of that name.
        if (auto *time = dialog->findChild<TimeInput *>(name)) {
            setTime(time, value);
        } else if (auto *day = dialog->findChild<QDateEdit *>(name)) {
            day->setDate(*OfficeTime::parseDate(value));
        } else if (auto *box = dialog->findChild<QCheckBox *>(name)) {
            // Only "ja" checks the box; any other value unchecks it.
            box->setChecked(value == QLatin1String("ja"));
        } else if (auto *text = dialog->findChild<QLineEdit *>(name)) {
            // Text is typed key by key rather than set, so the dialog reacts as it would to a
            // person typing.
            text->setFocus();
            text->clear();
            QTest::keyClicks(text, value);
        } else {
            // A name that no input carries fails the test and names the dialog. A typo in a data
            // row shows up here instead of being skipped.
            QFAIL(qPrintable(QStringLiteral("no input %1 in %2").arg(name, dialog->objectName())));
        }
    }
}

void typeReason(QDialog *dialog, const QString &reason)
{
    // The reason field is found by its object name "Grund". An empty reason clears the field and
    // leaves it empty.
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Grund"));
    QVERIFY(edit);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, reason);
}

// Enter, where the person would press it: in the reason.
void pressEnter(QDialog *dialog)
{
    // Sends Return to the reason field, the same widget typeReason fills. Whether the dialog saves
    // is left to the dialog.
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("Grund")), Qt::Key_Return);
}

// What a test drives through the window: which dialog it opens, on what, and how.
enum class Drive {
    CloseOnToday, // Enter on Anna's forgotten record under "Heute"
    CloseInMonth, // the action on the same record in the month
    CorrectMorning, // F2 on Anna's morning of 2 March
    CorrectOpenArrival, // the action on Anna's forgotten record
    AddOnAnnasDay, // Insert on Anna's 3 March, a day without records
    AddForCarl, // the action on Carl's 6 March
    SplitMorning, // Ctrl+T on Anna's morning of 2 March
    DeleteAfternoon, // Delete on Anna's afternoon of 2 March
    DeleteOnToday, // Delete on Carl's older open record under "Heute"
    DeleteForgotten, // the action on Anna's forgotten record, the one the clock books on
    AddEmployee, // Ctrl+N
    RenameAnna, // the actions on Anna under "Mitarbeiter"
    NewLogonForAnna,
    AnnaLeaves,
};

// Opens the dialog of drive; none when it does not show.
ChangeDialog *openDialog(Office &office, const March &march, Drive drive)
{
    // The key arrives as an int so that plain Qt::Key values and their sums can be passed. It is
    // cast back for QTest.
    const auto key = [](QWidget *where, int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(where, static_cast<Qt::Key>(key), modifiers);
    };
    // If the window cannot be made active, the keys would go nowhere. nullptr makes the caller's
    // QVERIFY(dialog) fail.
    if (!office.activate())
        return nullptr;
    MonthPage &page = office.monthPage();
    // Some drives use keyboard shortcuts and others menu actions, so both routes to each dialog
    // are exercised. The record and day to act on come from the March fixture.
    switch (drive) {
    case Drive::CloseOnToday:
        chooseOpen(office, march.annaForgotten);
        key(office.window.todayPage()->openView(), Qt::Key_Return);
        break;
    case Drive::CloseInMonth:
        chooseRecord(office, march.anna, QDate(2026, 3, 9), march.annaForgotten);
        office.action("GehenNachtragen")->trigger();
        break;
    case Drive::CorrectMorning:
        chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaMorning);
        key(page.recordsView(), Qt::Key_F2);
        break;
    case Drive::CorrectOpenArrival:
        chooseRecord(office, march.anna, QDate(2026, 3, 9), march.annaForgotten);
        office.action("Korrigieren")->trigger();
        break;
    case Drive::AddOnAnnasDay:
        chooseDay(office, march.anna, QDate(2026, 3, 3));
        key(page.daysView(), Qt::Key_Insert);
        break;
    case Drive::AddForCarl:
        chooseDay(office, march.carl, QDate(2026, 3, 6));
        office.action("Hinzufuegen")->trigger();
        break;
    case Drive::SplitMorning:
        chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaMorning);
        key(page.recordsView(), Qt::Key_T, Qt::ControlModifier);
        break;
    case Drive::DeleteAfternoon:
        chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaAfternoon);
        key(page.recordsView(), Qt::Key_Delete);
        break;
    case Drive::DeleteOnToday:
        chooseOpen(office, march.carlOlderOpen);
        key(office.window.todayPage()->openView(), Qt::Key_Delete);
        break;
    case Drive::DeleteForgotten:
        chooseOpen(office, march.annaForgotten);
        office.action("Loeschen")->trigger();
        break;
    case Drive::AddEmployee:
        key(&office.window, Qt::Key_N, Qt::ControlModifier);
        break;
    case Drive::RenameAnna:
        chooseEmployee(office, march.anna);
        office.action("Umbenennen")->trigger();
        break;
    case Drive::NewLogonForAnna:
        chooseEmployee(office, march.anna);
        office.action("NeuerAnmeldename")->trigger();
        break;
    case Drive::AnnaLeaves:
        chooseEmployee(office, march.anna);
        office.action("Austritt")->trigger();
        break;
    }
    // Every drive opens some subclass of ChangeDialog. Looking up the common base lets one return
    // type serve all of them.
    return openedDialog<ChangeDialog>(office);
}

// The working-time account of the March fixture, made through the command line: Bavaria's
// holidays, Anna's 40 hours from 1 March with an opening balance, her vacation and a day of
// it on Tuesday 3 March, and, with everyone, Bob's and Carl's hours, so that payroll has
// figures for all who worked in March.
void addAccounts(TestDatabase &db, bool everyone)
{
    // The same commands the office would type. "12,5" uses the decimal comma the command line
    // reads, so Anna starts with 12.5 hours, which the month later shows as "Übertrag 12:30 Std".
    QList<QStringList> commands {
        {"settings", "--state", "BY"},
        {"employee", "hours", "anna", "--from", "2026-03-01", "--hours-per-week", "40"},
        {"employee", "balance", "anna", "--from", "2026-03-01", "--hours", "12,5"},
        {"employee", "vacation", "anna", "--year", "2026", "--days", "30"},
        {"absence", "add", "anna", "--from", "2026-03-03", "--to", "2026-03-03", "--kind",
         "Urlaub"}};
    // Bob works 20 hours on two weekdays from January, Carl 38.5 hours from March. Without them
    // payroll refuses the month, as the "Buchungen ohne Konto" row of refusedPayrollLeavesNothing
    // shows.
    if (everyone) {
        commands << QStringList {"employee",         "hours", "bob",        "--from", "2026-01-01",
                                 "--hours-per-week", "20",    "--workdays", "Mo,Di"}
                 << QStringList {"employee",         "hours", "carl", "--from", "2026-03-01",
                                 "--hours-per-week", "38,5"};
    }
    // A command that fails stops the setup and fails the test, and the message carries the command
    // and its error output.
    for (const QStringList &command : std::as_const(commands)) {
        const TestSupport::ToolRun run = runTool(command + dbOptions(db));
        QVERIFY2(run.status == 0, qPrintable(command.join(QLatin1Char(' ')) + run.err));
    }
}

// The settled months as the table holds them.
QStringList settledMonthsOf(TestDatabase &db)
{
    // One line per settled month: month, user and moment, the moment with six decimals. Two
    // databases settled alike compare equal as text.
    QStringList rows;
    for (const SettledMonth &settled : SettledMonths::all(db.connection()))
        rows << QStringLiteral("%1|%2|%3")
                    .arg(settled.month.toString(Qt::ISODate), settled.user)
                    .arg(settled.momentUtc, 0, 'f', 6);
    return rows;
}

// A line of the command's output split at its tabs, without the indent and the empty
// fields at its end.
QStringList fields(const QString &line)
{
    // mid(2) drops the two-space indent, and the loop drops empty trailing fields. "  a\tb\t\t"
    // gives {"a", "b"}.
    QStringList parts = line.mid(2).split(QLatin1Char('\t'));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

} // namespace

// Lets Drive serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Drive)

class tst_BueroWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once, before any test slot.
        ZE_INIT_ENGINE();
        // The test's own key events stand for the person at the keyboard.
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    }
    // QTest runs the private slots in the order declared here. Each slot ending in _data fills the
    // rows its test then runs once per row.
    void opensOnTodayWithTheMonthOfTheFirstEmployee();
    void todayCountsTheConfiguredNightShift();
    void changesAsTheCommandLine_data();
    void changesAsTheCommandLine();
    void refusedChangesLeaveNothing_data();
    void refusedChangesLeaveNothing();
    void changedMeanwhileIsRefused_data();
    void changedMeanwhileIsRefused();
    void monthsByKeyboard();
    void historyOfARecordAndOfTheMonth();
    void addEmployee();
    void exportsAreTheCommandLinesFiles_data();
    void exportsAreTheCommandLinesFiles();
    void refreshShowsWhatChangedMeanwhile();
    void everyControlHasAnAccessibleName();
    void everyMenuLetterOpensOneEntry();
    void nothingToWorkWith_data();
    void nothingToWorkWith();
    void officeRoleWhereTheClocksIsConfigured();
    void lostConnectionIsOpenedAgain();
    void monthShowsTheReportsAccount();
    void accountIsTheCommandsAccount();
    void reviewLeadsToTheDay();
    void payrollAsTheCommandLine();
    void payrollTargetsAndWageTypes();
    void refusedPayrollLeavesNothing_data();
    void refusedPayrollLeavesNothing();
    void accountAndPayrollOnTheCompanysDay_data();
    void accountAndPayrollOnTheCompanysDay();
    void namesSortAsGermanReadersDo();
    void settledMonthShowsAsSettled();
    void overlappingRecordsAreFlagged();
    void requestsDecidedOnToday();
};

void tst_BueroWindow::opensOnTodayWithTheMonthOfTheFirstEmployee()
{
    // Each test builds its own database and fixture, so no test depends on another's changes.
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    // The Today spy is waited on from zero, that is, for the first load of the Heute tables.
    ZE_WAIT_FOR(office.today, 0);
    QCOMPARE(office.window.page(), BueroWindow::Page::Today);

    // The record that blocks Anna's clock first, then the others oldest first.
    QAbstractItemModel *open = office.window.todayPage()->openView()->model();
    // Three records are open: Anna's of 9 March, Carl's of 4 March and Bob's of 10 March.
    QCOMPARE(open->rowCount(), 3);
    // Anna's record comes first because it blocks her clock. The other two follow oldest first:
    // Carl's of 4 March before Bob's of 10 March.
    QCOMPARE(open->index(0, OpenRecordsModel::Id).data().toInt(), march.annaForgotten);
    QCOMPARE(open->index(0, OpenRecordsModel::State).data().toString(),
             QStringLiteral("sperrt die Uhr"));
    QCOMPARE(open->index(1, OpenRecordsModel::Id).data().toInt(), march.carlOlderOpen);
    QCOMPARE(open->index(2, OpenRecordsModel::Id).data().toInt(), march.bobToday);
    QAbstractItemModel *present = office.window.todayPage()->presentView()->model();
    // Only Bob is listed as present. Expecting "0:30 Std" after his 08:30 arrival puts the
    // window's moment at 09:00 on 10 March, the same moment the "Gehen in der Zukunft" refusal at
    // 09:01 relies on.
    QCOMPARE(present->rowCount(), 1);
    QCOMPARE(present->index(0, PresenceModel::Name).data().toString(), QStringLiteral("Bert Ohm"));
    QCOMPARE(present->index(0, PresenceModel::Present).data().toString(),
             QStringLiteral("0:30 Std"));

    // The month of the first employee by name is there before the office turns to it.
    ZE_WAIT_FOR(office.month, 0);
    MonthPage &page = office.monthPage();
    QCOMPARE(page.sheet().employee.logon, QStringLiteral("anna"));
    QCOMPARE(page.sheet().month, QDate(2026, 3, 1));
    auto *days = static_cast<MonthModel *>(page.daysView()->model());
    // Row 0 is 1 March, so March has 31 rows. Row 1 is Monday 2 March with its two arrivals, and
    // row 8 is 9 March with its open departure.
    QCOMPARE(days->rowCount(), 31);
    QCOMPARE(days->index(1, MonthModel::Arrivals).data().toString(),
             QStringLiteral("08:00, 12:30"));
    // 08:00 to 12:00 plus 12:30 to 16:30 is 8 hours worked that day.
    QCOMPARE(days->index(1, MonthModel::Worked).data().toString(), QStringLiteral("8:00"));
    QCOMPARE(days->index(8, MonthModel::Departures).data().toString(), QStringLiteral("offen"));
    // The label starts with the month's total, which is only 2 March's eight hours: "8:00" and, as
    // a decimal, "8,00".
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("Summen"))
                ->text()
                .startsWith(QStringLiteral("Summe: 8:00 Std (8,00)")));
    QCOMPARE(office.prompts.errors, QStringList());
}

void tst_BueroWindow::todayCountsTheConfiguredNightShift()
{
    // Dora came on Monday at 22:00; the clocks count a night shift of 12 hours.
    TestDatabase db;
    const March march(db);
    // Dora is added after the fixture, so her record takes the next ID after March's.
    const int dora
        = db.addEmployee(QStringLiteral("dora"), QStringLiteral("Dora"), QStringLiteral("Abel"));
    ZeitenRow night;
    night.maid = dora;
    night.anwesend = true;
    night.zeitkommt = at(QStringLiteral("2026-03-09 22:00"));
    const int id = db.addZeiten(night);
    // A clock configuration with a night shift of 12 hours, written into the ini file from which
    // the window is started.
    ClockSettings uhr;
    uhr.nachtschicht = 12;
    Office office;
    // The window starts from the configuration file rather than straight from the database, so it
    // reads the clock's night shift as the clocks do.
    office.start(DatabaseTarget::fromConfiguration(configurationPathFor(TestSupport::writeIni(
        db.directory(), db.main(), db.password(), QStringLiteral("Zeiterfassung"), uhr))));
    ZE_WAIT_FOR(office.today, 0);

    // As the command line's open and present with this file: Dora is in.
    QAbstractItemModel *present = office.window.todayPage()->presentView()->model();
    QStringList names;
    for (int row = 0; row < present->rowCount(); ++row)
        names << present->index(row, PresenceModel::Name).data().toString();
    // Dora is present: at 09:00 on 10 March her arrival at 22:00 the evening before lies 11 hours
    // back, inside the 12-hour night shift. The list is sorted by last name, so Abel comes before
    // Ohm.
    QCOMPARE(names, (QStringList {"Dora Abel", "Bert Ohm"}));
    QAbstractItemModel *open = office.window.todayPage()->openView()->model();
    // Only Dora's open record is checked for the state "Nachtschicht"; the other rows are passed
    // over.
    for (int row = 0; row < open->rowCount(); ++row) {
        if (open->index(row, OpenRecordsModel::Id).data().toInt() == id)
            QCOMPARE(open->index(row, OpenRecordsModel::State).data().toString(),
                     QStringLiteral("Nachtschicht"));
    }
    // The fixture is built for its rows alone; nothing else reads the variable.
    Q_UNUSED(march);
}

void tst_BueroWindow::changesAsTheCommandLine_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("command");
    // The same reason goes both into the dialog and, as "--reason", into the command, so the audit
    // rows of both databases hold the same text.
    const QString why = QStringLiteral("Zettel vom Schichtleiter");
    const QStringList because {QStringLiteral("--reason"), why};
    QTest::newRow("Gehen nachtragen unter Heute")
        << Drive::CloseOnToday << QStringList {"Gehen=2026-03-09 16:05"} << why
        << QStringList {"close", "%forgotten", "--at", "2026-03-09 16:05"} + because;
    QTest::newRow("Gehen nachtragen im Monat")
        << Drive::CloseInMonth << QStringList {"Gehen=2026-03-09 16:05"} << why
        << QStringList {"close", "%forgotten", "--at", "2026-03-09 16:05"} + because;
    QTest::newRow("Gehen korrigieren")
        << Drive::CorrectMorning << QStringList {"Gehen=2026-03-02 12:15"} << why
        << QStringList {"correct", "%morning", "--departure", "2026-03-02 12:15"} + because;
    QTest::newRow("Kommen eines offenen Datensatzes")
        << Drive::CorrectOpenArrival << QStringList {"Kommen=2026-03-09 07:50"} << why
        << QStringList {"correct", "%forgotten", "--arrival", "2026-03-09 07:50"} + because;
    QTest::newRow("Tag nachtragen")
        << Drive::AddOnAnnasDay
        << QStringList {"Kommen=2026-03-03 07:45", "Gehen=2026-03-03 15:30",
                        "Bemerkung=Dienstreise"}
        << why
        << QStringList {"add",         "anna",
                        "--arrival",   "2026-03-03 07:45",
                        "--departure", "2026-03-03 15:30",
                        "--remark",    "Dienstreise"}
            + because;
    QTest::newRow("offenen Datensatz nachtragen")
        << Drive::AddForCarl << QStringList {"Kommen=2026-03-06 08:00", "Offen=ja"} << why
        << QStringList {"add", "carl", "--arrival", "2026-03-06 08:00"} + because;
    QTest::newRow("Pause einfügen")
        << Drive::SplitMorning
        << QStringList {"Pausenbeginn=2026-03-02 10:00", "Pausenende=2026-03-02 10:15"} << why
        << QStringList {"split",    "%morning",        "--at", "2026-03-02 10:00",
                        "--resume", "2026-03-02 10:15"}
            + because;
    QTest::newRow("Datensatz löschen") << Drive::DeleteAfternoon << QStringList() << why
                                       << QStringList {"delete", "%afternoon"} + because;
    QTest::newRow("älteren offenen Datensatz löschen unter Heute")
        << Drive::DeleteOnToday << QStringList() << why
        << QStringList {"delete", "%carlOlder"} + because;
    // The window proposes the reason the command line gives when none is given.
    QTest::newRow("Mitarbeiter hinzufügen")
        << Drive::AddEmployee << QStringList {"Vorname=Dora", "Nachname=Abel", "Anmeldename=dora"}
        << "Neu eingetragen"
        << QStringList {"employee", "add", "--logon", "dora", "--first", "Dora", "--last", "Abel"};
    QTest::newRow("umbenennen") << Drive::RenameAnna << QStringList {"Nachname=Kurz"} << why
                                << QStringList {"employee", "rename", "anna", "--last", "Kurz"}
            + because;
    QTest::newRow("neuer Anmeldename")
        << Drive::NewLogonForAnna << QStringList {"Anmeldename=akurz"} << why
        << QStringList {"employee", "logon", "anna", "akurz"} + because;
    // The leaving day is a QDateEdit input and is written in the same day form the command line
    // takes.
    QTest::newRow("Austritt") << Drive::AnnaLeaves << QStringList {"LetzterArbeitstag=31.03.2026"}
                              << why
                              << QStringList {"employee", "leave", "anna", "--last-day",
                                              "31.03.2026"}
            + because;
}

void tst_BueroWindow::changesAsTheCommandLine()
{
    QFETCH(Drive, drive);
    QFETCH(QStringList, inputs);
    QFETCH(QString, reason);
    QFETCH(QStringList, command);

    // Two databases built alike: one is changed through the window, the other through the command
    // line, and then the two are compared.
    TestDatabase byWindow;
    const March march(byWindow);
    TestDatabase byCommand;
    const March twin(byCommand);
    // The command's placeholders take their IDs from the first database. Equal IDs in the twin are
    // the precondition for that.
    QCOMPARE(twin.annaForgotten, march.annaForgotten);

    Office office;
    office.start(byWindow);
    // Waiting for the first month load makes sure the window has its data before the drive chooses
    // a record.
    ZE_WAIT_FOR(office.month, 0);
    ChangeDialog *dialog = openDialog(office, march, drive);
    QVERIFY(dialog);
    fill(dialog, inputs);
    // Only the rows whose command has no "--reason" check the proposed reason. In this table that
    // is only "Mitarbeiter hinzufügen".
    if (!command.contains(QStringLiteral("--reason")))
        QCOMPARE(dialog->reason(), reason);
    // Without a reason nothing can be saved.
    typeReason(dialog, QString());
    QVERIFY(!dialog->saveButton()->isEnabled());
    typeReason(dialog, reason);
    QVERIFY(dialog->saveButton()->isEnabled());
    // Enter in the reason field is how the office saves. The dialog must close and the window must
    // report "Gespeichert." without any error.
    pressEnter(dialog);
    ZE_SETTLED(office);
    QCOMPARE(office.said(), QStringLiteral("Gespeichert."));
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    QCOMPARE(office.prompts.errors, QStringList());

    // The same change through the command line on the twin, with the placeholders replaced by the
    // fixture's IDs.
    const TestSupport::ToolRun run = runTool(march.withIds(command) + dbOptions(byCommand));
    QVERIFY2(run.status == 0, qPrintable(run.err));

    // Records, employees and audit rows after the fixture's mark must be the same in both
    // databases. The audit list must not be empty, so a change that wrote no audit row fails here.
    QCOMPARE(rowsOf(byWindow), rowsOf(byCommand));
    QCOMPARE(employeesOf(byWindow), employeesOf(byCommand));
    const QStringList audit = auditOf(byWindow, march.auditMark);
    QVERIFY(!audit.isEmpty());
    QCOMPARE(audit, auditOf(byCommand, twin.auditMark));
    // Every audit row the window wrote names the office program. Any row with another program name
    // would count and fail the test.
    QCOMPARE(byWindow
                 .scalar(QStringLiteral("select count(*) from aenderungen where id>? and "
                                        "programm<>?"),
                         {march.auditMark, QStringLiteral("zeiterfassung-buero")})
                 .toInt(),
             0);
}

void tst_BueroWindow::refusedChangesLeaveNothing_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("reason");
    // What the refusal names (the library words it); none: Save cannot even be pressed.
    QTest::addColumn<QStringList>("refusal");
    // Leaving at 07:00 is before the arrival at 08:00, and the refusal must name both times.
    QTest::newRow("Gehen vor dem Kommen")
        << Drive::CloseOnToday << QStringList {"Gehen=2026-03-09 07:00"} << "vergessen"
        << QStringList {"07:00", "08:00"};
    // 09:01 on 10 March is one minute after the window's moment, so it lies in the future.
    QTest::newRow("Gehen in der Zukunft")
        << Drive::CloseOnToday << QStringList {"Gehen=2026-03-10 09:01"} << "vergessen"
        << QStringList {"09:01"};
    QTest::newRow("Kommen nach dem Gehen")
        << Drive::CorrectMorning << QStringList {"Kommen=2026-03-02 12:30"} << "Zettel"
        << QStringList {"12:00", "12:30"};
    // A reason made only of spaces counts as no reason. Save stays disabled, so the refusal list
    // is empty.
    QTest::newRow("Grund aus Leerzeichen")
        << Drive::CloseOnToday << QStringList {"Gehen=2026-03-09 16:00"} << "   " << QStringList();
    // The correction dialog is opened and nothing is changed. With nothing to store, Save stays
    // disabled.
    QTest::newRow("nichts geändert")
        << Drive::CorrectMorning << QStringList() << "Zettel" << QStringList();
    // 11:00 to 13:00 on 2 March overlaps both of Anna's records of that day.
    QTest::newRow("nachgetragener Tag überschneidet sich")
        << Drive::AddOnAnnasDay << QStringList {"Kommen=2026-03-02 11:00", "Gehen=2026-03-02 13:00"}
        << "vergessen" << QStringList {"überschneidet sich mit Datensatz"};
    QTest::newRow("Pause außerhalb des Datensatzes")
        << Drive::SplitMorning
        << QStringList {"Pausenbeginn=2026-03-02 12:10", "Pausenende=2026-03-02 12:20"} << "Mittag"
        << QStringList {"liegt nicht innerhalb", "08:00", "12:00"};
    // Anna's forgotten record is the one her clock would close with her next departure, so
    // deleting it is refused.
    QTest::newRow("offenen Datensatz löschen, auf den die Uhr bucht")
        << Drive::DeleteForgotten << QStringList() << "doppelt"
        << QStringList {"bucht das nächste Gehen"};
    QTest::newRow("Anmeldename eines anderen")
        << Drive::NewLogonForAnna << QStringList {"Anmeldename=bob"} << "Heirat"
        << QStringList {"bob"};
    // Anna's last record is from Monday 9 March, so a last working day of Sunday 8 March does not
    // fit.
    QTest::newRow("Austritt vor dem letzten Datensatz")
        << Drive::AnnaLeaves << QStringList {"LetzterArbeitstag=08.03.2026"} << "Vertrag endet"
        << QStringList {"Mo 09.03.2026", "letzte Arbeitstag So 08.03.2026 passt nicht"};
}

void tst_BueroWindow::refusedChangesLeaveNothing()
{
    QFETCH(Drive, drive);
    QFETCH(QStringList, inputs);
    QFETCH(QString, reason);
    QFETCH(QStringList, refusal);

    TestDatabase db;
    const March march(db);
    const QList<ZeitenRow> before = rowsOf(db);
    const QStringList employees = employeesOf(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    ChangeDialog *dialog = openDialog(office, march, drive);
    QVERIFY(dialog);
    fill(dialog, inputs);
    typeReason(dialog, reason);
    // With no refusal expected, Save must already be disabled. Enter then must change nothing and
    // raise no error.
    if (refusal.isEmpty()) {
        QVERIFY(!dialog->saveButton()->isEnabled());
        pressEnter(dialog);
        ZE_SETTLED(office);
        QCOMPARE(office.prompts.errors, QStringList());
    } else {
        pressEnter(dialog);
        // Exactly one error is expected, within 20 seconds, because the save runs outside the
        // test's own steps.
        QTRY_COMPARE_WITH_TIMEOUT(office.prompts.errors.size(), 1, 20000);
        // Shown as the library says it.
        for (const QString &fragment : refusal)
            QVERIFY2(office.prompts.errors.first().contains(fragment),
                     qPrintable(office.prompts.errors.first()));
        // The dialog stays with what was entered, so the office can put it right.
        QTRY_VERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->reason(), reason);
    }
    // Whatever happened, the window must not report a save.
    QVERIFY(office.said() != QStringLiteral("Gespeichert."));
    // Escape leaves the dialog; nothing was stored.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    // Records, employees and the audit trail after the fixture's mark are exactly as they were
    // before the dialog opened.
    QCOMPARE(rowsOf(db), before);
    QCOMPARE(employeesOf(db), employees);
    QCOMPARE(auditOf(db, march.auditMark), QStringList());
}

void tst_BueroWindow::changedMeanwhileIsRefused_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("refusal");
    // The second dialog was opened when departure was still 12:00. After the first save it is
    // 12:15, and the refusal must name both values.
    QTest::newRow("Datensatz") << Drive::CorrectMorning << QStringList {"Gehen=2026-03-02 12:15"}
                               << QStringList {"Gehen=2026-03-02 12:20"}
                               << QStringList {"Datensatz %morning wurde inzwischen geändert",
                                               "Gehen: gesehen Mo 02.03.2026 12:00, jetzt Mo "
                                               "02.03.2026 12:15"};
    // The rename case: the first office renames Anna to Kurz, and the second, which still sees
    // Berg, is refused.
    QTest::newRow("Mitarbeiter") << Drive::RenameAnna << QStringList {"Nachname=Kurz"}
                                 << QStringList {"Nachname=Lang"}
                                 << QStringList {"inzwischen geändert", "Berg", "Kurz"};
}

void tst_BueroWindow::changedMeanwhileIsRefused()
{
    QFETCH(Drive, drive);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, refusal);

    // Two offices have the same thing open in a dialog; the first saves.
    TestDatabase db;
    const March march(db);
    // Two windows on one database stand for two offices.
    Office one;
    Office two;
    one.start(db);
    two.start(db);
    ZE_WAIT_FOR(one.month, 0);
    ZE_WAIT_FOR(two.month, 0);
    // Both dialogs are opened before either saves, so both hold the state from before the first
    // change.
    ChangeDialog *dialogOne = openDialog(one, march, drive);
    ChangeDialog *dialogTwo = openDialog(two, march, drive);
    QVERIFY(dialogOne && dialogTwo);
    fill(dialogOne, first);
    typeReason(dialogOne, QStringLiteral("erste"));
    fill(dialogTwo, second);
    typeReason(dialogTwo, QStringLiteral("zweite"));
    pressEnter(dialogOne);
    ZE_SETTLED(one);
    QCOMPARE(one.said(), QStringLiteral("Gespeichert."));
    // The state after the first save. The refused second save must leave it exactly as it is.
    const QList<ZeitenRow> rows = rowsOf(db);
    const QStringList employees = employeesOf(db);
    const QStringList audit = auditOf(db, march.auditMark);

    // The second is refused with what it saw and what is there now; nothing of it is
    // stored, and its window shows what is there now.
    const int shown = static_cast<int>(two.month.count() + two.employees.count());
    pressEnter(dialogTwo);
    QTRY_COMPARE_WITH_TIMEOUT(two.prompts.errors.size(), 1, 20000);
    // withIds puts the real ID into "Datensatz %morning ...", so the message is checked with the
    // number the window shows.
    for (const QString &fragment : march.withIds(refusal))
        QVERIFY2(two.prompts.errors.first().contains(fragment),
                 qPrintable(two.prompts.errors.first()));
    // The refused dialog closes, unlike a plain refusal in refusedChangesLeaveNothing, and the
    // window loads what is there now.
    QTRY_VERIFY(two.window.findChild<ChangeDialog *>() == nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(two.month.count() + two.employees.count() > shown, 20000);
    QVERIFY(two.said() != QStringLiteral("Gespeichert."));
    QCOMPARE(rowsOf(db), rows);
    QCOMPARE(employeesOf(db), employees);
    QCOMPARE(auditOf(db, march.auditMark), audit);
}

void tst_BueroWindow::monthsByKeyboard()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    // Ctrl+2 switches to "Monat", the page the month keys are tested on.
    QTest::keyClick(&office.window, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(office.window.page(), BueroWindow::Page::Month);
    MonthPage &page = office.monthPage();

    // Each step presses a key from a different focused widget, to show the month keys work from
    // all of them. Starting in March: Alt+Left gives February, Ctrl+PgDn March, Ctrl+PgDn April,
    // Ctrl+PgUp March, Alt+Right April.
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
    for (const auto &step : steps) {
        const int shown = static_cast<int>(office.month.count());
        step.focus->setFocus();
        QTest::keyClick(step.focus, step.key, step.modifiers);
        // Each step waits for a reload after the count taken just before its key, and then checks
        // the month, its number of days and its title.
        ZE_WAIT_FOR(office.month, shown);
        QCOMPARE(page.sheet().month, step.month);
        QCOMPARE(page.daysView()->model()->rowCount(), step.month.daysInMonth());
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("Titel"))->text(),
                 OfficeTime::monthTitle(step.month));
    }

    // Another employee, chosen with the arrow keys in the list.
    const int shown = static_cast<int>(office.month.count());
    page.employeeBox()->setFocus();
    // The employee box lists Berg, Ohm, Zahn by last name. One step down from Anna therefore gives
    // Bob.
    QTest::keyClick(page.employeeBox(), Qt::Key_Down);
    ZE_WAIT_FOR(office.month, shown);
    QCOMPARE(page.sheet().employee.id, march.bob);

    // F5 loads the month again.
    ZE_SETTLED(office);
    const int again = static_cast<int>(office.month.count());
    QTest::keyClick(page.daysView(), Qt::Key_F5);
    ZE_WAIT_FOR(office.month, again);
    QCOMPARE(office.prompts.errors, QStringList());
}

void tst_BueroWindow::historyOfARecordAndOfTheMonth()
{
    TestDatabase db;
    const March march(db);
    const QString id = QString::number(march.annaMorning);
    // Four changes through the command line, each with its own reason: two on Anna's morning, one
    // closing her forgotten record, one deleting her afternoon.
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
    // A duplicate deleted: it lives on in the trail, and in the month's changes.
    QVERIFY(
        runTool(QStringList {"delete", QString::number(march.annaAfternoon), "--reason", "doppelt"}
                + dbOptions(db))
            .status
        == 0);

    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaMorning);
    // Ctrl+H on the selected record opens its history on the "Verlauf" page.
    QTest::keyClick(office.monthPage().recordsView(), Qt::Key_H, Qt::ControlModifier);
    ZE_WAIT_FOR(office.history, 0);
    QCOMPARE(office.window.page(), BueroWindow::Page::History);
    QAbstractItemModel *entries = office.window.historyPage()->view()->model();
    // Only the two corrections touch the morning record; the other changes belong to other
    // records.
    QCOMPARE(entries->rowCount(), 2);
    const auto cell = [entries](int row, HistoryModel::Column column) {
        return entries->index(row, column).data().toString();
    };
    QCOMPARE(cell(0, HistoryModel::Change),
             QStringLiteral("Geht: Mo 02.03.2026 12:00 -> Mo 02.03.2026 12:10"));
    // The first entry carries the moment of the record's oldest audit row, shown as the office
    // sees it. So the entries run oldest first.
    QCOMPARE(cell(0, HistoryModel::Moment),
             TestSupport::officeMomentText(
                 db,
                 db.scalar(QStringLiteral("select min(zeitpunktutc) from aenderungen where "
                                          "tabelle='Zeiten' and datensatzid=?"),
                           {march.annaMorning})
                     .toDouble()));
    QCOMPARE(cell(0, HistoryModel::Reason), QStringLiteral("erste"));
    QCOMPARE(cell(1, HistoryModel::Reason), QStringLiteral("zweite"));
    QVERIFY(office.window.historyPage()->title().contains(QStringLiteral("Anna Berg (anna)")));
    // A single record's history hides the Day column; the month's history below shows it.
    QVERIFY(office.window.historyPage()->view()->isColumnHidden(HistoryModel::Day));

    // The month: the office's changes of Anna's March by day, the deleted record among them.
    office.action("VerlaufMonat")->trigger();
    // The second reset of the history model, after the first one for the record's history.
    ZE_WAIT_FOR(office.history, 1);
    QStringList reasons;
    // Each reason is kept once, in order of first appearance. By day that gives 2 March (erste,
    // zweite, doppelt) and then 9 March (dritte).
    for (int row = 0; row < entries->rowCount(); ++row) {
        if (!reasons.contains(cell(row, HistoryModel::Reason)))
            reasons << cell(row, HistoryModel::Reason);
    }
    QCOMPARE(reasons, (QStringList {"erste", "zweite", "doppelt", "dritte"}));
    QVERIFY(!office.window.historyPage()->view()->isColumnHidden(HistoryModel::Day));
    QCOMPARE(cell(0, HistoryModel::Day), QStringLiteral("Mo 02.03.2026"));
    QCOMPARE(office.window.historyPage()->title(),
             QStringLiteral("Änderungen des Büros: Anna Berg, März 2026"));

    // The days the office changed are marked in the month.
    office.window.showPage(BueroWindow::Page::Month);
    auto *days = static_cast<MonthModel *>(office.monthPage().daysView()->model());
    // Row 1 is 2 March and row 8 is 9 March. 9 March already has a note of its own, so
    // "korrigiert" is appended to it. Row 2, 3 March, was not changed.
    QCOMPARE(days->index(1, MonthModel::Notes).data().toString(), QStringLiteral("korrigiert"));
    QVERIFY(days->index(8, MonthModel::Notes)
                .data()
                .toString()
                .endsWith(QStringLiteral(", korrigiert")));
    QCOMPARE(days->index(2, MonthModel::Notes).data().toString(), QString());
    // 2 and 9 March are the two days the office changed.
    QVERIFY(office.monthPage()
                .findChild<QLabel *>(QStringLiteral("Summen"))
                ->text()
                .contains(QStringLiteral("2 korrigierte Tage")));
}

void tst_BueroWindow::addEmployee()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    office.window.showPage(BueroWindow::Page::Employees);
    // The three employees of the fixture.
    QCOMPARE(office.window.employeesPage()->view()->model()->rowCount(), 3);

    // A login name another employee has is refused in the library's words; the dialog stays.
    office.action("MitarbeiterHinzufuegen")->trigger();
    auto *dialog = openedDialog<AddEmployeeDialog>(office);
    QVERIFY(dialog);
    // With all fields empty, the new employee cannot be saved.
    QVERIFY(!dialog->saveButton()->isEnabled());
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Vorname")), "Dora");
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Nachname")), "Abel");
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Anmeldename")), "anna");
    QVERIFY(dialog->saveButton()->isEnabled());
    // "anna" is taken. Enter in the logon field tries to save, and the library's refusal names the
    // login.
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("Anmeldename")), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(office.prompts.errors.size(), 1, 20000);
    QVERIFY2(office.prompts.errors.first().contains(QStringLiteral("anna")),
             qPrintable(office.prompts.errors.first()));
    // The refusal stored nothing: still the fixture's three employees.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from mitarbeiter")).toInt(), 3);

    auto *logon = dialog->findChild<QLineEdit *>(QStringLiteral("Anmeldename"));
    logon->clear();
    QTest::keyClicks(logon, "dora");
    // The window settles before the count is taken, so a load already running does not count as
    // the reload after the save.
    ZE_SETTLED(office);
    const int shown = static_cast<int>(office.employees.count());
    QTest::keyClick(logon, Qt::Key_Return);
    ZE_WAIT_FOR(office.employees, shown);
    ZE_SETTLED(office);
    QCOMPARE(office.said(), QStringLiteral("Gespeichert."));
    QCOMPARE(db.scalar(QStringLiteral("select vorname || ' ' || nachname from mitarbeiter "
                                      "where logon='dora'"))
                 .toString(),
             QStringLiteral("Dora Abel"));
    QCOMPARE(office.window.employeesPage()->view()->model()->rowCount(), 4);
    // Sorted by last name, Dora Abel comes first; the month follows her.
    QCOMPARE(office.monthPage().employeeBox()->count(), 4);
    Q_UNUSED(march);
}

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

void tst_BueroWindow::exportsAreTheCommandLinesFiles()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QStringList, options);

    TestDatabase db;
    const March march(db);
    QTemporaryDir files;
    Office office;
    // The file dialog will answer with this path. prompts.proposed keeps the name the window
    // suggested, which is checked separately.
    office.prompts.savePath = files.filePath(QStringLiteral("fenster"));
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    // The per-employee export uses the month page's employee, which must be Anna to match
    // "--employee anna".
    QCOMPARE(office.monthPage().sheet().employee.id, march.anna);
    office.action(qPrintable(action))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(
        office.said(), QStringLiteral("Gespeichert: %1").arg(office.prompts.savePath), 20000);
    QCOMPARE(QFileInfo(office.prompts.proposed).fileName(), name);
    QCOMPARE(office.prompts.errors, QStringList());

    const QString byCommand = files.filePath(QStringLiteral("befehl"));
    // The command writes the same month with the same options into a second file in the same
    // directory.
    const TestSupport::ToolRun run = runTool(QStringList {"report", "--month", "2026-03"} + options
                                             + QStringList {byCommand} + dbOptions(db));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QFile window(office.prompts.savePath);
    QFile command(byCommand);
    QVERIFY(window.open(QIODevice::ReadOnly));
    QVERIFY(command.open(QIODevice::ReadOnly));
    const QByteArray written = window.readAll();
    if (name.endsWith(QLatin1String(".pdf"))) {
        // A PDF carries the moment it was made: its text is compared.
        QVERIFY(written.startsWith("%PDF"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return;
        // Runs pdftotext on a file, writing to standard output, and waits up to 30 seconds. The
        // two PDFs are then compared as extracted text.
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
        // A CSV has no moment of its own, so the two files must match byte for byte.
        QCOMPARE(written, command.readAll());
    }
}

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
    // Carl's record is closed, so two open records remain.
    QCOMPARE(office.window.todayPage()->openView()->model()->rowCount(), 2);

    // Coming back from another program's window loads it again; a box of its own does not.
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    QVERIFY(runTool(QStringList {"close", QString::number(march.annaForgotten), "--at",
                                 "2026-03-09 17:00", "--reason", "erledigt"}
                    + dbOptions(db))
                .status
            == 0);
    // A separate top-level widget stands for another program's window. Coming back from it must
    // reload and show Anna's record closed as well.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    const int away = static_cast<int>(office.today.count());
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    ZE_WAIT_FOR(office.today, away);
    QCOMPARE(office.window.todayPage()->openView()->model()->rowCount(), 1);

    const int back = static_cast<int>(office.today.count());
    // A dialog parented to the window counts as the window's own. Returning from it must not
    // reload, so the Today count stays where it was.
    QDialog own(&office.window);
    own.show();
    own.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&own));
    own.close();
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    ZE_SETTLED(office);
    QCOMPARE(office.today.count(), back);
}

void tst_BueroWindow::everyControlHasAnAccessibleName()
{
    TestDatabase db;
    const March march(db);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    chooseRecord(office, march.anna, QDate(2026, 3, 9), march.annaForgotten);
    // Records and employees built in memory, so each dialog can be made directly without opening
    // it through the window.
    ZeitenRecord open;
    open.id = march.annaForgotten;
    open.anwesend = true;
    open.zeitkommt = at(QStringLiteral("2026-03-09 08:00"));
    // A closed copy of the open record, for the dialogs that need a departure.
    ZeitenRecord closed = open;
    closed.anwesend = false;
    closed.zeitgeht = at(QStringLiteral("2026-03-09 16:00"));
    const Employee anna {march.anna, QStringLiteral("Anna"), QStringLiteral("Berg"),
                         QStringLiteral("anna")};
    const EmployeeRecord left {anna, QDate(2026, 3, 31)};
    CloseRecordDialog close(open, anna);
    CorrectRecordDialog correct(closed, anna);
    AddRecordDialog addRecord(anna, QDate(2026, 3, 3));
    SplitRecordDialog split(closed, anna);
    // The remark is set after the other record dialogs are made and before the delete dialog,
    // which thus has a remark to show.
    closed.bemerkung = QStringLiteral("doppelt gedrückt");
    DeleteRecordDialog remove(closed, anna);
    AddEmployeeDialog add;
    RenameEmployeeDialog rename(left);
    LogonDialog logon(left);
    LeaveDialog leave(left, QDate(2026, 3, 10));
    OfficeLoginDialog login(QStringLiteral("postgresql://zeituhr@server/zeiterfassung"), QString(),
                            QStringLiteral("Die Rolle darf nur buchen."));
    MonthReviewData review;
    review.month = QDate(2026, 3, 1);
    // One employee with one note, enough for the payroll dialog to show its note area.
    review.employees.push_back({{anna, std::nullopt},
                                std::nullopt,
                                {{ReviewNote::Kind::Over10Hours, QDate(2026, 3, 2), 11 * 3600}}});
    PayrollDialog payroll(review, QStringLiteral("/tmp/Lohnabrechnung_2026-03.csv"));
    ReopenMonthDialog reopen(QDate(2026, 3, 1));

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
            // A missing accessible interface and a name made only of spaces both count as unnamed.
            // The entry records the class, the object name and the window it sits in.
            if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QStringLiteral("%1 %2 in %3")
                               .arg(QString::fromLatin1(control->metaObject()->className()),
                                    control->objectName(), window->objectName());
        }
    };
    // Seven tabs. Each tab index is cast to a Page and shown in turn, so that every page's
    // controls are visible while checked.
    const int pages = office.window.findChild<QTabWidget *>(QStringLiteral("Ansichten"))->count();
    QCOMPARE(pages, 7);
    for (int page = 0; page < pages; ++page) {
        office.window.showPage(static_cast<BueroWindow::Page>(page));
        check(&office.window);
    }
    for (QWidget *dialog : QList<QWidget *> {&close, &correct, &addRecord, &split, &remove, &add,
                                             &rename, &logon, &leave, &login, &payroll, &reopen}) {
        // Each dialog has to be shown, because the check skips controls that are not visible.
        dialog->show();
        check(dialog);
    }
    // All unnamed controls are collected first and reported together.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
}

// Alt and a letter opens one menu, and a letter in an open menu chooses one entry: two entries
// with the same underlined letter would leave the keyboard unable to reach the second one.
void tst_BueroWindow::everyMenuLetterOpensOneEntry()
{
    RecordingPrompts prompts;
    // The window is made but never started; its menus exist without a database.
    BueroWindow window(prompts, context(QStringLiteral("zeiterfassung-buero")));
    // For each entry that is not a separator, its mnemonic letter is taken. An entry without one,
    // or one whose letter an earlier entry has, is listed. A clash reads "first / second".
    const auto clashes = [](const QList<QAction *> &actions) {
        QStringList twice;
        QHash<QKeySequence, QString> taken;
        for (const QAction *action : actions) {
            if (action->isSeparator())
                continue;
            const QKeySequence letter = QKeySequence::mnemonic(action->text());
            if (letter.isEmpty())
                twice << QStringLiteral("%1 has no letter").arg(action->text());
            else if (taken.contains(letter))
                twice << QStringLiteral("%1 / %2").arg(taken.value(letter), action->text());
            else
                taken.insert(letter, action->text());
        }
        return twice;
    };
    const QList<QAction *> menus = window.menuBar()->actions();
    QVERIFY(!menus.isEmpty());
    QStringList twice = clashes(menus);
    // Letters are compared within each menu, because the same letter in two different menus does
    // not clash.
    for (const QAction *menu : menus)
        twice << clashes(menu->menu()->actions());
    QCOMPARE(twice, QStringList());
}

void tst_BueroWindow::nothingToWorkWith_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("keine Konfigurationsdatei")
        << QString() << QStringList {"--ini", "%dir/fehlt.ini"} << 1 << "fehlt.ini";
    // An ini without a usable database entry: still status 1, naming the file.
    QTest::newRow("keine Datenbank konfiguriert")
        << "[db]\r\nmain=*\r\n"
        << QStringList {"--ini", "%dir/Zeiterfassung.ini"} << 1 << "Zeiterfassung.ini";
    // The argument errors end with status 2 and a message naming the offending argument.
    QTest::newRow("unbekannte Option")
        << QString() << QStringList {"--db", "x"} << 2 << "Unbekannte Option „--db“";
    QTest::newRow("Datei fehlt nach --ini")
        << QString() << QStringList {"--ini"} << 2 << "Nach --ini fehlt";
    QTest::newRow("überzähliges Argument")
        << QString() << QStringList {"x.ini"} << 2 << "Unerwartetes Argument „x.ini“";
}

void tst_BueroWindow::nothingToWorkWith()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The ini is written only for rows that have content. "%dir" in the arguments then points into
    // the temporary directory.
    if (!ini.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("Zeiterfassung.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini.toUtf8());
    }
    for (QString &argument : arguments)
        argument.replace(QLatin1String("%dir"), dir.path());
    RecordingPrompts prompts;
    // runBuero parses the arguments and returns the exit status. Every row must produce exactly
    // one error.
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
    QVERIFY(!office.connected());
}

void tst_BueroWindow::officeRoleWhereTheClocksIsConfigured()
{
#ifdef Q_OS_WIN
    QSKIP("psql, which runs the role recipe here, is a Linux program");
#endif
    if (TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("roles are PostgreSQL's");
    // A clock role and an office role of this test's own, made by the role recipe.
    const TestSupport::ClusterRoles roles;
    const QString &uhr = roles.uhr;
    const QString &buero = roles.buero;

    TestDatabase db;
    const March march(db);
    // The role recipe creates this test's own clock and office roles in the database.
    roles.runRecipe(db, QStringLiteral(ZE_ROLE_RECIPE));
    // The configured address is the test database's, with its user replaced by the clock role.
    // That is the configuration a clock workstation would have.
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

    // A wrong password is asked again, with the server's answer in the server's language;
    // then the office works as its role, which the audit trail names.
    Office office;
    // Two answers are queued: the office role with a wrong password, then with the right one.
    office.prompts.logins = {OfficeLogin {buero, "falsch"}, OfficeLogin {buero, "Buero-Pw"}};
    office.start(configured);
    ZE_WAIT_FOR(office.month, 0);
    // Two login problems are shown: one before the first try and one after the wrong password. The
    // second names the office role.
    QCOMPARE(office.prompts.loginProblems.size(), 2);
    QVERIFY2(office.prompts.loginProblems.at(1).contains(buero),
             qPrintable(office.prompts.loginProblems.at(1)));
    QCOMPARE(office.prompts.loginRoles.at(1), buero);
    QCOMPARE(office.prompts.errors, QStringList());
    // The status label names the role the window is now signed in with.
    QVERIFY(office.window.findChild<QLabel *>(QStringLiteral("Verbindung"))
                ->text()
                .contains(QStringLiteral("angemeldet als %1").arg(buero)));

    chooseOpen(office, march.annaForgotten);
    office.action("GehenNachtragen")->trigger();
    auto *close = openedDialog<CloseRecordDialog>(office);
    QVERIFY(close);
    setTime(close->departure(), QStringLiteral("2026-03-09 16:00"));
    typeReason(close, QStringLiteral("vergessen"));
    pressEnter(close);
    ZE_SETTLED(office);
    QCOMPARE(office.said(), QStringLiteral("Gespeichert."));
    // The window's rows, not the fixture's, which the database's owner wrote.
    QCOMPARE(db.scalar(QStringLiteral("select distinct rolle from aenderungen where id>?"),
                       {march.auditMark})
                 .toString(),
             buero);
}

// The server ends the connections; the window must reconnect on its own, show no error and still
// list the three open records.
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
    office.action("Aktualisieren")->trigger();
    ZE_WAIT_FOR(office.today, shown);
    QCOMPARE(office.prompts.errors, QStringList());
    QCOMPARE(office.window.todayPage()->openView()->model()->rowCount(), 3);
    Q_UNUSED(march);
}

void tst_BueroWindow::requestsDecidedOnToday()
{
    TestDatabase db;
    const March march(db);
    // Anna asks for her forgotten departure, Bob for a day off.
    db.execute(QStringLiteral("insert into antraege (maid, art, datensatzid, bis, text, gestellt) "
                              "values (?, 'Gehen', ?, ?, 'Gehen vergessen', 46090)"),
               {march.anna, march.annaForgotten, at("2026-03-09 16:30")});
    // Bob asks for a day of vacation on 20 March; from and to are the same day.
    db.execute(QStringLiteral("insert into antraege (maid, art, von, bis, abwesenheitsart, text, "
                              "gestellt) values (?, 'Abwesenheit', ?, ?, 'Urlaub', 'Umzug', "
                              "46090.1)"),
               {march.bob, at("2026-03-20 00:00"), at("2026-03-20 00:00")});
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    ZE_SETTLED(office);
    TodayPage &today = *office.window.todayPage();
    // Both requests are listed, with Anna's first.
    QCOMPARE(today.requestsView()->model()->rowCount(), 2);
    QCOMPARE(today.requestsView()->model()->index(0, 0).data().toString(),
             QStringLiteral("Anna Berg"));

    // Accepted: the departure is booked with her words as the reason.
    today.requestsView()->setCurrentIndex(today.requestsView()->model()->index(0, 0));
    QVERIFY(today.acceptAction()->isEnabled());
    today.acceptAction()->trigger();
    auto *accept = openedDialog<AcceptRequestDialog>(office);
    QVERIFY(accept);
    const int loaded = static_cast<int>(office.today.count());
    // Accepting books the requested departure on the record. The test waits for Heute to reload
    // and then finds 16:30 in zeitgeht.
    accept->saveButton()->click();
    ZE_WAIT_FOR(office.today, loaded);
    ZE_SETTLED(office);
    QCOMPARE(office.prompts.errors, QStringList());
    QCOMPARE(
        db.scalar(QStringLiteral("select zeitgeht from zeiten where id = ?"), {march.annaForgotten})
            .toDouble(),
        at("2026-03-09 16:30"));
    // The accepted request leaves the list, and Bob's remains.
    QCOMPARE(today.requestsView()->model()->rowCount(), 1);

    // Declined: with the reason Bob reads.
    today.requestsView()->setCurrentIndex(today.requestsView()->model()->index(0, 0));
    today.declineAction()->trigger();
    auto *decline = openedDialog<DeclineRequestDialog>(office);
    QVERIFY(decline);
    // Declining needs a reason. Status and reason are stored together on Bob's request.
    typeReason(decline, QStringLiteral("Inventur"));
    pressEnter(decline);
    QTRY_COMPARE_WITH_TIMEOUT(today.requestsView()->model()->rowCount(), 0, 20000);
    ZE_SETTLED(office);
    QCOMPARE(db.scalar(QStringLiteral("select status || ' ' || begruendung from antraege where "
                                      "maid = ?"),
                       {march.bob})
                 .toString(),
             QStringLiteral("abgelehnt Inventur"));
    // With no request left to select, the accept action is disabled.
    QVERIFY(!today.acceptAction()->isEnabled());
}

// Generates main, which runs the private slots. The definitions below belong to the class declared
// above, so their place after this line changes nothing.
QTEST_MAIN(tst_BueroWindow)
void tst_BueroWindow::monthShowsTheReportsAccount()
{
    TestDatabase db;
    const March march(db);
    // Accounts for Anna only; Bob and Carl have no hours.
    addAccounts(db, false);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    chooseDay(office, march.anna, QDate(2026, 3, 2));
    MonthPage &page = office.monthPage();
    auto *days = static_cast<MonthModel *>(page.daysView()->model());
    QCOMPARE(days->rowCount(), 31);

    const TestSupport::ToolRun run = runTool(
        QStringList {"report", "--month", "2026-03", "--employee", "anna"} + dbOptions(db));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Every day the report lists reads the same in the window: worked time, break booked and
    // deducted, time counted, Soll, Ist, Saldo, absence or holiday, notes; the other days have
    // no figures of the account.
    QHash<QString, QStringList> listed;
    QStringList totals;
    // A report line with the two-space indent and 12 tab fields is a day, keyed by its first
    // field, for example "Di 03.03.2026". The Konto, Abwesenheiten and Arbeitszeitgesetz lines
    // supply the month's totals from their second field.
    for (const QString &line : run.out.split(QLatin1Char('\n'))) {
        const QStringList parts = line.mid(2).split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1String("  ")) && parts.size() == 12)
            listed.insert(parts.at(0), parts);
        else if (line.startsWith(QLatin1String("  Konto\t"))
                 || line.startsWith(QLatin1String("  Abwesenheiten\t"))
                 || line.startsWith(QLatin1String("  Arbeitszeitgesetz\t")))
            totals << parts.at(1);
    }
    QVERIFY(listed.contains(QStringLiteral("Di 03.03.2026"))); // the vacation day
    QCOMPARE(totals.size(), 3);
    const auto cell = [&](int row, MonthModel::Column column) {
        return days->index(row, column).data().toString();
    };
    // The report writes a label before each figure while the window's cell holds only the figure.
    // An empty cell stays empty, and "8:00" in Soll becomes "Soll 8:00".
    const auto labelled = [](const QString &label, const QString &text) {
        return text.isEmpty() ? QString() : label + QLatin1Char(' ') + text;
    };
    int compared = 0;
    for (int row = 0; row < days->rowCount(); ++row) {
        const QString day = cell(row, MonthModel::Day);
        // Days the report does not list must have no Soll in the window.
        if (!listed.contains(day)) {
            QCOMPARE(cell(row, MonthModel::Soll), QString());
            continue;
        }
        const QStringList report = listed.value(day);
        QCOMPARE(cell(row, MonthModel::Worked), report.at(3));
        QCOMPARE(labelled(QStringLiteral("Pause"), cell(row, MonthModel::Break)), report.at(4));
        QCOMPARE(labelled(QStringLiteral("Abzug"), cell(row, MonthModel::Deducted)), report.at(5));
        QCOMPARE(labelled(QStringLiteral("gezählt"), cell(row, MonthModel::Counted)), report.at(6));
        QCOMPARE(labelled(QStringLiteral("Soll"), cell(row, MonthModel::Soll)), report.at(7));
        QCOMPARE(labelled(QStringLiteral("Ist"), cell(row, MonthModel::Ist)), report.at(8));
        QCOMPARE(labelled(QStringLiteral("Saldo"), cell(row, MonthModel::Saldo)), report.at(9));
        QCOMPARE(cell(row, MonthModel::DayName), report.at(10));
        QCOMPARE(cell(row, MonthModel::Notes), report.at(11));
        ++compared;
    }
    // Every listed day was matched by a row of the window.
    QCOMPARE(compared, listed.size());
    // Row 2 is 3 March, Anna's vacation day: the day name reads "Urlaub" and the balance is 0:00.
    QCOMPARE(cell(2, MonthModel::DayName), QStringLiteral("Urlaub"));
    QCOMPARE(cell(2, MonthModel::Saldo), QStringLiteral("0:00"));
    // The totals below: the report's month of the account, Übertrag and vacation included.
    const QString shown = page.findChild<QLabel *>(QStringLiteral("Summen"))->text();
    for (const QString &total : std::as_const(totals))
        QVERIFY2(shown.contains(total), qPrintable(total));
    // The opening balance of 12,5 hours shows as 12:30 in the totals.
    QVERIFY(shown.contains(QStringLiteral("Übertrag 12:30 Std")));
    QVERIFY(!shown.contains(QStringLiteral("Über 8")));

    // Bob has no account: no figures of it, and the totals as the report has them.
    chooseDay(office, march.bob, QDate(2026, 3, 10));
    QVERIFY(!page.findChild<QLabel *>(QStringLiteral("Summen"))
                 ->text()
                 .contains(QStringLiteral("Soll")));
    for (int row = 0; row < days->rowCount(); ++row)
        QCOMPARE(cell(row, MonthModel::Soll), QString());
    QCOMPARE(office.prompts.errors, QStringList());
}

void tst_BueroWindow::accountIsTheCommandsAccount()
{
    TestDatabase db;
    const March march(db);
    addAccounts(db, false);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    const int before = static_cast<int>(office.account.count());
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    // Ctrl+5 switches to "Konto". The page must load again and show its choice.
    QTest::keyClick(&office.window, Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(office.window.page(), BueroWindow::Page::Account);
    AccountPage &page = *office.window.accountPage();
    QTRY_VERIFY_WITH_TIMEOUT(office.account.count() > before && page.showsChoice(), 20000);

    // The employee chosen on "Monat", the year of today; the keys of the months step years.
    const auto compare = [&](const QString &logon, int year) {
        QVERIFY(page.employee() && page.employee()->logon == logon);
        QCOMPARE(page.year(), year);
        const TestSupport::ToolRun run
            = runTool(QStringList {"account", "--year", QString::number(year), "--employee", logon}
                      + dbOptions(db));
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        auto *model = static_cast<AccountModel *>(page.view()->model());
        const QString note = page.note()->text();
        if (model->rowCount() == 0) {
            QCOMPARE(QStringList {note}, lines);
            return;
        }
        // A head line with the account's start, the columns, then the rows.
        QCOMPARE(fields(QStringLiteral("  ") + lines.takeFirst()).mid(3).join(", "), note);
        QStringList header;
        for (int column = 0; column < model->columnCount(); ++column)
            header << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(fields(lines.takeFirst()), header);
        QCOMPARE(model->rowCount(), lines.size());
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            // Empty trailing cells are dropped, as fields() drops empty trailing fields, so the
            // two sides line up.
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            QCOMPARE(cells, fields(lines.at(row)));
        }
    };
    compare(QStringLiteral("anna"), 2026);
    auto *model = static_cast<AccountModel *>(page.view()->model());
    // January and February lie before Anna's account: shown as such, not as empty months.
    for (int column : {int(AccountModel::Month), int(AccountModel::Soll)}) {
        QVERIFY(model->index(1, column).data(Qt::ForegroundRole).isValid());
        QVERIFY(model->index(1, column)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Vor Kontobeginn")));
        QVERIFY(!model->index(3, column).data(Qt::ForegroundRole).isValid());
        QVERIFY(model->index(3, column).data(Qt::ToolTipRole).isNull());
    }
    // Row 0 carries the opening balance of 12,5 hours.
    QCOMPARE(model->index(0, AccountModel::Balance).data().toString(), QStringLiteral("12,50"));
    QCOMPARE(model->index(3, AccountModel::Month).data().toString(), QStringLiteral("März"));
    QVERIFY(model->index(3, AccountModel::Notes)
                .data()
                .toString()
                .startsWith(QStringLiteral("laufend")));

    int shown = static_cast<int>(office.account.count());
    // Alt+Left steps one year back, to 2025.
    QTest::keyClick(&office.window, Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(office.account.count() > shown && page.showsChoice(), 20000);
    compare(QStringLiteral("anna"), 2025);
    // Not beyond the running year.
    QTest::keyClick(&office.window, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(&office.window, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(page.year(), 2026);

    shown = static_cast<int>(office.account.count());
    page.chooseEmployee(march.bob);
    QTRY_VERIFY_WITH_TIMEOUT(office.account.count() > shown && page.showsChoice(), 20000);
    compare(QStringLiteral("bob"), 2026);
    QCOMPARE(office.prompts.errors, QStringList());

    // Without the company's state nothing is counted: the page says why, as the command.
    TestDatabase stateless;
    const March other(stateless);
    Office without;
    without.start(stateless);
    ZE_WAIT_FOR(without.month, 0);
    without.window.showPage(BueroWindow::Page::Account);
    ZE_WAIT_FOR(without.account, 0);
    const TestSupport::ToolRun refused = runTool(
        QStringList {"account", "--year", "2026", "--employee", "anna"} + dbOptions(stateless));
    QCOMPARE(refused.status, 1);
    QCOMPARE(QStringLiteral("zeiterfassung-admin account: %1\n")
                 .arg(without.window.accountPage()->note()->text()),
             refused.err);
    QCOMPARE(without.window.accountPage()->view()->model()->rowCount(), 0);
    QCOMPARE(without.prompts.errors, QStringList());
    Q_UNUSED(other);
}

// "Monatsabschluss" lists every employee's month with its notes; Enter on a note shows its
// day on "Monat", and the window's month keys step the month of both.
void tst_BueroWindow::reviewLeadsToTheDay()
{
    TestDatabase db;
    const March march(db);
    // All three employees have hours, so each has a Soll in the review.
    addAccounts(db, true);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));

    QTest::keyClick(&office.window, Qt::Key_7, Qt::ControlModifier);
    QCOMPARE(office.window.page(), BueroWindow::Page::Review);
    ReviewPage &page = *office.window.reviewPage();
    QTRY_VERIFY_WITH_TIMEOUT(page.showsChoice(), 20000);
    auto *model = static_cast<ReviewModel *>(page.view()->model());
    // The tester checks the model's consistency for as long as it lives.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->review().month, QDate(2026, 3, 1));
    QCOMPARE(page.summary()->text(), model->review().summary());
    int carlsOpen = -1;
    QStringList employees;
    // The rows mix employees and their notes. Carl's note on 4 March is his record left open that
    // day.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!model->isNote(row)) {
            employees << model->index(row, ReviewModel::Name).data().toString();
            QVERIFY(!model->index(row, ReviewModel::Soll).data().toString().isEmpty());
        } else if (model->target(row)->employee.id == march.carl
                   && model->target(row)->day == QDate(2026, 3, 4)) {
            carlsOpen = row;
        }
    }
    QCOMPARE(employees, QStringList({"Anna Berg (anna)", "Bert Ohm (bob)", "Carl Zahn (carl)"}));
    QVERIFY(carlsOpen >= 0);
    QCOMPARE(model->index(carlsOpen, ReviewModel::Day).data().toString(),
             QStringLiteral("Mi 04.03.2026"));
    QCOMPARE(model->index(carlsOpen, ReviewModel::Notes).data().toString(),
             QStringLiteral("Datensatz offen"));

    page.view()->setFocus();
    page.view()->setCurrentIndex(model->index(carlsOpen, 0));
    // Enter on the note switches to "Monat" with Carl's month and 4 March selected.
    QTest::keyClick(page.view(), Qt::Key_Return);
    QCOMPARE(office.window.page(), BueroWindow::Page::Month);
    MonthPage &month = office.monthPage();
    QTRY_VERIFY_WITH_TIMEOUT(month.showsChoice() && month.sheet().employee.id == march.carl, 20000);
    QVERIFY(month.selectedDay());
    QCOMPARE(month.selectedDay()->date, QDate(2026, 3, 4));

    // Back on "Monatsabschluss", the previous month is the one of both pages.
    office.window.showPage(BueroWindow::Page::Review);
    // Stepping back on "Monatsabschluss" moves the month page as well; both now show February.
    office.action("VorherigerMonat")->trigger();
    QCOMPARE(month.month(), QDate(2026, 2, 1));
    QTRY_VERIFY_WITH_TIMEOUT(page.showsChoice() && model->review().month == QDate(2026, 2, 1),
                             20000);
    QCOMPARE(office.prompts.errors, QStringList());
}

// "Lohnarten…" sets up DATEV and the wage types, with a reason; "Lohnexport…" then offers
// their files, and one that would name an employee without a personnel number is refused
// before the month is settled.
void tst_BueroWindow::payrollTargetsAndWageTypes()
{
    TestDatabase db;
    const March march(db);
    addAccounts(db, true);
    // Closes every open record with a departure a fixed step after its arrival, so no open record
    // stands in the way of payroll.
    db.execute(QStringLiteral("update zeiten set anwesend=?, zeitgeht=zeitkommt + 1.0 / 96 "
                              "where anwesend=?"),
               {false, true});
    QTemporaryDir files;
    Office office;
    office.prompts.savePath = files.filePath(QStringLiteral("DATEV_LODAS_2026-03.txt"));
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);

    office.action("Lohnarten")->trigger();
    auto *wageTypes = openedDialog<WageTypesDialog>(office);
    QVERIFY(wageTypes);
    // Without a reason, the wage types cannot be saved.
    QVERIFY(!wageTypes->saveButton()->isEnabled());
    fill(wageTypes, {"Beraternummer=1234567", "Mandantennummer=12345", "Lohnart stunden=1000"});
    typeReason(wageTypes, QStringLiteral("Vorgabe des Steuerberaters"));
    pressEnter(wageTypes);
    ZE_SETTLED(office);
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    QCOMPARE(office.prompts.errors, QStringList());
    const PayrollSettings::Values values = PayrollSettings::load(db.connection());
    QCOMPARE(values.consultant, QStringLiteral("1234567"));
    QCOMPARE(values.client, QStringLiteral("12345"));
    QCOMPARE(values.wageType(QStringLiteral("stunden")), QStringLiteral("1000"));
    // Each stored setting is an audit row in the Lohnexport table carrying the typed reason; six
    // are expected.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from aenderungen where tabelle='Lohnexport' "
                                      "and grund='Vorgabe des Steuerberaters'"))
                 .toInt(),
             6);

    office.action("Lohnexport")->trigger();
    auto *dialog = openedDialog<PayrollDialog>(office);
    QVERIFY(dialog);
    auto *target = dialog->findChild<QComboBox *>(QStringLiteral("Ziel"));
    QVERIFY(target);
    QStringList offered;
    for (int i = 0; i < target->count(); ++i)
        offered << target->itemText(i);
    QCOMPARE(offered,
             (QStringList {"CSV (alle Zahlen)", "DATEV LODAS", "DATEV Lohn und Gehalt",
                           "Lexware lohn+gehalt"}));
    // The name proposed for the CSV follows the target; this one was typed and stays.
    target->setCurrentIndex(1);
    QCOMPARE(dialog->format(), PayrollFormat::DatevLodas);
    QCOMPARE(dialog->path(), office.prompts.savePath);
    QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
    ZE_SETTLED(office);
    // The export is refused because an employee has no personnel number. No file is written and no
    // month is settled.
    QTRY_VERIFY(!office.prompts.errors.isEmpty());
    QVERIFY2(office.prompts.errors.join(' ').contains(QStringLiteral("hat keine Personalnummer")),
             qPrintable(office.prompts.errors.join('\n')));
    QVERIFY(!QFile::exists(office.prompts.savePath));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from monatsabschluesse")).toInt(), 0);
}

void tst_BueroWindow::payrollAsTheCommandLine()
{
    TestDatabase byWindow;
    const March march(byWindow);
    addAccounts(byWindow, true);
    TestDatabase byCommand;
    const March twin(byCommand);
    addAccounts(byCommand, true);
    // Payroll takes no month with an open record: the day's departures are booked.
    for (TestDatabase *db : {&byWindow, &byCommand})
        db->execute(QStringLiteral("update zeiten set anwesend=?, zeitgeht=zeitkommt + 1.0 / 96 "
                                   "where anwesend=?"),
                    {false, true});
    // Marks taken after the setup, so the comparison below sees only the audit rows of the export
    // and the reopening.
    const int windowMark
        = byWindow.scalar(QStringLiteral("select max(id) from aenderungen")).toInt();
    const int commandMark
        = byCommand.scalar(QStringLiteral("select max(id) from aenderungen")).toInt();
    QTemporaryDir files;
    Office office;
    office.prompts.savePath = files.filePath(QStringLiteral("fenster.csv"));
    office.start(byWindow);
    ZE_WAIT_FOR(office.month, 0);
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));

    // Ctrl+L: the file dialog proposes the name, the dialog names the month and its settling.
    QTest::keyClick(&office.window, Qt::Key_L, Qt::ControlModifier);
    auto *dialog = openedDialog<PayrollDialog>(office);
    QVERIFY(dialog);
    QCOMPARE(QFileInfo(office.prompts.proposed).fileName(),
             QStringLiteral("Lohnabrechnung_2026-03.csv"));
    QCOMPARE(dialog->month(), QDate(2026, 3, 1));
    QStringList facts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        facts << label->text();
    QVERIFY(facts.contains(QStringLiteral("März 2026")));
    QVERIFY(
        facts.join(' ').contains(QStringLiteral("Mit dem Export wird März 2026 abgeschlossen")));
    // The month-end review's notes are listed and asked about; Enter goes past them, as
    // --accept-notes does.
    QVERIFY2(facts.join(' ').contains(QStringLiteral("Trotzdem abrechnen?")),
             qPrintable(facts.join('\n')));
    // The review's notes are listed, among them a day without a booking or an absence.
    auto *notes = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Hinweise"));
    QVERIFY(notes);
    QVERIFY2(notes->toPlainText().contains(QStringLiteral("ohne Buchung und Abwesenheit")),
             qPrintable(notes->toPlainText()));
    QVERIFY(!QFile::exists(office.prompts.savePath));
    // Enter on Save accepts the notes, as "--accept-notes" does for the command. The file exists
    // only after that.
    QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
    ZE_SETTLED(office);
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    QCOMPARE(office.prompts.errors, QStringList());
    // One information names the month, the three employees, the path, and that the month is now
    // settled.
    QCOMPARE(office.prompts.informations.size(), 1);
    QVERIFY(office.prompts.informations.first().startsWith(
        QStringLiteral("Lohnexport März 2026: 3 Mitarbeiter in %1; der Monat ist "
                       "jetzt abgeschlossen")
            .arg(office.prompts.savePath)));

    const QString commandFile = files.filePath(QStringLiteral("befehl.csv"));
    TestSupport::ToolRun run = runTool(
        QStringList {"payroll", "--month", "2026-03", "--csv", commandFile, "--accept-notes"}
        + dbOptions(byCommand));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QFile window(office.prompts.savePath);
    QFile command(commandFile);
    QVERIFY(window.open(QIODevice::ReadOnly));
    QVERIFY(command.open(QIODevice::ReadOnly));
    const QByteArray written = window.readAll();
    QVERIFY(written.contains("ID;Name;Soll"));
    // Both CSV files must match byte for byte.
    QCOMPARE(written, command.readAll());
    // Closed alike, with the same audit rows.
    QCOMPARE(settledMonthsOf(byWindow).size(), 1);
    QCOMPARE(settledMonthsOf(byWindow), settledMonthsOf(byCommand));
    QCOMPARE(auditOf(byWindow, windowMark), auditOf(byCommand, commandMark));

    // Reopened with a reason, as `payroll --reopen` does.
    ZE_SETTLED(office);
    office.action("AbschlussAufheben")->trigger();
    auto *reopen = openedDialog<ReopenMonthDialog>(office);
    QVERIFY(reopen);
    QVERIFY(!reopen->saveButton()->isEnabled());
    typeReason(reopen, QStringLiteral("Krankmeldung nachgereicht"));
    pressEnter(reopen);
    ZE_SETTLED(office);
    QCOMPARE(office.prompts.errors, QStringList());
    QCOMPARE(office.prompts.informations.last(),
             QStringLiteral("Der Abschluss von März 2026 ist aufgehoben"));
    run = runTool(QStringList {"payroll", "--month", "2026-03", "--reopen", "--reason",
                               "Krankmeldung nachgereicht"}
                  + dbOptions(byCommand));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(settledMonthsOf(byWindow), QStringList());
    QCOMPARE(settledMonthsOf(byCommand), QStringList());
    const QStringList audit = auditOf(byWindow, windowMark);
    // At least the export's and the reopening's audit rows, the same in both databases.
    QVERIFY(audit.size() >= 2);
    QCOMPARE(audit, auditOf(byCommand, commandMark));
    Q_UNUSED(twin);
}

void tst_BueroWindow::refusedPayrollLeavesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("monthsAhead");
    QTest::addColumn<bool>("everyone");
    QTest::addColumn<QString>("refusal");
    // One month ahead of March is April, which has not begun.
    QTest::newRow("Monat nicht begonnen")
        << "Lohnexport" << 1 << true << "April 2026 hat noch nicht begonnen";
    // Without addAccounts' everyone, Bob and Carl have bookings in March but no hours, so the
    // export is refused and names both.
    QTest::newRow("Buchungen ohne Konto")
        << "Lohnexport" << 0 << false
        << "Ohne Arbeitszeitkonto (Sollstunden oder Anfangssaldo) im März 2026, aber mit "
           "Buchungen: Bert Ohm (bob), Carl Zahn (carl). Der Lohn bekäme für ihre Zeit keine "
           "Zahlen; bitte zuerst ihre Sollstunden eintragen";
    // March was never exported, so there is nothing to reopen.
    QTest::newRow("Abschluss aufheben, nicht abgeschlossen")
        << "AbschlussAufheben" << 0 << true << "März 2026 ist nicht abgeschlossen";
}

void tst_BueroWindow::refusedPayrollLeavesNothing()
{
    QFETCH(QString, action);
    QFETCH(int, monthsAhead);
    QFETCH(bool, everyone);
    QFETCH(QString, refusal);

    TestDatabase db;
    const March march(db);
    addAccounts(db, everyone);
    // The mark lies after addAccounts' rows, so any audit row of the refused action would show
    // above it.
    const int mark = db.scalar(QStringLiteral("select max(id) from aenderungen")).toInt();
    QTemporaryDir files;
    Office office;
    office.prompts.savePath = files.filePath(QStringLiteral("lohn.csv"));
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    office.monthPage().stepMonth(monthsAhead);
    office.action(qPrintable(action))->trigger();
    // A month not yet begun is refused at once. No dialog or file dialog is opened, which proposed
    // staying empty confirms.
    if (monthsAhead > 0) {
        // Refused before anything is asked.
        QCOMPARE(office.prompts.errors, QStringList {refusal});
        QVERIFY(office.prompts.proposed.isEmpty());
    } else {
        auto *dialog = openedDialog<ChangeDialog>(office);
        QVERIFY(dialog);
        // Reopening needs a reason before Save is pressed; the export dialog needs none.
        if (action == QLatin1String("AbschlussAufheben"))
            typeReason(dialog, QStringLiteral("Versehen"));
        QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(office.prompts.errors, QStringList {refusal}, 20000);
        // The dialog stays open with what was entered.
        QVERIFY(dialog->isVisible());
        // The dialog is dismissed only after the refusal has been checked.
        dialog->reject();
    }
    // Whatever the refusal: no file, no settled month, no audit row and no information.
    QVERIFY(!QFile::exists(office.prompts.savePath));
    QCOMPARE(settledMonthsOf(db), QStringList());
    QCOMPARE(auditOf(db, mark), QStringList());
    QCOMPARE(office.prompts.informations, QStringList());
    Q_UNUSED(march);
}

void tst_BueroWindow::accountAndPayrollOnTheCompanysDay_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("month"); // the company's running month
    QTest::addColumn<QString>("next");

    // The machine's clock in UTC around New Year; the company's zone decides the day.
    QTest::newRow("Kiritimati, already in January")
        << "Pacific/Kiritimati" << QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC)
        << QDate(2027, 1, 1) << "Februar 2027 hat noch nicht begonnen";
    // At 03:00 UTC on 1 January it is still 19:00 on 31 December in Los Angeles (UTC-8), so the
    // running month is December 2026.
    QTest::newRow("Los Angeles, still in December")
        << "America/Los_Angeles" << QDateTime(QDate(2027, 1, 1), QTime(3, 0), Qt::UTC)
        << QDate(2026, 12, 1) << "Januar 2027 hat noch nicht begonnen";
}

// Konto and Lohnabrechnung count with the company's month, as `account` and `payroll` do.
void tst_BueroWindow::accountAndPayrollOnTheCompanysDay()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, now);
    QFETCH(QDate, month);
    QFETCH(QString, next);

    TestDatabase db;
    db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    // The company's zone is set through the command line, together with Anna's hours from January.
    for (const QStringList &command :
         {QStringList {"settings", "--state", "BY", "--timezone", zone},
          QStringList {"employee", "hours", "anna", "--from", "2026-01-01", "--hours-per-week",
                       "40"}}) {
        const TestSupport::ToolRun run = runTool(command + dbOptions(db));
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }
    ChangeContext clock = context(QStringLiteral("zeiterfassung-buero"));
    // The window's clock is fixed to the row's moment; the zone then decides the company's day.
    clock.now = [now] { return now; };
    QTemporaryDir files;
    Office office(clock);
    office.prompts.savePath = files.filePath(QStringLiteral("lohn.csv"));
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    // The month page opens on the company's running month, not on the machine's UTC month.
    QCOMPARE(office.monthPage().month(), month);

    // The company's year, up to its running month.
    AccountPage &page = *office.window.accountPage();
    const int before = static_cast<int>(office.account.count());
    office.window.showPage(BueroWindow::Page::Account);
    QTRY_VERIFY_WITH_TIMEOUT(office.account.count() > before && page.showsChoice(), 20000);
    QCOMPARE(page.year(), month.year());
    const QAbstractItemModel &model = *page.view()->model();
    QStringList running;
    // Exactly one month of the account, the running one, is marked "laufend".
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, AccountModel::Notes)
                .data()
                .toString()
                .startsWith(QLatin1String("laufend")))
            running << model.index(row, AccountModel::Month).data().toString();
    }
    QCOMPARE(running, QStringList {YearReport::monthName(month)});

    // The running month is exported; the next one has not begun. The menu says what it does:
    // it writes the file that payroll works from.
    QCOMPARE(office.action("Lohnexport")->text(), QStringLiteral("&Lohnexport…"));
    // The running month is exported without a refusal, and the file is written.
    office.action("Lohnexport")->trigger();
    auto *dialog = openedDialog<PayrollDialog>(office);
    QVERIFY2(dialog, qPrintable(office.prompts.errors.join('\n')));
    QCOMPARE(dialog->month(), month);
    QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
    ZE_SETTLED(office);
    QCOMPARE(office.prompts.errors, QStringList());
    QVERIFY(QFile::exists(office.prompts.savePath));
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    // One month later has not begun, and the refusal names it.
    office.monthPage().stepMonth(1);
    office.action("Lohnexport")->trigger();
    QCOMPARE(office.prompts.errors, QStringList {next});
}

void tst_BueroWindow::namesSortAsGermanReadersDo()
{
    // Every list of employees, as a German reader looks a name up: an umlaut with its vowel.
    TestDatabase db;
    const QStringList added {QStringLiteral("Özdemir"), QStringLiteral("Weber"),
                             QStringLiteral("Ärger"), QStringLiteral("Zander"),
                             QStringLiteral("Abel")};
    // Logons m0 to m4 come from each name's place in the list. Every employee has the first name
    // Eva, so only the last names decide the order.
    for (const QString &name : added)
        db.addEmployee(QStringLiteral("m%1").arg(added.indexOf(name)), QStringLiteral("Eva"), name);
    const QStringList sorted {QStringLiteral("Abel"), QStringLiteral("Ärger"),
                              QStringLiteral("Özdemir"), QStringLiteral("Weber"),
                              QStringLiteral("Zander")};
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    ZE_SETTLED(office);

    QStringList onMonth;
    QComboBox *box = office.monthPage().employeeBox();
    // The box's text starts with the last name before a comma.
    for (int i = 0; i < box->count(); ++i)
        onMonth << box->itemText(i).section(QLatin1Char(','), 0, 0);
    // Ä sorts with A and Ö with O, so Ärger comes right after Abel and Özdemir before Weber.
    QCOMPARE(onMonth, sorted);

    office.window.showPage(BueroWindow::Page::Employees);
    const QAbstractItemModel *list = office.window.employeesPage()->view()->model();
    QStringList onEmployees;
    for (int row = 0; row < list->rowCount(); ++row)
        onEmployees << list->index(row, EmployeesModel::Nachname).data().toString();
    QCOMPARE(onEmployees, sorted);
}

void tst_BueroWindow::settledMonthShowsAsSettled()
{
    // March exported for payroll: the month says so above its days, and the record actions
    // refuse as the library would, saying why; the history stays open.
    TestDatabase db;
    const March march(db);
    const QSqlDatabase connection = db.connection();
    const ChangeContext clerk = TestSupport::officeContext();
    // March is settled inside an audit change, the way an export settles it.
    AuditTrail::change(connection, clerk, QStringLiteral("Lohnexport"),
                       [&] { SettledMonths::settle(connection, clerk, QDate(2026, 3, 1)); });
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    office.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window));
    chooseRecord(office, march.anna, QDate(2026, 3, 2), march.annaMorning);
    MonthPage &page = office.monthPage();
    auto *settled = page.findChild<QLabel *>(QStringLiteral("Abschluss"));
    QVERIFY(settled);
    QVERIFY(settled->isVisible());
    QVERIFY2(
        settled->text().startsWith(QStringLiteral("März 2026 ist abgeschlossen (Lohnexport am ")),
        qPrintable(settled->text()));
    QVERIFY(settled->text().contains(QStringLiteral(" von ilka)")));
    QVERIFY(settled->text().contains(QStringLiteral("„Abschluss aufheben“")));
    // The four record actions are disabled, and each tooltip says the month is settled.
    for (const char *name : {"Korrigieren", "Teilen", "Loeschen", "Hinzufuegen"}) {
        QAction *action = office.action(name);
        QVERIFY2(!action->isEnabled(), name);
        QVERIFY2(action->toolTip().contains(QStringLiteral("März 2026 ist abgeschlossen")),
                 qPrintable(action->toolTip()));
    }
    // The record's history stays available in a settled month.
    QVERIFY(office.action("VerlaufDatensatz")->isEnabled());
    // Enter on the record says why instead of opening the correction.
    QTest::keyClick(page.recordsView(), Qt::Key_Return);
    QVERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    QCOMPARE(office.prompts.informations.size(), 1);
    QVERIFY(office.prompts.informations.first().startsWith(
        QStringLiteral("März 2026 ist abgeschlossen")));

    // February is open: nothing said, the actions as always.
    page.stepMonth(-1);
    QTRY_VERIFY_WITH_TIMEOUT(page.showsChoice(), 20000);
    QVERIFY(settled->isHidden());
    QVERIFY(office.action("Hinzufuegen")->isEnabled());
    QVERIFY(!office.action("Hinzufuegen")->toolTip().contains(QStringLiteral("abgeschlossen")));
    QCOMPARE(office.prompts.errors, QStringList());
}

void tst_BueroWindow::overlappingRecordsAreFlagged()
{
    // A record booked across Anna's two of 2 March (as a clock opened before a split books
    // it): the day says so, and so does each record of the overlap.
    TestDatabase db;
    const March march(db);
    ZeitenRow row;
    row.maid = march.anna;
    row.anwesend = false;
    row.zeitkommt = at(QStringLiteral("2026-03-02 11:00"));
    row.zeitgeht = at(QStringLiteral("2026-03-02 13:00"));
    // 11:00 to 13:00 overlaps both the morning, 08:00 to 12:00, and the afternoon, 12:30 to 16:30.
    const int across = db.addZeiten(row);
    // The same row is reused for a later record, 17:00 to 18:00, which overlaps none of them.
    row.zeitkommt = at(QStringLiteral("2026-03-02 17:00"));
    row.zeitgeht = at(QStringLiteral("2026-03-02 18:00"));
    const int later = db.addZeiten(row);
    Office office;
    office.start(db);
    ZE_WAIT_FOR(office.month, 0);
    chooseDay(office, march.anna, QDate(2026, 3, 2));
    MonthPage &page = office.monthPage();
    // The day's note, read from the current day in the days view, reports the overlap.
    QVERIFY(page.daysView()
                ->currentIndex()
                .siblingAtColumn(MonthModel::Notes)
                .data()
                .toString()
                .contains(QStringLiteral("Buchungen überschneiden sich")));
    auto *records = static_cast<DayRecordsModel *>(page.recordsView()->model());
    const auto note = [&](int id) {
        return records->index(records->rowOfKey(id), DayRecordsModel::Note).data().toString();
    };
    // All three overlapping records carry the note that the overlap is counted once; the later
    // record carries none.
    for (int id : {march.annaMorning, across, march.annaAfternoon})
        QCOMPARE(note(id), QStringLiteral("überschneidet sich (einmal gezählt)"));
    QCOMPARE(note(later), QString());
    QCOMPARE(office.prompts.errors, QStringList());
}

#include "tst_buerowindow.moc"
