// Decoding a device's settings into the pages and encoding them again
// without a change gives back the very same image, byte for byte: for every
// sample model of the shipped "lang.ini" in both framings, and where the
// byte map lays item values over other items' tables and own values.
#include "device_round_trip_fixture.h"
#include "settings_codec_fixture.h"

#include "app/language_settings.h"
#include "core/ini_document.h"
#include "core/utils.h"

#include <QLabel>
#include <set>

namespace {

using codec_fixture::Device;
using codec_fixture::kDevices;
using codec_fixture::Pages;

struct RoundTripCase {
    SampleModel sample;
    sim::Framing framing;
};

// Every sample model in both framings.
std::vector<RoundTripCase> RoundTripCases()
{
    std::vector<RoundTripCase> cases;
    std::set<std::string> seen;
    for (const SampleModel& m : ShippedSampleModels()) {
        if (!seen.insert(m.section).second)
            continue;
        for (const sim::Framing framing : {sim::Framing::Link, sim::Framing::Register})
            cases.push_back({m, framing});
    }
    return cases;
}

std::string Describe(const RoundTripCase& c)
{
    return std::string(c.sample.section) + (c.framing == sim::Framing::Link ? " (LINK)" : " (register framing)");
}

// The first byte where two images differ, for a readable failure.
std::string FirstDifference(const std::array<uint8_t, esc::kDeviceBufferSize>& a,
                            const std::array<uint8_t, esc::kDeviceBufferSize>& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k])
            return "byte " + std::to_string(k) + ": " + std::to_string(a[k]) + " became " + std::to_string(b[k]);
    return "none";
}

// A device image of the posed model: noise everywhere, then the bytes the
// device keeps for its stored mode, item count and the first `reported`
// items (their value, default, maximum and own-value words) and every table.
// Items from `reported` on keep noise: values no definition could show.
void PoseImage(const support::ModelPose& pose, bool factory, int reported, unsigned seed,
               std::array<uint8_t, esc::kDeviceBufferSize>& out)
{
    std::mt19937 noise(seed);
    for (auto& b : out)
        b = static_cast<uint8_t>(noise());
    const sim::SimSettingsLayout& layout = pose.Layout();
    const int mode = pose.ModeCount() - 1;
    const sim::Bytes image = pose.Image(mode, factory);
    std::vector<bool> kept(image.size(), false);
    const auto keep = [&](int at, int length) {
        for (int k = at; k >= 0 && k < at + length && k < static_cast<int>(kept.size()); ++k)
            kept[static_cast<std::size_t>(k)] = true;
    };
    if (layout.modeCountOffset >= 0) {
        keep(layout.writeOffset, 16);
        keep(layout.modeCountOffset, 2);
    }
    for (const support::PosedItem& p : pose.Items(factory)) {
        if (p.tableOffset >= 0)
            keep(layout.valueOffset + p.tableOffset, p.tableLength);
        if (p.item >= reported)
            continue;
        keep(layout.valueOffset + p.item, 1);
        if (layout.defaultOffset >= 0)
            keep(layout.defaultOffset + p.item, 1);
        if (layout.maxOffset >= 0)
            keep(layout.maxOffset + p.item, 1);
        if (p.customValue) {
            keep(layout.maxOffset + 16 + 2 * p.item, 2);
            keep(layout.maxOffset + 48 + 2 * p.item, 2);
            keep(layout.valueOffset + 16 + 2 * p.item, 2);
        }
    }
    for (std::size_t k = 0; k < image.size() && k < out.size(); ++k)
        if (kept[k])
            out[k] = image[k];
    if (layout.modeCountOffset >= 0 && pose.Family() != support::PoseFamily::Airplane)
        out[static_cast<std::size_t>(layout.modeCountOffset + 1)] = static_cast<uint8_t>(reported);
}

TEST(SettingsRoundTrip, EverySampleModelInEveryFramingGivesBackItsImage)
{
    // A model section without a device in the list would go untested.
    const IniDocument ini = IniDocument::FromFile(ShippedLangIni());
    std::set<std::string> covered;
    for (const SampleModel& m : ShippedSampleModels())
        covered.insert(m.section);
    for (const ModelMenuEntry& entry : ReadModelMenuEntries(ini))
        EXPECT_TRUE(covered.count(entry.hint.toStdString())) << entry.hint.toStdString();

    unsigned seed = 100;
    for (const RoundTripCase& c : RoundTripCases()) {
        const sim::SimIdentity& id = c.sample.identity;
        const support::ModelPose pose(support::LoadModelFromFile(ShippedLangIni(), id), c.framing, id);
        const int itemcount = pose.Model().itemcount;
        ASSERT_GT(itemcount, 0) << Describe(c);
        const bool airplane = pose.Family() == support::PoseFamily::Airplane;
        // Every item reported, then only the first half (the airplane map
        // has no item count).
        const struct {
            bool factory;
            int reported;
        } variants[] = {{false, itemcount}, {true, airplane ? itemcount : itemcount / 2}};
        for (const auto& v : variants) {
            SCOPED_TRACE(Describe(c) + ", " + std::to_string(v.reported) + " items reported"
                         + (v.factory ? ", factory values" : ""));
            const Device device{c.sample.section, c.framing == sim::Framing::Link, id.controller.c_str(),
                                id.hardware.c_str()};
            Pages p(device, pose.Model());
            ASSERT_EQ(p.state->FValueOffset, pose.Layout().valueOffset);
            p.Build();
            PoseImage(pose, v.factory, v.reported, seed++, p.state->FDeviceBuffer);
            const auto before = p.state->FDeviceBuffer;

            const DecodeOutcome outcome = p.Decode();
            EXPECT_FALSE(outcome.pleaseUpgrade);
            EXPECT_TRUE(outcome.parameterErrors.isEmpty());
            // The decode showed what the device keeps, and nothing of the
            // items it does not report.
            for (const support::PosedItem& item : pose.Items(v.factory)) {
                const QString n = QString::number(item.item);
                auto* list = p.Find<ListCombo>("cbItem" + n);
                auto* track = p.Find<TrackBar>("eItem" + n);
                if (item.item >= v.reported) {
                    if (list) {
                        EXPECT_FALSE(list->isEnabled()) << "item " << item.item;
                    }
                    continue;
                }
                if (list && item.entries > 0) {
                    EXPECT_EQ(list->currentIndex(), item.selectedEntry) << "item " << item.item;
                }
                if (track && item.track) {
                    EXPECT_EQ(track->Value(), *item.track) << "item " << item.item;
                    EXPECT_EQ(p.Find<QLabel>("leItem" + n)->text(), QString::number(*item.track)) << "item " << item.item;
                }
            }

            p.Encode();
            EXPECT_TRUE(p.state->FDeviceBuffer == before) << "first difference: " << FirstDifference(before, p.state->FDeviceBuffer);
        }
    }
}

TEST(SettingsRoundTrip, ItemsTheDeviceDoesNotReportLeaveTheirBytesAlone)
{
    const struct {
        Device device;
        int reported;
    } cases[] = {
        {kDevices[2], 20},                                                       // car
        {{"car, register framing", false, "CAR_ESC", "TRELQUIST_456A"}, 20},
        {kDevices[3], 20},                                                       // series
        {kDevices[5], 20},                                                       // series, register framing
        {kDevices[4], 16},                                                       // generic
    };
    unsigned seed = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.note);
        Pages p(c.device, codec_fixture::FortyItems());
        p.Build();
        codec_fixture::FillFortyItemsImage(p, c.reported, seed++);
        const int VO = p.VO();
        const auto before = p.state->FDeviceBuffer;

        const DecodeOutcome outcome = p.Decode();
        EXPECT_FALSE(outcome.pleaseUpgrade);
        EXPECT_TRUE(outcome.parameterErrors.isEmpty());
        EXPECT_FALSE(p.Find<ListCombo>("cbItem36")->isEnabled());
        EXPECT_FALSE(p.Find<TrackBar>("eItem32")->isEnabled()) << "a track bar the device does not report";
        EXPECT_TRUE(p.Find<TrackBar>("eItem32")->Value() == 0) << "keeps what the build gave it";
        p.Encode();
        EXPECT_TRUE(p.state->FDeviceBuffer == before) << "first difference: " << FirstDifference(before, p.state->FDeviceBuffer);

        // A user's change of a reported item still reaches its byte.
        p.Find<ListCombo>("cbItem3")->SelectFromCode(0);
        p.Encode();
        EXPECT_EQ(p.At(VO + 3), 0);
    }
}

} // namespace
