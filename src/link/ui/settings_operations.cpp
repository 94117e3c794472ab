/*
 * Moves settings between the window's state and the connected device. ReadSettings and
 * WriteSettings each open with a handshake retried up to kSettingsTries times. FactoryReset sends
 * the defaults command and then reads the new image back through ReadSettings. The two button
 * handlers check MayStartOperation, hold a DeviceLink::Conversation and a scoped FBusy for the
 * transfer, and report the result as a localized message. All of them share the AppState reached
 * through WindowServices. ReadSettings only loops while FBusy is set. btnConnectClick only flips
 * FAutoConnect and the buttons, and PollConnection acts on that flag.
 */
#include "link/ui/settings_operations.h"

#include "core/control_names.h"
#include "core/device_family.h"
#include "core/scoped_flag.h"
#include "core/ui/window_services.h"
#include "link/device_info.h"
#include "link/device_link.h"
#include "link/link_frames.h"
#include "pages/ui/page_builder.h"
#include "pages/ui/parameter_pages.h"
#include "pages/ui/settings_codec.h"
#include "widgets/lamp.h"

#include <QPushButton>
#include <vector>

namespace {

// The retry limit: failed handshakes in ReadSettings, turns in WriteSettings, and each of the two
// nested loops of FactoryReset.
constexpr int kSettingsTries = 10;
// The pause after an unanswered handshake, used by read and write only; FactoryReset retries at
// once.
constexpr uint32_t kRetryPauseMs = 50;
// Passed as the pause argument of the block writer that matches the framing: this one for register
// blocks, the next one for link blocks.
constexpr uint32_t kRegisterWritePauseMs = 300;
constexpr uint32_t kLinkWritePauseMs = 500;
// Progress maxima for the read-back after a factory reset: the first for car-layout hardware, the
// second for all other hardware.
constexpr int kCarResetProgressMax = 736;
constexpr int kResetProgressMax = 240;

// A green Circle1 is how these operations tell that a device is present.
bool IsGreen(Lamp& lamp)
{
    return lamp.ColorText() == QLatin1String(Lamp::kGreen);
}

} // namespace

SettingsOperations::SettingsOperations(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("SettingsOperations"));
}

bool SettingsOperations::SettingsConnectionTest()
{
    // Connected here means a green lamp and non-empty controller and hardware strings from
    // identification.
    const AppState& s = FWindow.State();
    return IsGreen(FWindow.Circle1()) && !s.FController.empty() && !s.FHardware.empty();
}

void SettingsOperations::ShowSettingsProgress(int maximum)
{
    // maximum becomes the progress bar's maximum; the text falls back to the given Chinese string.
    FWindow.ShowProgress(FWindow.LangText(QStringLiteral("Process"), QStringLiteral("处理中，请稍候...")), maximum);
}

QString SettingsOperations::ReadSettings()
{
    // Fails before the lamp animates and before anything is copied.
    if (!SettingsConnectionTest())
        return QStringLiteral("USB Error");
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    FWindow.Circle1().StartAnimation();
    // Stays "Error." when the loop ends on a cleared FBusy or a closing window before any reply;
    // after unanswered handshakes it ends as "Return Fail.".
    QString result = QStringLiteral("Error.");
    // A failed read must leave the image as it was: the stream goes to a
    // copy that replaces the image only when it is complete.
    std::vector<uint8_t> scratch(s.FDeviceBuffer.begin(), s.FDeviceBuffer.end());
    int failures = 0;
    int answers = 0;
    for (;;) {
        // Pumping between tries lets a cleared FBusy or a window close take effect before the next
        // handshake.
        FWindow.GetWaiter().Pump();
        if (failures >= kSettingsTries || !s.FBusy || FWindow.IsClosing())
            break;
        if (!link.SendCommand(cmdHandshake)) {
            result = QStringLiteral("Connect Fail.");
            break;
        }
        // Only unanswered handshakes count toward the limit; a send that fails ends the loop at
        // once.
        if (link.WaitAck(cmdHandshakeReply) != AckResult::Expected) {
            result = QStringLiteral("Return Fail.");
            ++failures;
            FWindow.Delay(kRetryPauseMs);
            continue;
        }
        // Two answered handshakes are needed before the read: the first (answers becomes 1) loops
        // straight back with no pause, and the second (answers becomes 2) goes on to the read.
        if (++answers < 2)
            continue;
        // The fixed-extent span requires scratch, and so FDeviceBuffer, to hold exactly
        // kStreamBufferSize bytes.
        if (link.ReadBlockStream(cmdReadSettings, std::span<uint8_t, DeviceLink::kStreamBufferSize>(scratch.data(), scratch.size()), false)) {
            std::copy(scratch.begin(), scratch.end(), s.FDeviceBuffer.begin());
            result.clear();
        } else {
            result = QStringLiteral("Get Settings Fail.");
        }
        // One stream read per call: a failed read is not retried.
        break;
    }
    // Every exit from the loop passes here, so the animation never stays on.
    FWindow.Circle1().StopAnimation();
    return result;
}

QString SettingsOperations::WriteSettings()
{
    if (!SettingsConnectionTest())
        return QStringLiteral("USB Error");
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    QString result = QStringLiteral("Error.");
    // The pages are encoded into FDeviceBuffer before any traffic, so the buffer follows the pages
    // even when the write later fails.
    ControlsToBuffer(s, FWindow.Root());
    // Answered and unanswered handshakes both use up a turn, and a dropped FConnected also ends
    // the loop.
    for (int turn = 0; turn < kSettingsTries && s.FConnected && s.FBusy && !FWindow.IsClosing(); ++turn) {
        FWindow.GetWaiter().Pump();
        if (!link.SendCommand(cmdHandshake)) {
            result = QStringLiteral("Connect Fail");
            break;
        }
        if (link.WaitAck(cmdHandshakeReply) != AckResult::Expected) {
            result = QStringLiteral("Return Fail");
            FWindow.Delay(kRetryPauseMs);
            continue;
        }
        ShowSettingsProgress(s.FSettingsLength);
        // Only the writable window FSettingsOffset to FSettingsOffset + FSettingsLength goes out,
        // and it must lie inside the buffer.
        const auto image = std::span<const uint8_t>(s.FDeviceBuffer).subspan(
            static_cast<std::size_t>(s.FSettingsOffset), static_cast<std::size_t>(s.FSettingsLength));
        // FLinkFraming, which PollConnection flips on every unanswered poll, chooses between the
        // two block formats.
        const bool written = s.FLinkFraming ? link.WriteLinkBlocks(cmdWriteSettings, image, kLinkWritePauseMs)
                                            : link.WriteRegisterBlocks(image, kRegisterWritePauseMs);
        result = written ? QString() : QStringLiteral("Update Settings Fail.");
        // The progress window closes whatever the outcome, and one write attempt ends the call.
        FWindow.CloseProgress();
        break;
    }
    return result;
}

bool SettingsOperations::MayStartOperation()
{
    const AppState& s = FWindow.State();
    // A press that reaches us inside the wait of another conversation (a
    // heartbeat poll, a read) must not nest a whole transfer inside it.
    return !FWindow.IsChecked(Names::Demo1) && !s.FBusy && s.FConnected
        && !FWindow.Link().InConversation();
}

void SettingsOperations::btnUpdateClick()
{
    // A refused press does nothing and shows no message.
    if (!MayStartOperation())
        return;
    AppState& s = FWindow.State();
    {
        // The conversation and the busy flag live only in this block, so both end before the
        // buttons and the window are enabled again below.
        const DeviceLink::Conversation conversation(FWindow.Link());
        const ScopedFlag busy(s.FBusy);
        FWindow.SetWindowEnabled(false);
        // Only an image read whole from this device, and shown without loss,
        // may go back to it; anything else would write values nobody saw. A
        // device whose settings are not read at identification is written
        // from the pages over an image cleared when it was identified.
        const bool readAtIdentification =
            IsSettingsDevice(FWindow.SelectedDeviceType() == DeviceType::SpeedController, s.FController, s.FHardware);
        QString result;
        // Any of these refuses the write without traffic and reports it as a failure: incomplete
        // pages, a settings device whose image was not read validly, or a value out of range.
        if (FWindow.Pages().PagesIncomplete() || (readAtIdentification && !s.FSettingsValid) || s.FValueOutOfRange)
            result = QStringLiteral("Error.");
        else
            result = WriteSettings();
        // The key also serves as the fallback text.
        const QString key = result.isEmpty() ? QStringLiteral("setting_succ") : QStringLiteral("setting_fail");
        FWindow.ShowInfo(FWindow.LangText(key, key), 1);
    }
    // The button comes back only while the lamp is green and the pages are complete; otherwise it
    // keeps whatever state it has.
    if (IsGreen(FWindow.Circle1()) && !FWindow.Pages().PagesIncomplete())
        FWindow.Control<QPushButton>(Names::btnUpdate)->setEnabled(true);
    FWindow.SetWindowEnabled(true);
}

QString SettingsOperations::FactoryReset()
{
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    // Starts as a failure: a device lost on the way never counts as reset.
    QString result = QStringLiteral("Connect Fail.");
    for (int turn = 0;; ++turn) {
        FWindow.GetWaiter().Pump();
        // Running out of tries, a lost connection or a closing window all mark the device
        // disconnected and return the last failure text.
        if (turn >= kSettingsTries || !s.FConnected || FWindow.IsClosing()) {
            s.FConnected = false;
            return result;
        }
        if (!IsGreen(FWindow.Circle1()))
            return QStringLiteral("USB Error");
        // A failed send returns at once, without marking the device disconnected.
        if (!link.SendCommand(cmdHandshake))
            return QStringLiteral("Connect Fail.");
        // Unlike read and write, the handshake is retried here without a pause.
        if (link.WaitAck(cmdHandshakeReply) != AckResult::Expected) {
            result = QStringLiteral("Return Fail.");
            continue;
        }
        // The inner counter starts again after each answered handshake. The inner loop always
        // returns, so the outer loop repeats only after an unanswered handshake.
        for (int inner = 0;; ++inner) {
            FWindow.GetWaiter().Pump();
            if (inner >= kSettingsTries || !s.FConnected || FWindow.IsClosing()) {
                s.FConnected = false;
                return result;
            }
            link.DrainReply(cmdAck); // an acknowledge still pending
            if (!link.SendCommand(cmdFactoryDefaults))
                return QStringLiteral("SendCommand Fail.");
            // An unacknowledged defaults command is sent again without a fresh handshake.
            if (link.WaitAck(cmdAck) != AckResult::Expected) {
                result = QStringLiteral("Return Fail.");
                continue;
            }
            ShowSettingsProgress(IsCarLayoutHardware(s.FHardware) ? kCarResetProgressMax : kResetProgressMax);
            // The reset's result is the read-back's result. ReadSettings needs FBusy set, which
            // btnDefaultClick provides.
            result = ReadSettings();
            // On success the pages are refreshed from the new image. On failure the parameter
            // controls are disabled and FSettingsValid stays false, so btnUpdateClick refuses to
            // write back the partial image of a settings device.
            if (result.isEmpty()) {
                s.FSettingsValid = true;
                FWindow.Pages().ShowDeviceSettings();
            } else {
                s.FSettingsValid = false;
                EnableParameterControls(FWindow.Root(), s.FModel, false);
            }
            FWindow.CloseProgress();
            return result;
        }
    }
}

void SettingsOperations::btnDefaultClick()
{
    if (!MayStartOperation())
        return;
    {
        const DeviceLink::Conversation conversation(FWindow.Link());
        const ScopedFlag busy(FWindow.State().FBusy);
        FWindow.SetWindowEnabled(false);
        // Pages that stopped at an error would show the reset settings
        // only in part; the device keeps its settings instead.
        const QString result = FWindow.Pages().PagesIncomplete() ? QStringLiteral("Error.") : FactoryReset();
        const QString key = result.isEmpty() ? QStringLiteral("default_succ") : QStringLiteral("default_fail");
        FWindow.ShowInfo(FWindow.LangText(key, key), 1);
    }
    // Same re-enabling rule as the update button.
    if (IsGreen(FWindow.Circle1()) && !FWindow.Pages().PagesIncomplete())
        FWindow.Control<QPushButton>(Names::btnDefault)->setEnabled(true);
    FWindow.SetWindowEnabled(true);
}

void SettingsOperations::btnConnectClick()
{
    AppState& s = FWindow.State();
    // FReleaseCount goes back to 0 so that, with auto-connect off, PollConnection sends its single
    // release command again.
    s.FAutoConnect = !s.FAutoConnect;
    s.FReleaseCount = 0;
    auto* connectButton = FWindow.Control<QPushButton>(Names::btnConnect);
    auto* update = FWindow.Control<QPushButton>(Names::btnUpdate);
    auto* reset = FWindow.Control<QPushButton>(Names::btnDefault);
    // Turning auto-connect off disables both transfer buttons, darkens the lamp and relabels the
    // button "Connect".
    if (!s.FAutoConnect) {
        connectButton->setText(FWindow.LangText(QStringLiteral("Connect"), QStringLiteral("Connect")));
        update->setEnabled(false);
        reset->setEnabled(false);
        FWindow.Circle1().SetColorText(QString::fromLatin1(Lamp::kDark));
        return;
    }
    // Clearing FConnected makes the next answered poll run IdentifyDevice, since PollConnection
    // identifies only while FConnected is false.
    s.FBusy = false;
    s.FConnected = false;
    s.FPolling = false;
    update->setEnabled(true);
    reset->setEnabled(true);
    connectButton->setText(FWindow.LangText(QStringLiteral("DisConnect"), QStringLiteral("DisConnect")));
}
