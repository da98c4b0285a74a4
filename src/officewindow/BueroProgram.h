#pragma once

#include "office/common/ChangeContext.h"

#include <QStringList>

class BueroPrompts;

// The office window as a program: reads its command line (--ini PATH; without it the
// Zeiterfassung.ini beside the executable), shows the window, connects and runs until the
// window is closed. Returns the exit status: 0, 1 when there was nothing to work with, 2 for
// a command line it does not understand. A QApplication must exist.
int runBuero(const QStringList &arguments, BueroPrompts &prompts, const ChangeContext &context);
