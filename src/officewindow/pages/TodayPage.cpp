/*
 * Builds "Heute" from three read-only tables, each under a heading that carries its count. They
 * show the employees present, the open records with the record actions' close and history buttons,
 * and the correction requests with accept and decline. load runs read on the session's worker and
 * passes the Data to show, which refills all three models and keeps the current rows where their
 * keys survive. The current row in the open-records table is what chosenRecord returns, announced
 * through selectionChanged. The current row in the requests table enables the page's own accept
 * and decline actions through updateActions.
 */
#include "officewindow/pages/TodayPage.h"

#include "office/records/Presence.h"
#include "officewindow/actions/RecordActions.h"
#include "officewindow/models/OpenRecordsModel.h"
#include "officewindow/models/PresenceModel.h"
#include "officewindow/models/RequestsModel.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TodayPage::TodayPage(OfficeSession &session, RecordActions &records, QWidget *parent)
    : OfficePage(session, QStringLiteral("Heute"), parent)
    , m_present(new PresenceModel(this))
    , m_open(new OpenRecordsModel(this))
    , m_presentView(BueroWidgets::table(m_present, QStringLiteral("Anwesend"), this))
    , m_openView(BueroWidgets::table(m_open, QStringLiteral("Offene Datensätze"), this))
    , m_presentHeading(BueroWidgets::heading(QStringLiteral("An&wesend"), m_presentView, this))
    , m_openHeading(BueroWidgets::heading(QStringLiteral("&Offene Datensätze"), m_openView, this))
    , m_requests(new RequestsModel(this))
    , m_requestsView(BueroWidgets::table(m_requests, QStringLiteral("Korrekturanträge"), this))
    , m_requestsHeading(
          BueroWidgets::heading(QStringLiteral("&Korrekturanträge"), m_requestsView, this))
    , m_accept(pageAction(QStringLiteral("AntragAnnehmen"), QStringLiteral("Antrag &annehmen…")))
    , m_decline(pageAction(QStringLiteral("AntragAblehnen"), QStringLiteral("Antrag a&blehnen…")))
{
    records.attachTo(this);
    QToolButton *close = BueroWidgets::button(records.close(), this);
    QToolButton *history = BueroWidgets::button(records.history(), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(close);
    buttons->addWidget(history);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_presentHeading);
    layout->addWidget(m_presentView, 2);
    layout->addWidget(m_openHeading);
    layout->addWidget(m_openView, 3);
    layout->addLayout(buttons);
    layout->addWidget(m_requestsHeading);
    layout->addWidget(m_requestsView, 2);
    // buttonRow places the accept and decline buttons after the requests table in the Tab order.
    layout->addLayout(BueroWidgets::buttonRow({m_accept, m_decline}, m_requestsView, this));
    // Tab runs from the present table to the open records, then to close, history and the requests
    // table, and on to the buttons chained after it.
    setTabOrder(m_presentView, m_openView);
    setTabOrder(m_openView, close);
    setTabOrder(close, history);
    setTabOrder(history, m_requestsView);

    // Both handlers do nothing without a current request row; the dialog is parented to the
    // session's window and handed to openChange.
    connect(m_accept, &QAction::triggered, this, [this] {
        if (const std::optional<RequestOfEmployee> request = selectedRequest())
            m_session.openChange(new AcceptRequestDialog(*request, m_session.window()));
    });
    connect(m_decline, &QAction::triggered, this, [this] {
        if (const std::optional<RequestOfEmployee> request = selectedRequest())
            m_session.openChange(new DeclineRequestDialog(*request, m_session.window()));
    });
    // A new current request row updates accept and decline at once.
    connect(m_requestsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TodayPage::updateActions);

    // Only the open-records table drives selectionChanged, since chosenRecord reads that table
    // alone; activating one of its rows goes to RecordActions::activate.
    connect(m_openView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TodayPage::selectionChanged);
    connect(m_openView, &QTableView::activated, &records, &RecordActions::activate);
}

// Static and fed only the database and copied values, so it never reaches the page's widgets from
// the worker.
TodayPage::Data TodayPage::read(const QSqlDatabase &db, const ChangeContext &context,
                                int nachtschicht)
{
    // One look at the open records serves both lists.
    const QVector<OpenRecord> open = OpenRecords::list(db, context.now(), nachtschicht);
    // Employees are read only when at least one request is open; an employeeId that matches no
    // employee record gets a default-constructed Employee from QHash::value.
    std::vector<RequestOfEmployee> requests;
    const std::vector<CorrectionRequest> asked = Requests::open(db);
    if (!asked.empty()) {
        QHash<int, Employee> employees;
        for (const EmployeeRecord &record : EmployeeRecords::all(db))
            employees.insert(record.employee.id, record.employee);
        for (const CorrectionRequest &request : asked)
            requests.push_back({request, employees.value(request.employeeId)});
    }
    // Presence is derived from the same open list, so the present and open tables describe one
    // moment.
    return Data {open, Presence::present(open), requests};
}

void TodayPage::load()
{
    // This load has no isCurrent check, so it also runs while another page is shown.
    if (!m_session.ready() || m_reload.runsAlready())
        return;
    const ChangeContext context = m_session.context();
    const int nachtschicht = m_session.nachtschicht();
    // A failure is reported through the session, not on the page.
    m_reload.fetch<Data>(
        m_session.worker(), [this] { load(); },
        [context, nachtschicht](const QSqlDatabase &db) { return read(db, context, nachtschicht); },
        [this](const Data &data) { show(data); },
        [this](const QString &message) { m_session.error(message); });
}

QWidget *TodayPage::firstControl() const
{
    return m_openView;
}

std::optional<RecordChoice> TodayPage::chosenRecord() const
{
    if (const std::optional<OpenRecord> open = selectedOpen())
        return RecordChoice {open->record, open->employee};
    return std::nullopt;
}

void TodayPage::show(const QVector<OpenRecord> &open, const QVector<OpenRecord> &present)
{
    // Read before setRecords replaces the rows, since the current index belongs to the old ones.
    const QVariant selected = m_openView->currentIndex().data(OpenRecordsModel::KeyRole);
    m_present->setPresent(present);
    m_open->setRecords(open);

    const auto blocking = std::count_if(open.begin(), open.end(),
                                        [](const OpenRecord &o) { return o.blocksClock; });
    m_presentHeading->setText(QStringLiteral("An&wesend: %1").arg(present.size()));
    // With 5 open records of which 2 block the clock the heading reads "Offene Datensätze: 5,
    // davon 2 mit gesperrter Uhr"; with none blocking, the second part is left out.
    m_openHeading->setText(
        blocking > 0 ? QStringLiteral("&Offene Datensätze: %1, davon %2 mit gesperrter Uhr")
                           .arg(open.size())
                           .arg(blocking)
                     : QStringLiteral("&Offene Datensätze: %1").arg(open.size()));

    // A record that is no longer open falls back to the first row; an empty list leaves no row
    // set.
    int row = m_open->rowOfKey(selected);
    if (row < 0 && m_open->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_openView->setCurrentIndex(m_open->index(row, 0));
    // Emitted on every show, even when the same record stays current, since its contents were
    // replaced.
    emit selectionChanged();
}

std::optional<OpenRecord> TodayPage::selectedOpen() const
{
    const QModelIndex current = m_openView->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_open->record(current.row());
}

std::optional<RequestOfEmployee> TodayPage::selectedRequest() const
{
    const QModelIndex current = m_requestsView->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_requests->request(current.row());
}

// The base class enables its actions first; accept and decline then need a ready session, this
// page shown and a current request row.
void TodayPage::updateActions()
{
    OfficePage::updateActions();
    const bool chosen = m_session.ready() && isCurrent() && selectedRequest().has_value();
    m_accept->setEnabled(chosen);
    m_decline->setEnabled(chosen);
}

void TodayPage::show(const Data &data)
{
    show(data.open, data.present);
    // Read before setRequests replaces the rows, as with the open records above.
    const QVariant selected = m_requestsView->currentIndex().data(BueroTableModel::KeyRole);
    m_requests->setRequests(data.requests, m_session.zone());
    m_requestsHeading->setText(QStringLiteral("&Korrekturanträge: %1").arg(data.requests.size()));
    int row = m_requests->rowOfKey(selected);
    if (row < 0 && m_requests->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_requestsView->setCurrentIndex(m_requests->index(row, 0));
    // Runs last, so the actions follow the request row just restored.
    updateActions();
}
