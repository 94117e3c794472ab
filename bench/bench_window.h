#pragma once

#include "answering_dialogs.h"
#include "app/device_notifier.h"
#include "app/ui/controllers.h"
#include "app/ui/tfrm_interface.h"
#include "link/qt_waiter.h"
#include "sim/sim_backend.h"

#include <memory>

// The options of a bench window over a program folder: the production
// waiter, the given dialogs, no device notifications, the timer off.
inline ShellOptions BenchShellOptions(const QString& programFolder, std::shared_ptr<Dialogs> dialogs)
{
    ShellOptions options;
    options.programFolder = programFolder;
    options.waiter = std::make_shared<QtWaiter>();
    options.dialogs = std::move(dialogs);
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    options.startTimer = false;
    return options;
}

// The main window over a program folder and a simulated backend, with the
// production waiter and dialogs that answer at once; created and with the
// backend's device arrived, the timer off.
inline std::unique_ptr<TfrmInterface> MakeBenchWindow(const QString& programFolder,
                                                      std::shared_ptr<sim::SimBackend> backend,
                                                      std::shared_ptr<AnsweringDialogs> dialogs)
{
    ShellOptions options = BenchShellOptions(programFolder, std::move(dialogs));
    options.backend = std::move(backend);
    auto window = std::make_unique<TfrmInterface>(std::move(options));
    window->FormCreate();
    window->Discovery().HidCtlDeviceArrival();
    return window;
}
