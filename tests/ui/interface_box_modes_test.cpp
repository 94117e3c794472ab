// The interface box's modes, its channel scan and the firmware loop over
// its channels, against the simulated box, driven as a user drives them.
// Golden frames: CRC-16/XMODEM computed with a few lines of Python.
#include "interface_box_fixture.h"

#include <QComboBox>

namespace {

using sim::Hex;

// Counts the frames whose Hex text equals the given string exactly, so the expected string must be
// written in the same spaced upper-case form Hex produces; an empty list gives 0.
int CountFrames(const std::vector<sim::Bytes>& frames, const char* hex)
{
    // count_if yields a difference type; it is cast to int so the result compares directly with
    // int literals in EXPECT_EQ.
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [hex](const sim::Bytes& f) { return Hex(f) == hex; }));
}

// Walks one fixed sequence of mode choices on one window, so each case starts from whatever the
// previous choice left: mode 5 chosen twice in a row, then a return to mode 2.
TEST_F(InterfaceBoxTest, EachModeIdentifiesTheBoxWithItsModeFrame)
{
    AddBox();
    TfrmInterface& w = Start();
    // One mode choice: the menu mode number, a caption used only as the trace label, the frame
    // expected right after the identify request, and what the window shows once the box answers.
    struct Case {
        int mode;
        const char* caption;
        const char* modeFrame;
        SideBarEntry boxEntry; // the entry that shows the box's page
        int boxPage;
        bool timerRuns;        // after the identification
    };
    // The last row leaves mode 5, which keeps the timer stopped, and expects mode 2 to have the
    // timer running again after the identification.
    const Case cases[] = {
        {1, "RELAYBOX", "D2 15 00 00 01 A2 C4 2D", SideBarEntry::Device, 8, true},
        {2, "RELAYBOX UART->ESC", "D2 15 00 00 02 C1 F4 2D", SideBarEntry::Device, 12, true},
        {3, "RELAYBOX CAN", "D2 15 00 01 02 F0 C7 2D", SideBarEntry::Device, 12, true},
        {4, "RELAYBOX CAN->ESC", "D2 15 00 02 02 A3 92 2D", SideBarEntry::Device, 12, true},
        {5, "RELAYBOX ESC Param", "D2 15 00 00 03 E0 E4 2D", SideBarEntry::Channel, 13, false},
        // Chosen again, mode 5 starts the timer it stopped, or the box would
        // never be identified anew.
        {5, "RELAYBOX ESC Param", "D2 15 00 00 03 E0 E4 2D", SideBarEntry::Channel, 13, false},
        {2, "RELAYBOX UART->ESC", "D2 15 00 00 02 C1 F4 2D", SideBarEntry::Device, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Frames sent before this point belong to earlier cases; SentSince(mark) sees only this
        // case's traffic.
        const std::size_t mark = Mark();
        ASSERT_TRUE(ChooseMode(c.mode));
        // The label is compared with the mode's menu item text rather than the caption field, so
        // the check holds whatever text the menu shows.
        EXPECT_EQ(w.Control<QLabel>(Names::Label1)->text(), w.MenuItem(QString::fromLatin1(ModeItem(c.mode)))->text());
        // Right after the choice and before any identification, the settings group and connect
        // button are hidden and export, import and print are off.
        EXPECT_TRUE(w.Control<QWidget>(Names::GroupBox2)->isHidden());
        EXPECT_TRUE(w.Control<QWidget>(Names::btnConnect)->isHidden());
        for (const char* item : {Names::Export1, Names::Import1, Names::Print1})
            EXPECT_FALSE(w.MenuItem(QString::fromLatin1(item))->isEnabled()) << item;
        // The head goes back to 0xD2 and the controller name is cleared: the box counts as
        // unidentified until IdentifyAgain.
        EXPECT_EQ(w.State().FFrameHead, 0xD2);
        EXPECT_TRUE(w.State().FController.empty());
        // Mode 5 enables Read, disables Write and checks channel 1; modes 2 to 4 clear and disable
        // all eight channel checks; mode 1 is checked for neither.
        if (c.mode == 5) {
            EXPECT_TRUE(w.Control<QWidget>(Names::btnRead)->isEnabled());
            EXPECT_FALSE(w.Control<QWidget>(Names::btnWrite)->isEnabled());
            EXPECT_TRUE(w.Control<QRadioButton>(Names::rbChannel1)->isChecked());
        } else if (c.mode > 1) {
            for (int channel = 1; channel <= 8; ++channel)
                EXPECT_TRUE(!ChannelCheck(channel)->isChecked() && !ChannelCheck(channel)->isEnabled()) << channel;
        }
        IdentifyAgain();
        const std::vector<sim::Bytes> sent = SentSince(mark);
        // The identify request and the mode frame are both needed; the assertion stops the case
        // before sent[1] is read out of range.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(Hex(sent[0]), "D2 00 FF 2D");
        EXPECT_EQ(Hex(sent[1]), c.modeFrame);
        // The simulated box keeps the mode it was last sent, so this shows the mode frame reached
        // it with the chosen number.
        EXPECT_EQ(static_cast<int>(box->GetMode()), c.mode);
        EXPECT_EQ(w.State().FController, "QX_RELAYBOX");
        EXPECT_EQ(w.State().FExtraInfo, "8 channels");
        EXPECT_EQ(w.Timer1().isActive(), c.timerRuns);
        // The page is checked with isVisibleTo the window, which ignores whether the window itself
        // is shown on screen.
        ASSERT_TRUE(ShowEntry(c.boxEntry));
        EXPECT_TRUE(w.Page(c.boxPage)->isVisibleTo(&w));
    }
    // Checked once after all cases, so a problem raised by any choice fails the test, with the
    // backend's list printed.
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// The two head bytes and two frames of one mode, shared by the scan suite and the loop suite; the
// loop suite leaves both frames empty because it never reads them.
struct ScanMode {
    int mode;
    uint8_t scanHead;
    uint8_t channelHead;
    const char* presenceFrame;
    const char* selectFrame; // channel 3
};

// Lets gtest print a parameter as "RELAYBOX" and its mode, for example RELAYBOX3, instead of its
// raw bytes.
void PrintTo(const ScanMode& m, std::ostream* out)
{
    *out << "RELAYBOX" << m.mode;
}

class InterfaceBoxScanTest : public InterfaceBoxTest, public ::testing::WithParamInterface<ScanMode> {};

// Controllers sit on channels 3 and 5: the first press starts the scan, one tick sends the
// presence request, and the second press stops it and selects the lowest channel found.
TEST_P(InterfaceBoxScanTest, FindsTheChannelsSelectsTheFirstAndItsControllerIsIdentified)
{
    const ScanMode& m = GetParam();
    AddBox();
    AddController(3);
    AddController(5);
    TfrmInterface& w = Start();
    BoxInMode(m.mode);

    ASSERT_TRUE(Press(Names::btnScan));
    // While scanning, the window is busy, the button reads Stop, the device-type and language menu
    // items cannot be reached, and the channel group and upgrade button are off.
    EXPECT_TRUE(w.State().FChannelScan);
    EXPECT_TRUE(w.State().FBusy);
    EXPECT_EQ(w.Control<QPushButton>(Names::btnScan)->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(user::Reachable(w.MenuItem(QString::fromLatin1(Names::RELAYBOX1))));
    EXPECT_FALSE(user::Reachable(w.MenuItem(QString::fromLatin1(Names::English1))));
    EXPECT_FALSE(w.Control<QGroupBox>(Names::gbChannel)->isEnabled());
    EXPECT_FALSE(w.Control<QPushButton>(Names::btnUpgrade2)->isEnabled());

    std::size_t mark = Mark();
    Tick();
    std::vector<sim::Bytes> sent = SentSince(mark);
    // A tick during the scan sends exactly one frame; on failure the last six transcript entries
    // are printed.
    ASSERT_EQ(sent.size(), 1u) << backend->GetTranscript().Tail(6);
    EXPECT_EQ(Hex(sent[0]), m.presenceFrame);
    EXPECT_EQ(CheckedChannels(), (std::vector<int>{3, 5}));
    // isEnabledTo the group is used because the group itself is still disabled here, which would
    // make plain isEnabled false for every check; only channels 3 and 5 come out enabled.
    for (int channel = 1; channel <= 8; ++channel)
        EXPECT_EQ(ChannelCheck(channel)->isEnabledTo(w.Control<QGroupBox>(Names::gbChannel)), channel == 3 || channel == 5)
            << channel;

    mark = Mark();
    ASSERT_TRUE(Press(Names::btnScan));
    sent = SentSince(mark);
    ASSERT_FALSE(sent.empty());
    // Only channel 3, the first checked, is selected, never 5; Selections records each select the
    // box received.
    EXPECT_EQ(Hex(sent[0]), m.selectFrame);
    EXPECT_EQ(box->Selections(), std::vector<int>{3});
    // Mode 4 wakes the controller behind the CAN bus.
    EXPECT_EQ(CountFrames(sent, "D1 00 FF 1D"), m.mode == 4 ? 20 : 0);
    EXPECT_FALSE(w.State().FChannelScan);
    EXPECT_FALSE(w.State().FBusy);
    EXPECT_EQ(w.Control<QPushButton>(Names::btnScan)->text(), QStringLiteral("Scan"));
    EXPECT_TRUE(user::Reachable(w.MenuItem(QString::fromLatin1(Names::RELAYBOX1))));
    EXPECT_TRUE(w.Control<QGroupBox>(Names::gbChannel)->isEnabled());
    // After the select the head is the channel's head: mode 4 scans with 0xD3 but talks to the
    // channel with 0xD1, while mode 3 keeps 0xD3.
    EXPECT_EQ(w.State().FFrameHead, m.channelHead);
    EXPECT_TRUE(w.Timer1().isActive());

    // The ordinary supervisor takes over at the channel's address.
    IdentifyAgain();
    // The identification reaches the controller on channel 3 only: its settings are read once, and
    // channel 5's controller is never asked for its info.
    EXPECT_EQ(w.State().FController, "Velmor ESC");
    EXPECT_EQ(w.State().FHardware, "KES-80HV");
    EXPECT_EQ(box->Controller(3)->SettingsReads(), 1);
    EXPECT_TRUE(w.State().FSettingsValid);
    EXPECT_EQ(box->Controller(5)->InfoReads(), 0);
    // A heartbeat later the controller still answers through the box.
    Tick();
    EXPECT_TRUE(w.State().FConnected);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// The name generator gives RELAYBOX2, RELAYBOX3 and RELAYBOX4, so each mode's run is named after
// its mode.
INSTANTIATE_TEST_SUITE_P(Modes, InterfaceBoxScanTest,
                         ::testing::Values(ScanMode{2, 0xD2, 0xD1, "D2 11 00 00 00 72 1E 2D", "D2 12 00 00 03 CD B5 2D"},
                                           ScanMode{3, 0xD3, 0xD3, "D3 11 00 00 00 23 B4 3D", "D3 12 00 00 03 9C 1F 3D"},
                                           ScanMode{4, 0xD3, 0xD1, "D3 11 00 00 01 02 A4 3D", "D3 12 00 00 03 9C 1F 3D"}),
                         [](const ::testing::TestParamInfo<ScanMode>& info) {
                             return "RELAYBOX" + std::to_string(info.param.mode);
                         });

// With no controller answering the scan, the stop press sends nothing, starts the timer and sets
// FDeviceTypeChanged, so the next identification finds the box itself again at head 0xD2.
TEST_F(InterfaceBoxTest, StoppingAScanWithoutChannelsSelectsNothingAndIdentifiesTheBoxAgain)
{
    AddBox();
    TfrmInterface& w = Start();
    BoxInMode(2);
    ASSERT_TRUE(Press(Names::btnScan));
    Tick();
    EXPECT_TRUE(CheckedChannels().empty());
    const std::size_t mark = Mark();
    ASSERT_TRUE(Press(Names::btnScan));
    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_TRUE(w.Timer1().isActive());
    EXPECT_TRUE(w.FDeviceTypeChanged);
    IdentifyAgain();
    EXPECT_EQ(w.State().FController, "QX_RELAYBOX");
    EXPECT_EQ(w.State().FFrameHead, 0xD2);
}

TEST_F(InterfaceBoxTest, AScanDoesNotStartInsideAHeartbeat)
{
    AddBox();
    AddController(3);
    TfrmInterface& w = Start();
    BoxInMode(2);
    bool pressed = false;
    // The press lands while the heartbeat waits for the box's reply.
    clock.ScheduleAt(clock.Now() + 1, [this, &pressed] { pressed = Press(Names::btnScan); });
    Tick();
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(w.State().FChannelScan);
    EXPECT_EQ(w.State().FFrameHead, 0xD2);
    EXPECT_TRUE(w.State().FConnected);
    // Once the heartbeat is over, the same press does start the scan.
    ASSERT_TRUE(Press(Names::btnScan));
    EXPECT_TRUE(w.State().FChannelScan);
}

TEST_F(InterfaceBoxTest, AShortAcknowledgeToThePresenceRequestKeepsThePresenceItHad)
{
    AddBox();
    AddController(3);
    AddController(5);
    Start();
    BoxInMode(2);
    ASSERT_TRUE(Press(Names::btnScan));
    Tick();
    ASSERT_EQ(CheckedChannels(), (std::vector<int>{3, 5}));
    // Controller 3 is gone and the box answers presence short, so the next tick must leave the
    // checks from the first scan as they were; stopping still selects channel 3.
    box->RemoveController(3);
    box->SetShortPresence(true);
    Tick();
    EXPECT_EQ(CheckedChannels(), (std::vector<int>{3, 5}));
    ASSERT_TRUE(Press(Names::btnScan));
    EXPECT_EQ(box->Selections(), std::vector<int>{3});
}

class InterfaceBoxLoopTest : public ChannelLoopTest, public ::testing::WithParamInterface<ScanMode> {};

TEST_P(InterfaceBoxLoopTest, UpgradesTheCheckedChannelsInOrderAndSumsUp)
{
    const ScanMode& m = GetParam();
    // ThreeChannels sets up the box in the given mode with channels 2, 4 and 7 checked; calls
    // records each upgrade the loop runs.
    ThreeChannels(m.mode);
    TfrmInterface& w = *window;
    ASSERT_TRUE(Press(Names::btnUpgrade2));
    ASSERT_EQ(calls.size(), 3u);
    // The upgrades run in ascending channel order, each with the channel's head, while the window
    // is not busy and the timer is stopped.
    const int expected[] = {2, 4, 7};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(calls[i].caption.toStdString());
        EXPECT_EQ(calls[i].caption, QStringLiteral("Channel %1").arg(expected[i]));
        EXPECT_EQ(calls[i].boxChannel, expected[i]);
        EXPECT_EQ(calls[i].head, m.channelHead);
        EXPECT_FALSE(calls[i].busy);
        EXPECT_FALSE(calls[i].timerRuns);
    }
    // Channel 4's upgrade fails, so the three calls sum up to 2 updated and 1 failed.
    EXPECT_EQ(FirstLine(Names::vgmMessage), LoopSummary(2, 1));
    // After the loop the head is the box's 0xD2 again, the timer runs and the window is enabled.
    EXPECT_EQ(w.State().FFrameHead, 0xD2);
    EXPECT_TRUE(NoFlagStuck());
    EXPECT_TRUE(w.Timer1().isActive());
    EXPECT_TRUE(WindowEnabled());
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(Modes, InterfaceBoxLoopTest,
                         ::testing::Values(ScanMode{2, 0xD2, 0xD1, "", ""}, ScanMode{3, 0xD3, 0xD3, "", ""},
                                           ScanMode{4, 0xD3, 0xD1, "", ""}),
                         [](const ::testing::TestParamInfo<ScanMode>& info) {
                             return "RELAYBOX" + std::to_string(info.param.mode);
                         });

// The summary in the memo as a user reads it in each language: the English
// text before each count keeps its blank (a "lang.ini" value cannot end in
// one), the Chinese one runs on.
TEST_F(ChannelLoopTest, TheSummaryReadsAsTheChosenLanguageWritesIt)
{
    const struct {
        const char* language;
        const char* summary;
    } cases[] = {
        {Names::English1, "Firmware updated: 2channels, Firmware update failed: 1channels"},
        // (the stand-in upgrade fails only the channel captioned "Channel 4")
        {Names::Chinese1, "3个通道更新固件完成，0个通道更新固件失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ThreeChannels(2, c.language);
        ASSERT_TRUE(Press(Names::btnUpgrade2));
        EXPECT_EQ(FirstLine(Names::vgmMessage), QString::fromUtf8(c.summary));
        // A fresh window and backend per language, so the second case starts without the first
        // case's box or memo.
        window.reset();
        backend = std::make_shared<sim::SimBackend>(clock);
    }
}

TEST_F(ChannelLoopTest, ChannelsNotCheckedOrNotSelectedAreNotCounted)
{
    // refusedSelects is how many selects the box refuses of the first channel tried; a channel
    // never selected is neither upgraded nor counted.
    struct Case {
        const char* what;
        std::vector<int> unchecked; // by the user before the press
        int refusedSelects;         // of the first channel tried
        std::vector<int> upgraded;
        int ok, failed; // counted in the summary; ok 0: nothing was updated
    };
    const Case cases[] = {
        {"nothing checked", {2, 4, 7}, 0, {}, 0, 0},
        {"the box will not select channel 2", {}, 6, {4, 7}, 1, 1},
        {"channel 7 only", {2, 4}, 0, {7}, 1, 0},
        {"channel 4 only, which fails", {2, 7}, 0, {4}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // calls grows across cases; it is cleared so each case sees only its own upgrades.
        calls.clear();
        ThreeChannels(2);
        for (int channel : c.unchecked)
            ASSERT_TRUE(user::Press(ChannelCheck(channel)));
        box->RefuseSelects(c.refusedSelects);
        ASSERT_TRUE(Press(Names::btnUpgrade2));
        std::vector<int> upgraded;
        for (const ChannelUpgrade& call : calls)
            upgraded.push_back(call.boxChannel);
        EXPECT_EQ(upgraded, c.upgraded);
        // With nothing updated the memo shows the ChannelUF text instead of the counts, so channel
        // 4 alone, which fails, shows ChannelUF and not "0 and 1".
        EXPECT_EQ(FirstLine(Names::vgmMessage), c.ok == 0 ? Text("ChannelUF") : LoopSummary(c.ok, c.failed));
        EXPECT_TRUE(NoFlagStuck());
        EXPECT_TRUE(WindowEnabled());
        window.reset();
        backend = std::make_shared<sim::SimBackend>(clock);
    }
}

} // namespace
