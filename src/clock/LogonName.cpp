#include "LogonName.h"

#include "SystemAccount.h"

QString GetLogonName()
{
    return SystemAccount::logonName();
}
