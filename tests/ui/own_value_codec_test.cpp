// The own-value boxes of the shipped sample model that has them (the
// generic airplane ESC: item 0 whole numbers 0..30, item 1 tenths 2.8..3.8),
// through the settings codec on the window's own pages. A user cannot edit
// these boxes (they stay disabled until an item handler enables them), so
// the round-trip tests choose only their lists' own-value entries; this is
// where the boxes' values are followed byte by byte into the image, to the
// device and back into the boxes.
#include "device_round_trip_fixture.h"

#include "pages/ui/parameter_pages.h"
#include "pages/ui/settings_codec.h"
#include "widgets/parameter_controls.h"

namespace {

class OwnValueCodecTest : public SampleDeviceTest {
protected:
    // The generic LINK layout keeps the own values as big-endian words from
    // byte 208 (value offset 192 + 16), as the pose's own test works out.
    static constexpr std::size_t kWords = 208;

    NumberBox* Box(int item) const { return window->Control<NumberBox>(QStringLiteral("eItem%1").arg(item)); }
    ListCombo* List(int item) const { return window->Control<ListCombo>(QStringLiteral("cbItem%1").arg(item)); }
    std::string Words(const std::span<const uint8_t> image) const
    {
        return sim::Hex(sim::Bytes(image.begin() + kWords, image.begin() + kWords + 4));
    }
};

TEST_F(OwnValueCodecTest, BoxValuesReachTheirWordsTheDeviceAndComeBack)
{
    const SampleModel& m = ShippedSampleModels().at(3);
    ASSERT_STREQ(m.section, "AIRPLANE_ESC");
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    Connect();
    ASSERT_NE(Box(0), nullptr);
    ASSERT_NE(Box(1), nullptr);
    EXPECT_EQ(Words(w.State().FDeviceBuffer), "00 0F 00 21") << "as the device keeps them";
    EXPECT_DOUBLE_EQ(Box(0)->value(), 15);
    EXPECT_DOUBLE_EQ(Box(1)->value(), 3.3);

    const struct {
        double whole, tenths;
        const char* words;
    } cases[] = {{30, 3.8, "00 1E 00 26"}, {0, 2.8, "00 00 00 1C"}, {7, 2.9, "00 07 00 1D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // The own value counts while the list's last entry is chosen.
        List(0)->SelectFromCode(List(0)->count() - 1);
        List(1)->SelectFromCode(List(1)->count() - 1);
        Box(0)->setValue(c.whole);
        Box(1)->setValue(c.tenths);
        ControlsToBuffer(w.State(), w.Root());
        EXPECT_EQ(Words(w.State().FDeviceBuffer), c.words);

        // Written to the device, and shown again from the image.
        ASSERT_TRUE(Press(Names::btnUpdate));
        ASSERT_EQ(LastMessage(), Text("setting_succ"));
        EXPECT_EQ(Words(esc->StoredMode(0)), c.words);
        Box(0)->setValue(1);
        Box(1)->setValue(3.0);
        w.Pages().ShowDeviceSettings();
        EXPECT_DOUBLE_EQ(Box(0)->value(), c.whole);
        EXPECT_DOUBLE_EQ(Box(1)->value(), c.tenths);
        EXPECT_EQ(List(0)->currentIndex(), List(0)->count() - 1);
    }
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

} // namespace
