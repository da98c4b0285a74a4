#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin on employees: add and list them, rename them, give them
// a new login name or a leaving day, and show the changes of one. context gives the login
// name that the audit trail records and the local clock.
void addEmployeeCommands(AdminTool &tool, const ChangeContext &context);
