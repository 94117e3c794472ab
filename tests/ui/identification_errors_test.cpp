// An identified device whose model definition cannot be built into pages:
// the error reaches the error box and the window stays usable.
#include "interface_box_fixture.h"

#include "core/control_names.h"
#include "link/device_link.h"
#include "link/ui/settings_operations.h"
#include "widgets/parameter_controls.h"

#include <QFile>
#include <cctype>
#include <utility>
#include <vector>

namespace {

using Replacements = std::vector<std::pair<QByteArray, QByteArray>>;

// What the model section of the identified device holds that does not
// convert, where in the shipped "lang.ini" (every occurrence is replaced, so
// both languages carry it), the error and which controls are there.
struct BrokenSection {
    const char* note;
    int model; // of ShippedSampleModels()
    Replacements replace;
    const char* error;
    const char* built;    // made before the error
    const char* notBuilt; // the first that the error keeps from being made
};

const BrokenSection kBroken[] = {
    {"group entry", 3, {{"tab2_group=4,5,6", "tab2_group=4,x,6"}}, "'x' is not a valid integer value", "lItem4", "lItem6"},
    {"option list", 3, {{"value=0.5-2/0.5", "value=0.5-x/0.5"}}, "'x' is not a valid floating point value", "cbItem1",
     "lItem2"},
    {"track bar's list", 1, {{"value=1|2|3(*)", "value=low|2|3(*)"}}, "'low' is not a valid floating point value",
     "cbItem3", "lItem5"},
    {"speed range", 6, {{"value=1000rpm(*)", "value=lowrpm(*)"}}, "'low' is not a valid integer value", "cbItem2",
     "lItem3"},
    {"speed table's link", 1, {{"item17_minlink=13", "item17_minlink=x13"}}, "'x13' is not a valid integer value",
     "lItem8", "lItem16"},
};

// Replaces, in the model section of a copy of "lang.ini", every occurrence
// of each text; fails when a text is not in the section.
::testing::AssertionResult BreakSection(const QString& path, const char* name, const Replacements& replace)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "cannot read " << path.toStdString();
    QByteArray text = file.readAll();
    file.close();
    const qsizetype section = text.indexOf("[" + QByteArray(name) + "]");
    if (section < 0)
        return ::testing::AssertionFailure() << "no section " << name;
    const qsizetype next = text.indexOf("\n[", section + 1);
    const qsizetype length = (next < 0 ? text.size() : next) - section;
    QByteArray own = text.mid(section, length);
    for (const auto& [from, to] : replace) {
        if (!own.contains(from))
            return ::testing::AssertionFailure() << from.toStdString() << " is not in " << name;
        own.replace(from, to);
    }
    text.replace(section, length, own);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    return ::testing::AssertionSuccess();
}

// A device posing as a sample model whose section is broken in the copy of
// "lang.ini" beside the program, plugged in and ticked until its
// identification ends in the error box.
class BrokenModelTest : public SampleDeviceTest {
protected:
    TfrmInterface& IdentifyBroken(const SampleModel& m, const Replacements& replace)
    {
        AddPosingDevice(m);
        EXPECT_TRUE(BreakSection(dir.filePath(QStringLiteral("lang.ini")), m.section, replace));
        TfrmInterface& w = MakeWindow();
        w.Discovery().HidCtlDeviceArrival();
        for (int tick = 0; tick < 4 && dialogs->errors.empty(); ++tick)
            Tick();
        return w;
    }
};

class IdentificationErrorsTest : public BrokenModelTest, public ::testing::WithParamInterface<BrokenSection> {};

TEST_P(IdentificationErrorsTest, ADefinitionThatDoesNotConvertEndsThePageBuildAndLeavesTheWindowUsable)
{
    const BrokenSection& c = GetParam();
    TfrmInterface& w = IdentifyBroken(ShippedSampleModels()[static_cast<std::size_t>(c.model)], c.replace);
    ASSERT_EQ(dialogs->errors.size(), 1u);
    EXPECT_EQ(dialogs->errors[0], QString::fromLatin1(c.error));
    // The pages up to the error are built.
    EXPECT_NE(w.Control<QWidget>(QStringLiteral("cbItem0")), nullptr);
    EXPECT_NE(w.Control<QWidget>(QString::fromLatin1(c.built)), nullptr);
    EXPECT_EQ(w.Control<QWidget>(QString::fromLatin1(c.notBuilt)), nullptr);
    EXPECT_TRUE(WindowEnabled());
    EXPECT_FALSE(w.State().FBusy);
    EXPECT_FALSE(w.State().FPolling);
    EXPECT_FALSE(w.Link().InConversation());
    ExpectOperationOver();
    // The next tick is an ordinary heartbeat of the identified device.
    const int infoReads = esc->InfoReads();
    Tick();
    EXPECT_TRUE(w.State().FConnected);
    EXPECT_EQ(esc->InfoReads(), infoReads);
    EXPECT_EQ(dialogs->errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BrokenSections, IdentificationErrorsTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenSection>& info) {
                             std::string name = info.param.note;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Every sample model with its pages broken part way, in both languages: a
// track bar whose list or minimum is no number, a range list that does not
// advance, or (for models without a track bar) a group entry that is none.
struct BrokenModel {
    int model; // of ShippedSampleModels()
    Replacements replace;
};

std::ostream& operator<<(std::ostream& out, const BrokenModel& c)
{
    return out << ShippedSampleModels()[static_cast<std::size_t>(c.model)];
}

const Replacements kCarTrackList = {{"=1|2|3(*)|4|5|6|7|8|9", "=low|2|3(*)|4|5|6|7|8|9"}};

const BrokenModel kBrokenModels[] = {
    {0, {{"tab1_group=0,1,2,3,4,5,6,7", "tab1_group=0,1,2,3,4,5,x,7"}}},
    {1, kCarTrackList},
    {2, {{"item4_min=0", "item4_min=x"}}},
    {3, {{"value=0.5-2/0.5", "value=0.5-2/0"}}},
    {4, {{"tab1_group=0,1,2,3,4", "tab1_group=0,1,x,3,4"}}},
    {5, kCarTrackList},
    {6, {{"tab1_group=0,-,1,2,3", "tab1_group=0,-,1,x,3"}}},
    {7, {{"tab1_group=0,1,2", "tab1_group=0,x,2"}}},
};

class BrokenPagesWriteNothingTest : public BrokenModelTest, public ::testing::WithParamInterface<BrokenModel> {
protected:
    bool Enabled(const char* name) const { return window->Control<QPushButton>(QString::fromLatin1(name))->isEnabled(); }
    // Neither settings button is offered, and neither handler, run all the
    // same, writes or resets anything.
    void ExpectNothingWritable(const char* when)
    {
        SCOPED_TRACE(when);
        for (const char* button : {Names::btnUpdate, Names::btnDefault}) {
            EXPECT_FALSE(Enabled(button)) << button;
            EXPECT_FALSE(Press(button)) << button;
        }
        window->Settings().btnUpdateClick();
        window->Settings().btnDefaultClick();
        EXPECT_FALSE(Enabled(Names::btnUpdate));
        EXPECT_FALSE(Enabled(Names::btnDefault));
        ExpectDeviceUntouched();
    }
    void ExpectDeviceUntouched()
    {
        EXPECT_EQ(esc->SettingsWrites(), 0);
        EXPECT_EQ(esc->FactoryResets(), 0);
        for (int mode = 0; mode < esc->ModeCount(); ++mode)
            EXPECT_TRUE(esc->StoredMode(mode) == stored[static_cast<std::size_t>(mode)]) << "stored mode " << mode;
    }
    std::vector<sim::Bytes> stored;
};

TEST_P(BrokenPagesWriteNothingTest, PagesThatStoppedAtAnErrorAreNeverWrittenToTheDevice)
{
    const BrokenModel& c = GetParam();
    TfrmInterface& w = IdentifyBroken(ShippedSampleModels()[static_cast<std::size_t>(c.model)], c.replace);
    // What the device holds (an identification only reads it).
    for (int mode = 0; mode < esc->ModeCount(); ++mode)
        stored.push_back(esc->StoredMode(mode));
    ASSERT_EQ(dialogs->errors.size(), 1u);
    ASSERT_TRUE(w.State().FConnected);
    EXPECT_NE(w.Control<QWidget>(QStringLiteral("lItem0")), nullptr) << "the pages before the error stay";
    EXPECT_FALSE(w.State().FSettingsValid);
    ExpectNothingWritable("after the error");

    // A heartbeat changes nothing.
    Tick();
    EXPECT_EQ(dialogs->errors.size(), 1u);
    ExpectNothingWritable("after a heartbeat");

    // Another stored mode read from the device, where the side bar still
    // leads to its list, fills what pages there are, still not all of them.
    auto* modes = w.Control<ListCombo>(QString::fromLatin1(Names::cbMode));
    if (modes && modes->count() > 1 && ShowPageOf(*modes)) {
        ASSERT_TRUE(user::Choose(modes, 1));
        ExpectNothingWritable("after a stored mode was read");
    }

    // The connect button offers both buttons while the next identification
    // is due; a press then writes nothing, and that identification, which
    // stops at the same error, takes them back.
    ASSERT_TRUE(Reconnect());
    for (const char* button : {Names::btnUpdate, Names::btnDefault}) {
        if (Enabled(button)) {
            EXPECT_TRUE(Press(button)) << button;
        }
    }
    ExpectDeviceUntouched();
    Tick();
    EXPECT_EQ(dialogs->errors.size(), 2u);
    ExpectNothingWritable("identified again");
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, BrokenPagesWriteNothingTest, ::testing::ValuesIn(kBrokenModels),
                         [](const ::testing::TestParamInfo<BrokenModel>& info) {
                             return TestName(ShippedSampleModels()[static_cast<std::size_t>(info.param.model)]);
                         });

// The interface box in its parameter mode, whose pages stop at an error: its
// parameter side is not polled afterwards, as after a good identification.
using BoxPagesErrorTest = InterfaceBoxTest;

TEST_F(BoxPagesErrorTest, TheTimerStaysStoppedAfterTheError)
{
    AddBox();
    QFile file(dir.filePath(QStringLiteral("lang.ini")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n[QX_RELAYBOX]\ntab=1\nitem=1\ntab1_group=x\nitem1_mode=0\nitem1_evalue=A|B\n");
    file.close();
    TfrmInterface& w = Start();
    ASSERT_TRUE(ChooseMode(5));
    Tick();
    ASSERT_EQ(dialogs->errors.size(), 1u);
    EXPECT_EQ(dialogs->errors[0], QStringLiteral("'x' is not a valid integer value"));
    EXPECT_TRUE(w.State().FConnected);
    EXPECT_FALSE(w.Timer1().isActive());
    EXPECT_TRUE(WindowEnabled());
    EXPECT_TRUE(NoFlagStuck());
}

// A language switch while the device is connected whose build stops at an
// error (only the Chinese texts are broken): the buttons go, and switching
// back to pages that build does not bring them back before the device is
// identified anew.
TEST_F(BrokenPagesWriteNothingTest, ALanguageSwitchThatStopsAtAnErrorTakesTheButtonsAway)
{
    const SampleModel& m = ShippedSampleModels()[1];
    AddPosingDevice(m);
    for (int mode = 0; mode < esc->ModeCount(); ++mode)
        stored.push_back(esc->StoredMode(mode));
    TfrmInterface& w = MakeWindow();
    Connect();
    ASSERT_TRUE(Enabled(Names::btnUpdate));
    ASSERT_TRUE(BreakSection(dir.filePath(QStringLiteral("lang.ini")), m.section,
                             {{"item5_cvalue=1|2|3(*)", "item5_cvalue=low|2|3(*)"}}));

    ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(Names::Chinese1))));
    ASSERT_EQ(dialogs->errors.size(), 1u);
    EXPECT_FALSE(w.State().FSettingsValid);
    ExpectNothingWritable("after the switch");
    ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(Names::English1))));
    EXPECT_EQ(dialogs->errors.size(), 1u);
    ExpectNothingWritable("switched back");
}

} // namespace
