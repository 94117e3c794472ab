/*
 * Benchmarks the data recorder page of the main window: loading a large and a small recorder file,
 * decoding a stream of samples, and saving a million-row file. Each load runs in a child process
 * of this same program, started with kLoadArgument, so that its memory figures come from a fresh
 * process. For this to work, main must call RecorderLoadRun first and return its code whenever
 * that code is not negative. FileDialogs hands the window preset file paths instead of asking for
 * them. Each bench prints one line and returns whether its wall time, its row count and, for the
 * large load, its peak memory meet their targets.
 */
#include "recorder_bench.h"

#include "bench_window.h"
#include "app/ui/controllers.h"
#include "app/ui/tfrm_interface.h"
#include "core/control_names.h"
#include "op_timer.h"
#include "tools/ui/recorder.h"
#include "widgets/shell_widgets.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <span>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr const char* kLoadArgument = "--recorder-load";
constexpr int kBigSamples = 1'000'000;
constexpr int kSmallSamples = 65'535;
// 131,072 samples of 12 bytes make 1,572,864 bytes, which is exactly 8,192 batches of 192 bytes.
constexpr int kDecodeSamples = 131'072;
// 192 bytes hold 16 samples of 12 bytes each.
constexpr std::size_t kBatchBytes = 192; // what the stream hands over at a time

// Answers the open and save questions with the names set beforehand; an unset name is answered
// with an empty string.
class FileDialogs : public AnsweringDialogs {
public:
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return openName; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveName; }
    QString openName, saveName;
};

// The window on the recorder page, shown (on the offscreen platform) with
// the table's tab in front, so that the table paints as it would on a screen.
std::unique_ptr<TfrmInterface> RecorderWindow(const QString& programFolder, std::shared_ptr<Dialogs> dialogs)
{
    auto window = std::make_unique<TfrmInterface>(BenchShellOptions(programFolder, std::move(dialogs)));
    window->FormCreate();
    window->resize(1024, 768);
    window->show();
    // The side bar offers the recorder for the motor checker.
    window->MenuItem(QString::fromLatin1(Names::MotorChecker1))->trigger();
    // Lets the effects of the menu trigger settle before the side bar entry is taken.
    QCoreApplication::processEvents();
    SideBarItem* entry = window->ListBoxItem(9);
    // Emits Clicked directly, as the side bar does when the user clicks the entry.
    emit entry->Clicked(entry);
    window->Control<QTabWidget>(QString::fromLatin1(Names::TabControl1))->setCurrentIndex(0);
    QCoreApplication::processEvents();
    return window;
}

QTableView* SampleTable(TfrmInterface& window) { return window.Control<QTableView>(QString::fromLatin1(Names::StringGrid1)); }

// The samples the table shows (its heads are the header, no row).
int TableRows(TfrmInterface& window) { return SampleTable(window)->model()->rowCount(); }

// The Load button as the user presses it, and the table scrolled to its end.
void LoadAndShowEnd(TfrmInterface& window)
{
    window.Control<QPushButton>(QString::fromLatin1(Names::btnLoad))->click();
    // Scrolling to the end and running the event loop make the last rows paint. Both steps fall
    // inside any timing that wraps this call.
    SampleTable(window)->scrollToBottom();
    QCoreApplication::processEvents();
}

// A recorder file of `samples` rows as the Save button writes it.
bool WriteRecorderFile(const QString& path, int samples)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The count is one more than the number of samples, so an empty file still says count=1.
    // BenchSave expects the same rows + 1 in a saved file.
    QByteArray chunk = "[setup]\r\ncount=" + QByteArray::number(samples + 1) + "\r\n";
    // The rpm runs from 1000 to 20999, the voltage from 11.00 to 13.99 and the current from 0.00
    // to 39.99. These ranges match the summary lines written at the end.
    for (int r = 1; r <= samples; ++r) {
        const QByteArray n = QByteArray::number(r);
        chunk += "rpm" + n + '=' + QByteArray::number(1000 + r % 20000) + "\r\nvoltage" + n + '=' +
                 QByteArray::number(11 + (r % 300) / 100.0, 'f', 2) + "\r\ncurrent" + n + '=' +
                 QByteArray::number((r % 4000) / 100.0, 'f', 2) + "\r\n";
        // The buffer is written out each time it passes 1 MiB, so a million rows never sit in one
        // array.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    chunk += "rpmavg=10999\r\nrpmmax=20999\r\nrpmmin=1000\r\nvoltageavg=12.00\r\nvoltagemax=13.99\r\n"
             "voltagemin=11.00\r\ncurrentavg=19.99\r\ncurrentmax=39.99\r\ncurrentmin=0.00\r\n";
    file.write(chunk);
    // Success is judged by the final flush alone.
    return file.flush();
}

// Reads the resident size in kB from the VmRSS line of /proc/self/status. For example, "VmRSS:
// 123456 kB" gives 123456. It returns 0 when the file cannot be opened or the line is missing.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

struct LoadResult {
    double wallMs = 0, cpuMs = 0;
    long windowKb = 0, peakKb = 0, afterKb = 0;
    int rows = 0;
    QString problem;
};

// One load in a fresh run of this program.
LoadResult MeasureLoad(const QString& program, const QString& programFolder, const QString& file)
{
    // Runs this program as a child with the load argument, the program folder and the file, and
    // waits up to 120 s. A time-out or a non-zero exit turns the child's error output into the
    // problem.
    LoadResult result;
    QProcess run;
    run.start(program, {QString::fromLatin1(kLoadArgument), programFolder, file});
    if (!run.waitForFinished(120'000) || run.exitCode() != 0) {
        result.problem = QStringLiteral("the measuring run failed: ") + QString::fromLocal8Bit(run.readAllStandardError());
        return result;
    }
    const QList<QByteArray> fields = run.readAllStandardOutput().trimmed().split(' ');
    // The child must print exactly six space-separated fields, in the order RecorderLoadRun writes
    // them.
    if (fields.size() != 6) {
        result.problem = QStringLiteral("the measuring run printed no result");
        return result;
    }
    result.wallMs = fields[0].toDouble();
    result.cpuMs = fields[1].toDouble();
    result.windowKb = fields[2].toLong();
    result.peakKb = fields[3].toLong();
    result.afterKb = fields[4].toLong();
    result.rows = fields[5].toInt();
    return result;
}

bool PrintLoad(const char* what, const LoadResult& r, int expectedRows, double maxMs, double maxPeakMb)
{
    const double peakMb = static_cast<double>(r.peakKb) / 1024;
    // A maxPeakMb of zero or less turns the memory target off; otherwise the peak in kB is divided
    // by 1024 and compared in MB.
    const bool pass = r.problem.isEmpty() && r.rows == expectedRows && r.wallMs < maxMs && (maxPeakMb <= 0 || peakMb < maxPeakMb);
    std::printf("  %-38s %8.1f ms wall %8.1f ms CPU  peak %6.1f MB (window before %5.1f, after %5.1f)  %d rows; "
                "target < %.0f ms",
                what, r.wallMs, r.cpuMs, peakMb, static_cast<double>(r.windowKb) / 1024, static_cast<double>(r.afterKb) / 1024,
                r.rows, maxMs);
    if (maxPeakMb > 0)
        std::printf(", peak < %.0f MB", maxPeakMb);
    std::printf(": %s\n", pass ? "PASS" : "FAIL");
    if (!r.problem.isEmpty())
        std::printf("    problem: %s\n", qPrintable(r.problem));
    return pass;
}

// The window first loads the empty file, so the table has no samples. Then the decoding of every
// batch, the end of the recording and the painting of the table's end are timed together. The
// bench passes only if the table ends up with one row per sample.
bool BenchDecode(const QString& programFolder, const QString& emptyFile)
{
    auto dialogs = std::make_shared<FileDialogs>();
    dialogs->openName = emptyFile;
    auto window = RecorderWindow(programFolder, dialogs);
    // 16 samples a batch, as the stream reader hands them over.
    QByteArray records;
    for (int i = 0; i < kDecodeSamples; ++i) {
        // The rpm cycles from 1000 to 5999 and is stored big-endian in the first four bytes. The
        // remaining eight bytes are the same in every sample.
        const uint32_t rpm = 1000 + static_cast<uint32_t>(i % 5000);
        const char sample[12] = {char(rpm >> 24), char(rpm >> 16), char(rpm >> 8), char(rpm),
                                 0x41, 0x48, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00};
        records.append(sample, sizeof sample);
    }
    // A table without samples, so that the recording fills it from row 1 as
    // after Start.
    LoadAndShowEnd(*window);
    const auto* bytes = reinterpret_cast<const uint8_t*>(records.constData());
    const OpTimer timer;
    // The last slice is cut to whatever is left; with these sizes every slice is a full 192 bytes.
    for (std::size_t at = 0; at < static_cast<std::size_t>(records.size()); at += kBatchBytes)
        window->DataRecorder().DecodeRecords(
            std::span(bytes + at, std::min<std::size_t>(kBatchBytes, static_cast<std::size_t>(records.size()) - at)));
    // As the end of a recording does, and the user looking at its end.
    window->DataRecorder().FinishRecording();
    SampleTable(*window)->scrollToBottom();
    QCoreApplication::processEvents();
    const double wallMs = timer.WallMs();
    const double cpuMs = timer.CpuMs();
    const int rows = TableRows(*window);
    const bool pass = wallMs < kMaxDecodeMs && rows == kDecodeSamples;
    std::printf("  %-38s %8.1f ms wall %8.1f ms CPU  %d rows; target < %.0f ms: %s\n", "recorder decode 131,072 samples", wallMs,
                cpuMs, rows, kMaxDecodeMs, pass ? "PASS" : "FAIL");
    window->FormDestroy();
    return pass;
}

bool BenchSave(const QString& programFolder, const QString& bigFile, const QString& savedFile)
{
    auto dialogs = std::make_shared<FileDialogs>();
    dialogs->openName = bigFile;
    dialogs->saveName = savedFile;
    // Loads the million-row file first, so that only the click on Save is timed, followed by a
    // check of the file it wrote.
    auto window = RecorderWindow(programFolder, dialogs);
    LoadAndShowEnd(*window);
    auto* save = window->Control<QPushButton>(QString::fromLatin1(Names::btnSave));
    save->setEnabled(true); // the form leaves it disabled
    const OpTimer timer;
    save->click();
    const double wallMs = timer.WallMs();
    const double cpuMs = timer.CpuMs();
    const int rows = TableRows(*window);
    // The file holds every row: its count names them all and the last is there.
    QFile saved(savedFile);
    const bool opened = saved.open(QIODevice::ReadOnly);
    const QByteArray head = opened ? saved.read(64) : QByteArray();
    // For 1,000,000 rows this looks for "\r\nrpm1000000=". It must appear in the last 4,096 bytes,
    // and the head must give count=1000001.
    const QByteArray lastRow = "\r\nrpm" + QByteArray::number(rows) + '=';
    const bool complete = head.startsWith("[setup]\r\ncount=" + QByteArray::number(rows + 1) + "\r\n") &&
                          opened && saved.seek(saved.size() - 4096) && saved.read(4096).contains(lastRow);
    const bool pass = wallMs < kMaxSaveMs && rows == kBigSamples && complete;
    std::printf("  %-38s %8.1f ms wall %8.1f ms CPU  file %.1f MB%s  %d rows; target < %.0f ms: %s\n",
                "recorder file save 1,000,000 samples", wallMs, cpuMs, static_cast<double>(saved.size()) / (1 << 20),
                complete ? "" : " (incomplete)", rows, kMaxSaveMs, pass ? "PASS" : "FAIL");
    window->FormDestroy();
    return pass;
}

} // namespace

// Returns -1 unless the program was started as a measuring child with exactly three arguments.
// Otherwise it opens the recorder page, notes the resident size, times the load and reads the peak
// size. It prints wall ms, CPU ms, the size before the load, the peak size, the size after the
// load and the row count, then returns 0.
int RecorderLoadRun(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], kLoadArgument) != 0)
        return -1;
    auto dialogs = std::make_shared<FileDialogs>();
    dialogs->openName = QString::fromLocal8Bit(argv[3]);
    auto window = RecorderWindow(QString::fromLocal8Bit(argv[2]), dialogs);
    // The resident size is taken after the window is built, so the printout can set the window's
    // own memory apart from the load's.
    const long windowKb = ResidentKb();
    const OpTimer timer;
    LoadAndShowEnd(*window);
    const double wallMs = timer.WallMs();
    const double cpuMs = timer.CpuMs();
    rusage usage{};
    // On Linux ru_maxrss is the peak resident size of the whole process in kB, window creation
    // included.
    getrusage(RUSAGE_SELF, &usage);
    const int rows = TableRows(*window);
    std::printf("%.1f %.1f %ld %ld %ld %d\n", wallMs, cpuMs, windowKb, usage.ru_maxrss, ResidentKb(), rows);
    window->FormDestroy();
    return 0;
}

bool BenchRecorder(const QString& programFolder, const QString& program)
{
    // The decode and save benches run in this process; only the two loads run in children.
    QTemporaryDir files;
    const QString big = files.filePath(QStringLiteral("million.txt"));
    const QString small = files.filePath(QStringLiteral("small.txt"));
    const QString empty = files.filePath(QStringLiteral("empty.txt"));
    if (!files.isValid() || !WriteRecorderFile(big, kBigSamples) || !WriteRecorderFile(small, kSmallSamples) ||
        !WriteRecorderFile(empty, 0)) {
        std::printf("recorder: cannot write the recorder files\n");
        return false;
    }
    std::printf("\nData recorder on the window's recorder page (each load in a fresh run of this program):\n");
    // Every result is combined as "call && pass", so each bench still runs after an earlier one
    // has failed.
    bool pass = PrintLoad("recorder file load 1,000,000 samples", MeasureLoad(program, programFolder, big),
                          kBigSamples, kMaxBigLoadMs, kMaxBigLoadPeakMb);
    // The small load has a time target only; passing 0 switches its memory target off.
    pass = PrintLoad("recorder file load 65,535 samples", MeasureLoad(program, programFolder, small), kSmallSamples,
                     kMaxFullLoadMs, 0) && pass;
    pass = BenchDecode(programFolder, empty) && pass;
    pass = BenchSave(programFolder, big, files.filePath(QStringLiteral("saved.txt"))) && pass;
    return pass;
}
