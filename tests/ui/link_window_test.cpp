// The window's side of the link against the simulated device: discovery,
// the supervisor's steps on timer ticks, and the settings buttons pressed as
// a user presses them.
#include "core/control_names.h"
#include "user_actions.h"
#include "widgets/parameter_controls.h"
#include "widgets/info_dialog.h"
#include "widgets/lamp.h"
#include "link/device_link.h"
#include "shell_fixture.h"
#include "sim/sim_rig.h"
#include "support/sample_catalogue.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace {

const char kLangIni[] = "[common]\nlang=0\n"
                        "[AIRPLANE_ESC]\nname=Test airplane ESC\ndemo=1\ntab=1\nitem=1\n"
                        "tab1_ename=Basic\ntab1_group=0\n"
                        "item1_ename=Brake\nitem1_mode=0\nitem1_evalue=Off|Soft|Hard(*)\n";

class LinkWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        WriteLangIni(QString::fromLatin1(kLangIni));
        ASSERT_TRUE(support::WriteSingleDeviceDatabase(dir.path(), "AIRPLANE_ESC", "HW-A1", "V1.02"));
    }

    sim::SimSpeedController& AddEsc(const char* path = "/dev/hidraw3", sim::Framing framing = sim::Framing::Link,
                                     const char* controller = "AIRPLANE_ESC")
    {
        auto& esc = backend->Add(std::make_shared<sim::SimSpeedController>(
            framing, sim::SimIdentity{"V1.02", "HW-A1", controller}, sim::DefaultEscUsb(path)));
        esc.SetBlankModes(1);
        return esc;
    }
    int DeviceLines() const { return window->Control<QListWidget>(QStringLiteral("DevListBox"))->count(); }
    QString LastInfo() const { return window->InfoForm() ? window->InfoForm()->Label1()->text() : QString(); }
    QString Lamp1() const { return window->Control<Lamp>(QStringLiteral("Circle1"))->ColorText(); }
    ::testing::AssertionResult Press(const char* button) const
    {
        return user::Press(window->Control<QPushButton>(QString::fromLatin1(button)));
    }
    // Replies of a code that reached the program after the last request of
    // another code and before the first reply the device dropped.
    int AnsweredBeforeTheFirstDrop(uint8_t request, uint8_t reply) const
    {
        int answered = -1;
        for (const auto& entry : backend->GetTranscript().Entries()) {
            if (entry.direction == sim::Direction::ToDevice && entry.frame.size() > 1 && entry.frame[1] == request)
                answered = 0;
            else if (answered >= 0 && entry.direction == sim::Direction::ToHost && entry.frame.size() > 1
                     && entry.frame[1] == reply)
                ++answered;
            else if (answered >= 0 && entry.direction == sim::Direction::Note
                     && entry.note.find("dropped") != std::string::npos)
                return answered;
        }
        return -1;
    }
    std::vector<uint64_t> HandshakeTimes(uint8_t head) const
    {
        std::vector<uint64_t> times;
        for (const auto& entry : backend->GetTranscript().Entries())
            if (entry.direction == sim::Direction::ToDevice && entry.frame.size() == 4 && entry.frame[0] == head &&
                entry.frame[1] == 0x00)
                times.push_back(entry.ms);
        return times;
    }
};

TEST_F(LinkWindowTest, OneDeviceOpensWithoutThePickerTwoShowIt)
{
    AddEsc("/dev/hidraw3");
    TfrmInterface& w = MakeWindow();
    w.Discovery().HidCtlDeviceArrival();
    EXPECT_TRUE(dialogs->modal.empty());
    EXPECT_EQ(DeviceLines(), 1);
    EXPECT_EQ(w.Link().DevicePath(), "/dev/hidraw3");
    EXPECT_TRUE(w.Link().HasOpenDevice());

    AddEsc("/dev/hidraw7");
    dialogs->modalResult = 2; // double-click on the second line
    w.Discovery().HidCtlDeviceArrival();
    ASSERT_EQ(dialogs->modal.size(), 1u);
    EXPECT_EQ(DeviceLines(), 2);
    EXPECT_EQ(w.Link().DevicePath(), "/dev/hidraw7");
}

TEST_F(LinkWindowTest, ForeignIdsAreNeverListed)
{
    HidDeviceRecord foreign;
    foreign.path = "/dev/hidraw1";
    foreign.vendorId = 0x0483;
    foreign.productId = 0x82CD;
    backend->AddForeignRecord(foreign);
    TfrmInterface& w = MakeWindow();
    w.Discovery().HidCtlDeviceArrival();
    EXPECT_EQ(DeviceLines(), 0);
    EXPECT_FALSE(w.Link().HasOpenDevice());
}

// The device type chosen in the device menu (the motor checker offered by
// "config.dat") gives the address pair of the next arrival. The interface
// box's items choose nothing yet: DiscoveryTest.AddressPairByDeviceType
// covers their pair.
TEST_F(LinkWindowTest, ArrivalGivesTheAddressPairOfTheDeviceType)
{
    WriteFile(QStringLiteral("config.dat"), kConfigSomeOn);
    AddEsc();
    TfrmInterface& w = MakeWindow();
    w.FormActivate();
    const struct {
        const char* item;
        uint8_t head, tail;
    } cases[] = {{Names::MotorChecker1, 0xD3, 0x3D},
                 {Names::LCDProgramCard1, 0xD0, 0x0D},
                 {Names::ESCSpeedController1, 0xD1, 0x1D}};
    for (const auto& c : cases) {
        ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(c.item))));
        w.Discovery().HidCtlDeviceArrival();
        EXPECT_EQ(w.State().FFrameHead, c.head) << c.item;
        EXPECT_EQ(w.State().FFrameTail, c.tail) << c.item;
    }
}

TEST_F(LinkWindowTest, IdentifiesALinkSpeedControllerAndReadsItsSettings)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    const AppState& s = w.State();
    EXPECT_EQ(s.FController, "AIRPLANE_ESC");
    EXPECT_EQ(s.FHardware, "HW-A1");
    EXPECT_TRUE(s.FLinkFraming);
    EXPECT_EQ(s.FSettingsOffset, 176); // the generic LINK layout
    EXPECT_EQ(s.FSettingsLength, 64);
    EXPECT_EQ(esc.SettingsReads(), 1);
    EXPECT_TRUE(s.FSettingsValid);
    EXPECT_TRUE(s.FDefinitionsLoaded);
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kGreen));
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

TEST_F(LinkWindowTest, ASilentDeviceGetsTenHandshakesAHundredMillisecondsApartThenTheFramingFlips)
{
    auto& esc = AddEsc();
    esc.SetSilent(true);
    TfrmInterface& w = MakeWindow();
    w.Discovery().HidCtlDeviceArrival();
    Tick();
    const std::vector<uint64_t> times = HandshakeTimes(0xD1);
    ASSERT_EQ(times.size(), 10u) << backend->GetTranscript().Text();
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], 100u) << i;
    EXPECT_FALSE(w.State().FLinkFraming);
    EXPECT_FALSE(w.State().FConnected);
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kDark));
}

TEST_F(LinkWindowTest, FindsARegisterFramedDeviceByTrial)
{
    auto& esc = AddEsc("/dev/hidraw3", sim::Framing::Register, "Quorvane_V4");
    TfrmInterface& w = MakeWindow();
    Connect();
    EXPECT_FALSE(w.State().FLinkFraming);
    EXPECT_EQ(w.State().FController, "Quorvane_V4");
    EXPECT_EQ(w.State().FSettingsOffset, 2048);
    EXPECT_EQ(esc.SettingsReads(), 1);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

TEST_F(LinkWindowTest, AutomaticConnectionOffSendsOneRelease)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    ASSERT_TRUE(Press(Names::btnConnect));
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kDark));
    Tick();
    Tick();
    EXPECT_EQ(esc.Releases(), 1);
    EXPECT_TRUE(w.State().FConnected); // identity and pages stay

    ASSERT_TRUE(Press(Names::btnConnect)); // on again: the next tick identifies anew
    Tick();
    EXPECT_EQ(esc.InfoReads(), 2);
}

TEST_F(LinkWindowTest, WriteSendsTheImageAndReportsSuccess)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    ASSERT_TRUE(Press(Names::btnUpdate));
    EXPECT_EQ(esc.SettingsWrites(), 1);
    EXPECT_EQ(LastInfo(), QStringLiteral("setting_succ"));
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_FALSE(w.State().FBusy);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// The write's own refusal, for flags that the pages set and that also keep
// the button from being offered: a press that finds them set writes nothing.
TEST_F(LinkWindowTest, WriteIsRefusedForAnImageThatWasNotShownWhole)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    w.State().FValueOutOfRange = true;
    ASSERT_TRUE(Press(Names::btnUpdate));
    EXPECT_EQ(esc.SettingsWrites(), 0);
    EXPECT_EQ(LastInfo(), QStringLiteral("setting_fail"));

    w.State().FValueOutOfRange = false;
    w.State().FSettingsValid = false;
    ASSERT_TRUE(Press(Names::btnUpdate));
    EXPECT_EQ(esc.SettingsWrites(), 0);
    EXPECT_EQ(LastInfo(), QStringLiteral("setting_fail"));
}

// Without an identified device the settings buttons are not offered; once
// the connection is switched on again they are, and until the next tick
// has identified the device a press on them does nothing at all.
TEST_F(LinkWindowTest, SettingsButtonsDoNothingWithoutAConnection)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    w.Discovery().HidCtlDeviceArrival();
    EXPECT_FALSE(Press(Names::btnUpdate));
    EXPECT_FALSE(Press(Names::btnDefault));
    ASSERT_TRUE(Press(Names::btnConnect));
    ASSERT_TRUE(Press(Names::btnConnect));
    ASSERT_FALSE(w.State().FConnected);
    ASSERT_TRUE(Press(Names::btnUpdate));
    ASSERT_TRUE(Press(Names::btnDefault));
    EXPECT_EQ(LastInfo(), QString());
    EXPECT_TRUE(dialogs->modal.empty());
    EXPECT_EQ(esc.ReportsReceived(), 0);
}

TEST_F(LinkWindowTest, FactoryResetRestoresTheDefaultsAndShowsThem)
{
    auto& esc = AddEsc();
    esc.EditImages([](sim::Bytes& image, int) { image[200] = 0x11; }, false); // differs from factory
    TfrmInterface& w = MakeWindow();
    Connect();
    ASSERT_EQ(w.State().FDeviceBuffer[200], 0x11);
    ASSERT_TRUE(Press(Names::btnDefault));
    EXPECT_EQ(esc.FactoryResets(), 1);
    EXPECT_EQ(LastInfo(), QStringLiteral("default_succ"));
    EXPECT_EQ(w.State().FDeviceBuffer[200], esc.FactoryMode(0)[200]);
    EXPECT_TRUE(w.centralWidget()->isEnabled());
}

TEST_F(LinkWindowTest, FactoryResetNeverReportsSuccessAfterLosingTheDevice)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    backend->UnplugAtRequest("/dev/hidraw3", 1);
    ASSERT_TRUE(Press(Names::btnDefault));
    EXPECT_EQ(esc.FactoryResets(), 0);
    EXPECT_EQ(LastInfo(), QStringLiteral("default_fail"));
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_FALSE(w.State().FBusy);
}

TEST_F(LinkWindowTest, RemovingTheLastDeviceReturnsToNoDevice)
{
    AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    backend->Unplug("/dev/hidraw3");
    w.Discovery().HidCtlDeviceRemove();
    EXPECT_EQ(DeviceLines(), 0);
    EXPECT_TRUE(w.State().FController.empty());
    EXPECT_FALSE(w.State().FConnected);
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kDark));
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_TRUE(w.menuBar()->isEnabled());
}

TEST_F(LinkWindowTest, ADeviceLostInAReadIsResetOutsideTheRead)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    esc.FailRead(1, true);
    Tick(); // the throwing read only marks the device lost
    EXPECT_TRUE(w.State().FController.empty());
    EXPECT_FALSE(w.Link().HasOpenDevice());
    EXPECT_EQ(DeviceLines(), 1); // rediscovery has not run inside the read
    SettleEvents(); // the queued reset and rediscovery
    EXPECT_EQ(DeviceLines(), 1);
    EXPECT_TRUE(w.Link().HasOpenDevice()) << backend->GetTranscript().Text() << backend->OpenCount();
    EXPECT_TRUE(w.centralWidget()->isEnabled());
}

// No device left while an upgrade runs (FUpgrading set, as the upgrade
// sets it while the device restarts): the window keeps what it shows, the
// identity, the connection and the device's path, and stays held by the
// upgrade; without an upgrade it shows no device and is free again. The
// device, back, is opened at the same path with the connection kept.
TEST_F(LinkWindowTest, NoDeviceLeftDuringAnUpgradeKeepsTheWindowAsItIs)
{
    for (const bool upgrading : {false, true}) {
        SCOPED_TRACE(upgrading ? "upgrading" : "not upgrading");
        backend = std::make_shared<sim::SimBackend>(clock);
        AddEsc();
        TfrmInterface& w = MakeWindow();
        Connect();
        AppState& s = w.State();
        if (upgrading) {
            s.FUpgrading = true;
            w.SetWindowEnabled(false);
        }
        const int reinits = backend->ReinitCount();
        backend->Unplug("/dev/hidraw3");
        w.Discovery().HidCtlDeviceRemove();
        EXPECT_EQ(DeviceLines(), 0);
        EXPECT_FALSE(w.Link().HasOpenDevice());
        EXPECT_EQ(s.FController.empty(), !upgrading);
        EXPECT_EQ(s.FConnected, upgrading);
        EXPECT_EQ(Lamp1(), QLatin1String(upgrading ? Lamp::kGreen : Lamp::kDark));
        EXPECT_EQ(w.Link().DevicePath(), upgrading ? "/dev/hidraw3" : "");
        EXPECT_EQ(w.centralWidget()->isEnabled(), !upgrading);
        EXPECT_EQ(w.menuBar()->isEnabled(), !upgrading);
        EXPECT_EQ(backend->ReinitCount() - reinits, upgrading ? 1 : 2) << "the closing one, and the empty list's";
        EXPECT_EQ(w.Control<ListCombo>(QStringLiteral("cbItem0")) != nullptr, upgrading) << "the pages stay";

        backend->Plug("/dev/hidraw3");
        w.Discovery().HidCtlDeviceArrival();
        EXPECT_EQ(DeviceLines(), 1);
        EXPECT_TRUE(w.Link().HasOpenDevice());
        EXPECT_EQ(w.Link().DevicePath(), "/dev/hidraw3");
        EXPECT_EQ(s.FConnected, upgrading) << "an upgrade keeps its connection through the restart";
        window.reset();
    }
}

// The connection lamp dark while FConnected is set, as switching the
// connection off leaves it: Write and the factory reset are not offered
// then. Their own guard, should either run all the same, reports a failure
// and sends nothing.
TEST_F(LinkWindowTest, SettingsOperationsFailWhileTheLampIsDark)
{
    auto& esc = AddEsc();
    TfrmInterface& w = MakeWindow();
    Connect();
    ASSERT_TRUE(Press(Names::btnConnect));
    ASSERT_TRUE(w.State().FConnected);
    ASSERT_EQ(Lamp1(), QLatin1String(Lamp::kDark));
    EXPECT_FALSE(Press(Names::btnUpdate));
    EXPECT_FALSE(Press(Names::btnDefault));
    const int reports = esc.ReportsReceived();
    w.Settings().btnUpdateClick();
    EXPECT_EQ(LastInfo(), QStringLiteral("setting_fail"));
    w.Settings().btnDefaultClick();
    EXPECT_EQ(LastInfo(), QStringLiteral("default_fail"));
    EXPECT_EQ(esc.ReportsReceived(), reports) << backend->GetTranscript().Tail(6);
    EXPECT_EQ(esc.SettingsWrites(), 0);
    EXPECT_EQ(esc.FactoryResets(), 0);
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_FALSE(w.State().FBusy);
}

// A settings read wants two answered handshakes before it asks for the
// image. The second one unanswered: the read asks again 50 ms after its
// wait and goes on; never answered again: after ten tries the read fails,
// asks for no image and leaves the one shown as it was.
TEST_F(LinkWindowTest, ASettingsReadWhoseSecondHandshakeGoesUnanswered)
{
    constexpr uint8_t kHandshakeReply = 1;
    constexpr uint8_t kFactoryDefaults = 10;
    // The reset's own handshake, the read's first, the unanswered ones, and
    // the one answered after them, if any.
    const struct {
        int unanswered, handshakes;
    } cases[] = {{1, 4}, {10, 12}};
    for (const auto [unanswered, handshakesSent] : cases) {
        SCOPED_TRACE(std::to_string(unanswered) + " unanswered");
        backend = std::make_shared<sim::SimBackend>(clock);
        auto& esc = AddEsc();
        esc.EditImages([](sim::Bytes& image, int) { image[200] = 0x11; }, false); // differs from factory
        TfrmInterface& w = MakeWindow();
        Connect();
        const auto shown = w.State().FDeviceBuffer;
        const int reads = esc.SettingsReads();
        const int handshakes = esc.Handshakes();
        // The factory reset's handshake is the first from now; the read's
        // two come second and third.
        for (int k = 0; k < unanswered; ++k)
            esc.FailReply(sim::ReplyFault::Drop, 3 + k, kHandshakeReply);
        ASSERT_TRUE(Press(Names::btnDefault));
        EXPECT_EQ(esc.FactoryResets(), 1);
        EXPECT_EQ(esc.Handshakes() - handshakes, handshakesSent);
        EXPECT_EQ(AnsweredBeforeTheFirstDrop(kFactoryDefaults, kHandshakeReply), 1) << "the read's first";
        if (unanswered == 1) {
            EXPECT_EQ(LastInfo(), QStringLiteral("default_succ"));
            EXPECT_EQ(esc.SettingsReads(), reads + 1);
            EXPECT_EQ(w.State().FDeviceBuffer[200], esc.FactoryMode(0)[200]);
            const std::vector<uint64_t> times = HandshakeTimes(0xD1);
            ASSERT_GE(times.size(), 2u);
            // The unanswered one's wait (ten reads of 150 ms), then the 50 ms pause.
            const uint64_t gap = times.back() - times[times.size() - 2];
            EXPECT_GE(gap, 1550u);
            EXPECT_LT(gap, 1600u);
        } else {
            EXPECT_EQ(LastInfo(), QStringLiteral("default_fail"));
            EXPECT_EQ(esc.SettingsReads(), reads) << "no image is asked for";
            EXPECT_EQ(w.State().FDeviceBuffer, shown);
            EXPECT_FALSE(w.State().FSettingsValid);
            EXPECT_FALSE(w.Control<ListCombo>(QStringLiteral("cbItem0"))->isEnabled());
        }
        EXPECT_TRUE(w.centralWidget()->isEnabled());
        EXPECT_TRUE(backend->Clean()) << backend->Problems();
        window.reset();
    }
}

} // namespace
