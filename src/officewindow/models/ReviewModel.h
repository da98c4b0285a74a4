#pragma once

#include "office/reports/MonthReview.h"
#include "officewindow/models/BueroTableModel.h"

#include <QDate>

#include <optional>
#include <vector>

// The month-end review for "Monatsabschluss", as `review` lists it: a row per employee with
// the month's figures and the number of notes, and below it a row per note with its day.
class ReviewModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Day, Soll, Ist, Saldo, Balance, Vacation, Sick, Notes };

    explicit ReviewModel(QObject *parent = nullptr);

    void setReview(const MonthReviewData &review);
    void clear();
    const MonthReviewData &review() const { return m_review; }

    // Where a row leads to on "Monat": its employee and day (a note's day; for the employee
    // or a note of the whole month, the first day with a note, otherwise the month's first).
    struct Target
    {
        Employee employee;
        QDate day;
    };
    std::optional<Target> target(int row) const;
    // Whether the row is a note's (not an employee's).
    bool isNote(int row) const;

protected:
    int rows() const override;
    QVariant cell(int row, int column, int role) const override;

private:
    struct Row
    {
        std::size_t entry;
        int note; // -1: the employee's row
    };

    MonthReviewData m_review;
    std::vector<Row> m_rows;
};
