#pragma once

#include <QString>

// Times building the parameter pages of the sample model with the most
// items (ties: the most pages), chosen through the supported-versions menu
// as a user would. Prints its lines; false when the target is missed.
constexpr double kMaxPageBuildMs = 50;
bool BenchPageBuild(const QString& programFolder);
