/*
 * Builds "Mitarbeiterliste": a search field filters a sorting proxy over the employee model, and
 * actions open change dialogs for the employee chosen. load reads the employees in two forms on
 * the worker, shows the records in the table and emits loaded with the other list. Every action on
 * an employee goes through chosen(), which gives nothing unless the session is ready and the page
 * current. Actions that need the employee's account settings fetch them first through editAccount
 * and open their dialog when the settings arrive. The view works on proxy rows, which are mapped
 * to model rows before use.
 */
#include "officewindow/pages/EmployeesPage.h"

#include "office/accountdb/AccountSettings.h"
#include "officewindow/dialogs/EmployeeDialogs.h"
#include "officewindow/dialogs/RequestDialogs.h"
#include "officewindow/dialogs/SettingsDialogs.h"
#include "officewindow/models/EmployeesModel.h"
#include "officewindow/models/NameSortProxy.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

EmployeesPage::EmployeesPage(OfficeSession &session, QWidget *parent)
    : OfficePage(session, QStringLiteral("Mitarbeiterliste"), parent)
    , m_model(new EmployeesModel(this))
    , m_proxy(new NameSortProxy(this))
    , m_search(new QLineEdit(this))
    , m_view(nullptr)
    , m_add(windowAction(QStringLiteral("MitarbeiterHinzufuegen"),
                         QStringLiteral("Mitarbeiter &hinzufügen…"),
                         {QKeySequence(Qt::CTRL | Qt::Key_N)}))
    , m_rename(pageAction(QStringLiteral("Umbenennen"), QStringLiteral("&Umbenennen…")))
    , m_logon(pageAction(QStringLiteral("NeuerAnmeldename"), QStringLiteral("Neuer &Anmeldename…")))
    , m_number(pageAction(QStringLiteral("Personalnummer"), QStringLiteral("Personal&nummer…")))
    , m_leave(pageAction(QStringLiteral("Austritt"), QStringLiteral("Aus&tritt…")))
    , m_month(pageAction(QStringLiteral("MonatDesMitarbeiters"), QStringLiteral("&Monat anzeigen"),
                         {QKeySequence(Qt::CTRL | Qt::Key_M)}))
    , m_hours(pageAction(QStringLiteral("Sollstunden"), QStringLiteral("&Sollstunden…")))
    , m_vacation(pageAction(QStringLiteral("Urlaub"), QStringLiteral("Urlau&b…")))
    , m_balance(pageAction(QStringLiteral("Anfangssaldo"), QStringLiteral("Anfangssal&do…")))
    , m_breaks(
          pageAction(QStringLiteral("PausenregelDesMitarbeiters"), QStringLiteral("Pausen&regel…")))
    , m_pin(pageAction(QStringLiteral("PinSetzen"), QStringLiteral("&PIN setzen…")))
{
    // Each handler checks chosen() when triggered, so a shortcut pressed while the page is hidden
    // or nothing is selected does nothing.
    connect(m_pin, &QAction::triggered, this, [this] {
        if (const std::optional<EmployeeRecord> employee = chosen())
            m_session.openChange(new PinDialog(*employee, m_session.window()));
    });
    connect(m_breaks, &QAction::triggered, this, [this] {
        // editAccount fetches the account settings first. Each factory picks its part of them:
        // break rules here, contracts, vacation or opening balance below.
        editAccount([this](const Employee &employee, const AccountInput &input) {
            return new BreakRuleDialog(employee, input.employeeBreaks, m_session.today(),
                                       m_session.window());
        });
    });
    connect(m_add, &QAction::triggered, this,
            [this] { m_session.openChange(new AddEmployeeDialog(m_session.window())); });
    connect(m_rename, &QAction::triggered, this, [this] {
        if (const std::optional<EmployeeRecord> employee = chosen())
            m_session.openChange(new RenameEmployeeDialog(*employee, m_session.window()));
    });
    connect(m_logon, &QAction::triggered, this, [this] {
        if (const std::optional<EmployeeRecord> employee = chosen())
            m_session.openChange(new LogonDialog(*employee, m_session.window()));
    });
    connect(m_number, &QAction::triggered, this, [this] {
        if (const std::optional<EmployeeRecord> employee = chosen())
            m_session.openChange(new PersonnelNumberDialog(*employee, m_session.window()));
    });
    connect(m_leave, &QAction::triggered, this, [this] {
        if (const std::optional<EmployeeRecord> employee = chosen())
            m_session.openChange(new LeaveDialog(*employee, m_session.today(), m_session.window()));
    });
    connect(m_month, &QAction::triggered, this, &EmployeesPage::showMonth);
    connect(m_hours, &QAction::triggered, this, [this] {
        editAccount([this](const Employee &employee, const AccountInput &input) {
            return new HoursDialog(employee, input.contracts, m_session.today(),
                                   m_session.window());
        });
    });
    connect(m_vacation, &QAction::triggered, this, [this] {
        editAccount([this](const Employee &employee, const AccountInput &input) {
            // The vacation dialog gets only the running year; the other account dialogs get the
            // whole day.
            return new VacationDialog(employee, input.vacation, m_session.today().year(),
                                      m_session.window());
        });
    });
    connect(m_balance, &QAction::triggered, this, [this] {
        editAccount([this](const Employee &employee, const AccountInput &input) {
            return new BalanceDialog(employee, input.opening, m_session.today(),
                                     m_session.window());
        });
    });
    // The proxy gets its source before the view is built on it.
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Sorting uses the model's SortRole, not the texts shown.
    m_proxy->setSortRole(EmployeesModel::SortRole);
    // Every column is searched: a name, a login name, an ID or a personnel number.
    m_proxy->setFilterKeyColumn(-1);
    m_view = BueroWidgets::table(m_proxy, QStringLiteral("Mitarbeiter"), this);
    m_view->setSortingEnabled(true);
    // The list starts sorted by surname, ascending.
    m_view->sortByColumn(EmployeesModel::Nachname, Qt::AscendingOrder);

    m_search->setObjectName(QStringLiteral("Suche"));
    m_search->setAccessibleName(QStringLiteral("Mitarbeiter suchen"));
    m_search->setPlaceholderText(QStringLiteral("Name, Anmeldename, ID oder Personalnummer"));
    m_search->setClearButtonEnabled(true);
    auto *searchLabel = new QLabel(QStringLiteral("Su&chen:"), this);
    searchLabel->setBuddy(m_search);
    // The text is matched literally, without wildcards; an empty field shows every row.
    connect(m_search, &QLineEdit::textChanged, m_proxy,
            &QSortFilterProxyModel::setFilterFixedString);

    auto *top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    QHBoxLayout *buttons
        = BueroWidgets::buttonRow({m_add, m_rename, m_logon, m_number, m_leave, m_month, m_hours,
                                   m_vacation, m_balance, m_breaks, m_pin},
                                  m_view, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    setTabOrder(m_search, m_view);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EmployeesPage::selectionChanged);
    // Activating a row opens its month, just as the month action does.
    connect(m_view, &QTableView::activated, this, &EmployeesPage::showMonth);
}

EmployeesPage::Data EmployeesPage::read(const QSqlDatabase &db)
{
    // Both lists are read in the same worker call and arrive together.
    return Data {Employees::all(db), EmployeeRecords::all(db)};
}

void EmployeesPage::load()
{
    if (!m_session.ready() || m_reload.runsAlready())
        return;
    m_reload.fetch<Data>(
        m_session.worker(), [this] { load(); }, [](const QSqlDatabase &db) { return read(db); },
        [this](const Data &data) {
            // The table is refreshed before loaded tells others about the new list.
            show(data.records);
            emit loaded(data.byName);
        },
        [this](const QString &message) { m_session.error(message); });
}

QWidget *EmployeesPage::firstControl() const
{
    return m_search;
}

void EmployeesPage::updateActions()
{
    // Adding needs only a ready session, not a chosen employee.
    m_add->setEnabled(m_session.ready());
    // chosen() is empty while the page is hidden, so then every action on an employee is disabled.
    const bool employeeChosen = chosen().has_value();
    for (QAction *onEmployee : {m_month, m_rename, m_logon, m_number, m_leave, m_hours, m_vacation,
                                m_balance, m_breaks, m_pin})
        onEmployee->setEnabled(employeeChosen);
}

QList<QAction *> EmployeesPage::changeActions() const
{
    // The employee actions that open a change dialog; adding and showing the month are not among
    // them.
    return {m_rename, m_logon, m_number, m_leave, m_hours, m_vacation, m_balance, m_breaks, m_pin};
}

std::optional<EmployeeRecord> EmployeesPage::chosen() const
{
    if (!m_session.ready() || !isCurrent())
        return std::nullopt;
    // Outside a ready session or a current page there is no choice, even with a row selected.
    return selected();
}

void EmployeesPage::showMonth()
{
    if (const std::optional<EmployeeRecord> employee = chosen())
        emit monthRequested(employee->employee.id);
}

void EmployeesPage::editAccount(
    std::function<ChangeDialog *(const Employee &employee, const AccountInput &input)> dialog)
{
    const std::optional<EmployeeRecord> employee = chosen();
    if (!employee)
        return;
    const int id = employee->employee.id;
    // Settings are fetched on every trigger, so each dialog starts from what is stored now.
    m_session.worker().fetch<AccountInput>(
        [id](const QSqlDatabase &db) { return AccountSettings::ofEmployee(db, id); },
        [this, employee, dialog](const AccountInput &input) {
            m_session.openChange(dialog(employee->employee, input));
        },
        [this](const QString &message) { m_session.error(message); });
}

void EmployeesPage::show(const QVector<EmployeeRecord> &employees)
{
    // The current employee is taken before the model reset, which leaves the view without a
    // current row.
    const std::optional<EmployeeRecord> before = selected();
    m_model->setEmployees(employees);
    if (before)
        select(before->employee.id);
    // The proxy's count covers only rows passing the search; when none pass, no row is made
    // current.
    if (!m_view->currentIndex().isValid() && m_proxy->rowCount() > 0)
        m_view->setCurrentIndex(m_proxy->index(0, 0));
    emit selectionChanged();
}

std::optional<EmployeeRecord> EmployeesPage::selected() const
{
    // The view's index is mapped through the proxy; no current row maps to an invalid index.
    const QModelIndex current = m_proxy->mapToSource(m_view->currentIndex());
    if (!current.isValid())
        return std::nullopt;
    return m_model->employee(current.row());
}

void EmployeesPage::select(int id)
{
    // rowOfKey gives a model row, or -1 for an unknown ID.
    const int row = m_model->rowOfKey(id);
    // A row hidden by the search maps to an invalid proxy index.
    if (row >= 0)
        m_view->setCurrentIndex(m_proxy->mapFromSource(m_model->index(row, 0)));
}
