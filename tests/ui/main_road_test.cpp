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
            if (p.entries > 0) {
                EXPECT_EQ(w.Control<ListCombo>(QStringLiteral("cbItem%1").arg(p.item))->currentIndex(), 0) << p.item;
            }
        }
    }
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// The edits the road makes: a plain list, a list whose device values start
// above 0, a percentage list, a track bar and an own-value box, each where
// the model has one.
struct RoadEdits {
    std::optional<support::PosedItem> list, shifted, percent, track, number;
};

RoadEdits PickEdits(const support::ModelPose& pose, const std::vector<support::PosedItem>& items)
{
    RoadEdits e;
    for (const support::PosedItem& p : items) {
        if (p.entries >= 2 && !p.percent && pose.EntryByte(p.item, 0) != 0 && !e.shifted)
            e.shifted = p;
        else if (p.customValue && !e.number)
            e.number = p;
        else if (p.entries >= 2 && p.percent && !e.percent)
            e.percent = p;
        else if (p.entries >= 2 && !p.percent && !e.list)
            e.list = p;
        else if ((p.mode == 5 || p.mode == 6) && p.trackMax > p.trackMin && !e.track)
            e.track = p;
    }
    return e;
}

// A user's choice of a list entry: the selection and the event it raises.
void ChooseEntry(const TfrmInterface& w, int item, int entry)
{
    auto* list = w.Control<ListCombo>(QStringLiteral("cbItem%1").arg(item));
    ASSERT_NE(list, nullptr) << item;
    list->setCurrentIndex(entry);
    emit list->activated(entry);
}

void PutWord(sim::Bytes& image, int offset, int word)
{
    image.at(static_cast<std::size_t>(offset)) = static_cast<uint8_t>(word >> 8);
    image.at(static_cast<std::size_t>(offset) + 1) = static_cast<uint8_t>(word & 0xFF);
}

// The written part of an image, as the device's layout gives it.
sim::Bytes WrittenPart(const sim::Bytes& image, const sim::SimSettingsLayout& layout)
{
    const auto from = image.begin() + layout.writeOffset;
    return sim::Bytes(from, from + layout.writeLength);
}

// Arrival to factory reset: the edits reach the device at the places its
// own layout gives, and nothing else of the written part changes; the reset
// brings back the factory image and shows it.
TEST_P(MainRoadTest, EditsReachTheDeviceAndTheFactoryResetUndoesThem)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    pose->ApplyDifferentFactory(*esc);
    TfrmInterface& w = MakeWindow();
    Connect();
    const sim::SimSettingsLayout& layout = pose->Layout();
    bool baselineFactory = false;

    if (!m.settingsDevice) {
        // Pages of an image never read from the device are not written back.
        w.btnUpdateClick();
        EXPECT_EQ(LastMessage(), Text("setting_fail"));
        EXPECT_EQ(esc->SettingsWrites(), 0);
        // The factory reset reads the settings; from then on they may be written.
        w.btnDefaultClick();
        ASSERT_EQ(LastMessage(), Text("default_succ"));
        baselineFactory = true;
    }

    const RoadEdits edits = PickEdits(*pose, pose->Items(baselineFactory));
    ASSERT_TRUE(edits.list) << "every sample model has a plain list";
    sim::Bytes expected = esc->StoredMode(0);
    const auto at = [&](int item) -> uint8_t& {
        return expected.at(static_cast<std::size_t>(layout.valueOffset + item));
    };
    for (const auto& list : {edits.list, edits.shifted, edits.percent}) {
        if (!list)
            continue;
        const int entry = (list->selectedEntry + list->entries - 1) % list->entries;
        ChooseEntry(w, list->item, entry);
        at(list->item) = pose->EntryByte(list->item, entry);
    }
    if (edits.track) {
        const int value = edits.track->value != edits.track->trackMax ? edits.track->trackMax : edits.track->trackMin;
        auto* track = w.Control<TrackBar>(QStringLiteral("eItem%1").arg(edits.track->item));
        ASSERT_NE(track, nullptr);
        track->SetValue(value);
        // Generic devices keep no track-bar values: the image stays.
        if (pose->Family() != support::PoseFamily::Generic)
            at(edits.track->item) = static_cast<uint8_t>(value);
    }
    if (edits.number) {
        // The own value counts when the list's last entry is chosen.
        const support::PosedItem& n = *edits.number;
        ChooseEntry(w, n.item, n.entries - 1);
        auto* box = w.Control<NumberBox>(QStringLiteral("eItem%1").arg(n.item));
        ASSERT_NE(box, nullptr);
        box->setValue(n.mode == 2 ? n.customMax / 10.0 : n.customMax);
        at(n.item) = pose->EntryByte(n.item, n.entries - 1);
        PutWord(expected, layout.valueOffset + 16 + 2 * n.item, n.customMax);
    }

    ASSERT_NE(expected, esc->StoredMode(0)) << "the edits change the image";
    w.btnUpdateClick();
    EXPECT_EQ(LastMessage(), Text("setting_succ"));
    EXPECT_EQ(esc->SettingsWrites(), 1);
    EXPECT_EQ(sim::Hex(WrittenPart(esc->StoredMode(0), layout)), sim::Hex(WrittenPart(expected, layout)));
    EXPECT_TRUE(WindowEnabled());

    w.btnDefaultClick();
    EXPECT_EQ(LastMessage(), Text("default_succ"));
    EXPECT_EQ(sim::Hex(esc->StoredMode(0)), sim::Hex(esc->FactoryMode(0)));
    ExpectShown(w, *pose, esc->FactoryMode(0), true);
    EXPECT_FALSE(Shown("please_upgrade_soft"));
    EXPECT_FALSE(Shown("parameter_error"));
    EXPECT_TRUE(WindowEnabled());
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
