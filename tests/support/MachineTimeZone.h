#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <time.h>

namespace TestSupport {

// Gives this process another machine time zone (TZ) while the object lives, as if the
// command ran on an administrator's machine elsewhere; the old setting comes back after.
class MachineTimeZone
{
public:
    explicit MachineTimeZone(const QByteArray &zone)
        : m_wasSet(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineTimeZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

    MachineTimeZone(const MachineTimeZone &) = delete;
    MachineTimeZone &operator=(const MachineTimeZone &) = delete;

private:
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace TestSupport
