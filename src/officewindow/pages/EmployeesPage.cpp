#include "officewindow/pages/EmployeesPage.h"

#include "officewindow/models/EmployeesModel.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

EmployeesPage::EmployeesPage(const QList<QAction *> &actions, QWidget *parent)
    : QWidget(parent)
    , m_model(new EmployeesModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
    , m_search(new QLineEdit(this))
    , m_view(nullptr)
{
    setObjectName(QStringLiteral("Mitarbeiterliste"));
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortLocaleAware(true);
    m_proxy->setSortRole(EmployeesModel::SortRole);
    // Every column is searched: a name, a login name or an ID.
    m_proxy->setFilterKeyColumn(-1);
    m_view = BueroWidgets::table(m_proxy, QStringLiteral("Mitarbeiter"), this);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(EmployeesModel::Nachname, Qt::AscendingOrder);

    m_search->setObjectName(QStringLiteral("Suche"));
    m_search->setAccessibleName(QStringLiteral("Mitarbeiter suchen"));
    m_search->setPlaceholderText(QStringLiteral("Name, Anmeldename oder ID"));
    m_search->setClearButtonEnabled(true);
    auto *searchLabel = new QLabel(QStringLiteral("Su&chen:"), this);
    searchLabel->setBuddy(m_search);
    connect(m_search, &QLineEdit::textChanged, m_proxy,
            &QSortFilterProxyModel::setFilterFixedString);

    auto *top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    QHBoxLayout *buttons = BueroWidgets::buttonRow(actions, m_view, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    setTabOrder(m_search, m_view);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EmployeesPage::selectionChanged);
    connect(m_view, &QTableView::activated, this, &EmployeesPage::employeeActivated);
}

void EmployeesPage::show(const QVector<EmployeeRecord> &employees)
{
    const std::optional<EmployeeRecord> before = selected();
    m_model->setEmployees(employees);
    if (before)
        select(before->employee.id);
    if (!m_view->currentIndex().isValid() && m_proxy->rowCount() > 0)
        m_view->setCurrentIndex(m_proxy->index(0, 0));
    emit selectionChanged();
}

std::optional<EmployeeRecord> EmployeesPage::selected() const
{
    const QModelIndex current = m_proxy->mapToSource(m_view->currentIndex());
    if (!current.isValid())
        return std::nullopt;
    return m_model->employee(current.row());
}

void EmployeesPage::select(int id)
{
    const int row = m_model->rowOfKey(id);
    if (row >= 0)
        m_view->setCurrentIndex(m_proxy->mapFromSource(m_model->index(row, 0)));
}
