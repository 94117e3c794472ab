// The simulated devices must follow the protocol exactly, or tests of the
// program against them prove nothing. Golden frames here were computed with
// a separate Python script, not with the rig's or the program's code.

#include "sim/sim_rig.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace sim;

SimIdentity SampleIdentity()
{
    SimIdentity id;
    id.firmware = "V1.02";
    id.hardware = "HW-A1";
    id.controller = "AIRPLANE_ESC";
    return id;
}

// Every member takes the clock by reference, and members are built in declaration order, so the
// clock has to stay declared first.
class SimRigTest : public ::testing::Test {
protected:
    // The only time source; in these tests time moves only when the waiter waits or pumps, or when
    // a read runs out its time-out.
    VirtualClock clock;
    VirtualWaiter waiter{clock};
    SimBackend backend{clock};

    // The controller is owned by the backend through the shared pointer, and the returned
    // reference lets a test set faults or modes after adding it. The default path matches the
    // default path of Open.
    SimSpeedController& AddEsc(Framing framing, SimIdentity id = SampleIdentity(),
                               const std::string& path = "/dev/hidraw3")
    {
        return backend.Add(std::make_shared<SimSpeedController>(framing, id, DefaultEscUsb(path)));
    }

    // EXPECT rather than ASSERT, since gtest allows ASSERT only in functions returning void; on
    // failure the returned pointer is null.
    std::unique_ptr<HidPort> Open(const std::string& path = "/dev/hidraw3")
    {
        auto port = backend.OpenPath(path);
        EXPECT_TRUE(port);
        return port;
    }

    // Writes one 65-byte output report: the id, then the frame, zero-padded.
    static int Send(HidPort& port, uint8_t id, const std::string& hex)
    {
        // One report-id byte plus 64 frame bytes, so a frame must be at most 64 bytes long; the
        // bytes after the frame stay zero.
        Bytes report(65, 0);
        report[0] = id;
        const Bytes frame = FromHex(hex);
        std::copy(frame.begin(), frame.end(), report.begin() + 1);
        // Returns whatever the port's Write returns: 65 on success in these tests, negative when a
        // write fault or unplug refuses it.
        return port.Write(report.data(), report.size());
    }

    // Reads one report; "[id] first `length` frame bytes", or "" on nothing.
    static std::string Receive(HidPort& port, size_t length, int timeoutMs = 150)
    {
        uint8_t buf[65] = {};
        // The count includes the report-id byte, so only n - 1 frame bytes follow it.
        const int n = port.ReadTimeout(buf, sizeof buf, timeoutMs);
        if (n <= 0)
            return n == 0 ? "" : "error";
        // Room for "[XX] " and its terminating NUL.
        char id[8];
        std::snprintf(id, sizeof id, "[%02X] ", buf[0]);
        // For example, length 4 and a full read of 65 bytes gives the report id followed by the
        // first 4 frame bytes; the min guards against short reads.
        return id + Hex(buf + 1, std::min<size_t>(length, static_cast<size_t>(n) - 1));
    }

    // Failure message: the backend's list of violations, followed by the whole transcript of
    // frames.
    std::string Problems() const { return backend.Problems() + "\n" + backend.GetTranscript().Text(); }
};

TEST_F(SimRigTest, OwnChecksumsMatchThePublishedCheckValues)
{
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // These are the standard check values of CRC-16/XMODEM and CRC-16/MODBUS over the nine ASCII
    // digits "123456789".
    EXPECT_EQ(CrcXmodem(digits, 9), 0x31C3);
    EXPECT_EQ(CrcModbus(digits, 9), 0x4B37);
}

// --- virtual time ---

TEST_F(SimRigTest, TimeMovesOnlyThroughWaitsAndRunsScheduledActionsOnTime)
{
    // Starts near the top of the 32-bit range, so that advancing crosses the wrap.
    VirtualClock wrapping(0xFFFFFF00u);
    EXPECT_EQ(wrapping.TickCount(), 0xFFFFFF00u);
    // 0xFFFFFF00 + 0x200 = 0x100000100, and its low 32 bits are 0x100.
    wrapping.Advance(0x200);
    EXPECT_EQ(wrapping.TickCount(), 0x100u); // wraps like a 32-bit tick count

    // Unsigned 32-bit subtraction keeps the elapsed time right even across a wrap.
    const uint32_t start = clock.TickCount();
    std::vector<uint64_t> fired;
    // The action records Now() when it runs, so a value of 1234 proves it ran at its own time and
    // not at the end of the delay.
    clock.ScheduleAt(1234, [&] { fired.push_back(clock.Now()); });
    // ScheduleAt returns an id, and Cancel uses it; the cancelled action must never run, which
    // leaves exactly one entry in fired.
    const int cancelled = clock.ScheduleAt(1300, [&] { fired.push_back(0); });
    clock.Cancel(cancelled);
    waiter.Delay(2000);
    EXPECT_EQ(clock.TickCount() - start, 2000u);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 1234u);

    bool flag = false;
    // ScheduleAfter is relative to now: the flag turns true 40 ms later.
    clock.ScheduleAfter(40, [&] { flag = true; });
    const uint64_t before = clock.Now();
    // WaitUntil returns as soon as the predicate holds, so virtual time advances only to the
    // moment the action ran, 40 ms, and not to the 1000 ms limit.
    EXPECT_TRUE(waiter.WaitUntil([&] { return flag; }, 1000));
    EXPECT_EQ(clock.Now() - before, 40u);
    // A predicate that never holds uses the whole 150 ms and returns false: 40 + 150 = 190.
    EXPECT_FALSE(waiter.WaitUntil([] { return false; }, 150));
    EXPECT_EQ(clock.Now() - before, 190u);
}

TEST_F(SimRigTest, PumpRunsQueuedQtEventsWithoutBlocking)
{
    bool ran = false;
    // A zero-time singleShot posts to the Qt event loop, so it only runs when events are
    // processed; this needs a QCoreApplication to exist.
    QTimer::singleShot(0, [&] { ran = true; });
    waiter.Pump();
    EXPECT_TRUE(ran);
    // A loop around Pump() idles forward in virtual time instead of spinning.
    const uint32_t start = clock.TickCount();
    // The loop ends only because every Pump advances virtual time. It stops at exactly 100, so the
    // idle steps never pass the bound.
    while (clock.TickCount() - start < 100)
        waiter.Pump();
    EXPECT_EQ(clock.TickCount() - start, 100u);
}

// --- LINK speed controller ---

TEST_F(SimRigTest, LinkHandshakeIsAnsweredAfterTheLatency)
{
    AddEsc(Framing::Link);
    auto port = Open();
    // LINK frames shown here are head, code, complement (code + complement = 0xFF), tail; the
    // report id follows the frame length: 0x01 for 4 bytes, 0x02 for 8, 0x03 for 9, 0x04 for 24.
    ASSERT_EQ(Send(*port, 0x01, "D1 00 FF 1D"), 65);
    const uint64_t before = clock.Now();
    // The answer comes after the rig's 1 ms latency, well inside the 15 ms time-out.
    EXPECT_EQ(Receive(*port, 4, 15), "[01] D1 01 FE 1D");
    EXPECT_EQ(clock.Now() - before, 1u);
    // Nothing more to read: the read uses up its whole time-out.
    EXPECT_EQ(Receive(*port, 4, 15), "");
    // 1 ms for the answer plus the full 15 ms of the empty read.
    EXPECT_EQ(clock.Now() - before, 16u);
    // The motor-checker address pair reaches the same controller.
    Send(*port, 0x01, "D3 00 FF 3D");
    EXPECT_EQ(Receive(*port, 4), "[01] D3 01 FE 3D");
    // Clean means no protocol violation was logged during the exchange.
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, LinkDeviceInformationIsStreamedAsFiveBlocksAndAnEmptyOne)
{
    AddEsc(Framing::Link);
    auto port = Open();
    // Code 07 asks for device information in an 8-byte frame.
    Send(*port, 0x02, "D1 07 00 00 00 9E CC 1D");
    // Each 24-byte block is head, code, data length 0x10, block index and a zero byte, then 16
    // data bytes, two CRC bytes and the tail.
    const char* blocks[] = {
        "[04] D1 07 10 00 00 56 31 2E 30 32 00 00 00 00 00 00 00 00 00 00 00 1B C5 1D",
        "[04] D1 07 10 01 00 48 57 2D 41 31 00 00 00 00 00 00 00 00 00 00 00 3B 0A 1D",
        "[04] D1 07 10 02 00 41 49 52 50 4C 41 4E 45 5F 45 53 43 00 00 00 00 8C 2D 1D",
        "[04] D1 07 10 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 97 CE 1D",
    };
    // The controller sends the next block only after an acknowledge (code 02) of the current one.
    for (const char* block : blocks) {
        EXPECT_EQ(Receive(*port, 24), block);
        Send(*port, 0x01, "D1 02 FD 1D");
    }
    // A NAK brings the same block again.
    EXPECT_EQ(Receive(*port, 24), "[04] D1 07 10 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 42 3E 1D");
    // Code 03 is the NAK, and its answer is block 4 again.
    Send(*port, 0x01, "D1 03 FC 1D");
    EXPECT_EQ(Receive(*port, 24), "[04] D1 07 10 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 42 3E 1D");
    Send(*port, 0x01, "D1 02 FD 1D");
    // The closing block has data length 0 and index 5, so it fits an 8-byte frame on report 0x02.
    EXPECT_EQ(Receive(*port, 8), "[02] D1 07 00 05 00 6B 33 1D");
    Send(*port, 0x01, "D1 02 FD 1D");
    // Acknowledging the empty block ends the stream, so this read runs out its time-out.
    EXPECT_EQ(Receive(*port, 8), ""); // the stream is over
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, LinkStreamCanEndWithACodePlusOneFrame)
{
    auto& esc = AddEsc(Framing::Link);
    // With this set, the stream closes with code 08 (the request code plus one) instead of an
    // empty code-07 block.
    esc.SetEndFrame(true);
    auto port = Open();
    Send(*port, 0x02, "D1 07 00 00 00 9E CC 1D");
    // Only the report id and the first two frame bytes are checked for the five data blocks.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Receive(*port, 2), "[04] D1 07");
        Send(*port, 0x01, "D1 02 FD 1D");
    }
    EXPECT_EQ(Receive(*port, 8), "[02] D1 08 00 05 00 85 E7 1D");
}

TEST_F(SimRigTest, LinkSettingsRequestForStoredModeTwoStreamsThatMode)
{
    auto& esc = AddEsc(Framing::Link);
    esc.SetBlankModes(3); // generic layout: 240 bytes, mode index at 176, count at 0
    auto port = Open();
    // A 9-byte request with data length 1, whose one data byte, 02, names the stored mode to read.
    Send(*port, 0x03, "D1 09 01 00 00 02 9E 1F 1D");
    std::vector<std::string> blocks;
    // Reads and acknowledges blocks until a read times out empty, so the count includes the
    // closing empty block.
    for (std::string block; !(block = Receive(*port, 24)).empty();) {
        blocks.push_back(block);
        Send(*port, 0x01, "D1 02 FD 1D");
    }
    // 240 bytes in 16-byte blocks makes 15 data blocks (indices 0 to 14) plus the empty block with
    // index 0x0F.
    ASSERT_EQ(blocks.size(), 16u) << Problems();
    EXPECT_EQ(blocks[0], "[04] D1 09 10 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 9F 8E 1D");
    // Block 11 covers offsets 11 × 16 = 176 to 191, so its first data byte, 02, is the mode index
    // at 176.
    EXPECT_EQ(blocks[11], "[04] D1 09 10 0B 00 02 4D 4F 44 45 20 33 20 20 20 20 20 20 20 20 20 32 D1 1D");
    // "[02] " is 5 characters and 8 bytes in hex take 23, so 28 characters hold the whole closing
    // frame.
    EXPECT_EQ(blocks[15].substr(0, 28), "[02] D1 09 00 0F 00 FA 7E 1D");
    EXPECT_EQ(esc.LastReadMode(), 2);
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, LinkSettingsWriteLandsInTheStoredModeItNames)
{
    auto& esc = AddEsc(Framing::Link);
    esc.SetBlankModes(3);
    auto port = Open();
    // Four 16-byte blocks, 64 bytes in all, for the generic layout's write part at offset 176; the
    // first data byte, 01, names the target mode.
    const char* blocks[] = {
        "D1 08 10 00 00 01 46 41 53 54 20 20 20 20 20 20 20 20 20 20 20 7D 14 1D",
        "D1 08 10 01 00 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 18 1F 1D",
        "D1 08 10 02 00 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 99 D0 1D",
        "D1 08 10 03 00 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F F9 65 1D",
    };
    // Each block goes out on report 0x04 and is acknowledged on its own; nothing is stored until
    // the closing frame.
    for (const char* block : blocks) {
        Send(*port, 0x04, block);
        EXPECT_EQ(Receive(*port, 4), "[01] D1 02 FD 1D");
    }
    EXPECT_EQ(esc.SettingsWrites(), 0);
    // The program repeats a block whose acknowledge it missed: acknowledged again.
    Send(*port, 0x04, blocks[3]);
    EXPECT_EQ(Receive(*port, 4), "[01] D1 02 FD 1D");
    // The closing frame carries code 08, data length 0 and index 04, the number of blocks sent;
    // the same frame without blocks before it is refused in the strictness cases.
    Send(*port, 0x02, "D1 08 00 04 00 B4 D4 1D");
    EXPECT_EQ(Receive(*port, 4), "[01] D1 02 FD 1D");
    EXPECT_EQ(esc.SettingsWrites(), 1);
    const Bytes& mode1 = esc.StoredMode(1);
    // Offsets 176 to 183 hold the first 8 bytes of block 0.
    EXPECT_EQ(Hex(mode1.data() + 176, 8), "01 46 41 53 54 20 20 20");
    // 176 + 63 = 239 is the last written byte, and it takes the last data byte of block 3.
    EXPECT_EQ(mode1[239], 0x3F);
    EXPECT_EQ(mode1[0], 2); // outside the written part: the mode count stays
    // Mode 0 was not named, so its blank content is unchanged.
    EXPECT_EQ(esc.StoredMode(0)[177], 'M');
    // The write also makes the named mode the active one.
    EXPECT_EQ(esc.ActiveMode(), 1);
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, LinkFactoryResetReleaseAndSetMode)
{
    auto& esc = AddEsc(Framing::Link);
    esc.SetBlankModes(3);
    // Offset 200 is marked in two modes, to show which one the reset touches.
    esc.MutableStoredMode(1)[200] = 0x77;
    esc.MutableStoredMode(2)[200] = 0x66;
    auto port = Open();
    // Code 0A with the mode byte 01 resets stored mode 1.
    Send(*port, 0x03, "D1 0A 01 00 00 01 2F C1 1D");
    EXPECT_EQ(Receive(*port, 4), "[01] D1 02 FD 1D");
    // The reset mode goes back to its blank content, where offset 200 is 0.
    EXPECT_EQ(esc.StoredMode(1)[200], 0);
    EXPECT_EQ(esc.StoredMode(2)[200], 0x66); // only the named mode
    EXPECT_EQ(esc.FactoryResets(), 1);

    // Code 0F is answered with its own code and complement.
    Send(*port, 0x02, "D1 0F 00 00 00 5D 49 1D");
    EXPECT_EQ(Receive(*port, 4), "[01] D1 0F F0 1D");
    Send(*port, 0x01, "D1 05 FA 1D");
    EXPECT_EQ(Receive(*port, 4), ""); // nobody waits for an answer to a release
    EXPECT_TRUE(esc.Released());
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, AirplaneControllersTakeTheReadRequestWithoutModeByte)
{
    SimIdentity id = SampleIdentity();
    id.controller = "AIRPLANE";
    auto& esc = AddEsc(Framing::Link, id);
    // This controller's whole settings image is 16 bytes.
    EXPECT_EQ(esc.Layout().imageSize, 16);
    auto port = Open();
    // The form without a mode byte: data length 0 in an 8-byte frame.
    Send(*port, 0x02, "D1 09 00 00 00 C4 6E 1D");
    EXPECT_EQ(Receive(*port, 3), "[04] D1 09 10");
    EXPECT_TRUE(backend.Clean()) << Problems();
    // The mode form is wrong for this controller.
    Send(*port, 0x03, "D1 09 01 00 00 02 9E 1F 1D");
    // The 9-byte form with a mode byte is logged as a violation for this controller.
    EXPECT_FALSE(backend.Clean());
}

TEST(SimLayout, TheDeviceKeepsItsSettingsWhereItsFamilyDoes)
{
    // -1 marks a field that the layout does not have.
    struct Case {
        Framing framing;
        const char* controller;
        const char* hardware;
        int writeOffset, writeLength, value, modeCount, max, def;
    };
    const Case cases[] = {
        {Framing::Link, "AIRPLANE_PID_V2", "H", 0, 16, 7, -1, -1, -1},
        {Framing::Link, "CAR_ESC", "QX4__SD", 48, 688, 64, 1376, 1424, 16},   // "SD" at characters 6-7
        {Framing::Link, "CAR_ESC", "QX4___BSD", 48, 688, 64, 1376, 1424, 16}, // "BSD" at 7-9
        {Framing::Link, "CAR_ESC", "QX4SD", 176, 64, 192, 0, 96, 32},         // "SD" too early: generic
        {Framing::Link, "Quorvane_HV_V4.1", "H", 48, 96, 64, 96, 144, 16},
        {Framing::Link, "AIRPLANE_ESC", "H", 176, 64, 192, 0, 96, 32},
        {Framing::Register, "AIRPLANE_ESC", "QX4____KZ", 2048, 48, 2064, 48, 96, 16}, // "KZ" at 8-9
        {Framing::Register, "AIRPLANE_ESC", "QX4___KZ", 2048, 688, 2064, 48, 96, 16},  // "KZ" at 7-8
    };
    // LayoutFor depends only on the framing and on the controller and hardware strings, so a bare
    // identity is enough.
    for (const Case& c : cases) {
        SimIdentity id;
        id.controller = c.controller;
        id.hardware = c.hardware;
        const SimSettingsLayout layout = LayoutFor(c.framing, id);
        // Names the case in any failure message from the loop.
        SCOPED_TRACE(std::string(c.controller) + " " + c.hardware);
        EXPECT_EQ(layout.writeOffset, c.writeOffset);
        EXPECT_EQ(layout.writeLength, c.writeLength);
        EXPECT_EQ(layout.valueOffset, c.value);
        EXPECT_EQ(layout.modeCountOffset, c.modeCount);
        EXPECT_EQ(layout.maxOffset, c.max);
        EXPECT_EQ(layout.defaultOffset, c.def);
    }
}

TEST_F(SimRigTest, PosingAsAModelEditsStoredAndFactoryImages)
{
    auto& esc = AddEsc(Framing::Link);
    esc.SetBlankModes(2);
    // The default call edits both the stored and the factory images, as the factory check below
    // shows item 3's value there.
    esc.EditImages([&](Bytes& image, int) {
        PutItemCount(image, esc.Layout(), 12);
        // Item 3 with value 2, default 1 and maximum 4. In the generic layout the bytes land at
        // the value offset 192 + 3 = 195, the default offset 32 + 3 = 35 and the maximum offset 96
        // + 3 = 99.
        PutItem(image, esc.Layout(), 3, 2, 1, 4);
    });
    // With false only the stored images change, so the factory copy keeps its blank name; mode 1
    // gets "RACE".
    esc.EditImages([&](Bytes& image, int mode) { PutModeName(image, esc.Layout(), mode ? "RACE" : "SOFT"); }, false);
    const Bytes& now = esc.StoredMode(1);
    EXPECT_EQ(now[1], 12);  // item count after the mode count
    EXPECT_EQ(now[195], 2); // value of item 3
    EXPECT_EQ(now[35], 1);  // its default
    EXPECT_EQ(now[99], 4);  // its maximum
    // The name starts at 177, right after the mode index at 176, and is padded to its field.
    EXPECT_EQ(Hex(now.data() + 177, 6), "52 41 43 45 20 20");
    EXPECT_EQ(Hex(esc.FactoryMode(1).data() + 177, 6), "4D 4F 44 45 20 32"); // "MODE 2"
    EXPECT_EQ(esc.FactoryMode(1)[195], 2);
}

// --- register-framed speed controller ---

TEST_F(SimRigTest, RegisterHandshakeAndDeviceInformation)
{
    AddEsc(Framing::Register);
    auto port = Open();
    // Register frames read here: the 70 71 head, 04, function 03, register, register count, two
    // CRC bytes; the reply swaps the head bytes.
    Send(*port, 0x0A, "70 71 04 03 2C 24 00 01 EA F7");
    EXPECT_EQ(Receive(*port, 10), "[0F] 71 70 04 03 2C 24 00 01 3B FB");
    Send(*port, 0x0A, "70 71 04 03 2C 25 00 10 7B 3B");
    // 16 registers are 0x20 = 32 data bytes, and 7 header bytes + 32 + 2 CRC bytes make the
    // 41-byte reply on report 0x13.
    EXPECT_EQ(Receive(*port, 41), "[13] 71 70 04 03 2C 25 20 56 31 2E 30 32 00 00 00 00 00 00 00 00 00 00 00 "
                                  "48 57 2D 41 31 00 00 00 00 00 00 00 00 00 00 00 BC B2");
    // 0x2C35 = 0x2C25 + 0x10 continues right after the previous 16 registers.
    Send(*port, 0x0A, "70 71 04 03 2C 35 00 10 7A FE");
    EXPECT_EQ(Receive(*port, 41), "[13] 71 70 04 03 2C 35 20 41 49 52 50 4C 41 4E 45 5F 45 53 43 00 00 00 00 "
                                  "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 36 42");
    // A LINK frame is not for this device.
    Send(*port, 0x01, "D1 00 FF 1D");
    // The LINK frame gets no answer, and the Clean check below shows it is not logged as a
    // violation either.
    EXPECT_EQ(Receive(*port, 4), "");
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, RegisterImageOfTheModeChosenBySetMode)
{
    auto& esc = AddEsc(Framing::Register);
    esc.SetBlankModes(3);
    esc.MutableStoredMode(2)[0xFE0] = 0xAB; // register 0x3928 holds bytes 0xFE0 and 0xFE1
    auto port = Open();
    // Function 06 writes the single register 0x2B03; its value chooses stored mode 2, and the
    // reply echoes the request with its own CRC.
    Send(*port, 0x0A, "70 71 04 06 2B 03 02 00 57 28");
    EXPECT_EQ(Receive(*port, 10), "[0F] 71 70 04 06 2B 03 02 00 86 24");
    EXPECT_EQ(esc.ActiveMode(), 2);
    // Register 0x3138 maps to byte 0 of the image, two bytes per register.
    Send(*port, 0x0A, "70 71 04 03 31 38 00 10 ED 51");
    EXPECT_EQ(Receive(*port, 7), "[13] 71 70 04 03 31 38 20");
    // (0x3928 - 0x3138) × 2 = 0x7F0 × 2 = 0xFE0, the byte marked above in mode 2.
    Send(*port, 0x0A, "70 71 04 03 39 28 00 10 EE F4");
    EXPECT_EQ(Receive(*port, 8), "[13] 71 70 04 03 39 28 20 AB");
    EXPECT_EQ(esc.StoredMode(2)[0x800], 2); // the mode index at the write offset
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, RegisterSettingsWriteInChunksAndFactoryReset)
{
    SimIdentity id = SampleIdentity();
    id.hardware = "QX4__KZ1"; // "KZ" at characters 6-7: a 48-byte part
    auto& esc = AddEsc(Framing::Register, id);
    EXPECT_EQ(esc.Layout().writeLength, 48);
    auto port = Open();
    // Function 0x17 reads and writes 16 registers at 0x3538, which is byte (0x3538 - 0x3138) × 2 =
    // 2048, the write offset; 0x20 = 32 data bytes follow.
    Send(*port, 0x0D, "70 71 04 17 35 38 00 10 35 38 00 10 20 00 52 41 43 45 20 20 20 20 20 20 20 20 20 20 20 "
                      "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF F0 91");
    EXPECT_EQ(Receive(*port, 10), "[0F] 71 70 04 17 35 38 00 10 0D 6E");
    // 8 registers at 0x3548 = 0x3538 + 0x10, i.e. bytes 2048 + 32 to 2048 + 47.
    Send(*port, 0x0E, "70 71 04 17 35 48 00 08 35 48 00 08 10 B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF 55 A2");
    EXPECT_EQ(Receive(*port, 10), "[0F] 71 70 04 17 35 48 00 08 0C BF");
    // 32 + 16 = 48 bytes fill the 48-byte part, and the write counts once.
    EXPECT_EQ(esc.SettingsWrites(), 1);
    EXPECT_EQ(Hex(esc.StoredMode(0).data() + 2048, 5), "00 52 41 43 45");
    EXPECT_EQ(esc.StoredMode(0)[2048 + 47], 0xBF);

    // Register 0x2B01 with this value resets the mode, which clears the byte written above.
    Send(*port, 0x0A, "70 71 04 06 2B 01 55 00 C8 D8");
    EXPECT_EQ(Receive(*port, 10), "[0F] 71 70 04 06 2B 01 55 00 19 D4");
    EXPECT_EQ(esc.StoredMode(0)[2048 + 47], 0);
    // Register 0x2B02 releases the controller, and no reply follows.
    Send(*port, 0x0A, "70 71 04 06 2B 02 55 00 38 D8");
    EXPECT_EQ(Receive(*port, 10), "");
    EXPECT_TRUE(esc.Released());
    EXPECT_TRUE(backend.Clean()) << Problems();
}

// --- strictness ---

struct RejectCase {
    const char* name;
    Framing framing;
    uint8_t reportId;
    const char* frame;
    const char* reply; // what comes back, "" for nothing
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const RejectCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimRigRejects : public SimRigTest, public ::testing::WithParamInterface<RejectCase> {};

// Each case sends one bad frame. It checks the reply, a logged violation and the "VIOLATION"
// marker in the transcript.
TEST_P(SimRigRejects, IsRefusedAndLogged)
{
    const RejectCase& c = GetParam();
    AddEsc(c.framing);
    auto port = Open();
    Send(*port, c.reportId, c.frame);
    EXPECT_EQ(Receive(*port, 4), c.reply);
    EXPECT_FALSE(backend.Clean()) << c.name;
    EXPECT_NE(backend.GetTranscript().Text().find("VIOLATION"), std::string::npos);
}

// A LINK frame with a bad CRC and a closing frame with no blocks before it are answered with a
// NAK; the other cases get no reply.
INSTANTIATE_TEST_SUITE_P(
    Frames, SimRigRejects,
    ::testing::Values(
        RejectCase{"register bad crc", Framing::Register, 0x0A, "70 71 04 03 2C 24 00 01 EA F6", ""},
        RejectCase{"register wrong report id", Framing::Register, 0x04, "70 71 04 03 2C 24 00 01 EA F7", ""},
        RejectCase{"link bad crc is answered with a nak", Framing::Link, 0x02, "D1 07 00 00 00 9E CD 1D",
                   "[01] D1 03 FC 1D"},
        RejectCase{"link wrong report id", Framing::Link, 0x03, "D1 00 FF 1D", ""},
        RejectCase{"link wrong complement", Framing::Link, 0x01, "D1 00 FE 1D", ""},
        RejectCase{"link wrong tail", Framing::Link, 0x01, "D1 00 FF 1E", ""},
        RejectCase{"settings block out of order", Framing::Link, 0x02, "D1 08 00 04 00 B4 D4 1D",
                   "[01] D1 03 FC 1D"}),
    [](const auto& info) {
        std::string name = info.param.name;
        // gtest allows only letters, digits and underscores in parameter names, so every other
        // character becomes an underscore.
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(SimRigTest, NonZeroPaddingAndWrongReportLengthAreViolations)
{
    AddEsc(Framing::Link);
    auto port = Open();
    Bytes report(65, 0);
    const Bytes frame = FromHex("01 D1 00 FF 1D");
    // The report id 01 is part of this frame, so the report starts exactly as Send would build it.
    std::copy(frame.begin(), frame.end(), report.begin());
    // A non-zero padding byte is the first violation, and the frame is not answered.
    report[30] = 1;
    port->Write(report.data(), report.size());
    EXPECT_EQ(Receive(*port, 4), "");
    report[30] = 0;
    // A 64-byte report is the second violation, because the length must be 65.
    port->Write(report.data(), 64);
    EXPECT_EQ(backend.Find("/dev/hidraw3")->Violations().size(), 2u) << Problems();
}

// --- faults ---

TEST_F(SimRigTest, ReplyFaultsSpoilTheNthReply)
{
    auto& esc = AddEsc(Framing::Link);
    auto port = Open();
    auto handshake = [&] {
        Send(*port, 0x01, "D1 00 FF 1D");
        return Receive(*port, 4);
    };
    // The second reply is dropped: the first handshake is answered and the second is lost.
    esc.FailReply(ReplyFault::Drop, 2);
    EXPECT_EQ(handshake(), "[01] D1 01 FE 1D");
    EXPECT_EQ(handshake(), "");
    // Without a count the next reply is spoiled, and only that one, as the last handshake shows.
    esc.FailReply(ReplyFault::Nak);
    EXPECT_EQ(handshake(), "[01] D1 03 FC 1D");
    esc.FailReply(ReplyFault::Corrupt);
    // Corrupt alters the complement byte, so code + complement no longer makes 0xFF.
    EXPECT_EQ(handshake(), "[01] D1 01 A4 1D");
    esc.FailReply(ReplyFault::WrongReportId);
    EXPECT_EQ(handshake(), "[09] D1 01 FE 1D");
    EXPECT_EQ(handshake(), "[01] D1 01 FE 1D");

    // Only the replies of one command count when asked so.
    Send(*port, 0x02, "D1 07 00 00 00 9E CC 1D");
    // Counts only replies to code 07. Block 0 comes back intact, and block 1 carries a CRC unlike
    // the one the information test expects for it.
    esc.FailReply(ReplyFault::BadCrc, 1, 7);
    EXPECT_EQ(Receive(*port, 3), "[04] D1 07 10");
    Send(*port, 0x01, "D1 02 FD 1D");
    EXPECT_EQ(Receive(*port, 24), "[04] D1 07 10 01 00 48 57 2D 41 31 00 00 00 00 00 00 00 00 00 00 00 C4 0A 1D");
    EXPECT_TRUE(backend.Clean()) << Problems();
}

TEST_F(SimRigTest, RegisterExceptionReplyFault)
{
    auto& esc = AddEsc(Framing::Register);
    auto port = Open();
    esc.FailReply(ReplyFault::Exception);
    Send(*port, 0x0A, "70 71 04 03 2C 25 00 10 7B 3B");
    // An exception reply sets the high bit of the function code (0x83) and carries 04 00. Its CRC
    // is taken from the frame that RegisterReply builds, bytes 8 and 9.
    EXPECT_EQ(Receive(*port, 10), "[0F] 71 70 04 83 2C 25 04 00 " + Hex(RegisterReply(0x83, 0x2C25, {4, 0}).data() + 8, 2));
}

TEST_F(SimRigTest, WriteAndReadFaultsAndASilentDevice)
{
    auto& esc = AddEsc(Framing::Link);
    auto port = Open();
    // The next write fails, and the controller never sees it, so no handshake is counted.
    esc.FailWrite(1);
    EXPECT_LT(Send(*port, 0x01, "D1 00 FF 1D"), 0);
    EXPECT_EQ(esc.Handshakes(), 0);
    esc.FailRead(1);
    // true makes the second read throw instead of returning an error.
    esc.FailRead(2, true);
    uint8_t buf[65];
    EXPECT_LT(port->ReadTimeout(buf, sizeof buf, 15), 0);
    EXPECT_THROW(port->ReadTimeout(buf, sizeof buf, 15), HidReadFailure);

    esc.SetSilent(true);
    // A silent controller accepts the write but never answers, so the read uses its whole 150 ms.
    EXPECT_EQ(Send(*port, 0x01, "D1 00 FF 1D"), 65);
    const uint64_t before = clock.Now();
    EXPECT_EQ(Receive(*port, 4, 150), "");
    EXPECT_EQ(clock.Now() - before, 150u);
}

TEST_F(SimRigTest, UnplugAtAStepOrATimeFailsTheHandleAndTellsTheListener)
{
    auto& esc = AddEsc(Framing::Link);
    std::vector<std::string> events;
    backend.SetPlugListener([&](const std::string& path, bool arrived) {
        events.push_back(path + (arrived ? " +" : " -"));
    });
    auto port = Open();
    // The second request unplugs the device: the first write succeeds and the second fails.
    backend.UnplugAtRequest("/dev/hidraw3", 2);
    EXPECT_EQ(Send(*port, 0x01, "D1 00 FF 1D"), 65);
    EXPECT_LT(Send(*port, 0x01, "D1 00 FF 1D"), 0);
    EXPECT_TRUE(backend.Enumerate().empty());
    uint8_t buf[65];
    EXPECT_LT(port->ReadTimeout(buf, sizeof buf, 15), 0); // the first reply went with the device
    // From now on, a read on a lost device throws instead of returning an error.
    backend.SetLostRead(SimBackend::LostRead::Throw);
    EXPECT_THROW(port->ReadTimeout(buf, sizeof buf, 15), HidReadFailure);

    // The listener gets the arrival, but the old handle stays dead, so a new one is opened.
    backend.Plug("/dev/hidraw3");
    EXPECT_LT(Send(*port, 0x01, "D1 00 FF 1D"), 0); // a handle from before stays dead
    port = Open();
    // Unplugs 50 ms from now; the first handshake is answered after the default 1 ms.
    backend.UnplugAt("/dev/hidraw3", clock.Now() + 50);
    Send(*port, 0x01, "D1 00 FF 1D");
    // An 80 ms reply would arrive after the 50 ms unplug, so the next read throws instead.
    esc.SetLatency(80); // the reply would come after the unplug
    Send(*port, 0x01, "D1 00 FF 1D");
    EXPECT_EQ(Receive(*port, 4), "[01] D1 01 FE 1D");
    EXPECT_THROW(port->ReadTimeout(buf, sizeof buf, 150), HidReadFailure);
    EXPECT_EQ(events, (std::vector<std::string>{"/dev/hidraw3 -", "/dev/hidraw3 +", "/dev/hidraw3 -"}));
}

TEST_F(SimRigTest, HandlesFromBeforeAReinitAreDead)
{
    AddEsc(Framing::Link);
    // A device of another kind, listed after the speed controller; OpenPath refuses it.
    backend.AddForeignRecord({"/dev/hidraw9", 0x046D, 0xC077, QStringLiteral("Mouse"), 0, 0});
    auto records = backend.Enumerate();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].vendorId, 0x10C4);
    EXPECT_EQ(records[0].productId, 0x82CD);
    EXPECT_FALSE(backend.OpenPath("/dev/hidraw9"));
    auto port = Open();
    // Reinit kills every handle opened before, and writing through one is logged as a problem.
    backend.Reinit();
    EXPECT_LT(Send(*port, 0x01, "D1 00 FF 1D"), 0);
    EXPECT_FALSE(backend.Clean());
}

TEST_F(SimRigTest, IdentityChangeShowsInTheNextInformationRead)
{
    auto& esc = AddEsc(Framing::Register);
    auto port = Open();
    // The action runs at the first request, before it is answered, so that reply already carries
    // the new firmware.
    esc.AtRequest(1, [&] {
        SimIdentity other = esc.Identity();
        other.firmware = "V2.00";
        esc.SetIdentity(other);
    });
    Send(*port, 0x0A, "70 71 04 03 2C 25 00 10 7B 3B");
    EXPECT_EQ(Receive(*port, 12), "[13] 71 70 04 03 2C 25 20 56 32 2E 30 30");
}

TEST_F(SimRigTest, TranscriptShowsBothDirectionsWithVirtualTimes)
{
    AddEsc(Framing::Link);
    auto port = Open();
    // The frames are sent at 1000 ms, and the reply follows 1 ms later.
    waiter.Delay(1000);
    Send(*port, 0x01, "D1 00 FF 1D");
    Receive(*port, 4);
    const auto& entries = backend.GetTranscript().Entries();
    // Frames holds only the frame bytes, without the report id.
    const auto toHost = backend.GetTranscript().Frames(Direction::ToHost);
    ASSERT_EQ(toHost.size(), 1u);
    EXPECT_EQ(Hex(toHost[0]), "D1 01 FE 1D");
    const std::string text = backend.GetTranscript().Text();
    EXPECT_NE(text.find("1000 ms  hidraw3  host>dev  [01] D1 00 FF 1D"), std::string::npos) << text;
    EXPECT_NE(text.find("1001 ms  hidraw3  dev>host  [01] D1 01 FE 1D"), std::string::npos) << text;
    EXPECT_GE(entries.size(), 3u);
}

} // namespace
