#include "officewindow/BueroWindow.h"

#include "data/Failure.h"
#include "data/Settings.h"
#include "office/accountdb/SettledMonths.h"
#include "office/common/CompanyDay.h"
#include "office/common/OfficeAccess.h"
#include "office/common/OfficeTime.h"
#include "office/common/SeenAndNow.h"
#include "office/records/OpenRecords.h"
#include "office/records/Presence.h"
#include "office/reports/CsvExport.h"
#include "office/reports/MonthReport.h"
#include "office/reports/MonthSheet.h"
#include "office/reports/Payroll.h"
#include "office/reports/PdfTimesheet.h"
#include "office/reports/YearReport.h"
#include "officewindow/BueroPrompts.h"
#include "officewindow/BueroTexts.h"
#include "officewindow/OfficeWorker.h"
#include "officewindow/dialogs/EmployeeDialogs.h"
#include "officewindow/dialogs/HolidaysDialog.h"
#include "officewindow/dialogs/PayrollDialogs.h"
#include "officewindow/dialogs/RecordDialogs.h"
#include "officewindow/dialogs/SettingsDialogs.h"
#include "officewindow/pages/AbsencesPage.h"
#include "officewindow/pages/AccountPage.h"
#include "officewindow/pages/EmployeesPage.h"
#include "officewindow/pages/HistoryPage.h"
#include "officewindow/pages/MonthPage.h"
#include "officewindow/pages/TodayPage.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// What a connection without the office's rights is told.
QString clockRoleText(const QString &role)
{
    return QStringLiteral(
               "Die Rolle „%1“ aus der Konfigurationsdatei darf nur Kommen und Gehen buchen. "
               "Melden Sie sich mit der Rolle des Büros an.")
        .arg(role);
}

// How long the window waits before it shows that it is busy: what comes back at once
// needs no sign of waiting.
constexpr int busyDelayMs = 300;

struct TodayData
{
    QVector<OpenRecord> open;
    QVector<OpenRecord> present;
};

// The employees, by name for choosing a month, and as the office changes them.
struct EmployeesData
{
    QVector<Employee> byName;
    QVector<EmployeeRecord> records;
};

struct StartData
{
    QTimeZone zone;
    EmployeesData employees;
    TodayData today;
};

struct HistoryData
{
    QString title;
    bool month = false;
    QVector<AuditEntry> entries; // a record's trail
    QVector<OfficeChange> changes; // the office's changes of a month
};

TodayData today(const QSqlDatabase &db, const ChangeContext &context, int nachtschicht)
{
    // One look at the open records serves both lists.
    const QVector<OpenRecord> open = OpenRecords::list(db, context.now(), nachtschicht);
    return TodayData {open, Presence::present(open)};
}

EmployeesData employees(const QSqlDatabase &db)
{
    return EmployeesData {Employees::all(db), EmployeeRecords::all(db)};
}

// Whether widget is this window or one of its dialogs and boxes.
bool belongsTo(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == window)
            return true;
    }
    return false;
}

} // namespace

BueroWindow::BueroWindow(BueroPrompts &prompts, const ChangeContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_prompts(prompts)
    , m_context(context)
    , m_worker(std::make_unique<OfficeWorker>())
{
    setWindowTitle(BueroTexts::title());
    setObjectName(QStringLiteral("Buero"));
    makeActions();
    makeSettingsActions();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Ansichten"));
    m_tabs->setAccessibleName(QStringLiteral("Ansichten"));
    m_today = new TodayPage(m_closeAction, m_recordHistoryAction, m_tabs);
    m_month = new MonthPage(
        MonthPage::Actions {m_previousAction,
                            m_nextAction,
                            {m_correctAction, m_closeAction, m_addRecordAction, m_splitAction,
                             m_deleteAction, m_recordHistoryAction, m_monthHistoryAction}},
        m_tabs);
    m_history = new HistoryPage({m_monthHistoryAction}, m_tabs);
    m_employees = new EmployeesPage({m_addEmployeeAction, m_renameAction, m_logonAction,
                                     m_leaveAction, m_employeeMonthAction, m_hoursAction,
                                     m_vacationAction, m_balanceAction},
                                    m_tabs);
    m_absences = new AbsencesPage({m_addAbsenceAction, m_deleteAbsenceAction}, m_tabs);
    // The tabs take Ctrl+1 to Ctrl+6; their names carry no mnemonic, which Alt and a letter
    // leave to the menus and the labels of the page shown.
    m_tabs->addTab(m_today, QStringLiteral("Heute"));
    m_tabs->addTab(m_month, QStringLiteral("Monat"));
    m_tabs->addTab(m_history, QStringLiteral("Verlauf"));
    m_tabs->addTab(m_employees, QStringLiteral("Mitarbeiter"));
    // "Konto" takes Ctrl+5: the year's working-time account of the employee chosen.
    m_account = new AccountPage(m_tabs);
    m_tabs->addTab(m_account, QStringLiteral("Konto"));
    connect(m_account, &AccountPage::choiceChanged, this, &BueroWindow::loadAccount);
    m_tabs->addTab(m_absences, QStringLiteral("Abwesenheiten"));
    setCentralWidget(m_tabs);
    makeMenus();

    m_connection = new QLabel(QStringLiteral("Keine Verbindung"), this);
    m_connection->setObjectName(QStringLiteral("Verbindung"));
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("Beschaeftigt"));
    m_busy->setAccessibleName(QStringLiteral("Lädt"));
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(120);
    m_busy->hide();
    statusBar()->addPermanentWidget(m_connection);
    statusBar()->addPermanentWidget(m_busy);
    auto *busyDelay = new QTimer(this);
    busyDelay->setSingleShot(true);
    busyDelay->setInterval(busyDelayMs);
    connect(busyDelay, &QTimer::timeout, this, [this] { m_busy->setVisible(m_worker->busy()); });
    connect(m_worker.get(), &OfficeWorker::busyChanged, this, [this, busyDelay](bool busy) {
        if (busy)
            busyDelay->start();
        else
            m_busy->hide();
    });

    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        // The keyboard goes on where the page's content is, not on the hidden page's control.
        if (!m_tabs->tabBar()->hasFocus())
            focusPage();
        updateActions();
        loadShownPage();
    });
    connect(m_today, &TodayPage::selectionChanged, this, &BueroWindow::updateActions);
    connect(m_today, &TodayPage::openActivated, this, &BueroWindow::activateRecord);
    connect(m_month, &MonthPage::selectionChanged, this, &BueroWindow::updateActions);
    connect(m_month, &MonthPage::recordActivated, this, &BueroWindow::activateRecord);
    connect(m_month, &MonthPage::choiceChanged, this, &BueroWindow::loadMonth);
    connect(m_employees, &EmployeesPage::selectionChanged, this, &BueroWindow::updateActions);
    connect(m_employees, &EmployeesPage::employeeActivated, this, &BueroWindow::showEmployeeMonth);
    connect(m_absences, &AbsencesPage::selectionChanged, this, &BueroWindow::updateActions);
    connect(m_absences, &AbsencesPage::choiceChanged, this, [this] {
        updateActions();
        if (page() == Page::Absences)
            loadAbsences();
    });

    m_exportDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (m_exportDirectory.isEmpty() || !QDir(m_exportDirectory).exists())
        m_exportDirectory = QDir::homePath();
    m_tabs->setEnabled(false);
    updateActions();
    resize(1000, 700);
}

BueroWindow::~BueroWindow()
{
    // The worker's outcomes call into the pages: it goes before them.
    m_worker.reset();
}

QAction *BueroWindow::windowAction(const QString &name, const QString &text,
                                   const QList<QKeySequence> &keys, void (BueroWindow::*slot)())
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcuts(keys);
    // Shortcuts work wherever the focus is in the window, also on a page's button.
    a->setShortcutContext(Qt::WindowShortcut);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    addAction(a);
    return a;
}

void BueroWindow::makeActions()
{
    m_refreshAction
        = windowAction(QStringLiteral("Aktualisieren"), QStringLiteral("A&ktualisieren"),
                       QKeySequence::keyBindings(QKeySequence::Refresh), &BueroWindow::refresh);
    m_quitAction = windowAction(QStringLiteral("Beenden"), QStringLiteral("&Beenden"),
                                QKeySequence::keyBindings(QKeySequence::Quit), nullptr);
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);

    const QStringList pages {QStringLiteral("&Heute"), QStringLiteral("&Monat"),
                             QStringLiteral("&Verlauf"), QStringLiteral("Mit&arbeiter")};
    for (int i = 0; i < pages.size(); ++i) {
        QAction *a = windowAction(QStringLiteral("Ansicht%1").arg(i + 1), pages.at(i),
                                  {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i))});
        connect(a, &QAction::triggered, this, [this, i] { showPage(static_cast<Page>(i)); });
        m_pageActions.append(a);
    }
    QAction *accountPage = windowAction(QStringLiteral("Ansicht5"), QStringLiteral("Kon&to"),
                                        {QKeySequence(Qt::CTRL | Qt::Key_5)});
    connect(accountPage, &QAction::triggered, this, [this] { showPage(Page::Account); });
    m_pageActions.append(accountPage);

    m_previousAction = windowAction(
        QStringLiteral("VorherigerMonat"), QStringLiteral("V&orheriger Monat"),
        QKeySequence::keyBindings(QKeySequence::Back) << QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_previousAction->setToolTip(QStringLiteral("Vorheriger Monat (Alt+Links, Strg+Bild auf)"));
    // On "Konto" and "Abwesenheiten" the same keys step the year.
    connect(m_previousAction, &QAction::triggered, this, [this] {
        if (page() == Page::Account)
            m_account->stepYear(-1);
        else if (page() == Page::Absences)
            m_absences->stepYear(-1);
        else
            m_month->stepMonth(-1);
    });
    m_nextAction = windowAction(QStringLiteral("NaechsterMonat"), QStringLiteral("&Nächster Monat"),
                                QKeySequence::keyBindings(QKeySequence::Forward)
                                    << QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    m_nextAction->setToolTip(QStringLiteral("Nächster Monat (Alt+Rechts, Strg+Bild ab)"));
    connect(m_nextAction, &QAction::triggered, this, [this] {
        if (page() == Page::Account)
            m_account->stepYear(1);
        else if (page() == Page::Absences)
            m_absences->stepYear(1);
        else
            m_month->stepMonth(1);
    });

    m_closeAction
        = windowAction(QStringLiteral("GehenNachtragen"), QStringLiteral("&Gehen nachtragen…"),
                       {QKeySequence(Qt::CTRL | Qt::Key_G)}, &BueroWindow::closeRecord);
    m_correctAction = windowAction(QStringLiteral("Korrigieren"), QStringLiteral("&Korrigieren…"),
                                   {QKeySequence(Qt::Key_F2)}, &BueroWindow::correctRecord);
    m_addRecordAction = windowAction(QStringLiteral("Hinzufuegen"), QStringLiteral("&Hinzufügen…"),
                                     {QKeySequence(Qt::Key_Insert)}, &BueroWindow::addRecord);
    m_addRecordAction->setToolTip(
        QStringLiteral("Einen ganzen Datensatz am gewählten Tag nachtragen (Einfg)"));
    m_splitAction = windowAction(QStringLiteral("Teilen"), QStringLiteral("&Teilen…"),
                                 {QKeySequence(Qt::CTRL | Qt::Key_T)}, &BueroWindow::splitRecord);
    m_splitAction->setToolTip(
        QStringLiteral("Eine Pause in den Datensatz einfügen: er wird zu zweien (Strg+T)"));
    m_deleteAction = windowAction(QStringLiteral("Loeschen"), QStringLiteral("&Löschen…"),
                                  {QKeySequence(Qt::Key_Delete)}, &BueroWindow::deleteRecord);
    m_deleteAction->setToolTip(
        QStringLiteral("Den Datensatz löschen, etwa ein doppeltes Kommen (Entf)"));
    m_recordHistoryAction = windowAction(
        QStringLiteral("VerlaufDatensatz"), QStringLiteral("&Verlauf des Datensatzes"),
        {QKeySequence(Qt::CTRL | Qt::Key_H)}, &BueroWindow::showRecordHistory);
    m_monthHistoryAction = windowAction(
        QStringLiteral("VerlaufMonat"), QStringLiteral("Verlauf des &Monats"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}, &BueroWindow::showMonthHistory);

    m_exportCsvAction
        = windowAction(QStringLiteral("ExportCsv"), QStringLiteral("Monat als &CSV exportieren…"),
                       {QKeySequence(Qt::CTRL | Qt::Key_E)});
    connect(m_exportCsvAction, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Csv, false); });
    m_exportPdfAction
        = windowAction(QStringLiteral("ExportPdf"), QStringLiteral("Monat als &PDF exportieren…"),
                       {QKeySequence(Qt::CTRL | Qt::Key_P)});
    connect(m_exportPdfAction, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Pdf, false); });
    m_exportEmployeeCsvAction
        = windowAction(QStringLiteral("ExportMitarbeiterCsv"),
                       QStringLiteral("Monat des Mitarbeiters als C&SV exportieren…"),
                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    connect(m_exportEmployeeCsvAction, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Csv, true); });
    m_exportEmployeePdfAction
        = windowAction(QStringLiteral("ExportMitarbeiterPdf"),
                       QStringLiteral("Monat des Mitarbeiters als P&DF exportieren…"),
                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    connect(m_exportEmployeePdfAction, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Pdf, true); });

    m_addEmployeeAction = windowAction(
        QStringLiteral("MitarbeiterHinzufuegen"), QStringLiteral("Mitarbeiter &hinzufügen…"),
        {QKeySequence(Qt::CTRL | Qt::Key_N)}, &BueroWindow::addEmployee);
    m_renameAction = windowAction(QStringLiteral("Umbenennen"), QStringLiteral("&Umbenennen…"), {},
                                  &BueroWindow::renameEmployee);
    m_logonAction
        = windowAction(QStringLiteral("NeuerAnmeldename"), QStringLiteral("Neuer &Anmeldename…"),
                       {}, &BueroWindow::changeLogon);
    m_leaveAction = windowAction(QStringLiteral("Austritt"), QStringLiteral("Aus&tritt…"), {},
                                 &BueroWindow::changeLeaving);
    m_employeeMonthAction
        = windowAction(QStringLiteral("MonatDesMitarbeiters"), QStringLiteral("&Monat anzeigen"),
                       {QKeySequence(Qt::CTRL | Qt::Key_M)}, &BueroWindow::showEmployeeMonth);

    m_payrollAction
        = windowAction(QStringLiteral("Lohnabrechnung"), QStringLiteral("&Lohnabrechnung…"),
                       {QKeySequence(Qt::CTRL | Qt::Key_L)}, &BueroWindow::exportPayroll);
    m_payrollAction->setToolTip(QStringLiteral("Den Monat für die Lohnabrechnung als CSV-Datei "
                                               "schreiben und abschließen (Strg+L)"));
    m_reopenAction
        = windowAction(QStringLiteral("AbschlussAufheben"), QStringLiteral("Abschluss a&ufheben…"),
                       {}, &BueroWindow::reopenMonth);
}

void BueroWindow::makeMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(m_exportCsvAction);
    file->addAction(m_exportPdfAction);
    file->addAction(m_exportEmployeeCsvAction);
    file->addAction(m_exportEmployeePdfAction);
    file->addSeparator();
    file->addAction(m_payrollAction);
    file->addAction(m_reopenAction);
    file->addSeparator();
    file->addAction(m_quitAction);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    view->addActions(m_pageActions);
    view->addSeparator();
    view->addAction(m_previousAction);
    view->addAction(m_nextAction);
    view->addSeparator();
    view->addAction(m_refreshAction);

    QMenu *record = menuBar()->addMenu(QStringLiteral("Daten&satz"));
    record->addAction(m_closeAction);
    record->addAction(m_correctAction);
    record->addAction(m_addRecordAction);
    record->addAction(m_splitAction);
    record->addAction(m_deleteAction);
    record->addSeparator();
    record->addAction(m_recordHistoryAction);
    record->addAction(m_monthHistoryAction);

    QMenu *employees = menuBar()->addMenu(QStringLiteral("&Mitarbeiter"));
    employees->addAction(m_addEmployeeAction);
    employees->addAction(m_renameAction);
    employees->addAction(m_logonAction);
    employees->addAction(m_leaveAction);
    employees->addAction(m_hoursAction);
    employees->addAction(m_vacationAction);
    employees->addAction(m_balanceAction);
    employees->addSeparator();
    employees->addAction(m_addAbsenceAction);
    employees->addAction(m_deleteAbsenceAction);
    employees->addSeparator();
    employees->addAction(m_employeeMonthAction);

    QMenu *settings = menuBar()->addMenu(QStringLiteral("&Einstellungen"));
    settings->addAction(m_companyAction);
    settings->addAction(m_holidaysAction);
}

void BueroWindow::start(const DatabaseTarget &target)
{
    // Who is in, as the clocks of this configuration count it.
    m_nachtschicht = target.uhr.nachtschicht;
    connectTo(target);
}

void BueroWindow::connectTo(const DatabaseTarget &target)
{
    statusBar()->showMessage(QStringLiteral("Verbindung zu %1 …").arg(target.shown()));
    m_worker->open(target, [this, target](const OpenResult &result) {
        statusBar()->clearMessage();
        if (result.opened && result.officeRights) {
            connected(result);
            return;
        }
        // On a server, another role may do what this one may not: the office's.
        const bool askRole = result.engine == Database::Engine::PostgreSQL
            && (result.opened || result.passwordRefused);
        if (!askRole) {
            giveUp(result.opened
                       ? QStringLiteral("Mit dieser Datenbankverbindung kann das Büro nicht "
                                        "arbeiten.")
                       : result.failure);
            return;
        }
        const QString role = QUrl(target.path).userName();
        const std::optional<OfficeLogin> login
            = m_prompts.officeLogin(this, result.database, result.opened ? QString() : role,
                                    result.opened ? clockRoleText(result.role) : result.failure);
        if (!login) {
            giveUp(QStringLiteral("Ohne die Anmeldung des Büros kann das Fenster nicht arbeiten."));
            return;
        }
        connectTo(OfficeAccess::asRole(target, login->role, login->password));
    });
}

void BueroWindow::connected(const OpenResult &result)
{
    m_connection->setText(
        result.role.isEmpty()
            ? QStringLiteral("Datenbank: %1").arg(result.database)
            : QStringLiteral("Datenbank: %1 (Rolle %2)").arg(result.database, result.role));
    const ChangeContext context = m_context;
    const int nachtschicht = m_nachtschicht;
    m_worker->fetch<StartData>(
        [context, nachtschicht](const QSqlDatabase &db) {
            return StartData {Settings::timeZone(db), employees(db),
                              today(db, context, nachtschicht)};
        },
        [this](const StartData &data) {
            m_zone = data.zone;
            m_ready = true;
            m_tabs->setEnabled(true);
            const QDate today = companyToday();
            m_month->setMonth(today);
            // The account's years up to the running one, as `account` counts them.
            {
                const QSignalBlocker quiet(m_account);
                m_account->setLastYear(today.year());
                m_account->setYear(today.year());
                m_account->setEmployees(data.employees.byName);
            }
            m_today->show(data.today.open, data.today.present);
            m_employees->show(data.employees.records);
            m_absences->setYear(today.year());
            m_absences->setEmployees(data.employees.byName);
            updateActions();
            emit ready();
            emit todayShown();
            emit employeesShown();
            // The month of the first employee comes next, so that it is there when the
            // office turns to it.
            m_month->setEmployees(data.employees.byName);
            m_today->openView()->setFocus();
        },
        [this](const QString &message) { giveUp(message); });
}

void BueroWindow::giveUp(const QString &message)
{
    m_prompts.error(this, message);
    emit gaveUp();
}

void BueroWindow::showPage(Page page)
{
    m_tabs->setCurrentIndex(static_cast<int>(page));
}

void BueroWindow::focusPage()
{
    switch (page()) {
    case Page::Today:
        m_today->openView()->setFocus();
        break;
    case Page::Month:
        m_month->daysView()->setFocus();
        break;
    case Page::History:
        m_history->view()->setFocus();
        break;
    case Page::Employees:
        m_employees->search()->setFocus();
        break;
    case Page::Account:
        m_account->view()->setFocus();
        break;
    case Page::Absences:
        m_absences->view()->setFocus();
        break;
    }
}

BueroWindow::Page BueroWindow::page() const
{
    return static_cast<Page>(m_tabs->currentIndex());
}

void BueroWindow::refresh()
{
    if (!m_ready)
        return;
    loadEmployees();
    loadShownPage();
}

void BueroWindow::loadShownPage()
{
    if (!m_ready)
        return;
    switch (page()) {
    case Page::Today:
        loadToday();
        break;
    case Page::Month:
        loadMonth();
        break;
    case Page::History:
        loadHistory();
        break;
    case Page::Employees:
        loadEmployees();
        break;
    case Page::Account:
        // The account of the employee chosen on "Monat".
        if (const std::optional<Employee> chosen = m_month->employee()) {
            const QSignalBlocker quiet(m_account);
            m_account->chooseEmployee(chosen->id);
        }
        loadAccount();
        break;
    case Page::Absences:
        loadAbsences();
        break;
    }
}

bool BueroWindow::runsAlready(Load &load)
{
    if (load.running)
        load.again = true;
    return load.running;
}

template<class Result>
void BueroWindow::fetchFor(Load &load, void (BueroWindow::*again)(),
                           std::function<Result(const QSqlDatabase &db)> work,
                           std::function<void(const Result &)> show,
                           std::function<void(const QString &message)> failed)
{
    load.running = true;
    m_worker->fetch<Result>(
        std::move(work),
        [this, &load, again, show](const Result &result) {
            if (!finish(load, again))
                show(result);
        },
        [this, &load, again, failed](const QString &message) {
            if (!finish(load, again))
                failed(message);
        });
}

bool BueroWindow::finish(Load &load, void (BueroWindow::*again)())
{
    load.running = false;
    if (!load.again)
        return false;
    load.again = false;
    (this->*again)();
    return true;
}

void BueroWindow::loadFailed(const QString &message)
{
    m_prompts.error(this, message);
}

void BueroWindow::loadToday()
{
    if (runsAlready(m_todayLoad))
        return;
    const ChangeContext context = m_context;
    const int nachtschicht = m_nachtschicht;
    fetchFor<TodayData>(
        m_todayLoad, &BueroWindow::loadToday,
        [context, nachtschicht](const QSqlDatabase &db) {
            return today(db, context, nachtschicht);
        },
        [this](const TodayData &data) {
            m_today->show(data.open, data.present);
            emit todayShown();
        },
        [this](const QString &message) { loadFailed(message); });
}

void BueroWindow::loadMonth()
{
    if (!m_ready)
        return;
    if (runsAlready(m_monthLoad))
        return;
    const std::optional<Employee> employee = m_month->employee();
    if (!employee)
        return;
    const QDate month = m_month->month();
    fetchFor<MonthSheet>(
        m_monthLoad, &BueroWindow::loadMonth,
        [employee, month](const QSqlDatabase &db) {
            return MonthSheets::build(db, month, *employee);
        },
        [this](const MonthSheet &sheet) {
            m_month->showSheet(sheet);
            updateActions();
            emit monthShown();
        },
        [this](const QString &message) { loadFailed(message); });
}

void BueroWindow::loadHistory()
{
    if (m_historyScope.kind == HistoryScope::None)
        return;
    if (runsAlready(m_historyLoad))
        return;
    const HistoryScope scope = m_historyScope;
    fetchFor<HistoryData>(
        m_historyLoad, &BueroWindow::loadHistory,
        [scope](const QSqlDatabase &db) {
            HistoryData data;
            if (scope.kind == HistoryScope::Month) {
                // The office's changes of the month as the report lists them, deleted
                // records and records moved away included.
                data.month = true;
                data.changes = MonthSheets::build(db, scope.month, scope.employee).totals.changes;
                data.title = QStringLiteral("Änderungen des Büros: %1, %2")
                                 .arg(scope.employee.name(), OfficeTime::monthTitle(scope.month));
                return data;
            }
            const RecordHistory found = AuditTrail::recordHistory(db, scope.recordId);
            data.entries = found.entries;
            data.title = found.record ? QStringLiteral("Verlauf von Datensatz %1: %2, gekommen %3")
                                            .arg(QString::number(found.id), found.employeeText(),
                                                 OfficeTime::format(found.record->zeitkommt))
                                      : QStringLiteral("Verlauf von Datensatz %1 (gelöscht): %2")
                                            .arg(QString::number(found.id), found.employeeText());
            return data;
        },
        [this](const HistoryData &data) {
            if (data.month)
                m_history->showMonth(data.title, data.changes, m_zone);
            else
                m_history->showRecord(data.title, data.entries, m_zone);
            emit historyShown();
        },
        [this](const QString &message) { loadFailed(message); });
}

void BueroWindow::loadEmployees()
{
    if (runsAlready(m_employeesLoad))
        return;
    fetchFor<EmployeesData>(
        m_employeesLoad, &BueroWindow::loadEmployees,
        [](const QSqlDatabase &db) { return employees(db); },
        [this](const EmployeesData &data) {
            m_employees->show(data.records);
            m_month->setEmployees(data.byName);
            m_absences->setEmployees(data.byName);
            m_account->setEmployees(data.byName);
            updateActions();
            emit employeesShown();
        },
        [this](const QString &message) { loadFailed(message); });
}

std::optional<BueroWindow::RecordChoice> BueroWindow::currentRecord() const
{
    if (!m_ready)
        return std::nullopt;
    if (page() == Page::Today) {
        if (const std::optional<OpenRecord> open = m_today->selectedOpen())
            return RecordChoice {open->record, open->employee};
    } else if (page() == Page::Month) {
        const std::optional<ZeitenRecord> record = m_month->selectedRecord();
        if (record && m_month->showsChoice())
            return RecordChoice {*record, m_month->sheet().employee};
    }
    return std::nullopt;
}

void BueroWindow::updateActions()
{
    const std::optional<RecordChoice> record = currentRecord();
    const bool monthShown = m_ready && m_month->employee().has_value();
    m_closeAction->setEnabled(record && record->record.open());
    m_correctAction->setEnabled(record.has_value());
    m_splitAction->setEnabled(record && !record->record.open());
    m_deleteAction->setEnabled(record.has_value());
    m_addRecordAction->setEnabled(monthShown && page() == Page::Month && m_month->showsChoice());
    m_recordHistoryAction->setEnabled(record.has_value());
    m_monthHistoryAction->setEnabled(monthShown);
    m_previousAction->setEnabled(m_ready);
    m_nextAction->setEnabled(m_ready);
    m_refreshAction->setEnabled(m_ready);
    for (QAction *a : std::as_const(m_pageActions))
        a->setEnabled(m_ready);
    m_exportCsvAction->setEnabled(m_ready);
    m_exportPdfAction->setEnabled(m_ready);
    m_exportEmployeeCsvAction->setEnabled(monthShown);
    m_exportEmployeePdfAction->setEnabled(monthShown);
    m_addEmployeeAction->setEnabled(m_ready);
    const bool employeeChosen
        = m_ready && page() == Page::Employees && m_employees->selected().has_value();
    for (QAction *onEmployee : {m_employeeMonthAction, m_renameAction, m_logonAction, m_leaveAction,
                                m_hoursAction, m_vacationAction, m_balanceAction})
        onEmployee->setEnabled(employeeChosen);
    m_companyAction->setEnabled(m_ready);
    m_holidaysAction->setEnabled(m_ready);
    const bool absencesShown = m_ready && page() == Page::Absences;
    m_addAbsenceAction->setEnabled(absencesShown && !m_absences->employees().isEmpty());
    m_deleteAbsenceAction->setEnabled(absencesShown && m_absences->showsChoice()
                                      && m_absences->selected().has_value());
    m_payrollAction->setEnabled(m_ready);
    m_reopenAction->setEnabled(m_ready);
}

void BueroWindow::openChange(ChangeDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ChangeDialog> guarded(dialog);
    connect(dialog, &ChangeDialog::saveRequested, this,
            [this, guarded](const ChangeDialog::Change &change) {
                if (!guarded)
                    return;
                guarded->setSaving(true);
                const ChangeContext context = m_context;
                // Set on the worker's thread, read on the window's once the job is done.
                auto meanwhile = std::make_shared<bool>(false);
                m_worker->run(
                    [change, context, meanwhile](const QSqlDatabase &db) {
                        try {
                            change(db, context);
                        } catch (const ChangedMeanwhile &) {
                            *meanwhile = true;
                            throw;
                        }
                    },
                    [this, guarded] {
                        if (guarded) {
                            guarded->setSaving(false);
                            guarded->accept();
                        }
                        statusBar()->showMessage(QStringLiteral("Gespeichert."), 5000);
                        emit changeStored();
                        refresh();
                    },
                    [this, guarded, meanwhile](const QString &message) {
                        if (!guarded) {
                            m_prompts.error(this, message);
                            return;
                        }
                        guarded->setSaving(false);
                        m_prompts.error(guarded, message);
                        // What the dialog shows is outdated: it closes, and the
                        // window shows what is there now, to begin again from.
                        if (*meanwhile && guarded) {
                            guarded->reject();
                            refresh();
                        }
                    });
            });
    dialog->open();
}

void BueroWindow::closeRecord()
{
    const std::optional<RecordChoice> choice = currentRecord();
    if (!choice || !choice->record.open())
        return;
    openChange(new CloseRecordDialog(choice->record, choice->employee, this));
}

void BueroWindow::correctRecord()
{
    const std::optional<RecordChoice> choice = currentRecord();
    if (!choice)
        return;
    openChange(new CorrectRecordDialog(choice->record, choice->employee, this));
}

void BueroWindow::addRecord()
{
    const std::optional<Employee> employee = m_month->employee();
    if (page() != Page::Month || !employee || !m_month->showsChoice())
        return;
    const std::optional<SheetDay> day = m_month->selectedDay();
    openChange(
        new AddRecordDialog(m_month->sheet().employee, day ? day->date : m_month->month(), this));
}

void BueroWindow::splitRecord()
{
    const std::optional<RecordChoice> choice = currentRecord();
    if (!choice || choice->record.open())
        return;
    openChange(new SplitRecordDialog(choice->record, choice->employee, this));
}

void BueroWindow::deleteRecord()
{
    const std::optional<RecordChoice> choice = currentRecord();
    if (!choice)
        return;
    openChange(new DeleteRecordDialog(choice->record, choice->employee, this));
}

void BueroWindow::activateRecord()
{
    const std::optional<RecordChoice> choice = currentRecord();
    if (!choice)
        return;
    if (choice->record.open())
        closeRecord();
    else
        correctRecord();
}

void BueroWindow::showRecordHistory()
{
    const std::optional<RecordChoice> choice = currentRecord();
    if (!choice)
        return;
    m_historyScope = HistoryScope {HistoryScope::Record, choice->record.id, choice->employee, {}};
    if (page() == Page::History)
        loadHistory();
    else
        showPage(Page::History);
}

void BueroWindow::showMonthHistory()
{
    const std::optional<Employee> employee = m_month->employee();
    if (!employee)
        return;
    m_historyScope = HistoryScope {HistoryScope::Month, 0, *employee, m_month->month()};
    if (page() == Page::History)
        loadHistory();
    else
        showPage(Page::History);
}

void BueroWindow::addEmployee()
{
    openChange(new AddEmployeeDialog(this));
}

std::optional<EmployeeRecord> BueroWindow::currentEmployee() const
{
    if (!m_ready || page() != Page::Employees)
        return std::nullopt;
    return m_employees->selected();
}

void BueroWindow::renameEmployee()
{
    if (const std::optional<EmployeeRecord> employee = currentEmployee())
        openChange(new RenameEmployeeDialog(*employee, this));
}

void BueroWindow::changeLogon()
{
    if (const std::optional<EmployeeRecord> employee = currentEmployee())
        openChange(new LogonDialog(*employee, this));
}

void BueroWindow::changeLeaving()
{
    const std::optional<EmployeeRecord> employee = currentEmployee();
    if (!employee)
        return;
    openChange(new LeaveDialog(*employee, companyToday(), this));
}

void BueroWindow::showEmployeeMonth()
{
    const std::optional<EmployeeRecord> employee = currentEmployee();
    if (!employee)
        return;
    m_month->chooseEmployee(employee->employee.id);
    showPage(Page::Month);
}

void BueroWindow::exportMonth(ReportFiles::Format format, bool employeeOnly)
{
    if (!m_ready)
        return;
    const QDate month = m_month->month();
    QString logon;
    if (employeeOnly) {
        const std::optional<Employee> employee = m_month->employee();
        if (!employee)
            return;
        logon = employee->logon;
    }
    const bool csv = format == ReportFiles::Format::Csv;
    const QString proposed
        = QDir(m_exportDirectory).filePath(ReportFiles::defaultName(month, format, logon));
    const QString path = m_prompts.saveFileName(
        this,
        QStringLiteral("%1 %2 speichern")
            .arg(csv ? QStringLiteral("CSV-Datei") : QStringLiteral("PDF-Stundenzettel"),
                 OfficeTime::monthTitle(month)),
        proposed,
        csv ? QStringLiteral("CSV-Dateien (*.csv)") : QStringLiteral("PDF-Dateien (*.pdf)"));
    if (path.isEmpty())
        return;
    m_exportDirectory = QFileInfo(path).absolutePath();

    // The file is written on the worker's thread; meanwhile the window shows that it works
    // and takes no input, so the month cannot change under the export.
    auto *progress = new QProgressDialog(
        QStringLiteral("„%1“ wird geschrieben …").arg(QFileInfo(path).fileName()), QString(), 0, 0,
        this);
    progress->setWindowTitle(BueroTexts::title());
    progress->setWindowModality(Qt::WindowModal);
    progress->setCancelButton(nullptr);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->hide();
    QTimer::singleShot(busyDelayMs, progress, [progress] { progress->show(); });
    QPointer<QProgressDialog> guarded(progress);
    m_worker->run(
        [month, logon, path, csv](const QSqlDatabase &db) {
            const MonthReportData report = MonthReport::build(db, month, logon);
            if (csv)
                CsvExport::write(path, report);
            else
                PdfTimesheet::write(path, report);
        },
        [this, guarded, path] {
            delete guarded.data();
            statusBar()->showMessage(QStringLiteral("Gespeichert: %1").arg(path), 8000);
            emit exported(path);
        },
        [this, guarded](const QString &message) {
            delete guarded.data();
            m_prompts.error(this, message);
        });
}

void BueroWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        // Back from another program: what it shows may have changed meanwhile. Back from a
        // dialog or a box of its own, it knows what happened.
        if (m_away)
            loadShownPage();
        m_away = false;
    } else {
        m_away = !belongsTo(QApplication::activeWindow(), this);
    }
}

void BueroWindow::loadAccount()
{
    if (!m_ready || page() != Page::Account)
        return;
    if (runsAlready(m_accountLoad))
        return;
    const std::optional<Employee> employee = m_account->employee();
    if (!employee)
        return;
    const int year = m_account->year();
    // Today as `account` takes it: the running month counts with its whole Soll.
    const QDate today = companyToday();
    fetchFor<AccountBook>(
        m_accountLoad, &BueroWindow::loadAccount,
        [employee, year, today](const QSqlDatabase &db) {
            return YearReport::compute(db, year, today, employee->id);
        },
        [this, year, today](const AccountBook &book) {
            m_account->showAccount(book.employees.front(), year, today);
            emit accountShown();
        },
        [this](const QString &message) {
            // Without the company's state, say, the page says why it shows no figures.
            m_account->showFailure(message);
            emit accountShown();
        });
}

void BueroWindow::exportPayroll()
{
    if (!m_ready)
        return;
    // The month chosen on "Monat".
    const QDate month = m_month->month();
    try {
        Payroll::requireBegun(month, companyToday());
    } catch (const Failure &refused) {
        m_prompts.error(this, refused.message());
        return;
    }
    const QString path = m_prompts.saveFileName(
        this, QStringLiteral("Lohnabrechnung %1 speichern").arg(OfficeTime::monthTitle(month)),
        QDir(m_exportDirectory).filePath(Payroll::defaultName(month)),
        QStringLiteral("CSV-Dateien (*.csv)"));
    if (path.isEmpty())
        return;
    m_exportDirectory = QFileInfo(path).absolutePath();
    // Whether the month is settled already, for what the confirmation says.
    m_worker->fetch<QVector<SettledMonth>>(
        [](const QSqlDatabase &db) { return SettledMonths::all(db); },
        [this, month, path](const QVector<SettledMonth> &closed) {
            const bool settledAlready
                = std::any_of(closed.cbegin(), closed.cend(),
                              [&](const SettledMonth &c) { return c.month == month; });
            auto *dialog = new PayrollDialog(month, path, settledAlready, this);
            connect(dialog, &QDialog::accepted, this, [this, dialog] {
                const Payroll::Export &result = dialog->result();
                QStringList lines {result.text(dialog->path())};
                for (const QString &note : result.data.notes())
                    lines << QStringLiteral("Hinweis: %1; siehe „Monat“").arg(note);
                emit exported(dialog->path());
                m_prompts.information(this, lines.join(QLatin1Char('\n')));
            });
            openChange(dialog);
        },
        [this](const QString &message) { m_prompts.error(this, message); });
}

void BueroWindow::reopenMonth()
{
    if (!m_ready)
        return;
    auto *dialog = new ReopenMonthDialog(m_month->month(), this);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_prompts.information(this,
                              QStringLiteral("Der Abschluss von %1 ist aufgehoben")
                                  .arg(OfficeTime::monthTitle(dialog->month())));
    });
    openChange(dialog);
}

// --- What the office sets for the working-time account --------------------------------------

namespace {

struct CompanyData
{
    std::optional<FederalState> state;
    QString name;
};

struct HolidaysData
{
    int year = 0;
    std::optional<FederalState> state;
    std::vector<CompanySettings::HolidayOfYear> days;
};

struct AbsencesData
{
    int year = 0;
    std::optional<int> employee;
    QVector<AbsenceEntry> absences;
};

} // namespace

void BueroWindow::makeSettingsActions()
{
    QAction *absences = windowAction(QStringLiteral("Ansicht6"), QStringLiteral("Ab&wesenheiten"),
                                     {QKeySequence(Qt::CTRL | Qt::Key_6)}, nullptr);
    connect(absences, &QAction::triggered, this, [this] { showPage(Page::Absences); });
    m_pageActions.append(absences);

    m_companyAction = windowAction(QStringLiteral("Firma"), QStringLiteral("&Firma…"), {},
                                   &BueroWindow::editCompany);
    m_holidaysAction = windowAction(QStringLiteral("Feiertage"), QStringLiteral("F&eiertage…"), {},
                                    &BueroWindow::showHolidays);
    m_hoursAction = windowAction(QStringLiteral("Sollstunden"), QStringLiteral("&Sollstunden…"), {},
                                 &BueroWindow::editHours);
    m_vacationAction = windowAction(QStringLiteral("Urlaub"), QStringLiteral("Urlau&b…"), {},
                                    &BueroWindow::editVacation);
    m_balanceAction = windowAction(QStringLiteral("Anfangssaldo"), QStringLiteral("Anfangssal&do…"),
                                   {}, &BueroWindow::editBalance);
    // Insert and Delete, as for records: those actions are off while this page is shown.
    m_addAbsenceAction = windowAction(QStringLiteral("AbwesenheitEintragen"),
                                      QStringLiteral("Abwesenheit &eintragen…"),
                                      {QKeySequence(Qt::Key_Insert)}, &BueroWindow::addAbsence);
    m_addAbsenceAction->setToolTip(QStringLiteral("Eine Abwesenheit eintragen (Einfg)"));
    m_deleteAbsenceAction = windowAction(
        QStringLiteral("AbwesenheitLoeschen"), QStringLiteral("Abwesenheit &löschen…"),
        {QKeySequence(Qt::Key_Delete)}, &BueroWindow::deleteAbsence);
    m_deleteAbsenceAction->setToolTip(QStringLiteral("Die gewählte Abwesenheit löschen (Entf)"));
}

HolidaysDialog *BueroWindow::holidaysDialog() const
{
    return m_holidays;
}

QDate BueroWindow::companyToday() const
{
    return CompanyDay::at(m_context.now(), m_zone);
}

void BueroWindow::editCompany()
{
    if (!m_ready)
        return;
    m_worker->fetch<CompanyData>(
        [](const QSqlDatabase &db) {
            return CompanyData {CompanySettings::state(db), CompanySettings::companyName(db)};
        },
        [this](const CompanyData &data) {
            openChange(new CompanyDialog(data.state, data.name, this));
        },
        [this](const QString &message) { loadFailed(message); });
}

void BueroWindow::showHolidays()
{
    if (!m_ready)
        return;
    if (m_holidays) {
        m_holidays->raise();
        m_holidays->activateWindow();
        return;
    }
    m_holidays = new HolidaysDialog(companyToday().year(), this);
    m_holidays->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_holidays, &HolidaysDialog::yearChanged, this, &BueroWindow::loadHolidays);
    connect(m_holidays, &HolidaysDialog::addRequested, this, &BueroWindow::addHoliday);
    connect(m_holidays, &HolidaysDialog::deleteRequested, this, &BueroWindow::deleteHoliday);
    m_holidays->open();
    loadHolidays();
}

void BueroWindow::loadHolidays()
{
    if (!m_holidays)
        return;
    if (runsAlready(m_holidaysLoad))
        return;
    const int year = m_holidays->year();
    fetchFor<HolidaysData>(
        m_holidaysLoad, &BueroWindow::loadHolidays,
        [year](const QSqlDatabase &db) {
            return HolidaysData {year, CompanySettings::state(db), CompanySettings::year(db, year)};
        },
        [this](const HolidaysData &data) {
            if (!m_holidays)
                return;
            m_holidays->showYear(data.year, data.days, data.state);
            emit holidaysShown();
        },
        [this](const QString &message) {
            m_prompts.error(m_holidays ? static_cast<QWidget *>(m_holidays) : this, message);
        });
}

void BueroWindow::addHoliday()
{
    if (!m_holidays)
        return;
    const QDate today = companyToday();
    const int year = m_holidays->year();
    auto *dialog
        = new HolidayAddDialog(today.year() == year ? today : QDate(year, 1, 1), m_holidays);
    connect(dialog, &QDialog::accepted, this, &BueroWindow::loadHolidays);
    openChange(dialog);
}

void BueroWindow::deleteHoliday()
{
    if (!m_holidays)
        return;
    const std::optional<CompanySettings::HolidayOfYear> holiday
        = m_holidays->selectedCompanyHoliday();
    if (!holiday)
        return;
    auto *dialog = new HolidayDeleteDialog(*holiday, m_holidays);
    connect(dialog, &QDialog::accepted, this, &BueroWindow::loadHolidays);
    openChange(dialog);
}

void BueroWindow::editAccountSettings(
    std::function<ChangeDialog *(const Employee &employee, const AccountInput &input)> dialog)
{
    const std::optional<EmployeeRecord> employee = currentEmployee();
    if (!employee)
        return;
    const int id = employee->employee.id;
    m_worker->fetch<AccountInput>(
        [id](const QSqlDatabase &db) { return AccountSettings::ofEmployee(db, id); },
        [this, employee, dialog](const AccountInput &input) {
            openChange(dialog(employee->employee, input));
        },
        [this](const QString &message) { loadFailed(message); });
}

void BueroWindow::editHours()
{
    editAccountSettings([this](const Employee &employee, const AccountInput &input) {
        return new HoursDialog(employee, input.contracts, companyToday(), this);
    });
}

void BueroWindow::editVacation()
{
    editAccountSettings([this](const Employee &employee, const AccountInput &input) {
        return new VacationDialog(employee, input.vacation, companyToday().year(), this);
    });
}

void BueroWindow::editBalance()
{
    editAccountSettings([this](const Employee &employee, const AccountInput &input) {
        return new BalanceDialog(employee, input.opening, companyToday(), this);
    });
}

void BueroWindow::loadAbsences()
{
    if (!m_ready)
        return;
    if (runsAlready(m_absencesLoad))
        return;
    const int year = m_absences->year();
    const std::optional<int> employee = m_absences->employee();
    fetchFor<AbsencesData>(
        m_absencesLoad, &BueroWindow::loadAbsences,
        [year, employee](const QSqlDatabase &db) {
            return AbsencesData {year, employee, AccountSettings::absences(db, employee, year)};
        },
        [this](const AbsencesData &data) {
            m_absences->showAbsences(data.year, data.employee, data.absences);
            updateActions();
            emit absencesShown();
        },
        [this](const QString &message) { loadFailed(message); });
}

void BueroWindow::addAbsence()
{
    if (!m_ready || page() != Page::Absences || m_absences->employees().isEmpty())
        return;
    const QDate today = companyToday();
    const int year = m_absences->year();
    auto *dialog = new AbsenceAddDialog(m_absences->employees(), m_absences->employee(),
                                        today.year() == year ? today : QDate(year, 1, 1), this);
    m_absences->setNotes({});
    QPointer<AbsenceAddDialog> guarded(dialog);
    // What the library says about days with records stays under the list.
    connect(dialog, &QDialog::accepted, this, [this, guarded] {
        if (guarded)
            m_absences->setNotes(guarded->notes());
    });
    openChange(dialog);
}

void BueroWindow::deleteAbsence()
{
    if (!m_ready || page() != Page::Absences || !m_absences->showsChoice())
        return;
    const std::optional<AbsenceEntry> absence = m_absences->selected();
    if (!absence)
        return;
    openChange(new AbsenceDeleteDialog(*absence, m_absences->employeeOf(*absence), this));
}
