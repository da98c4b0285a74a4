#pragma once

#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/CompanySettings.h"
#include "office/employees/Employees.h"
#include "officewindow/models/BueroTableModel.h"

#include <QHash>
#include <QVector>

#include <optional>
#include <vector>

// The free days of a year for "Feiertage", as holiday list shows them: the public holidays
// of the company's state and the company's own, by date.
class HolidaysModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Datum, Name, Art };

    explicit HolidaysModel(QObject *parent = nullptr);

    void setHolidays(const std::vector<CompanySettings::HolidayOfYear> &days,
                     const std::optional<FederalState> &state);
    const CompanySettings::HolidayOfYear &holiday(int row) const { return m_days.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_days.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    std::vector<CompanySettings::HolidayOfYear> m_days;
    std::optional<FederalState> m_state;
};

// The absences for "Abwesenheiten", as absence list shows them, by employee and day; the
// key of a row is the absence's ID.
class AbsencesModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Id, Logon, Name, Von, Bis, Art, Halb, Grund };

    explicit AbsencesModel(QObject *parent = nullptr);

    // employees names those the absences belong to, by ID.
    void setAbsences(const QVector<AbsenceEntry> &absences, const QHash<int, Employee> &employees);
    const AbsenceEntry &absence(int row) const { return m_absences.at(row); }
    // The employee of an absence; an empty one (ID 0) where none has its ID.
    Employee employeeOf(const AbsenceEntry &entry) const { return m_employees.value(entry.maid); }

protected:
    int rows() const override { return static_cast<int>(m_absences.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    QVector<AbsenceEntry> m_absences;
    QHash<int, Employee> m_employees;
};
