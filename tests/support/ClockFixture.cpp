/*
 * SeamsRecorder builds ClockSeams whose callbacks record, in order, messages, end requests and
 * caught failures, and replay a fixed list of clock readings. ClockRun builds TData and Tfmain in
 * the same order as start-up, runs each creation handler through runHandler, and lets tests book a
 * remark and read the window's state.
 */
#include "support/ClockFixture.h"

#include "clock/Tfmain.h"
#include "data/Failure.h"
#include "data/TData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

ClockSeams SeamsRecorder::seams()
{
    ClockSeams s;
    s.now = [this] {
        if (clockReadings.isEmpty())
            return QDateTime::currentDateTime();
        // The readings are replayed in order and the last one repeats. With three readings, calls
        // one to three return them in turn and every later call returns the third. With an empty
        // list, the current time is used instead.
        const int i = std::min(readings++, int(clockReadings.size()) - 1);
        return clockReadings.at(i);
    };
    s.logonName = [this] { return logon; };
    s.regional = regional;
    s.showMessage = [this](const QString &text) {
        messages << text;
        events << QStringLiteral("message");
    };
    s.requestEnd = [this] { events << QStringLiteral("end"); };
    // Only Failure and std::exception are caught: each one logs its message and a "failure" event,
    // and any other exception passes on to the caller.
    s.runHandler = [this](const std::function<void()> &handler) {
        try {
            handler();
        } catch (const Failure &failure) {
            failures << failure.message();
            events << QStringLiteral("failure");
        } catch (const std::exception &error) {
            failures << QString::fromUtf8(error.what());
            events << QStringLiteral("failure");
        }
    };
    return s;
}

ClockRun::ClockRun(const QString &logon, const QList<QDateTime> &clockReadings)
{
    recorder.logon = logon;
    recorder.clockReadings = clockReadings;
    m_seams = recorder.seams();
}

ClockRun::~ClockRun()
{
    // The window reads from the data module, so it goes first.
    m_window.reset();
    m_data.reset();
}

void ClockRun::start(const QString &executablePath)
{
    // The data module is given the same requestEnd seam, so its end requests show up as "end"
    // events.
    m_data = std::make_unique<TData>(executablePath, m_seams.requestEnd);
    // Each creation handler runs through runHandler, so a throw is recorded and start-up goes on
    // to build and show the window, as the application does.
    m_seams.runHandler([this] { m_data->DataModuleCreate(); });
    m_window = std::make_unique<Tfmain>(*m_data, m_seams);
    m_seams.runHandler([this] { m_window->FormCreate(); });
    m_window->show();
}

void ClockRun::book(const QString &remark)
{
    m_window->Bemerkung->setText(remark);
    m_window->BitBtn1->click();
}

int ClockRun::maid() const
{
    return m_window->FMAid;
}

int ClockRun::offenId() const
{
    return m_window->FOffenID;
}

int ClockRun::richtung() const
{
    return m_window->Richtung->currentIndex();
}
