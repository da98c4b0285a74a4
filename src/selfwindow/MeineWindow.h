#pragma once

#include "selfwindow/OwnTimes.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class MeinePrompts;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Zeiterfassung – Meine Zeiten": the employee's today, month, account, absences and
// requests, read-only; a copy of the data, a correction asked for, the PIN changed. The
// views show what OwnTimes reads; each tab reads when it is first shown, so that the window
// opens with today and the month alone.
class MeineWindow : public QMainWindow
{
    Q_OBJECT

public:
    struct Seams
    {
        std::function<QDateTime()> now; // the machine's wall clock, as the clock books it
        QDate today; // the company's day at the start
        bool usesPin = false;
    };

    MeineWindow(OwnTimes &times, MeinePrompts &prompts, const Seams &seams,
                QWidget *parent = nullptr);

    // Shows the month of this day in "Monat".
    void showMonth(const QDate &month);

private:
    void build();
    void showToday();
    void tabShown(int index);
    void showAccount();
    void showAbsences();
    void showRequests();
    void saveTimesheet();
    void saveCopy(bool pdf);
    void askCorrection(std::optional<int> openRecord = std::nullopt);
    void changePin();
    // Runs a step and shows its failure; whether it ran to its end.
    bool attempt(const std::function<void()> &step);

    OwnTimes &m_times;
    MeinePrompts &m_prompts;
    Seams m_seams;
    std::optional<MonthSheet> m_sheet;
    std::optional<OwnAccount> m_account;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_todayState = nullptr;
    QLabel *m_todayCounted = nullptr;
    QTableWidget *m_todayTable = nullptr;
    QLabel *m_todayMonth = nullptr;
    QPushButton *m_todayAsk = nullptr;
    std::optional<int> m_blocking; // the open record that keeps the clock from booking
    QDateEdit *m_month = nullptr;
    QTableWidget *m_monthTable = nullptr;
    QLabel *m_monthTotals = nullptr;
    QTableWidget *m_accountTable = nullptr;
    QLabel *m_accountNote = nullptr;
    QTableWidget *m_absencesTable = nullptr;
    QTableWidget *m_requestsTable = nullptr;
    bool m_accountShown = false;
    bool m_absencesShown = false;
};
