// The transfer of one firmware package into the device, in the LINK framing
// (two images, the device restarting between them) or the register framing
// (one image in 1,024-byte chunks).
#include "firmware/ui/firmware_upgrade.h"

#include "core/ui/window_services.h"
#include "firmware/catalogue_rules.h"
#include "firmware/firmware_log.h"
#include "firmware/firmware_package.h"
#include "firmware/model_database.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "link/ui/connection_supervisor.h"
#include "widgets/lamp.h"

namespace {

// The total bound of WaitForHandshake, used before the package is read and again after the first
// LINK image, where each poll is preceded by a 100 ms pause.
constexpr uint32_t kHandshakeWaitMs = 5000;
constexpr uint32_t kRestartPollMs = 100;
constexpr uint32_t kRoundPauseMs = 50;
constexpr uint32_t kImagePauseMs = 300;
// TransferFirmware counts unanswered handshakes and refused register writes; after 20 of them it
// returns the last failure text. kSecondImageTurns bounds the second LINK image in the same way.
constexpr int kHandshakeRounds = 20;
constexpr int kSecondImageTurns = 10;

// The two places that read the device's answer to a handshake.
bool PollHandshake(DeviceLink& link)
{
    // One command and one PollReply: true only when the send succeeded and the reply is the
    // expected one. HandshakeAnswered instead waits for the acknowledgement of a handshake the
    // caller has already sent.
    return link.SendCommand(cmdHandshake) && link.PollReply(cmdHandshakeReply) == AckResult::Expected;
}
bool HandshakeAnswered(DeviceLink& link)
{
    return link.WaitAck(cmdHandshakeReply) == AckResult::Expected;
}

// FlashFirmwarePackage calls this only when the row was not Found, so the empty result is never
// shown.
QString PackageRowText(ModelDatabase::PackageRow::Status status)
{
    using S = ModelDatabase::PackageRow::Status;
    switch (status) {
    case S::OpenFailed: return QStringLiteral("Open Database Fail.");
    case S::StatementFailed: return QStringLiteral("SQL parse Error.");
    case S::NotFound: return QStringLiteral("Program not found.");
    case S::StepFailed: return QStringLiteral("Execute Query Fail.");
    case S::Found: break;
    }
    return QString();
}

// Clears FUpgrading and frees the progress window on every way out.
class UpgradingScope {
public:
    // FlashFirmwarePackage declares this after its Conversation, so the scope ends first: the
    // progress window closes and FUpgrading clears while the conversation is still open.
    explicit UpgradingScope(WindowServices& window) : FWindow(window) { FWindow.State().FUpgrading = true; }
    ~UpgradingScope()
    {
        FWindow.State().FUpgrading = false;
        FWindow.CloseProgress();
    }
    UpgradingScope(const UpgradingScope&) = delete;
    UpgradingScope& operator=(const UpgradingScope&) = delete;

private:
    WindowServices& FWindow;
};

} // namespace

QString FirmwareUpgrade::FlashFirmwarePackage(const QByteArray& version, const QByteArray& channel)
{
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    const DeviceLink::Conversation conversation(link);
    const UpgradingScope upgrading(FWindow);
    // The checks come after both scopes exist, so even this early return clears FUpgrading.
    if (FWindow.Circle1().ColorText() != QLatin1String(Lamp::kGreen) || s.FController.empty() || s.FHardware.empty())
        return QStringLiteral("USB Error");
    const bool masked = FirmwarePackage::IsMaskedModel(s.FController, s.FHardware);

    // With a pause of 0, the handshake is polled back to back for up to 5 s. Its outcome is not
    // kept; the device-info read below decides whether the flash goes on.
    WaitForHandshake(kHandshakeWaitMs, 0);
    // The same device must still be there.
    if (!FWindow.Supervisor().ReadDeviceInfo(0).isEmpty())
        return QStringLiteral("ESC Error.");

    Waiter& waiter = FWindow.GetWaiter();
    waiter.Pump();
    // The row is looked up by hardware, controller and the version text exactly as stored,
    // including any trailing "A".
    const ModelDatabase::PackageRow row = ModelDatabase::ReadPackageRow(s.FDatabasePath, s.FHardware, s.FController, version);
    if (row.status != ModelDatabase::PackageRow::Status::Found)
        return PackageRowText(row.status);

    const QString shownVersion = WithoutTrailingA(QString::fromUtf8(row.version));
    s.FMessageKey = QStringLiteral("upgrade_drive");
    // Channel "0" means the speed controller itself and gets no prefix. Any other caption, say
    // "X", starts the status line with "X: ".
    QString status = channel == "0" ? QString() : QString::fromUtf8(channel) + QStringLiteral(": ");
    status += FWindow.LangText(QStringLiteral("upgrade_drive"), QStringLiteral("upgrade_drive")) +
              QStringLiteral("(Version ") + shownVersion + QStringLiteral(")...");
    FWindow.ShowInfo(status, 0);

    // The decoder pumps the waiter through this callback, so the window keeps working during a
    // long decode.
    FirmwarePackage::Decoded images =
        FirmwarePackage::DecodeFirmwarePackage(row.blob, row.version, [&waiter] { waiter.Pump(); });
    if (!images.error.isEmpty())
        return images.error;
    // Both images are masked with the same mask, which is derived from info block B.
    if (masked) {
        const auto mask = FirmwarePackage::FirmwareMask(s.FInfoBlockB);
        FirmwarePackage::ApplyFirmwareMask(images.image1, mask);
        FirmwarePackage::ApplyFirmwareMask(images.image2, mask);
    }
    qCInfo(lcFirmware) << "flashing" << shownVersion << images.image1.size() << "+" << images.image2.size() << "bytes"
                       << (masked ? "masked" : "");

    // The bar counts the bytes of both images: for example, 30,000 + 20,000 gives a maximum of
    // 50,000.
    FWindow.ShowProgress(FWindow.LangText(QStringLiteral("Process"), QString::fromUtf8("处理中，请稍候...")),
                         static_cast<int>(images.image1.size() + images.image2.size()));
    // "Error." is what comes back when the connection or the busy flag is lost before any
    // handshake has gone unanswered.
    return TransferFirmware(images.image1, images.image2, QStringLiteral("Error."));
}

void FirmwareUpgrade::WaitForHandshake(uint32_t totalMs, uint32_t pauseMs)
{
    DeviceLink& link = FWindow.Link();
    const uint32_t start = link.Now();
    // The elapsed time is an unsigned difference, so it stays right even when the clock value
    // wraps.
    while (link.Now() - start < totalMs && !FWindow.IsClosing()) {
        FWindow.GetWaiter().Pump();
        FWindow.Delay(pauseMs);
        if (PollHandshake(link))
            return;
    }
}

QString FirmwareUpgrade::TransferFirmware(const Bytes& image1, const Bytes& image2, QString result)
{
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    // Each round pumps, pauses 50 ms and only then checks its bounds. Twenty unanswered handshakes
    // therefore end with "Return Error." at the start of round 21.
    for (int round = 0;;) {
        FWindow.GetWaiter().Pump();
        FWindow.Delay(kRoundPauseMs);
        if (round >= kHandshakeRounds || !s.FConnected || !s.FBusy || FWindow.IsClosing())
            return result;
        // A failed send ends the transfer at once and is not counted as a round.
        if (!link.SendCommand(cmdHandshake))
            return QStringLiteral("Connect Error.");
        if (!HandshakeAnswered(link)) {
            result = QStringLiteral("Return Error.");
            ++round;
            continue;
        }
        // In LINK framing the whole transfer is handed over, and its text is final.
        if (s.FLinkFraming)
            return TransferLinkImages(image1, image2);

        // In register framing both images go out as one buffer, image1 first.
        Bytes joined = image1;
        joined.insert(joined.end(), image2.begin(), image2.end());
        const FirmwareWriteResult written = link.WriteFirmwareRegisters(joined, kImagePauseMs);
        if (written == FirmwareWriteResult::Written)
            return QString();
        // The failure text is kept, so a round that ends on a dropped connection returns it.
        result = written == FirmwareWriteResult::RestartRequested ? QStringLiteral("Program Error. Please restart the ESC.")
                                                                  : QStringLiteral("Program Error.");
        // The writer drops the connection when it gives up, which ends the
        // next round; the count bounds a writer that refused the image.
        ++round;
    }
}

QString FirmwareUpgrade::TransferLinkImages(const Bytes& image1, const Bytes& image2)
{
    AppState& s = FWindow.State();
    DeviceLink& link = FWindow.Link();
    // A failed first image is not retried.
    if (!link.WriteLinkBlocks(cmdFirmwarePart1, image1, kImagePauseMs))
        return QStringLiteral("Communicate Error.");
    // The device restarts into its loader for the second image.
    WaitForHandshake(kHandshakeWaitMs, kRestartPollMs);
    for (int turn = 0;;) {
        FWindow.GetWaiter().Pump();
        // A dropped connection or a closing window also reports "Max Fail Error.".
        if (turn >= kSecondImageTurns || !s.FConnected || !s.FBusy || FWindow.IsClosing())
            return QStringLiteral("Max Fail Error.");
        if (!link.SendCommand(cmdHandshake))
            return QStringLiteral("Connect Error.");
        if (HandshakeAnswered(link) && link.WriteLinkBlocks(cmdFirmwarePart2, image2, kImagePauseMs))
            return QString();
        // An unanswered handshake, or a write that gave up and dropped the
        // connection (which ends the next turn); counted either way, so that
        // a write refused outright cannot repeat for ever.
        ++turn;
    }
}
