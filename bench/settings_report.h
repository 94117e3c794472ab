#pragma once

#include <QString>

// Times the PDF settings report of the sample model with the most items,
// chosen through the supported-versions menu, with the race sheet confirmed
// as it comes; prints the time, the file's size and how much of it is
// embedded font. False when a target is missed.
constexpr double kMaxReportMs = 1000;
constexpr qint64 kMaxReportBytes = 300 * 1024;
bool BenchSettingsReport(const QString& programFolder);
