/*
 * Times one stretch of work by starting a monotonic wall clock and noting the process CPU clock at
 * construction, then reporting both differences whenever they are asked for. The same timer serves
 * the single device operations and the repeated runs of TimeRuns. RowPasses judges a results row
 * by its problem text, its CPU share and how far its wall time strays from the prescribed waits
 * plus the device latency. PrintTable prints each row with that verdict, and then the formula
 * behind every expected time.
 */
#include "op_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

OpTimer::OpTimer() : FCpuStart(ProcessCpuMs()) { FWall.start(); }

double OpTimer::WallMs() const { return static_cast<double>(FWall.nsecsElapsed()) / 1e6; }

double OpTimer::CpuMs() const { return ProcessCpuMs() - FCpuStart; }

// CLOCK_PROCESS_CPUTIME_ID counts the CPU of every thread in the process. Seconds and nanoseconds
// are folded into milliseconds, so 2 s and 500,000 ns give 2000.5 ms.
double OpTimer::ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

namespace {

double Expected(const BenchRow& row) { return row.waitsMs + row.latencyMs; }

// A row without a measured wall time gets a share of zero instead of a division by zero.
double CpuShare(const BenchRow& row) { return row.wallMs > 0 ? row.cpuMs / row.wallMs : 0; }

} // namespace

// The wall time must lie within 10% of the expected time either way. With an expected 2050 ms, a
// wall of 2200 gives a ratio of 1.073 and passes, while 2300 gives 1.122 and fails.
bool RowPasses(const BenchRow& row)
{
    return row.problem.isEmpty() && CpuShare(row) < kMaxCpuShare &&
           std::fabs(row.wallMs / Expected(row) - 1.0) <= kMaxWallDeviation;
}

void PrintTable(const std::vector<BenchRow>& rows)
{
    std::printf("%-28s %-9s %9s %8s %6s %9s %8s %9s %6s  %s\n", "operation", "framing", "wall ms", "CPU ms", "CPU %",
                "waits ms", "lat. ms", "expect ms", "ratio", "result");
    for (const BenchRow& row : rows) {
        std::printf("%-28s %-9s %9.1f %8.1f %6.2f %9.0f %8.0f %9.0f %6.3f  %s\n", qPrintable(row.operation),
                    qPrintable(row.framing), row.wallMs, row.cpuMs, 100.0 * CpuShare(row), row.waitsMs, row.latencyMs,
                    Expected(row), row.wallMs / Expected(row), RowPasses(row) ? "PASS" : "FAIL");
        if (!row.problem.isEmpty())
            std::printf("    problem: %s\n", qPrintable(row.problem));
    }
    std::printf("\nexpected = prescribed waits + device latency x replies; ratio = wall / expected.\n"
                "Targets: CPU below %.0f%% of wall; ratio within 1 +/- %.2f.\n",
                100 * kMaxCpuShare, kMaxWallDeviation);
    std::printf("Prescribed waits:\n");
    for (const BenchRow& row : rows)
        std::printf("  %-28s %-9s %s\n", qPrintable(row.operation), qPrintable(row.framing), qPrintable(row.formula));
}

// Each run gets its own timer. The wall times are sorted so that MedianMs and MaxMs can read them
// by position. The CPU time is summed and averaged, and zero runs give an average of zero.
RepeatedRuns TimeRuns(int runs, const std::function<void()>& step)
{
    RepeatedRuns result;
    double cpu = 0;
    for (int run = 0; run < runs; ++run) {
        const OpTimer timer;
        step();
        result.wallMs.push_back(timer.WallMs());
        cpu += timer.CpuMs();
    }
    std::sort(result.wallMs.begin(), result.wallMs.end());
    result.cpuMsPerRun = runs > 0 ? cpu / runs : 0;
    return result;
}
