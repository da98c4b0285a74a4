#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin on the records: open, close, correct, add, split,
// delete, history, present (who is in), report (the month's report, also as CSV and PDF) and
// bookings (the raw records). context gives the login name that the audit trail records and
// the local clock.
void addRecordCommands(AdminTool &tool, const ChangeContext &context);
