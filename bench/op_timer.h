#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Wall time and the CPU time the whole process used (every thread, so the
// model-definition worker counts too) over one measured stretch.
class OpTimer {
public:
    OpTimer();
    double WallMs() const;
    double CpuMs() const;

private:
    static double ProcessCpuMs();

    QElapsedTimer FWall;
    double FCpuStart;
};

// Repeated runs of one step: their wall times in ascending order and the
// CPU time of a run on average.
struct RepeatedRuns {
    std::vector<double> wallMs;
    double cpuMsPerRun = 0;
    double MedianMs() const { return wallMs[wallMs.size() / 2]; }
    double MaxMs() const { return wallMs.back(); }
};
RepeatedRuns TimeRuns(int runs, const std::function<void()>& step);

// One line of the results table.
struct BenchRow {
    QString operation;
    QString framing;
    double wallMs = 0;
    double cpuMs = 0;
    // What the protocol makes the program wait: fixed pauses and read
    // time-outs, and the device's latency once for every reply it sent.
    double waitsMs = 0;
    double latencyMs = 0;
    QString formula;
    // Empty when the operation did what it should; otherwise why not.
    QString problem;
};

// Targets of a device operation.
constexpr double kMaxCpuShare = 0.05;     // no busy waiting
constexpr double kMaxWallDeviation = 0.10; // wall time against waits + latency

bool RowPasses(const BenchRow& row);
void PrintTable(const std::vector<BenchRow>& rows);
