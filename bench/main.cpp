// Times the device operations, the page build, the PDF report and the data
// recorder; see README ("Benchmark").
// Exits with 1 when a target is missed.
#include "device_operations.h"
#include "firmware_flash.h"
#include "page_build.h"
#include "recorder_bench.h"
#include "settings_report.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The link traces its steps to the debug output; the table is what counts.
void QuietDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qInstallMessageHandler(QuietDebug);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int code = RecorderLoadRun(argc, argv); code >= 0)
        return code;

    // The window writes "lang.ini" back when it goes; it gets a copy.
    QTemporaryDir folder;
    if (!folder.isValid() ||
        !QFile::copy(QStringLiteral(ESC_DATA_DIR "/lang.ini"), folder.filePath(QStringLiteral("lang.ini")))) {
        std::fprintf(stderr, "cannot prepare a program folder from %s\n", ESC_DATA_DIR);
        return 2;
    }

    std::printf("Device operations: the window's handlers, the production waiter, a simulated speed controller\n"
                "on the real clock answering each report after 1 ms.\n\n");
    std::vector<BenchRow> rows = BenchDeviceOperations(folder.path());
    const std::vector<BenchRow> flashes = BenchFirmwareFlash(folder.path());
    rows.insert(rows.end(), flashes.begin(), flashes.end());
    PrintTable(rows);
    bool pass = std::all_of(rows.begin(), rows.end(), RowPasses);
    pass = BenchPageBuild(folder.path()) && pass;
    pass = BenchRecorder(folder.path(), QCoreApplication::applicationFilePath()) && pass;
    pass = BenchSettingsReport(folder.path()) && pass;
    std::printf("\n%s\n", pass ? "all targets met" : "some targets missed");
    return pass ? 0 : 1;
}
