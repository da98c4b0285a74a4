#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin on the company's own holidays: holiday add, delete and
// list (the list with the state's public holidays). context gives the login name that the
// audit trail records and the local clock.
void addHolidayCommands(AdminTool &tool, const ChangeContext &context);
