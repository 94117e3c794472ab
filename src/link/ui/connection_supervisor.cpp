/*
 * Runs the connection from a timer. Each PollConnection step either sends handshakes until the
 * device answers or, with auto-connect off, sends one release. A device that answers while not yet
 * connected is identified: the interface box mode is set, the device information block is read,
 * definitions and the firmware catalogue load, settings are read for devices that have them, and
 * the parameter pages are built. A step that ends with no device connected runs
 * ShowConnectionLost, which darkens the lamp and turns off the device controls. FBusy and FPolling
 * in the shared AppState mark a step that is running.
 */
#include "link/ui/connection_supervisor.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "firmware/ui/firmware_catalogue.h"
#include "firmware/ui/online_update.h"
#include "link/device_info.h"
#include "link/device_link.h"
#include "link/link_frames.h"
#include "link/link_log.h"
#include "link/ui/settings_operations.h"
#include "pages/ui/page_builder.h"
#include "pages/ui/parameter_pages.h"
#include "widgets/lamp.h"
#include "widgets/shell_widgets.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

namespace {

// Each handshake starts at least 100 ms after the start of the one before, because previous is
// taken just before each send.
constexpr uint32_t kHandshakeSpacingMs = 100;
constexpr uint32_t kBoxModeSettleMs = 500;
// The loop counts every attempt. A sent but unanswered handshake ends it from the 10th attempt on,
// and a failed send ends it from the 20th. For example, 5 failed sends followed by 5 unanswered
// ones stop the loop at attempt 10.
constexpr int kUnansweredPolls = 10;
constexpr int kFailedSends = 20;
// Past the third failed read the pages come without settings and without
// the message again.
constexpr int kReadFailMessageAt = 3;

// Holds the wait cursor for the life of a device-information read.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

ConnectionSupervisor::ConnectionSupervisor(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("ConnectionSupervisor"));
}

QString ConnectionSupervisor::ReadDeviceInfo(int mode)
{
    // The override cursor is restored on every return, including the failed read.
    const WaitCursor cursor;
    std::vector<uint8_t> buffer(DeviceLink::kStreamBufferSize, 0);
    // A failed stream read returns the message and leaves the identity untouched. A good read
    // applies only the first kDeviceInfoLength bytes of the buffer.
    if (!FWindow.Link().ReadBlockStream(cmdDeviceInfo, std::span<uint8_t, DeviceLink::kStreamBufferSize>(buffer.data(), buffer.size()), false))
        return QStringLiteral("Get Information Fail.");
    return ApplyDeviceInfo(FWindow.State(), std::span<const uint8_t, kDeviceInfoLength>(buffer.data(), kDeviceInfoLength), mode);
}

void ConnectionSupervisor::PollConnection()
{
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    // The conversation spans the whole step, so discovery handlers that fire inside its waits are
    // held back until it ends.
    const DeviceLink::Conversation conversation(link);
    s.FPolling = true;
    FWindow.Circle2().SetColorText(QString::fromLatin1(Lamp::kDark));
    bool identified = false;

    if (s.FAutoConnect) {
        bool answered = false;
        uint32_t previous = 0;
        for (int i = 0;;) {
            if (i > 0)
                link.WaitSince(previous, kHandshakeSpacingMs);
            if (FWindow.IsClosing())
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
        // With no answer, the next step handshakes with FLinkFraming flipped, and the device
        // counts as not connected.
        if (!answered) {
            s.FLinkFraming = !s.FLinkFraming;
            s.FConnected = false;
        } else if (!s.FConnected) {
            try {
                identified = IdentifyDevice();
            } catch (...) {
                // A model definition the pages cannot be built from ends the
                // step with its error in the error box; the device stays
                // identified and the window usable, its settings buttons off
                // (the pages say so). The interface box's parameter side is
                // not polled, as after a good identification.
                FWindow.CloseProgress();
                FWindow.SetWindowEnabled(true);
                if (FWindow.SelectedDeviceType() == DeviceType::RelayBox5)
                    FWindow.Timer1().stop();
                else
                    FWindow.Timer1().start();
                s.FBusy = false;
                s.FPolling = false;
                // The error goes on to the caller only after the step's flags are cleared, so a
                // later tick can run a new step.
                throw;
            }
        }
    } else if (s.FReleaseCount == 0 && link.SendCommand(cmdRelease)) {
        ++s.FReleaseCount;
    }

    // A device that was already connected and answered skips this, and so does one identified in
    // this step.
    if (!identified && !s.FConnected)
        ShowConnectionLost();
    s.FBusy = false;
    s.FPolling = false;
}

bool ConnectionSupervisor::IdentifyDevice()
{
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    QTimer& timer = FWindow.Timer1();
    qCInfo(lcLink) << "reading the device information";
    // The timer is stopped, so no other step starts during the reads. Each return path starts it
    // again, except for a RelayBox5 that has been identified.
    s.FBusy = true;
    s.FSettingsValid = false;
    FWindow.Pages().ForgetBuildFailure();
    FWindow.SetWindowEnabled(false);
    timer.stop();

    const DeviceType type = FWindow.SelectedDeviceType();
    if (IsRelayBox(type)) {
        // RelayBox1 selects box mode 1, RelayBox5 selects 3, and any other relay box selects 2.
        const uint8_t boxMode = type == DeviceType::RelayBox1 ? 1 : type == DeviceType::RelayBox5 ? 3 : 2;
        qCInfo(lcLink) << "interface box mode" << boxMode;
        // The box's answer changes nothing: the information read decides.
        if (link.SendRelayboxSelect(cmdBoxMode, boxMode))
            (void)link.PollReply(cmdBoxMode);
    }

    // The settle delay runs for every device type, not only after a box mode was sent.
    FWindow.Delay(kBoxModeSettleMs);
    // A non-empty read message or a closing window ends identification with FConnected unchanged,
    // so a device that did not answer the read is tried again on the next answered step.
    if (!ReadDeviceInfo(1).isEmpty() || FWindow.IsClosing()) {
        timer.start();
        return false;
    }
    timer.start();
    qCInfo(lcLink) << "identified" << QString::fromLatin1(s.FController) << QString::fromLatin1(s.FHardware)
                   << QString::fromLatin1(s.FFirmware);
    ParameterPages& pages = FWindow.Pages();
    FirmwareCatalogue& catalogue = FWindow.Catalogue();
    pages.StartDefinitionsLoad();
    catalogue.SelectSettingsDatabase();
    catalogue.LoadFirmwareCatalogue();
    // FConnected is set before the settings read; a failed read clears it again.
    s.FConnected = true;
    FSideBarReset = false;
    for (QAction* item : FWindow.Control<QMenu>(Names::Version1)->actions())
        item->setEnabled(false);
    FWindow.Circle1().SetColorText(QString::fromLatin1(Lamp::kGreen));
    s.FDeviceBuffer.fill(0);
    const DeviceLink::FirstReadScope firstRead(link);

    if (IsSettingsDevice(type == DeviceType::SpeedController, s.FController, s.FHardware)) {
        // The count is raised before the check and capped at 4. The first and second
        // identifications read the settings. After two failures, the third skips the read and
        // shows the message. The fourth and later ones skip both and build the pages without
        // settings.
        s.FReadFailCount = std::min(s.FReadFailCount + 1, kReadFailMessageAt + 1);
        if (s.FReadFailCount < kReadFailMessageAt) {
            FWindow.Settings().ShowSettingsProgress(SettingsReadProgressMax(s.FLinkFraming, s.FController, s.FHardware));
            // A failed settings read leaves the device unconnected with its parameter controls
            // off, so the next answered handshake identifies it again and raises the count.
            if (!FWindow.Settings().ReadSettings().isEmpty()) {
                s.FConnected = false;
                s.FSettingsValid = false;
                EnableParameterControls(FWindow.Root(), s.FModel, false);
                FWindow.CloseProgress();
                return false;
            }
            // A good read restarts the failure count.
            s.FReadFailCount = 0;
            s.FSettingsValid = true;
            // The catalogue offers the settings buttons by the model's page
            // count, so it waits for the model definition.
            pages.WaitForDefinitions();
            catalogue.LoadFirmwareCatalogue();
            pages.BuildParameterPages();
            FWindow.Circle1().SetColorText(QString::fromLatin1(Lamp::kGreen));
            FWindow.CloseProgress();
        } else {
            if (s.FReadFailCount == kReadFailMessageAt)
                FWindow.ShowInfo(FWindow.LangText(QStringLiteral("parameter_error"), QStringLiteral("Error to Read Parameter.")), 1);
            pages.WaitForDefinitions();
            pages.BuildParameterPages();
        }
    } else {
        pages.WaitForDefinitions();
        pages.BuildParameterPages();
    }
    // A RelayBox5 is not polled once identified, as on the error path in PollConnection.
    if (type == DeviceType::RelayBox5)
        timer.stop();
    FWindow.SetWindowEnabled(true);
    return true;
}

void ConnectionSupervisor::ShowConnectionLost()
{
    AppState& s = FWindow.State();
    FWindow.Circle1().SetColorText(QString::fromLatin1(Lamp::kDark));
    // A message box that is not found is skipped.
    s.FMessageKey.clear();
    for (const char* memo : {Names::eMessage, Names::vgmMessage})
        if (auto* box = FWindow.Control<QPlainTextEdit>(memo))
            box->clear();
    for (const char* name : {Names::eController, Names::eHardware, Names::eFirmware, Names::cbFirmware,
                               Names::btnUpdate, Names::btnDefault, Names::btnUpgrade, Names::tbController,
                               Names::tbHardware, Names::tbFirmware, Names::scbFirmware, Names::btnUpgrade2})
        if (auto* control = FWindow.Control<QWidget>(name))
            control->setEnabled(false);
    if (!FSideBarReset) {
        FSideBarReset = true;
        // The side bar is moved, and its click handler run, only when it is not already on its
        // first entry.
        if (FWindow.ListBox1().ItemIndex() != 0) {
            FWindow.ListBox1().SetItemIndex(0);
            FWindow.ListBoxItemClick(FWindow.ListBoxItem(1));
        }
    }
    EnableParameterControls(FWindow.Root(), s.FModel, false);
    FWindow.Updates().EnableInstallButton();
}
