// The LCD program box as a user meets it: chosen in the device menu, plugged
// in, identified with its own identity display on the device page it shares
// with the speed controller, its catalogue from the sample databases, and a
// firmware upgrade pressed on that page; the box then holds the images byte
// for byte and reports the new version. And the wrong device type chosen for
// what is plugged in: nothing is identified until the right one is chosen.
#include "firmware_fixture.h"

#include "firmware/catalogue_rules.h"
#include "sim/sim_lcd_box.h"
#include "support/sample_catalogue.h"

#include <QGroupBox>

namespace {

class LcdProgramBoxTest : public FirmwareWindowBase {
protected:
    // The box, unplugged until the test plugs it in.
    sim::SimLcdBox& AddBox()
    {
        box = &backend->Add(std::make_shared<sim::SimLcdBox>(sim::DefaultLcdBoxIdentity(), sim::DefaultLcdBoxUsb(kPath)),
                            false);
        flashable = box;
        esc = box;
        return *box;
    }
    ::testing::AssertionResult ChooseDeviceType(const char* item) const
    {
        return user::Choose(window->MenuItem(QString::fromLatin1(item)));
    }
    // Plugged in, as the notifier reports it, then timer ticks until the
    // box is identified.
    void PlugIn()
    {
        backend->Plug(kPath);
        Connect();
    }
    // Timer ticks that would identify any device that answers, in either
    // framing; none is identified, and the window shows no device: the
    // identity boxes greyed out with their last texts, the lamp dark, the
    // start page, the settings group as the chosen device type has it.
    void ExpectNoDeviceAfterTicks(bool settingsGroup)
    {
        for (int n = 0; n < 6; ++n) {
            Tick();
            if (HasFatalFailure())
                return;
            EXPECT_FALSE(window->State().FConnected) << "tick " << n << "\n" << backend->GetTranscript().Text();
        }
        for (const char* name : {Names::eController, Names::eHardware, Names::eFirmware, Names::cbFirmware, Names::btnUpgrade})
            EXPECT_FALSE(Enabled(name)) << name;
        EXPECT_TRUE(window->State().FController.empty());
        EXPECT_EQ(Lamp1(), "#FF004A00");
        EXPECT_TRUE(PageShown(Number(PageId::About)));
        EXPECT_EQ(Hidden(Names::GroupBox2), !settingsGroup);
        EXPECT_EQ(Hidden(Names::btnConnect), !settingsGroup);
        EXPECT_FALSE(Enabled(Names::btnUpdate));
        EXPECT_TRUE(WindowEnabled());
        EXPECT_TRUE(messages->infos.empty());
    }
    bool PageShown(int number) const { return !window->Page(number)->isHidden(); }
    bool Hidden(const char* name) const { return Get(name)->isHidden(); }
    QString LcdCaption() const { return window->MenuItem(Names::LCDProgramCard1)->text(); }

    // What the device page shows for the identified box.
    void ExpectBoxShown(const QString& firmware)
    {
        EXPECT_TRUE(window->State().FConnected);
        EXPECT_EQ(BoxText(Names::eController), LcdCaption());
        EXPECT_EQ(BoxText(Names::eHardware), "QX310 V1.0");
        EXPECT_EQ(BoxText(Names::eFirmware), firmware);
        EXPECT_EQ(Entries(), (QStringList{"V1.20", "V1.10", "V1.00"}));
        EXPECT_TRUE(Enabled(Names::btnUpgrade));
        EXPECT_EQ(Lamp1(), "#FF00AA00");
        // The device page of the speed controller, and no settings pages.
        EXPECT_TRUE(PageShown(Number(PageId::Device)));
        EXPECT_TRUE(user::Reachable(window->ListBoxItem(Number(SideBarEntry::Device))));
        for (int n = Number(SideBarEntry::FirstParameter); n < Number(SideBarEntry::Device); ++n)
            EXPECT_FALSE(user::Reachable(window->ListBoxItem(n))) << "side-bar entry " << n;
        // No settings to write or reset, no connect button, no export.
        EXPECT_TRUE(Hidden(Names::GroupBox2));
        EXPECT_TRUE(Hidden(Names::btnConnect));
        EXPECT_FALSE(window->MenuItem(Names::Export1)->isEnabled());
        EXPECT_TRUE(WindowEnabled());
    }

    sim::SimLcdBox* box = nullptr;
};

struct BoxFlashCase {
    const char* name;
    bool answersRegisterPoll; // the box answers the register handshake, which must be refused
    const char* entry;
    QByteArray version;
};

std::ostream& operator<<(std::ostream& out, const BoxFlashCase& c) { return out << c.name; }

class LcdProgramBoxFlashTest : public LcdProgramBoxTest, public ::testing::WithParamInterface<BoxFlashCase> {};

TEST_P(LcdProgramBoxFlashTest, ChosenPluggedInIdentifiedAndUpgraded)
{
    const BoxFlashCase& c = GetParam();
    AddBox().SetAnswersRegisterPoll(c.answersRegisterPoll);
    MakeWindow();
    ASSERT_TRUE(ChooseDeviceType(Names::LCDProgramCard1));
    EXPECT_TRUE(Hidden(Names::GroupBox2));
    EXPECT_EQ(window->State().FFrameHead, 0xD0);

    PlugIn();
    ExpectBoxShown("V1.00");
    // Reached in the LINK framing after the register polls found nothing
    // (or a register reply, which does not count while the box is chosen).
    const std::vector<sim::Bytes> sent = backend->GetTranscript().Frames(sim::Direction::ToDevice);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front()[0], 0x70);
    EXPECT_EQ(c.answersRegisterPoll, box->RegisterPollsAnswered() > 0);
    EXPECT_TRUE(window->State().FLinkFraming);
    EXPECT_EQ(box->InfoReads(), 1);

    // The progress window is up when each image ends with the block the box
    // does not acknowledge.
    std::vector<int> endsWithProgress;
    box->OnImageEnd([this, &endsWithProgress](int part) {
        if (window->ProgressForm() && window->ProgressForm()->isVisible())
            endsWithProgress.push_back(part);
    });
    auto* list = Get<QComboBox>(Names::cbFirmware);
    ASSERT_TRUE(user::Choose(list, list->findText(QString::fromLatin1(c.entry))));
    ASSERT_TRUE(Press(Names::btnUpgrade));

    EXPECT_EQ(LastMessage(), Text("upgrade_succ"));
    EXPECT_EQ(endsWithProgress, (std::vector<int>{1, 2}));
    ASSERT_EQ(box->Flashes(), 1);
    const support::SampleFirmware* stored = support::FindSampleFirmware("QXRHarLINKV1.0", c.version);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(box->ReceivedImage1(), stored->Image1());
    EXPECT_EQ(box->ReceivedImage2(), stored->Image2());
    EXPECT_EQ(box->FlashedVersion(), c.version.toStdString());
    ExpectOperationOver();

    // Identified again, the box reports the version it was flashed with.
    Identify();
    EXPECT_EQ(window->State().FFirmware, c.version.toStdString());
    ExpectBoxShown(WithoutTrailingA(QString::fromLatin1(c.version)));
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(
    Versions, LcdProgramBoxFlashTest,
    ::testing::Values(BoxFlashCase{"ShortLastBlocks", false, "V1.20", "V1.20A"},
                      // Images of whole blocks end with an empty block, which is not acknowledged either.
                      BoxFlashCase{"EmptyLastBlocks", false, "V1.10", "V1.10A"},
                      BoxFlashCase{"RegisterPollAnswered", true, "V1.20", "V1.20A"}),
    [](const auto& info) { return std::string(info.param.name); });

// The box chosen while a speed controller is plugged in: the controller is
// dropped and never identified as the box, also when it answers the
// register poll; chosen again as a speed controller it is identified with
// its settings as they were.
TEST_F(LcdProgramBoxTest, TheBoxChosenWhileASpeedControllerIsPluggedIn)
{
    for (const SampleModel& m : {ShippedSampleModels()[3], ShippedSampleModels()[4]}) {
        SCOPED_TRACE(::testing::PrintToString(m));
        backend = std::make_shared<sim::SimBackend>(clock);
        messages->infos.clear();
        AddPosingDevice(m);
        MakeWindow();
        Connect();
        const int writes = esc->SettingsWrites();

        ASSERT_TRUE(ChooseDeviceType(Names::LCDProgramCard1));
        ExpectNoDeviceAfterTicks(false);

        ASSERT_TRUE(ChooseDeviceType(Names::ESCSpeedController1));
        Identify();
        EXPECT_EQ(BoxText(Names::eController), QString::fromStdString(m.identity.controller));
        EXPECT_FALSE(Hidden(Names::GroupBox2));
        EXPECT_TRUE(window->State().FSettingsValid);
        EXPECT_EQ(esc->SettingsWrites(), writes);
        EXPECT_TRUE(backend->Clean()) << backend->Problems();
        window.reset();
    }
}

// A speed controller chosen while the box is plugged in: the box is dropped
// and not identified; the settings group comes back for the speed
// controller that is not there. Chosen again, the box is identified.
TEST_F(LcdProgramBoxTest, ASpeedControllerChosenWhileTheBoxIsPluggedIn)
{
    AddBox();
    MakeWindow();
    ASSERT_TRUE(ChooseDeviceType(Names::LCDProgramCard1));
    PlugIn();
    ExpectBoxShown("V1.00");

    ASSERT_TRUE(ChooseDeviceType(Names::ESCSpeedController1));
    ExpectNoDeviceAfterTicks(true);

    ASSERT_TRUE(ChooseDeviceType(Names::LCDProgramCard1));
    Identify();
    ExpectBoxShown("V1.00");
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

} // namespace
