/*
 * Builds the real interface window with scripted dialogs, chooses the sample model with the most
 * items through its menu action, then times five runs of the report page's print click and judges
 * the written PDF by time and size. ReportDialogs answers every save prompt with one fixed path
 * and presses OK on the race sheet, so the runs need no user and each one writes to the same file.
 * The pictures are installed before the window is built, and the model is chosen before the timed
 * runs start.
 */
#include "settings_report.h"

#include "answering_dialogs.h"
#include "app/device_notifier.h"
#include "app/ui/controllers.h"
#include "app/ui/tfrm_interface.h"
#include "link/qt_waiter.h"
#include "op_timer.h"
#include "page_build.h"
#include "tools/ui/settings_report.h"
#include "tools/ui/tfrm_input.h"
#include "widgets/program_font.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The pass test uses the slowest of these runs, so a single slow run fails the target; the median
// is only printed.
constexpr int kRuns = 5;

// Saves under one name and confirms the race sheet as it was filled in.
class ReportDialogs : public AnsweringDialogs {
public:
    explicit ReportDialogs(QString path) : FPath(std::move(path)) {}
    // The race sheet is confirmed through its own OK handler and its result is returned; every
    // other dialog gets the base class's answer.
    int ExecModal(QDialog& dialog) override
    {
        if (auto* sheet = dynamic_cast<TfrmInput*>(&dialog)) {
            sheet->btnOkClick();
            return sheet->result();
        }
        return AnsweringDialogs::ExecModal(dialog);
    }
    // Every save prompt gets the same path, whatever its caption, folder or filter, so each timed
    // run writes to report.pdf.
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return FPath; }

private:
    QString FPath;
};

// The bytes of the embedded font programs: the streams whose dictionary
// gives the unpacked length of a TrueType font (/Length1); libharu writes
// their length as an object of its own.
qint64 FontBytes(const QByteArray& pdf)
{
    // Group 1 is the length. Group 2 is present when the length is an indirect reference such as
    // "/Length 12 0 R", and then group 1 is an object number, not a byte count.
    static const QRegularExpression program(QStringLiteral("/Length (\\d+)( 0 R)?\\s+/Length1"));
    const QString text = QString::fromLatin1(pdf);
    qint64 total = 0;
    for (auto it = program.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).isEmpty()) {
            total += m.captured(1).toLongLong();
            continue;
        }
        // Finds object number N, so "12 0 obj 4096 endobj" adds 4096; when no such object exists
        // the capture is empty and toLongLong adds 0.
        const QRegularExpression object(QStringLiteral("\\n%1 0 obj\\s+(\\d+)\\s+endobj").arg(m.captured(1)));
        total += object.match(text).captured(1).toLongLong();
    }
    return total;
}

// The shipped pictures beside the program, the race sheet's logo among them.
bool InstallPictures(const QString& programFolder)
{
    // Files already in place are kept, so a second run copies only the missing ones; a failed
    // folder creation or any failed copy fails the whole step.
    const QDir shipped(QStringLiteral(ESC_DATA_DIR "/pictures"));
    const QDir folder(programFolder);
    if (!folder.mkpath(QStringLiteral("pictures")))
        return false;
    for (const QString& name : shipped.entryList(QDir::Files)) {
        const QString target = folder.filePath(QStringLiteral("pictures/") + name);
        if (!QFile::exists(target) && !QFile::copy(shipped.filePath(name), target))
            return false;
    }
    return true;
}

} // namespace

bool BenchSettingsReport(const QString& programFolder)
{
    // The report a user gets: the program's fonts and its shipped pictures.
    const ProgramFontScope font;
    if (!InstallPictures(programFolder)) {
        std::printf("report: cannot lay the shipped pictures beside the program\n");
        return false;
    }
    const QString path = QDir(programFolder).filePath(QStringLiteral("report.pdf"));
    auto dialogs = std::make_shared<ReportDialogs>(path);
    ShellOptions options;
    options.programFolder = programFolder;
    options.waiter = std::make_shared<QtWaiter>();
    options.dialogs = dialogs;
    // The factory returns an empty pointer, so the window is given no device notifier.
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    options.startTimer = false;
    TfrmInterface w(std::move(options));
    w.FormCreate();
    w.show();
    QAction* model = LargestModel(w);
    // A null action means lang.ini offered no sample model, and the benchmark fails before any
    // timing.
    if (!model) {
        std::printf("report: no sample model in lang.ini\n");
        return false;
    }
    model->setChecked(true);
    w.VersionClick(model);

    const RepeatedRuns runs = TimeRuns(kRuns, [&w] { w.Report().Print1Click(); });
    QFile file(path);
    // A file that cannot be opened reads as empty, which counts as not written.
    const QByteArray pdf = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Errors the dialogs collected also count as not written, even when a file exists.
    const bool written = !pdf.isEmpty() && dialogs->errors.isEmpty();
    // Passing needs all three: a written file, the slowest run under 1000 ms and a file under 300
    // KB.
    const bool pass = written && runs.MaxMs() < kMaxReportMs && pdf.size() < kMaxReportBytes;
    std::printf("\nPDF report of the largest sample model \"%s\" (race sheet, pages, curve editors):\n",
                qPrintable(model->property("Hint").toString()));
    if (!written)
        std::printf("  no report written%s%s\n", dialogs->errors.isEmpty() ? "" : ": ",
                    qPrintable(dialogs->errors.join(QStringLiteral("; "))));
    std::printf("  Print1Click over %d runs: median %.0f ms, max %.0f ms, CPU %.0f ms a run\n", kRuns,
                runs.MedianMs(), runs.MaxMs(), runs.cpuMsPerRun);
    // The font share is only printed; no target judges it.
    std::printf("  file %.1f KB, of it embedded fonts %.1f KB\n", pdf.size() / 1024.0, FontBytes(pdf) / 1024.0);
    std::printf("  report: target max < %.0f ms and file < %lld KB: %s\n", kMaxReportMs, kMaxReportBytes / 1024,
                pass ? "PASS" : "FAIL");
    // ESC_BENCH_REPORT=<file> keeps the report to look at.
    const QString keep = qEnvironmentVariable("ESC_BENCH_REPORT");
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    if (!keep.isEmpty() && written) {
        QFile::remove(keep);
        QFile::copy(path, keep);
    }
    w.FormDestroy();
    return pass;
}
