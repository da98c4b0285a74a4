#pragma once

#include "office/reports/MonthSheet.h"
#include "officewindow/widgets/EmployeeBox.h"

#include <QDate>
#include <QVector>
#include <QWidget>

#include <optional>

class DayRecordsModel;
class MonthModel;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;

// "Monat": one employee's month, a row per day with the totals below, and the records of
// the selected day, which the window's actions correct. The page only shows: the window
// loads the month whenever the employee or the month is changed here.
class MonthPage : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        QAction *previous;
        QAction *next;
        QList<QAction *> record; // the buttons below the day's records
    };

    explicit MonthPage(const Actions &actions, QWidget *parent = nullptr);

    // The employees to choose from; the one chosen stays chosen where it is still there,
    // otherwise the first is.
    void setEmployees(const QVector<Employee> &employees);
    std::optional<Employee> employee() const;
    void chooseEmployee(int id);

    QDate month() const; // first day
    void setMonth(const QDate &month);
    void stepMonth(int months);

    // Shows a month as loaded, keeping the selected day and record where they are still there.
    void showSheet(const MonthSheet &sheet);
    // Whether the sheet shown is the employee's and month chosen.
    bool showsChoice() const;
    const MonthSheet &sheet() const;

    std::optional<SheetDay> selectedDay() const;
    std::optional<ZeitenRecord> selectedRecord() const;
    void selectDay(const QDate &date);

    QComboBox *employeeBox() const { return m_employee; }
    QDateEdit *monthEdit() const { return m_month; }
    QTableView *daysView() const { return m_daysView; }
    QTableView *recordsView() const { return m_recordsView; }

signals:
    // The employee or the month was changed: the window loads the month.
    void choiceChanged();
    void selectionChanged();
    // Enter or a double click on a record.
    void recordActivated();

private:
    void showDay();
    void showTotals();

    MonthModel *m_days;
    DayRecordsModel *m_records;
    EmployeeBox *m_employee;
    QDateEdit *m_month;
    QLabel *m_title;
    QTableView *m_daysView;
    QLabel *m_totals;
    QLabel *m_dayHeading;
    QTableView *m_recordsView;
};
