// The parameter pages built on the main window: where rows and group boxes
// go, the stored-mode row, the side bar, rebuilding and nonsense sections.
#include "parameter_pages_fixture.h"
#include "user_actions.h"

#include "core/control_names.h"
#include "core/utils.h"

#include <QMenu>

#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <vector>

namespace {

// One expected placement of a control: its object name, which widget it must be parented to, and
// its position within that parent as `pos()` reports it.
struct RowAt {
    const char* control;
    int box; // index of the group box on the page, -1 on the page itself
    // x and y are relative to the parent picked by `box`, so a row inside a group box has smaller
    // coordinates than the same row placed on the page.
    int x;
    int y;
};

// One layout scenario for a five-item list model, run through a fresh window by
// RowsAndGroupBoxesFollowTheGroupList.
struct GroupCase {
    const char* note;
    // Written only to the `tab<page>_group` key of the chosen page; the other page's group key is
    // left empty.
    const char* group;
    int page;  // 1 or 2
    bool site; // the model has stored modes
    // Appended after the model header and before the default item lines, so a key here such as
    // `item2_mode=7` comes before the default `item2_mode=0`.
    const char* extra;
    // Expected geometries of the group boxes that are direct children of the page, in child order.
    std::vector<QRect> boxes;
    std::vector<RowAt> rows;
    // Names that must not resolve anywhere in the window, not only on the page.
    std::vector<const char*> absent;
};

// Worked example from the first case: "-,0,1,-,2" gives box 0 rows at y 22 and 62 (rows 40 apart)
// with height 100, and box 1 starts at 128, which is box 0's bottom (8+100) plus 20. Rows inside
// boxes sit at x 180 and labels at 10, while rows on the page sit at 195 and 25. With stored modes
// on page 1, the mode row takes y 22 and items start two rows down at 102.
const GroupCase kGroupCases[] = {
    {"two boxes",
     "-,0,1,-,2", 2, false, "",
     {QRect(9, 8, 390, 100), QRect(9, 128, 390, 60)},
     {{"lItem0", 0, 10, 25}, {"cbItem0", 0, 180, 22}, {"cbItem1", 0, 180, 62}, {"cbItem2", 1, 180, 22}},
     {}},
    {"stored modes first, items from row 2",
     "0,1", 1, true, "",
     {},
     {{"lMode", -1, 25, 25}, {"cbMode", -1, 125, 22}, {"eName", -1, 255, 22}, {"cbItem0", -1, 195, 102},
      {"cbItem1", -1, 195, 142}},
     {}},
    {"stored modes in a box",
     "-,0", 1, true, "",
     {QRect(9, 8, 390, 140)},
     {{"cbMode", 0, 110, 22}, {"cbItem0", 0, 180, 102}},
     {}},
    {"stored modes only on page 1",
     "0", 2, true, "",
     {},
     {{"cbItem0", -1, 195, 22}},
     {"cbMode", "lMode", "eName"}},
    {"an entry equal to the item count is skipped",
     "0,5,1", 2, false, "",
     {},
     {{"cbItem0", -1, 195, 22}, {"cbItem1", -1, 195, 62}},
     {"cbItem5", "lItem5"}},
    {"a mode-7 item leaves no gap",
     "0,1,2", 2, false, "item2_mode=7\n",
     {},
     {{"cbItem0", -1, 195, 22}, {"cbItem2", -1, 195, 62}},
     {"lItem1", "cbItem1"}},
    {"a mode-7 item does not grow its box",
     "-,0,1,2", 2, false, "item2_mode=7\n",
     {QRect(9, 8, 390, 100)},
     {{"cbItem2", 0, 180, 62}},
     {"lItem1"}},
    {"entries with spaces name controls by index",
     " 1, 3", 2, false, "",
     {},
     {{"cbItem1", -1, 195, 22}, {"lItem3", -1, 25, 65}, {"cbItem3", -1, 195, 62}},
     {}},
    {"a first box below page rows keeps 20 from their controls",
     "0,1,-,2", 2, false, "",
     {QRect(9, 108, 390, 60)},
     {{"cbItem1", -1, 195, 62}, {"cbItem2", 0, 180, 22}},
     {}},
};

} // namespace

TEST_F(ParameterPagesTest, RowsAndGroupBoxesFollowTheGroupList)
{
    // Each case rebuilds the window from scratch so no layout of an earlier case can leak into the
    // next.
    for (const GroupCase& c : kGroupCases) {
        SCOPED_TRACE(c.note);
        const QString group = QString::fromLatin1(c.group);
        QString extra = QString::fromLatin1(c.extra);
        if (c.site)
            extra += QStringLiteral("site_enabled=1\nsite_evalue=Normal|Sport\n");
        // The old window writes "lang.ini" back as it goes, so it goes first.
        window.reset();
        // The item names are zero-based: the model's item n becomes `cbItem<n-1>`, so group entry
        // 0 names `cbItem0`.
        WriteModels(ListModel(QStringLiteral("M"), c.page == 1 ? group : QString(), c.page == 2 ? group : QString(), 5,
                              extra));
        MakeWindow();
        BuildDemo(QStringLiteral("M"));
        // The model's page p is window page p+1, the same offset the other tests use for pages 2
        // to 7.
        QWidget* page = window->Page(c.page + 1);
        // Only direct children are taken, so the order matches `c.boxes` and controls nested
        // inside boxes are not counted.
        const QList<QGroupBox*> boxes = page->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(boxes.size(), qsizetype(c.boxes.size()));
        for (std::size_t k = 0; k < c.boxes.size(); ++k) {
            EXPECT_EQ(boxes[qsizetype(k)]->geometry(), c.boxes[k]) << k;
            EXPECT_EQ(boxes[qsizetype(k)]->title(), QStringLiteral("v"));
            EXPECT_EQ(boxes[qsizetype(k)]->font().family(), QStringLiteral("Wingdings"));
        }
        for (const RowAt& r : c.rows) {
            QWidget* control = page->findChild<QWidget*>(QString::fromLatin1(r.control));
            ASSERT_TRUE(control) << r.control;
            // `value()` returns null for an index with no box, so a wrong box index fails the
            // parent check instead of crashing.
            QWidget* parent = r.box < 0 ? page : boxes.value(r.box);
            EXPECT_EQ(control->parentWidget(), parent) << r.control;
            EXPECT_EQ(control->pos(), QPoint(r.x, r.y)) << r.control;
        }
        for (const char* name : c.absent)
            EXPECT_FALSE(window->Control<QWidget>(QString::fromLatin1(name))) << name;
    }
}

TEST_F(ParameterPagesTest, StoredModeRowInTheWindowsLanguage)
{
    // The Chinese mode list has fewer entries than the English one, and the "(*)" mark appears
    // only in the English list.
    WriteModels(ListModel(QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("1"), 2,
                          QStringLiteral("site_enabled=1\nsite_evalue=Normal|Sport(*)|Race\nsite_cvalue=普通|运动\n"
                                         "item1_ename=Brake\nitem1_cname=刹车\ntab1_ename=Basic\ntab1_cname=基本\n")));
    MakeWindow();
    // Chooses the model as a user does, so loading and building go through the window's own
    // handlers.
    ASSERT_TRUE(user::Choose(ModelEntry(QStringLiteral("M"))));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lMode"))->text(), QStringLiteral("Stored mode"));
    auto* modes = Find<ListCombo>(QStringLiteral("cbMode"));
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->count(), 3);
    // The "(*)" suffix marks entry 1 of "Normal|Sport(*)|Race" as the selected mode.
    EXPECT_EQ(modes->currentIndex(), 1) << "the (*) entry";
    EXPECT_EQ(modes->property("Tag").toInt(), 99);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("eName"))->property("Tag").toInt(), 99);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("eName"))->maxLength(), 15);
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lItem0"))->text(), QStringLiteral("Brake"));
    // `tab1_ename` labels `tabLabel2`, following the same page offset by one.
    EXPECT_EQ(Find<QLabel>(QStringLiteral("tabLabel2"))->text(), QStringLiteral("Basic"));

    // After switching to Chinese, the same controls must show the `_cname` texts.
    ASSERT_TRUE(user::Choose(window->MenuItem(QStringLiteral("Chinese1"))));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lMode"))->text(), QStringLiteral("存储模式"));
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbMode"))->itemText(1), QStringLiteral("运动"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lItem0"))->text(), QStringLiteral("刹车"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("tabLabel2"))->text(), QStringLiteral("基本"));
}

TEST_F(ParameterPagesTest, BuildParksTheHelpAndRestoresTheDevicePage)
{
    WriteModels(ListModel(QStringLiteral("M"), QStringLiteral("0"), QString()));
    MakeWindow();
    // The help view is moved away from where the build parks it, so the later check of 1800 shows
    // the build moved it.
    window->MoveWeb(563);
    window->Control<QWidget>(QStringLiteral("Panel6"))->show();
    QWidget* device = window->Control<QWidget>(QStringLiteral("tabLayout8"));
    device->show();
    BuildDemo(QStringLiteral("M"));
    EXPECT_EQ(window->WebLeft(), 1800);
    EXPECT_TRUE(window->Control<QWidget>(QStringLiteral("Panel6"))->isHidden());
    // The device page must still be window page 8 and the same widget after the build, only
    // hidden.
    EXPECT_EQ(window->Page(8), device);
    EXPECT_TRUE(device->isHidden());
    for (int n = 2; n <= 7; ++n)
        EXPECT_TRUE(window->Page(n)->isHidden()) << n;
}

TEST_F(ParameterPagesTest, SideBarOffersTheModelsPagesAndPlacesTheOthersBehind)
{
    struct Case {
        const char* note;
        const char* section;
        int tabs;
        const char* deviceItem; // checked in the device menu
        bool demo;
        QStringList offered;
    } const cases[] = {
        {"no pages", "M0", 0, "ESCSpeedController1", true, {"ListBoxItem1", "ListBoxItem8"}},
        {"three pages of an airplane model", "AIRPLANE_ESC", 3, "ESCSpeedController1", true,
         {"ListBoxItem1", "ListBoxItem2", "ListBoxItem3", "ListBoxItem4", "ListBoxItem8", "ListBoxItem10"}},
        {"six pages", "M6", 6, "ESCSpeedController1", true,
         {"ListBoxItem1", "ListBoxItem2", "ListBoxItem3", "ListBoxItem4", "ListBoxItem5", "ListBoxItem6",
          "ListBoxItem7", "ListBoxItem8"}},
        {"pages without a device or demo", "M6", 6, "ESCSpeedController1", false, {"ListBoxItem1", "ListBoxItem8"}},
        {"motor checker", "M2", 2, "MotorChecker1", true, {"ListBoxItem1", "ListBoxItem8", "ListBoxItem9"}},
        {"interface box parameters", "RELAYBOX", 2, "RELAYBOX5", true, {"ListBoxItem1", "ListBoxItem11"}},
    };
    // Each section sets both `tab` and `item` to the case's page count and has no group keys.
    QString sections;
    for (const Case& c : cases)
        sections += QStringLiteral("[%1]\ntab=%2\nitem=%2\n").arg(QString::fromLatin1(c.section)).arg(c.tabs);
    WriteModels(sections);
    MakeWindow();
    // All cases run on one window in turn, so each build must also undo what the previous build
    // offered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The checked device menu entry and the demo flag decide which side-bar entries are
        // offered, as the expected lists show.
        window->MenuItem(QString::fromLatin1(c.deviceItem))->setChecked(true);
        window->MenuItem(QStringLiteral("Demo1"))->setChecked(c.demo);
        window->Pages().LoadDefinitions(QString::fromLatin1(c.section));
        window->Pages().BuildParameterPages();
        EXPECT_EQ(Offered(), c.offered);
        auto* hidden = window->findChild<SideBarList*>(QStringLiteral("ListBox2"));
        // Entries are moved between the visible and the hidden list, never created or dropped:
        // together they always hold 11.
        EXPECT_EQ(hidden->Count() + Offered().size(), 11);
        EXPECT_TRUE(hidden->isHidden());
    }
}

TEST_F(ParameterPagesTest, ModelWithoutPagesLeavesEveryPageEmpty)
{
    WriteModels(ListModel(QStringLiteral("M"), QStringLiteral("0,1"), QStringLiteral("2,3")) +
                QStringLiteral("[Empty]\ntab=0\nitem=0\n"));
    MakeWindow();
    BuildDemo(QStringLiteral("M"));
    // This proves the first build placed controls, so the emptiness checked below comes from the
    // second build.
    ASSERT_TRUE(Find(QStringLiteral("cbItem3")));
    BuildDemo(QStringLiteral("Empty"));
    for (int n = 2; n <= 7; ++n) {
        EXPECT_TRUE(window->Page(n)->findChildren<QWidget*>().isEmpty()) << n;
        EXPECT_TRUE(window->Page(n)->isHidden()) << n;
    }
    EXPECT_EQ(Offered(), (QStringList{"ListBoxItem1", "ListBoxItem8"}));
}

TEST_F(ParameterPagesTest, SecondBuildReplacesEveryControl)
{
    // The extra modes make other kinds of control appear, for example `leItem1` from
    // `item2_mode=5`, so the rebuild is checked for more than list combos.
    const QString extra = QStringLiteral(
        "site_enabled=1\nsite_evalue=A|B\nitem2_mode=5\nitem2_evalue=0|1|2\nitem3_mode=4\nitem4_mode=10\n"
        "item5_mode=1\n");
    WriteModels(ListModel(QStringLiteral("M"), QStringLiteral("0,1,2"), QStringLiteral("-,3,4"), 5, extra) +
                ListModel(QStringLiteral("Small"), QStringLiteral("0"), QString(), 1));
    MakeWindow();
    BuildDemo(QStringLiteral("M"));

    std::vector<QPointer<QWidget>> before;
    QStringList names;
    // Matches only the item and stored-mode controls; every other child of the pages still goes
    // into `before`.
    const QRegularExpression pageControl(QStringLiteral("^(lItem|cbItem|eItem|leItem)\\d+$|^(lMode|cbMode|eName)$"));
    for (int n = 2; n <= 7; ++n)
        for (QWidget* control : window->Page(n)->findChildren<QWidget*>()) {
            // A `QPointer` becomes null when its widget is deleted, which the check after the
            // deferred deletes relies on.
            before.emplace_back(control);
            if (pageControl.match(control->objectName()).hasMatch())
                names << control->objectName();
        }
    ASSERT_TRUE(names.contains(QStringLiteral("cbMode")));
    ASSERT_TRUE(names.contains(QStringLiteral("leItem1")));

    // The rebuild is done on the same definitions, so every name comes back.
    window->Pages().BuildParameterPages();
    // At once only the new controls answer to their names ...
    for (const QString& name : names) {
        // The search runs from the central widget, so an old control still parented anywhere there
        // would be found as a duplicate.
        const QList<QWidget*> found = window->centralWidget()->findChildren<QWidget*>(name);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        EXPECT_FALSE(std::count(before.begin(), before.end(), QPointer<QWidget>(found.front())))
            << name.toStdString() << " is a control of the previous build";
    }
    // ... and the old ones are gone once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& old : before)
        EXPECT_TRUE(old.isNull()) << "a control of the previous build survived";

    // "Small" has a single item and no stored modes, so only `cbItem0` may remain.
    BuildDemo(QStringLiteral("Small"));
    EXPECT_TRUE(Find(QStringLiteral("cbItem0")));
    for (const char* gone : {"cbItem1", "eItem3", "cbMode", "leItem1"})
        EXPECT_FALSE(Find(QString::fromLatin1(gone))) << gone;
}

TEST_F(ParameterPagesTest, NonsenseSectionsBuildWhatTheyCan)
{
    const char* sections[] = {
        // Counts beyond the record, group entries that name nothing.
        "tab=99\nitem=1000\ntab1_group=-,-,999,-1, 0,1\ntab7_group=0\nitem1_mode=abc\nitem2_mode=-3\n",
        // Negative counts.
        "tab=-2\nitem=-5\n",
        // What only leaves something out: rules of too few fields, own-value
        // bounds that are no numbers, a speed range from no list and from
        // an entry that names no speed, display bytes that are no number,
        // nodes beyond the table, percent entries without a number.
        "tab=2\nitem=8\ntab1_group=0,1,2,3\ntab2_group=-,4,5,6,7\nsite_enabled=1\nsite_evalue=A|B\n"
        "item1_mode=0\nitem1_evalue=1-9/1\nitem1_link=a,b\n"
        "item2_mode=5\nitem2_evalue=3|2|1\n"
        "item3_mode=6\nitem3_min=\nitem3_max=-7\n"
        "item4_mode=1\nitem4_evalue=1|2\nitem4_mincustom=q\nitem4_maxcustom=-7\n"
        "item5_mode=9\nitem5_minlink=99\nitem5_maxlink=3\n"
        "item6_mode=10\nitem6_ename=Max. ESC Temperature\n"
        "item7_mode=12\nitem7_maxnode=9999\n"
        "item8_mode=13\nitem8_evalue=x%|y%\n",
    };
    QString text;
    // The sections are named N0, N1 and N2 in table order.
    for (std::size_t k = 0; k < std::size(sections); ++k)
        text += QStringLiteral("[N%1]\n").arg(k) + QString::fromLatin1(sections[k]);
    WriteModels(text);
    MakeWindow();
    AppState& s = window->State();
    for (std::size_t k = 0; k < std::size(sections); ++k) {
        SCOPED_TRACE(k);
        // Also with a device connected, so the decode runs over the same nonsense.
        for (const bool connected : {false, true}) {
            // Demo mode is turned off whenever a device counts as connected.
            window->MenuItem(QStringLiteral("Demo1"))->setChecked(!connected);
            window->Pages().LoadDefinitions(QStringLiteral("N%1").arg(k));
            s.FConnected = connected;
            s.FHardware = "H";
            s.FFirmware = "F";
            s.FValueOffset = 100;
            s.FInfoBlockA.fill('9');
            s.FInfoBlockA[2] = 'x';
            for (std::size_t i = 0; i < s.FDeviceBuffer.size(); ++i)
                s.FDeviceBuffer[i] = static_cast<uint8_t>(i * 37);
            window->Pages().BuildParameterPages();
            // Even with `tab=99` and `item=1000`, the loaded counts are expected to stay within 6
            // pages and 40 items.
            EXPECT_LE(s.FModel.tabcount, 6);
            EXPECT_LE(s.FModel.itemcount, 40);
        }
    }
    // The third section shows every item; the display whose bytes are no
    // number stays empty.
    EXPECT_TRUE(Find<ListCombo>(QStringLiteral("cbItem0")));
    // `eItem1` comes from `item2_mode=5`, and `eItem4` from `item5_mode=9`.
    EXPECT_TRUE(Find<TrackBar>(QStringLiteral("eItem1")));
    EXPECT_TRUE(Find<QLineEdit>(QStringLiteral("eItem4")));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("eItem5"))->text(), QString());
}

// Lists, ranges, bounds and links that do not convert end the build with
// the conversion error; the caller's handler shows it.
TEST_F(ParameterPagesTest, NonsenseThatDoesNotConvertEndsTheBuild)
{
    const struct {
        const char* section;
        const char* error;
    } cases[] = {
        {"site_enabled=1\nsite_evalue=1-x/1\nitem1_mode=0\nitem1_evalue=A\n", "'x' is not a valid floating point value"},
        {"item1_mode=0\nitem1_evalue=1-9/0\n", "The step of a range must be greater than zero: 1-9/0"},
        {"item1_mode=5\nitem1_evalue=low|high\n", "'low' is not a valid floating point value"},
        {"item1_mode=6\nitem1_min=q\nitem1_max=zz\n", "'q' is not a valid floating point value"},
        {"item1_mode=9\nitem1_minlink=zz\n", "'zz' is not a valid integer value"},
    };
    QString text;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        text += QStringLiteral("[E%1]\ntab=1\nitem=1\ntab1_group=0\n").arg(k) + QString::fromLatin1(cases[k].section);
    WriteModels(text);
    MakeWindow();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        window->Pages().LoadDefinitions(QStringLiteral("E%1").arg(k));
        std::string error;
        // Only `ConversionError` is caught; any other exception fails the test. When nothing is
        // thrown, `error` stays empty and the comparison fails.
        try {
            window->Pages().BuildParameterPages();
        } catch (const ConversionError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, cases[k].error) << cases[k].section;
        // The failed build must leave no row behind.
        EXPECT_FALSE(Find(QStringLiteral("lItem0"))) << cases[k].section;
    }
}

TEST_F(ParameterPagesTest, NamedSectionIsReadAloneAndNamesTheController)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The image is saved into the fixture's temporary program folder, next to "lang.ini", so
    // `abouticon=about.png` can be found there.
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("about.png"))));
    WriteModels(QStringLiteral("[CAR_ESC H1]\ntab=1\nitem=1\nabouticon=about.png\ncalcicon=missing.png\n"
                               "[Picked]\ntab=2\nitem=3\n"));
    MakeWindow();
    AppState& s = window->State();
    s.FController = "CAR_ESC";
    s.FHardware = "H1";
    s.FFirmware = "V2.01";
    // With no name given, the section is taken from the controller and hardware; "CAR_ESC H1"
    // matches even though the firmware is also set.
    window->Pages().LoadDefinitions(QString());
    EXPECT_EQ(s.FModel.tabcount, 1) << "the hardware prefix CAR_ESC H1";
    // The existing icon gives `tabImage1` a pixmap; `calcicon` names no file, so `tabImage10`
    // stays empty.
    EXPECT_FALSE(Find<QLabel>(QStringLiteral("tabImage1"))->pixmap().isNull());
    EXPECT_TRUE(Find<QLabel>(QStringLiteral("tabImage10"))->pixmap().isNull());
    EXPECT_TRUE(s.FDefinitionsLoaded);

    window->Pages().LoadDefinitions(QStringLiteral("Picked"));
    EXPECT_EQ(s.FModel.tabcount, 2);
    EXPECT_EQ(s.FModel.itemcount, 3);
    // Loading a named section also replaces the controller name with that section's name.
    EXPECT_EQ(s.FController, "Picked");
}

TEST_F(ParameterPagesTest, LoadOnTheWindowSupersedesAWorkerLoad)
{
    WriteModels(QStringLiteral("[CAR_ESC]\ntab=1\nitem=1\n[Picked]\ntab=2\nitem=3\n"));
    MakeWindow();
    AppState& s = window->State();
    s.FController = "CAR_ESC";
    // Starts a background load of CAR_ESC (tab=1). The synchronous load of "Picked" (tab=2) right
    // after must win.
    window->Pages().StartDefinitionsLoad();
    window->Pages().LoadDefinitions(QStringLiteral("Picked"));
    EXPECT_TRUE(s.FDefinitionsLoaded);
    // Let the worker end and its result arrive: it is older and is dropped.
    window->findChild<QThreadPool*>()->waitForDone();
    // Events are processed twice before the check, so the worker's queued result has arrived by
    // then.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A count of 1 here would mean the older worker result overwrote the newer load.
    EXPECT_EQ(s.FModel.tabcount, 2);
    EXPECT_TRUE(s.FDefinitionsLoaded);
}

// A model whose name is outside Latin-1, chosen from the supported-versions
// menu, is found again when the language changes, so its pages stay.
TEST_F(ParameterPagesTest, ModelChosenByANameOutsideLatin1IsFoundAgain)
{
    // The name has non-Latin-1 characters and a space.
    WriteModels(ListModel(QStringLiteral("电调 一号"), QStringLiteral("1,2"), QStringLiteral("3")));
    TfrmInterface& w = MakeWindow();
    QAction* model = nullptr;
    // The model is found by part of its text in the supported-versions menu; the last matching
    // action is kept.
    for (QAction* item : w.Control<QMenu>(Names::Version1)->actions())
        if (item->text().contains(QStringLiteral("电调")))
            model = item;
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(user::Choose(model));
    ASSERT_EQ(w.State().FModel.tabcount, 2);
    EXPECT_EQ(QString::fromStdString(w.State().FController), QStringLiteral("电调 一号"));
    // Changing language must find the model again by the same name, so its pages and `cbItem3`
    // from page 2's group "3" remain.
    ASSERT_TRUE(user::Choose(w.MenuItem(Names::Chinese1)));
    EXPECT_EQ(w.State().FModel.tabcount, 2);
    EXPECT_NE(Find(QStringLiteral("cbItem3")), nullptr);
}
