#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin on what the office enters for an employee's
// working-time account: employee hours (the contracted hours from a day on), vacation (the
// entitlement of a year) and balance (the account's opening balance); each lists what is
// entered when given nothing to enter. context gives the login name that the audit trail
// records and the local clock.
void addHoursCommands(AdminTool &tool, const ChangeContext &context);
