/*
 * Shows one employee's working-time account for a year as a table: a carry-over row, one row per
 * month, and a row for the year. setAccount and clear reset the model, since the row count follows
 * the number of months. The row texts come from YearReport's column layout and figures. cell adds
 * the styling: a bold year row, an italic carry-over row, and grey rows with a tooltip for months
 * outside the account.
 */
#include "officewindow/models/AccountModel.h"

#include "office/account/AccountFigures.h"
#include "office/reports/YearReport.h"

#include <QBrush>
#include <QColor>
#include <QFont>

AccountModel::AccountModel(QObject *parent)
    : BueroTableModel(YearReport::columns(), parent)
{
    // The notes text sits in the last column, and that column is kept left-aligned by cell.
    Q_ASSERT(YearReport::columns().size() == Notes + 1);
}

void AccountModel::setAccount(const EmployeeAccountOf &of, int year, const QDate &today)
{
    beginResetModel();
    m_of = of;
    m_year = year;
    m_today = today;
    endResetModel();
}

void AccountModel::clear()
{
    beginResetModel();
    m_of.reset();
    m_year = 0;
    endResetModel();
}

int AccountModel::rows() const
{
    // With no account or no year, there are no rows, so rowTexts, which reads years.back(), is
    // never reached.
    if (!m_of || !m_of->hasAccount() || m_of->account.years.empty())
        return 0;
    // Übertrag, the months, the year.
    return static_cast<int>(m_of->account.months.size()) + 2;
}

QStringList AccountModel::rowTexts(int row) const
{
    const AccountYear &total = m_of->account.years.back();
    const int months = static_cast<int>(m_of->account.months.size());
    if (row == 0) {
        QStringList texts(YearReport::columns().size());
        texts[0] = QStringLiteral("Übertrag");
        // Only the name column and column 4, the hours carried in, get text.
        texts[4] = AccountFigures::hours(total.carried);
        return texts;
    }
    // Example: with 12 months, rows 1–12 are the months and row 13 is the year, since rows() gives
    // 14.
    if (row <= months) {
        const AccountMonth &month = m_of->account.months.at(static_cast<std::size_t>(row - 1));
        return QStringList {YearReport::monthName(month.first)} + YearReport::figures(month)
            + QStringList {YearReport::monthNotes(month, m_today).join(QStringLiteral(", "))};
    }
    return QStringList {QStringLiteral("Jahr %1").arg(m_year)} + YearReport::figures(total)
        + QStringList {YearReport::yearNotes(total, m_today).join(QStringLiteral(", "))};
}

QVariant AccountModel::cell(int row, int column, int role) const
{
    if (role == KeyRole)
        return row;
    const bool yearRow = row == rows() - 1;
    if (role == Qt::FontRole && (yearRow || row == 0)) {
        QFont font;
        font.setBold(yearRow);
        font.setItalic(row == 0);
        return font;
    }
    // A month before the account's start or after the last working day counts nothing: its
    // figures stay empty, and the row looks and says so.
    const int months = m_of ? static_cast<int>(m_of->account.months.size()) : 0;
    if ((role == Qt::ForegroundRole || role == Qt::ToolTipRole) && row >= 1 && row <= months) {
        const AccountSpan span = m_of->account.months.at(static_cast<std::size_t>(row - 1)).span;
        if (span != AccountSpan::Within) {
            if (role == Qt::ForegroundRole)
                return QBrush(QColor(0x80, 0x80, 0x80));
            return span == AccountSpan::BeforeStart
                ? QStringLiteral("Vor Kontobeginn: der Monat zählt nicht im Konto")
                : QStringLiteral("Nach dem letzten Arbeitstag: der Monat zählt nicht im Konto");
        }
    }
    // The first column (names) and the last (notes) keep the default alignment.
    if (role == Qt::TextAlignmentRole && column > 0 && column < YearReport::columns().size() - 1)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    return rowTexts(row).value(column);
}
