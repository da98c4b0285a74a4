// What the office sets for the working-time account through the window, on each engine: the
// company, its holidays, an employee's hours, vacation and opening balance, and absences. A
// change leaves the same rows and audit rows as the command line's command, a refused one
// leaves nothing, and the lists show what the command line lists.

#include "OfficeWindowFixture.h"
#include "RecordingPrompts.h"
#include "data/Configuration.h"
#include "data/Failure.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/CompanySettings.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "officewindow/BueroWindow.h"
#include "officewindow/dialogs/HolidaysDialog.h"
#include "officewindow/dialogs/SettingsDialogs.h"
#include "officewindow/models/SettingsModels.h"
#include "officewindow/pages/AbsencesPage.h"
#include "officewindow/pages/EmployeesPage.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest/QTest>

using TestSupport::TestDatabase;

namespace {

using OfficeWindowTest::auditOf;
using OfficeWindowTest::context;
using OfficeWindowTest::runTool;
using OfficeWindowTest::shown;
using OfficeWindowTest::tableRows;

// Anna and Bert, the company in Bayern with Heiligabend as a half day, Anna's hours, vacation
// and a week of vacation in March, and her records of 4 March; made in the same order on
// every database, so that two databases made with it hold the same IDs.
struct Company
{
    // The IDs that addEmployee gives back. openDialog selects anna by hers, and the absence tests
    // add rows for both.
    int anna = 0;
    int bob = 0;
    // The ID that addAbsence gives back. DeleteVacation selects the row by it, and
    // changesAsTheCommandLine puts it where a command says %vacation.
    int vacation = 0; // Anna's Urlaub, Mo 16.03.2026 to Fr 20.03.2026
    // The highest audit ID once setup is done, or 0 on an empty table through coalesce. settingsOf
    // and auditCount look only above it, so the fixture's own changes never count as a test's.
    int auditMark = 0; // the audit rows the fixture left

    // With februaryClosed, February 2026 is settled after the rest of the setup. The refusal rows
    // can then try changes that reach back into a settled month, and the other rows are the same
    // either way.
    Company(TestDatabase &db, bool februaryClosed = false)
    {
        // The same calls in the same order on each database give equal IDs, which
        // changesAsTheCommandLine checks through vacation.
        anna = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"),
                              QStringLiteral("Berg"));
        bob = db.addEmployee(QStringLiteral("bob"), QStringLiteral("Bert"), QStringLiteral("Ohm"));
        // A record on 4 March from 08:00 to 16:00. An absence added over that day makes the
        // command print a "Hinweis" note.
        TestSupport::ZeitenRow row;
        row.maid = anna;
        row.anwesend = false;
        row.zeitkommt = TestSupport::at(QStringLiteral("2026-03-04 08:00"));
        row.zeitgeht = TestSupport::at(QStringLiteral("2026-03-04 16:00"));
        db.addZeiten(row);
        const QSqlDatabase connection = db.connection();
        // The company and account changes go through the library under one admin context and one
        // reason, so two databases built this way get the same rows.
        const ChangeContext admin = context(QStringLiteral("zeiterfassung-admin"));
        const QString why = QStringLiteral("Einrichtung");
        CompanyChanges company(connection, admin);
        company.setState(FederalState::BY, why);
        company.addHoliday(QDate(2026, 12, 24), QStringLiteral("Heiligabend"), true, why);
        AccountChanges account(connection, admin);
        // Hours are held in seconds: 40 * 3600 = 144000 for a 40-hour week, from 1 January, Monday
        // to Friday.
        account.setHours(anna, {QDate(2026, 1, 1), 40 * 3600, Workdays::mondayToFriday()}, why);
        // The year and the entitlement. The dialog treats "Tage=30" as this same value, and "27,5"
        // is accepted while "27,25" is not, so 60 counts half days.
        account.setVacation(anna, {2026, 60}, why);
        Absence away;
        away.from = QDate(2026, 3, 16);
        away.to = QDate(2026, 3, 20);
        // The kind is left as Absence starts it, and the refusal text later names this row as
        // Urlaub.
        vacation = account.addAbsence(anna, away, QStringLiteral("Ostsee"), why);
        // The settling runs inside an audit change under the program name "Lohnexport". Because it
        // happens before auditMark is read, its audit row belongs to the fixture.
        if (februaryClosed)
            AuditTrail::change(connection, admin, QStringLiteral("Lohnexport"), [&] {
                SettledMonths::settle(connection, admin, QDate(2026, 2, 1));
            });
        // Read last, after the settling too, so the mark covers every audit row the setup made.
        auditMark
            = db.scalar(QStringLiteral("select coalesce(max(id), 0) from aenderungen")).toInt();
    }
};

// The window on a database, shown and active, with Qt's model tester on its tables.
struct Office : OfficeWindowTest::OfficeWindow
{
    // "Abwesenheiten" loaded again.
    QSignalSpy absences {window.absencesPage()->view()->model(), &QAbstractItemModel::modelReset};

    // Starts the window on db; true once it has connected and shows what it loaded.
    bool start(TestDatabase &db)
    {
        // The fixture's start runs first. settled() is then asked before connected(), and
        // connected() is not asked at all if settled() fails.
        OfficeWindow::start(db);
        return settled() && connected();
    }
};

// The rows of the account's settings and the audit rows after mark, every column but the
// audit's ID and program.
QStringList settingsOf(TestDatabase &db, int mark)
{
    QStringList rows;
    // The tables are read in a fixed order, each sorted by its first two columns. Two databases
    // with equal contents then give equal lists that QCOMPARE can match row by row.
    for (const char *table :
         {"einstellungen", "betriebsfeiertage", "sollstunden", "urlaubsanspruch", "anfangssaldo",
          "abwesenheiten", "pausenregeln", "pausenregelnmitarbeiter"}) {
        QSqlQuery query(db.connection());
        // A table that cannot be read throws and fails the test, rather than leaving a shorter
        // list that might still compare equal.
        if (!query.exec(QStringLiteral("select * from %1 order by 1, 2").arg(table)))
            throw Failure(QStringLiteral("cannot read %1").arg(table));
        while (query.next()) {
            // Each row starts with its table's name and joins its values with '|'. NULL is written
            // out so that it differs from an empty text.
            QStringList values {QLatin1String(table)};
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
    }
    // The audit rows above mark follow the table rows, each prefixed with the table name.
    for (const QString &audit : auditOf(db, mark))
        rows << QStringLiteral("aenderungen|") + audit;
    return rows;
}

// Counts the audit rows with an ID above mark. 0 means nothing audited happened since the fixture.
int auditCount(TestDatabase &db, int mark)
{
    return db.scalar(QStringLiteral("select count(*) from aenderungen where id>?"), {mark}).toInt();
}

// Fills a dialog's inputs, each "name=value" by object name: a list box by the text shown, a
// day ("31.12.2026"), a number, a check box ("ja", "nein") or a text.
void fill(QWidget *dialog, const QStringList &inputs)
{
    for (const QString &input : inputs) {
        // The name is everything before the first '='. section(…, 1) keeps all the rest, so a
        // value may itself hold '=', and "Firmenname=" gives an empty value.
        const QString name = input.section(QLatin1Char('='), 0, 0);
        const QString value = input.section(QLatin1Char('='), 1);
        // The widget kinds are tried in this order, and the first one found under the name takes
        // the value.
        if (auto *box = dialog->findChild<QComboBox *>(name)) {
            const int index = box->findText(value);
            // An entry missing from the list fails the test and prints the wanted text.
            QVERIFY2(index >= 0, qPrintable(value));
            box->setCurrentIndex(index);
        } else if (auto *day = dialog->findChild<QDateEdit *>(name)) {
            // Days are written dd.MM.yyyy, as "31.12.2026" in the rows.
            day->setDate(QDate::fromString(value, QStringLiteral("dd.MM.yyyy")));
        } else if (auto *time = dialog->findChild<QTimeEdit *>(name)) {
            // Times are written HH:mm, as "10:00" in the doctor's visit row.
            time->setTime(QTime::fromString(value, QStringLiteral("HH:mm")));
        } else if (auto *number = dialog->findChild<QSpinBox *>(name)) {
            // A value that is no whole number sets 0.
            number->setValue(value.toInt());
        } else if (auto *check = dialog->findChild<QCheckBox *>(name)) {
            // Any value but "ja" unchecks the box, "nein" included.
            check->setChecked(value == QLatin1String("ja"));
        } else if (auto *text = dialog->findChild<QLineEdit *>(name)) {
            // Typing knows no umlauts.
            text->setFocus();
            // The whole value replaces what the input held, a proposed text included.
            text->setText(value);
        } else {
            // A name that no widget carries fails the test, naming the dialog by its object name.
            QFAIL(qPrintable(QStringLiteral("no input %1 in %2").arg(name, dialog->objectName())));
        }
    }
}

// The reason input is found by its object name "Grund". The tests clear it, set it or extend it.
QLineEdit *reasonOf(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("Grund"));
}

// The ways a test reaches a change dialog. openDialog turns each into the actions and keys noted
// beside it, and each data row picks one.
enum class Drive {
    Company, // Einstellungen, Firma…
    AddHoliday, // Einstellungen, Feiertage…, Insert
    DeleteHeiligabend, // Einstellungen, Feiertage…, Heiligabend, Delete
    Hours, // Mitarbeiter, Anna, Sollstunden…
    // Mitarbeiter, Anna, Urlaub…
    Vacation,
    // Mitarbeiter, Anna, Anfangssaldo…
    Balance,
    CompanyBreaks, // Einstellungen, Pausenregel…
    EmployeeBreaks, // Mitarbeiter, Anna, Pausenregel…
    AddAbsence, // Ctrl+6, Insert
    DeleteVacation, // Ctrl+6, Anna's vacation, Delete
};

// Opens the holidays dialog from the "Feiertage" action. Gives null if shown finds no dialog or
// the window does not settle.
HolidaysDialog *openHolidays(Office &office)
{
    office.action("Feiertage")->trigger();
    HolidaysDialog *dialog = shown<HolidaysDialog>(&office.window, 10000);
    // The year's days come with the dialog.
    if (!dialog || !office.settled())
        return nullptr;
    return dialog;
}

// Ctrl+6 brings up the absences page. The wait ends only after a model reset that came after the
// key, once the page also shows its choice.
void showAbsences(Office &office)
{
    // Counted before the key, so an earlier reset cannot end the wait.
    const qsizetype before = office.absences.count();
    QTest::keyClick(&office.window, Qt::Key_6, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(
        office.absences.count() > before && office.window.absencesPage()->showsChoice(), 20000);
}

// Activates the window, drives it to the dialog named by drive and returns the ChangeDialog shown.
// Gives null if the window cannot be activated, the holidays dialog does not open, or no
// ChangeDialog appears.
ChangeDialog *openDialog(Office &office, const Company &company, Drive drive)
{
    if (!office.activate())
        return nullptr;
    switch (drive) {
    case Drive::Company:
        office.action("Firma")->trigger();
        break;
    case Drive::CompanyBreaks:
        office.action("Pausenregel")->trigger();
        break;
    case Drive::AddHoliday:
    // Both holiday drives go through the holidays dialog: Insert on its view adds a holiday,
    // Delete removes the current row.
    case Drive::DeleteHeiligabend: {
        HolidaysDialog *holidays = openHolidays(office);
        if (!holidays)
            return nullptr;
        QTableView *view = holidays->view();
        if (drive == Drive::DeleteHeiligabend) {
            // Heiligabend's row is found by its date through the model's key, so the order of the
            // year's rows does not matter.
            auto *model = static_cast<HolidaysModel *>(view->model());
            view->setCurrentIndex(
                model->index(model->rowOfKey(QDate(2026, 12, 24)), HolidaysModel::Datum));
        }
        // The key goes to the view, so the view takes focus first.
        view->setFocus();
        QTest::keyClick(view, drive == Drive::AddHoliday ? Qt::Key_Insert : Qt::Key_Delete);
        break;
    }
    case Drive::Hours:
    case Drive::Vacation:
    case Drive::Balance:
    case Drive::EmployeeBreaks: {
        // The employee actions act on the row selected on the Mitarbeiter page, so anna is
        // selected and the view focused before the action fires.
        office.window.showPage(BueroWindow::Page::Employees);
        EmployeesPage &page = *office.window.employeesPage();
        page.select(company.anna);
        page.view()->setFocus();
        office
            .action(drive == Drive::Hours          ? "Sollstunden"
                        : drive == Drive::Vacation ? "Urlaub"
                        : drive == Drive::Balance  ? "Anfangssaldo"
                                                   : "PausenregelDesMitarbeiters")
            ->trigger();
        break;
    }
    case Drive::AddAbsence:
    case Drive::DeleteVacation: {
        // The page is loaded before anything is selected. DeleteVacation then selects the
        // fixture's vacation by its ID.
        showAbsences(office);
        AbsencesPage &page = *office.window.absencesPage();
        if (drive == Drive::DeleteVacation)
            page.select(company.vacation);
        page.view()->setFocus();
        // Insert opens the add dialog, Delete the delete dialog for the selected absence.
        QTest::keyClick(page.view(), drive == Drive::AddAbsence ? Qt::Key_Insert : Qt::Key_Delete);
        break;
    }
    }
    // Whichever drive ran, the result is the ChangeDialog that shown finds on the window.
    return shown<ChangeDialog>(&office.window, 10000);
}

// The lines of the command line's list, each split at its tabs.
QList<QStringList> linesOf(const QString &out)
{
    // Empty lines are dropped, so a trailing newline adds no row. Empty fields between tabs are
    // kept, so the column counts stay.
    QList<QStringList> lines;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.split(QLatin1Char('\t'));
    return lines;
}

} // namespace

// Lets Drive be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Drive)

class tst_BueroSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZE_INIT_ENGINE();
        // Combo box popups open without animation.
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    }
    void changesAsTheCommandLine_data();
    void changesAsTheCommandLine();
    void refusedChangesLeaveNothing_data();
    void refusedChangesLeaveNothing();
    void holidaysAsHolidayList();
    void absencesAsAbsenceList();
    void everyControlHasAnAccessibleName();
};

// Each row pairs what is entered in a dialog with the command line's command for the same change.
// The test runs both on twin databases and wants equal rows.
void tst_BueroSettings::changesAsTheCommandLine_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("inputs");
    // Empty: the reason proposed is kept, the one the command gives without --reason.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("Bundesland und Firmenname")
        << Drive::Company << QStringList {"Bundesland=Berlin", "Firmenname=Muster GmbH"}
        << QString() << QStringList {"settings", "--state", "BE", "--company", "Muster GmbH"};
    // The expiry is a day and month text, and AbJahr goes to the command as --from-year.
    QTest::newRow("Urlaubsverfall ab 2027")
        << Drive::Company << QStringList {"AbJahr=2027", "Urlaubsverfall=30.06."} << QString()
        << QStringList {"settings", "--vacation-expiry", "30.06.", "--from-year", "2027"};
    QTest::newRow("Feiertag am Ort")
        << Drive::Company << QStringList {"mariae-himmelfahrt=ja"} << "München"
        << QStringList {"settings", "--place", "mariae-himmelfahrt", "--from-year", "2026",
                        "--reason", "München"};
    QTest::newRow("Firmenname allein")
        << Drive::Company << QStringList {"Firmenname=Muster GmbH"} << "neuer Name"
        << QStringList {"settings", "--company", "Muster GmbH", "--reason", "neuer Name"};
    QTest::newRow("Betriebsfeiertag, halber Tag")
        << Drive::AddHoliday << QStringList {"Datum=31.12.2026", "Name=Silvester", "HalberTag=ja"}
        << QString() << QStringList {"holiday", "add", "31.12.2026", "Silvester", "--half"};
    // Jaehrlich turns the date into a day and month. The command gets "31.12." and --from-year
    // 2026, the date's year.
    QTest::newRow("jährlicher Betriebsfeiertag")
        << Drive::AddHoliday
        << QStringList {"Datum=31.12.2026", "Name=Silvester", "HalberTag=ja", "Jaehrlich=ja"}
        << QString() << QStringList {"holiday", "add",      "31.12.",      "Silvester",
                                     "--half",  "--yearly", "--from-year", "2026"};
    QTest::newRow("Betriebsfeiertag löschen")
        << Drive::DeleteHeiligabend << QStringList() << "doch nicht"
        << QStringList {"holiday", "delete", "24.12.2026", "--reason", "doch nicht"};
    // Unchecking Do and Fr matches --workdays Mo,Di,Mi, so the dialog starts from Monday to
    // Friday.
    QTest::newRow("Sollstunden Teilzeit ab Juli")
        << Drive::Hours << QStringList {"Ab=01.07.2026", "StundenProWoche=20", "Do=nein", "Fr=nein"}
        << QString()
        << QStringList {"employee",         "hours", "anna",       "--from",  "01.07.2026",
                        "--hours-per-week", "20",    "--workdays", "Mo,Di,Mi"};
    // With Sa checked and nothing unchecked there are six workdays, Mo to Sa. The weekly hours may
    // be written as hours:minutes.
    QTest::newRow("Sollstunden mit Samstag")
        << Drive::Hours << QStringList {"Ab=01.04.2026", "StundenProWoche=38:30", "Sa=ja"}
        << "Vertrag" << QStringList {"employee", "hours",      "anna",
                                     "--from",   "01.04.2026", "--hours-per-week",
                                     "38:30",    "--workdays", "Mo,Di,Mi,Do,Fr,Sa",
                                     "--reason", "Vertrag"};
    // Half days are allowed, written with a decimal comma.
    QTest::newRow("Urlaub in halben Tagen")
        << Drive::Vacation << QStringList {"Jahr=2027", "Tage=27,5"} << QString()
        << QStringList {"employee", "vacation", "anna", "--year", "2027", "--days", "27,5"};
    QTest::newRow("Anfangssaldo negativ")
        << Drive::Balance << QStringList {"Ab=01.01.2026", "Stunden=-3:30"} << "Übernahme"
        << QStringList {"employee", "balance", "anna",     "--from",   "01.01.2026",
                        "--hours",  "-3:30",   "--reason", "Übernahme"};
    // The vacation taken and the remaining vacation, which may be negative, go with the balance as
    // options of the same command.
    QTest::newRow("Anfangssaldo mit Urlaub des Startjahres")
        << Drive::Balance
        << QStringList {"Ab=01.07.2026", "Stunden=0", "UrlaubGenommen=12", "Resturlaub=-1,5"}
        << QString() << QStringList {"employee",   "balance",         "anna", "--from",
                                     "01.07.2026", "--hours",         "0",    "--vacation-taken",
                                     "12",         "--vacation-rest", "-1,5"};
    // The range covers 4 March, where the fixture left a record, so the command prints one note
    // and the window must show it too.
    QTest::newRow("Abwesenheit über Tage mit Buchungen")
        << Drive::AddAbsence
        << QStringList {"Mitarbeiter=Anna Berg (anna)", "Von=04.03.2026", "Bis=05.03.2026",
                        "Art=Krank"}
        << "Attest"
        << QStringList {"absence",    "add",    "anna",  "--from",   "04.03.2026", "--to",
                        "05.03.2026", "--kind", "Krank", "--reason", "Attest"};
    // Half a day for bob on 24 December, the day the fixture made a company half day.
    QTest::newRow("halbe Abwesenheit")
        << Drive::AddAbsence
        << QStringList {"Mitarbeiter=Bert Ohm (bob)", "Von=24.12.2026", "Bis=24.12.2026",
                        "Art=Freizeitausgleich", "HalberTag=ja"}
        << "Weihnachten"
        << QStringList {"absence",           "add",    "bob",        "--from",
                        "24.12.2026",        "--to",   "24.12.2026", "--kind",
                        "Freizeitausgleich", "--half", "--reason",   "Weihnachten"};
    // The rule is chosen by the text shown in the list. The command names it "gesetzlich".
    QTest::newRow("Pausenregel der Firma")
        << Drive::CompanyBreaks << QStringList {"Ab=01.04.2026", "Regel=gesetzlich (§ 4 ArbZG)"}
        << QString() << QStringList {"settings", "--breaks", "gesetzlich", "--from", "01.04.2026"};
    // A fixed pause goes to the command as its minutes, 30.
    QTest::newRow("Pausenregel der Firma mit Grund")
        << Drive::CompanyBreaks << QStringList {"Ab=01.04.2026", "Regel=feste Pause", "Minuten=30"}
        << "Betriebsvereinbarung" << QStringList {"settings",
                                                  "--breaks",
                                                  "30",
                                                  "--from",
                                                  "01.04.2026",
                                                  "--reason",
                                                  "Betriebsvereinbarung"};
    QTest::newRow("eigene feste Pause")
        << Drive::EmployeeBreaks << QStringList {"Ab=01.04.2026", "Regel=feste Pause", "Minuten=45"}
        << QString()
        << QStringList {"employee", "breaks", "anna", "--breaks", "45", "--from", "01.04.2026"};
    // An absence by the hour: one day and a time span, given to the command as --on with --from
    // and --to as times.
    QTest::newRow("Arztbesuch nach Stunden")
        << Drive::AddAbsence
        << QStringList {"Mitarbeiter=Anna Berg (anna)", "Von=06.03.2026", "Art=Arztbesuch",
                        "ZeitVon=10:00", "ZeitBis=11:30"}
        << "Zahnarzt"
        << QStringList {"absence", "add",   "anna", "--kind", "Arztbesuch", "--on",    "06.03.2026",
                        "--from",  "10:00", "--to", "11:30",  "--reason",   "Zahnarzt"};
    // The test replaces %vacation with the twin's absence ID before the command runs.
    QTest::newRow("Abwesenheit löschen")
        << Drive::DeleteVacation << QStringList() << "Irrtum"
        << QStringList {"absence", "delete", "%vacation", "--reason", "Irrtum"};
}

void tst_BueroSettings::changesAsTheCommandLine()
{
    QFETCH(Drive, drive);
    QFETCH(QStringList, inputs);
    QFETCH(QString, reason);
    QFETCH(QStringList, command);

    // Two databases built by the same fixture: the window changes one, the command the other.
    TestDatabase byWindow;
    const Company company(byWindow);
    TestDatabase byCommand;
    const Company twin(byCommand);
    // Equal IDs let the delete rows name the same absence on both and let the row lists compare.
    QCOMPARE(twin.vacation, company.vacation);

    Office office;
    QVERIFY(office.start(byWindow));
    ChangeDialog *dialog = openDialog(office, company, drive);
    QVERIFY(dialog);
    // Only the company dialog shows the time zone. Its label is found by accessible name because
    // it has no input to fill.
    if (drive == Drive::Company) {
        // The zone the company's days are counted in, which only IT changes.
        QLabel *zone = nullptr;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->accessibleName() == QLatin1String("Zeitzone"))
                zone = label;
        }
        QVERIFY(zone);
        QCOMPARE(zone->text(),
                 QStringLiteral("Europe/Berlin (ändert die IT: "
                                "zeiterfassung-admin settings --timezone)"));
    }
    fill(dialog, inputs);
    QLineEdit *why = reasonOf(dialog);
    // The reason the dialog proposes, kept so it can be put back when the row gives none.
    const QString proposed = why->text();
    // Without a reason nothing can be saved.
    why->clear();
    QVERIFY(!dialog->saveButton()->isEnabled());
    // An empty reason column puts the proposed reason back. The command then runs without --reason
    // and must write the same text.
    why->setText(reason.isEmpty() ? proposed : reason);
    QVERIFY(dialog->saveButton()->isEnabled());
    // Return in the reason input saves the change.
    QTest::keyClick(why, Qt::Key_Return);
    ZE_SETTLED(office);
    // "Gespeichert." and no error prompt show that the window saved without a refusal.
    QCOMPARE(office.said(), QStringLiteral("Gespeichert."));
    QCOMPARE(office.prompts.errors, QStringList());

    // The twin's ID equals the window's by the check above, so both delete the same absence.
    for (QString &argument : command)
        argument.replace(QLatin1String("%vacation"), QString::number(twin.vacation));
    // The command runs on byCommand. A nonzero status fails the test with the command's error
    // output.
    const TestSupport::ToolRun run = runTool(command + TestSupport::dbOptions(byCommand));
    QVERIFY2(run.status == 0, qPrintable(run.err));

    // At least one new audit row proves the window changed something, so two empty lists cannot
    // pass the comparison.
    const QStringList rows = settingsOf(byWindow, company.auditMark);
    QVERIFY(auditCount(byWindow, company.auditMark) > 0);
    QCOMPARE(rows, settingsOf(byCommand, twin.auditMark));
    // settingsOf leaves the program out, so it is checked here: every audit row after the mark
    // must come from zeiterfassung-buero.
    QCOMPARE(byWindow
                 .scalar(QStringLiteral("select count(*) from aenderungen where id>? and "
                                        "programm<>?"),
                         {company.auditMark, QStringLiteral("zeiterfassung-buero")})
                 .toInt(),
             0);

    // The command's notes on days with records are the window's, under the absences.
    QStringList notes;
    // The notes are the command's output lines that start with "Hinweis: ".
    for (const QString &line : run.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Hinweis: ")))
            notes << line;
    }
    if (drive == Drive::AddAbsence) {
        // Anna has records on 4 March.
        QCOMPARE(notes.size(), command.contains(QStringLiteral("04.03.2026")) ? 1 : 0);
        QLabel *shownNotes = office.window.absencesPage()->notes();
        // The notes label holds the same lines in the same order and is hidden when there are
        // none.
        QTRY_COMPARE(shownNotes->text(), notes.join(QLatin1Char('\n')));
        QCOMPARE(shownNotes->isVisible(), !notes.isEmpty());
    }
    if (drive == Drive::AddHoliday || drive == Drive::DeleteHeiligabend) {
        // The list shows the year as it is now.
        HolidaysDialog *holidays = office.window.holidaysDialog();
        QVERIFY(holidays);
        // The command lists the window's database after the change. QTRY waits until the dialog's
        // rows, reloaded, equal its lines split at tabs.
        const TestSupport::ToolRun list = runTool(QStringList {"holiday", "list", "--year", "2026"}
                                                  + TestSupport::dbOptions(byWindow));
        QTRY_COMPARE(tableRows(holidays->view()->model()), linesOf(list.out));
    }
}

// Each row names a change that is refused, says whether February 2026 is settled first, and lists
// pieces of text the one error must contain.
void tst_BueroSettings::refusedChangesLeaveNothing_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<bool>("februaryClosed");
    QTest::addColumn<QStringList>("inputs");
    // What the refusal says (the library's words); none: Save cannot even be pressed.
    QTest::addColumn<QStringList>("refusal");
    QTest::newRow("Bundesland nach einem Lohnexport")
        << Drive::Company << true << QStringList {"Bundesland=Berlin"}
        << QStringList {"Das Bundesland BE (Berlin) ändert den abgerechneten Monat Februar 2026"};
    // A state and a name together: the state's refusal keeps the name from being saved as well.
    QTest::newRow("Bundesland und Name, das Bundesland abgelehnt")
        << Drive::Company << true << QStringList {"Bundesland=Berlin", "Firmenname=Muster GmbH"}
        << QStringList {"ändert den abgerechneten Monat Februar 2026"};
    // An emptied company name leaves Save disabled.
    QTest::newRow("Firmenname gelöscht")
        << Drive::Company << false << QStringList {"Firmenname="} << QStringList();
    // 6 January is a public holiday in Bayern, the fixture's state.
    QTest::newRow("Betriebsfeiertag auf einem gesetzlichen")
        << Drive::AddHoliday << false << QStringList {"Datum=06.01.2026", "Name=Dreikönig"}
        << QStringList {"Di 06.01.2026 ist schon gesetzlicher Feiertag in Bayern (Heilige Drei "
                        "Könige)"};
    QTest::newRow("Betriebsfeiertag im abgerechneten Monat")
        << Drive::AddHoliday << true << QStringList {"Datum=16.02.2026", "Name=Rosenmontag"}
        << QStringList {"Der Betriebsfeiertag am Mo 16.02.2026 ändert den abgerechneten Monat "
                        "Februar 2026"};
    // A name of spaces only counts as no name.
    QTest::newRow("Betriebsfeiertag ohne Namen")
        << Drive::AddHoliday << false << QStringList {"Datum=16.02.2026", "Name=  "}
        << QStringList();
    QTest::newRow("Sollstunden im abgerechneten Monat")
        << Drive::Hours << true << QStringList {"Ab=16.02.2026", "StundenProWoche=20"}
        << QStringList {"Der Eintrag der Sollstunden ab Mo 16.02.2026 ändert den abgerechneten "
                        "Monat Februar 2026"};
    // With Mo to Fr unchecked no workday is left, as the fixture's week has only those.
    QTest::newRow("Sollstunden ohne Arbeitstag")
        << Drive::Hours << false
        << QStringList {"Ab=01.04.2026", "Mo=nein", "Di=nein", "Mi=nein", "Do=nein", "Fr=nein"}
        << QStringList {"mindestens einen Arbeitstag"};
    // 170 is more than the 168 hours a week has.
    QTest::newRow("Sollstunden über 168")
        << Drive::Hours << false << QStringList {"Ab=01.04.2026", "StundenProWoche=170"}
        << QStringList {"170,00 Stunden in der Woche gibt es nicht"};
    // Text that is no number of hours leaves Save disabled.
    QTest::newRow("Sollstunden keine Zahl")
        << Drive::Hours << false << QStringList {"StundenProWoche=viele"} << QStringList();
    // The library refuses it as well; the dialog does not let it be saved.
    QTest::newRow("derselbe Urlaubsanspruch")
        << Drive::Vacation << false << QStringList {"Jahr=2026", "Tage=30"} << QStringList();
    // Only half days are allowed, so a quarter day cannot be saved.
    QTest::newRow("Urlaub in Vierteltagen")
        << Drive::Vacation << false << QStringList {"Tage=27,25"} << QStringList();
    QTest::newRow("Anfangssaldo im abgerechneten Monat")
        << Drive::Balance << true << QStringList {"Ab=01.01.2026", "Stunden=5"}
        << QStringList {"Der Anfangssaldo ab Do 01.01.2026 ändert den abgerechneten Monat "
                        "Februar 2026"};
    // 13 to 18 March overlaps the fixture's vacation from the 16th. The error names the first
    // shared day and the absence already there.
    QTest::newRow("zwei Abwesenheiten an einem Tag")
        << Drive::AddAbsence << false
        << QStringList {"Mitarbeiter=Anna Berg (anna)", "Von=13.03.2026", "Bis=18.03.2026",
                        "Art=Krank"}
        << QStringList {"Am Mo 16.03.2026 liegt schon die Abwesenheit",
                        "Urlaub Mo 16.03.2026 bis Fr 20.03.2026"};
}

void tst_BueroSettings::refusedChangesLeaveNothing()
{
    QFETCH(Drive, drive);
    QFETCH(bool, februaryClosed);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, refusal);

    TestDatabase db;
    // The rows and the audit rows after the mark are read before the window opens, to be compared
    // at the end.
    const Company company(db, februaryClosed);
    const QStringList before = settingsOf(db, company.auditMark);
    Office office;
    QVERIFY(office.start(db));
    ChangeDialog *dialog = openDialog(office, company, drive);
    QVERIFY(dialog);
    fill(dialog, inputs);
    QLineEdit *why = reasonOf(dialog);
    why->setFocus();
    // Appends to the proposed reason, so a reason is always there and only the inputs can keep
    // Save disabled.
    QTest::keyClicks(why, QStringLiteral(" Versuch"));
    // With no refusal text, Save must be disabled, and Return must neither save nor raise an
    // error.
    if (refusal.isEmpty()) {
        QVERIFY(!dialog->saveButton()->isEnabled());
        QTest::keyClick(why, Qt::Key_Return);
        ZE_SETTLED(office);
        QCOMPARE(office.prompts.errors, QStringList());
    } else {
        // Kept to check that the dialog still holds it after the refusal.
        const QString reason = why->text();
        QTest::keyClick(why, Qt::Key_Return);
        // Exactly one error prompt, waited for within 20000.
        QTRY_COMPARE_WITH_TIMEOUT(office.prompts.errors.size(), 1, 20000);
        // The error must contain each fragment, so the library's words are checked piece by piece.
        for (const QString &fragment : refusal)
            QVERIFY2(office.prompts.errors.first().contains(fragment),
                     qPrintable(office.prompts.errors.first()));
        // The dialog stays with what was entered.
        QTRY_VERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->reason(), reason);
    }
    // In both cases no save is reported.
    QVERIFY(office.said() != QStringLiteral("Gespeichert."));
    // Escape closes the dialog. The wait is for no ChangeDialog left on the window, and closing
    // saves nothing either.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(office.window.findChild<ChangeDialog *>() == nullptr);
    // The rows and the audit rows are unchanged, and no audit row was added after the mark.
    QCOMPARE(settingsOf(db, company.auditMark), before);
    QCOMPARE(auditCount(db, company.auditMark), 0);
}

void tst_BueroSettings::holidaysAsHolidayList()
{
    TestDatabase db;
    const Company company(db);
    Office office;
    QVERIFY(office.start(db));
    QVERIFY(office.activate());
    HolidaysDialog *dialog = openHolidays(office);
    QVERIFY(dialog);
    office.watch(dialog->view());
    // Runs the command's holiday list for a year on the same database, split into rows of fields.
    const auto list = [&](int year) {
        return linesOf(runTool(QStringList {"holiday", "list", "--year", QString::number(year)}
                               + TestSupport::dbOptions(db))
                           .out);
    };
    QAbstractItemModel *model = dialog->view()->model();
    // The dialog opens on 2026 and shows the command's list row for row.
    QCOMPARE(tableRows(model), list(2026));
    // The fixture's Heiligabend shows as a company half day, as the command prints it.
    QVERIFY(tableRows(model).contains(
        QStringList {"Do 24.12.2026", "Heiligabend", "Betrieb, halber Tag"}));

    // A public holiday cannot be deleted; the company's own can.
    QAction *remove = dialog->findChild<QAction *>(QStringLiteral("FeiertagLoeschen"));
    // With the first row current, which the test takes for a public holiday, the delete action
    // must be off.
    dialog->view()->setCurrentIndex(model->index(0, HolidaysModel::Datum));
    QVERIFY(!remove->isEnabled());
    auto *holidays = static_cast<HolidaysModel *>(model);
    dialog->view()->setCurrentIndex(
        model->index(holidays->rowOfKey(QDate(2026, 12, 24)), HolidaysModel::Datum));
    QVERIFY(remove->isEnabled());

    // The next year by the keyboard, and back.
    QSignalSpy loaded(model, &QAbstractItemModel::modelReset);
    // Alt+Right goes to the next year. The wait wants both a reload and the year 2027.
    QTest::keyClick(dialog->view(), Qt::Key_Right, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0 && dialog->year() == 2027, 20000);
    QCOMPARE(tableRows(model), list(2027));
    // Ctrl+PageUp goes back a year, and the rows must again be the command's 2026 list.
    QTest::keyClick(dialog->view(), Qt::Key_PageUp, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(tableRows(model), list(2026), 20000);
    QCOMPARE(office.prompts.errors, QStringList());
    // company only has to be built; nothing of it is read here.
    Q_UNUSED(company);
}

void tst_BueroSettings::absencesAsAbsenceList()
{
    TestDatabase db;
    const Company company(db);
    // A sick spell for bob from 29 December 2025 to 2 January 2026, added after the fixture so
    // that it reaches into both years.
    AccountChanges changes(db.connection(), context(QStringLiteral("zeiterfassung-admin")));
    Absence sick;
    sick.from = QDate(2025, 12, 29);
    sick.to = QDate(2026, 1, 2);
    sick.kind = AbsenceKind::Krank;
    changes.addAbsence(company.bob, sick, QString(), QStringLiteral("Attest"));
    Office office;
    QVERIFY(office.start(db));
    QVERIFY(office.activate());
    showAbsences(office);
    AbsencesPage &page = *office.window.absencesPage();
    const auto list = [&](const QStringList &options) {
        return linesOf(
            runTool(QStringList {"absence", "list"} + options + TestSupport::dbOptions(db)).out);
    };
    const auto shownRows = [&] { return tableRows(page.view()->model()); };
    QCOMPARE(page.year(), 2026);
    // 2026 shows two rows, anna's vacation and bob's sick days, as the command lists them.
    QCOMPARE(shownRows(), list({"--year", "2026"}));
    QCOMPARE(shownRows().size(), 2);

    // Alt+Left goes to the year before, where only Bert's sick days reach.
    qsizetype before = office.absences.count();
    QTest::keyClick(page.view(), Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(office.absences.count() > before && page.showsChoice(), 20000);
    QCOMPARE(page.year(), 2025);
    QCOMPARE(shownRows(), list({"--year", "2025"}));
    QCOMPARE(shownRows().size(), 1);

    before = office.absences.count();
    // The year and the employee are set in code, and the counter is read before both, so the wait
    // needs a reload after them.
    page.setYear(2026);
    page.chooseEmployee(company.anna);
    QTRY_VERIFY_WITH_TIMEOUT(office.absences.count() > before && page.showsChoice(), 20000);
    // Only anna's rows of 2026, as --employee anna lists them.
    QCOMPARE(shownRows(), list({"--year", "2026", "--employee", "anna"}));
    QCOMPARE(office.prompts.errors, QStringList());
}

void tst_BueroSettings::everyControlHasAnAccessibleName()
{
    TestDatabase db;
    const Company company(db);
    Office office;
    QVERIFY(office.start(db));
    QVERIFY(office.activate());
    // The absences page is shown so that its controls are visible when the window is checked.
    showAbsences(office);
    // The dialogs are built directly from fixed data, not through the window, so they are checked
    // without anything being saved.
    const Employee anna {company.anna, QStringLiteral("Anna"), QStringLiteral("Berg"),
                         QStringLiteral("anna")};
    // Bavaria, whose places may keep two holidays more: their boxes are named as well.
    CompanyDialog firm(FederalState::BY, QString(), QStringLiteral("Europe/Berlin"),
                       {2026, {}, {}});
    HolidaysDialog holidays(2026);
    CompanySettings::HolidayOfYear eve {QDate(2026, 12, 24), QStringLiteral("Heiligabend"),
                                        CompanyCalendar::Holiday::CompanyHalf, false};
    HolidayAddDialog addHoliday(QDate(2026, 12, 31));
    HolidayDeleteDialog deleteHoliday(eve);
    HoursDialog hours(anna, {{QDate(2026, 1, 1), 40 * 3600, Workdays::mondayToFriday()}},
                      QDate(2026, 3, 10));
    VacationDialog vacation(anna, {{2026, 60}}, 2026);
    BalanceDialog balance(anna, OpeningBalance {QDate(2026, 1, 1), -3600}, QDate(2026, 3, 10));
    AbsenceAddDialog addAbsence({anna}, company.anna, QDate(2026, 3, 10));
    BreakRuleDialog companyBreaks(std::nullopt, {}, QDate(2026, 3, 10));
    BreakRuleDialog ownBreaks(anna, {{QDate(2026, 1, 1), {BreakRule::Kind::Fixed, 30}}},
                              QDate(2026, 3, 10));
    // The delete dialog gets the fixture's vacation as read from the database.
    const AbsenceEntry entry = AccountSettings::absence(db.connection(), company.vacation);
    AbsenceDeleteDialog deleteAbsence(entry, anna);

    QStringList unnamed;
    // Collects each visible control reached by Tab whose accessible name is missing or only
    // spaces.
    const auto check = [&unnamed](QWidget *window) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Skips hidden controls, controls not reached by Tab, and the inner parts of spin
            // boxes and combo boxes, which belong to their box.
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus)
                || qobject_cast<QAbstractSpinBox *>(control->parentWidget())
                || qobject_cast<QComboBox *>(control->parentWidget()))
                continue;
            // A control with no accessible interface counts as unnamed too.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QStringLiteral("%1 %2 in %3")
                               .arg(QString::fromLatin1(control->metaObject()->className()),
                                    control->objectName(), window->objectName());
        }
    };
    // The main window is checked first, then each dialog, shown first so that its controls count
    // as visible.
    check(&office.window);
    for (QWidget *dialog :
         QList<QWidget *> {&firm, &holidays, &addHoliday, &deleteHoliday, &hours, &vacation,
                           &balance, &addAbsence, &deleteAbsence, &companyBreaks, &ownBreaks}) {
        dialog->show();
        check(dialog);
    }
    // All unnamed controls fail the test in one message, each given by class, object name and
    // window.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
}

// Runs the private slots as test functions, initTestCase first.
QTEST_MAIN(tst_BueroSettings)
#include "tst_buerosettings.moc"
