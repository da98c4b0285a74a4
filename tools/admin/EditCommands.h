#pragma once

#include "AuditTrail.h"

class AdminTool;

// The commands of zeiterfassung-admin that put records and employees right: add, split and
// delete a record; rename an employee, give them a new login name or a leaving day, and show
// the changes of an employee. context gives the login name that the audit trail records and
// the local clock.
void addEditCommands(AdminTool &tool, const ChangeContext &context);
