// The channel page of box mode 5: the colour and rotation of the controller
// on one channel, read and written through the simulated box's Modbus
// pass-through. Golden Modbus frames: CRC-16/MODBUS computed with Python.
#include "interface_box_fixture.h"

#include "link/ui/interface_box.h"

namespace {

using sim::Hex;
using Fault = sim::SimInterfaceBox::PassThroughFault;

// Each test starts from a page on which channel 3 is chosen, and reads its controller's four
// holding registers through the box before it changes anything.
class ChannelPageTest : public InterfaceBoxTest {
protected:
    // Controllers on channels 3 and 5, the box in mode 5 with its channel
    // page shown and channel 3 chosen.
    void OnChannelPage(HidDeviceRecord usb = sim::DefaultBoxUsb(kBoxPath))
    {
        AddBox(usb);
        AddController(3);
        AddController(5);
        // Register 0 holds the colour bits, and registers 1 and 2 go back unchanged. Register 3 is
        // the rotation: 0 shows CW and 1 shows CCW. Channel 5's 0x0040 reads as green only.
        box->Registers(3) = {0x00A4, 0x1234, 0x5678, 0x0001};
        box->Registers(5) = {0x0040, 0x0000, 0x0000, 0x0000};
        Start();
        BoxInMode(5);
        ASSERT_TRUE(PressControl(QStringLiteral("rbChannel3")));
    }
    std::string LastRequest() const
    {
        // An empty string, not back() on an empty list, so a missing request fails the comparison
        // instead of crashing.
        return box->PassThroughRequests().empty() ? std::string() : Hex(box->PassThroughRequests().back());
    }
};

TEST_F(ChannelPageTest, ReadShowsTheChannelAndWriteSendsItBack)
{
    OnChannelPage();
    ASSERT_TRUE(Press(Names::btnRead));
    // A Modbus function 3 read from slave 1: start register 0, count 4, then the CRC low byte
    // first.
    EXPECT_EQ(LastRequest(), "01 03 00 00 00 04 44 09");
    EXPECT_EQ(box->Selections().back(), 3);
    // The regs field splits registers 1 and 2 high byte first: 0x1234, 0x5678 becomes 12 34 56 78.
    EXPECT_EQ(Shown(), (Page{true, false, true, false, true, true, {0x12, 0x34, 0x56, 0x78}}));
    EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 3: ") + Text("ReadSuccess"));

    // Back unchanged: the colour byte keeps its bit 2, registers 1 and 2 go
    // back as they came.
    ASSERT_TRUE(Press(Names::btnWrite));
    // Function 0x10 writes the same four registers: 4 registers in 8 data bytes, with 0x00A4 and
    // rotation 0x0001 exactly as read.
    EXPECT_EQ(LastRequest(), "01 10 00 00 00 04 08 00 A4 12 34 56 78 00 01 B1 57");
    EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 3: Settings written."));

    ASSERT_TRUE(PressControl(QString::fromLatin1(Names::cbGreen)));
    ASSERT_TRUE(PressControl(QString::fromLatin1(Names::rbCW)));
    ASSERT_TRUE(Press(Names::btnWrite));
    // Checking green adds 0x40 to 0x00A4, giving 0x00E4. Choosing CW makes register 3 zero.
    EXPECT_EQ(LastRequest(), "01 10 00 00 00 04 08 00 E4 12 34 56 78 00 00 31 53");
    EXPECT_EQ(box->Registers(3), (std::array<uint16_t, 4>{0x00E4, 0x1234, 0x5678, 0x0000}));
    EXPECT_EQ(box->Registers(5), (std::array<uint16_t, 4>{0x0040, 0, 0, 0}));
    // Newest message first.
    EXPECT_EQ(Memo(Names::sMessage).count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

TEST_F(ChannelPageTest, ARotationNeitherCwNorCcwChecksNeitherAndWritesCcw)
{
    OnChannelPage();
    // A rotation value of 2 is neither 0 nor 1, so neither button is checked, and the write below
    // sends 1.
    box->Registers(3) = {0x0024, 0x9ABC, 0xDEF0, 0x0002};
    ASSERT_TRUE(Press(Names::btnRead));
    EXPECT_EQ(Shown(), (Page{true, false, false, false, false, true, {0x9A, 0xBC, 0xDE, 0xF0}}));
    ASSERT_TRUE(Press(Names::btnWrite));
    EXPECT_EQ(LastRequest(), "01 10 00 00 00 04 08 00 24 9A BC DE F0 00 01 65 82");
}

TEST_F(ChannelPageTest, AnotherChannelNeedsAFreshReadBeforeAWrite)
{
    OnChannelPage();
    ASSERT_TRUE(Press(Names::btnRead));
    ASSERT_TRUE(PressControl(QStringLiteral("rbChannel5")));
    // Changing the channel clears the colour boxes, checks CW and disables Write. The regs still
    // hold channel 3's bytes, so a write cannot send them to channel 5.
    EXPECT_EQ(Shown(), (Page{false, false, false, true, false, false, {0x12, 0x34, 0x56, 0x78}}));
    ASSERT_TRUE(Press(Names::btnRead));
    EXPECT_EQ(box->Selections().back(), 5);
    EXPECT_EQ(Shown(), (Page{false, true, false, true, false, true, {0, 0, 0, 0}}));
    EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 5: ") + Text("ReadSuccess"));
}

// Whatever goes wrong, the page keeps what the last good read showed and
// says so in its memo.
TEST_F(ChannelPageTest, FaultsLeaveThePageAsItWas)
{
    OnChannelPage();
    ASSERT_TRUE(Press(Names::btnRead));
    const Page before = Shown();
    // A good read now would show something else.
    box->Registers(3) = {0x0000, 0xFFFF, 0xFFFF, 0x0000};

    struct Case {
        const char* what;
        std::function<void()> inject;
    };
    // Returns an injector per fault kind; kind is captured by value because the outer lambda's
    // parameter would be gone by then.
    const auto pass = [this](Fault kind) { return [this, kind] { box->FailPassThrough(kind); }; };
    const Case cases[] = {
        {"no reply", pass(Fault::Silent)},
        {"reply in a whole report", pass(Fault::WholeReport)},
        {"reply from slave 2", pass(Fault::OtherSlave)},
        {"wrong Modbus CRC", pass(Fault::BadCrc)},
        {"exception reply", pass(Fault::Exception)},
        {"wrong byte count or range", pass(Fault::WrongCount)},
        {"the box will not select the channel", [this] { box->RefuseSelects(6); }},
        {"the box does not answer the select",
         [this] {
             // Six dropped replies, the same count RefuseSelects gets in the case above.
             for (int reply = 0; reply < 6; ++reply)
                 box->FailReply(sim::ReplyFault::Drop, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Injected before the read and again before the write, so each press meets its own fault.
        c.inject();
        ASSERT_TRUE(Press(Names::btnRead));
        EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 3: Error to Read Parameter."));
        // The registers were changed after the good read, so any read that got through would
        // change Shown().
        EXPECT_EQ(Shown(), before);
        c.inject();
        ASSERT_TRUE(Press(Names::btnWrite));
        EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 3: Writing the settings failed."));
        EXPECT_EQ(Shown(), before);
        // Flags and the enabled window are checked after every fault, so a single case that leaves
        // the window busy shows under its trace.
        EXPECT_TRUE(NoFlagStuck());
        EXPECT_TRUE(WindowEnabled());
    }
    // And the page works again once the faults are gone.
    ASSERT_TRUE(Press(Names::btnRead));
    EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 3: ") + Text("ReadSuccess"));
}

TEST_F(ChannelPageTest, ReportsTooShortForThePassThroughAreNotSentAtAll)
{
    HidDeviceRecord usb = sim::DefaultBoxUsb(kBoxPath);
    // With 33-byte reports the pass-through request is refused before sending. The mark taken
    // after the page is set up makes SentSince cover only this read.
    usb.outputReportLength = 33;
    usb.inputReportLength = 33;
    OnChannelPage(usb);
    const std::size_t mark = Mark();
    ASSERT_TRUE(Press(Names::btnRead));
    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_TRUE(box->PassThroughRequests().empty());
    EXPECT_EQ(FirstLine(Names::sMessage), QStringLiteral("Channel 3: Error to Read Parameter."));
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

} // namespace
