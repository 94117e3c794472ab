// The simulated LCD program box keeps to its side of the protocol, so that a
// program that strays from it fails: it answers only at D0/0D, refuses what
// a speed controller's settings would need, never acknowledges the block
// that ends an image and notes it when that block comes again. Golden
// frames computed with a few lines of Python, not with the rig's code.
#include "sim/sim_rig.h"

#include <gtest/gtest.h>

namespace {

using namespace sim;

struct Exchange {
    uint8_t reportId;
    const char* frame;
    const char* reply; // "[id] frame" of what comes back, "" for nothing
};

struct BoxCase {
    const char* name;
    bool answersRegisterPoll;
    std::vector<Exchange> exchanges;
    bool clean; // no violation noted
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class LcdBoxOnSim : public ::testing::TestWithParam<BoxCase> {
protected:
    static std::string Receive(HidPort& port, size_t length)
    {
        uint8_t buf[65] = {};
        const int n = port.ReadTimeout(buf, sizeof buf, 150);
        if (n <= 0)
            return "";
        char id[8];
        std::snprintf(id, sizeof id, "[%02X] ", buf[0]);
        return id + Hex(buf + 1, length);
    }

    VirtualClock clock;
    SimBackend backend{clock};
};

TEST_P(LcdBoxOnSim, AnswersRefusesAndNotes)
{
    const BoxCase& c = GetParam();
    backend.Add(std::make_shared<SimLcdBox>()).SetAnswersRegisterPoll(c.answersRegisterPoll);
    auto port = backend.OpenPath("/dev/hidraw2");
    ASSERT_TRUE(port);
    for (const Exchange& e : c.exchanges) {
        Bytes report(65, 0);
        report[0] = e.reportId;
        const Bytes frame = FromHex(e.frame);
        std::copy(frame.begin(), frame.end(), report.begin() + 1);
        ASSERT_GT(port->Write(report.data(), report.size()), 0);
        const std::string reply = e.reply;
        const size_t length = reply.empty() ? 0 : FromHex(reply.substr(5)).size();
        EXPECT_EQ(Receive(*port, length), reply) << e.frame;
    }
    EXPECT_EQ(backend.Clean(), c.clean) << backend.Problems();
}

const char* const kBlock0 = "D0 0C 10 00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 42 A9 0D";
const char* const kEndBlock = "D0 0C 04 01 00 A0 A1 A2 A3 0B B8 0D";

INSTANTIATE_TEST_SUITE_P(
    Frames, LcdBoxOnSim,
    ::testing::Values(
        BoxCase{"its own handshake and information",
                false,
                {{1, "D0 00 FF 0D", "[01] D0 01 FE 0D"}, {2, "D0 07 00 00 00 CF 66 0D", "[04] D0 07 10 00 00 56 31 2E 30 30"}},
                true},
        BoxCase{"a speed controller's handshake and the register poll are ignored",
                false,
                {{1, "D1 00 FF 1D", ""}, {10, "70 71 04 03 2C 24 00 01 EA F7", ""}},
                true},
        BoxCase{"the register poll answered when asked to",
                true,
                {{10, "70 71 04 03 2C 24 00 01 EA F7", "[0F] 71 70 04 03 2C 24 00 01 3B FB"}},
                true},
        BoxCase{"a register information read is a violation", true, {{10, "70 71 04 03 2C 25 00 10 7B 3B", ""}}, false},
        BoxCase{"a settings read is refused", false, {{3, "D0 09 01 00 00 FF 8C 64 0D", "[01] D0 03 FC 0D"}}, false},
        BoxCase{"image blocks: the end block is not acknowledged",
                false,
                {{4, kBlock0, "[01] D0 02 FD 0D"}, {11, kEndBlock, ""}},
                true},
        BoxCase{"image blocks: the end block sent again",
                false,
                {{4, kBlock0, "[01] D0 02 FD 0D"}, {11, kEndBlock, ""}, {11, kEndBlock, ""}},
                false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

} // namespace
