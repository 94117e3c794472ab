// ESC Workbench with a simulated speed controller plugged in instead of real
// USB devices: for trying the device operations (identify, read, show, write,
// factory reset, firmware upgrade) without hardware. A test tool, never
// installed.
//
//   esc-workbench-sim [--register] [--walk | --flash] [--help-menu]
//   esc-workbench-sim --box [--walk] [--help-menu]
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
//
// --box plugs in an interface box instead, with controllers on channels 2, 3
// and 5 (posing as the "Velmor ESC" and "AIRPLANE_ESC" models). The program
// then runs from a temporary folder with a copy of "lang.ini" and a
// "config.dat" that offers the box's five modes and the channel colour and
// rotation. --walk with --box chooses "RELAYBOX UART->ESC", scans the
// channels and leaves the channel firmware page on screen; some seconds
// later it chooses "RELAYBOX ESC Param" and reads channel 3 on the channel
// page. Each step is said on the console ("walk: ...").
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
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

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

// ---- the interface box ----

// Runs `then` once `ready` holds, looking every 200 ms; gives up (and says
// so) after about 30 s.
void WhenReady(TfrmInterface& window, std::function<bool()> ready, std::function<void()> then, int triesLeft = 150)
{
    if (ready()) {
        then();
        return;
    }
    if (triesLeft == 0) {
        qWarning("walk: gave up waiting");
        return;
    }
    QTimer::singleShot(200, &window, [&window, ready = std::move(ready), then = std::move(then), triesLeft]() mutable {
        WhenReady(window, std::move(ready), std::move(then), triesLeft - 1);
    });
}

void Say(const char* step, const ::testing::AssertionResult& done)
{
    if (done)
        qInfo("walk: %s", step);
    else
        qWarning().noquote() << "walk:" << step << "failed:" << done.message();
}

// An identification has ended: the window is the user's again.
bool Settled(const TfrmInterface& window)
{
    return window.State().FConnected && !window.State().FBusy && window.centralWidget()->isEnabled();
}

bool BoxIdentified(const TfrmInterface& window)
{
    return Settled(window) && window.State().FController.find("RELAYBOX") != std::string::npos;
}

void ReadChannelThree(TfrmInterface& window)
{
    Say("choose RELAYBOX ESC Param", user::Choose(window.MenuItem(QString::fromLatin1(Names::RELAYBOX5))));
    WhenReady(window, [&window] { return BoxIdentified(window); }, [&window] {
        Say("open the channel page", user::Click(window.ListBoxItem(Number(SideBarEntry::Channel))));
        Say("choose channel 3", user::Press(window.Control<QRadioButton>(QStringLiteral("rbChannel3"))));
        Say("read channel 3", user::Press(window.Control<QPushButton>(Names::btnRead)));
    });
}

void BoxWalk(TfrmInterface& window)
{
    Say("choose English", user::Choose(window.MenuItem(QString::fromLatin1(Names::English1))));
    Say("choose RELAYBOX UART->ESC", user::Choose(window.MenuItem(QString::fromLatin1(Names::RELAYBOX2))));
    WhenReady(window, [&window] { return BoxIdentified(window); }, [&window] {
        Say("open the channel firmware page", user::Click(window.ListBoxItem(Number(SideBarEntry::Device))));
        Say("start the scan", user::Press(window.Control<QPushButton>(Names::btnScan)));
        QTimer::singleShot(1500, &window, [&window] {
            Say("stop the scan", user::Press(window.Control<QPushButton>(Names::btnScan)));
            // The controller of the first channel is identified next.
            WhenReady(window, [&window] { return Settled(window) && !BoxIdentified(window); }, [&window] {
                Say("channel firmware page after the scan", user::Click(window.ListBoxItem(Number(SideBarEntry::Device))));
                QTimer::singleShot(6000, &window, [&window] { ReadChannelThree(window); });
            });
        });
    });
}

// A folder for the program with the box's items switched on: the "lang.ini"
// beside this program, its help pages, and a "config.dat" with every switch on.
bool MakeBoxFolder(const QTemporaryDir& folder)
{
    const QDir beside(QCoreApplication::applicationDirPath());
    if (!folder.isValid() || !QFile::copy(beside.filePath(QStringLiteral("lang.ini")), folder.filePath(QStringLiteral("lang.ini"))))
        return false;
    const QDir help(beside.filePath(QStringLiteral("help")));
    QDir(folder.path()).mkdir(QStringLiteral("help"));
    for (const QString& page : help.entryList(QDir::Files))
        QFile::copy(help.filePath(page), folder.filePath(QStringLiteral("help/") + page));
    // The model databases, so the channels' firmware catalogue is real.
    for (const QString& file : beside.entryList({QStringLiteral("*_settings.db3"), QStringLiteral("*_version_control.ini")}, QDir::Files))
        QFile::copy(beside.filePath(file), folder.filePath(file));
    QByteArray json = "{\"Data\": [";
    for (int k = 0; k < esc::kMenuSwitchCount; ++k)
        json += QByteArray(k ? ", " : "") + "{\"on-off\": \"on\"}";
    QFile config(folder.filePath(QStringLiteral("config.dat")));
    return config.open(QIODevice::WriteOnly) && config.write((json + "]}").toBase64()) > 0;
}

// The box with its controllers, each posing as a model of "lang.ini", and
// the colour and rotation the channels' Modbus side reports.
void AddBox(sim::SimBackend& backend, const QString& langIni)
{
    auto& box = backend.Add(std::make_shared<sim::SimInterfaceBox>(sim::DefaultBoxIdentity(), sim::DefaultBoxUsb("/dev/hidraw1")));
    const std::pair<int, sim::SimIdentity> controllers[] = {
        {2, {"V1.20", "KES-80HV", "Velmor ESC"}}, {3, {"V1.02", "HW-A1", "AIRPLANE_ESC"}}, {5, {"V1.20", "KES-80HV", "Velmor ESC"}}};
    for (const auto& [channel, identity] : controllers) {
        sim::SimSpeedController& esc = box.AddController(channel, sim::Framing::Link, identity);
        const support::ModelPose pose(support::LoadModelFromFile(langIni, identity), sim::Framing::Link, identity);
        pose.Apply(esc);
    }
    box.Registers(2) = {0x0024, 0x0000, 0x0000, 0x0000};
    box.Registers(3) = {0x00A4, 0x1234, 0x5678, 0x0001};
    box.Registers(5) = {0x00C4, 0x0000, 0x0000, 0x0000};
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
    const bool withBox = arguments.contains(QStringLiteral("--box"));

    sim::VirtualClock clock;
    clock.FollowRealTime();
    auto backend = std::make_shared<sim::SimBackend>(clock);
    ShellOptions options;
    options.backend = backend;
    // Nothing is ever plugged or unplugged here; the first activation finds
    // the simulated device.
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    const QTemporaryDir boxFolder;
    if (withBox) {
        if (!MakeBoxFolder(boxFolder)) {
            qCritical("cannot make the program folder for the box");
            return 1;
        }
        AddBox(*backend, boxFolder.filePath(QStringLiteral("lang.ini")));
        options.programFolder = boxFolder.path();
    } else {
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
    }
    if (helpMenu)
        QTimer::singleShot(0, &app, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TfrmInterface*>(top))
                    window->Control<QMenu>(QString::fromLatin1(Names::Help1))->menuAction()->setVisible(true);
        });
    if (walk || flash)
        QTimer::singleShot(500, &app, [withBox, flash] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TfrmInterface*>(top))
                    withBox ? BoxWalk(*window) : flash ? Flash(*window) : Walk(*window);
        });
    return RunProgram(app, std::move(options), nullptr);
}
