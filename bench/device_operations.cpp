#include "device_operations.h"

#include "app/device_notifier.h"
#include "answering_dialogs.h"
#include "bench_window.h"
#include "app/ui/controllers.h"
#include "app/ui/tfrm_interface.h"
#include "link/qt_waiter.h"
#include "sim/sim_rig.h"
#include "support/model_pose.h"

#include <QFile>
#include <QTimer>
#include <memory>

namespace {

// The waits the protocol prescribes, in milliseconds. They are the floor of
// each operation's wall time; the rest is the device's latency once per
// reply and the program's own work.
constexpr double kDelayBeforeInfoRead = 500;   // identification pauses before the device information
constexpr double kTransferStartDelay = 50;     // every block transfer and stream starts with it ...
constexpr double kAckReads = 10, kAckReadMs = 150;
constexpr double kDrain = kAckReads * kAckReadMs; // ... and drains a pending reply: ten empty 150 ms reads
constexpr double kTransferStart = kTransferStartDelay + kDrain;
constexpr double kLinkWritePause = 500;        // after the last block of a LINK settings write
constexpr double kRegisterWritePause = 300;    // after the last chunk of a register settings write

// Identification: the pause, the device-information stream, two handshakes
// (latency only) and the settings stream.
constexpr double kIdentifyWaits = kDelayBeforeInfoRead + kTransferStart + kTransferStart;
// Write: one handshake (latency only), then the block writer with its pause.
constexpr double WriteWaits(bool link) { return kTransferStart + (link ? kLinkWritePause : kRegisterWritePause); }
// Factory reset: one handshake, the drain of a pending acknowledge, the
// request and its acknowledge (latency only), then a settings read.
constexpr double kResetWaits = kDrain + kTransferStart;

constexpr uint32_t kDeviceLatencyMs = 1; // one USB full-speed interval

struct DeviceCase {
    const char* framingName;
    sim::Framing framing;
    sim::SimIdentity identity;
};

// A device, the rig on the real clock and a main window over them.
class Rig {
public:
    Rig(const QString& programFolder, const DeviceCase& device)
    {
        clock.FollowRealTime();
        esc = &backend->Add(std::make_shared<sim::SimSpeedController>(device.framing, device.identity,
                                                                      sim::DefaultEscUsb("/dev/hidraw3")));
        esc->SetLatency(kDeviceLatencyMs);
        // The device holds values its model can show, so the write is not
        // refused for a value out of range.
        const support::ModelPose pose(
            support::LoadModelFromFile(programFolder + QStringLiteral("/lang.ini"), device.identity), device.framing,
            device.identity);
        pose.Apply(*esc);

        window = MakeBenchWindow(programFolder, backend, dialogs);
    }
    ~Rig()
    {
        window->FormDestroy();
        window.reset(); // its port goes before the backend
    }

    // Runs op and fills the measured part of row; replies counts the
    // device's reports meanwhile.
    template <typename Op>
    void Measure(BenchRow& row, Op op)
    {
        const std::size_t before = Replies();
        const OpTimer timer;
        op();
        row.wallMs = timer.WallMs();
        row.cpuMs = timer.CpuMs();
        const std::size_t replies = Replies() - before;
        row.latencyMs = static_cast<double>(replies * kDeviceLatencyMs);
        row.formula += QStringLiteral(" + %1 replies x %2 ms").arg(replies).arg(kDeviceLatencyMs);
    }

    std::size_t Replies() const
    {
        std::size_t n = 0;
        for (const auto& entry : backend->GetTranscript().Entries())
            n += entry.direction == sim::Direction::ToHost;
        return n;
    }

    sim::VirtualClock clock;
    std::shared_ptr<sim::SimBackend> backend = std::make_shared<sim::SimBackend>(clock);
    std::shared_ptr<AnsweringDialogs> dialogs = std::make_shared<AnsweringDialogs>();
    sim::SimSpeedController* esc = nullptr;
    std::unique_ptr<TfrmInterface> window;
};

BenchRow Row(const char* operation, const DeviceCase& device, double waits, const QString& formula)
{
    BenchRow row;
    row.operation = QString::fromLatin1(operation);
    row.framing = QString::fromLatin1(device.framingName);
    row.waitsMs = waits;
    row.formula = formula;
    return row;
}

void BenchOneDevice(const QString& programFolder, const DeviceCase& device, std::vector<BenchRow>& rows)
{
    Rig rig(programFolder, device);
    TfrmInterface& w = *rig.window;
    AppState& s = w.State();
    const bool link = device.framing == sim::Framing::Link;

    // The framing is found by trial, LINK first: a register-framed device
    // costs one failed step before the one that identifies it. That probe
    // is not part of the measured identification.
    if (!link)
        w.Supervisor().PollConnection();

    BenchRow identify = Row("identify + read settings", device, kIdentifyWaits,
                            QStringLiteral("500 delay + 2 x (50 delay + 10 x 150 drain) = %1").arg(kIdentifyWaits));
    rig.Measure(identify, [&] { w.Supervisor().PollConnection(); });
    if (!s.FConnected || !s.FSettingsValid || rig.esc->SettingsReads() != 1)
        identify.problem = QStringLiteral("the device was not identified with its settings");
    rows.push_back(identify);
    if (!identify.problem.isEmpty())
        return;
    // Between the measured handlers nothing runs the event loop, so the
    // heartbeat would not tick anyway; stopped to keep the transcript plain.
    w.Timer1().stop();

    const double writeWaits = WriteWaits(link);
    BenchRow write = Row("write settings", device, writeWaits,
                         QStringLiteral("50 delay + 10 x 150 drain + %1 pause = %2")
                             .arg(link ? kLinkWritePause : kRegisterWritePause)
                             .arg(writeWaits));
    rig.Measure(write, [&] { w.Settings().btnUpdateClick(); });
    if (rig.esc->SettingsWrites() != 1)
        write.problem = s.FValueOutOfRange ? QStringLiteral("write refused: a device value lies outside the model")
                                           : QStringLiteral("the device took no settings write");
    rows.push_back(write);

    BenchRow reset = Row("factory reset + read", device, kResetWaits,
                         QStringLiteral("10 x 150 ack drain + 50 delay + 10 x 150 drain = %1").arg(kResetWaits));
    rig.Measure(reset, [&] { w.Settings().btnDefaultClick(); });
    if (rig.esc->FactoryResets() != 1 || rig.esc->SettingsReads() != 2 || !s.FSettingsValid)
        reset.problem = QStringLiteral("the device was not reset and read again");
    rows.push_back(reset);

    // ESC_BENCH_TRANSCRIPT=<file> keeps everything that crossed the link,
    // with its times, for looking at where the time went.
    if (const QString path = qEnvironmentVariable("ESC_BENCH_TRANSCRIPT"); !path.isEmpty()) {
        QFile file(path + QLatin1Char('.') + QString::fromLatin1(device.framingName));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::fromStdString(rig.backend->GetTranscript().Text()));
    }
    if (!rig.backend->Clean())
        rows.back().problem += QString::fromStdString(" protocol problems:\n" + rig.backend->Problems());
    if (!rig.dialogs->errors.isEmpty())
        rows.back().problem += QStringLiteral(" errors: ") + rig.dialogs->errors.join(QStringLiteral("; "));
}

} // namespace

std::vector<BenchRow> BenchDeviceOperations(const QString& programFolder)
{
    // The largest sample model in the LINK framing (the car layout streams
    // 4,832 bytes a read) and a register-framed one (4,096 bytes a read).
    const DeviceCase devices[] = {
        {"LINK", sim::Framing::Link, sim::SimIdentity{"V3.01", "TRELQUIST_456", "CAR_ESC"}},
        {"register", sim::Framing::Register, sim::SimIdentity{"V1.05", "QX4A-KZ", "BOAT_ESC"}},
    };
    std::vector<BenchRow> rows;
    for (const DeviceCase& device : devices)
        BenchOneDevice(programFolder, device, rows);
    return rows;
}
