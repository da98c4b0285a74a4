/*
 * Passes the current user's logon name straight through from SystemAccount.
 */
#include "clock/LogonName.h"

#include "data/SystemAccount.h"

QString GetLogonName()
{
    return SystemAccount::logonName();
}
