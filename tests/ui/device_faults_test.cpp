// Device faults during operations: the device goes away (pulled out, or
// falling silent) half-way through an identification, a settings write or a
// factory reset, or its settings reads keep failing. The program comes back
// in bounded time, reports the failure, keeps the settings image it had,
// and gives the window back where it should.
#include "device_round_trip_fixture.h"

#include "widgets/parameter_controls.h"

#include <QTimer>
#include <functional>

namespace {

// Generous against the longest give-up path (20 tries of a piece, each of
// 10 acknowledge reads of 150 ms); an endless loop shows as far more.
constexpr uint64_t kVirtualBoundMs = 10 * 60 * 1000;

// Runs an operation that must end by itself within the bound. Should it
// not, the window is closed at the bound, which every device loop treats as
// a lost device, so the test fails instead of hanging.
void BoundedRun(sim::VirtualClock& clock, TfrmInterface& w, const std::function<void()>& operation)
{
    const uint64_t start = clock.Now();
    const int guard = clock.ScheduleAt(start + kVirtualBoundMs, [&w] {
        ADD_FAILURE() << "still running after " << kVirtualBoundMs << " ms of virtual time";
        w.close();
    });
    operation();
    clock.Cancel(guard);
    EXPECT_LT(clock.Now() - start, kVirtualBoundMs);
}

// How the device goes away.
enum class Fault {
    PulledReadsFail,  // unplugged; reads on the dead port return an error
    PulledReadsThrow, // unplugged; reads on the dead port throw
    FallsSilent,      // stays plugged in and stops answering
};

void PrintTo(Fault fault, std::ostream* out)
{
    static const char* const kNames[] = {"pulled out, reads fail", "pulled out, reads throw", "falls silent"};
    *out << kNames[static_cast<int>(fault)];
}

using FaultParam = std::tuple<SampleModel, Fault>;

class DeviceFaultTest : public SampleDeviceTest, public ::testing::WithParamInterface<FaultParam> {
protected:
    const SampleModel& Model() const { return std::get<0>(GetParam()); }
    Fault GetFault() const { return std::get<1>(GetParam()); }
    bool Pulled() const { return GetFault() != Fault::FallsSilent; }

    // The device goes away at the nth report from now.
    void GoAwayAtReport(int nth)
    {
        if (!Pulled()) {
            esc->AtRequest(nth, [device = esc] { device->SetSilent(true); });
            return;
        }
        QueueRemovals();
        backend->SetLostRead(GetFault() == Fault::PulledReadsThrow ? sim::SimBackend::LostRead::Throw
                                                                   : sim::SimBackend::LostRead::ReturnError);
        backend->UnplugAtRequest(kPath, nth);
    }
    // After the operation: a pulled device is gone and the window free; a
    // silent one is lost at the next supervisor step and found again once it
    // answers, with the settings it kept.
    void ExpectAftermath()
    {
        ExpectOperationOver();
        SettleEvents();
        if (Pulled()) {
            ExpectNoDevice();
            return;
        }
        BoundedRun(clock, *window, [this] { Tick(); });
        EXPECT_FALSE(window->State().FConnected);
        EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kDark));
        esc->SetSilent(false);
        Identify();
        EXPECT_TRUE(WindowEnabled());
    }
    void ExpectNoDevice()
    {
        EXPECT_EQ(window->Control<QListWidget>(QStringLiteral("DevListBox"))->count(), 0);
        EXPECT_TRUE(window->State().FController.empty());
        EXPECT_FALSE(window->State().FConnected);
        EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kDark));
        EXPECT_TRUE(WindowEnabled()) << "the device is gone: nothing holds the window";
        EXPECT_FALSE(window->State().FBusy);
    }
    // Identified and, where the device is read only by a reset, read once.
    void ConnectAndRead(const SampleModel& m)
    {
        Connect();
        if (!m.settingsDevice) {
            // The settings buttons come with switching the connection off and on.
            ASSERT_TRUE(Reconnect());
            Identify();
            ASSERT_TRUE(Press(Names::btnDefault));
            ASSERT_EQ(LastMessage(), Text("default_succ"));
        }
    }
    bool BufferIs(const std::vector<uint8_t>& bytes) const
    {
        const auto& buffer = window->State().FDeviceBuffer;
        return std::equal(buffer.begin(), buffer.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> Buffer() const
    {
        const auto& buffer = window->State().FDeviceBuffer;
        return {buffer.begin(), buffer.end()};
    }
};

// Pulled out in the device-information read (the third report: after the
// handshake and the first request of the information) or half-way through
// the settings read of a new identification.
TEST_P(DeviceFaultTest, RemovedDuringIdentification)
{
    const SampleModel& m = Model();
    for (const bool inSettingsRead : {false, true}) {
        if (inSettingsRead && !m.settingsDevice)
            continue;
        SCOPED_TRACE(inSettingsRead ? "settings read" : "information read");
        backend = std::make_shared<sim::SimBackend>(clock);
        messages->infos.clear();
        AddPosingDevice(m);
        TfrmInterface& w = MakeWindow();
        Connect();
        const int identification = esc->ReportsReceived();
        const int reads = esc->SettingsReads();
        const std::vector<uint8_t> shown = Buffer();

        // Connection off and on again: the next tick identifies anew.
        ASSERT_TRUE(Reconnect());
        GoAwayAtReport(inSettingsRead ? identification - identification / 4 : 3);
        BoundedRun(clock, w, [&] { Tick(); });

        EXPECT_EQ(esc->SettingsReads(), inSettingsRead ? reads + 1 : reads) << "the removal came where meant";
        EXPECT_FALSE(w.State().FConnected);
        EXPECT_FALSE(w.State().FSettingsValid);
        // A broken information read leaves the image alone; past it the image
        // was emptied for the new device, and a broken settings read adds nothing.
        EXPECT_TRUE(BufferIs(inSettingsRead ? std::vector<uint8_t>(shown.size(), 0) : shown));
        EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
        EXPECT_FALSE(WindowEnabled()) << "held until the device is identified again or gone";
        ExpectAftermath();
        window.reset();
    }
}

// Pulled out half-way through a settings write: "setting_fail", the device
// keeps its settings, the window comes back at once.
TEST_P(DeviceFaultTest, RemovedDuringWrite)
{
    const SampleModel& m = Model();
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    ConnectAndRead(m);
    int before = esc->ReportsReceived();
    ASSERT_TRUE(Press(Names::btnUpdate));
    ASSERT_EQ(LastMessage(), Text("setting_succ"));
    const int write = esc->ReportsReceived() - before;
    const sim::Bytes kept = esc->StoredMode(0);

    // Another entry of the first list, so that a completed write would show.
    for (const support::PosedItem& p : pose->Items()) {
        if (p.entries >= 2) {
            auto* list = w.Control<ListCombo>(QStringLiteral("cbItem%1").arg(p.item));
            ASSERT_TRUE(ChooseEntry(p.item, (list->currentIndex() + 1) % list->count()));
            break;
        }
    }
    GoAwayAtReport(write / 2);
    BoundedRun(clock, w, [&] { ASSERT_TRUE(Press(Names::btnUpdate)); });
    EXPECT_EQ(LastMessage(), Text("setting_fail"));
    EXPECT_EQ(esc->SettingsWrites(), 1) << "the broken write never completed";
    EXPECT_EQ(sim::Hex(esc->StoredMode(0)), sim::Hex(kept));
    EXPECT_TRUE(WindowEnabled());
    EXPECT_FALSE(w.State().FBusy);
    ExpectAftermath();
}

// Pulled out in the settings read that follows the reset command:
// "default_fail", and the image stays as the last good read left it.
TEST_P(DeviceFaultTest, RemovedDuringFactoryReset)
{
    const SampleModel& m = Model();
    AddPosingDevice(m);
    pose->ApplyDifferentFactory(*esc);
    TfrmInterface& w = MakeWindow();
    ConnectAndRead(m);
    int before = esc->ReportsReceived();
    ASSERT_TRUE(Press(Names::btnDefault));
    ASSERT_EQ(LastMessage(), Text("default_succ"));
    const int reset = esc->ReportsReceived() - before;
    const int resets = esc->FactoryResets();

    // New factory images, so that the broken read would bring other bytes.
    esc->SetFactoryModes([&] {
        std::vector<sim::Bytes> images;
        for (int mode = 0; mode < pose->ModeCount(); ++mode)
            images.push_back(pose->Image(mode, false));
        return images;
    }());
    const std::vector<uint8_t> shown = Buffer();
    GoAwayAtReport(reset - 2);
    BoundedRun(clock, w, [&] { ASSERT_TRUE(Press(Names::btnDefault)); });
    EXPECT_EQ(esc->FactoryResets(), resets + 1) << "the removal came after the reset command";
    EXPECT_EQ(LastMessage(), Text("default_fail"));
    EXPECT_TRUE(BufferIs(shown)) << "a broken read leaves the image as it was";
    EXPECT_FALSE(w.State().FSettingsValid);
    EXPECT_TRUE(WindowEnabled());
    EXPECT_FALSE(w.State().FBusy);
    ExpectAftermath();
}

using SettingsReadFailTest = SampleDeviceTest;

// Settings reads that keep failing: the first two identifications end
// without a connection, the third shows "parameter_error" once and the pages
// without settings, the ones after it the same without the message and
// without trying the read; nothing is ever written. Plugged in again, the
// device is read afresh and can be written.
TEST_F(SettingsReadFailTest, FailedReadsPastTheThirdComeWithoutTheMessageAgain)
{
    const SampleModel& m = ShippedSampleModels().at(2); // a series device in the LINK framing
    auto& device = AddPosingDevice<SettingsDeafEsc>(m);
    TfrmInterface& w = MakeWindow();
    w.Discovery().HidCtlDeviceArrival();
    const auto errors = [&] { return std::count(messages->infos.begin(), messages->infos.end(), Text("parameter_error")); };
    for (int identification = 1; identification <= 5; ++identification) {
        SCOPED_TRACE("identification " + std::to_string(identification));
        if (identification > 3) {
            ASSERT_TRUE(Reconnect()); // off and on: identified anew
        }
        BoundedRun(clock, w, [&] { Tick(); });
        const bool pagesWithoutSettings = identification >= 3;
        EXPECT_EQ(w.State().FConnected, pagesWithoutSettings);
        EXPECT_EQ(WindowEnabled(), pagesWithoutSettings) << "a failed read holds the window";
        EXPECT_FALSE(w.State().FSettingsValid);
        EXPECT_EQ(errors(), pagesWithoutSettings ? 1 : 0);
    }
    EXPECT_NE(w.Control<ListCombo>(QStringLiteral("cbItem0")), nullptr) << "the pages are there";
    // Switching the connection on offered Write; the catalogue of the
    // identification that followed took it back, as the settings were
    // never read.
    EXPECT_FALSE(Press(Names::btnUpdate));
    EXPECT_FALSE(Press(Names::btnDefault));
    EXPECT_EQ(device.SettingsWrites(), 0);

    device.deaf = false;
    const int reads = device.SettingsReads();
    ASSERT_TRUE(Reconnect());
    Tick();
    EXPECT_EQ(device.SettingsReads(), reads) << "past the third failure only a new plug-in reads again";
    backend->Unplug(kPath);
    w.Discovery().HidCtlDeviceRemove();
    backend->Plug(kPath);
    w.Discovery().HidCtlDeviceArrival();
    Tick();
    EXPECT_TRUE(w.State().FSettingsValid);
    EXPECT_EQ(w.State().FReadFailCount, 0);
    ASSERT_TRUE(Press(Names::btnUpdate));
    EXPECT_EQ(LastMessage(), Text("setting_succ"));
    EXPECT_EQ(errors(), 1);
}

std::string FaultTestName(const ::testing::TestParamInfo<FaultParam>& info)
{
    static const char* const kFaults[] = {"Pulled", "PulledThrowing", "Silent"};
    return TestName(std::get<0>(info.param)) + "_" + kFaults[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, DeviceFaultTest,
                         ::testing::Combine(::testing::ValuesIn(ShippedSampleModels()),
                                            ::testing::Values(Fault::PulledReadsFail, Fault::PulledReadsThrow,
                                                              Fault::FallsSilent)),
                         FaultTestName);

} // namespace
