// Every device operation against a device that spoils one reply: for each
// reply k of the operation's undisturbed run and each fault the simulated
// device offers, and for each request k the device refusing it or being
// pulled out there.
// Whatever happens, the operation ends within its bound on the virtual
// clock, shows its own message, gives the window back with no flag left
// set, and neither the window's settings image nor the device's own changes
// unless the operation completed. Afterwards the device is identified again
// (plugged back in after a pull), and the next run starts from there.
// The pulls at chosen steps of every sample model, and the firmware steps
// by name, are in device_faults_test.cpp and firmware_flash_faults_test.cpp;
// the interface box's channel operations in channel_fault_sweep_test.cpp.
#include "fault_sweep.h"
#include "firmware_fixture.h"

#include "link/device_link.h"
#include "pages/ui/settings_codec.h"
#include "user_actions.h"
#include "widgets/parameter_controls.h"

#include <functional>
#include <optional>

namespace {

// Twice the longest give-up path the operations have (20 tries of a piece,
// each up to ten acknowledge reads of 150 ms: 30 s); no run here needs more
// than ten seconds.
constexpr uint64_t kBoundMs = 60 * 1000;

using sweep::Case;
using sweep::Fault;

class FaultSweep : public FirmwareWindowBase, public ::testing::WithParamInterface<sim::Framing> {
protected:
    bool LinkFraming() const { return GetParam() == sim::Framing::Link; }
    // A sample model in each framing with stored modes and firmware in the
    // sample databases: a series device in the LINK framing, a boat in the
    // register framing.
    const SampleModel& Model() const { return ShippedSampleModels().at(LinkFraming() ? 2 : 4); }

    // A fresh window with the device identified; `prepare` may change the
    // device before the window sees it.
    void Start(const std::function<void()>& prepare = {})
    {
        window.reset();
        backend = std::make_shared<sim::SimBackend>(clock);
        messages->infos.clear();
        AddFlashableDevice(Model());
        if (prepare)
            prepare();
        MakeWindow();
        QueueRemovals();
        Connect();
    }

    void Bounded(const std::function<void()>& operation) { sweep::Bounded(clock, *window, kBoundMs, operation); }

    // Nothing of the operation left: no flag, no conversation, no progress.
    void ExpectNothingLeft()
    {
        SettleEvents();
        const AppState& s = window->State();
        EXPECT_FALSE(s.FBusy);
        EXPECT_FALSE(s.FPolling);
        EXPECT_FALSE(s.FUpgrading);
        EXPECT_EQ(s.FUpgradeIndex, 0);
        EXPECT_FALSE(window->Link().InConversation());
        ExpectOperationOver();
    }

    // After a pull: the device is gone and nothing holds the window; plugged
    // in again it is identified anew.
    void Replug()
    {
        EXPECT_EQ(window->Control<QListWidget>(QStringLiteral("DevListBox"))->count(), 0);
        EXPECT_FALSE(window->State().FConnected);
        EXPECT_TRUE(WindowEnabled()) << "the device is gone: nothing holds the window";
        backend->Plug(kPath);
        window->Discovery().HidCtlDeviceArrival();
        Identify();
    }

    // The stored modes of the device that differ from `before`.
    std::vector<int> ChangedModes(const std::vector<sim::Bytes>& before) const
    {
        std::vector<int> changed;
        for (int m = 0; m < esc->ModeCount(); ++m)
            if (esc->StoredMode(m) != before.at(static_cast<std::size_t>(m)))
                changed.push_back(m);
        return changed;
    }
    // The window's image holds the device's image of a stored mode.
    bool ShowsDeviceMode(int mode) const
    {
        const sim::Bytes& image = esc->StoredMode(mode);
        return std::equal(image.begin(), image.end(), window->State().FDeviceBuffer.begin());
    }
    // Whichever the outcome, afterwards the device is there, identified.
    void BackAfter(const Case& run)
    {
        ExpectNothingLeft();
        if (run.fault == Fault::Unplug && !window->State().FConnected)
            Replug();
        EXPECT_TRUE(window->State().FConnected);
        EXPECT_TRUE(WindowEnabled());
    }

    std::vector<uint8_t> WindowImage() const
    {
        const auto& b = window->State().FDeviceBuffer;
        return {b.begin(), b.end()};
    }

    // One operation of the sweep.
    struct Operation {
        std::function<void()> prepare = {};     // the device, before the window sees it
        std::function<void()> run;              // the operation, as a user starts it
        std::function<bool()> completed;        // after a run: did it succeed?
        std::function<void(const Case&)> check; // judges a disturbed run and brings the device back
        std::function<void()> between = {};     // after every run
    };

    // Sweeps: every reply k with every reply fault, every request k with
    // the pull; an undisturbed run first, which must succeed and gives the
    // counts. One window serves the whole sweep, so whatever a run leaves
    // behind meets the next one. Returns the number of disturbed runs.
    int Sweep(const Operation& op)
    {
        Start(op.prepare);
        const std::vector<sim::Bytes> stored = StoredModes();
        const sweep::Counts counts = sweep::CountRun(*esc, op.run);
        EXPECT_TRUE(op.completed()) << "the undisturbed run failed";
        EXPECT_GT(counts.replies, 0);
        RecordProperty("replies", counts.replies);
        RecordProperty("requests", counts.requests);
        if (op.between)
            op.between();
        return sweep::ForEachCase(counts, [&](const Case& run) {
            esc->SetStoredModes(stored);
            messages->infos.clear();
            sweep::Arm(*esc, *backend, kPath, run);
            Bounded(op.run);
            op.check(run);
            esc->ClearFaults();
            if (op.between)
                op.between();
            // Pages replaced in this run were left to delete later, which
            // here (no event loop runs) would never come.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    }

    std::vector<sim::Bytes> StoredModes() const
    {
        std::vector<sim::Bytes> modes;
        for (int m = 0; m < esc->ModeCount(); ++m)
            modes.push_back(esc->StoredMode(m));
        return modes;
    }
};

// Identification with its settings read: a spoilt reply either is got over
// or ends the identification without a message, the window held until the
// next one, which succeeds.
TEST_P(FaultSweep, IdentificationWithSettingsRead)
{
    const auto reconnect = [this] {
        ASSERT_TRUE(Reconnect());
        Tick();
    };
    std::vector<uint8_t> before;
    const auto completed = [this] { return window->State().FConnected && window->State().FSettingsValid; };
    const int runs = Sweep({.run = [&] {
        before = WindowImage();
        reconnect();
    }, .completed = completed, .check = [&](const Case& run) {
        const sim::Bytes& stored = esc->StoredMode(0);
        EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
        if (completed()) {
            EXPECT_TRUE(WindowEnabled());
        } else {
            // The image as it was, or emptied for the new device.
            const std::vector<uint8_t> empty(before.size(), 0);
            EXPECT_TRUE(WindowImage() == before || WindowImage() == empty);
            if (run.fault == Fault::Unplug) {
                ExpectNothingLeft();
                Replug();
            } else {
                EXPECT_FALSE(WindowEnabled()) << "held until the device is identified again";
                Identify();
            }
        }
        ExpectNothingLeft();
        EXPECT_TRUE(WindowEnabled());
        EXPECT_TRUE(window->State().FSettingsValid);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), window->State().FDeviceBuffer.begin()));
    }});
    RecordProperty("runs", runs);
}

// A settings write: "setting_succ" only when the device took the whole
// image; a device that did not take it keeps every stored mode as it was,
// and one that did holds what the pages show.
TEST_P(FaultSweep, SettingsWrite)
{
    std::optional<support::PosedItem> item;
    std::vector<sim::Bytes> modes;
    int writes = 0;
    const int runs = Sweep({.run = [&] {
        // Another entry of the first list each time, so that every write
        // brings the device something new.
        if (!item)
            for (const support::PosedItem& p : pose->Items())
                if (p.entries >= 2 && !item)
                    item = p;
        ASSERT_TRUE(item.has_value());
        auto* list = window->Control<ListCombo>(QStringLiteral("cbItem%1").arg(item->item));
        ASSERT_TRUE(ChooseEntry(item->item, (list->currentIndex() + 1) % list->count()));
        modes = StoredModes();
        writes = esc->SettingsWrites();
        ASSERT_TRUE(Press(Names::btnUpdate));
    }, .completed = [this] { return LastMessage() == Text("setting_succ"); }, .check = [&](const Case& run) {
        const QString message = LastMessage();
        EXPECT_TRUE(message == Text("setting_succ") || message == Text("setting_fail")) << message.toStdString();
        const bool taken = esc->SettingsWrites() > writes;
        if (message == Text("setting_succ")) {
            EXPECT_TRUE(taken) << "success reported for a write the device never completed";
        }
        const AppState& s = window->State();
        if (taken) {
            const int mode = s.FDeviceBuffer[static_cast<std::size_t>(s.FSettingsOffset)];
            const sim::Bytes& image = esc->StoredMode(mode);
            EXPECT_TRUE(std::equal(image.begin() + s.FSettingsOffset, image.begin() + s.FSettingsOffset + s.FSettingsLength,
                                   s.FDeviceBuffer.begin() + s.FSettingsOffset));
        } else {
            EXPECT_TRUE(ChangedModes(modes).empty());
        }
        // The window's image is what its pages show, however the write went.
        const std::vector<uint8_t> image = WindowImage();
        ControlsToBuffer(window->State(), window->Root());
        EXPECT_TRUE(WindowImage() == image);
        BackAfter(run);
    }});
    RecordProperty("runs", runs);
}

// A factory reset: the device's modes change only when it took the reset
// command, to its factory images; "default_succ" shows the image read
// after it, "default_fail" leaves the window's image as it was.
TEST_P(FaultSweep, FactoryReset)
{
    std::vector<uint8_t> before;
    std::vector<sim::Bytes> modes;
    int resets = 0;
    const int runs = Sweep({.prepare = [this] { pose->ApplyDifferentFactory(*esc); }, .run = [&] {
        before = WindowImage();
        modes = StoredModes();
        resets = esc->FactoryResets();
        ASSERT_TRUE(Press(Names::btnDefault));
    }, .completed = [this] { return LastMessage() == Text("default_succ"); }, .check = [&](const Case& run) {
        const QString message = LastMessage();
        EXPECT_TRUE(message == Text("default_succ") || message == Text("default_fail")) << message.toStdString();
        const bool reset = esc->FactoryResets() > resets;
        for (const int mode : ChangedModes(modes)) {
            EXPECT_TRUE(reset) << "stored mode " << mode << " changed without a reset";
            EXPECT_EQ(sim::Hex(esc->StoredMode(mode)), sim::Hex(esc->FactoryMode(mode)));
        }
        if (message == Text("default_succ")) {
            EXPECT_TRUE(reset);
            EXPECT_TRUE(ShowsDeviceMode(esc->ActiveMode()));
        } else {
            EXPECT_TRUE(WindowImage() == before) << "a failed reset leaves the window's image as it was";
        }
        BackAfter(run);
    }});
    RecordProperty("runs", runs);
}

// A stored mode chosen in cbMode: shown as the device keeps it, or, when
// the reload fails, the pages, the image and cbMode as they were, without a
// message; the device's modes never change.
TEST_P(FaultSweep, StoredModeReload)
{
    ListCombo* modes = nullptr;
    int shown = 0;
    int chosen = 0;
    std::vector<uint8_t> before;
    std::vector<sim::Bytes> stored;
    const int runs = Sweep({.prepare = [this] {
        // Mode 2 differs from mode 1 in the first list item.
        for (const support::PosedItem& p : pose->Items())
            if (p.entries >= 2) {
                sim::PutItem(esc->MutableStoredMode(1), esc->Layout(), p.item,
                             pose->EntryByte(p.item, (p.selectedEntry + 1) % p.entries), p.def, p.max);
                break;
            }
    }, .run = [&] {
        modes = window->Control<ListCombo>(QString::fromLatin1(Names::cbMode));
        ASSERT_NE(modes, nullptr);
        ASSERT_GE(modes->count(), 2);
        shown = modes->currentIndex();
        chosen = shown == 1 ? 0 : 1;
        before = WindowImage();
        stored = StoredModes();
        ASSERT_TRUE(user::Choose(modes, chosen));
    }, .completed = [&] { return modes->currentIndex() == chosen && ShowsDeviceMode(chosen); }, .check = [&](const Case& run) {
        EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
        EXPECT_TRUE(ChangedModes(stored).empty());
        modes = window->Control<ListCombo>(QString::fromLatin1(Names::cbMode));
        if (modes && modes->currentIndex() == chosen && WindowImage() != before) {
            EXPECT_TRUE(ShowsDeviceMode(chosen));
        } else if (run.fault != Fault::Unplug || window->State().FConnected) {
            EXPECT_TRUE(WindowImage() == before) << "a failed reload leaves the image as it was";
            ASSERT_NE(modes, nullptr);
            EXPECT_EQ(modes->currentIndex(), shown) << "back on the mode the pages show";
        }
        BackAfter(run);
    }});
    RecordProperty("runs", runs);
}

// A firmware flash: "upgrade_succ" only for a transfer the device completed,
// else the upgrade's failure message with one of its reasons; the settings
// (the window's and the device's) are never touched, and no upgrade flag
// stays set. Between runs the device is switched off and on with its old
// firmware, as a user would after a failed flash.
TEST_P(FaultSweep, FirmwareFlash)
{
    const sim::SimIdentity original = Model().identity;
    const QString target = LinkFraming() ? QStringLiteral("V1.30") : QStringLiteral("V1.10");
    int flashes = 0;
    std::vector<uint8_t> before;
    std::vector<sim::Bytes> modes;
    const QStringList reasons = {"ESC Error.",       "Return Error.",  "Communicate Error.", "Max Fail Error.",
                                 "Connect Error.",   "Program Error.", "Program Error. Please restart the ESC."};
    const int runs = Sweep({.run = [&] {
        flashes = flashable->Flashes();
        before = WindowImage();
        modes = StoredModes();
        Upgrade(target);
    }, .completed = [this] { return LastMessage() == Text("upgrade_succ"); }, .check = [&](const Case&) {
        const QString message = LastMessage();
        const bool flashed = flashable->Flashes() > flashes;
        if (message == Text("upgrade_succ")) {
            EXPECT_TRUE(flashed);
            EXPECT_EQ(flashable->FlashedVersion(), (target + u'A').toStdString());
        } else {
            const QString fail = Text("upgrade_fail");
            EXPECT_TRUE(message.startsWith(fail + u'(') && message.endsWith(u')')
                        && reasons.contains(message.mid(fail.size() + 1).chopped(1)))
                << message.toStdString();
        }
        EXPECT_TRUE(ChangedModes(modes).empty());
        EXPECT_TRUE(WindowImage() == before);
        ExpectNothingLeft();
        EXPECT_TRUE(WindowEnabled());
    }, .between = [&] {
        // Off and on again with the old firmware.
        esc->ClearFaults();
        esc->SetIdentity(original);
        if (backend->Find(kPath)->Plugged())
            backend->Unplug(kPath);
        SettleEvents();
        backend->Plug(kPath);
        window->Discovery().HidCtlDeviceArrival();
        Identify();
    }});
    RecordProperty("runs", runs);
}

INSTANTIATE_TEST_SUITE_P(Framings, FaultSweep, ::testing::Values(sim::Framing::Link, sim::Framing::Register),
                         [](const auto& info) { return std::string(info.param == sim::Framing::Link ? "Link" : "Register"); });

} // namespace
