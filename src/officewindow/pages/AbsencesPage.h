#pragma once

#include "office/accountdb/AccountSettings.h"
#include "office/employees/Employees.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/pages/OfficePage.h"

#include <QVector>
#include <QWidget>

#include <optional>

class AbsencesModel;
class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;

// "Abwesenheiten": the absences of one employee, or of all, that reach into a year, as absence
// list shows them, with what the office enters (Insert) and deletes (Delete). They are loaded
// again while the page is shown, whenever the employee or the year is changed here.
class AbsencesPage : public OfficePage
{
    Q_OBJECT

public:
    explicit AbsencesPage(OfficeSession &session, QWidget *parent = nullptr);

    void load() override;
    QWidget *firstControl() const override;
    bool step(int by) override;
    void updateActions() override;

    // "Abwesenheit eintragen…" and "Abwesenheit löschen…".
    QAction *addAction() const { return m_add; }
    QAction *deleteAction() const { return m_delete; }

    // The employees to choose from after "Alle"; the one chosen stays chosen where it is still
    // there, otherwise all are.
    void setEmployees(const QVector<Employee> &employees);
    const QVector<Employee> &employees() const { return m_employees; }
    // The employee chosen; none for all.
    std::optional<int> employee() const;
    void chooseEmployee(std::optional<int> id);

    int year() const;
    void setYear(int year);
    void stepYear(int years);

    // Shows the absences as loaded for year and employee; keeps the selected one where it
    // is still there.
    void showAbsences(int year, std::optional<int> employee, const QVector<AbsenceEntry> &absences);
    // Whether what is shown is the employee's and year chosen.
    bool showsChoice() const;
    std::optional<AbsenceEntry> selected() const;
    // The employee of an absence shown (an empty one where none has its ID).
    Employee employeeOf(const AbsenceEntry &entry) const;
    void select(int id);

    // What the office is told about the absence it entered last ("Hinweis: …"); empty: nothing.
    void setNotes(const QStringList &notes);

    QComboBox *employeeBox() const { return m_employee; }
    QSpinBox *yearBox() const { return m_year; }
    QTableView *view() const { return m_view; }
    QLabel *notes() const { return m_notes; }

private:
    void addAbsence();
    void deleteAbsence();

    AbsencesModel *m_model;
    QComboBox *m_employee;
    QSpinBox *m_year;
    QTableView *m_view;
    QLabel *m_notes;
    QVector<Employee> m_employees;
    int m_shownYear = 0;
    std::optional<int> m_shownEmployee;
    bool m_shown = false;
    QAction *m_add;
    QAction *m_delete;
    Reload m_reload;
};
