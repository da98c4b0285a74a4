/*
 * Builds the month-end page: a title row with the window's month-stepping buttons, a selectable
 * summary label, the review table and a help line. load runs MonthReview::build on the session's
 * worker for the month that m_month returns at that moment, and showReview or showFailure then
 * fills the model and labels. m_shown records which month the table holds. showsChoice uses it to
 * tell whether the table matches the month chosen now, and showReview uses it to keep the chosen
 * row across reloads of the same month. Activating a row emits dayRequested for the row's target,
 * where the row has one.
 */
#include "officewindow/pages/ReviewPage.h"

#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/common/OfficeTime.h"
#include "officewindow/models/ReviewModel.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ReviewPage::ReviewPage(OfficeSession &session, QAction *previousAction, QAction *nextAction,
                       std::function<QDate()> month, QWidget *parent)
    : OfficePage(session, QStringLiteral("Monatsabschluss"), parent)
    , m_model(new ReviewModel(this))
    , m_title(new QLabel(this))
    , m_summary(new QLabel(this))
    , m_view(
          BueroWidgets::table(m_model, QStringLiteral("Monatsabschluss aller Mitarbeiter"), this))
    , m_month(std::move(month))
{
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setObjectName(QStringLiteral("AbschlussTitel"));
    m_title->setTextFormat(Qt::PlainText);

    m_summary->setObjectName(QStringLiteral("AbschlussHinweise"));
    m_summary->setAccessibleName(QStringLiteral("Hinweise zum Monatsabschluss"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_summary->setFocusPolicy(Qt::StrongFocus);

    auto *hint
        = new QLabel(QStringLiteral("Eingabe oder Doppelklick zeigt den Tag unter „Monat“."), this);
    hint->setObjectName(QStringLiteral("AbschlussHilfe"));

    QToolButton *previous = BueroWidgets::button(previousAction, this);
    QToolButton *next = BueroWidgets::button(nextAction, this);
    auto *choice = new QHBoxLayout;
    choice->addWidget(previous);
    choice->addWidget(next);
    choice->addSpacing(16);
    choice->addWidget(m_title, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_summary);
    layout->addWidget(m_view, 1);
    layout->addWidget(hint);

    setTabOrder(previous, next);
    setTabOrder(next, m_view);
    setTabOrder(m_view, m_summary);

    // Enter, and a double-click (a single one where the style activates so).
    connect(m_view, &QTableView::activated, this, &ReviewPage::open);
}

void ReviewPage::load()
{
    // There is no load before the session is ready, while another page is shown, or while a fetch
    // of this page is already running.
    if (!m_session.ready() || !isCurrent() || m_reload.runsAlready())
        return;
    // The month is read once and captured, so the title and a failure both refer to the month
    // requested even if the choice moves while the fetch runs; showReview later replaces the title
    // with the review's own.
    const QDate month = m_month();
    m_title->setText(QStringLiteral("Monatsabschluss %1").arg(OfficeTime::monthTitle(month)));
    // The worker lambda captures only the copied context and month, not the page, so it reads
    // nothing but the database it is handed.
    const ChangeContext context = m_session.context();
    m_reload.fetch<MonthReviewData>(
        m_session.worker(), [this] { load(); },
        [context, month](const QSqlDatabase &db) {
            return MonthReview::build(db, month,
                                      WallClock::at(context.now(), Settings::timeZone(db)));
        },
        [this](const MonthReviewData &review) { showReview(review); },
        [this, month](const QString &message) {
            // On failure m_shown still becomes the requested month, so showsChoice reports true
            // although the table was cleared and the summary holds the message.
            m_shown = month;
            showFailure(message);
        });
}

QWidget *ReviewPage::firstControl() const
{
    return m_view;
}

void ReviewPage::showReview(const MonthReviewData &review)
{
    // The key of the current row is read before setReview replaces the rows, because the current
    // index belongs to the old rows.
    const QVariant key = m_view->currentIndex().data(ReviewModel::KeyRole);
    // Compared before m_shown is overwritten; on the first review m_shown is still invalid, so no
    // kept row is looked for.
    const bool sameMonth = review.month == m_shown;
    m_shown = review.month;
    m_model->setReview(review);
    m_title->setText(review.title());
    m_summary->setText(review.summary());
    // The row chosen stays chosen in the same month; a new month starts at its first note.
    int row = sameMonth ? m_model->rowOfKey(key) : -1;
    // The loop runs only while no row is found: if the kept key matched row 3 it does nothing;
    // otherwise it stops at the first note, e.g. row 2 when rows 0 and 1 are not notes.
    for (int r = 0; row < 0 && r < m_model->rowCount(); ++r) {
        if (m_model->isNote(r))
            row = r;
    }
    // Without a kept row or any note the first row becomes current; an empty model leaves row at
    // -1 and no index is set.
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
}

void ReviewPage::showFailure(const QString &message)
{
    // The rows are cleared so that no stale month stays beside the message in the summary.
    m_model->clear();
    m_summary->setText(message);
}

bool ReviewPage::showsChoice() const
{
    // False until a month was shown, and false once the month on "Monat" has moved away from the
    // one shown.
    return m_shown.isValid() && m_shown == m_month();
}

void ReviewPage::open(const QModelIndex &index)
{
    // A row for which the model gives no target does nothing on Enter or double-click.
    if (const std::optional<ReviewModel::Target> target = m_model->target(index.row()))
        emit dayRequested(target->employee, target->day);
}
