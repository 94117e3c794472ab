// A device's settings from arrival to factory reset, for every sample model
// of the shipped "lang.ini", driven as a user drives the window: identified,
// read and shown, edited in the pages, written back, read back, and reset.
#include "device_round_trip_fixture.h"

#include "core/utils.h"
#include "widgets/parameter_controls.h"

#include <QLineEdit>
#include <functional>

namespace {

// What the page controls show of one posed item, against what the device keeps.
void ExpectShown(const TfrmInterface& w, const support::ModelPose& pose, const sim::Bytes& image, bool factory)
{
    if (pose.Layout().modeCountOffset >= 0 && pose.Model().site.enabled) {
        auto* modes = w.Control<QComboBox>(QStringLiteral("cbMode"));
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->count(), pose.ModeCount());
        EXPECT_EQ(modes->currentIndex(), 0);
        EXPECT_EQ(w.Control<QLineEdit>(QStringLiteral("eName"))->text().trimmed(), QStringLiteral("MODE 1"));
    }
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
TEST_P(DeviceRoundTripTest, IsIdentifiedReadAndShownCleanly)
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
    // The first parameter page is shown; a controller outside the
    // settings devices gets the device page.
    const int shownPage = m.settingsDevice ? 2 : 8;
    for (int page = 2; page <= 8; ++page)
        EXPECT_EQ(w.Page(page)->isHidden(), page != shownPage) << "tabLayout" << page;
    if (m.settingsDevice) {
        ExpectShown(w, *pose, esc->StoredMode(0), false);
        // The other language rebuilds the pages and shows the same settings.
        const bool chinese = w.IsChinese();
        ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(chinese ? Names::English1 : Names::Chinese1))));
        ASSERT_NE(w.IsChinese(), chinese);
        ExpectShown(w, *pose, esc->StoredMode(0), false);
        EXPECT_FALSE(s.FValueOutOfRange);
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

// The edits a user makes: a plain list, a list whose device values start
// above 0, a percentage list, a track bar, and the own-value entry of every
// list that has one, each where the model has one on a page the user can
// reach (a governor model's third page gives way to the governor page).
// The own-value boxes themselves stay disabled until a handler enables
// them, so their values go unedited here; own_value_codec_test.cpp covers
// their encoding.
struct UserEdits {
    std::optional<support::PosedItem> list, shifted, percent, track;
    std::vector<support::PosedItem> ownValues;
};

UserEdits PickEdits(const support::ModelPose& pose, const std::vector<support::PosedItem>& items,
                    const std::function<bool(const support::PosedItem&)>& reachable)
{
    UserEdits e;
    for (const support::PosedItem& p : items) {
        if (!reachable(p))
            continue;
        if (p.customValue)
            e.ownValues.push_back(p);
        else if (p.entries >= 2 && !p.percent && pose.EntryByte(p.item, 0) != 0 && !e.shifted)
            e.shifted = p;
        else if (p.entries >= 2 && p.percent && !e.percent)
            e.percent = p;
        else if (p.entries >= 2 && !p.percent && !e.list)
            e.list = p;
        else if ((p.mode == 5 || p.mode == 6) && p.trackMax > p.trackMin && !e.track)
            e.track = p;
    }
    return e;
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
TEST_P(DeviceRoundTripTest, EditsReachTheDeviceAndTheFactoryResetUndoesThem)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    pose->ApplyDifferentFactory(*esc);
    TfrmInterface& w = MakeWindow();
    Connect();
    const sim::SimSettingsLayout& layout = pose->Layout();
    bool baselineFactory = false;

    if (!m.settingsDevice) {
        // Settings not read at identification: the buttons are offered once
        // the user switches the connection off and on; the pages are the
        // user's intent and are written over the image cleared at
        // identification.
        ASSERT_TRUE(Reconnect());
        Identify();
        ASSERT_TRUE(Press(Names::btnUpdate));
        EXPECT_EQ(LastMessage(), Text("setting_succ"));
        EXPECT_EQ(esc->SettingsWrites(), 1);
        // The factory reset reads the settings; the edits below start there.
        ASSERT_TRUE(Press(Names::btnDefault));
        ASSERT_EQ(LastMessage(), Text("default_succ"));
        baselineFactory = true;
    }

    const UserEdits edits = PickEdits(*pose, pose->Items(baselineFactory), [&](const support::PosedItem& p) {
        return static_cast<bool>(CanShowPageOfItem(p.item));
    });
    ASSERT_TRUE(edits.list) << "every sample model has a plain list";
    sim::Bytes expected = esc->StoredMode(0);
    const auto at = [&](int item) -> uint8_t& {
        return expected.at(static_cast<std::size_t>(layout.valueOffset + item));
    };
    std::vector<std::pair<int, int>> chosen; // item, entry
    for (const auto& list : {edits.list, edits.shifted, edits.percent}) {
        if (!list)
            continue;
        const int entry = (list->selectedEntry + list->entries - 1) % list->entries;
        ASSERT_TRUE(ChooseEntry(list->item, entry));
        at(list->item) = pose->EntryByte(list->item, entry);
        chosen.emplace_back(list->item, entry);
    }
    std::optional<int> trackValue;
    if (edits.track) {
        const int value = edits.track->value != edits.track->trackMax ? edits.track->trackMax : edits.track->trackMin;
        ASSERT_TRUE(Slide(edits.track->item, value));
        // Generic devices keep no track-bar values: the image stays.
        if (pose->Family() != support::PoseFamily::Generic) {
            at(edits.track->item) = static_cast<uint8_t>(value);
            trackValue = value;
        }
    }
    // The own value counts when the list's last entry is chosen; the box
    // still shows the device's value, which goes back as it was.
    std::vector<double> ownValues;
    for (const support::PosedItem& n : edits.ownValues) {
        ASSERT_TRUE(ChooseEntry(n.item, n.entries - 1));
        at(n.item) = pose->EntryByte(n.item, n.entries - 1);
        ownValues.push_back(w.Control<NumberBox>(QStringLiteral("eItem%1").arg(n.item))->value());
    }

    ASSERT_NE(expected, esc->StoredMode(0)) << "the edits change the image";
    const int writesBefore = esc->SettingsWrites();
    ASSERT_TRUE(Press(Names::btnUpdate));
    EXPECT_EQ(LastMessage(), Text("setting_succ"));
    EXPECT_EQ(esc->SettingsWrites(), writesBefore + 1);
    EXPECT_EQ(sim::Hex(WrittenPart(esc->StoredMode(0), layout)), sim::Hex(WrittenPart(expected, layout)));
    EXPECT_TRUE(WindowEnabled());
    ExpectOperationOver();

    if (m.settingsDevice) {
        // Connection off and on: identified and read anew, the pages show
        // what was written.
        ASSERT_TRUE(Reconnect());
        Identify();
        for (const auto& [item, entry] : chosen)
            EXPECT_EQ(w.Control<ListCombo>(QStringLiteral("cbItem%1").arg(item))->currentIndex(), entry) << item;
        if (trackValue) {
            EXPECT_EQ(w.Control<TrackBar>(QStringLiteral("eItem%1").arg(edits.track->item))->Value(), *trackValue);
        }
        for (std::size_t k = 0; k < edits.ownValues.size(); ++k) {
            const support::PosedItem& n = edits.ownValues[k];
            EXPECT_EQ(w.Control<ListCombo>(QStringLiteral("cbItem%1").arg(n.item))->currentIndex(), n.entries - 1);
            EXPECT_DOUBLE_EQ(w.Control<NumberBox>(QStringLiteral("eItem%1").arg(n.item))->value(), ownValues[k]);
        }
    }

    ASSERT_TRUE(Press(Names::btnDefault));
    EXPECT_EQ(LastMessage(), Text("default_succ"));
    EXPECT_EQ(sim::Hex(esc->StoredMode(0)), sim::Hex(esc->FactoryMode(0)));
    ExpectShown(w, *pose, esc->FactoryMode(0), true);
    EXPECT_FALSE(Shown("please_upgrade_soft"));
    EXPECT_FALSE(Shown("parameter_error"));
    EXPECT_TRUE(WindowEnabled());
    ExpectOperationOver();
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// A device value the model cannot show (a list value equal to its entry
// count): "please_upgrade_soft", and Write is not offered while the factory
// reset is; once the reset has brought values the model can show and the
// device is identified anew, Write is offered and writes.
TEST_P(DeviceRoundTripTest, WriteIsNotOfferedForAnImageShownOutOfRange)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    std::optional<support::PosedItem> list;
    for (const support::PosedItem& p : pose->Items())
        if (p.entries >= 2 && !p.percent && !list)
            list = p;
    ASSERT_TRUE(list);
    // A device read only by its factory reset keeps the value there too.
    esc->EditImages([&](sim::Bytes& image, int) {
        image.at(static_cast<std::size_t>(pose->Layout().valueOffset + list->item)) =
            pose->EntryByte(list->item, list->entries);
    }, !m.settingsDevice);
    TfrmInterface& w = MakeWindow();
    Connect();
    if (!m.settingsDevice) {
        // Its settings are read only by the factory reset, offered once the
        // connection was switched off and on.
        ASSERT_TRUE(Reconnect());
        Identify();
        ASSERT_TRUE(Press(Names::btnDefault));
    }
    EXPECT_TRUE(w.State().FValueOutOfRange);
    EXPECT_TRUE(Shown("please_upgrade_soft"));
    EXPECT_FALSE(user::Reachable(w.Control<QPushButton>(Names::btnUpdate)));
    EXPECT_TRUE(user::Reachable(w.Control<QPushButton>(Names::btnDefault)));
    EXPECT_FALSE(Press(Names::btnUpdate));
    EXPECT_EQ(esc->SettingsWrites(), 0);
    EXPECT_TRUE(WindowEnabled());

    if (m.settingsDevice) {
        ASSERT_TRUE(Press(Names::btnDefault));
        EXPECT_EQ(LastMessage(), Text("default_succ"));
        EXPECT_FALSE(w.State().FValueOutOfRange);
        ASSERT_TRUE(Reconnect());
        Identify();
        EXPECT_FALSE(w.State().FValueOutOfRange);
        ASSERT_TRUE(Press(Names::btnUpdate));
        EXPECT_EQ(LastMessage(), Text("setting_succ"));
        EXPECT_EQ(esc->SettingsWrites(), 1);
    }
}

// Once the device is identified and its settings read, the write and the
// factory-reset buttons are offered and do what they say when pressed;
// settings never read are offered once the user switches the connection
// off and on.
TEST_P(DeviceRoundTripTest, SettingsButtonsAreOfferedAfterIdentification)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    Connect();
    auto* write = w.Control<QPushButton>(Names::btnUpdate);
    auto* reset = w.Control<QPushButton>(Names::btnDefault);
    EXPECT_EQ(write->isEnabled(), m.settingsDevice);
    EXPECT_EQ(reset->isEnabled(), m.settingsDevice);
    if (!m.settingsDevice) {
        ASSERT_TRUE(Reconnect());
        EXPECT_TRUE(write->isEnabled());
        EXPECT_TRUE(reset->isEnabled());
        Identify();
    }
    ASSERT_TRUE(user::Press(write));
    EXPECT_EQ(LastMessage(), Text("setting_succ"));
    EXPECT_EQ(esc->SettingsWrites(), 1);
    ASSERT_TRUE(user::Press(reset));
    EXPECT_EQ(LastMessage(), Text("default_succ"));
    EXPECT_EQ(esc->FactoryResets(), 1);
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(reset->isEnabled());
}

// A press that arrives inside the wait of a heartbeat poll starts nothing:
// no transfer runs nested inside the poll's conversation, though the
// buttons are there to press.
TEST_P(DeviceRoundTripTest, PressesDuringAHeartbeatPollDoNothing)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    Connect();
    if (!m.settingsDevice) {
        ASSERT_TRUE(Reconnect()); // offers the buttons
        Identify();
    }
    auto* write = w.Control<QPushButton>(Names::btnUpdate);
    auto* reset = w.Control<QPushButton>(Names::btnDefault);
    messages->infos.clear();
    int presses = 0;
    clock.ScheduleAfter(1, [&] {
        ++presses;
        EXPECT_TRUE(user::Press(write));
        EXPECT_TRUE(user::Press(reset));
    });
    ASSERT_TRUE(w.State().FConnected);
    Tick();
    EXPECT_EQ(presses, 1) << "the press lands inside the poll";
    EXPECT_TRUE(messages->infos.empty());
    EXPECT_EQ(esc->SettingsWrites(), 0);
    EXPECT_EQ(esc->FactoryResets(), 0);
    EXPECT_TRUE(w.State().FConnected);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// Timer ticks that come inside the waits of a running identification, write
// or reset do nothing, and the window is held meanwhile, so that the user
// can press nothing: each operation runs once, to its end, with the device
// seeing a clean conversation.
TEST_P(DeviceRoundTripTest, EventsInsideAnOperationAreHeldOff)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    bool trying = true;
    int tries = 0; // moments at which the window was held
    int ticks = 0;
    int pending = 0; // the next moment scheduled
    std::function<void()> tryEverything = [&] {
        if (!trying)
            return;
        // The timer is stopped while the device information is read; a tick
        // comes only while it runs.
        if (w.Timer1().isActive()) {
            ++ticks;
            QMetaObject::invokeMethod(&w.Timer1(), "timeout");
        }
        // The heartbeat's handshakes leave the window free (the press test
        // above); everything past them holds it.
        if (!WindowEnabled()) {
            ++tries;
            for (const char* button : {Names::btnUpdate, Names::btnDefault, Names::btnConnect})
                EXPECT_FALSE(Press(button)) << "pressed inside an operation";
            for (const char* item : {Names::English1, Names::ESCSpeedController1})
                EXPECT_FALSE(user::Choose(w.MenuItem(QString::fromLatin1(item)))) << "chosen inside an operation";
        }
        pending = clock.ScheduleAfter(37, tryEverything);
    };
    const auto tryAllAlong = [&](const std::function<void()>& operation) {
        trying = true;
        tries = 0;
        ticks = 0;
        pending = clock.ScheduleAfter(1, tryEverything);
        operation();
        trying = false;
        clock.Cancel(pending);
    };

    tryAllAlong([&] { Connect(); });
    EXPECT_EQ(esc->InfoReads(), 1);
    EXPECT_EQ(esc->SettingsReads(), m.settingsDevice ? 1 : 0);
    EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
    EXPECT_GT(tries, 10);
    if (!m.settingsDevice) {
        ASSERT_TRUE(Reconnect());
        tryAllAlong([&] { Identify(); });
        EXPECT_GT(tries, 10);
        EXPECT_EQ(esc->InfoReads(), 2);
        ASSERT_TRUE(Press(Names::btnDefault));
        ASSERT_EQ(LastMessage(), Text("default_succ"));
    }

    for (const char* button : {Names::btnUpdate, Names::btnDefault}) {
        const bool write = button == Names::btnUpdate;
        messages->infos.clear();
        tryAllAlong([&] { ASSERT_TRUE(Press(button)); });
        EXPECT_GT(tries, 2);
        EXPECT_EQ(ticks, tries) << "the timer runs through a write or a reset, which holds the window";
        ASSERT_EQ(messages->infos.size(), 1u);
        EXPECT_EQ(LastMessage(), Text(write ? "setting_succ" : "default_succ"));
    }
    EXPECT_EQ(esc->SettingsWrites(), 1);
    EXPECT_EQ(esc->FactoryResets(), m.settingsDevice ? 1 : 2);
    EXPECT_TRUE(WindowEnabled());
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// Another model behind the same device node (flashed, or swapped while the
// connection was off): the next identification shows the new model's
// pages with its settings, nothing of the old one.
// Pairs of sample models in one framing, by their place in the table.
class ModelSwapTest : public SampleDeviceTest,
                         public ::testing::WithParamInterface<std::pair<std::size_t, std::size_t>> {};

TEST_P(ModelSwapTest, ANewModelGetsItsOwnPagesAndSettings)
{
    const SampleModel& from = ShippedSampleModels().at(GetParam().first);
    const SampleModel& to = ShippedSampleModels().at(GetParam().second);
    ASSERT_EQ(from.framing, to.framing);
    AddPosingDevice(from);
    TfrmInterface& w = MakeWindow();
    Connect();

    esc->SetIdentity(to.identity);
    pose.emplace(support::LoadModelFromFile(dir.filePath(QStringLiteral("lang.ini")), to.identity), to.framing,
                 to.identity);
    pose->Apply(*esc);
    ASSERT_TRUE(Reconnect());
    Identify();
    EXPECT_EQ(w.State().FController, to.identity.controller);
    EXPECT_EQ(w.State().FModel.itemcount, pose->Model().itemcount);
    EXPECT_FALSE(w.State().FValueOutOfRange);
    EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
    ExpectShown(w, *pose, esc->StoredMode(0), false);
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, ModelSwapTest,
                         ::testing::Values(std::pair<std::size_t, std::size_t>{1, 2}, std::pair<std::size_t, std::size_t>{2, 3},
                                           std::pair<std::size_t, std::size_t>{4, 5}, std::pair<std::size_t, std::size_t>{5, 4}));

// The pose itself, byte by byte as worked out by hand from the sample
// models and the devices' layouts, so that these tests never rest on a pose
// that shares a misreading with the program.
TEST(ModelPose, KeepsTheSampleModelsWhereTheDevicesDo)
{
    const auto model = [](int k) {
        const SampleModel& m = ShippedSampleModels().at(static_cast<std::size_t>(k));
        return support::ModelPose(support::LoadModelFromFile(ShippedLangIni(), m.identity), m.framing, m.identity);
    };
    const support::ModelPose car = model(1);
    const sim::Bytes c = car.Image(0), cf = car.Image(0, true);
    EXPECT_EQ(car.ModeCount(), 3);
    EXPECT_EQ(c[1376], 2);  // three stored modes
    EXPECT_EQ(c[1377], 17); // items reported
    EXPECT_EQ(c[48], 0);    // stored mode index
    EXPECT_EQ(std::string(c.begin() + 49, c.begin() + 64), "MODE 1         ");
    // Item 2 (minimum 1, five entries, default entry 1): value and default shifted, maximum 4.
    EXPECT_EQ(c[64 + 2], 2);
    EXPECT_EQ(c[16 + 2], 2);
    EXPECT_EQ(c[1424 + 2], 4);
    EXPECT_EQ(cf[64 + 2], 3);
    // Item 3, 0% to 100% with 50% marked: percentages.
    EXPECT_EQ(c[64 + 3], 50);
    EXPECT_EQ(c[16 + 3], 50);
    EXPECT_EQ(c[1424 + 3], 100);
    EXPECT_EQ(cf[64 + 3], 75);
    // Track bars: the marked entry 3 of 1..9; the middle of 0..64; the factory at the low end.
    EXPECT_EQ(c[64 + 4], 3);
    EXPECT_EQ(c[64 + 5], 32);
    EXPECT_EQ(cf[64 + 4], 1);
    EXPECT_EQ(cf[64 + 5], 0);

    const support::ModelPose series = model(2);
    const sim::Bytes v = series.Image(0);
    // Item 2 (minimum 1, four entries, default entry 2): only the value is shifted.
    EXPECT_EQ(v[64 + 2], 3);
    EXPECT_EQ(v[16 + 2], 2);
    EXPECT_EQ(v[144 + 2], 3);
    EXPECT_EQ(v[96], 1); // two stored modes
    EXPECT_EQ(v[97], 8); // items reported

    const support::ModelPose generic = model(3);
    const sim::Bytes g = generic.Image(0);
    EXPECT_EQ(g[0], 0);  // one stored mode
    EXPECT_EQ(g[1], 7);  // items reported
    // Own values: item 0 whole numbers 0..30, item 1 tenths 28..38; big-endian words.
    EXPECT_EQ(sim::Hex(sim::Bytes(g.begin() + 208, g.begin() + 212)), "00 0F 00 21");
    EXPECT_EQ(sim::Hex(sim::Bytes(g.begin() + 112, g.begin() + 116)), "00 00 00 1C");
    EXPECT_EQ(sim::Hex(sim::Bytes(g.begin() + 144, g.begin() + 148)), "00 1E 00 26");

    const support::ModelPose boat = model(4);
    const sim::Bytes b = boat.Image(1);
    EXPECT_EQ(b[2048], 1); // the second stored mode's index
    EXPECT_EQ(b[48], 1);   // two stored modes
    EXPECT_EQ(b[49], 5);
    EXPECT_EQ(b[2064], 1); // item 0: default entry 1 of Off|On
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, DeviceRoundTripTest, ::testing::ValuesIn(ShippedSampleModels()),
                         [](const ::testing::TestParamInfo<SampleModel>& info) { return TestName(info.param); });

} // namespace
