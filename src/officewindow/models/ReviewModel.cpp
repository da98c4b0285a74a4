/*
 * Flattens a month review into a table. Each employee entry gives a bold heading row followed by
 * one row per note, and m_rows maps every table row back to its entry and note index, with -1 for
 * the heading. setReview rebuilds this map inside a reset, and clear() sets an empty review.
 * target, isNote and cell all read through the map. Heading rows show the month's account figures
 * and a note count; note rows show the note's day and text.
 */
#include "officewindow/models/ReviewModel.h"

#include "office/account/AccountFigures.h"
#include "office/common/OfficeTime.h"

#include <QFont>

ReviewModel::ReviewModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Name"), QStringLiteral("Tag"), QStringLiteral("Soll"),
                       QStringLiteral("Ist"), QStringLiteral("Saldo"),
                       QStringLiteral("Saldo gesamt"), QStringLiteral("Urlaub"),
                       QStringLiteral("Krank"), QStringLiteral("Hinweise")},
                      parent)
{
}

void ReviewModel::setReview(const MonthReviewData &review)
{
    beginResetModel();
    m_review = review;
    m_rows.clear();
    for (std::size_t entry = 0; entry < m_review.employees.size(); ++entry) {
        // For example, entries with 2 and 0 notes give the rows {0,-1}, {0,0}, {0,1}, {1,-1}.
        m_rows.push_back({entry, -1});
        const int notes = static_cast<int>(m_review.employees[entry].notes.size());
        for (int note = 0; note < notes; ++note)
            m_rows.push_back({entry, note});
    }
    endResetModel();
}

void ReviewModel::clear()
{
    setReview(MonthReviewData());
}

int ReviewModel::rows() const
{
    return static_cast<int>(m_rows.size());
}

bool ReviewModel::isNote(int row) const
{
    // A row out of range counts as not a note rather than as an error.
    return row >= 0 && row < rows() && m_rows[static_cast<std::size_t>(row)].note >= 0;
}

std::optional<ReviewModel::Target> ReviewModel::target(int row) const
{
    if (row < 0 || row >= rows())
        return std::nullopt;
    const Row &at = m_rows[static_cast<std::size_t>(row)];
    const ReviewEntry &entry = m_review.employees[at.entry];
    QDate day;
    // A note row takes its own day. If that day is invalid, or the row is a heading, the first
    // note with a valid date is used, and failing that the review's month. So a heading whose
    // notes are dated invalid, the 5th and the 12th targets the 5th.
    if (at.note >= 0)
        day = entry.notes[static_cast<std::size_t>(at.note)].date;
    for (std::size_t i = 0; !day.isValid() && i < entry.notes.size(); ++i)
        day = entry.notes[i].date;
    return Target {entry.employee.employee, day.isValid() ? day : m_review.month};
}

QVariant ReviewModel::cell(int row, int column, int role) const
{
    const Row &at = m_rows[static_cast<std::size_t>(row)];
    const ReviewEntry &entry = m_review.employees[at.entry];
    if (role == KeyRole) {
        // Heading rows are keyed by the employee ID as text and note rows by noteKey, so a heading
        // and its notes are all found by string keys.
        return at.note < 0 ? QString::number(entry.employee.employee.id)
                           : MonthReview::noteKey(entry.employee.employee.id,
                                                  entry.notes[static_cast<std::size_t>(at.note)]);
    }
    if (role == Qt::FontRole && at.note < 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::TextAlignmentRole && column >= Soll && column <= Sick)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    // Note rows fill only Day and Notes; their other columns stay empty.
    if (at.note >= 0) {
        const ReviewNote &note = entry.notes[static_cast<std::size_t>(at.note)];
        switch (column) {
        case Day:
            return note.date.isValid()
                ? OfficeTime::dateText(note.date, OfficeTime::DateForm::Weekday)
                : QStringLiteral("Monat");
        case Notes:
            return note.text();
        default:
            return QString();
        }
    }
    // An entry without an account month still shows its name and note count, but no figures.
    const std::optional<AccountMonth> &month = entry.month;
    switch (column) {
    case Name:
        return entry.who();
    case Soll:
        return month ? AccountFigures::hours(month->soll) : QString();
    case Ist:
        return month ? AccountFigures::hours(month->ist) : QString();
    case Saldo:
        return month ? AccountFigures::hours(month->saldo) : QString();
    case Balance:
        return month ? AccountFigures::hours(month->balance) : QString();
    case Vacation:
        // Vacation and sick time are counted in half days and handed to AccountFigures::days for
        // display.
        return month ? AccountFigures::days(month->halfDays(AbsenceKind::Urlaub)) : QString();
    case Sick:
        return month ? AccountFigures::days(month->halfDays(AbsenceKind::Krank)) : QString();
    case Notes:
        // The count takes the singular or plural word, and stays empty when there are no notes.
        return entry.notes.empty()
            ? QString()
            : OfficeTime::counted(static_cast<qint64>(entry.notes.size()),
                                  QStringLiteral("Hinweis"), QStringLiteral("Hinweise"));
    default:
        return QString();
    }
}
