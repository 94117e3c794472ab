#pragma once

#include "op_timer.h"

#include <QString>
#include <vector>

// Times a firmware upgrade from the device page, in both framings, through
// the main window's own handlers with the production waiter, against a
// simulated speed controller on the real clock that takes the firmware.
// programFolder holds the "lang.ini" the window starts with; the sample
// model databases are written beside it.
std::vector<BenchRow> BenchFirmwareFlash(const QString& programFolder);
