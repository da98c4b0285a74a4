#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin for the working-time account: the company's holidays
// (holiday add, delete, list), what the office enters per employee (employee hours,
// vacation, balance), absences (absence add, list, delete), the account month by month
// (account) and the export for payroll (payroll). context gives the login name that the
// audit trail records and the local clock.
void addAccountCommands(AdminTool &tool, const ChangeContext &context);
