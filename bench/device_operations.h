#pragma once

#include "op_timer.h"

#include <QString>
#include <vector>

// Times identification with the settings read, the settings write and the
// factory reset of a speed controller, run through the main window's own
// handlers with the production waiter, against a simulated device on the
// real clock. programFolder holds the "lang.ini" the window starts with.
std::vector<BenchRow> BenchDeviceOperations(const QString& programFolder);
