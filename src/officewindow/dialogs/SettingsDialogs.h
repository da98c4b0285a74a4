#pragma once

#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/BreakRules.h"
#include "office/accountdb/CompanySettings.h"
#include "office/accountdb/PayrollSettings.h"
#include "office/employees/Employees.h"
#include "officewindow/dialogs/ChangeDialog.h"

#include <QDate>
#include <QTimeEdit>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;

// The dialogs on what the office sets for the working-time account: the company's state and
// name, its own holidays, an employee's contracted hours, vacation and opening balance, and
// absences. Each makes the change the admin command makes, with the same checks; where the
// command line gives a reason of its own when none is given, the dialog proposes it.

// "Firma": the state whose public holidays count, and the name on the timesheets
// (CompanyChanges::setState, setCompanyName), with the company's time zone beside them, and
// from a year on the rest's expiry and the local holidays of the company's place
// (setVacationExpiry, setLocalHolidays). The library keeps no company without a state once one
// is set, so "kein Bundesland" is only shown while none is. The local holidays offered are
// those of the state the dialog opened with; they are set only while that state stays chosen.
class CompanyDialog : public ChangeDialog
{
    Q_OBJECT

public:
    // The rules so far, and the year the dialog proposes to change them from; the inputs
    // show what holds in the year chosen, and a change is one from what holds there.
    struct YearRules
    {
        int year = 0;
        std::vector<VacationExpiry> expiry;
        LocalHolidayChoice local;
    };

    // timeZone is the company's ("Europe/Berlin"), shown only: IT changes it.
    CompanyDialog(const std::optional<FederalState> &state, const QString &name,
                  const QString &timeZone, const YearRules &rules, QWidget *parent = nullptr);

    QComboBox *stateBox() const { return m_state; }
    QLineEdit *nameEdit() const { return m_name; }

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    std::optional<FederalState> chosenState() const;
    // The expiry typed: a day, none ("keiner"), or not one of them (nullopt outside).
    std::optional<std::optional<DayOfYear>> chosenExpiry() const;
    std::vector<LocalHoliday> chosenLocal() const;
    bool expiryChanged() const;
    bool localChanged() const;
    // Shows what holds in the year chosen.
    void showYear();

    std::optional<FederalState> m_stateBefore;
    QString m_nameBefore;
    YearRules m_rulesBefore;
    QComboBox *m_state;
    QLineEdit *m_name;
    QSpinBox *m_fromYear;
    QLineEdit *m_expiry;
    std::vector<std::pair<LocalHoliday, QCheckBox *>> m_local;
};

// "Lohnarten": the DATEV consultant's and client's numbers and the wage type of each figure
// the payroll files carry (PayrollSettings::change), one input each; an empty input takes a
// setting away. Only what was changed is stored, in one transaction with the reason.
class WageTypesDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit WageTypesDialog(const PayrollSettings::Values &values, QWidget *parent = nullptr);

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    QVector<PayrollSettings::Change> changes() const;

    // The stored key, its value before and its input.
    struct Input
    {
        QString key;
        QString before;
        QLineEdit *edit;
    };
    QVector<Input> m_inputs;
};

// "Feiertag hinzufügen": a day off of the company's own (CompanyChanges::addHoliday).
class HolidayAddDialog : public ChangeDialog
{
    Q_OBJECT

public:
    HolidayAddDialog(const QDate &proposed, QWidget *parent = nullptr);

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    QDateEdit *m_date;
    QLineEdit *m_name;
    QCheckBox *m_half;
    QCheckBox *m_yearly; // every year from the date's on (CompanyChanges::addYearlyHoliday)
};

// "Feiertag löschen": a company holiday taken away (CompanyChanges::deleteHoliday); one of
// every year ends with the year shown, the years before keep it
// (CompanyChanges::endYearlyHoliday).
class HolidayDeleteDialog : public ChangeDialog
{
    Q_OBJECT

public:
    HolidayDeleteDialog(const CompanySettings::HolidayOfYear &holiday, QWidget *parent = nullptr);

protected:
    Change change() const override;

private:
    QDate m_date;
    bool m_yearly;
};

// "Sollstunden": the entries so far, and a new one from a day on: hours a week and the
// workdays (AccountChanges::setHours). An entry the same as the one in force on its day
// would change nothing and cannot be saved.
class HoursDialog : public ChangeDialog
{
    Q_OBJECT

public:
    HoursDialog(const Employee &employee, std::vector<ContractHours> contracts,
                const QDate &proposed, QWidget *parent = nullptr);

    // Monday first.
    const QList<QCheckBox *> &workdayBoxes() const { return m_days; }

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    Workdays workdays() const;

    Employee m_employee;
    std::vector<ContractHours> m_contracts; // by the day they are valid from
    QDateEdit *m_from;
    QLineEdit *m_hours;
    QList<QCheckBox *> m_days;
};

// "Pausenregel": the entries so far of the company or of one employee, and a new one from a
// day on: no deduction, the statutory one, a fixed break of minutes or, for an employee, the
// company's again (BreakRuleChanges).
class BreakRuleDialog : public ChangeDialog
{
    Q_OBJECT

public:
    // Without an employee, the company's rule.
    BreakRuleDialog(std::optional<Employee> employee, std::vector<BreakRuleEntry> entries,
                    const QDate &proposed, QWidget *parent = nullptr);

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    BreakRule rule() const;

    std::optional<Employee> m_employee;
    QDateEdit *m_from;
    QComboBox *m_kind;
    QSpinBox *m_minutes;
};

// "Urlaub": the entitlements by year, and the one of a year in whole or half days
// (AccountChanges::setVacation); the year's entitlement as recorded cannot be saved again.
class VacationDialog : public ChangeDialog
{
    Q_OBJECT

public:
    VacationDialog(const Employee &employee, std::vector<VacationEntitlement> entitlements,
                   int proposedYear, QWidget *parent = nullptr);

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    Employee m_employee;
    std::vector<VacationEntitlement> m_entitlements;
    QSpinBox *m_year;
    QLineEdit *m_days;
};

// "Anfangssaldo": the one recorded, and a new one: the account's first day and its balance,
// which may be negative, and the start year's vacation: days taken before that day and the
// rest carried from the year before, empty for none (AccountChanges::setBalance); the one
// recorded cannot be saved again.
class BalanceDialog : public ChangeDialog
{
    Q_OBJECT

public:
    BalanceDialog(const Employee &employee, const std::optional<OpeningBalance> &opening,
                  const QDate &proposed, QWidget *parent = nullptr);

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    Employee m_employee;
    std::optional<OpeningBalance> m_opening;
    QDateEdit *m_from;
    QLineEdit *m_hours;
    QLineEdit *m_vacationTaken;
    QLineEdit *m_vacationRest;
};

// "Abwesenheit eintragen": an employee's absence from one day to another, of a kind, whole or
// half days (AccountChanges::addAbsence). The reason is the absence's and the audit trail's,
// as absence add --reason takes it. Days on which the employee has records are no refusal;
// notes() says them once the absence is stored.
class AbsenceAddDialog : public ChangeDialog
{
    Q_OBJECT

public:
    // employees to choose from, the one with the ID chosen proposed (else the first).
    AbsenceAddDialog(const QVector<Employee> &employees, std::optional<int> chosen,
                     const QDate &proposed, QWidget *parent = nullptr);

    // After the change was stored: the library's note on each day with records.
    QStringList notes() const;

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    // What the kind allows: by the day, by the hour, or either (Berufsschule).
    void followKind();

    QVector<Employee> m_employees;
    QComboBox *m_employee;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_kind;
    QCheckBox *m_half;
    // An absence by the hour on the first day: from a time to a time.
    QCheckBox *m_byHours;
    QTimeEdit *m_timeFrom;
    QTimeEdit *m_timeTo;
    // Filled on the worker's thread by the change, read once it is done.
    std::shared_ptr<QStringList> m_notes;
};

// "Abwesenheit löschen": an absence deleted; its values stay in the audit trail
// (AccountChanges::deleteAbsence).
class AbsenceDeleteDialog : public ChangeDialog
{
    Q_OBJECT

public:
    AbsenceDeleteDialog(const AbsenceEntry &absence, const Employee &employee,
                        QWidget *parent = nullptr);

protected:
    Change change() const override;

private:
    int m_id;
};
