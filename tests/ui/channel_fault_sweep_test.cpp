// The interface box's channel operations against a box that spoils one
// reply: for each reply k of the operation's undisturbed run (the box's own
// replies, the Modbus replies of the pass-through and the replies of the
// controllers it forwards) and each fault, and for each request k the box
// (or the controller behind it) refusing it, or the box being pulled out
// there. Whatever happens, the operation ends within its
// bound on the virtual clock, says what became of it, gives the window and
// its menus back with no flag left set, and neither the page nor the
// controllers change unless the operation got that far. Afterwards the box
// is plugged back in if it was pulled and its mode chosen again, and the
// next run starts from there.
#include "fault_sweep.h"
#include "interface_box_fixture.h"

#include "sim/sim_firmware_controller.h"

#include <QRegularExpression>
#include <set>

namespace {

using sweep::Case;
using sweep::Fault;

// The channel firmware loop gives up a channel after six refused selects
// and a flash after 20 tries of a piece (30 s); two channels stay far below.
constexpr uint64_t kBoundMs = 3 * 60 * 1000;

class ChannelFaultSweep : public InterfaceBoxTest {
protected:
    // One operation of the sweep; `restore` brings the box and the page to
    // where the operation starts, after the undisturbed run and every
    // disturbed one.
    struct Operation {
        std::function<void()> run;              // the operation, as a user starts it
        std::function<bool()> completed;        // after a run: did it succeed?
        std::function<void(const Case&)> check; // judges a disturbed run
        std::function<void()> restore;
    };

    int Sweep(const Operation& op, std::span<const Fault> faults = sweep::kFaults)
    {
        QueueRemovals();
        op.restore();
        const sweep::Counts counts = sweep::CountRun(*box, op.run);
        EXPECT_TRUE(op.completed()) << "the undisturbed run failed";
        EXPECT_GT(counts.replies, 0);
        RecordProperty("replies", counts.replies);
        RecordProperty("requests", counts.requests);
        op.restore();
        return sweep::ForEachCase(counts, [&](const Case& run) {
            sweep::Arm(*box, *backend, kBoxPath, run);
            sweep::Bounded(clock, *window, kBoundMs, [&] {
                op.run();
                SettleEvents();
            });
            ExpectWindowGivenBack();
            op.check(run);
            box->ClearFaults();
            if (!backend->Find(kBoxPath)->Plugged()) {
                EXPECT_EQ(window->Control<QListWidget>(Names::DevListBox)->count(), 0);
                EXPECT_FALSE(window->State().FConnected);
                backend->Plug(kBoxPath);
                window->Discovery().HidCtlDeviceArrival();
            }
            op.restore();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }, faults);
    }

    // Whatever became of the operation: no flag, no conversation, the menus
    // and the channel group usable, the scan button ready for a new scan.
    void ExpectWindowGivenBack() const
    {
        TfrmInterface& w = *window;
        EXPECT_TRUE(NoFlagStuck());
        EXPECT_FALSE(w.State().FUpgrading);
        EXPECT_EQ(w.State().FUpgradeIndex, 0);
        EXPECT_TRUE(WindowEnabled());
        EXPECT_EQ(w.Control<QPushButton>(Names::btnScan)->text(), QStringLiteral("Scan"));
        for (const char* item : {Names::RELAYBOX2, Names::RELAYBOX5, Names::ESCSpeedController1, Names::English1})
            EXPECT_TRUE(user::Reachable(w.MenuItem(QString::fromLatin1(item)))) << item;
        EXPECT_TRUE(w.Control<QGroupBox>(Names::gbChannel)->isEnabled());
    }

    static QString ChannelLine(const QString& text) { return QStringLiteral("Channel 1: ") + text; }

    // The box in mode 5 with a controller on channel 1, the channel page
    // shown; restoring chooses channel 2 and then 1 again, which clears the
    // page as a change of channel does.
    void ChannelPage()
    {
        AddBox();
        AddController(1);
        box->Registers(1) = kRegisters;
        Start();
    }
    void BackOnChannelOne()
    {
        box->Registers(1) = kRegisters;
        if (!window->IsChecked(Names::RELAYBOX5) || !window->State().FConnected)
            BoxInMode(5);
        ASSERT_TRUE(PressControl(QStringLiteral("rbChannel2")));
        ASSERT_TRUE(PressControl(QStringLiteral("rbChannel1")));
    }
    static constexpr std::array<uint16_t, 4> kRegisters{0x00A4, 0x1234, 0x5678, 0x0001};
    // What a good read of kRegisters shows.
    static constexpr Page kRead{true, false, true, false, true, true, {0x12, 0x34, 0x56, 0x78}};
};

// A channel read: the page shows the channel only after a good read, else
// it stays as it was and the memo says the read failed; the controller's
// registers never change.
TEST_F(ChannelFaultSweep, ChannelRead)
{
    ChannelPage();
    Page before{};
    const int runs = Sweep({.run = [&] {
        before = Shown();
        ASSERT_TRUE(Press(Names::btnRead));
    }, .completed = [&] { return FirstLine(Names::sMessage) == ChannelLine(Text("ReadSuccess")) && Shown() == kRead; },
       .check = [&](const Case&) {
        const QString line = FirstLine(Names::sMessage);
        if (line == ChannelLine(Text("ReadSuccess"))) {
            EXPECT_EQ(Shown(), kRead);
        } else {
            EXPECT_EQ(line, ChannelLine(QStringLiteral("Error to Read Parameter.")));
            EXPECT_EQ(Shown(), before);
        }
        EXPECT_EQ(box->Registers(1), kRegisters);
    }, .restore = [&] { BackOnChannelOne(); }});
    RecordProperty("runs", runs);
}

// A channel write after a good read, with green switched on: success
// only when the controller took the registers; a controller that did not
// take them keeps them as they were, one that did holds what the page
// showed; the page itself stays as the user left it.
TEST_F(ChannelFaultSweep, ChannelWrite)
{
    ChannelPage();
    constexpr std::array<uint16_t, 4> written{0x00E4, 0x1234, 0x5678, 0x0001};
    const auto readFirst = [&] {
        BackOnChannelOne();
        ASSERT_TRUE(Press(Names::btnRead));
        ASSERT_EQ(Shown(), kRead);
    };
    Page edited{};
    const int runs = Sweep({.run = [&] {
        ASSERT_TRUE(PressControl(QString::fromLatin1(Names::cbGreen)));
        edited = Shown();
        ASSERT_TRUE(Press(Names::btnWrite));
    }, .completed = [&] { return FirstLine(Names::sMessage) == ChannelLine(QStringLiteral("Settings written.")) && box->Registers(1) == written; },
       .check = [&](const Case&) {
        const QString line = FirstLine(Names::sMessage);
        const bool taken = box->Registers(1) != kRegisters;
        if (line == ChannelLine(QStringLiteral("Settings written."))) {
            EXPECT_TRUE(taken) << "success reported for a write the controller never took";
        } else {
            EXPECT_EQ(line, ChannelLine(QStringLiteral("Writing the settings failed.")));
        }
        if (taken) {
            EXPECT_EQ(box->Registers(1), written);
        }
        EXPECT_EQ(Shown(), edited);
    }, .restore = readFirst});
    RecordProperty("runs", runs);
}

// A channel scan, started, one presence poll, stopped: the check boxes
// never show a channel without a controller, and when a channel is
// selected it is the first present one, addressed for the next
// identification.
class ChannelScanSweep : public ChannelFaultSweep, public ::testing::WithParamInterface<int> {};

TEST_P(ChannelScanSweep, ScanAndSelect)
{
    const int mode = GetParam();
    AddBox();
    AddController(3);
    AddController(6);
    Start();
    const uint8_t channelHead = mode == 3 ? 0xD3 : 0xD1;
    const auto selected = [&] { return window->State().FFrameHead == channelHead; };
    const int runs = Sweep({.run = [&] { Scan(); },
                            .completed = [&] {
                                return CheckedChannels() == std::vector<int>{3, 6} && selected()
                                       && box->SelectedChannel() == 3;
                            },
                            .check = [&](const Case&) {
                                for (const int channel : CheckedChannels())
                                    EXPECT_TRUE(channel == 3 || channel == 6) << "channel " << channel << " shown present";
                                if (selected()) {
                                    EXPECT_EQ(box->SelectedChannel(), 3);
                                    EXPECT_TRUE(window->FDeviceTypeChanged) << "the controller is to be identified";
                                }
                            },
                            .restore = [&] { BoxInMode(mode); }});
    RecordProperty("runs", runs);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChannelScanSweep, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

// The channel firmware loop over two controllers that take firmware: the
// summary counts a channel as updated only when its controller took the
// whole firmware, and never more channels than were checked; the
// controllers' settings are never touched, and the box is addressed again
// at its end.
// One fault a part, so that the parts run side by side.
class ChannelFirmwareSweep : public ChannelFaultSweep, public ::testing::WithParamInterface<Fault> {};

TEST_P(ChannelFirmwareSweep, ChannelFirmwareLoop)
{
    const sim::SimIdentity original{"V1.20", "KES-80HV", "Velmor ESC"};
    AddBox();
    std::map<int, sim::SimFirmwareController*> controllers;
    for (const int channel : {2, 5}) {
        auto& esc = box->AddController<sim::SimFirmwareController>(channel, sim::Framing::Link, original);
        esc.SetBlankModes(2);
        controllers[channel] = &esc;
    }
    Start();
    std::map<int, int> flashes;
    std::map<int, sim::Bytes> settings;
    const auto summary = [&] { return FirstLine(Names::vgmMessage); };
    const int runs = Sweep({.run = [&] {
        for (const auto& [channel, esc] : controllers) {
            flashes[channel] = esc->Flashes();
            settings[channel] = esc->StoredMode(0);
        }
        ASSERT_TRUE(Press(Names::btnUpgrade2));
    }, .completed = [&] {
        return summary() == LoopSummary(2, 0);
    }, .check = [&](const Case&) {
        int flashed = 0;
        for (const auto& [channel, esc] : controllers) {
            flashed += esc->Flashes() > flashes[channel] ? 1 : 0;
            EXPECT_EQ(sim::Hex(esc->StoredMode(0)), sim::Hex(settings[channel])) << "channel " << channel;
        }
        static const QRegularExpression counts(
            QStringLiteral("^Firmware updated: (\\d+)channels, Firmware update failed: (\\d+)channels$"));
        const QRegularExpressionMatch match = counts.match(summary());
        if (match.hasMatch()) {
            const int ok = match.captured(1).toInt();
            EXPECT_LE(ok, flashed) << "a channel counted as updated whose controller never took the firmware";
            EXPECT_LE(ok + match.captured(2).toInt(), 2);
        } else {
            EXPECT_EQ(summary(), Text("ChannelUF"));
        }
        if (window->Control<QListWidget>(Names::DevListBox)->count() > 0) {
            EXPECT_EQ(window->State().FFrameHead, 0xD2);
        }
    }, .restore = [&] {
        // The controllers switched off and on with their old firmware, the
        // channels found again and the version chosen.
        for (const auto& [channel, esc] : controllers) {
            esc->ClearFaults();
            esc->SetIdentity(original);
            esc->SetPlugged(false);
            esc->SetPlugged(true);
        }
        BoxInMode(2);
        Scan();
        IdentifyAgain();
        auto* list = window->Control<QComboBox>(Names::scbFirmware);
        const int entry = list->findText(QStringLiteral("V1.30"));
        ASSERT_GE(entry, 0);
        ASSERT_TRUE(user::Choose(list, entry));
    }}, std::span<const Fault>(&GetParam(), 1));
    RecordProperty("runs", runs);
}

std::string PartName(const ::testing::TestParamInfo<Fault>& info)
{
    static const char* const kNames[] = {"Drop", "NakOrException", "BadCrc", "Refuse", "Unplug"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Faults, ChannelFirmwareSweep, ::testing::ValuesIn(sweep::kFaults), PartName);

} // namespace
