#pragma once

#include <QString>

class QAction;
class TfrmInterface;

// Times building the parameter pages of the sample model with the most
// items (ties: the most pages), chosen through the supported-versions menu
// as a user would. Prints its lines; false when the target is missed.
constexpr double kMaxPageBuildMs = 50;
bool BenchPageBuild(const QString& programFolder);

// The demo entry of the supported-versions menu whose section has the most
// items (ties: the most pages); null when there is none.
QAction* LargestModel(TfrmInterface& w);
