// The main window's side of the device link: which device type the menu
// selects, the link's hooks into the window, and the buttons that start
// device operations.
#include "app/ui/tfrm_interface.h"

#include "core/control_names.h"
#include "link/device_link.h"
#include "link/ui/device_discovery.h"
#include "link/ui/settings_operations.h"
#include "widgets/lamp.h"
#include "widgets/progress_dialog.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

DeviceType TfrmInterface::SelectedDeviceType() const
{
    static const std::pair<const char*, DeviceType> kItems[] = {
        {Names::RELAYBOX1, DeviceType::RelayBox1},
        {Names::RELAYBOX2, DeviceType::RelayBox2},
        {Names::RELAYBOX3, DeviceType::RelayBox3},
        {Names::RELAYBOX4, DeviceType::RelayBox4},
        {Names::RELAYBOX5, DeviceType::RelayBox5},
        {Names::LCDProgramCard1, DeviceType::LcdProgramBox},
        {Names::MotorChecker1, DeviceType::MotorChecker},
    };
    for (const auto& [name, type] : kItems)
        if (IsChecked(name))
            return type;
    return DeviceType::SpeedController;
}

void TfrmInterface::SetWindowEnabled(bool enabled)
{
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void TfrmInterface::SetUpLink()
{
    FLink = std::make_unique<DeviceLink>(*FState, *FBackend, *FWaiter);
    DeviceLinkHooks& hooks = FLink->hooks;
    hooks.DeviceListed = [this] {
        const auto* devices = Control<QListWidget>(Names::DevListBox);
        return devices && devices->count() > 0;
    };
    hooks.SelectedDevice = [this] { return SelectedDeviceType(); };
    hooks.StoredModeIndex = [this] {
        const auto* mode = Control<QComboBox>(Names::cbMode);
        return mode ? mode->currentIndex() : -1;
    };
    hooks.WindowClosing = [this] { return FClosing; };
    hooks.BusyLampBlink = [this](bool on) { on ? FCircle2->StartAnimation() : FCircle2->StopAnimation(); };
    hooks.ProgressAdvance = [this](int delta) {
        if (!FProgressForm)
            return;
        QProgressBar* bar = FProgressForm->ProgressBar1();
        if (bar->value() + delta <= bar->maximum())
            bar->setValue(bar->value() + delta);
    };
    hooks.ProgressSetValue = [this](int value) {
        if (FProgressForm && value <= FProgressForm->ProgressBar1()->maximum())
            FProgressForm->ProgressBar1()->setValue(value);
    };
    hooks.ProgressShow = [this] {
        if (FProgressForm)
            FProgressForm->show();
    };
    // The reset and the rediscovery run outside the read that found the
    // device gone, once however many reads fail before they run.
    hooks.DeviceLost = [this] { FDiscovery->QueueDeviceLost(); };
    hooks.ConversationsEnded = [this] { FDiscovery->RunHeldBack(); };

    const auto wire = [this](const char* name, void (SettingsOperations::*handler)()) {
        // The controller is captured by value: GCC 12 with -fsanitize=undefined
        // miscompiles a `this` captured three lambdas deep, and the sanitizer
        // build crashed on every press of these buttons.
        if (auto* button = Control<QPushButton>(name))
            connect(button, &QPushButton::clicked, this,
                    [this, handler] { RunHandler([settings = FSettings, handler] { (settings->*handler)(); }); });
    };
    wire(Names::btnUpdate, &SettingsOperations::btnUpdateClick);
    wire(Names::btnDefault, &SettingsOperations::btnDefaultClick);
    wire(Names::btnConnect, &SettingsOperations::btnConnectClick);
}
