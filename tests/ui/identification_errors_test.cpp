// An identified device whose model definition cannot be built into pages:
// the error reaches the error box and the window stays usable.
#include "device_round_trip_fixture.h"

#include "core/control_names.h"
#include "link/device_link.h"

#include <QFile>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// What the model section of the identified device holds that does not
// convert, where in the shipped "lang.ini" (every occurrence is replaced, so
// both languages carry it), the error and which controls are there.
struct BrokenSection {
    const char* note;
    int model; // of ShippedSampleModels()
    std::vector<std::pair<QByteArray, QByteArray>> replace;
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

class IdentificationErrorsTest : public SampleDeviceTest, public ::testing::WithParamInterface<BrokenSection> {};

TEST_P(IdentificationErrorsTest, ADefinitionThatDoesNotConvertEndsThePageBuildAndLeavesTheWindowUsable)
{
    const BrokenSection& c = GetParam();
    const SampleModel& m = ShippedSampleModels()[static_cast<std::size_t>(c.model)];
    AddPosingDevice(m);
    QFile file(dir.filePath(QStringLiteral("lang.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const qsizetype section = text.indexOf("[" + QByteArray(m.section) + "]");
    ASSERT_GE(section, 0);
    const qsizetype next = text.indexOf("\n[", section + 1);
    const qsizetype length = (next < 0 ? text.size() : next) - section;
    QByteArray own = text.mid(section, length);
    for (const auto& [from, to] : c.replace) {
        ASSERT_TRUE(own.contains(from)) << from.toStdString();
        own.replace(from, to);
    }
    text.replace(section, length, own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    TfrmInterface& w = MakeWindow();
    w.Discovery().HidCtlDeviceArrival();
    for (int tick = 0; tick < 4 && dialogs->errors.empty(); ++tick)
        Tick();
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

} // namespace
