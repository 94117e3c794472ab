// ESC Workbench with a simulated speed controller plugged in instead of real
// USB devices: for looking at the whole road (identify, read, show, write,
// factory reset, firmware upgrade) without hardware. A test tool, never
// installed.
//
//   esc-workbench-sim [--register] [--walk | --flash]
//
// The device poses as a demo model of the "lang.ini" beside the program
// (the register-framed boat model with --register, else the airplane ESC),
// runs a firmware of the sample model databases beside the program, and
// answers on the real clock, each report after 1 ms. --walk, once the
// device is shown, changes the first list, presses "Write ESC" and leaves
// the outcome on screen. --flash shows the device page with its firmware
// catalogue and, after three seconds, flashes the newest version listed.
#include "app/device_notifier.h"
#include "app/ui/program_entry.h"
#include "core/control_names.h"
#include "widgets/parameter_controls.h"
#include "sim/sim_firmware_controller.h"
#include "sim/sim_rig.h"
#include "support/model_pose.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Changes the first list of the shown page and writes it to the device.
void Walk(TfrmInterface& window)
{
    auto* write = window.Control<QPushButton>(Names::btnUpdate);
    if (!window.State().FConnected || window.State().FBusy || !write || !write->isEnabled()) {
        QTimer::singleShot(200, &window, [&window] { Walk(window); });
        return;
    }
    for (auto* list : window.centralWidget()->findChildren<ListCombo*>()) {
        if (!list->objectName().startsWith(QLatin1String("cbItem")) || !list->isEnabled() || list->count() < 2)
            continue;
        list->SelectFromCode((list->currentIndex() + 1) % list->count());
        break;
    }
    write->click();
}

// Shows the catalogue, then flashes the newest version it lists.
void Flash(TfrmInterface& window)
{
    auto* upgrade = window.Control<QPushButton>(Names::btnUpgrade);
    if (!window.State().FConnected || window.State().FBusy || !upgrade || !upgrade->isEnabled()) {
        QTimer::singleShot(200, &window, [&window] { Flash(window); });
        return;
    }
    window.ListBoxItemClick(window.ListBoxItem(8));
    QTimer::singleShot(3000, &window, [&window, upgrade] {
        if (auto* list = window.Control<QComboBox>(Names::cbFirmware))
            list->setCurrentIndex(0);
        upgrade->click();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool registerFraming = arguments.contains(QStringLiteral("--register"));
    const bool walk = arguments.contains(QStringLiteral("--walk"));
    const bool flash = arguments.contains(QStringLiteral("--flash"));

    sim::VirtualClock clock;
    clock.FollowRealTime();
    auto backend = std::make_shared<sim::SimBackend>(clock);
    const sim::SimIdentity identity = registerFraming ? sim::SimIdentity{"V1.05", "QX4A-KZ", "BOAT_ESC"}
                                                      : sim::SimIdentity{"V1.02", "SWIFT-60", "AIRPLANE_ESC"};
    const sim::Framing framing = registerFraming ? sim::Framing::Register : sim::Framing::Link;
    auto& esc = backend->Add(
        std::make_shared<sim::SimFirmwareController>(framing, identity, sim::DefaultEscUsb("/dev/hidraw0")));
    const VERSION model =
        support::LoadModelFromFile(QCoreApplication::applicationDirPath() + QStringLiteral("/lang.ini"), identity);
    const support::ModelPose pose(model, framing, identity);
    pose.Apply(esc);
    pose.ApplyDifferentFactory(esc);

    ShellOptions options;
    options.backend = backend;
    // Nothing is ever plugged or unplugged here; the first activation finds
    // the simulated device.
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    if (walk || flash)
        QTimer::singleShot(500, &app, [flash] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TfrmInterface*>(top))
                    flash ? Flash(*window) : Walk(*window);
        });
    return RunProgram(app, std::move(options), nullptr);
}
