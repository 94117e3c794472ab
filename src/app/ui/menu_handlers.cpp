// The language and supported-versions items, the device-type items and the
// 100 ms timer tick.
#include "app/ui/tfrm_interface.h"

#include "app/device_types.h"
#include "app/timer_tick.h"
#include "app/version_click.h"
#include "core/control_names.h"
#include "core/scoped_flag.h"
#include "link/device_link.h"
#include "link/ui/connection_supervisor.h"
#include "link/ui/interface_box.h"
#include "pages/ui/parameter_pages.h"
#include "widgets/shell_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void TfrmInterface::VersionClick(QAction* item)
{
    if (!item)
        return;
    AppState& s = *FState;
    // Cleared on every way out, also when the language file fails to apply.
    const ScopedFlag switching(s.FLanguageSwitching);
    if (s.FChannelScan)
        FBox->btnScanClick();
    QAction* chinese = MenuItem(Names::Chinese1);
    QAction* english = MenuItem(Names::English1);
    const QList<QAction*> versions = FVersion1->actions();
    std::vector<ModelEntryState> entries;
    // Index 0 is Demo1 and index 1 the N3 separator, both placed by BuildMenus, so model items
    // start at index 2.
    for (int i = 2; i < versions.size(); ++i)
        entries.push_back({versions[i]->property("Tag").toInt(), versions[i]->isChecked()});
    const VersionClickPlan plan =
        PlanVersionClick(item->property("Tag").toInt(), chinese->isChecked(), english->isChecked(), entries);
    if (plan.checkChinese)
        (*plan.checkChinese ? chinese : english)->setChecked(true);
    LoadLanguage();
    if (!plan.demoModel) {
        FPages->LoadDefinitions(QString());
    } else {
        // For example, a tag of 3 selects versions[2], the first model item. When the index runs
        // past the end, the method returns before the pages are rebuilt, and the ScopedFlag still
        // clears FLanguageSwitching.
        if (plan.tag - 1 >= versions.size())
            return;
        QAction* entry = versions[plan.tag - 1];
        // Demo1's check mirrors the chosen model item's check.
        MenuItem(Names::Demo1)->setChecked(entry->isChecked());
        StopLamps();
        // Identity strings and FConnected are cleared before the demo definitions load, so nothing
        // from a real device remains on the pages.
        s.FController.clear();
        s.FHardware.clear();
        s.FFirmware.clear();
        s.FConnected = false;
        FPages->LoadDefinitions(entry->property("Hint").toString());
    }
    FPages->BuildParameterPages();
    FListBox1->SetItemIndex(0);
    ListBoxItemClick(ListBoxItem(Number(SideBarEntry::About)));
    // For RELAYBOX5 the channel page is reset: channel 1, an empty memo, Write disabled, no
    // colours and clockwise rotation.
    if (IsChecked(Names::RELAYBOX5)) {
        if (auto* first = Control<QRadioButton>(Names::rbChannel1))
            first->setChecked(true);
        if (auto* memo = Control<QPlainTextEdit>(Names::sMessage))
            memo->clear();
        if (auto* write = Control<QPushButton>(Names::btnWrite))
            write->setEnabled(false);
        for (const char* name : {Names::cbRed, Names::cbGreen, Names::cbBlue})
            if (auto* colour = Control<QCheckBox>(name))
                colour->setChecked(false);
        if (auto* clockwise = Control<QRadioButton>(Names::rbCW))
            clockwise->setChecked(true);
    }
}

// Shared by the device-type items. The item is checked even when DeviceTypeNeedsSwitch, comparing
// against FFrameHead, says no switch is needed, and in that case nothing else changes. A switch
// restarts the timer if it was stopped, applies the type and reloads the default definitions. It
// also shows or hides the setting group, connect button and file items according to the type's
// traits.
void TfrmInterface::DeviceTypeClick(QAction* item, DeviceType deviceType)
{
    AppState& s = *FState;
    const DeviceTypeTraits& traits = DeviceTypeTraitsOf(deviceType);
    if (s.FChannelScan)
        FBox->btnScanClick();
    item->setChecked(true);
    if (!DeviceTypeNeedsSwitch(s.FFrameHead, deviceType))
        return;
    // The timer must run so that Timer1Timer sees FDeviceTypeChanged.
    if (!FTimer1->isActive())
        FTimer1->start();
    if (auto* label = Control<QLabel>(Names::Label1))
        label->setText(item->text());
    FListBox1->SetItemIndex(traits.sideBarIndex);
    ListBoxItemClick(ListBoxItem(Number(SideBarEntry::About)));
    ApplyDeviceType(s, deviceType);
    if (auto* settingGroup = Control<QGroupBox>(Names::GroupBox2))
        settingGroup->setVisible(traits.settingGroupShown);
    // The next tick passes this flag to Timer1Decision. On ResetThenPoll the tick clears it,
    // together with FConnected, before polling.
    FDeviceTypeChanged = true;
    FPages->LoadDefinitions(QString());
    FPages->BuildParameterPages();
    if (auto* connectButton = Control<QPushButton>(Names::btnConnect))
        connectButton->setVisible(traits.connectShown);
    for (const char* name : {Names::Export1, Names::Import1, Names::Print1})
        if (QAction* fileItem = MenuItem(name))
            fileItem->setEnabled(traits.fileMenusEnabled);
}

void TfrmInterface::ESCSpeedController1Click()
{
    DeviceTypeClick(MenuItem(Names::ESCSpeedController1), DeviceType::SpeedController);
}

void TfrmInterface::MotorChecker1Click()
{
    DeviceTypeClick(MenuItem(Names::MotorChecker1), DeviceType::MotorChecker);
}

void TfrmInterface::LCDProgramCard1Click()
{
    DeviceTypeClick(MenuItem(Names::LCDProgramCard1), DeviceType::LcdProgramBox);
}

// Collects the window and state flags into TimerFlags and lets Timer1Decision pick one action,
// which this method only carries out.
void TfrmInterface::Timer1Timer()
{
    const AppState& s = *FState;
    TimerFlags flags;
    flags.closing = FClosing;
    flags.conversationActive = FLink->InConversation();
    flags.channelScan = s.FChannelScan;
    flags.demo = IsChecked(Names::Demo1);
    const auto* devices = Control<QListWidget>(Names::DevListBox);
    // This matches the DeviceListed hook: a missing list counts as having no device.
    flags.hasDevice = devices && devices->count() > 0;
    flags.busy = s.FBusy;
    flags.polling = s.FPolling;
    flags.upgrading = s.FUpgrading;
    flags.deviceTypeChanged = FDeviceTypeChanged;
    switch (Timer1Decision(flags)) {
    case TimerAction::Nothing:
        break;
    case TimerAction::ChannelPresencePoll:
        FBox->ChannelPresencePoll();
        break;
    case TimerAction::ResetThenPoll:
        // s is a const reference, so the write goes through FState.
        FState->FConnected = false;
        FDeviceTypeChanged = false;
        FSupervisor->PollConnection();
        break;
    case TimerAction::Poll:
        FSupervisor->PollConnection();
        break;
    }
}
