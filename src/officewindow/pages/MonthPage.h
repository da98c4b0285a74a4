#pragma once

#include "office/reports/MonthSheet.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/pages/OfficePage.h"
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
class RecordActions;

// "Monat": one employee's month, a row per day with the totals below, and the records of
// the selected day, which the record actions correct and "Hinzufügen" adds to. The month is
// loaded again whenever the employee or the month is changed here.
class MonthPage : public OfficePage
{
    Q_OBJECT

public:
    // previous and next are the window's, which step the month here.
    MonthPage(OfficeSession &session, RecordActions &records, QAction *previous, QAction *next,
              QWidget *parent = nullptr);

    void load() override;
    QWidget *firstControl() const override;
    bool step(int by) override;
    std::optional<RecordChoice> chosenRecord() const override;
    void updateActions() override;

    // "Hinzufügen" (Insert): a whole record on the day chosen.
    QAction *addAction() const { return m_add; }
    // "Verlauf des Monats" (Ctrl+Shift+H): the office's changes of the month chosen, from
    // anywhere in the window.
    QAction *historyAction() const { return m_history; }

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
    // Why the month shown refuses changes of its records (it is settled); empty otherwise.
    QString refusal() const;

    std::optional<SheetDay> selectedDay() const;
    std::optional<ZeitenRecord> selectedRecord() const;
    void selectDay(const QDate &date);
    // Chooses the employee and the month of the day, and the day once the month is there
    // ("Monatsabschluss" leads here).
    void openDay(int employeeId, const QDate &date);

    QComboBox *employeeBox() const { return m_employee; }
    QDateEdit *monthEdit() const { return m_month; }
    QTableView *daysView() const { return m_daysView; }
    QTableView *recordsView() const { return m_recordsView; }

signals:
    // "Verlauf des Monats": the window shows the office's changes of the month.
    void historyRequested(const Employee &employee, const QDate &month);

private:
    void showDay();
    void showTotals();
    void addRecord();

    MonthModel *m_days;
    DayRecordsModel *m_records;
    EmployeeBox *m_employee;
    QDateEdit *m_month;
    QLabel *m_title;
    QLabel *m_settled;
    QTableView *m_daysView;
    QLabel *m_totals;
    QLabel *m_dayHeading;
    QTableView *m_recordsView;
    QAction *m_add;
    QAction *m_history;
    Reload m_reload;
    // The day openDay asked for, until its month is shown.
    int m_wantedEmployee = 0;
    QDate m_wantedDay;
};
