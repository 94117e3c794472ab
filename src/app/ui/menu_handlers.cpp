// The language and supported-versions items, the device-type items and the
// 100 ms timer tick.
#include "app/ui/tfrm_interface.h"
#include "link/device_link.h"

#include "app/device_types.h"
#include "app/timer_tick.h"
#include "app/version_click.h"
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
    s.FLanguageSwitching = true;
    // Cleared on every way out, also when the language file fails to apply.
    const std::unique_ptr<bool, void (*)(bool*)> clearSwitching(&s.FLanguageSwitching, [](bool* flag) { *flag = false; });
    if (s.FChannelScan)
        btnScanClick();
    QAction* chinese = MenuItem(QStringLiteral("Chinese1"));
    QAction* english = MenuItem(QStringLiteral("English1"));
    const QList<QAction*> versions = FVersion1->actions();
    std::vector<ModelEntryState> entries;
    for (int i = 2; i < versions.size(); ++i)
        entries.push_back({versions[i]->property("Tag").toInt(), versions[i]->isChecked()});
    const VersionClickPlan plan =
        PlanVersionClick(item->property("Tag").toInt(), chinese->isChecked(), english->isChecked(), entries);
    if (plan.checkChinese)
        (*plan.checkChinese ? chinese : english)->setChecked(true);
    LoadLanguage();
    if (!plan.demoModel) {
        LoadDefinitions(QString());
    } else {
        if (plan.tag - 1 >= versions.size())
            return;
        QAction* entry = versions[plan.tag - 1];
        MenuItem(QStringLiteral("Demo1"))->setChecked(entry->isChecked());
        StopLamps();
        s.FController.clear();
        s.FHardware.clear();
        s.FFirmware.clear();
        s.FConnected = false;
        LoadDefinitions(entry->property("Hint").toString());
    }
    BuildParameterPages();
    FListBox1->SetItemIndex(0);
    ListBoxItemClick(ListBoxItem(1));
    if (IsChecked(QStringLiteral("RELAYBOX5"))) {
        Control<QRadioButton>(QStringLiteral("rbChannel1"))->setChecked(true);
        Control<QPlainTextEdit>(QStringLiteral("sMessage"))->clear();
        Control<QPushButton>(QStringLiteral("btnWrite"))->setEnabled(false);
        for (const char* name : {"cbRed", "cbGreen", "cbBlue"})
            Control<QCheckBox>(QString::fromLatin1(name))->setChecked(false);
        Control<QRadioButton>(QStringLiteral("rbCW"))->setChecked(true);
    }
}

void TfrmInterface::DeviceTypeClick(QAction* item, int type)
{
    AppState& s = *FState;
    const auto deviceType = static_cast<DeviceType>(type);
    const DeviceTypeTraits& traits = DeviceTypeTraitsOf(deviceType);
    if (s.FChannelScan)
        btnScanClick();
    item->setChecked(true);
    if (!DeviceTypeNeedsSwitch(s.FFrameHead, deviceType))
        return;
    if (!FTimer1->isActive())
        FTimer1->start();
    Control<QLabel>(QStringLiteral("Label1"))->setText(item->text());
    FListBox1->SetItemIndex(traits.sideBarIndex);
    ListBoxItemClick(ListBoxItem(1));
    ApplyDeviceType(s, deviceType);
    Control<QGroupBox>(QStringLiteral("GroupBox2"))->setVisible(traits.settingGroupShown);
    FDeviceTypeChanged = true;
    LoadDefinitions(QString());
    BuildParameterPages();
    Control<QPushButton>(QStringLiteral("btnConnect"))->setVisible(traits.connectShown);
    for (const char* name : {"Export1", "Import1", "Print1"})
        MenuItem(QString::fromLatin1(name))->setEnabled(traits.fileMenusEnabled);
}

void TfrmInterface::ESCSpeedController1Click()
{
    DeviceTypeClick(MenuItem(QStringLiteral("ESCSpeedController1")), int(DeviceType::SpeedController));
}

void TfrmInterface::MotorChecker1Click()
{
    DeviceTypeClick(MenuItem(QStringLiteral("MotorChecker1")), int(DeviceType::MotorChecker));
}

void TfrmInterface::LCDProgramCard1Click()
{
    DeviceTypeClick(MenuItem(QStringLiteral("LCDProgramCard1")), int(DeviceType::LcdProgramBox));
}

void TfrmInterface::Timer1Timer()
{
    const AppState& s = *FState;
    TimerFlags flags;
    flags.closing = FClosing;
    flags.conversationActive = FLink->InConversation();
    flags.channelScan = s.FChannelScan;
    flags.demo = IsChecked(QStringLiteral("Demo1"));
    flags.hasDevice = Control<QListWidget>(QStringLiteral("DevListBox"))->count() > 0;
    flags.busy = s.FBusy;
    flags.polling = s.FPolling;
    flags.upgrading = s.FUpgrading;
    flags.deviceTypeChanged = FDeviceTypeChanged;
    switch (Timer1Decision(flags)) {
    case TimerAction::Nothing:
        break;
    case TimerAction::ChannelPresencePoll:
        ChannelPresencePoll();
        break;
    case TimerAction::ResetThenPoll:
        FState->FConnected = false;
        FDeviceTypeChanged = false;
        PollConnection();
        break;
    case TimerAction::Poll:
        PollConnection();
        break;
    }
}
