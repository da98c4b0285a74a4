#include "officewindow/pages/TodayPage.h"

#include "officewindow/models/OpenRecordsModel.h"
#include "officewindow/models/PresenceModel.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TodayPage::TodayPage(QAction *closeAction, QAction *historyAction, QWidget *parent)
    : QWidget(parent)
    , m_present(new PresenceModel(this))
    , m_open(new OpenRecordsModel(this))
    , m_presentView(BueroWidgets::table(m_present, QStringLiteral("Anwesend"), this))
    , m_openView(BueroWidgets::table(m_open, QStringLiteral("Offene Datensätze"), this))
    , m_presentHeading(BueroWidgets::heading(QStringLiteral("An&wesend"), m_presentView, this))
    , m_openHeading(BueroWidgets::heading(QStringLiteral("&Offene Datensätze"), m_openView, this))
{
    setObjectName(QStringLiteral("Heute"));
    QToolButton *close = BueroWidgets::button(closeAction, this);
    QToolButton *history = BueroWidgets::button(historyAction, this);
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
    setTabOrder(m_presentView, m_openView);
    setTabOrder(m_openView, close);
    setTabOrder(close, history);

    connect(m_openView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TodayPage::selectionChanged);
    connect(m_openView, &QTableView::activated, this, &TodayPage::openActivated);
}

void TodayPage::show(const QVector<OpenRecord> &open, const QVector<OpenRecord> &present)
{
    const QVariant selected = m_openView->currentIndex().data(OpenRecordsModel::KeyRole);
    m_present->setPresent(present);
    m_open->setRecords(open);

    const auto blocking = std::count_if(open.begin(), open.end(),
                                        [](const OpenRecord &o) { return o.blocksClock; });
    m_presentHeading->setText(QStringLiteral("An&wesend: %1").arg(present.size()));
    m_openHeading->setText(
        blocking > 0 ? QStringLiteral("&Offene Datensätze: %1, davon %2 mit gesperrter Uhr")
                           .arg(open.size())
                           .arg(blocking)
                     : QStringLiteral("&Offene Datensätze: %1").arg(open.size()));

    int row = m_open->rowOfKey(selected);
    if (row < 0 && m_open->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_openView->setCurrentIndex(m_open->index(row, 0));
    emit selectionChanged();
}

std::optional<OpenRecord> TodayPage::selectedOpen() const
{
    const QModelIndex current = m_openView->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_open->record(current.row());
}
