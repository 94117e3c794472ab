#pragma once

#include <QString>

// Times the data recorder on the real window: loading recorder files with
// the page's Load button (each load in a fresh run of this program, so that
// its peak memory is the load's own) and decoding a recording's records as
// the stream hands them over. Prints its rows; false when a target is missed.
constexpr double kMaxBigLoadMs = 1000;   // 1,000,000 samples in the file
constexpr double kMaxBigLoadPeakMb = 150; // the whole process at its peak
constexpr double kMaxFullLoadMs = 500;   // a file that fills the table
constexpr double kMaxDecodeMs = 5000;    // 65,536 samples
bool BenchRecorder(const QString& programFolder, const QString& program);

// The measuring run of one load; -1 when the arguments ask for none, else
// the exit code of that run.
int RecorderLoadRun(int argc, char** argv);
