// Reading, writing and factory-resetting the connected device's settings,
// and the connect button that switches the supervisor on and off.
#include "widgets/lamp.h"
#include "app/ui/tfrm_interface.h"
#include "core/device_family.h"
#include "link/device_link.h"
#include "link/link_frames.h"
#include "pages/ui/page_builder.h"
#include "pages/ui/settings_codec.h"

#include <QAction>
#include <QPushButton>
#include <vector>

namespace {

constexpr int kSettingsTries = 10;
constexpr uint32_t kRetryPauseMs = 50;
constexpr uint32_t kRegisterWritePauseMs = 300;
constexpr uint32_t kLinkWritePauseMs = 500;

// Clears FBusy and gives the window back on every way out of a button.
class BusyScope {
public:
    explicit BusyScope(TfrmInterface& window)
        : FWindow(window)
    {
        FWindow.State().FBusy = true;
        FWindow.SetWindowEnabled(false);
    }
    ~BusyScope() { FWindow.State().FBusy = false; }

private:
    TfrmInterface& FWindow;
};

} // namespace

bool TfrmInterface::SettingsConnectionTest() const
{
    return FCircle1->ColorText() == QLatin1String(Lamp::kGreen) && !FState->FController.empty() &&
           !FState->FHardware.empty();
}

void TfrmInterface::ShowSettingsProgress(int maximum)
{
    ShowProgress(LangText(QStringLiteral("Process"), QStringLiteral("处理中，请稍候...")), maximum);
}

QString TfrmInterface::ReadSettings()
{
    if (!SettingsConnectionTest())
        return QStringLiteral("USB Error");
    AppState& s = *FState;
    DeviceLink& link = *FLink;
    FCircle1->StartAnimation();
    QString result = QStringLiteral("Error.");
    // A failed read must leave the image as it was: the stream goes to a
    // copy that replaces the image only when it is complete.
    std::vector<uint8_t> scratch(s.FDeviceBuffer.begin(), s.FDeviceBuffer.end());
    int failures = 0;
    int answers = 0;
    for (;;) {
        FWaiter->Pump();
        if (failures >= kSettingsTries || !s.FBusy || FClosing)
            break;
        if (!link.SendCommand(cmdHandshake)) {
            result = QStringLiteral("Connect Fail.");
            break;
        }
        if (link.WaitAck(cmdHandshakeReply) != AckResult::Expected) {
            result = QStringLiteral("Return Fail.");
            ++failures;
            Delay(kRetryPauseMs);
            continue;
        }
        if (++answers < 2)
            continue;
        if (link.ReadBlockStream(cmdReadSettings, std::span<uint8_t, DeviceLink::kStreamBufferSize>(scratch.data(), scratch.size()), false)) {
            std::copy(scratch.begin(), scratch.end(), s.FDeviceBuffer.begin());
            result.clear();
        } else {
            result = QStringLiteral("Get Settings Fail.");
        }
        break;
    }
    FCircle1->StopAnimation();
    return result;
}

QString TfrmInterface::WriteSettings()
{
    if (!SettingsConnectionTest())
        return QStringLiteral("USB Error");
    AppState& s = *FState;
    DeviceLink& link = *FLink;
    QString result = QStringLiteral("Error.");
    ControlsToBuffer(s, centralWidget());
    for (int turn = 0; turn < kSettingsTries && s.FConnected && s.FBusy && !FClosing; ++turn) {
        FWaiter->Pump();
        if (!link.SendCommand(cmdHandshake)) {
            result = QStringLiteral("Connect Fail");
            break;
        }
        if (link.WaitAck(cmdHandshakeReply) != AckResult::Expected) {
            result = QStringLiteral("Return Fail");
            Delay(kRetryPauseMs);
            continue;
        }
        ShowSettingsProgress(s.FSettingsLength);
        const auto image = std::span<const uint8_t>(s.FDeviceBuffer).subspan(
            static_cast<std::size_t>(s.FSettingsOffset), static_cast<std::size_t>(s.FSettingsLength));
        const bool written = s.FLinkFraming ? link.WriteLinkBlocks(cmdWriteSettings, image, kLinkWritePauseMs)
                                            : link.WriteRegisterBlocks(image, kRegisterWritePauseMs);
        result = written ? QString() : QStringLiteral("Update Settings Fail.");
        CloseProgress();
        break;
    }
    return result;
}

void TfrmInterface::btnUpdateClick()
{
    AppState& s = *FState;
    if (IsChecked(QStringLiteral("Demo1")) || s.FBusy || !s.FConnected)
        return;
    QString result;
    {
        const DeviceLink::Conversation conversation(*FLink);
        const BusyScope busy(*this);
        // Only an image read whole from this device, and shown without loss,
        // may go back to it; anything else would write values nobody saw.
        if (!s.FSettingsValid || s.FValueOutOfRange)
            result = QStringLiteral("Error.");
        else
            result = WriteSettings();
        ShowInfo(LangText(result.isEmpty() ? QStringLiteral("setting_succ") : QStringLiteral("setting_fail"),
                          result.isEmpty() ? QStringLiteral("setting_succ") : QStringLiteral("setting_fail")),
                 1);
    }
    if (FCircle1->ColorText() == QLatin1String(Lamp::kGreen))
        Control<QPushButton>(QStringLiteral("btnUpdate"))->setEnabled(true);
    SetWindowEnabled(true);
}

QString TfrmInterface::FactoryReset()
{
    AppState& s = *FState;
    DeviceLink& link = *FLink;
    // Starts as a failure: a device lost on the way never counts as reset.
    QString result = QStringLiteral("Connect Fail.");
    for (int turn = 0;; ++turn) {
        FWaiter->Pump();
        if (turn >= kSettingsTries || !s.FConnected || FClosing) {
            s.FConnected = false;
            return result;
        }
        if (FCircle1->ColorText() != QLatin1String(Lamp::kGreen))
            return QStringLiteral("USB Error");
        if (!link.SendCommand(cmdHandshake))
            return QStringLiteral("Connect Fail.");
        if (link.WaitAck(cmdHandshakeReply) != AckResult::Expected) {
            result = QStringLiteral("Return Fail.");
            continue;
        }
        for (int inner = 0;; ++inner) {
            FWaiter->Pump();
            if (inner >= kSettingsTries || !s.FConnected || FClosing) {
                s.FConnected = false;
                return result;
            }
            link.DrainReply(cmdAck); // an acknowledge still pending
            if (!link.SendCommand(cmdFactoryDefaults))
                return QStringLiteral("SendCommand Fail.");
            if (link.WaitAck(cmdAck) != AckResult::Expected) {
                result = QStringLiteral("Return Fail.");
                continue;
            }
            ShowSettingsProgress(IsCarLayoutHardware(s.FHardware) ? 736 : 240);
            result = ReadSettings();
            if (result.isEmpty()) {
                s.FSettingsValid = true;
                ShowDeviceSettings();
            } else {
                s.FSettingsValid = false;
                EnableParameterControls(centralWidget(), s.FModel, false);
            }
            CloseProgress();
            return result;
        }
    }
}

void TfrmInterface::btnDefaultClick()
{
    AppState& s = *FState;
    if (IsChecked(QStringLiteral("Demo1")) || s.FBusy || !s.FConnected)
        return;
    {
        const DeviceLink::Conversation conversation(*FLink);
        const BusyScope busy(*this);
        const QString result = FactoryReset();
        ShowInfo(LangText(result.isEmpty() ? QStringLiteral("default_succ") : QStringLiteral("default_fail"),
                          result.isEmpty() ? QStringLiteral("default_succ") : QStringLiteral("default_fail")),
                 1);
    }
    if (FCircle1->ColorText() == QLatin1String(Lamp::kGreen))
        Control<QPushButton>(QStringLiteral("btnDefault"))->setEnabled(true);
    SetWindowEnabled(true);
}

void TfrmInterface::btnConnectClick()
{
    AppState& s = *FState;
    s.FAutoConnect = !s.FAutoConnect;
    s.FReleaseCount = 0;
    auto* connectButton = Control<QPushButton>(QStringLiteral("btnConnect"));
    auto* update = Control<QPushButton>(QStringLiteral("btnUpdate"));
    auto* reset = Control<QPushButton>(QStringLiteral("btnDefault"));
    if (!s.FAutoConnect) {
        connectButton->setText(LangText(QStringLiteral("Connect"), QStringLiteral("Connect")));
        update->setEnabled(false);
        reset->setEnabled(false);
        FCircle1->SetColorText(QString::fromLatin1(Lamp::kDark));
        return;
    }
    s.FBusy = false;
    s.FConnected = false;
    s.FPolling = false;
    update->setEnabled(true);
    reset->setEnabled(true);
    connectButton->setText(LangText(QStringLiteral("DisConnect"), QStringLiteral("DisConnect")));
}
