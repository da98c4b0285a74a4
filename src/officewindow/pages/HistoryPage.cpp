#include "officewindow/pages/HistoryPage.h"

#include "officewindow/models/HistoryModel.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

HistoryPage::HistoryPage(const QList<QAction *> &actions, QWidget *parent)
    : QWidget(parent)
    , m_model(new HistoryModel(this))
    , m_heading(new QLabel(this))
    , m_view(BueroWidgets::table(m_model, QStringLiteral("Änderungen"), this))
{
    setObjectName(QStringLiteral("Verlauf"));
    m_heading->setObjectName(QStringLiteral("VerlaufTitel"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    QFont font = m_heading->font();
    font.setBold(true);
    m_heading->setFont(font);
    m_heading->setText(
        QStringLiteral("Wählen Sie unter „Heute“ oder „Monat“ einen Datensatz oder einen Monat."));

    QHBoxLayout *buttons = BueroWidgets::buttonRow(actions, m_view, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
}

void HistoryPage::showRecord(const QString &title, const QVector<AuditEntry> &entries,
                             const QTimeZone &zone)
{
    m_model->setEntries(entries, zone);
    shown(title, entries.isEmpty(), false);
}

void HistoryPage::showMonth(const QString &title, const QVector<OfficeChange> &changes,
                            const QTimeZone &zone)
{
    m_model->setChanges(changes, zone);
    shown(title, changes.isEmpty(), true);
}

void HistoryPage::shown(const QString &title, bool empty, bool byDay)
{
    m_heading->setText(empty ? title + QStringLiteral(": keine Änderungen") : title);
    m_view->setAccessibleDescription(m_heading->text());
    // A record's changes all concern its own day, which the title names.
    m_view->setColumnHidden(HistoryModel::Day, !byDay);
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(m_model->rowCount() - 1, HistoryModel::Moment));
}

QString HistoryPage::title() const
{
    return m_heading->text();
}
