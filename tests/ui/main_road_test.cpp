// The main road against the simulated device, for every sample model of the
// shipped "lang.ini": arrival, identification, settings read and shown,
// edited, written back, and the factory reset.
#include "main_road_fixture.h"

#include "app/utils.h"
#include "pages/ui/controls.h"

#include <QLineEdit>

namespace {

// What the page controls show of one posed item, against what the device keeps.
void ExpectShown(const TfrmInterface& w, const support::ModelPose& pose, const sim::Bytes& image, bool factory)
{
    for (const support::PosedItem& p : pose.Items(factory)) {
        SCOPED_TRACE("item " + std::to_string(p.item));
        const QString n = QString::number(p.item);
        if (p.entries > 0) {
            auto* list = w.Control<ListCombo>(QStringLiteral("cbItem") + n);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->currentIndex(), p.selectedEntry);
            EXPECT_TRUE(list->itemText(p.defaultEntry).endsWith(QStringLiteral("(*)")));
        }
        if (p.track) {
            auto* track = w.Control<TrackBar>(QStringLiteral("eItem") + n);
            ASSERT_NE(track, nullptr);
            EXPECT_EQ(track->Value(), *p.track);
        }
        if (p.customValue) {
            auto* box = w.Control<NumberBox>(QStringLiteral("eItem") + n);
            ASSERT_NE(box, nullptr);
            EXPECT_DOUBLE_EQ(box->value(), p.mode == 2 ? *p.customValue / 10.0 : *p.customValue);
        }
        if (p.tableOffset >= 0) {
            auto* table = w.Control<QLineEdit>(QStringLiteral("eItem") + n);
            ASSERT_NE(table, nullptr);
            const auto at = image.begin() + pose.Layout().valueOffset + p.tableOffset;
            EXPECT_EQ(table->text().toStdString(), BytesToHex(std::span<const uint8_t>(&*at, p.tableLength)));
        }
    }
}

// Each sample model, posed by a device of its identity and framing, is
// identified, read and shown without a message.
TEST_P(MainRoadTest, IsIdentifiedReadAndShownCleanly)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    Connect();

    const AppState& s = w.State();
    EXPECT_EQ(s.FController, m.identity.controller);
    EXPECT_EQ(s.FHardware, m.identity.hardware);
    EXPECT_EQ(s.FLinkFraming, m.framing == sim::Framing::Link);
    EXPECT_EQ(s.FModel.itemcount, pose->Model().itemcount);
    ASSERT_GT(pose->Model().itemcount, 0);
    EXPECT_EQ(esc->SettingsReads(), m.settingsDevice ? 1 : 0);
    EXPECT_EQ(s.FSettingsValid, m.settingsDevice);
    EXPECT_FALSE(s.FValueOutOfRange);
    EXPECT_FALSE(Shown("please_upgrade_soft"));
    EXPECT_FALSE(Shown("parameter_error"));
    EXPECT_TRUE(messages->errors.empty()) << messages->errors.front().toStdString();
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kGreen));
    EXPECT_TRUE(WindowEnabled());
    if (m.settingsDevice) {
        ExpectShown(w, *pose, esc->StoredMode(0), false);
    } else {
        // Nothing read: the pages show the empty image, entry 0 everywhere.
        for (const support::PosedItem& p : pose->Items()) {
            if (p.entries > 0)
                EXPECT_EQ(w.Control<ListCombo>(QStringLiteral("cbItem%1").arg(p.item))->currentIndex(), 0) << p.item;
        }
    }
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, MainRoadTest, ::testing::ValuesIn(ShippedSampleModels()),
                         [](const ::testing::TestParamInfo<SampleModel>& info) {
                             std::string name = info.param.section;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
