#pragma once

#include <QString>

// Times the data recorder on the real window, its table in view: loading
// recorder files with the page's Load button and scrolling to their last
// row (each load in a fresh run of this program, so that its peak memory is
// the load's own), decoding a recording's records as the stream hands them
// over, and saving a large table with the Save button. Each row prints the
// table rows it ended with; false when a target is missed.
constexpr double kMaxBigLoadMs = 1000;    // 1,000,000 samples in the file
constexpr double kMaxBigLoadPeakMb = 150; // the whole process at its peak
constexpr double kMaxFullLoadMs = 500;    // 65,535 samples
constexpr double kMaxDecodeMs = 10000;    // 131,072 samples
constexpr double kMaxSaveMs = 2000;       // 1,000,000 samples
bool BenchRecorder(const QString& programFolder, const QString& program);

// The measuring run of one load; -1 when the arguments ask for none, else
// the exit code of that run.
int RecorderLoadRun(int argc, char** argv);
