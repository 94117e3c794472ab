// The connection supervisor: one step per timer tick keeps the device
// answering, identifies a new one, reads its settings and builds its pages.
#include "widgets/lamp.h"
#include "widgets/shell_widgets.h"
#include "app/ui/tfrm_interface.h"
#include "link/device_info.h"
#include "link/device_link.h"
#include "link/link_frames.h"
#include "pages/ui/page_builder.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

namespace {

// Each handshake after the first waits until this many milliseconds have passed since the previous
// send.
constexpr uint32_t kHandshakeSpacingMs = 100;
// The poll counts all tries together: it gives up at the 10th try if that handshake went out
// unanswered, or at the 20th if that send failed. Ten unanswered sends in a row end it after 10
// tries, and sends that all fail end it after 20.
constexpr int kUnansweredPolls = 10;
constexpr int kFailedSends = 20;

// Holds the wait cursor for the life of a device-information read.
struct WaitCursor {
    // Restored on every return path of ReadDeviceInfo, including the failure return.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString TfrmInterface::ReadDeviceInfo(int mode)
{
    const WaitCursor cursor;
    std::vector<uint8_t> buffer(DeviceLink::kStreamBufferSize, 0);
    // The buffer starts zeroed, and a failed stream read returns before ApplyDeviceInfo runs.
    if (!FLink->ReadBlockStream(cmdDeviceInfo, std::span<uint8_t, DeviceLink::kStreamBufferSize>(buffer.data(), buffer.size()), false))
        return QStringLiteral("Get Information Fail.");
    // Only the first kDeviceInfoLength bytes are decoded, with mode passed through. An empty
    // result means success, which is how IdentifyDevice reads it.
    return ApplyDeviceInfo(*FState, std::span<const uint8_t, kDeviceInfoLength>(buffer.data(), kDeviceInfoLength), mode);
}

void TfrmInterface::PollConnection()
{
    AppState& s = *FState;
    DeviceLink& link = *FLink;
    // Holding the conversation for the whole poll makes MayStartOperation refuse button presses
    // until the poll ends.
    const DeviceLink::Conversation conversation(link);
    s.FPolling = true;
    FCircle2->SetColorText(QString::fromLatin1(Lamp::kDark));
    bool identified = false;

    if (s.FAutoConnect) {
        bool answered = false;
        uint32_t previous = 0;
        for (int i = 0;;) {
            if (i > 0)
                link.WaitSince(previous, kHandshakeSpacingMs);
            if (FClosing)
                break;
            previous = link.Now();
            const bool sent = link.SendCommand(cmdHandshake);
            ++i;
            if (sent) {
                if (link.PollReply(cmdHandshakeReply) == AckResult::Expected) {
                    answered = true;
                    break;
                }
                if (i >= kUnansweredPolls)
                    break;
            } else if (i >= kFailedSends) {
                break;
            }
        }
        if (!answered) {
            // An unanswered poll flips FLinkFraming, so successive silent polls alternate between
            // the two framings, and it marks the device disconnected.
            s.FLinkFraming = !s.FLinkFraming;
            s.FConnected = false;
        } else if (!s.FConnected) {
            identified = IdentifyDevice();
        }
    } else if (s.FReleaseCount == 0 && link.SendCommand(cmdRelease)) {
        ++s.FReleaseCount;
    }

    if (!identified && !s.FConnected)
        ShowConnectionLost();
    // This clears the FBusy that IdentifyDevice sets.
    s.FBusy = false;
    s.FPolling = false;
}

bool TfrmInterface::IdentifyDevice()
{
    AppState& s = *FState;
    DeviceLink& link = *FLink;
    qDebug() << "获取硬件信息";
    // FSettingsValid is cleared first, so every early return leaves the image marked as not read.
    s.FBusy = true;
    s.FSettingsValid = false;
    SetWindowEnabled(false);
    // The timer is stopped for the information read and restarted on both paths out of it.
    Timer1()->stop();

    const DeviceType type = SelectedDeviceType();
    if (IsRelayBox(type)) {
        // RELAYBOX1 maps to 1, RELAYBOX5 to 3, and every other relay box to 2.
        const uint8_t boxMode = type == DeviceType::RelayBox1 ? 1 : type == DeviceType::RelayBox5 ? 3 : 2;
        qDebug() << (boxMode == 1 ? "RELAYBOX" : boxMode == 2 ? "RELAYBOX OTHER" : "RELAYBOX SETTINGS");
        // The box's answer changes nothing: the information read decides.
        if (link.SendRelayboxSelect(cmdBoxMode, boxMode))
            (void)link.PollReply(cmdBoxMode);
    }

    Delay(500);
    // Failure returns false with FConnected still false, so the next answered poll tries again.
    if (!ReadDeviceInfo(1).isEmpty() || FClosing) {
        Timer1()->start();
        return false;
    }
    Timer1()->start();
    qDebug() << "获取硬件信息成功";
    // The definitions start loading here and are awaited by WaitForDefinitions before any page
    // build.
    StartDefinitionsLoad();
    SelectSettingsDatabase();
    LoadFirmwareCatalogue();
    // The lamp must be green before the read below, because ReadSettings returns "USB Error"
    // through SettingsConnectionTest otherwise.
    s.FConnected = true;
    for (QAction* item : FVersion1->actions())
        item->setEnabled(false);
    FCircle1->SetColorText(QString::fromLatin1(Lamp::kGreen));
    // ReadSettings copies its scratch from this cleared buffer, so a read that fails leaves zeros.
    s.FDeviceBuffer.fill(0);
    const DeviceLink::FirstReadScope firstRead(link);

    if (IsSettingsDevice(type == DeviceType::SpeedController, s.FController, s.FHardware)) {
        // Past the third failure the pages come without settings and without
        // the message again.
        s.FReadFailCount = std::min(s.FReadFailCount + 1, 4);
        if (s.FReadFailCount <= 2) {
            ShowSettingsProgress(SettingsReadProgressMax(s.FLinkFraming, s.FController, s.FHardware));
            if (!ReadSettings().isEmpty()) {
                // Undoing the connection lets the next answered poll start identification again.
                s.FConnected = false;
                s.FSettingsValid = false;
                EnableParameterControls(centralWidget(), s.FModel, false);
                CloseProgress();
                return false;
            }
            s.FReadFailCount = 0;
            s.FSettingsValid = true;
            LoadFirmwareCatalogue();
            WaitForDefinitions();
            BuildParameterPages();
            FCircle1->SetColorText(QString::fromLatin1(Lamp::kGreen));
            CloseProgress();
        } else {
            if (s.FReadFailCount == 3)
                ShowInfo(LangText(QStringLiteral("parameter_error"), QStringLiteral("Error to Read Parameter.")), 1);
            WaitForDefinitions();
            BuildParameterPages();
        }
    } else {
        WaitForDefinitions();
        BuildParameterPages();
    }
    if (type == DeviceType::RelayBox5)
        Timer1()->stop();
    SetWindowEnabled(true);
    return true;
}

void TfrmInterface::ShowConnectionLost()
{
    AppState& s = *FState;
    FCircle1->SetColorText(QString::fromLatin1(Lamp::kDark));
    // Each control is looked up by name, and a name with no control is skipped.
    s.FMessageKey.clear();
    for (const char* memo : {"eMessage", "vgmMessage"})
        if (auto* box = Control<QPlainTextEdit>(QString::fromLatin1(memo)))
            box->clear();
    for (const char* name : {"eController", "eHardware", "eFirmware", "cbFirmware", "btnUpdate", "btnDefault",
                             "btnUpgrade", "tbController", "tbHardware", "tbFirmware", "scbFirmware", "btnUpgrade2"})
        if (auto* control = Control<QWidget>(QString::fromLatin1(name)))
            control->setEnabled(false);
    // The list goes back to its first row, and its click handler runs so the shown page follows.
    if (FListBox1->ItemIndex() != 0) {
        FListBox1->SetItemIndex(0);
        ListBoxItemClick(ListBoxItem(1));
    }
    EnableParameterControls(centralWidget(), s.FModel, false);
}
