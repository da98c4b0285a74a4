#pragma once

#include <QString>

// The account under which this program runs, as the operating system names it. The one
// place that asks the system, on every platform the programs are built for.
namespace SystemAccount {

// The current user's login name, at most TextLimits::longestLogonName characters: on
// Windows the account name, elsewhere the name of the effective user in the password
// database. Empty when the system names none, which is no employee's name.
QString logonName();

// Who the current user is, for records that must name somebody (the audit trail): the
// login name; where the system names none, the environment's user name, and failing that
// the numeric user ID.
QString nameForRecords();

} // namespace SystemAccount
