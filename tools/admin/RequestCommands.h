#pragma once

#include "office/common/ChangeContext.h"

class AdminTool;

// request list, accept, decline: the corrections employees ask for, decided by the office.
void addRequestCommands(AdminTool &tool, const ChangeContext &context);
