/*
 * Shows either the audit trail of one record or the office's changes to one employee's month, in a
 * table under a bold heading. chooseRecord and chooseMonth only store a Scope. load copies that
 * scope and hands the static read to m_reload with the session's worker, so read sees nothing of
 * the page but its database argument and the copy. The result goes to showRecord or showMonth,
 * which fill the model and call shown to set the heading, the Day column and the current row.
 * Until a scope is chosen, load does nothing and the heading asks the user to choose.
 */
#include "officewindow/pages/HistoryPage.h"

#include "office/common/OfficeTime.h"
#include "office/reports/MonthSheet.h"
#include "officewindow/models/HistoryModel.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

// m_view is built from m_model in the initializer list, which works because m_model is declared
// before m_view and so is constructed first.
HistoryPage::HistoryPage(OfficeSession &session, QAction *monthHistory, QWidget *parent)
    : OfficePage(session, QStringLiteral("Verlauf"), parent)
    , m_model(new HistoryModel(this))
    , m_heading(new QLabel(this))
    , m_view(BueroWidgets::table(m_model, QStringLiteral("Änderungen"), this))
{
    m_heading->setObjectName(QStringLiteral("VerlaufTitel"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    QFont font = m_heading->font();
    font.setBold(true);
    m_heading->setFont(font);
    // Placeholder that stays until shown first replaces it.
    m_heading->setText(
        QStringLiteral("Wählen Sie unter „Heute“ oder „Monat“ einen Datensatz oder einen Monat."));

    QHBoxLayout *buttons = BueroWidgets::buttonRow({monthHistory}, m_view, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    // Stretch 1 gives the table all spare height, leaving the heading and buttons at their natural
    // size.
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
}

void HistoryPage::chooseRecord(int recordId, const Employee &employee)
{
    // The month stays invalid for a record; the choice only takes effect at the next load.
    m_scope = Scope {Scope::Record, recordId, employee, {}};
}

void HistoryPage::chooseMonth(const Employee &employee, const QDate &month)
{
    // recordId is not read for a month scope, so 0 fills it.
    m_scope = Scope {Scope::Month, 0, employee, month};
}

HistoryPage::Data HistoryPage::read(const QSqlDatabase &db, const Scope &scope)
{
    Data data;
    if (scope.kind == Scope::Month) {
        // The office's changes of the month as the report lists them, deleted records and
        // records moved away included.
        data.month = true;
        // The whole month sheet is built, without the today argument MonthPage::load passes, and
        // only its totals' office changes are kept.
        data.changes = MonthSheets::build(db, scope.month, scope.employee).totals.changes;
        data.title = QStringLiteral("Änderungen des Büros: %1, %2")
                         .arg(scope.employee.name(), OfficeTime::monthTitle(scope.month));
        data.employee = AuditTrail::employeeText(scope.employee);
        return data;
    }
    // found.record is empty for a deleted record, which selects the "(gelöscht)" title without the
    // arrival time.
    const RecordHistory found = AuditTrail::recordHistory(db, scope.recordId);
    data.entries = found.entries;
    data.employee = found.employeeText();
    data.title = found.record ? QStringLiteral("Verlauf von Datensatz %1: %2, gekommen %3")
                                    .arg(QString::number(found.id), found.employeeText(),
                                         OfficeTime::format(found.record->zeitkommt))
                              : QStringLiteral("Verlauf von Datensatz %1 (gelöscht): %2")
                                    .arg(QString::number(found.id), found.employeeText());
    return data;
}

void HistoryPage::load()
{
    // Nothing loads without a ready session or a chosen scope, and no second read starts while one
    // runs.
    if (!m_session.ready() || m_scope.kind == Scope::None || m_reload.runsAlready())
        return;
    // A copy, so the read works on the scope as it was when load ran, even if another record or
    // month is chosen meanwhile.
    const Scope scope = m_scope;
    m_reload.fetch<Data>(
        m_session.worker(), [this] { load(); },
        [scope](const QSqlDatabase &db) { return read(db, scope); },
        [this](const Data &data) {
            // data.month, set only by the month branch of read, picks the model setter and with it
            // whether the Day column shows.
            if (data.month)
                showMonth(data.title, data.changes, m_session.zone(), data.employee);
            else
                showRecord(data.title, data.entries, m_session.zone(), data.employee);
        },
        [this](const QString &message) { m_session.error(message); });
}

QWidget *HistoryPage::firstControl() const
{
    return m_view;
}

void HistoryPage::showRecord(const QString &title, const QVector<AuditEntry> &entries,
                             const QTimeZone &zone, const QString &employee)
{
    m_model->setEntries(entries, zone, employee);
    shown(title, entries.isEmpty(), false);
}

void HistoryPage::showMonth(const QString &title, const QVector<OfficeChange> &changes,
                            const QTimeZone &zone, const QString &employee)
{
    m_model->setChanges(changes, zone, employee);
    shown(title, changes.isEmpty(), true);
}

void HistoryPage::shown(const QString &title, bool empty, bool byDay)
{
    // An empty list still shows its title, with ": keine Änderungen" appended.
    m_heading->setText(empty ? title + QStringLiteral(": keine Änderungen") : title);
    // The table's accessible description repeats the heading, so a screen reader on the table also
    // hears whose changes they are.
    m_view->setAccessibleDescription(m_heading->text());
    // A record's changes all concern its own day, which the title names.
    m_view->setColumnHidden(HistoryModel::Day, !byDay);
    // The last row becomes current; with no rows the current index is left as it was.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(m_model->rowCount() - 1, HistoryModel::Moment));
}

QString HistoryPage::title() const
{
    // This includes the ": keine Änderungen" suffix when shown added it.
    return m_heading->text();
}
