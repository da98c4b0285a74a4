// "Meine Zeiten" on a large database, behind bench/run; prints tab-separated rows.
//
//   ze-bench-meine start DIR LOGON [LAUNCHED]
//       the program as it starts (runMeine over DIR/Zeiterfassung.ini), signed in as LOGON;
//       prints the moments (ms since LAUNCHED, the caller's "date +%s%N" just before the
//       start, or since main() began) at which the window was first painted (with today and
//       the month loaded) and at which "Monat" was painted after switching to it, then ends.
//
// The database is the office window's (ze-bench-buero fill). Nothing here asserts a time:
// the figures go to bench/README.md.

#include "selfwindow/MeineProgram.h"
#include "selfwindow/MeinePrompts.h"

#include <QApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

#include <time.h>

namespace {

qint64 launched = 0;

qint64 realTimeNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double sinceLaunch()
{
    return double(realTimeNs() - launched) / 1e6;
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Watches the paints of the program's window: the first one, then the month's table once
// "Monat" is chosen.
class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (!m_window) {
            m_window = true;
            say(QStringLiteral("window\t%1").arg(sinceLaunch(), 0, 'f', 1));
            QWidget *top = widget->window();
            QTimer::singleShot(0, top, [top] {
                if (auto *tabs = top->findChild<QTabWidget *>())
                    tabs->setCurrentIndex(1);
            });
            return false;
        }
        auto *days = monthTable(widget);
        if (days && widget == days->viewport()) {
            m_done = true;
            say(QStringLiteral("month\t%1").arg(sinceLaunch(), 0, 'f', 1));
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    static QTableWidget *monthTable(QWidget *widget)
    {
        return widget->window()->findChild<QTableWidget *>(QStringLiteral("MonatTage"));
    }

    bool m_window = false;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    launched = realTimeNs();
    if (argc < 4 || QByteArray(argv[1]) != "start") {
        std::fputs("usage: ze-bench-meine start DIR LOGON [LAUNCHED]\n", stderr);
        return 2;
    }
    if (argc > 4)
        launched = QByteArray(argv[4]).toLongLong();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    PaintWatch watch;
    application.installEventFilter(&watch);
    QtMeinePrompts prompts;
    return runMeine(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), prompts);
}
