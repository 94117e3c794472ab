#include "firmware_flash.h"

#include "bench_window.h"
#include "core/control_names.h"
#include "sim/sim_firmware_controller.h"
#include "sim/sim_rig.h"
#include "support/sample_catalogue.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

// The waits an upgrade prescribes, in milliseconds.
constexpr double kStreamStart = 50 + 10 * 150; // every transfer: a delay and the drain of a pending reply
constexpr double kRoundDelay = 50;             // each handshake round before the images
constexpr double kImagePause = 300;            // after the last piece of an image
constexpr double kRestartPoll = 100;           // the pause before each handshake while the device restarts
constexpr double kSliceDelay = 20, kChunkDelays = 2 * 10;
constexpr uint32_t kDeviceLatencyMs = 1;
// The device restarts within the image's pause and the first poll's pause.
constexpr uint32_t kRestartMs = 250;

struct FlashCase {
    const char* framingName;
    sim::Framing framing;
    sim::SimIdentity identity;
    const char* entry;
    QByteArray version;
};

// LINK: the information re-read, a round, image 1, the restart, image 2.
double LinkWaits() { return kStreamStart + kRoundDelay + 2 * (kStreamStart + kImagePause) + kRestartPoll; }

// Register: the information re-read, a round, then one image in chunks of
// 1,024 bytes whose data frames (n + 10 bytes) go in slices of 32 with a
// delay between slices and around them.
double RegisterWaits(std::size_t length)
{
    double waits = kStreamStart + kRoundDelay + kStreamStart + kImagePause;
    for (std::size_t at = 0; at < length; at += 1024) {
        const std::size_t frame = std::min<std::size_t>(1024, length - at) + 10;
        waits += kChunkDelays + kSliceDelay * static_cast<double>((frame + 31) / 32 - 1);
    }
    return waits;
}

void BenchOne(const QString& programFolder, const FlashCase& c, std::vector<BenchRow>& rows)
{
    sim::VirtualClock clock;
    clock.FollowRealTime();
    auto backend = std::make_shared<sim::SimBackend>(clock);
    auto& device = backend->Add(std::make_shared<sim::SimFirmwareController>(c.framing, c.identity,
                                                                               sim::DefaultEscUsb("/dev/hidraw3")));
    device.SetLatency(kDeviceLatencyMs);
    device.SetRebootTime(kRestartMs);
    std::unique_ptr<TfrmInterface> window = MakeBenchWindow(programFolder, backend, std::make_shared<AnsweringDialogs>());
    TfrmInterface& w = *window;
    for (int step = 0; step < 3 && !w.State().FConnected; ++step)
        w.Supervisor().PollConnection();
    w.Timer1().stop();

    const support::SampleFirmware* stored = support::FindSampleFirmware(c.identity.hardware, c.version);
    const std::size_t length = stored ? stored->size1 + stored->size2 : 0;
    BenchRow row;
    row.operation = QStringLiteral("flash %1 + %2 bytes").arg(stored ? stored->size1 : 0).arg(stored ? stored->size2 : 0);
    row.framing = QString::fromLatin1(c.framingName);
    const bool link = c.framing == sim::Framing::Link;
    row.waitsMs = link ? LinkWaits() : RegisterWaits(length);
    row.formula = link ? QStringLiteral("1550 info + 50 round + 2 x (1550 + 300 pause) + 100 restart = %1").arg(row.waitsMs)
                       : QStringLiteral("1550 info + 50 round + 1550 + slices + 300 pause = %1").arg(row.waitsMs);

    auto* list = w.Control<QComboBox>(Names::cbFirmware);
    auto* button = w.Control<QPushButton>(Names::btnUpgrade);
    if (!w.State().FConnected || !list || list->findText(QString::fromLatin1(c.entry)) < 0 || !button->isEnabled()) {
        row.problem = QStringLiteral("the device was not identified with its catalogue");
        rows.push_back(row);
        return;
    }
    list->setCurrentIndex(list->findText(QString::fromLatin1(c.entry)));
    const auto replies = [&backend] {
        std::size_t n = 0;
        for (const auto& entry : backend->GetTranscript().Entries())
            n += entry.direction == sim::Direction::ToHost;
        return n;
    };
    const std::size_t before = replies();
    const OpTimer timer;
    w.Upgrade().btnUpgradeClick();
    row.wallMs = timer.WallMs();
    row.cpuMs = timer.CpuMs();
    const std::size_t answered = replies() - before;
    row.latencyMs = static_cast<double>(answered * kDeviceLatencyMs);
    row.formula += QStringLiteral(" + %1 replies x %2 ms").arg(answered).arg(kDeviceLatencyMs);
    if (device.Flashes() != 1 || device.FlashedVersion() != c.version.toStdString())
        row.problem = QStringLiteral("the device was not flashed");
    if (!backend->Clean())
        row.problem += QString::fromStdString(" protocol problems:\n" + backend->Problems());
    rows.push_back(row);
    w.FormDestroy();
    window.reset(); // its port goes before the backend
}

} // namespace

std::vector<BenchRow> BenchFirmwareFlash(const QString& programFolder)
{
    std::vector<BenchRow> rows;
    if (!support::WriteSampleDatabases(programFolder)) {
        BenchRow row;
        row.operation = QStringLiteral("flash");
        row.problem = QStringLiteral("the sample databases cannot be written");
        rows.push_back(row);
        return rows;
    }
    // Versions without a readme, so nothing is asked.
    const FlashCase cases[] = {
        {"LINK", sim::Framing::Link, {"V3.01", "TRELQUIST_456", "CAR_ESC"}, "V3.00", "V3.00"},
        {"register", sim::Framing::Register, {"V1.05", "QX4A-KZ", "BOAT_ESC"}, "V1.10", "V1.10A"},
    };
    for (const FlashCase& c : cases)
        BenchOne(programFolder, c, rows);
    return rows;
}
