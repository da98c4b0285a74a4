#pragma once

// The clock's platform and shell, faked for the tests of every area: SeamsRecorder stands in
// for the platform, ClockRun starts the clock on it as the program does.

#include "clock/ClockSeams.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TData;
class Tfmain;

// Stands in for the platform and the shell: a clock, a login name, regional settings, and a
// record of the messages, end requests and failures the window produced, in order.
struct SeamsRecorder
{
    // Each reading of the clock takes the next of these; the last one repeats. None: the
    // machine's real clock.
    QList<QDateTime> clockReadings {QDateTime(QDate(2026, 12, 11), QTime(8, 4, 59))};
    QString logon = QStringLiteral("ilka");
    RegionalSettings regional;

    QStringList messages;
    QStringList failures;
    // "message", "end" and "failure" in the order they happened.
    QStringList events;
    int readings = 0;

    int endRequests() const { return events.count(QStringLiteral("end")); }

    // Seams that read and record through this object, which must outlive them.
    ClockSeams seams();
};

// One start of the clock as the program makes it, without a screen: the data module and the
// clock window with their creation handlers at catch points (failures are recorded), and
// the booking through the OK button.
class ClockRun
{
public:
    // The clock reads the machine's real clock unless readings are given.
    explicit ClockRun(const QString &logon, const QList<QDateTime> &clockReadings = {});
    ~ClockRun();

    ClockRun(const ClockRun &) = delete;
    ClockRun &operator=(const ClockRun &) = delete;

    // DataModuleCreate, then FormCreate, for the configuration beside executablePath.
    void start(const QString &executablePath);
    // Types the remark into Bemerkung and clicks OK.
    void book(const QString &remark);

    int maid() const;
    int offenId() const;
    int richtung() const;
    bool endRequested() const { return recorder.endRequests() > 0; }
    Tfmain &window() { return *m_window; }

    SeamsRecorder recorder;

private:
    ClockSeams m_seams;
    std::unique_ptr<TData> m_data;
    std::unique_ptr<Tfmain> m_window;
};
