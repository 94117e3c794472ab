/*
 * Opens a main window with no device, finds the sample model with the most items in the
 * supported-versions menu and chooses it as a user would. It then times repeated rebuilds of that
 * model's parameter pages against kMaxPageBuildMs. The window's FLangIni document is shared
 * between the steps: choosing a model replaces it, so the document read for the printed counts is
 * held from before the choice.
 */
#include "page_build.h"

#include "app/device_notifier.h"
#include "core/ini_document.h"
#include "answering_dialogs.h"
#include "app/ui/controllers.h"
#include "app/ui/tfrm_interface.h"
#include "link/qt_waiter.h"
#include "op_timer.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 7;

} // namespace

// The (items, pages) pairs compare lexicographically, so more items win and the page count only
// breaks ties. Starting at (-1, -1) lets even a section with zero items be chosen.
QAction* LargestModel(TfrmInterface& w)
{
    const IniDocument& ini = *w.State().FLangIni;
    QAction* best = nullptr;
    std::pair<int, int> bestSize{-1, -1};
    for (QAction* entry : w.findChild<QMenu*>(QStringLiteral("Version1"))->actions()) {
        const QString section = entry->property("Hint").toString();
        // An entry whose Hint is empty, or names no section of the document, is not a sample model
        // and is skipped.
        if (section.isEmpty() || !ini.HasSection(section))
            continue;
        const std::pair<int, int> size{ini.ReadInteger(section, QStringLiteral("item"), 0),
                                       ini.ReadInteger(section, QStringLiteral("tab"), 0)};
        if (size > bestSize) {
            bestSize = size;
            best = entry;
        }
    }
    return best;
}

bool BenchPageBuild(const QString& programFolder)
{
    ShellOptions options;
    options.programFolder = programFolder;
    options.waiter = std::make_shared<QtWaiter>();
    options.dialogs = std::make_shared<AnsweringDialogs>();
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    options.startTimer = false;
    TfrmInterface w(std::move(options));
    w.FormCreate();
    QAction* model = LargestModel(w);
    if (!model) {
        std::printf("page build: no sample model in lang.ini\n");
        return false;
    }
    const QString section = model->property("Hint").toString();
    // The menu click loads the language file anew and swaps the document.
    const std::shared_ptr<const IniDocument> ini = w.State().FLangIni;

    const OpTimer choose;
    model->setChecked(true);
    w.VersionClick(model); // loads the definition and builds its pages once
    // The first, untimed-by-TimeRuns figure includes loading the definition as well as one build,
    // so it is reported apart from the rebuild target.
    const double chooseMs = choose.WallMs();

    // Only the rebuild of an already loaded model is timed. The target applies to the slowest of
    // the seven runs; the median is only printed.
    const RepeatedRuns runs = TimeRuns(kRuns, [&w] { w.Pages().BuildParameterPages(); });
    const bool pass = runs.MaxMs() < kMaxPageBuildMs;
    std::printf("\nPage build of the largest sample model \"%s\" (%d items, %d pages):\n", qPrintable(section),
                ini->ReadInteger(section, QStringLiteral("item"), 0), ini->ReadInteger(section, QStringLiteral("tab"), 0));
    std::printf("  choosing it in the menu (load + build): %.1f ms wall\n", chooseMs);
    std::printf("  BuildParameterPages over %d runs: median %.1f ms, max %.1f ms, CPU %.1f ms a run; "
                "target max < %.0f ms: %s\n",
                kRuns, runs.MedianMs(), runs.MaxMs(), runs.cpuMsPerRun, kMaxPageBuildMs, pass ? "PASS" : "FAIL");
    w.FormDestroy();
    return pass;
}
