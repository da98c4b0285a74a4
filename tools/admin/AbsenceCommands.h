#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin on absences: absence add (vacation, sickness, special
// leave, time off from the balance), list and delete. context gives the login name that the
// audit trail records and the local clock.
void addAbsenceCommands(AdminTool &tool, const ChangeContext &context);
