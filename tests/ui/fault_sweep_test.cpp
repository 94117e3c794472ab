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
// The LCD program box is swept too: its identification, chosen in the device
// menu, and its firmware upgrade, whose last blocks it never acknowledges.
#include "fault_sweep.h"
#include "firmware_fixture.h"

#include "firmware/catalogue_rules.h"
#include "link/device_link.h"
#include "pages/ui/settings_codec.h"
#include "sim/sim_lcd_box.h"
#include "support/sample_catalogue.h"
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

// A window and the device an operation is swept against.
class SweptWindow : public FirmwareWindowBase {
protected:
    // The device the sweep spoils, plugged in.
    virtual void AddSweptDevice() = 0;
    // What a user chooses in the window before the device is identified.
    virtual void ChooseDeviceType() {}

    // A fresh window with the device identified; `prepare` may change the
    // device before the window sees it.
    void Start(const std::function<void()>& prepare = {})
    {
        window.reset();
        backend = std::make_shared<sim::SimBackend>(clock);
        messages->infos.clear();
        AddSweptDevice();
        if (prepare)
            prepare();
        MakeWindow();
        QueueRemovals();
        ChooseDeviceType();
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

    // The outcome of an upgrade: "upgrade_succ" only for a transfer the
    // device completed (holding the version's images byte for byte), else
    // the upgrade's failure message with one of its reasons and the device
    // on its old firmware. No upgrade flag stays set.
    void ExpectUpgradeOutcome(int flashesBefore, const std::string& oldFirmware, const QByteArray& version)
    {
        static const QStringList reasons = {"ESC Error.",     "Return Error.",  "Communicate Error.", "Max Fail Error.",
                                            "Connect Error.", "Program Error.", "Program Error. Please restart the ESC."};
        const QString message = LastMessage();
        const bool flashed = flashable->Flashes() > flashesBefore;
        if (message == Text("upgrade_succ")) {
            EXPECT_TRUE(flashed);
            EXPECT_EQ(flashable->FlashedVersion(), version.toStdString());
        } else {
            const QString fail = Text("upgrade_fail");
            EXPECT_TRUE(message.startsWith(fail + u'(') && message.endsWith(u')')
                        && reasons.contains(message.mid(fail.size() + 1).chopped(1)))
                << message.toStdString();
        }
        if (flashed) {
            const support::SampleFirmware* stored = support::FindSampleFirmware(flashable->Identity().hardware, version);
            ASSERT_NE(stored, nullptr);
            if (flashable->GetFraming() == sim::Framing::Link) {
                EXPECT_EQ(flashable->Unmasked(flashable->ReceivedImage1()), stored->Image1());
                EXPECT_EQ(flashable->Unmasked(flashable->ReceivedImage2()), stored->Image2());
            }
        } else {
            EXPECT_EQ(flashable->Identity().firmware, oldFirmware) << "a device that was not flashed keeps its firmware";
        }
        ExpectNothingLeft();
        EXPECT_TRUE(WindowEnabled());
    }

    // Off and on again with the old firmware, as a user would after a
    // failed flash, and identified.
    void PowerCycle(const sim::SimIdentity& original)
    {
        esc->ClearFaults();
        esc->SetIdentity(original);
        if (backend->Find(kPath)->Plugged())
            backend->Unplug(kPath);
        SettleEvents();
        backend->Plug(kPath);
        window->Discovery().HidCtlDeviceArrival();
        Identify();
    }
};

class FaultSweep : public SweptWindow, public ::testing::WithParamInterface<sim::Framing> {
protected:
    bool LinkFraming() const { return GetParam() == sim::Framing::Link; }
    // A sample model in each framing with stored modes and firmware in the
    // sample databases: a series device in the LINK framing, a boat in the
    // register framing.
    const SampleModel& Model() const { return ShippedSampleModels().at(LinkFraming() ? 2 : 4); }
    void AddSweptDevice() override { AddFlashableDevice(Model()); }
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
    const int runs = Sweep({.run = [&] {
        flashes = flashable->Flashes();
        before = WindowImage();
        modes = StoredModes();
        Upgrade(target);
    }, .completed = [this] { return LastMessage() == Text("upgrade_succ"); }, .check = [&](const Case&) {
        ExpectUpgradeOutcome(flashes, original.firmware, (target + u'A').toLatin1());
        EXPECT_TRUE(ChangedModes(modes).empty());
        EXPECT_TRUE(WindowImage() == before);
    }, .between = [&] { PowerCycle(original); }});
    RecordProperty("runs", runs);
}

INSTANTIATE_TEST_SUITE_P(Framings, FaultSweep, ::testing::Values(sim::Framing::Link, sim::Framing::Register),
                         [](const auto& info) { return std::string(info.param == sim::Framing::Link ? "Link" : "Register"); });

// The LCD program box, chosen in the device menu as a user does.
class LcdBoxFaultSweep : public SweptWindow {
protected:
    void AddSweptDevice() override
    {
        box = &backend->Add(std::make_shared<sim::SimLcdBox>(sim::DefaultLcdBoxIdentity(), sim::DefaultLcdBoxUsb(kPath)));
        flashable = box;
        esc = box;
    }
    void ChooseDeviceType() override { ASSERT_TRUE(Choose(Names::LCDProgramCard1)); }
    ::testing::AssertionResult Choose(const char* item) const
    {
        return user::Choose(window->MenuItem(QString::fromLatin1(item)));
    }
    // The device page shows the box as it is now.
    void ExpectBoxShown()
    {
        EXPECT_TRUE(window->State().FConnected);
        EXPECT_EQ(BoxText(Names::eController), window->MenuItem(Names::LCDProgramCard1)->text());
        EXPECT_EQ(BoxText(Names::eHardware), "QX310 V1.0");
        EXPECT_EQ(BoxText(Names::eFirmware), WithoutTrailingA(QString::fromStdString(box->Identity().firmware)));
        EXPECT_EQ(Entries(), (QStringList{"V1.20", "V1.10", "V1.00"}));
        EXPECT_FALSE(window->Page(Number(PageId::Device))->isHidden());
        EXPECT_TRUE(Get(Names::GroupBox2)->isHidden());
    }

    sim::SimLcdBox* box = nullptr;
};

// The box chosen anew from the speed controller's item: register polls it
// does not answer, then the LINK framing, the handshake and its device
// information. A spoilt reply is got over or leaves the box unidentified
// without a message, the window held until the next identification, which
// succeeds and shows the box as the undisturbed one did.
TEST_F(LcdBoxFaultSweep, Identification)
{
    const auto identified = [this] { return window->State().FConnected; };
    const int runs = Sweep({.run = [&] {
        ASSERT_TRUE(Choose(Names::ESCSpeedController1));
        ASSERT_TRUE(Choose(Names::LCDProgramCard1));
        for (int n = 0; n < 4 && !identified(); ++n)
            Tick();
    }, .completed = identified, .check = [&](const Case& run) {
        EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
        if (!identified()) {
            if (run.fault == Fault::Unplug && backend->Find(kPath)->Plugged() == false) {
                ExpectNothingLeft();
                Replug();
            } else {
                Identify();
            }
        }
        ExpectNothingLeft();
        EXPECT_TRUE(WindowEnabled());
        ExpectBoxShown();
        EXPECT_EQ(box->Flashes(), 0);
    }});
    RecordProperty("runs", runs);
}

// The box's firmware upgrade: every reply dropped, refused or spoilt and
// every request refused or cut by a pull, the last blocks of both images
// (which the box never acknowledges) included. "upgrade_succ" only when the
// box holds the version's images byte for byte, else the failure message
// with its reason and the box on its old firmware.
TEST_F(LcdBoxFaultSweep, FirmwareUpgrade)
{
    const sim::SimIdentity original = sim::DefaultLcdBoxIdentity();
    int flashes = 0;
    int endsRefused = 0;
    const int runs = Sweep({.run = [&] {
        flashes = box->Flashes();
        endsRefused = box->EndBlocksRefused();
        Upgrade(QStringLiteral("V1.20"));
    }, .completed = [this] { return LastMessage() == Text("upgrade_succ"); }, .check = [&](const Case& run) {
        if (LastMessage() == Text("upgrade_succ") && box->Flashes() == flashes) {
            // The one loss the program cannot hear of: the box answers
            // nothing to the block that ends image 2, so neither does it
            // to a refusal of that block. Identified again, the device page
            // shows the firmware the box still runs.
            EXPECT_EQ(run.fault, Fault::Refuse);
            EXPECT_EQ(box->EndBlocksRefused(), endsRefused + 1);
            ExpectNothingLeft();
            Identify();
            EXPECT_EQ(BoxText(Names::eFirmware), "V1.00");
            return;
        }
        ExpectUpgradeOutcome(flashes, original.firmware, "V1.20A");
    }, .between = [&] {
        PowerCycle(original);
        ExpectBoxShown();
    }});
    RecordProperty("runs", runs);
}

} // namespace
