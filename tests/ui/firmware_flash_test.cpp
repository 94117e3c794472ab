// Flashing from the device page into the simulated speed controller, in both
// framings: what the device receives is exactly the package's images (XORed
// with the device's mask for the masked models), and the window afterwards.
#include "firmware_fixture.h"

#include "firmware/catalogue_rules.h"
#include "support/sample_catalogue.h"

namespace {

// The masked car hardware of the sample database, which no model of
// "lang.ini" describes.
sim::SimIdentity MaskedCar()
{
    sim::SimIdentity id{"V4.00A", "QX4C-SL20", "CAR_ESC"};
    for (uint8_t i = 0; i < 16; ++i)
        id.block1[i] = static_cast<uint8_t>(0xA0 + 3 * i);
    return id;
}

struct FlashCase {
    const char* name;
    sim::Framing framing;
    sim::SimIdentity identity;
    const char* entry;   // chosen in the catalogue
    QByteArray version;  // stored and flashed
    QStringList after;   // the catalogue after the new identification
};

std::ostream& operator<<(std::ostream& out, const FlashCase& c) { return out << c.name; }

class FirmwareFlashTest : public FirmwareWindowBase, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(FirmwareFlashTest, TheDeviceReceivesThePackagesImages)
{
    const FlashCase& c = GetParam();
    sim::SimFirmwareController& device = AddFlashableDevice(c.framing, c.identity);
    TfrmInterface& w = MakeWindow();
    Connect();
    const support::SampleFirmware* stored = support::FindSampleFirmware(c.identity.hardware, c.version);
    ASSERT_NE(stored, nullptr);

    Upgrade(QString::fromLatin1(c.entry));

    EXPECT_EQ(LastMessage(), Text("upgrade_succ"));
    EXPECT_TRUE(Memo().contains(Text("upgrade_drive") + "(Version " + WithoutTrailingA(QString::fromLatin1(c.version)) + ")...")) << Memo().toStdString();
    ASSERT_EQ(device.Flashes(), 1);
    const support::Bytes image1 = stored->Image1(), image2 = stored->Image2();
    if (c.framing == sim::Framing::Link) {
        EXPECT_EQ(device.Unmasked(device.ReceivedImage1()), image1);
        EXPECT_EQ(device.Unmasked(device.ReceivedImage2()), image2);
        EXPECT_EQ(device.ReceivedImage1() != image1, device.Masked());
    } else {
        const support::Bytes& joined = device.ReceivedRegisterImage();
        ASSERT_EQ(joined.size(), image1.size() + image2.size());
        const auto cut = joined.begin() + static_cast<long>(image1.size());
        EXPECT_EQ(device.Unmasked(support::Bytes(joined.begin(), cut)), image1);
        EXPECT_EQ(device.Unmasked(support::Bytes(cut, joined.end())), image2);
    }
    if (device.Masked()) {
        // Whole 16-byte blocks only: the last few bytes go as decoded.
        const std::size_t tail = image1.size() % 16;
        ASSERT_GT(tail, 0u);
        const support::Bytes& sent = c.framing == sim::Framing::Link ? device.ReceivedImage1() : device.ReceivedRegisterImage();
        EXPECT_TRUE(std::equal(image1.end() - static_cast<long>(tail), image1.end(),
                               sent.begin() + static_cast<long>(image1.size() - tail)));
    }
    const AppState& s = w.State();
    EXPECT_FALSE(s.FUpgrading);
    EXPECT_EQ(s.FUpgradeIndex, 0);
    EXPECT_FALSE(s.FBusy);
    EXPECT_FALSE(s.FConnected); // the next poll identifies the new firmware
    EXPECT_EQ(s.FMessageKey, "upgrade_succ");
    EXPECT_TRUE(WindowEnabled());
    ExpectOperationOver();

    Connect();
    EXPECT_EQ(s.FFirmware, c.version.toStdString());
    EXPECT_EQ(BoxText(Names::eFirmware), WithoutTrailingA(QString::fromLatin1(c.version)));
    EXPECT_EQ(Entries(), c.after);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(
    Framings, FirmwareFlashTest,
    ::testing::Values(
        FlashCase{"LinkCar", sim::Framing::Link, {"V3.01", "TRELQUIST_456", "CAR_ESC"}, "V3.10", "V3.10A",
                  {"V3.10", "V3.01", "V3.00"}},
        FlashCase{"RegisterBoat", sim::Framing::Register, {"V1.05", "QX4A-KZ", "BOAT_ESC"}, "V1.10", "V1.10A",
                  {"V1.10", "V1.05"}},
        FlashCase{"LinkMaskedCar", sim::Framing::Link, MaskedCar(), "V4.02", "V4.02A", {"V4.02", "V4.00"}},
        FlashCase{"RegisterMaskedCar", sim::Framing::Register, MaskedCar(), "V4.02", "V4.02A", {"V4.02", "V4.00"}},
        // Multiples of 16 bytes end with an empty block.
        FlashCase{"LinkWholeBlocks", sim::Framing::Link, {"V2.10", "SKY-40A", "AIRPLANE_V2"}, "V2.00", "V2.00",
                  {"V2.20 (Beta)", "V2.10", "V2.00"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
