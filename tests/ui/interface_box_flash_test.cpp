// The channel firmware loop flashing real packages from the model database
// into firmware-taking controllers behind the simulated interface box, one
// of which refuses its firmware: what each controller received, what the
// memo says about each channel and in sum, and the window afterwards.
#include "interface_box_fixture.h"

#include "sim/sim_firmware_controller.h"
#include "support/sample_catalogue.h"

namespace {

using Step = sim::SimFirmwareController::Step;
using Fault = sim::SimFirmwareController::Fault;

constexpr int kFailing = 4;

struct FlashCase {
    const char* name;
    int mode;                   // whichever way the box reaches its channels
    sim::SimIdentity (*identity)(int channel); // of the controller on the channel
    const char* entry;          // chosen in scbFirmware
    QByteArray version;         // stored and flashed
    bool settings;              // a settings model of "lang.ini"
};

std::ostream& operator<<(std::ostream& out, const FlashCase& c) { return out << c.name; }

// The settings model of "lang.ini" that the sample database also knows.
sim::SimIdentity Velmor(int)
{
    return {"V1.20", "KES-80HV", "Velmor ESC"};
}

// The masked car hardware of the sample database; each controller gets a
// mask of its own, so an image masked for another channel shows.
sim::SimIdentity MaskedCar(int channel)
{
    sim::SimIdentity id{"V4.00A", "QX4C-SL20", "CAR_ESC"};
    for (uint8_t i = 0; i < 16; ++i)
        id.block1[i] = static_cast<uint8_t>(0xA0 + 3 * i + 17 * channel);
    return id;
}

class InterfaceBoxFlashTest : public InterfaceBoxTest, public ::testing::WithParamInterface<FlashCase> {
protected:
    // The memo's lines, oldest first.
    QStringList MemoLines() const
    {
        QStringList lines = Memo(Names::vgmMessage).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        std::reverse(lines.begin(), lines.end());
        return lines;
    }

    std::map<int, sim::SimFirmwareController*> controllers;
};

TEST_P(InterfaceBoxFlashTest, FlashesEveryCheckedChannelAndSumsUpTheOneThatFailed)
{
    const FlashCase& c = GetParam();
    AddBox();
    for (int channel : {2, kFailing, 7}) {
        auto& esc = box->AddController<sim::SimFirmwareController>(channel, sim::Framing::Link, c.identity(channel));
        if (c.settings)
            esc.SetBlankModes(2);
        controllers[channel] = &esc;
    }
    // Every try of the fourth block of image 1 is refused: the block writer
    // gives up in the middle of the image.
    controllers[kFailing]->FailAt(Step::Image1Block, 3, Fault::NakAlways);
    TfrmInterface& w = Start();
    BoxInMode(c.mode);
    Scan();
    IdentifyAgain(); // the first channel's controller lists its catalogue
    ASSERT_EQ(w.State().FController, c.identity(2).controller);
    ASSERT_EQ(CheckedChannels(), (std::vector<int>{2, kFailing, 7}));
    auto* list = w.Control<QComboBox>(Names::scbFirmware);
    const int entry = list->findText(QString::fromLatin1(c.entry));
    ASSERT_GE(entry, 0) << Memo(Names::vgmMessage).toStdString();
    ASSERT_TRUE(user::Choose(list, entry));
    const std::size_t selectionsBefore = box->Selections().size();

    ASSERT_TRUE(Press(Names::btnUpgrade2));

    const support::SampleFirmware* stored = support::FindSampleFirmware(c.identity(2).hardware, c.version);
    ASSERT_NE(stored, nullptr);
    for (int channel : {2, 7}) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const sim::SimFirmwareController& esc = *controllers[channel];
        ASSERT_EQ(esc.Flashes(), 1);
        // Masked with the mask of this very controller.
        EXPECT_EQ(esc.Unmasked(esc.ReceivedImage1()), stored->Image1());
        EXPECT_EQ(esc.Unmasked(esc.ReceivedImage2()), stored->Image2());
        EXPECT_EQ(esc.ReceivedImage1() != stored->Image1(), esc.Masked());
        EXPECT_EQ(esc.FlashedVersion(), c.version.toStdString());
    }
    EXPECT_EQ(controllers[kFailing]->Flashes(), 0);
    EXPECT_GT(controllers[kFailing]->FaultsActed(), 0);
    EXPECT_TRUE(controllers[kFailing]->ReceivedImage2().empty());
    // The box selected each checked channel once, in order.
    const std::vector<int>& selections = box->Selections();
    EXPECT_EQ(std::vector<int>(selections.begin() + static_cast<long>(selectionsBefore), selections.end()),
              (std::vector<int>{2, kFailing, 7}));

    // Per channel its status line and its outcome, then the sum.
    const QString drive = Text("upgrade_drive") + QStringLiteral("(Version ") + QString::fromLatin1(c.entry) + QStringLiteral(")...");
    const QStringList expected = {
        QStringLiteral("Channel 2: ") + drive,
        QStringLiteral("Channel 2: ") + Text("upgrade_succ"),
        QStringLiteral("Channel 4: ") + drive,
        QStringLiteral("Channel 4: ") + Text("upgrade_fail") + QStringLiteral("(Communicate Error.)"),
        QStringLiteral("Channel 7: ") + drive,
        QStringLiteral("Channel 7: ") + Text("upgrade_succ"),
        LoopSummary(2, 1),
    };
    const QStringList lines = MemoLines();
    ASSERT_GE(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(lines.size() - expected.size()), expected) << lines.join(u'\n').toStdString();

    EXPECT_EQ(w.State().FFrameHead, 0xD2);
    EXPECT_TRUE(NoFlagStuck());
    EXPECT_FALSE(w.State().FUpgrading);
    EXPECT_EQ(w.State().FUpgradeIndex, 0);
    EXPECT_TRUE(w.Timer1().isActive());
    EXPECT_TRUE(WindowEnabled());
    ExpectOperationOver();
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, InterfaceBoxFlashTest,
    ::testing::Values(FlashCase{"UartToEsc", 2, Velmor, "V1.30", "V1.30A", true},
                      FlashCase{"Can", 3, Velmor, "V1.30", "V1.30A", true},
                      FlashCase{"CanToEsc", 4, Velmor, "V1.30", "V1.30A", true},
                      FlashCase{"UartToEscMasked", 2, MaskedCar, "V4.02", "V4.02A", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
