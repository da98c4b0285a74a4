#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin on the working-time account as it adds up: account
// (the year month by month) and payroll (the month's export, which settles the month, and
// reopening a settled month). context gives the login name that the audit trail records and
// the local clock.
void addAccountCommands(AdminTool &tool, const ChangeContext &context);
