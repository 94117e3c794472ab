// The main window's side of the device link: which device type the menu
// selects, the link's hooks into the window, and the buttons that start
// device operations.
#include "widgets/lamp.h"
#include "widgets/progress_dialog.h"
#include "app/ui/tfrm_interface.h"
#include "link/device_link.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

DeviceType TfrmInterface::SelectedDeviceType() const
{
    // The items are tested in this order, and the first checked one wins.
    static constexpr std::pair<const char*, DeviceType> kItems[] = {
        {"RELAYBOX1", DeviceType::RelayBox1},       {"RELAYBOX2", DeviceType::RelayBox2},
        {"RELAYBOX3", DeviceType::RelayBox3},       {"RELAYBOX4", DeviceType::RelayBox4},
        {"RELAYBOX5", DeviceType::RelayBox5},       {"LCDProgramCard1", DeviceType::LcdProgramBox},
        {"MotorChecker1", DeviceType::MotorChecker},
    };
    for (const auto& [name, type] : kItems)
        if (IsChecked(QString::fromLatin1(name)))
            return type;
    // With no listed item checked, the selection is the speed controller.
    return DeviceType::SpeedController;
}

void TfrmInterface::SetWindowEnabled(bool enabled)
{
    // Both the controls and the menus go inactive while device traffic runs.
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void TfrmInterface::SetUpLink()
{
    FLink = std::make_unique<DeviceLink>(*FState, *FBackend, *FWaiter);
    // The hooks let the link query and drive the window through these lambdas.
    DeviceLinkHooks& hooks = FLink->hooks;
    hooks.DeviceListed = [this] {
        const auto* devices = Control<QListWidget>(QStringLiteral("DevListBox"));
        // True only when DevListBox exists and has at least one row.
        return devices && devices->count() > 0;
    };
    hooks.SelectedDevice = [this] { return SelectedDeviceType(); };
    hooks.StoredModeIndex = [this] {
        const auto* mode = Control<QComboBox>(QStringLiteral("cbMode"));
        // -1 when there is no cbMode control.
        return mode ? mode->currentIndex() : -1;
    };
    hooks.WindowClosing = [this] { return FClosing; };
    hooks.BusyLampBlink = [this](bool on) { on ? FCircle2->StartAnimation() : FCircle2->StopAnimation(); };
    hooks.ProgressAdvance = [this](int delta) {
        if (!FProgressForm)
            return;
        QProgressBar* bar = FProgressForm->ProgressBar1();
        // A step that would pass the maximum is dropped, not clamped: with value 230 and maximum
        // 240, an advance of 20 leaves the bar at 230.
        if (bar->value() + delta <= bar->maximum())
            bar->setValue(bar->value() + delta);
    };
    hooks.ProgressSetValue = [this](int value) {
        // The same rule applies to an absolute value above the maximum.
        if (FProgressForm && value <= FProgressForm->ProgressBar1()->maximum())
            FProgressForm->ProgressBar1()->setValue(value);
    };
    hooks.ProgressShow = [this] {
        if (FProgressForm)
            FProgressForm->show();
    };
    // The reset and the rediscovery run outside the read that found the
    // device gone, once however many reads fail before they run.
    hooks.DeviceLost = [this] {
        if (FDeviceLostPending)
            return;
        FDeviceLostPending = true;
        // The zero-delay shot runs the handler from the event loop through RunHandler, as button
        // clicks do.
        QTimer::singleShot(0, this, [this] { RunHandler([this] { DeviceLostQueued(); }); });
    };

    hooks.ConversationsEnded = [this] { RunHeldBack(); };

    // Each existing button's click runs its handler through RunHandler, and a button that is
    // missing is skipped.
    const auto wire = [this](const char* name, void (TfrmInterface::*handler)()) {
        if (auto* button = Control<QPushButton>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    wire("btnUpdate", &TfrmInterface::btnUpdateClick);
    wire("btnDefault", &TfrmInterface::btnDefaultClick);
    wire("btnConnect", &TfrmInterface::btnConnectClick);
}
