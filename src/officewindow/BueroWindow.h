#pragma once

#include "data/DatabaseConnection.h"
#include "office/common/ChangeContext.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"
#include "office/records/ZeitenRecord.h"
#include "office/reports/ReportFiles.h"
#include "officewindow/dialogs/ChangeDialog.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

class AbsencesPage;
struct AccountInput;
class AccountPage;
class BueroPrompts;
class EmployeesPage;
class HolidaysDialog;
class HistoryPage;
class MonthPage;
class OfficeWorker;
class QAction;
class QLabel;
class QProgressBar;
class QTabWidget;
class TodayPage;
struct OpenResult;

// The office window "Zeiterfassung – Büro": the views Heute, Monat, Verlauf and Mitarbeiter
// over the office library, the actions on records and employees, and the exports. It only
// wires: every query and every change is the office library's, run on the OfficeWorker's
// thread, and whatever the library refuses is shown as it says it.
class BueroWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum class Page { Today, Month, History, Employees, Account, Absences };

    // context names who changes records, and when, for the audit trail.
    BueroWindow(BueroPrompts &prompts, const ChangeContext &context, QWidget *parent = nullptr);
    ~BueroWindow() override;

    // Connects to the database the configuration file names and shows the views. Where the
    // configured role may only book (the clock's), the office's role and its password are
    // asked for. When there is nothing to work with, the reason is shown and gaveUp()
    // follows.
    void start(const DatabaseTarget &target);

    void showPage(Page page);
    Page page() const;
    // Loads again what the window shows (F5, and coming back to the window).
    void refresh();

    TodayPage *todayPage() const { return m_today; }
    MonthPage *monthPage() const { return m_month; }
    HistoryPage *historyPage() const { return m_history; }
    EmployeesPage *employeesPage() const { return m_employees; }
    AccountPage *accountPage() const { return m_account; }
    AbsencesPage *absencesPage() const { return m_absences; }
    // "Feiertage" while it is open.
    HolidaysDialog *holidaysDialog() const;
    OfficeWorker &worker() const { return *m_worker; }

    // Exports the month shown, for everyone with records or for the employee shown only.
    void exportMonth(ReportFiles::Format format, bool employeeOnly);

signals:
    // Connected with the office's rights; the views are being loaded.
    void ready();
    void todayShown();
    void monthShown();
    void historyShown();
    void employeesShown();
    void absencesShown();
    void holidaysShown();
    // A change was stored and the views are being loaded again.
    void changeStored();
    // An export was written.
    void exported(const QString &path);
    // The year's account was shown on "Konto".
    void accountShown();
    // There is nothing to work with; the reason has been shown.
    void gaveUp();

protected:
    void changeEvent(QEvent *event) override;

private:
    // A load that may be asked for again while it runs: it then runs once more at its end,
    // with the choice of that moment, and the outdated result is not shown.
    struct Load
    {
        bool running = false;
        bool again = false;
    };
    struct RecordChoice
    {
        ZeitenRecord record;
        Employee employee;
    };
    struct HistoryScope
    {
        enum Kind { None, Record, Month } kind = None;
        int recordId = 0;
        Employee employee;
        QDate month;
    };

    // An action of the window named name, with its shortcuts working wherever the focus is in
    // the window, triggering slot when given.
    QAction *windowAction(const QString &name, const QString &text, const QList<QKeySequence> &keys,
                          void (BueroWindow::*slot)() = nullptr);
    void makeActions();
    void makeMenus();
    void connectTo(const DatabaseTarget &target);
    void connected(const OpenResult &result);
    void giveUp(const QString &message);
    void focusPage();

    void loadToday();
    void loadMonth();
    void loadHistory();
    void loadEmployees();
    void loadShownPage();
    // Whether load runs already; it then runs once more at its end, with the choice of
    // that moment, and the caller leaves it to that.
    bool runsAlready(Load &load);
    // Runs work for load: show gets the result, failed the message, unless the load was asked
    // for again meanwhile (again runs in their place).
    template<class Result>
    void fetchFor(Load &load, void (BueroWindow::*again)(),
                  std::function<Result(const QSqlDatabase &db)> work,
                  std::function<void(const Result &)> show,
                  std::function<void(const QString &message)> failed);
    // Ends a load; true when it must run again, and its result is not to be shown.
    bool finish(Load &load, void (BueroWindow::*again)());
    void loadFailed(const QString &message);

    std::optional<RecordChoice> currentRecord() const;
    void updateActions();
    void closeRecord();
    void correctRecord();
    void addRecord();
    void splitRecord();
    void deleteRecord();
    void activateRecord();
    void showRecordHistory();
    void showMonthHistory();
    void addEmployee();
    // The employee chosen on "Mitarbeiter", as it was loaded.
    std::optional<EmployeeRecord> currentEmployee() const;
    void renameEmployee();
    void changeLogon();
    void changeLeaving();
    void showEmployeeMonth();
    // The working-time account: "Konto", the payroll export and reopening a settled month.
    void loadAccount();
    void exportPayroll();
    void reopenMonth();
    // Runs the dialog's change when it asks to save; closes it and loads again once stored.
    void openChange(ChangeDialog *dialog);

    // What the office sets for the working-time account: the company, its holidays, the
    // chosen employee's hours, vacation and opening balance, and the absences.
    void makeSettingsActions();
    // The company's day (CompanyDay.h): the running month and year, the day proposed for
    // changes, and whether a month has begun count from it.
    QDate companyToday() const;
    void editCompany();
    void showHolidays();
    void loadHolidays();
    void addHoliday();
    void deleteHoliday();
    // Opens the dialog made for the employee chosen on "Mitarbeiter" from the account
    // settings stored for them now.
    void editAccountSettings(
        std::function<ChangeDialog *(const Employee &employee, const AccountInput &input)> dialog);
    void editHours();
    void editVacation();
    void editBalance();
    void loadAbsences();
    void addAbsence();
    void deleteAbsence();

    BueroPrompts &m_prompts;
    ChangeContext m_context;
    std::unique_ptr<OfficeWorker> m_worker;
    bool m_ready = false;
    QTimeZone m_zone;
    // [uhr] nachtschicht of the configuration file: who is in, as its clocks count it.
    int m_nachtschicht = 0;

    QTabWidget *m_tabs = nullptr;
    TodayPage *m_today = nullptr;
    MonthPage *m_month = nullptr;
    HistoryPage *m_history = nullptr;
    EmployeesPage *m_employees = nullptr;
    AccountPage *m_account = nullptr;
    AbsencesPage *m_absences = nullptr;
    QPointer<HolidaysDialog> m_holidays;
    QLabel *m_connection = nullptr;
    QProgressBar *m_busy = nullptr;

    Load m_todayLoad;
    Load m_monthLoad;
    Load m_historyLoad;
    Load m_employeesLoad;
    Load m_accountLoad;
    Load m_absencesLoad;
    Load m_holidaysLoad;
    HistoryScope m_historyScope;
    // Whether the window lost the focus to another program (not to a box of its own).
    bool m_away = false;
    QString m_exportDirectory;

    QAction *m_refreshAction = nullptr;
    QAction *m_quitAction = nullptr;
    QList<QAction *> m_pageActions;
    QAction *m_previousAction = nullptr;
    QAction *m_nextAction = nullptr;
    QAction *m_closeAction = nullptr;
    QAction *m_correctAction = nullptr;
    QAction *m_addRecordAction = nullptr;
    QAction *m_splitAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_recordHistoryAction = nullptr;
    QAction *m_monthHistoryAction = nullptr;
    QAction *m_exportCsvAction = nullptr;
    QAction *m_exportPdfAction = nullptr;
    QAction *m_exportEmployeeCsvAction = nullptr;
    QAction *m_exportEmployeePdfAction = nullptr;
    QAction *m_addEmployeeAction = nullptr;
    QAction *m_renameAction = nullptr;
    QAction *m_logonAction = nullptr;
    QAction *m_leaveAction = nullptr;
    QAction *m_employeeMonthAction = nullptr;
    QAction *m_payrollAction = nullptr;
    QAction *m_reopenAction = nullptr;
    QAction *m_companyAction = nullptr;
    QAction *m_holidaysAction = nullptr;
    QAction *m_hoursAction = nullptr;
    QAction *m_vacationAction = nullptr;
    QAction *m_balanceAction = nullptr;
    QAction *m_addAbsenceAction = nullptr;
    QAction *m_deleteAbsenceAction = nullptr;
};
