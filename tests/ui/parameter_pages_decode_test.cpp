// The pages of a connected device show its settings as soon as they are
// built, and every sample model shipped in "lang.ini" builds its pages.
#include "parameter_pages_fixture.h"
#include "support/shipped_data.h"
#include "user_actions.h"

#include "link/device_info.h"
#include "pages/page_plan.h"
#include "pages/ui/page_builder.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <set>

namespace {

// A generic model whose identity is in the list of controllers that show
// their first parameter page after a good decode.
const char kAirplaneModel[] =
    "[AIRPLANE_ESC]\ntab=1\nitem=3\nmax=3\ntab1_group=0,1,2\nsite_enabled=1\nsite_evalue=Normal|Sport|Race\n"
    "item1_mode=0\nitem1_evalue=A|B|C|D|E\n"
    "item2_mode=13\nitem2_evalue=0%|50%|100%\n"
    "item3_mode=10\nitem3_ename=KV Rating\nitem3_eunit=KV\n";

// Connects a window to a generic airplane controller by writing its state and settings image by
// hand, without a device, so each test varies only the list bytes that the build decodes.
class PagesDecodeTest : public ParameterPagesTest {
protected:
    // The bytes of one list item in the image: its default, the device's maximum and the stored
    // value.
    struct ListBytes {
        int def, max, value;
    };

    // An identified device of the generic family with its settings image.
    TfrmInterface& Connect(ListBytes item0, ListBytes item1 = {50, 100, 100})
    {
        WriteModels(QString::fromUtf8(kAirplaneModel));
        TfrmInterface& w = MakeWindow();
        AppState& s = w.State();
        s.FController = "AIRPLANE_ESC";
        s.FHardware = "H1";
        s.FFirmware = "V1";
        s.FConnected = true;
        // The layout sets every offset written below, so it must be copied in before any byte is
        // placed.
        static_cast<SettingsLayout&>(s) = LayoutForDevice(true, s.FController, s.FHardware);
        auto at = [&](int k) -> uint8_t& { return s.FDeviceBuffer[static_cast<std::size_t>(k)]; };
        at(s.FModeCountOffset) = 2;     // three stored modes
        at(s.FModeCountOffset + 1) = 3; // items the device reports
        // The settings block starts with the stored-mode index 1, followed by the four letters of
        // the name, which the tests read back as cbMode index 1 and "Race".
        at(s.FSettingsOffset) = 1;
        const char name[] = "Race";
        for (int k = 0; k < 4; ++k)
            at(s.FSettingsOffset + 1 + k) = static_cast<uint8_t>(name[k]);
        const ListBytes lists[] = {item0, item1};
        for (int i = 0; i < 2; ++i) {
            at(s.FDefaultOffset + i) = static_cast<uint8_t>(lists[i].def);
            at(s.FMaxOffset + i) = static_cast<uint8_t>(lists[i].max);
            at(s.FValueOffset + i) = static_cast<uint8_t>(lists[i].value);
        }
        // Big-endian from value offset + 2: 2 * 256 + 228 = 740.
        at(s.FValueOffset + 2) = 0x02; // KV 740
        at(s.FValueOffset + 3) = 0xE4;
        // Enabled beforehand, so the tests can tell when a decode turns it off.
        w.Control<QPushButton>(QStringLiteral("btnUpdate"))->setEnabled(true);
        w.Pages().LoadDefinitions(QString());
        return w;
    }

    // The label of the window's info form, or empty while the window has none.
    QString LastMessage() const { return window->InfoForm() ? window->InfoForm()->Label1()->text() : QString(); }
};

} // namespace

TEST_F(PagesDecodeTest, ConnectedDeviceSettingsAreShownAfterTheBuild)
{
    // Item 0 gets default 2, maximum 3 and value 1, so the five-entry list is cut to indexes 0 to
    // 3, index 2 gains (*) and index 1 is chosen. Item 1 keeps default 50, maximum 100 and value
    // 100, which pick "50%" and "100%" by their numbers, not by their positions.
    TfrmInterface& w = Connect({2, 3, 1});
    w.Pages().BuildParameterPages();
    AppState& s = w.State();

    auto* list = Find<ListCombo>(QStringLiteral("cbItem0"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 4) << "shortened to the device's maximum";
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(list->itemText(2), QStringLiteral("C(*)"));
    EXPECT_TRUE(list->isEnabled());
    auto* percent = Find<ListCombo>(QStringLiteral("cbItem1"));
    EXPECT_EQ(percent->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(percent->itemText(1), QStringLiteral("50%(*)"));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("eItem2"))->text(), QStringLiteral("740 KV"));
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbMode"))->currentIndex(), 1);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("eName"))->text(), QStringLiteral("Race"));

    EXPECT_FALSE(s.FValueOutOfRange);
    EXPECT_FALSE(s.FBusy) << "held only while the decode runs";
    EXPECT_TRUE(dialogs->modal.empty());
    EXPECT_TRUE(w.Control<QPushButton>(QStringLiteral("btnUpdate"))->isEnabled());
    // A good decode of this controller shows the first parameter page.
    EXPECT_EQ(w.findChild<SideBarList*>(QStringLiteral("ListBox1"))->ItemIndex(), 1);
    EXPECT_FALSE(w.Page(2)->isHidden());
    EXPECT_FALSE(w.HelpArea().isHidden());
}

TEST_F(PagesDecodeTest, RebuiltPagesShowTheSettingsInTheNewControls)
{
    TfrmInterface& w = Connect({2, 3, 1});
    // The first build runs disconnected, so only the second build decodes, and both builds make
    // controls with the same names.
    w.State().FConnected = false;
    w.Pages().BuildParameterPages();
    w.State().FConnected = true;
    w.Pages().BuildParameterPages();
    // The pages of the first build go once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without the deferred deletes above, Find could return the first build's list, which was
    // never decoded.
    auto* list = Find<ListCombo>(QStringLiteral("cbItem0"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("eName"))->text(), QStringLiteral("Race"));
}

TEST_F(PagesDecodeTest, ValuesTheModelCannotShowAskForAnUpgrade)
{
    // Value 7 lies past the maximum of 3, so the decode flags it, shows one upgrade dialog, turns
    // off the update button and leaves the side bar on item 0.
    TfrmInterface& w = Connect({2, 3, 7});
    w.Pages().BuildParameterPages();
    EXPECT_TRUE(w.State().FValueOutOfRange);
    ASSERT_EQ(dialogs->modal.size(), 1u);
    EXPECT_EQ(LastMessage(), QStringLiteral("please_upgrade_soft"));
    EXPECT_FALSE(w.Control<QPushButton>(QStringLiteral("btnUpdate"))->isEnabled());
    EXPECT_EQ(w.findChild<SideBarList*>(QStringLiteral("ListBox1"))->ItemIndex(), 0);
    EXPECT_TRUE(w.Page(2)->isHidden()) << "no page is shown for it";
}

TEST_F(PagesDecodeTest, DefaultAboveMaximumIsReportedOnceAList)
{
    // Both defaults exceed their maxima (5 > 3 and 120 > 100), which gives one dialog per list.
    // Item 0 keeps all five built entries, and no value counts as out of range.
    TfrmInterface& w = Connect({5, 3, 1}, {120, 100, 50});
    w.Pages().BuildParameterPages();
    ASSERT_EQ(dialogs->modal.size(), 2u);
    EXPECT_EQ(LastMessage(), QStringLiteral("Error to Read Parameter."));
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbItem0"))->count(), 5) << "left as built";
    EXPECT_FALSE(w.State().FValueOutOfRange);
}

TEST_F(PagesDecodeTest, NothingIsDecodedWithoutAnIdentifiedDevice)
{
    TfrmInterface& w = Connect({2, 3, 1});
    // An empty firmware leaves the device unidentified, so the build skips the decode, leaving the
    // full list at its first index with no dialog; a disconnected device below does the same.
    w.State().FFirmware.clear();
    w.Pages().BuildParameterPages();
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbItem0"))->count(), 5);
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbItem0"))->currentIndex(), 0);
    EXPECT_TRUE(dialogs->modal.empty());

    w.State().FFirmware = "V1";
    w.State().FConnected = false;
    w.Pages().BuildParameterPages();
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbItem0"))->count(), 5);
}

TEST_F(PagesDecodeTest, BusyFlagOfTheCallerStaysSet)
{
    TfrmInterface& w = Connect({2, 3, 1});
    // The caller sets the flag before the build; the decode still runs, as index 1 shows, and must
    // not clear it.
    w.State().FBusy = true;
    w.Pages().BuildParameterPages();
    EXPECT_TRUE(w.State().FBusy);
    EXPECT_EQ(Find<ListCombo>(QStringLiteral("cbItem0"))->currentIndex(), 1);
}

TEST_F(PagesDecodeTest, ResetWithoutADeviceDisablesTheItemControls)
{
    TfrmInterface& w = Connect({2, 3, 1});
    w.Pages().BuildParameterPages();
    ASSERT_TRUE(Find<ListCombo>(QStringLiteral("cbItem0"))->isEnabled());
    // Resetting the connection disables the list controls but leaves the KV display enabled.
    w.ResetConnectionState();
    EXPECT_FALSE(Find<ListCombo>(QStringLiteral("cbItem0"))->isEnabled());
    EXPECT_FALSE(Find<ListCombo>(QStringLiteral("cbItem1"))->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(QStringLiteral("eItem2"))->isEnabled()) << "displays stay";
}

// Every model section of the shipped "lang.ini", chosen in the supported-versions
// menu, builds its pages; together they use every kind of control.
TEST_F(ParameterPagesTest, EveryShippedModelShowsItsPages)
{
    // Copies the shipped file into the fixture's folder before the window is made.
    const QString shipped = ShippedDataPath(QStringLiteral("lang.ini"));
    ASSERT_TRUE(QFile::copy(shipped, dir.filePath(QStringLiteral("lang.ini")))) << shipped.toStdString();
    TfrmInterface& w = MakeWindow();
    // The first two actions of the menu are skipped; the rest are the model entries, and there
    // must be at least five of them.
    const QList<QAction*> entries = w.Control<QMenu>(QStringLiteral("Version1"))->actions().mid(2);
    ASSERT_GE(entries.size(), 5);

    std::set<QString> kinds;
    // Every model is chosen under both languages, so captions are checked against both the cname
    // and the ename texts.
    for (const bool chinese : {false, true}) {
        ASSERT_TRUE(user::Choose(w.MenuItem(chinese ? QStringLiteral("Chinese1") : QStringLiteral("English1"))));
        for (QAction* entry : entries) {
            SCOPED_TRACE(entry->property("Hint").toString().toStdString());
            ASSERT_TRUE(user::Choose(entry));
            ASSERT_TRUE(dialogs->errors.empty()) << dialogs->errors.front().toStdString();
            const VERSION& model = w.State().FModel;
            // Each entry's Hint names the controller section that it loads.
            EXPECT_EQ(w.State().FController, entry->property("Hint").toString().toStdString());
            ASSERT_GT(model.tabcount, 0);
            EXPECT_EQ(Offered().at(1), QStringLiteral("ListBoxItem2"));
            for (int L = 0; L < model.tabcount; ++L) {
                const TAB& tab = model.tabs[L];
                // Parameter page L sits at side-bar item L + 2 and at page L + 2.
                EXPECT_EQ(w.ListBoxItem(L + 2)->Caption()->text(), chinese ? tab.cname : tab.ename);
                QWidget* page = w.Page(L + 2);
                // GroupItems gives the item numbers of the tab's group text within itemcount;
                // items of mode 7 get no controls at all.
                for (const int n : GroupItems(tab.group, model.itemcount)) {
                    const ITEM& item = model.items[n];
                    const auto has = [&](const char* prefix) { return page->findChild<QWidget*>(ControlName(prefix, n)); };
                    if (item.mode == 7) {
                        EXPECT_FALSE(has("lItem")) << n;
                        continue;
                    }
                    auto* caption = qobject_cast<QLabel*>(has("lItem"));
                    ASSERT_TRUE(caption) << n;
                    EXPECT_EQ(caption->text(), chinese ? item.cname : item.ename);
                    if (HasList(item.Mode())) {
                        auto* list = qobject_cast<ListCombo*>(has("cbItem"));
                        ASSERT_TRUE(list) << n;
                        EXPECT_GT(list->count(), 0) << "option list of item " << n;
                        kinds.insert(QStringLiteral("list"));
                    }
                    // The eItem control tells the kind: a NumberBox, a TrackBar with its leItem
                    // label, a box marked TableBox, or else a line edit counted as a display. The
                    // order matters because a table box is a line edit too.
                    QWidget* editor = has("eItem");
                    if (qobject_cast<NumberBox*>(editor))
                        kinds.insert(QStringLiteral("number box"));
                    else if (qobject_cast<TrackBar*>(editor) && has("leItem"))
                        kinds.insert(QStringLiteral("track bar"));
                    else if (editor && editor->property("TableBox").toBool())
                        kinds.insert(QStringLiteral("table box"));
                    else if (qobject_cast<QLineEdit*>(editor))
                        kinds.insert(QStringLiteral("display"));
                }
                // A page counts toward the group box kind if any QGroupBox was built in it.
                if (!page->findChildren<QGroupBox*>().isEmpty())
                    kinds.insert(QStringLiteral("group box"));
            }
            if (w.Control<ListCombo>(QStringLiteral("cbMode")))
                kinds.insert(QStringLiteral("stored modes"));
        }
    }
    // All seven kinds must appear across the shipped models, so a model file that stops using one
    // of them fails here.
    EXPECT_EQ(kinds, (std::set<QString>{"list", "number box", "track bar", "table box", "display", "group box",
                                        "stored modes"}));
}
