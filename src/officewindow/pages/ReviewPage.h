#pragma once

#include "office/employees/Employees.h"
#include "office/reports/MonthReview.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/pages/OfficePage.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QTableView;
class ReviewModel;

// "Monatsabschluss": every employee's month with what to settle before payroll, as `review`
// lists it (MonthReview). The month is the one chosen on "Monat", so that a note leads to
// its day there: Enter or a double-click on a row asks the window to show the employee's day
// on "Monat". Loaded while the page is shown, and whenever the month changes then.
class ReviewPage : public OfficePage
{
    Q_OBJECT

public:
    // previous and next are the window's, which step the month of "Monat"; month gives it.
    ReviewPage(OfficeSession &session, QAction *previous, QAction *next,
               std::function<QDate()> month, QWidget *parent = nullptr);

    void load() override;
    QWidget *firstControl() const override;

    void showReview(const MonthReviewData &review);
    void showFailure(const QString &message);
    // Whether what is shown is the month chosen.
    bool showsChoice() const;

    QTableView *view() const { return m_view; }
    QLabel *summary() const { return m_summary; }

signals:
    // The day of a note (or the employee's month) on "Monat".
    void dayRequested(const Employee &employee, const QDate &day);

private:
    void open(const QModelIndex &index);

    ReviewModel *m_model;
    QLabel *m_title;
    QLabel *m_summary;
    QTableView *m_view;
    std::function<QDate()> m_month;
    QDate m_shown;
    Reload m_reload;
};
