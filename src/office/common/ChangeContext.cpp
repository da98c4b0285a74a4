/*
 * Builds a context whose clock is read anew at each call of now, not once.
 */
#include "office/common/ChangeContext.h"

#include "data/SystemAccount.h"

ChangeContext systemChangeContext(const QString &program)
{
    return ChangeContext {SystemAccount::nameForRecords(),
                          [] { return QDateTime::currentDateTime(); }, program};
}
