#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// The commands of zeiterfassung-admin that set the database and the clocks up: init (the
// tables in an empty database), upgrade (an older database to this program's schema),
// settings (the company's time zone, state and name) and config (the configuration file
// the clock reads). context gives the login name that the audit trail records and the local
// clock.
void addSetupCommands(AdminTool &tool, const ChangeContext &context);
