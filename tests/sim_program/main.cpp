// ESC Workbench with a simulated speed controller plugged in instead of real
// USB devices: for trying the device operations (identify, read, show, write,
// factory reset, firmware upgrade) without hardware. A test tool, never
// installed.
//
//   esc-workbench-sim [--register] [--walk | --flash] [--help-menu]
//
// The device poses as a demo model of the "lang.ini" beside the program
// (the register-framed boat model with --register, else the airplane ESC),
// runs a firmware of the sample model databases beside the program, and
// answers on the real clock, each report after 1 ms. --walk, once "Write ESC"
// is offered, changes the first list a user can reach, presses "Write ESC"
// and leaves the outcome on screen. --flash shows the device page with its
// firmware catalogue and, after three seconds, flashes the newest version
// listed. --help-menu shows the Help menu, which the delivered configuration
// hides, for trying its commands.
#include "app/device_notifier.h"
#include "app/ui/program_entry.h"
#include "core/control_names.h"
#include "widgets/parameter_controls.h"
#include "sim/sim_firmware_controller.h"
#include "sim/sim_rig.h"
#include "support/model_pose.h"
#include "ui/user_actions.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// Waits until a user could press "Write ESC", then picks another entry in
// the first list a user can reach on the parameter pages (clicking the
// side-bar entry of its page first) and presses "Write ESC", as a user
// would; a step a user could not take is said on the console.
void Walk(TfrmInterface& window)
{
    auto* write = window.Control<QPushButton>(Names::btnUpdate);
    if (!user::Reachable(write)) {
        QTimer::singleShot(200, &window, [&window] { Walk(window); });
        return;
    }
    for (int number = Number(PageId::FirstParameter); number <= Number(PageId::LastParameter); ++number) {
        QWidget* page = window.Page(number);
        SideBarItem* entry = window.ListBoxItem(number);
        if (!page || !user::Reachable(entry))
            continue;
        for (auto* list : page->findChildren<ListCombo*>()) {
            if (!list->objectName().startsWith(QLatin1String("cbItem")) || !list->isEnabled() || list->count() < 2)
                continue;
            if (page->isHidden() && !user::Click(entry))
                continue;
            const int next = (list->currentIndex() + 1) % list->count();
            const ::testing::AssertionResult chosen = user::Choose(list, next);
            if (chosen)
                qInfo().noquote() << "walk: chose" << list->itemText(next) << "in" << list->objectName();
            else
                qWarning().noquote() << "walk:" << chosen.message();
            qInfo("walk: pressing Write ESC");
            const ::testing::AssertionResult pressed = user::Press(write);
            if (!pressed)
                qWarning().noquote() << "walk:" << pressed.message();
            return;
        }
    }
    qWarning("walk: no list a user could change");
}

// Shows the catalogue, then flashes the newest version it lists.
void Flash(TfrmInterface& window)
{
    auto* upgrade = window.Control<QPushButton>(Names::btnUpgrade);
    if (!window.State().FConnected || window.State().FBusy || !upgrade || !upgrade->isEnabled()) {
        QTimer::singleShot(200, &window, [&window] { Flash(window); });
        return;
    }
    if (const ::testing::AssertionResult shown = user::Click(window.ListBoxItem(Number(SideBarEntry::Device))); !shown)
        qWarning().noquote() << "flash:" << shown.message();
    QTimer::singleShot(3000, &window, [&window, upgrade] {
        if (const ::testing::AssertionResult chosen = user::Choose(window.Control<QComboBox>(Names::cbFirmware), 0); !chosen)
            qWarning().noquote() << "flash:" << chosen.message();
        if (const ::testing::AssertionResult pressed = user::Press(upgrade); !pressed)
            qWarning().noquote() << "flash:" << pressed.message();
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
    const bool helpMenu = arguments.contains(QStringLiteral("--help-menu"));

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
    if (helpMenu)
        QTimer::singleShot(0, &app, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TfrmInterface*>(top))
                    window->Control<QMenu>(QString::fromLatin1(Names::Help1))->menuAction()->setVisible(true);
        });
    if (walk || flash)
        QTimer::singleShot(500, &app, [flash] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TfrmInterface*>(top))
                    flash ? Flash(*window) : Walk(*window);
        });
    return RunProgram(app, std::move(options), nullptr);
}
