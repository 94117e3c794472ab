// Link rules on built pages: a user's choice hides, disables or selects
// other items, runs their rules in turn, and enables the item's own editor.
#include "parameter_pages_fixture.h"
#include "user_actions.h"

#include "link/device_info.h"

#include <optional>

namespace {

// Opens the side-bar entry of the page that holds a control, as a user
// would before choosing in it.
void ShowPageOf(QWidget* control)
{
    QWidget* page = control;
    while (page && !page->objectName().startsWith(QLatin1String("tabLayout")))
        page = page->parentWidget();
    ASSERT_NE(page, nullptr);
    const int number = page->objectName().mid(9).toInt();
    auto* window = qobject_cast<TfrmInterface*>(control->window());
    ASSERT_NE(window, nullptr);
    if (page->isHidden()) {
        ASSERT_TRUE(user::Click(window->ListBoxItem(number)));
    }
}

// Items (0-based): 0 a list with an own value (A|B|C(*)|Custom) carrying the
// rules under test; 1 a list whose entry 3 disables item 2; 2 a plain list;
// 3 a table item; 4 another own-value list; 5 and 6 disable each other
// (a cycle); 7 a speed-table list whose own rule would hide item 2.
QString LinkModel(const QString& section, const QString& link, const QString& link1 = QStringLiteral("3,1,2,0"))
{
    return QStringLiteral(
               "[%1]\ndemo=1\ntab=1\nitem=8\ntab1_group=0,1,2,3,4,5,6,7\n"
               "item1_mode=1\nitem1_evalue=A|B|C(*)|Custom\nitem1_mincustom=0\nitem1_maxcustom=100\nitem1_link=%2\n"
               "item2_mode=0\nitem2_evalue=P|Q|R|S\nitem2_link=%3\n"
               "item3_mode=0\nitem3_evalue=U|V\n"
               "item4_mode=4\nitem4_evalue=Default|Custom\n"
               "item5_mode=1\nitem5_evalue=X|Y|Custom\nitem5_mincustom=0\nitem5_maxcustom=9\n"
               "item6_mode=0\nitem6_evalue=E|F\nitem6_link=1,1,6,0\n"
               "item7_mode=0\nitem7_evalue=G|H\nitem7_link=1,1,5,0\n"
               "item8_mode=3\nitem8_evalue=Default|Custom\nitem8_link=0,0,2,0\n")
        .arg(section, link, link1);
}

// What one control shows after a step; unset fields are not looked at.
struct Shows {
    const char* control;
    std::optional<bool> visible = {};
    std::optional<bool> enabled = {};
    std::optional<int> index = {};
};

struct Step {
    int item;
    int entry;
    bool quiet = false; // set from code without running the list's handler
    std::vector<Shows> expect = {};
};

struct LinkCase {
    const char* name;
    const char* link; // of item 0
    std::vector<Step> steps;
    const char* error = nullptr; // the error box's text, when one is due
    const char* link1 = "3,1,2,0"; // of item 1
};

const LinkCase kCases[] = {
    {"hide, and the table box goes along", "1,0,3,0",
     {{0, 1, false, {{"cbItem3", false}, {"eItem3", false}, {"cbItem2", true}}},
      {0, 0, false, {{"cbItem3", true}, {"eItem3", true}}}}},
    {"disable, the editor follows the target's last entry", "1,1,4,0",
     {{4, 2, false, {{"eItem4", {}, true}}},
      {0, 1, false, {{"cbItem4", true, false}, {"eItem4", {}, false}}},
      {0, 0, false, {{"cbItem4", true, true}, {"eItem4", {}, true}}},
      {4, 0, false, {{"eItem4", {}, false}}},
      {0, 1},
      {0, 0, false, {{"cbItem4", {}, true}, {"eItem4", {}, false}}}}},
    {"select runs the target's own rules at once", "0,2,1,3",
     {{0, 0, false, {{"cbItem1", {}, {}, 3}, {"cbItem2", {}, false}}}}},
    {"the cascade runs the target's rules without a selection", "0,2,1,3",
     {{1, 3, true, {{"cbItem2", {}, true}}},
      {0, 1, false, {{"cbItem1", {}, {}, 3}, {"cbItem2", {}, false}}}}},
    {"a cycle of rules ends", "0,1,5,0",
     {{0, 1, false, {{"cbItem5", {}, true}, {"cbItem6", {}, true}}},
      {5, 1, false, {{"cbItem6", {}, false}}},
      {5, 0, false, {{"cbItem6", {}, true}}}}},
    {"unknown targets are passed over", "1,0,99,0|1,0, 2,0|1,0,2,0",
     {{0, 1, false, {{"cbItem2", false}}}}},
    {"a rule of three fields ends the handler", "3,0,2,0|3,1,4|3,1,1,0",
     {{0, 3, false, {{"cbItem2", false}, {"cbItem1", {}, true}, {"eItem0", {}, false}}}}},
    {"the custom entry enables the own editor", "3,0,2,0",
     {{0, 3, false, {{"cbItem2", false}, {"eItem0", {}, true}}},
      {0, 1, false, {{"cbItem2", true}, {"eItem0", {}, false}}}}},
    {"\"0\" holds no rule", "0",
     {{0, 3, false, {{"eItem0", {}, true}}},
      {7, 0, false, {{"cbItem2", true}}}}}, // a speed-table list applies none of its rules
    {"another kind changes nothing", "1,5,2,0",
     {{0, 1, false, {{"cbItem2", true, true}}}}},
    {"a field that is no number ends the handler in the error box", "x,1,2,0",
     {{0, 3, false, {{"cbItem2", true, true}, {"eItem0", {}, false}}}},
     "'x' is not a valid integer value"},
    // Item 1's own rule does not convert: its handler, run by the selection,
    // ends, and so does item 0's: no later rule, no cascade (which would run
    // item 1's handler again), no editor step; the error is shown once.
    {"an error in the handler a selection runs ends the handler that selected", "3,2,1,3|3,0,2,0",
     {{0, 3, false, {{"cbItem1", {}, {}, 3}, {"cbItem2", true}, {"eItem0", {}, false}}}},
     "'y' is not a valid integer value", "y,1,2,0"},
    {"an error in the cascade ends the handler too", "1,1,1,0|3,0,2,0",
     {{0, 3, false, {{"cbItem1", {}, true}, {"cbItem2", false}, {"eItem0", {}, false}}}},
     "'y' is not a valid integer value", "y,1,2,0"},
};

class LinkRulesTest : public ParameterPagesTest {};

TEST_F(LinkRulesTest, UserChoicesApplyTheRules)
{
    QString sections;
    for (std::size_t k = 0; k < std::size(kCases); ++k)
        sections += LinkModel(QStringLiteral("Links%1").arg(k), QString::fromLatin1(kCases[k].link),
                              QString::fromLatin1(kCases[k].link1));
    WriteModels(sections);
    MakeWindow();

    for (std::size_t k = 0; k < std::size(kCases); ++k) {
        const LinkCase& c = kCases[k];
        SCOPED_TRACE(c.name);
        BuildDemo(QStringLiteral("Links%1").arg(k));
        dialogs->errors.clear();
        for (const Step& step : c.steps) {
            auto* list = Find<ListCombo>(QStringLiteral("cbItem%1").arg(step.item));
            ASSERT_NE(list, nullptr);
            if (step.quiet) {
                list->setCurrentIndex(step.entry);
            } else {
                ShowPageOf(list);
                ASSERT_TRUE(user::Choose(list, step.entry));
            }
            for (const Shows& s : step.expect) {
                SCOPED_TRACE(::testing::Message() << "after entry " << step.entry << " of item " << step.item << ": " << s.control);
                auto* control = Find<QWidget>(QString::fromLatin1(s.control));
                ASSERT_NE(control, nullptr);
                if (s.visible) {
                    EXPECT_EQ(!control->isHidden(), *s.visible);
                }
                if (s.enabled) {
                    EXPECT_EQ(control->isEnabled(), *s.enabled);
                }
                if (s.index) {
                    EXPECT_EQ(static_cast<QComboBox*>(control)->currentIndex(), *s.index);
                }
            }
        }
        if (c.error) {
            ASSERT_EQ(dialogs->errors.size(), 1u);
            EXPECT_EQ(dialogs->errors.front(), QString::fromLatin1(c.error));
        } else {
            EXPECT_TRUE(dialogs->errors.empty()) << dialogs->errors.front().toStdString();
        }
    }
}

// The pages' own link pass after a build applies the rules for the entries
// shown; a rule whose value is shown by default takes effect at once.
TEST_F(LinkRulesTest, BuildingThePagesAppliesTheRulesOfTheDefaults)
{
    WriteModels(LinkModel(QStringLiteral("Default"), QStringLiteral("2,0,3,0|2,1,4,0")));
    BuildDemo(QStringLiteral("Default"));
    EXPECT_TRUE(Find<QWidget>(QStringLiteral("cbItem3"))->isHidden());
    EXPECT_TRUE(Find<QWidget>(QStringLiteral("eItem3"))->isHidden());
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("cbItem4"))->isEnabled());
}

// A device's settings shown while the window is disabled (as around a
// factory reset) still end with the rules of the values shown: decoding
// item 1 after item 0 enables it again, and only the closing link pass
// puts item 0's rule back in force.
TEST_F(LinkRulesTest, DecodeWithTheWindowDisabledEndsWithTheRulesInForce)
{
    WriteModels(QStringLiteral("[AIRPLANE_ESC]\ntab=1\nitem=2\nmax=2\ntab1_group=0,1\n"
                               "item1_mode=0\nitem1_evalue=A|B|C\nitem1_link=1,1,1,0\n"
                               "item2_mode=0\nitem2_evalue=X|Y|Z\n"));
    TfrmInterface& w = MakeWindow();
    AppState& s = w.State();
    s.FController = "AIRPLANE_ESC";
    s.FHardware = "H1";
    s.FFirmware = "V1";
    static_cast<SettingsLayout&>(s) = LayoutForDevice(true, s.FController, s.FHardware);
    auto at = [&](int k) -> uint8_t& { return s.FDeviceBuffer[static_cast<std::size_t>(k)]; };
    at(s.FModeCountOffset + 1) = 2; // items the device reports
    for (int i = 0; i < 2; ++i) {
        at(s.FMaxOffset + i) = 2;
        at(s.FValueOffset + i) = i == 0 ? 1 : 0;
    }
    w.Pages().LoadDefinitions(QString());
    w.Pages().BuildParameterPages();

    w.SetWindowEnabled(false);
    w.Pages().ShowDeviceSettings();
    w.SetWindowEnabled(true);
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbItem0"))->currentIndex(), 1);
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("cbItem1"))->isEnabled());
}

} // namespace
