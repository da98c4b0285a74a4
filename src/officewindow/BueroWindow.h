#pragma once

#include "data/DatabaseConnection.h"
#include "office/common/ChangeContext.h"

#include <QList>
#include <QMainWindow>

#include <memory>
#include <vector>

class AbsencesPage;
class AccountPage;
class BueroPrompts;
class EmployeesPage;
class ExportActions;
class HistoryPage;
class HolidaysDialog;
class MonthPage;
class OfficePage;
class OfficeSession;
class OfficeWorker;
class QAction;
class QLabel;
class QProgressBar;
class QTabWidget;
class RecordActions;
class ReviewPage;
class SettingsActions;
class TodayPage;
struct OpenResult;

// The office window "Zeiterfassung – Büro": the pages Heute, Monat, Verlauf, Mitarbeiter,
// Konto and Abwesenheiten over the office library, the menus, the status bar and the
// refresh. The pages own their actions, their loading and their choice; the window builds
// them from one table, puts their actions into the menus and tells them when they are shown
// and when to load again. Every query and every change is the office library's, run on the
// worker's thread, and whatever the library refuses is shown as it says it.
class BueroWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum class Page { Today, Month, History, Employees, Account, Absences, Review };

    // context names who changes records, and when, for the audit trail.
    BueroWindow(BueroPrompts &prompts, const ChangeContext &context, QWidget *parent = nullptr);
    ~BueroWindow() override;

    // Connects to the database the configuration file names and shows the pages. Where the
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
    ReviewPage *reviewPage() const { return m_review; }
    // "Feiertage" while it is open.
    HolidaysDialog *holidaysDialog() const;
    OfficeWorker &worker() const;

signals:
    // There is nothing to work with; the reason has been shown.
    void gaveUp();

protected:
    void changeEvent(QEvent *event) override;

private:
    // A page of the table, with the action that shows it.
    struct PageEntry
    {
        Page page;
        OfficePage *widget;
        QAction *action;
    };

    // An action of the window, with its keys working wherever the keyboard is in it.
    QAction *windowAction(const QString &name, const QString &text,
                          const QList<QKeySequence> &keys);
    void addPages();
    void makeActions();
    void makeMenus();
    void makeStatusBar();
    void connectTo(const DatabaseTarget &target);
    void connected(const OpenResult &result);
    void giveUp(const QString &message);

    OfficePage *current() const;
    // Tells the pages and the record actions which page is shown.
    void markCurrent();
    void pageShown();
    void loadShownPage();
    void updateActions();
    // Shows the history page with what it was just given to show.
    void showHistory();

    BueroPrompts &m_prompts;
    std::unique_ptr<OfficeSession> m_session;
    RecordActions *m_records = nullptr;
    ExportActions *m_exports = nullptr;
    SettingsActions *m_settings = nullptr;

    QTabWidget *m_tabs = nullptr;
    TodayPage *m_today = nullptr;
    MonthPage *m_month = nullptr;
    HistoryPage *m_history = nullptr;
    EmployeesPage *m_employees = nullptr;
    AccountPage *m_account = nullptr;
    AbsencesPage *m_absences = nullptr;
    ReviewPage *m_review = nullptr;
    std::vector<PageEntry> m_pages;
    QLabel *m_connection = nullptr;
    QProgressBar *m_busy = nullptr;
    // Whether the window lost the focus to another program (not to a box of its own).
    bool m_away = false;

    QAction *m_refreshAction = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_previousAction = nullptr;
    QAction *m_nextAction = nullptr;
};
