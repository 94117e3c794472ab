// ESC Workbench with a simulated device plugged in instead of real USB
// devices: for trying the device operations (identify, read, show, write,
// factory reset, firmware upgrade) without hardware. A test tool, never
// installed.
//
//   esc-workbench-sim [--register | --lcd] [--walk | --flash] [--help-menu]
//   esc-workbench-sim --box [--walk | --flash] [--help-menu]
//
// The speed controller poses as a demo model of the "lang.ini" beside the
// program (the register-framed boat model with --register, else the
// airplane ESC), runs a firmware of the sample model databases beside the
// program, and answers on the real clock, each report after 1 ms. --walk,
// once "Write ESC" is offered, changes the first list a user can reach,
// presses "Write ESC" and leaves the outcome on screen. --flash shows the
// device page with its firmware catalogue and, after three seconds, flashes
// the newest version listed. --help-menu shows the Help menu, which the
// delivered configuration hides, for trying its commands.
//
// --lcd plugs in the LCD program box instead, after choosing it in the
// device menu as a user would. --flash flashes the newest version its
// catalogue lists; --walk (the box has no settings to write) shows the
// device page and says what its identity boxes show.
//
// --box plugs in an interface box instead, with controllers that take
// firmware on channels 2, 3 and 5 (posing as the "Velmor ESC" model). The
// program then runs from a temporary folder with a copy of "lang.ini" and a
// "config.dat" that offers the box's five modes and the channel colour and
// rotation. --walk with --box chooses "RELAYBOX UART->ESC", scans the
// channels and leaves the channel firmware page on screen; some seconds
// later it chooses "RELAYBOX ESC Param" and reads channel 3 on the channel
// page. --flash with --box scans the same way and then runs the channel
// firmware loop on the channels the scan checked.
//
// Each step is said on the console ("walk: ...", "flash: ..."), also what a
// step waits for, and every run ends by saying the message the window
// showed for its operation: "walk: outcome: <message>" or
// "flash: outcome: <message>".
#include "app/device_notifier.h"
#include "app/ui/program_entry.h"
#include "console_steps.h"
#include "core/control_names.h"
#include "link/ui/device_discovery.h"
#include "sim/sim_firmware_controller.h"
#include "sim/sim_lcd_box.h"
#include "sim/sim_rig.h"
#include "support/model_pose.h"
#include "ui/user_actions.h"
#include "widgets/parameter_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

using console::Say;
using console::Step;
using console::WaitFor;

constexpr const char* kWalk = "walk";
constexpr const char* kFlash = "flash";

QPlainTextEdit* Memo(TfrmInterface& window, const char* name)
{
    return window.Control<QPlainTextEdit>(QString::fromLatin1(name));
}

// ---- a speed controller ----

// Once a user could press "Write ESC": picks another entry in the first list
// a user can reach on the parameter pages (clicking the side-bar entry of
// its page first) and presses "Write ESC".
void Walk(TfrmInterface& window)
{
    auto* write = window.Control<QPushButton>(Names::btnUpdate);
    WaitFor(window, kWalk, QStringLiteral("\"Write ESC\" to be offered"), [write] { return bool(user::Reachable(write)); }, [&window, write] {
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
                Step(kWalk, QStringLiteral("chose %1 in %2").arg(list->itemText(next), list->objectName()), user::Choose(list, next));
                console::PressForOutcome(kWalk, QStringLiteral("pressing Write ESC"), write, Memo(window, Names::eMessage),
                                         [&window] { Walk(window); });
                return;
            }
        }
        Say(kWalk, QStringLiteral("no list a user could change"));
    });
}

// The device page's catalogue lists a version a user can upgrade to, and
// the side bar leads to that page.
bool CatalogueReady(TfrmInterface& window)
{
    auto* list = window.Control<QComboBox>(Names::cbFirmware);
    auto* upgrade = window.Control<QPushButton>(Names::btnUpgrade);
    return window.State().FConnected && list && list->count() > 0 && upgrade && upgrade->isEnabled()
           && user::Reachable(window.ListBoxItem(Number(SideBarEntry::Device)));
}

bool ShowDevicePage(TfrmInterface& window)
{
    if (!window.Page(Number(PageId::Device))->isHidden())
        return true;
    return Step(kFlash, QStringLiteral("open the device page"), user::Click(window.ListBoxItem(Number(SideBarEntry::Device))));
}

// Shows the device page with its catalogue, then flashes the newest version
// it lists (the speed controller or the LCD program box).
void Flash(TfrmInterface& window)
{
    const QString awaited = QStringLiteral("the device to be identified and its catalogue to list a version");
    WaitFor(window, kFlash, awaited, [&window] { return CatalogueReady(window); }, [&window, awaited] {
        ShowDevicePage(window);
        // A few seconds to look at the catalogue before the upgrade starts.
        QTimer::singleShot(3000, &window, [&window, awaited] {
            WaitFor(window, kFlash, awaited, [&window] { return CatalogueReady(window); }, [&window] {
                if (!ShowDevicePage(window))
                    return;
                auto* list = window.Control<QComboBox>(Names::cbFirmware);
                Step(kFlash, QStringLiteral("choose %1").arg(list->itemText(0)), user::Choose(list, 0));
                console::PressForOutcome(kFlash, QStringLiteral("pressing Upgrade"), window.Control<QPushButton>(Names::btnUpgrade),
                                         Memo(window, Names::eMessage), [&window] { Flash(window); });
            });
        });
    });
}

// ---- the LCD program box ----

// The box is there once the device page shows its identity.
bool LcdBoxIdentified(TfrmInterface& window)
{
    return window.State().FConnected && window.State().FController == "PROGRAMECARD";
}

// The box has no settings to write: the walk shows the device page and
// says what its identity boxes show.
void LcdWalk(TfrmInterface& window)
{
    WaitFor(window, kWalk, QStringLiteral("the LCD program box to be identified"), [&window] { return LcdBoxIdentified(window); }, [&window] {
        Step(kWalk, QStringLiteral("open the device page"), user::Click(window.ListBoxItem(Number(SideBarEntry::Device))));
        QStringList shown;
        for (const char* box : {Names::eController, Names::eHardware, Names::eFirmware})
            shown << window.Control<QLineEdit>(QString::fromLatin1(box))->text();
        Say(kWalk, QStringLiteral("outcome: ") + shown.join(QStringLiteral(" | ")));
    });
}

// Chooses the box in the device menu, then plugs it in, as a user would.
void ChooseAndPlugLcdBox(TfrmInterface& window, sim::SimBackend& backend, const std::string& path)
{
    const char* tag = "lcd";
    Step(tag, QStringLiteral("choose the LCD program box in the device menu"),
         user::Choose(window.MenuItem(QString::fromLatin1(Names::LCDProgramCard1))));
    Say(tag, QStringLiteral("plug the box in"));
    backend.Plug(path);
    window.Discovery().HidCtlDeviceArrival();
}

// ---- the interface box ----

void Press(const char* tag, const char* step, QAbstractButton* button) { Step(tag, QString::fromLatin1(step), user::Press(button)); }

// The window is the user's and the identified device is the box itself.
bool BoxIdentified(TfrmInterface& window)
{
    return window.State().FConnected && window.State().FController.find("RELAYBOX") != std::string::npos;
}

void ReadChannelThree(TfrmInterface& window)
{
    Step(kWalk, QStringLiteral("choose RELAYBOX ESC Param"), user::Choose(window.MenuItem(QString::fromLatin1(Names::RELAYBOX5))));
    WaitFor(window, kWalk, QStringLiteral("the box to be identified"), [&window] { return BoxIdentified(window); }, [&window] {
        Step(kWalk, QStringLiteral("open the channel page"), user::Click(window.ListBoxItem(Number(SideBarEntry::Channel))));
        Press(kWalk, "choose channel 3", window.Control<QRadioButton>(QStringLiteral("rbChannel3")));
        console::PressForOutcome(kWalk, QStringLiteral("read channel 3"), window.Control<QPushButton>(Names::btnRead),
                                 Memo(window, Names::sMessage), [&window] { ReadChannelThree(window); });
    });
}

// Chooses "RELAYBOX UART->ESC", scans the channels for a second and a half
// and waits for the first channel's controller to be identified; then
// `then` runs on the channel firmware page.
void ScanChannels(TfrmInterface& window, const char* tag, std::function<void()> then)
{
    Step(tag, QStringLiteral("choose English"), user::Choose(window.MenuItem(QString::fromLatin1(Names::English1))));
    Step(tag, QStringLiteral("choose RELAYBOX UART->ESC"), user::Choose(window.MenuItem(QString::fromLatin1(Names::RELAYBOX2))));
    WaitFor(window, tag, QStringLiteral("the box to be identified"), [&window] { return BoxIdentified(window); }, [&window, tag, then] {
        Step(tag, QStringLiteral("open the channel firmware page"), user::Click(window.ListBoxItem(Number(SideBarEntry::Device))));
        Press(tag, "start the scan", window.Control<QPushButton>(Names::btnScan));
        QTimer::singleShot(1500, &window, [&window, tag, then] {
            Press(tag, "stop the scan", window.Control<QPushButton>(Names::btnScan));
            // The controller of the first channel is identified next.
            WaitFor(window, tag, QStringLiteral("the first channel's controller to be identified"), [&window] {
                return window.State().FConnected && !BoxIdentified(window);
            }, [&window, tag, then] {
                Step(tag, QStringLiteral("channel firmware page after the scan"), user::Click(window.ListBoxItem(Number(SideBarEntry::Device))));
                then();
            });
        });
    });
}

void BoxWalk(TfrmInterface& window)
{
    ScanChannels(window, kWalk, [&window] { QTimer::singleShot(6000, &window, [&window] { ReadChannelThree(window); }); });
}

// Runs the channel firmware loop on the channels the scan checked, with the
// newest version the channel catalogue lists.
void BoxFlash(TfrmInterface& window)
{
    ScanChannels(window, kFlash, [&window] {
        auto* upgrade = window.Control<QPushButton>(Names::btnUpgrade2);
        WaitFor(window, kFlash, QStringLiteral("the channel catalogue to list a version"), [upgrade] { return bool(user::Reachable(upgrade)); }, [&window, upgrade] {
            QStringList checked;
            for (int k = 1; k <= 8; ++k)
                if (auto* box = window.Control<QCheckBox>(QStringLiteral("cbChannel%1").arg(k)); box && box->isChecked())
                    checked << box->text();
            Say(kFlash, QStringLiteral("channels checked by the scan: ") + checked.join(QStringLiteral(", ")));
            auto* list = window.Control<QComboBox>(Names::scbFirmware);
            Step(kFlash, QStringLiteral("choose %1").arg(list->itemText(0)), user::Choose(list, 0));
            console::PressForOutcome(kFlash, QStringLiteral("pressing Upgrade on the channel firmware page"), upgrade,
                                     Memo(window, Names::vgmMessage), [] {});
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

// The box with its controllers, each posing as a model of "lang.ini" and
// taking firmware, and the colour and rotation the channels' Modbus side
// reports.
void AddBox(sim::SimBackend& backend, const QString& langIni)
{
    auto& box = backend.Add(std::make_shared<sim::SimInterfaceBox>(sim::DefaultBoxIdentity(), sim::DefaultBoxUsb("/dev/hidraw1")));
    const sim::SimIdentity velmor{"V1.20", "KES-80HV", "Velmor ESC"};
    for (const int channel : {2, 3, 5}) {
        auto& esc = box.AddController<sim::SimFirmwareController>(channel, sim::Framing::Link, velmor);
        const support::ModelPose pose(support::LoadModelFromFile(langIni, velmor), sim::Framing::Link, velmor);
        pose.Apply(esc);
    }
    box.Registers(2) = {0x0024, 0x0000, 0x0000, 0x0000};
    box.Registers(3) = {0x00A4, 0x1234, 0x5678, 0x0001};
    box.Registers(5) = {0x00C4, 0x0000, 0x0000, 0x0000};
}

TfrmInterface* MainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfrmInterface*>(top))
            return window;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    console::ListenToConsole();
    const QStringList arguments = app.arguments();
    const bool registerFraming = arguments.contains(QStringLiteral("--register"));
    const bool walk = arguments.contains(QStringLiteral("--walk"));
    const bool flash = arguments.contains(QStringLiteral("--flash"));
    const bool helpMenu = arguments.contains(QStringLiteral("--help-menu"));
    const bool withBox = arguments.contains(QStringLiteral("--box"));
    const bool withLcdBox = arguments.contains(QStringLiteral("--lcd"));
    if (withBox && withLcdBox) {
        qCritical("--box and --lcd each plug in a device of their own; choose one");
        return 2;
    }

    sim::VirtualClock clock;
    clock.FollowRealTime();
    auto backend = std::make_shared<sim::SimBackend>(clock);
    ShellOptions options;
    options.backend = backend;
    // No device notifications: the first activation finds the simulated
    // device, or (the LCD program box) the walk plugs it in and reports
    // the arrival as the notifier would.
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    const QTemporaryDir boxFolder;
    const std::string lcdPath = "/dev/hidraw2";
    if (withBox) {
        if (!MakeBoxFolder(boxFolder)) {
            qCritical("cannot make the program folder for the box");
            return 1;
        }
        AddBox(*backend, boxFolder.filePath(QStringLiteral("lang.ini")));
        options.programFolder = boxFolder.path();
    } else if (withLcdBox) {
        backend->Add(std::make_shared<sim::SimLcdBox>(sim::DefaultLcdBoxIdentity(), sim::DefaultLcdBoxUsb(lcdPath)), false);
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
            if (TfrmInterface* window = MainWindow())
                window->Control<QMenu>(QString::fromLatin1(Names::Help1))->menuAction()->setVisible(true);
        });
    QTimer::singleShot(500, &app, [=] {
        TfrmInterface* window = MainWindow();
        if (!window)
            return;
        if (withLcdBox)
            ChooseAndPlugLcdBox(*window, *backend, lcdPath);
        if (withBox && flash)
            BoxFlash(*window);
        else if (withBox && walk)
            BoxWalk(*window);
        else if (flash)
            Flash(*window);
        else if (walk && withLcdBox)
            LcdWalk(*window);
        else if (walk)
            Walk(*window);
    });
    return RunProgram(app, std::move(options), nullptr);
}
