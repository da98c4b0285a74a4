#pragma once

#include <QString>

// The name under which the current user logged on (SystemAccount::logonName), at most
// TextLimits::longestLogonName characters.
QString GetLogonName();
