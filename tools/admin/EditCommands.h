#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin that put records right beside close and correct: add a
// whole record, split one with a break, delete one; among the office's commands
// (OfficeCommands.h). context gives the login name that the
// audit trail records and the local clock.
void addEditCommands(AdminTool &tool, const ChangeContext &context);
