#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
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
