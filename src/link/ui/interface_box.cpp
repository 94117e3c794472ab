/*
 * Drives the interface box from the window, through the window's DeviceLink and the address pair
 * held in AppState. Choosing one of the five modes stops any scan, points the address back at the
 * box, clears the identity and rebuilds the pages from empty definitions. The scan button toggles
 * a scan that moves the address to the box's scan side, where ChannelPresencePoll mirrors the
 * present channels into the check boxes. Stopping the scan selects the first present channel and
 * moves the address to that channel's controller. The firmware loop does the same for each checked
 * channel in turn and hands it to the registered upgrade callback, with Timer1 stopped until the
 * loop ends.
 */
#include "link/ui/interface_box.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "link/box_texts.h"
#include "link/device_link.h"
#include "link/link_frames.h"
#include "link/link_log.h"
#include "pages/ui/parameter_pages.h"
#include "widgets/shell_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Pause in ms between the box acknowledging a channel and the address moving to that channel's
// controller.
constexpr uint32_t kSelectSettleMs = 150;
// WakeCanChannel sends up to 20 handshakes and waits at most 50 ms for each reply, so the reply
// waits of one wake come to at most 20 × 50 = 1000 ms.
constexpr int kCanWakeRounds = 20;
constexpr uint32_t kCanWakeReplyMs = 50;
// A box that keeps answering a channel selection with something else is
// given up after its sixth such answer; one that cannot even be sent to
// (each send already retries for up to 1.5 s) after the third failed send.
constexpr int kSelectBadAcks = 6;
// SelectChannel keeps the two counts apart, so 5 wrong answers and 2 failed sends together still
// do not end the loop.
constexpr int kSelectFailedSends = 3;

// Maps a mode to the name of its menu action; ChooseMode searches kModes for the action it must
// check.
struct ModeItem {
    DeviceType mode;
    const char* menuItem;
};
constexpr ModeItem kModes[] = {
    {DeviceType::RelayBox1, Names::RELAYBOX1}, {DeviceType::RelayBox2, Names::RELAYBOX2},
    {DeviceType::RelayBox3, Names::RELAYBOX3}, {DeviceType::RelayBox4, Names::RELAYBOX4},
    {DeviceType::RelayBox5, Names::RELAYBOX5},
};

// Modes 2 to 4 work with the channel check boxes, which ChooseMode clears and disables for them.
bool IsChannelFirmwareMode(DeviceType mode)
{
    return mode == DeviceType::RelayBox2 || mode == DeviceType::RelayBox3 || mode == DeviceType::RelayBox4;
}

} // namespace

InterfaceBox::InterfaceBox(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("InterfaceBox"));
    // The controller is captured by value: see the settings buttons' wiring.
    const auto wire = [this](const char* name, void (InterfaceBox::*handler)()) {
        // A control missing from the window is skipped, so that button simply gets no handler;
        // each click runs its handler through the window's RunHandler.
        if (auto* button = FWindow.Control<QAbstractButton>(QString::fromLatin1(name)))
            connect(button, &QAbstractButton::clicked, this,
                    [box = this, handler] { box->FWindow.RunHandler([box, handler] { (box->*handler)(); }); });
    };
    wire(Names::btnScan, &InterfaceBox::btnScanClick);
    wire(Names::btnUpgrade2, &InterfaceBox::btnUpgrade2Click);
    wire(Names::btnRead, &InterfaceBox::btnReadClick);
    wire(Names::btnWrite, &InterfaceBox::btnWriteClick);
    // Toggling between two radio buttons fires toggled on both of them, so only the newly checked
    // one runs rbChannelChange, and each switch runs it once.
    for (int channel = 1; channel <= esc::kBoxChannels; ++channel)
        if (auto* choice = FWindow.Control<QRadioButton>(QStringLiteral("rbChannel%1").arg(channel)))
            connect(choice, &QRadioButton::toggled, this, [box = this](bool checked) {
                if (checked)
                    box->FWindow.RunHandler([box] { box->rbChannelChange(); });
            });
}

void InterfaceBox::RELAYBOX1Click() { ChooseMode(DeviceType::RelayBox1); }
void InterfaceBox::RELAYBOX2Click() { ChooseMode(DeviceType::RelayBox2); }
void InterfaceBox::RELAYBOX3Click() { ChooseMode(DeviceType::RelayBox3); }
void InterfaceBox::RELAYBOX4Click() { ChooseMode(DeviceType::RelayBox4); }
void InterfaceBox::RELAYBOX5Click() { ChooseMode(DeviceType::RelayBox5); }

void InterfaceBox::ChooseMode(DeviceType mode)
{
    AppState& s = FWindow.State();
    // A running scan has disabled the menus and holds the scan address, so it is stopped before
    // the mode changes.
    if (s.FChannelScan)
        btnScanClick();
    const char* name = nullptr;
    for (const ModeItem& item : kModes)
        if (item.mode == mode)
            name = item.menuItem;
    QAction* item = FWindow.MenuItem(QString::fromLatin1(name));
    item->setChecked(true);
    if (auto* label = FWindow.Control<QLabel>(Names::Label1))
        label->setText(item->text());
    FWindow.ListBox1().SetItemIndex(2);
    FWindow.ListBoxItemClick(FWindow.ListBoxItem(1));
    // Every mode starts out talking to the box itself, not to a channel.
    s.SetAddress(kInterfaceBoxPair);
    // Mode 5 stops the timer once the box is identified (its parameter side
    // is not polled), so choosing it again must start the timer for the box
    // to be identified anew.
    if (!FWindow.Timer1().isActive())
        FWindow.Timer1().start();
    if (auto* settingGroup = FWindow.Control<QGroupBox>(Names::GroupBox2))
        settingGroup->hide();
    FWindow.MarkDeviceTypeChanged();
    // With these flags cleared and the identity gone, the box has to be identified anew.
    s.FBusy = false;
    s.FPolling = false;
    s.FConnected = false;
    s.ClearIdentity();
    FWindow.Pages().LoadDefinitions(QString());
    FWindow.Pages().BuildParameterPages();
    if (auto* connectButton = FWindow.Control<QPushButton>(Names::btnConnect))
        connectButton->hide();
    for (const char* fileItem : {Names::Export1, Names::Import1, Names::Print1})
        if (QAction* entry = FWindow.MenuItem(QString::fromLatin1(fileItem)))
            entry->setEnabled(false);
    // Modes 2 to 4 start with no channel checked. Mode 5 allows Read but not Write, since Write
    // needs the registers of a fresh read. Checking channel 1 here runs rbChannelChange through
    // its toggled handler when channel 1 was not already checked.
    if (IsChannelFirmwareMode(mode)) {
        ResetChannelChecks();
    } else if (mode == DeviceType::RelayBox5) {
        if (auto* read = FWindow.Control<QPushButton>(Names::btnRead))
            read->setEnabled(true);
        if (auto* write = FWindow.Control<QPushButton>(Names::btnWrite))
            write->setEnabled(false);
        if (auto* first = FWindow.Control<QRadioButton>(Names::rbChannel1))
            first->setChecked(true);
    }
}

AddressPair InterfaceBox::ScanAddress() const
{
    // Mode 2 scans and selects on the box's own pair; every other mode does so on the channel
    // side.
    return FWindow.IsChecked(Names::RELAYBOX2) ? kInterfaceBoxPair : kChannelSidePair;
}

AddressPair InterfaceBox::ChannelAddress() const
{
    // Mode 3 reaches the selected controller on the channel side, while the other modes reach it
    // on the speed controller pair. Mode 4, for example, scans on kChannelSidePair and then talks
    // to kSpeedControllerPair.
    return FWindow.IsChecked(Names::RELAYBOX3) ? kChannelSidePair : kSpeedControllerPair;
}

BoxTextLookup InterfaceBox::TextLookup() const
{
    // The lookup captures this, so it must not be kept past the life of the InterfaceBox.
    return [this](const QString& role, const QString& def) { return FWindow.LangText(role, def); };
}

QCheckBox* InterfaceBox::ChannelCheck(int channel) const
{
    return FWindow.Control<QCheckBox>(QStringLiteral("cbChannel%1").arg(channel));
}

void InterfaceBox::SetMenusEnabled(bool enabled)
{
    // StartScan turns all of these off and StopScan turns them back on, so language, device and
    // box mode cannot change while a scan holds the address.
    for (const char* name : {Names::English1, Names::Chinese1, Names::ESCSpeedController1, Names::MotorChecker1,
                             Names::LCDProgramCard1, Names::RELAYBOX1, Names::RELAYBOX2, Names::RELAYBOX3,
                             Names::RELAYBOX4, Names::RELAYBOX5})
        if (QAction* item = FWindow.MenuItem(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    if (auto* channels = FWindow.Control<QGroupBox>(Names::gbChannel))
        channels->setEnabled(enabled);
}

void InterfaceBox::ResetChannelChecks()
{
    // Every check box is unchecked first and then disabled; only a presence poll makes a channel
    // checkable again.
    for (int channel = 1; channel <= esc::kBoxChannels; ++channel)
        if (QCheckBox* check = ChannelCheck(channel))
            check->setChecked(false);
    for (int channel = 1; channel <= esc::kBoxChannels; ++channel)
        if (QCheckBox* check = ChannelCheck(channel))
            check->setEnabled(false);
}

bool InterfaceBox::DeviceGone() const
{
    // The device counts as gone when the window closes, when no device is open, or when DevListBox
    // is missing or empty.
    if (FWindow.IsClosing() || !FWindow.Link().HasOpenDevice())
        return true;
    const auto* devices = FWindow.Control<QListWidget>(Names::DevListBox);
    return !devices || devices->count() == 0;
}

InterfaceBox::SelectResult InterfaceBox::SelectChannel(int channel)
{
    DeviceLink& link = FWindow.Link();
    int badAcks = 0;
    int failedSends = 0;
    for (;;) {
        // Events are pumped on each pass so that device removal or closing can happen during the
        // loop, and DeviceGone sees it on the next check.
        FWindow.GetWaiter().Pump();
        if (DeviceGone())
            return SelectResult::Gone;
        // A send that fails counts only toward kSelectFailedSends, and a reply other than the
        // expected acknowledgement counts only toward kSelectBadAcks. The third failed send or the
        // sixth wrong reply ends the loop with Refused.
        if (!link.SendRelayboxSelect(cmdChannelSelect, static_cast<uint8_t>(channel))) {
            if (++failedSends >= kSelectFailedSends)
                return SelectResult::Refused;
            continue;
        }
        if (link.PollReply(cmdAck) == AckResult::Expected)
            return SelectResult::Selected;
        if (++badAcks >= kSelectBadAcks)
            return SelectResult::Refused;
    }
}

void InterfaceBox::Handshakes(int rounds, bool extraPoll)
{
    DeviceLink& link = FWindow.Link();
    // Replies are read and ignored; a failed send skips its poll. extraPoll reads one more reply
    // without sending anything.
    for (int round = 0; round < rounds; ++round)
        if (link.SendCommand(cmdHandshake))
            (void)link.PollReply(cmdHandshakeReply);
    if (extraPoll)
        (void)link.PollReply(cmdHandshakeReply);
}

void InterfaceBox::WakeCanChannel()
{
    DeviceLink& link = FWindow.Link();
    // The wake ends early when the window closes, and events are pumped before each handshake.
    for (int round = 0; round < kCanWakeRounds && !FWindow.IsClosing(); ++round) {
        FWindow.GetWaiter().Pump();
        if (link.SendCommand(cmdHandshake))
            (void)link.PollReplyTimeout(cmdHandshakeReply, kCanWakeReplyMs);
    }
}

void InterfaceBox::btnScanClick()
{
    if (FWindow.State().FChannelScan)
        StopScan();
    else if (!FWindow.Link().InConversation())
        // A scan moves the address: never under a running conversation.
        StartScan();
}

void InterfaceBox::StartScan()
{
    AppState& s = FWindow.State();
    // The flag is set first, so a second click on the button reaches StopScan.
    s.FChannelScan = true;
    if (auto* upgrade = FWindow.Control<QPushButton>(Names::btnUpgrade2))
        upgrade->setEnabled(false);
    SetMenusEnabled(false);
    if (auto* scan = FWindow.Control<QPushButton>(Names::btnScan))
        scan->setText(ScanButtonText(true, FWindow.IsChinese(), TextLookup()));
    s.FBusy = true;
    FWindow.SetWindowEnabled(true);
    // From here on the link talks to the scan side, and that is where ChannelPresencePoll sends
    // its requests.
    s.SetAddress(ScanAddress());
}

void InterfaceBox::ChannelPresencePoll()
{
    DeviceLink& link = FWindow.Link();
    // A failed send or a wrong reply leaves the check boxes as the last good poll set them.
    if (!link.SendCommand(cmdChannelPresence) || link.PollReply(cmdChannelPresence) != AckResult::Expected)
        return;
    const auto& present = link.ChannelPresent();
    for (int channel = 1; channel <= esc::kBoxChannels; ++channel)
        if (QCheckBox* check = ChannelCheck(channel)) {
            // The presence array counts from 0, so channel k is entry k-1; a channel that is not
            // present ends up both unchecked and disabled.
            check->setChecked(present[static_cast<std::size_t>(channel - 1)]);
            check->setEnabled(present[static_cast<std::size_t>(channel - 1)]);
        }
}

void InterfaceBox::StopScan()
{
    AppState& s = FWindow.State();
    QTimer& timer = FWindow.Timer1();
    s.FChannelScan = false;
    // Ticks are held off while the first channel is selected, and they resume at the end.
    timer.stop();
    SetMenusEnabled(true);
    if (auto* scan = FWindow.Control<QPushButton>(Names::btnScan))
        scan->setText(ScanButtonText(false, FWindow.IsChinese(), TextLookup()));
    s.FBusy = false;

    const auto& present = FWindow.Link().ChannelPresent();
    int first = 0;
    // The lowest present channel wins. With only channels 3 and 5 present, first is 3. With none
    // present no selection is made, the address stays on the scan side and the timer still
    // restarts.
    for (int channel = 1; channel <= esc::kBoxChannels && first == 0; ++channel)
        if (present[static_cast<std::size_t>(channel - 1)])
            first = channel;
    if (first > 0) {
        if (auto* upgrade = FWindow.Control<QPushButton>(Names::btnUpgrade2)) {
            const auto* firmware = FWindow.Control<QComboBox>(Names::scbFirmware);
            // Upgrading needs a present channel and at least one firmware listed.
            upgrade->setEnabled(firmware && firmware->count() > 0);
        }
        switch (SelectChannel(first)) {
        case SelectResult::Gone:
            // Device discovery takes over; the timer stays off until it does.
            return;
        case SelectResult::Refused:
            // The box is still there but will not switch: talk to the box
            // itself again, so the window shows it rather than nothing.
            qCWarning(lcLink) << "the interface box did not select channel" << first;
            s.SetAddress(kInterfaceBoxPair);
            break;
        case SelectResult::Selected:
            FWindow.Delay(kSelectSettleMs);
            // The settle delay comes first, then the address moves to where the selected
            // controller answers; mode 4 must also wake it over CAN.
            s.SetAddress(ChannelAddress());
            if (FWindow.IsChecked(Names::RELAYBOX4))
                WakeCanChannel();
            break;
        }
    }
    // Reached after Refused, after Selected and when no channel is present; only Gone leaves the
    // timer off.
    timer.start();
    FWindow.MarkDeviceTypeChanged();
}

void InterfaceBox::btnUpgrade2Click()
{
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    // Nothing happens without a registered upgrade callback, or while another conversation holds
    // the link.
    if (!FChannelFirmwareUpgrade || link.InConversation())
        return;
    QTimer& timer = FWindow.Timer1();
    // No tick may talk to the box between the channels.
    timer.stop();
    FWindow.SetWindowEnabled(false);
    int ok = 0;
    int failed = 0;
    // Unchecked and missing channels are skipped. Each checked channel starts again at the scan
    // side with two handshakes and one extra reply, then is selected.
    for (int channel = 1; channel <= esc::kBoxChannels; ++channel) {
        QCheckBox* check = ChannelCheck(channel);
        if (!check || !check->isChecked())
            continue;
        const QString caption = check->text();
        s.SetAddress(ScanAddress());
        s.FBusy = true;
        s.FConnected = true;
        Handshakes(2, true);
        const SelectResult selected = SelectChannel(channel);
        // Gone ends the whole loop; the channels after it are neither tried nor counted.
        if (selected == SelectResult::Gone)
            break;
        // Only a selected channel reaches the callback, which counts it as ok or failed. A refused
        // channel is only logged, so with 3 checked, one refused and one failing transfer the
        // summary shows 1 ok and 1 failed.
        if (selected == SelectResult::Selected) {
            s.SetAddress(ChannelAddress());
            s.FBusy = false;
            if (FWindow.IsChecked(Names::RELAYBOX4))
                WakeCanChannel();
            if (FWindow.IsClosing())
                break;
            (FChannelFirmwareUpgrade(caption) ? ok : failed) += 1;
        } else {
            qCWarning(lcLink) << "channel" << channel << "could not be selected for the firmware upgrade";
        }
        // Two handshakes follow every checked channel, whether it was selected or not.
        Handshakes(2, false);
    }
    // After the loop the address points back at the box itself, even when it ended early.
    s.SetAddress(kInterfaceBoxPair);
    s.FBusy = false;
    FWindow.ShowInfo(ChannelLoopSummary(ok, failed, FWindow.IsChinese(), TextLookup()), 0);
    // The timer is not restarted when the window is closing, but the window is enabled again in
    // every case.
    if (!FWindow.IsClosing())
        timer.start();
    FWindow.SetWindowEnabled(true);
}
