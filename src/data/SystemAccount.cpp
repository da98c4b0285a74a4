#include "data/SystemAccount.h"

#include "data/TextLimits.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses: UNLEN, the longest account name.
#include <lmcons.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstring>

namespace SystemAccount {

QString logonName()
{
#ifdef _WIN32
    wchar_t buffer[UNLEN + 1] = {};
    DWORD size = UNLEN + 1;
    // On failure the zeroed buffer gives an empty name.
    if (!GetUserNameW(buffer, &size))
        return QString();
    return TextLimits::firstCharacters(QString::fromWCharArray(buffer),
                                       TextLimits::longestLogonName);
#else
    const passwd *entry = getpwuid(geteuid());
    if (!entry || !entry->pw_name)
        return QString();
    return QString::fromLocal8Bit(
        entry->pw_name, static_cast<int>(strnlen(entry->pw_name, TextLimits::longestLogonName)));
#endif
}

QString nameForRecords()
{
    const QString name = logonName();
    if (!name.isEmpty())
        return name;
#ifdef _WIN32
    return qEnvironmentVariable("USERNAME", QStringLiteral("unbekannt"));
#else
    return qEnvironmentVariable("USER", QStringLiteral("uid %1").arg(geteuid()));
#endif
}

} // namespace SystemAccount
