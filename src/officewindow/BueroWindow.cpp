/*
 * Builds the office's main window and drives its start-up. The constructor creates the shared
 * actions, seven pages in a tab widget, the menus and a status bar, all working through one
 * OfficeSession whose worker runs database jobs. start opens the database through that worker,
 * asking for the office's role when the configured one lacks the rights. connected then loads the
 * zone, the employees and today's presence in one job before enabling the tabs. Afterwards the
 * shown page reloads when its tab is chosen, on refresh, on the session's stored and outdated
 * signals, and when the window is reactivated from another program.
 */
#include "officewindow/BueroWindow.h"

#include "data/Settings.h"
#include "office/common/OfficeAccess.h"
#include "officewindow/BueroPrompts.h"
#include "officewindow/BueroTexts.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/OfficeWorker.h"
#include "officewindow/actions/ExportActions.h"
#include "officewindow/actions/RecordActions.h"
#include "officewindow/actions/SettingsActions.h"
#include "officewindow/pages/AbsencesPage.h"
#include "officewindow/pages/AccountPage.h"
#include "officewindow/pages/EmployeesPage.h"
#include "officewindow/pages/HistoryPage.h"
#include "officewindow/pages/MonthPage.h"
#include "officewindow/pages/ReviewPage.h"
#include "officewindow/pages/TodayPage.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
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
               "Der Benutzer „%1“ aus der Konfigurationsdatei darf nur Kommen und Gehen buchen. "
               "Melden Sie sich mit dem Benutzernamen des Büros an.")
        .arg(role);
}

// What the window loads when it has connected: the company's zone, the employees and who is
// in, in one go.
struct StartData
{
    QTimeZone zone;
    EmployeesPage::Data employees;
    TodayPage::Data today;
};

// Whether widget is this window or one of its dialogs and boxes.
bool belongsTo(const QWidget *widget, const QWidget *window)
{
    // A null widget, as when no window of the application is active, gives false.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == window)
            return true;
    }
    return false;
}

} // namespace

// The session is made in the initializer because actions and pages take it by reference.
// makeActions runs before addPages because pages take the step and record actions, and makeMenus
// runs after because it lists the page entries.
BueroWindow::BueroWindow(BueroPrompts &prompts, const ChangeContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_prompts(prompts)
    , m_session(std::make_unique<OfficeSession>(this, prompts, context))
{
    setWindowTitle(BueroTexts::title());
    setObjectName(QStringLiteral("Buero"));
    makeActions();
    addPages();
    makeMenus();
    makeStatusBar();

    connect(m_session.get(), &OfficeSession::stored, this, &BueroWindow::refresh);
    connect(m_session.get(), &OfficeSession::outdated, this, &BueroWindow::refresh);
    connect(m_records, &RecordActions::historyRequested, this,
            [this](int recordId, const Employee &employee) {
                m_history->chooseRecord(recordId, employee);
                showHistory();
            });
    connect(m_month, &MonthPage::historyRequested, this,
            [this](const Employee &employee, const QDate &month) {
                m_history->chooseMonth(employee, month);
                showHistory();
            });
    // Each page that chooses employees gets the list whenever EmployeesPage reloads it, so a
    // refresh keeps them in step.
    connect(m_employees, &EmployeesPage::loaded, this, [this](const QVector<Employee> &byName) {
        m_month->setEmployees(byName);
        m_absences->setEmployees(byName);
        m_account->setEmployees(byName);
        updateActions();
    });
    connect(m_employees, &EmployeesPage::monthRequested, this, [this](int employeeId) {
        m_month->chooseEmployee(employeeId);
        showPage(Page::Month);
    });
    connect(m_review, &ReviewPage::dayRequested, this,
            [this](const Employee &employee, const QDate &day) {
                m_month->openDay(employee.id, day);
                showPage(Page::Month);
            });
    // Stepped on "Monatsabschluss", the month of "Monat" changes: the review follows.
    connect(m_month->monthEdit(), &QDateEdit::dateChanged, m_review, &ReviewPage::load);
    connect(m_tabs, &QTabWidget::currentChanged, this, &BueroWindow::pageShown);

    // Nothing can be used before the start data has arrived; connected enables the tabs.
    m_tabs->setEnabled(false);
    // The first tab, "Heute", is current here, so the pages and record actions learn this before
    // any tab change.
    markCurrent();
    updateActions();
    // Room for a month beside its day ("Monat") on a 1366×768 screen; a smaller screen gives
    // what it has.
    const QRect free = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // Example: an available area of 1366×728 gives min(1340, 1340) by min(720, 668), a window of
    // 1340×668; without a screen the fallback gives 1340×708.
    resize(std::min(1340, free.width() - 26), std::min(720, free.height() - 60));
}

BueroWindow::~BueroWindow()
{
    // The pages go first, while the session they work through is there; what they say on
    // the way is heard by nobody. The session's worker follows and waits for the job that
    // runs; nothing it delivers afterwards comes back.
    disconnect(m_tabs, nullptr, this, nullptr);
    for (const PageEntry &entry : m_pages)
        disconnect(entry.widget, nullptr, nullptr, nullptr);
    delete m_tabs;
}

QAction *BueroWindow::windowAction(const QString &name, const QString &text,
                                   const QList<QKeySequence> &keys)
{
    // Added to the window with WindowShortcut context, the action's keys work wherever the focus
    // is in the window, even for an action in no menu.
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
}

void BueroWindow::makeActions()
{
    m_refreshAction
        = windowAction(QStringLiteral("Aktualisieren"), QStringLiteral("A&ktualisieren"),
                       QKeySequence::keyBindings(QKeySequence::Refresh));
    connect(m_refreshAction, &QAction::triggered, this, &BueroWindow::refresh);
    m_quitAction = windowAction(QStringLiteral("Beenden"), QStringLiteral("&Beenden"),
                                QKeySequence::keyBindings(QKeySequence::Quit));
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);

    // The keys of the month step the year on a page of years ("Konto", "Abwesenheiten"), and
    // the month of "Monat" on the others.
    const auto step = [this](int by) {
        // A page's step reports whether it handled the keys; if not, the month page steps even
        // while another page is shown.
        if (!current()->step(by))
            m_month->step(by);
    };
    m_previousAction = windowAction(
        QStringLiteral("VorherigerMonat"), QStringLiteral("V&orheriger Monat"),
        QKeySequence::keyBindings(QKeySequence::Back) << QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_previousAction->setToolTip(QStringLiteral("Vorheriger Monat (Alt+Links, Strg+Bild auf)"));
    connect(m_previousAction, &QAction::triggered, this, [step] { step(-1); });
    m_nextAction = windowAction(QStringLiteral("NaechsterMonat"), QStringLiteral("&Nächster Monat"),
                                QKeySequence::keyBindings(QKeySequence::Forward)
                                    << QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    m_nextAction->setToolTip(QStringLiteral("Nächster Monat (Alt+Rechts, Strg+Bild ab)"));
    connect(m_nextAction, &QAction::triggered, this, [step] { step(1); });

    // Made here because the pages and menus built afterwards take them.
    m_records = new RecordActions(*m_session, this);
    m_settings = new SettingsActions(*m_session, this);
}

void BueroWindow::addPages()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Ansichten"));
    m_tabs->setAccessibleName(QStringLiteral("Ansichten"));
    m_today = new TodayPage(*m_session, *m_records, m_tabs);
    m_month = new MonthPage(*m_session, *m_records, m_previousAction, m_nextAction, m_tabs);
    // Built after the month page because it takes that page's history action; the lambdas below
    // read m_month only when they are called.
    m_history = new HistoryPage(*m_session, m_month->historyAction(), m_tabs);
    m_employees = new EmployeesPage(*m_session, m_tabs);
    // "Konto" shows the year of the employee chosen on "Monat".
    m_account = new AccountPage(
        *m_session, [this] { return m_month->employee(); }, m_tabs);
    m_absences = new AbsencesPage(*m_session, m_tabs);
    // "Monatsabschluss" reviews the month chosen on "Monat", where its notes lead.
    m_review = new ReviewPage(
        *m_session, m_previousAction, m_nextAction, [this] { return m_month->month(); }, m_tabs);
    m_exports = new ExportActions(*m_session, *m_month, this);

    // The one table of the pages, in the order of the tabs. The tabs take Ctrl+1 to Ctrl+7;
    // their names carry no mnemonic, which Alt and a letter leave to the menus and the
    // labels of the page shown.
    const struct
    {
        Page page;
        OfficePage *widget;
        const char *title;
        const char *menuText;
    } pages[] = {
        {Page::Today, m_today, "Heute", "&Heute"},
        {Page::Month, m_month, "Monat", "&Monat"},
        {Page::History, m_history, "Verlauf", "&Verlauf"},
        {Page::Employees, m_employees, "Mitarbeiter", "Mit&arbeiter"},
        {Page::Account, m_account, "Konto", "Kon&to"},
        {Page::Absences, m_absences, "Abwesenheiten", "Ab&wesenheiten"},
        {Page::Review, m_review, "Monatsabschluss", "Monatsa&bschluss"},
    };
    for (const auto &page : pages) {
        // Numbering starts at 1, so Qt::Key_0 + number gives Ctrl+1 for the first tab and Ctrl+7
        // for the seventh. m_pages keeps the tabs' order, which page() and current() rely on when
        // they index it by the tab's index.
        const int number = static_cast<int>(m_pages.size()) + 1;
        m_tabs->addTab(page.widget, QString::fromUtf8(page.title));
        QAction *show = windowAction(
            QStringLiteral("Ansicht%1").arg(number), QString::fromUtf8(page.menuText),
            {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number))});
        const Page shown = page.page;
        connect(show, &QAction::triggered, this, [this, shown] { showPage(shown); });
        m_pages.push_back({page.page, page.widget, show});
        // A selection change on any page re-evaluates the enabled state of all actions.
        connect(page.widget, &OfficePage::selectionChanged, this, &BueroWindow::updateActions);
    }
    setCentralWidget(m_tabs);
}

void BueroWindow::makeMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    // The same action objects serve the menus, the pages and the keys, so updateActions governs
    // them everywhere at once.
    file->addActions(m_exports->exports());
    file->addSeparator();
    file->addAction(m_exports->payroll());
    file->addAction(m_exports->reopen());
    file->addSeparator();
    file->addAction(m_quitAction);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    for (const PageEntry &entry : m_pages)
        view->addAction(entry.action);
    view->addSeparator();
    view->addAction(m_previousAction);
    view->addAction(m_nextAction);
    view->addSeparator();
    view->addAction(m_refreshAction);

    QMenu *record = menuBar()->addMenu(QStringLiteral("Daten&satz"));
    record->addAction(m_records->close());
    record->addAction(m_records->correct());
    record->addAction(m_month->addAction());
    record->addAction(m_records->split());
    record->addAction(m_records->remove());
    record->addSeparator();
    record->addAction(m_records->history());
    record->addAction(m_month->historyAction());

    QMenu *employees = menuBar()->addMenu(QStringLiteral("&Mitarbeiter"));
    employees->addAction(m_employees->addAction());
    employees->addActions(m_employees->changeActions());
    employees->addSeparator();
    employees->addAction(m_absences->addAction());
    employees->addAction(m_absences->deleteAction());
    employees->addSeparator();
    employees->addAction(m_employees->monthAction());

    QMenu *settings = menuBar()->addMenu(QStringLiteral("&Einstellungen"));
    settings->addAction(m_settings->company());
    settings->addAction(m_settings->holidays());
    settings->addAction(m_settings->breaks());
    settings->addAction(m_settings->wageTypes());
}

void BueroWindow::makeStatusBar()
{
    m_connection = new QLabel(QStringLiteral("Keine Verbindung"), this);
    m_connection->setObjectName(QStringLiteral("Verbindung"));
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("Beschaeftigt"));
    m_busy->setAccessibleName(QStringLiteral("Lädt"));
    // A range of 0 to 0 makes the bar an indeterminate busy indicator.
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(120);
    m_busy->hide();
    statusBar()->addPermanentWidget(m_connection);
    statusBar()->addPermanentWidget(m_busy);
    // The bar shows only if a job is still running after OfficeSession::busyDelayMs, so short jobs
    // cause no flicker. The timeout asks the worker again instead of trusting the earlier signal,
    // and an idle signal hides the bar at once.
    auto *busyDelay = new QTimer(this);
    busyDelay->setSingleShot(true);
    busyDelay->setInterval(OfficeSession::busyDelayMs);
    OfficeWorker *worker = &m_session->worker();
    connect(busyDelay, &QTimer::timeout, this,
            [this, worker] { m_busy->setVisible(worker->busy()); });
    connect(worker, &OfficeWorker::busyChanged, this, [this, busyDelay](bool busy) {
        if (busy)
            busyDelay->start();
        else
            m_busy->hide();
    });
    connect(m_session.get(), &OfficeSession::said, statusBar(), &QStatusBar::showMessage);
}

void BueroWindow::start(const DatabaseTarget &target)
{
    // Who is in, as the clocks of this configuration count it.
    m_session->setNachtschicht(target.uhr.nachtschicht);
    connectTo(target);
}

void BueroWindow::connectTo(const DatabaseTarget &target)
{
    statusBar()->showMessage(QStringLiteral("Verbindung zu %1 …").arg(target.shown()));
    // The callback either goes on to connected, gives up, or reconnects with another role; the
    // recursion ends once the rights are there or the person cancels.
    m_session->worker().open(target, [this, target](const OpenResult &result) {
        statusBar()->clearMessage();
        if (result.opened && result.officeRights) {
            connected(result);
            return;
        }
        // On a server, another role may do what this one may not: the office's.
        const bool askRole = result.engine == Database::Engine::PostgreSQL
            && (result.opened || result.passwordRefused);
        // Another role is offered only on PostgreSQL, when the configured role connected without
        // the office's rights or its password was refused; SQLite and every other failure give up.
        if (!askRole) {
            giveUp(result.opened
                       ? QStringLiteral("Mit dieser Datenbankverbindung kann das Büro nicht "
                                        "arbeiten.")
                       : result.failure);
            return;
        }
        // If the connection opened without the rights, no role is proposed and the person sees the
        // clock-role text. If the password was refused, the role from the target's URL is proposed
        // again, with the server's failure as the problem.
        const QString role = QUrl(target.path).userName();
        const std::optional<OfficeLogin> login
            = m_prompts.officeLogin(this, result.database, result.opened ? QString() : role,
                                    result.opened ? clockRoleText(result.role) : result.failure);
        if (!login) {
            giveUp(QStringLiteral("Ohne die Anmeldung des Büros kann das Fenster nicht arbeiten."));
            return;
        }
        // The new target carries the given role and password, and the whole check runs again with
        // it.
        connectTo(OfficeAccess::asRole(target, login->role, login->password));
    });
}

void BueroWindow::connected(const OpenResult &result)
{
    // An empty role shows only the database, as "Datenbank: X".
    m_connection->setText(
        result.role.isEmpty()
            ? QStringLiteral("Datenbank: %1").arg(result.database)
            : QStringLiteral("Datenbank: %1, angemeldet als %2").arg(result.database, result.role));
    // Copied into locals so the read job captures values, not this.
    const ChangeContext context = m_session->context();
    const int nachtschicht = m_session->nachtschicht();
    m_session->worker().fetch<StartData>(
        [context, nachtschicht](const QSqlDatabase &db) {
            return StartData {Settings::timeZone(db), EmployeesPage::read(db),
                              TodayPage::read(db, context, nachtschicht)};
        },
        [this](const StartData &data) {
            // setReady comes first, because today() is asked right after and updateActions below
            // reads ready().
            m_session->setReady(data.zone);
            m_tabs->setEnabled(true);
            const QDate today = m_session->today();
            m_month->setMonth(today);
            // The account's years up to the running one, as `account` counts them.
            m_account->setLastYear(today.year());
            m_account->setYear(today.year());
            m_account->setEmployees(data.employees.byName);
            m_today->show(data.today);
            m_employees->show(data.employees.records);
            m_absences->setYear(today.year());
            m_absences->setEmployees(data.employees.byName);
            updateActions();
            // The month of the first employee comes next, so that it is there when the
            // office turns to it.
            m_month->setEmployees(data.employees.byName);
            // Focus starts on the view of "Heute", the tab shown first.
            m_today->openView()->setFocus();
        },
        [this](const QString &message) { giveUp(message); });
}

void BueroWindow::giveUp(const QString &message)
{
    // The box is modal, so gaveUp, which runBuero turns into exit status 1, is emitted only after
    // the person has confirmed it.
    m_prompts.error(this, message);
    emit gaveUp();
}

void BueroWindow::showPage(Page page)
{
    // setCurrentIndex emits currentChanged only when the index changes, and pageShown then loads
    // the page; a page with no entry leaves the tab as it is.
    for (int index = 0; index < static_cast<int>(m_pages.size()); ++index) {
        if (m_pages[index].page == page)
            m_tabs->setCurrentIndex(index);
    }
}

BueroWindow::Page BueroWindow::page() const
{
    return m_pages[m_tabs->currentIndex()].page;
}

OfficePage *BueroWindow::current() const
{
    return m_pages[m_tabs->currentIndex()].widget;
}

HolidaysDialog *BueroWindow::holidaysDialog() const
{
    return m_settings->holidaysDialog();
}

OfficeWorker &BueroWindow::worker() const
{
    return m_session->worker();
}

void BueroWindow::markCurrent()
{
    // Every page is told whether it is shown, the record actions are aimed at it, and the tab bar
    // takes the shown page's own actions so its keys also work while the tab bar has focus.
    OfficePage *shown = current();
    for (const PageEntry &entry : m_pages)
        entry.widget->setCurrent(entry.widget == shown);
    m_records->setPage(shown);
    // The tabs belong to the page shown: its keys work there too.
    QTabBar *tabs = m_tabs->tabBar();
    const QList<QAction *> before = tabs->actions();
    for (QAction *action : before)
        tabs->removeAction(action);
    tabs->addActions(shown->actions());
}

void BueroWindow::pageShown()
{
    markCurrent();
    // The keyboard goes on where the page's content is, not on the hidden page's control.
    if (!m_tabs->tabBar()->hasFocus())
        current()->firstControl()->setFocus();
    updateActions();
    loadShownPage();
}

void BueroWindow::refresh()
{
    if (!m_session->ready())
        return;
    // The employee list reloads on every refresh because its loaded signal feeds the month,
    // absence and account pages.
    m_employees->load();
    loadShownPage();
}

void BueroWindow::loadShownPage()
{
    // Only the shown page loads; the others load when chosen, through pageShown.
    if (m_session->ready())
        current()->load();
}

void BueroWindow::showHistory()
{
    // Choosing the tab already current would emit no currentChanged, so the history page loads
    // directly; otherwise showPage leads to pageShown, which loads it.
    if (current() == m_history)
        m_history->load();
    else
        showPage(Page::History);
}

void BueroWindow::updateActions()
{
    // Until the start data is in, stepping, refresh and the page actions are disabled; each page
    // and action group then decides its own actions.
    const bool ready = m_session->ready();
    for (QAction *a : {m_previousAction, m_nextAction, m_refreshAction})
        a->setEnabled(ready);
    for (const PageEntry &entry : m_pages) {
        entry.action->setEnabled(ready);
        entry.widget->updateActions();
    }
    m_records->updateActions();
    m_exports->updateActions();
    m_settings->updateActions();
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
        // Switching to another program leaves activeWindow null and so counts as away; a dialog or
        // box parented to this window does not.
        m_away = !belongsTo(QApplication::activeWindow(), this);
    }
}
