// Measurements of the office window behind bench/run; prints tab-separated rows.
//
//   ze-bench-buero fill DB [PASSWORD]   makes DB (an SQLite file to create or an empty
//                                       PostgreSQL database) with 500 employees and 1,000,000
//                                       Zeiten rows up to yesterday, a few open records,
//                                       and everyone's working-time account from the first
//                                       record on (Bavaria, 40 hours Monday to Friday)
//   ze-bench-buero start INI [LAUNCHED] the office window as the program starts it, on the
//                                       page "Monat"; ends once the month of the first
//                                       employee has been painted. Prints the moments (ms
//                                       since LAUNCHED, the caller's "date +%s%N" just before
//                                       the start, or since main() began) at which it was
//                                       connected, "Heute" was shown and the month painted.
//   ze-bench-buero switch INI [N]       then N times the next or previous month, and N times
//                                       another employee: ms from the key to the new month
//                                       painted, median and worst
//   ze-bench-buero review INI [N]       once the month is painted, "Monatsabschluss" of the
//                                       running month: ms from showing the page to the review
//                                       of all employees painted, then N times the previous or
//                                       next month there, median and worst
//
// Nothing here asserts a time: the figures go to bench/README.md.

#include "BenchFill.h"
#include "data/Configuration.h"
#include "data/ConfigurationFile.h"
#include "data/Database.h"
#include "data/DatabaseConnection.h"
#include "data/Failure.h"
#include "officewindow/BueroWindow.h"
#include "officewindow/QtPrompts.h"
#include "officewindow/pages/MonthPage.h"
#include "officewindow/pages/ReviewPage.h"
#include "officewindow/pages/TodayPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <time.h>

namespace {

const int employees = 500;
const int rows = 1000000;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// When the process was launched, in ns of the real-time clock: given by the caller (date
// +%s%N just before it started the program), or the moment main() began.
qint64 launched = 0;

qint64 realTimeNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Milliseconds since the launch.
double sinceProcessStart()
{
    return double(realTimeNs() - launched) / 1e6;
}

void exec(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw Failure(statement.left(80) + QStringLiteral(": ")
                      + Database::engineMessage(query.lastError()));
}

int fill(const QString &main, const QByteArray &password)
{
    Database::initialise(QStringLiteral("bench-init"), main, password,
                         QStringLiteral("Europe/Berlin"));
    {
        QSqlDatabase db = Database::open(QStringLiteral("bench-fill"), main, password, {});
        exec(db,
             QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                            "where i < %1) insert into Mitarbeiter (Vorname, Nachname, logon) "
                            "select 'Vorname' || i, 'Nachname' || i, 'ma' || i from n")
                 .arg(employees));
        // Every employee has two records a day (08:00-12:00, 12:30-16:30), the last of them
        // yesterday: 2,000 each, going back 1,000 days.
        const qint64 yesterday = QDate(1899, 12, 30).daysTo(QDate::currentDate()) - 1;
        fillWithoutTrail(db, [&] {
            exec(db,
                 QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n "
                                "where i < %1) "
                                "insert into Zeiten (MAid, Anwesend, Zeitkommt, Zeitgeht, "
                                "KorrekturKommt, Korrekturgeht) "
                                "select 1 + i % %2, false, "
                                "%3 - (%4 - i / %2) / 2 + (case when (i / %2) % 2 = 0 "
                                "then 480 else 750 end) / 1440.0, "
                                "%3 - (%4 - i / %2) / 2 + (case when (i / %2) % 2 = 0 "
                                "then 720 else 990 end) / 1440.0, 0, 0 from n")
                     .arg(rows - 1)
                     .arg(employees)
                     .arg(yesterday)
                     .arg(rows / employees - 1));
        });
        // Every tenth employee forgot yesterday's departure: the clock is blocked for them.
        exec(db,
             QStringLiteral("update Zeiten set Anwesend=true, Zeitgeht=null where ID in "
                            "(select max(ID) from Zeiten where MAid % 10 = 1 group by MAid)"));
        // The working-time account: Bavaria's holidays, 40 hours a week Monday to Friday from
        // the first record on and 30 days of vacation a year, so that every month shown
        // counts the balance carried from the account's start, nearly three years before.
        exec(db,
             QStringLiteral("insert into Einstellungen (Schluessel, Wert) values "
                            "('Bundesland', 'BY')"));
        exec(db,
             QStringLiteral("insert into Sollstunden (MAid, GueltigAb, Wochensekunden, "
                            "Arbeitstage) select ID, %1, 144000, 31 from Mitarbeiter")
                 .arg(yesterday - rows / employees / 2));
        const int year = QDate::currentDate().year();
        for (int y = year - 3; y <= year; ++y)
            exec(db,
                 QStringLiteral("insert into Urlaubsanspruch (MAid, Jahr, Halbtage) select ID, "
                                "%1, 60 from Mitarbeiter")
                     .arg(y));
        if (Database::engineOf(main) == Database::Engine::PostgreSQL)
            exec(db, QStringLiteral("analyze"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    QSqlDatabase::removeDatabase(QStringLiteral("bench-init"));
    return 0;
}

// Calls then() once the view has painted after now.
void afterPaint(QWidget *view, const std::function<void()> &then)
{
    struct Watcher : QObject
    {
        std::function<void()> then;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                // After the paint, not inside it.
                QTimer::singleShot(0, this, [this] {
                    then();
                    deleteLater();
                });
            }
            return false;
        }
    };
    auto *watcher = new Watcher;
    watcher->then = then;
    view->installEventFilter(watcher);
    view->update();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int run(const QString &ini, int switches)
{
    const DatabaseTarget target = DatabaseTarget::fromConfiguration(ini);
    QtPrompts prompts;
    BueroWindow window(prompts, systemChangeContext(QStringLiteral("ze-bench-buero")));
    MonthPage &page = *window.monthPage();
    QWidget *days = page.daysView()->viewport();
    double connected = -1;
    double today = -1;
    // Connected with the office's rights: the pages take input.
    QWidget *pages = window.centralWidget();
    struct EnabledWatcher : QObject
    {
        std::function<void()> then;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::EnabledChange
                && static_cast<QWidget *>(watched)->isEnabled())
                then();
            return false;
        }
    } enabled;
    enabled.then = [&] {
        if (connected < 0)
            connected = sinceProcessStart();
    };
    pages->installEventFilter(&enabled);
    // "Heute" shown: its open records loaded.
    QObject::connect(window.todayPage()->openView()->model(), &QAbstractItemModel::modelReset, [&] {
        if (today < 0)
            today = sinceProcessStart();
    });
    QObject::connect(&window, &BueroWindow::gaveUp, [] { QCoreApplication::exit(1); });

    std::vector<double> months;
    std::vector<double> people;
    QElapsedTimer timer;
    int step = 0;
    std::function<void()> next;
    next = [&] {
        if (step >= 2 * switches) {
            QCoreApplication::exit(0);
            return;
        }
        timer.start();
        if (step < switches) {
            window
                .findChild<QAction *>(step % 2 == 0 ? QStringLiteral("NaechsterMonat")
                                                    : QStringLiteral("VorherigerMonat"))
                ->trigger();
        } else {
            QComboBox *box = page.employeeBox();
            box->setCurrentIndex((box->currentIndex() + 37) % box->count());
        }
    };
    bool first = true;
    // The month loaded: its days' table is reset with it.
    QObject::connect(page.daysView()->model(), &QAbstractItemModel::modelReset, [&] {
        afterPaint(days, [&] {
            if (first) {
                first = false;
                say(QStringLiteral("connected\t%1").arg(connected, 0, 'f', 1));
                say(QStringLiteral("today\t%1").arg(today, 0, 'f', 1));
                say(QStringLiteral("month\t%1").arg(sinceProcessStart(), 0, 'f', 1));
                if (switches == 0) {
                    QCoreApplication::exit(0);
                    return;
                }
            } else {
                (step < switches ? months : people).push_back(double(timer.nsecsElapsed()) / 1e6);
                ++step;
            }
            next();
        });
    });
    window.showPage(BueroWindow::Page::Month);
    window.show();
    window.start(target);
    const int status = QApplication::exec();
    if (switches > 0) {
        say(QStringLiteral("month switch\t%1\t%2")
                .arg(median(months), 0, 'f', 1)
                .arg(*std::max_element(months.begin(), months.end()), 0, 'f', 1));
        say(QStringLiteral("employee switch\t%1\t%2")
                .arg(median(people), 0, 'f', 1)
                .arg(*std::max_element(people.begin(), people.end()), 0, 'f', 1));
    }
    return status;
}

// "Monatsabschluss" once the window shows its first month: opened, then stepped.
int review(const QString &ini, int steps)
{
    const DatabaseTarget target = DatabaseTarget::fromConfiguration(ini);
    QtPrompts prompts;
    BueroWindow window(prompts, systemChangeContext(QStringLiteral("ze-bench-buero")));
    MonthPage &month = *window.monthPage();
    ReviewPage &page = *window.reviewPage();
    QObject::connect(&window, &BueroWindow::gaveUp, [] { QCoreApplication::exit(1); });
    std::vector<double> times;
    QElapsedTimer timer;
    int step = -1;
    bool started = false;
    std::function<void()> next = [&] {
        if (step >= steps) {
            QCoreApplication::exit(0);
            return;
        }
        timer.start();
        if (step < 0)
            window.showPage(BueroWindow::Page::Review);
        else
            window
                .findChild<QAction *>(step % 2 == 0 ? QStringLiteral("VorherigerMonat")
                                                    : QStringLiteral("NaechsterMonat"))
                ->trigger();
    };
    QObject::connect(month.daysView()->model(), &QAbstractItemModel::modelReset, [&] {
        if (!started) {
            started = true;
            afterPaint(month.daysView()->viewport(), next);
        }
    });
    QObject::connect(page.view()->model(), &QAbstractItemModel::modelReset, [&] {
        afterPaint(page.view()->viewport(), [&] {
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            ++step;
            next();
        });
    });
    window.showPage(BueroWindow::Page::Month);
    window.show();
    window.start(target);
    const int status = QApplication::exec();
    if (!times.empty()) {
        say(QStringLiteral("review open\t%1\t%1").arg(times.front(), 0, 'f', 1));
        const std::vector<double> switched(times.begin() + 1, times.end());
        if (!switched.empty())
            say(QStringLiteral("review switch\t%1\t%2")
                    .arg(median(switched), 0, 'f', 1)
                    .arg(*std::max_element(switched.begin(), switched.end()), 0, 'f', 1));
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    launched = realTimeNs();
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    int qtArgc = 1;
    try {
        if (arguments.size() >= 3 && arguments[1] == QLatin1String("fill")) {
            QCoreApplication application(qtArgc, argv);
            return fill(arguments[2], arguments.value(3).toUtf8());
        }
        QApplication application(qtArgc, argv);
        if (arguments.size() >= 3 && arguments[1] == QLatin1String("start")) {
            if (arguments.size() > 3)
                launched = arguments[3].toLongLong();
            return run(arguments[2], 0);
        }
        if (arguments.size() >= 3 && arguments[1] == QLatin1String("switch"))
            return run(arguments[2], arguments.value(3, QStringLiteral("21")).toInt());
        if (arguments.size() >= 3 && arguments[1] == QLatin1String("review"))
            return review(arguments[2], arguments.value(3, QStringLiteral("6")).toInt());
    } catch (const Failure &failure) {
        std::fprintf(stderr, "ze-bench-buero: %s\n", failure.what());
        return 1;
    }
    std::fputs("usage: ze-bench-buero fill DB [PASSWORD] | start INI [LAUNCHED] | switch INI [N] | "
               "review INI [N]\n",
               stderr);
    return 2;
}
