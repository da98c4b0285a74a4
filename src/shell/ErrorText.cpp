/*
 * Adds a full stop when the last character's code is above '.'; empty stays empty.
 */
#include "shell/ErrorText.h"

QString errorTextOf(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}
