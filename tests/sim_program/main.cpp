// ESC Workbench with a simulated speed controller plugged in instead of real
// USB devices: for looking at the whole road (identify, read, show, write,
// factory reset) without hardware. A test tool, never installed.
//
//   esc-workbench-sim [register]
//
// The device answers on the real clock, each report after 1 ms.
#include "app/device_notifier.h"
#include "app/ui/program_entry.h"
#include "sim/sim_rig.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool registerFraming = argc > 1 && QByteArray(argv[1]) == "register";

    sim::VirtualClock clock;
    clock.FollowRealTime();
    auto backend = std::make_shared<sim::SimBackend>(clock);
    const sim::SimIdentity identity = registerFraming ? sim::SimIdentity{"V2.10", "QX4A-KZ01", "BOAT_ESC"}
                                                      : sim::SimIdentity{"V1.02", "HW-A1", "AIRPLANE_ESC"};
    auto& esc = backend->Add(std::make_shared<sim::SimSpeedController>(
        registerFraming ? sim::Framing::Register : sim::Framing::Link, identity, sim::DefaultEscUsb("/dev/hidraw0")));
    esc.SetBlankModes(1);

    ShellOptions options;
    options.backend = backend;
    // Nothing is ever plugged or unplugged here; the first activation finds
    // the simulated device.
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    return RunProgram(app, std::move(options), nullptr);
}
