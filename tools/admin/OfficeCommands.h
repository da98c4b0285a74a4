#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The office's commands of zeiterfassung-admin on the records: open, close, correct, add,
// split, delete, history, present, report and bookings. context gives the login name that the audit
// trail records and the local clock.
void addOfficeCommands(AdminTool &tool, const ChangeContext &context);
