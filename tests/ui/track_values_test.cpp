// Track bars of car and series models: a value list that does not start at
// 0 shows its own values, and the label beside the bar shows what the bar
// holds after a decode and after every change.
#include "settings_codec_fixture.h"

#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using namespace codec_fixture;

// Item 5 of the sample is a track bar from its value list.
VERSION WithTrackList(SettingsFamily family, const char* list)
{
    VERSION m = SampleModel(family);
    m.items[5].evalue = list;
    return m;
}

const Device kTrackDevices[] = {kDevices[2], kDevices[3], kDevices[5]}; // car, series, series (register framing)

TEST(TrackValues, AListNotStartingAtZeroShowsItsOwnValues)
{
    for (const Device& device : kTrackDevices) {
        SCOPED_TRACE(device.note);
        Pages p(device, WithTrackList(GetSettingsFamily(device.controller, device.hardware), "5|15|25"));
        p.Build();
        auto* bar = p.Find<TrackBar>("eItem5");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Min(), 5);
        EXPECT_EQ(bar->Step(), 10);

        FillImage(p, 31);
        p.At(p.VO() + 5) = 15;
        const auto before = p.state->FDeviceBuffer;
        EXPECT_FALSE(p.Decode().pleaseUpgrade) << "15 is an entry of the list";
        EXPECT_EQ(bar->Value(), 15);
        p.Encode();
        EXPECT_TRUE(p.state->FDeviceBuffer == before);

        // A value between two entries would be written back as another.
        p.At(p.VO() + 5) = 20;
        EXPECT_TRUE(p.Decode().pleaseUpgrade);
        EXPECT_TRUE(p.state->FValueOutOfRange);
    }
}

TEST(TrackValues, TheLabelShowsTheBarsValueAfterADecodeAndEveryChange)
{
    Pages p(kDevices[2], WithTrackList(SettingsFamily::Car, "5|15|25")); // car
    p.Build();
    auto* label5 = p.Find<QLabel>("leItem5");
    auto* label6 = p.Find<QLabel>("leItem6");
    ASSERT_TRUE(label5 && label6);
    EXPECT_EQ(label5->text(), "5") << "the built bar's value";

    FillImage(p, 32);
    p.At(p.VO() + 5) = 25;
    p.At(p.VO() + 6) = 150;
    p.Decode();
    EXPECT_EQ(label5->text(), "25");
    EXPECT_EQ(label6->text(), "150");

    // The user moves the bar: the label follows at once, before the item
    // handler hears of the change.
    QString labelSeenByHandler;
    QObject::connect(p.Find<TrackBar>("eItem5"), &TrackBar::ValueChanged, label5,
                     [&](TrackBar*) { labelSeenByHandler = label5->text(); });
    p.Find<TrackBar>("eItem5")->findChild<QSlider*>()->setValue(1);
    EXPECT_EQ(label5->text(), "15");
    EXPECT_EQ(labelSeenByHandler, "15");
    EXPECT_EQ(p.events.changes.last(), "eItem5") << "the item handler still runs";

    // A decode to the value the bar already holds raises no change event;
    // the label is shown again all the same.
    label6->setText("stale");
    p.Decode();
    EXPECT_EQ(label6->text(), "150");

    // The one call that shows an item's value, for the item handler.
    label6->setText("");
    ShowTrackValue(&p.root, 6);
    EXPECT_EQ(label6->text(), "150");
    ShowTrackValue(&p.root, 0); // no track bar there: nothing happens
    ShowTrackValue(&p.root, 99);
}

TEST(TrackValues, TheLabelShowsNoDecimals)
{
    Pages p(kDevices[2], WithTrackList(SettingsFamily::Car, "0.5|1.0|1.5|2.0|2.5"));
    p.Build();
    auto* bar = p.Find<TrackBar>("eItem5");
    auto* label = p.Find<QLabel>("leItem5");
    bar->SetValue(1.5);
    EXPECT_EQ(label->text(), "2") << "halves away from zero, as fixed decimals round";
    bar->SetValue(2.0);
    EXPECT_EQ(label->text(), "2");
}

} // namespace
