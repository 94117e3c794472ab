// The help panel: what each tag shows, from the model, from section
// "common" and from the files of the help folder; and the callout that
// points at the focused control.
#include "shell_fixture.h"
#include "user_actions.h"

#include "core/control_names.h"
#include "widgets/parameter_controls.h"
#include "widgets/shell_widgets.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// The "HelpModel" section defines fifteen items on one tab, and tag N shows the help of item N+1:
// tag 1 is item2's "pic.png;;note.txt", tag 4 is item5's page pattern. Keys in "common" prefixed
// "eng", "chs" or "englcd_" give the texts of tags 100 to 105, and "site_ehelp" gives tag 99.
const char kLangIni[] =
    "[common]\nlang=0\n"
    "engupgrade_controller_help=Controller help.\nchsupgrade_controller_help=控制器帮助。\n"
    "englcd_upgrade_controller_help=LCD controller help.\n"
    "engupgrade_hardware_help=Hardware help.\nenglcd_upgrade_hardware_help=LCD hardware help.\n"
    "engupgrade_firmware_help=Firmware help.\n"
    "engupgrade_version_help=Version help.\nenglcd_upgrade_version_help=LCD version help.\n"
    "engcalc_help=Calculator help.\nengsetting_suggestion=Governor help.\n"
    "[HelpModel]\ndemo=1\ntab=1\nitem=15\ntab1_group=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14\n"
    "site_enabled=1\nsite_evalue=M1|M2\nsite_ehelp=Stored modes.\n"
    "item1_mode=0\nitem1_evalue=A|B\nitem1_ehelp=Plain help.\nitem1_chelp=中文帮助。\n"
    "item2_mode=0\nitem2_evalue=A|B\nitem2_ehelp=pic.png;;note.txt\n"
    "item3_mode=0\nitem3_evalue=A|B\nitem3_ehelp=pic.png;;missing.txt\n"
    "item4_mode=0\nitem4_evalue=A|B\nitem4_ehelp=notes.PNG;;\n"
    "item5_mode=0\nitem5_evalue=A|B\nitem5_ehelp=page_[E]_[H]_[E].htm;;\n"
    "item6_mode=0\nitem6_evalue=A|B\nitem6_ehelp=[E].txt;;\n"
    "item7_mode=0\nitem7_evalue=A|B\nitem7_ehelp=gb.txt;;\n"
    "item8_mode=0\nitem8_evalue=A|B\nitem8_ehelp=gb.htm;;\n"
    "item9_mode=0\nitem9_evalue=A|B\nitem9_ehelp=..\\lang.ini;;\n"
    "item10_mode=0\nitem10_evalue=A|B\nitem10_ehelp=huge.txt;;\n"
    "item11_mode=0\nitem11_evalue=A|B\nitem11_ehelp=sub\\deep.txt;;empty.txt;;\n"
    "item12_mode=0\nitem12_evalue=A|B\nitem12_ehelp=broken.png;;\n"
    "item13_mode=0\nitem13_evalue=A|B\nitem13_ehelp=<b>not markup</b>\n"
    "item14_mode=5\nitem14_evalue=0|1|2\nitem14_ehelp=Track help.\n"
    "item15_mode=1\nitem15_evalue=X|Custom\nitem15_mincustom=0\nitem15_maxcustom=9\nitem15_ehelp=Number help.\n";

class HelpPanelTest : public ShellTest {
protected:
    // Each file written here is the target of one case in the table below. The identity is set
    // after the window is made, so [E] and [H] in item5's page name become "CTRL" and "HW1".
    void SetUp() override
    {
        WriteLangIni(QString::fromUtf8(kLangIni));
        QDir(dir.path()).mkpath(QStringLiteral("help/sub"));
        // This is a real 8 by 8 PNG that decodes and counts as one picture. "broken.png" below
        // holds plain text, so it counts as none.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("help/pic.png"))));
        // The file uses CRLF line ends, and the expected text is "First line\nsecond line\n": the
        // ends come out as "\n" and a final newline is added.
        WriteFile(QStringLiteral("help/note.txt"), "First line\r\nsecond line");
        // The file holds text under an upper-case ".PNG", so it is read as text and shown as
        // "caps\n".
        WriteFile(QStringLiteral("help/notes.PNG"), "caps");
        // This is the name item5's pattern gives with [E] as "CTRL" and [H] as "HW1".
        WriteFile(QStringLiteral("help/page_CTRL_HW1_CTRL.htm"), "<html><body><p>Device page</p></body></html>");
        // "帮助文本" and "页面" in GB18030, as a Chinese editor saves them.
        WriteFile(QStringLiteral("help/gb.txt"), QByteArray::fromHex("b0efd6facec4b1be"));
        // The meta tag declares gb2312, so the browser reads the body in that encoding.
        WriteFile(QStringLiteral("help/gb.htm"),
                  "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>" +
                      QByteArray::fromHex("d2b3c3e6") + "</body></html>");
        // The file is 3 MiB, well above the 256 KiB that HugeTextFileIsShownCut allows to be
        // shown.
        WriteFile(QStringLiteral("help/huge.txt"), QByteArray(3 * 1024 * 1024, 'x'));
        // A UTF-8 byte-order mark comes before "deep". The expected text is "deep\n", so the mark
        // is not shown.
        WriteFile(QStringLiteral("help/sub/deep.txt"), "\xEF\xBB\xBF" "deep");
        // Item11 lists this empty file after "sub\deep.txt". It adds nothing to the shown
        // "deep\n".
        WriteFile(QStringLiteral("help/empty.txt"), "");
        WriteFile(QStringLiteral("help/broken.png"), "no picture");
        MakeWindow();
        // The pages come from the test's own section, not from an identified device.
        window->Pages().LoadDefinitions(QStringLiteral("HelpModel"));
        AppState& s = window->State();
        s.FController = "CTRL";
        s.FHardware = "HW1";
        s.FFirmware = "FW";
    }

    // The trailing slash lets the "{help}" texts join a file name with no separator, as in
    // "{help}missing.txt".
    QString HelpFolder() const { return dir.path() + QStringLiteral("/help/"); }
    // The layout is looked up by name on each call. EachTagShowsItsHelp checks that exactly one
    // exists after each ShowHelp.
    QWidget* Layout() const { return window->findChild<QWidget*>(QStringLiteral("helpLayout")); }
    QLabel* Text() const { return Layout() ? Layout()->findChild<QLabel*>(QStringLiteral("helpText")) : nullptr; }
    // This is empty when there is no text label, which is what the "" cases expect.
    QString Shown() const { return Text() ? Text()->text() : QString(); }
    int Pictures() const
    {
        // Only labels whose pixmap decoded are counted, so a picture that fails to load adds zero.
        int n = 0;
        for (QLabel* label : Layout()->findChildren<QLabel*>(QStringLiteral("helpPicture")))
            n += label->pixmap().isNull() ? 0 : 1;
        return n;
    }
    // The browser counts as shown when its left edge is at 563, not by its visibility.
    bool WebShown() const { return window->WebLeft() == 563; }
    QString PageText() const { return window->Control<QTextBrowser>(QStringLiteral("web"))->toPlainText(); }
};

TEST_F(HelpPanelTest, EachTagShowsItsHelp)
{
    // The default members let most rows give just a tag, a menu item and a text.
    const struct {
        int tag;
        const char* menuItem; // checked before the call, or null
        const char* text;     // "{help}" stands for the help folder; "" means no text label
        int pictures = 0;
        const char* page = nullptr; // the page in the browser, under the help folder
        const char* pageText = nullptr;
    } cases[] = {
        {0, nullptr, "Plain help."},
        {0, "Chinese1", "中文帮助。"},
        {99, nullptr, "Stored modes."},
        {100, nullptr, "Controller help."},
        {100, "Chinese1", "控制器帮助。"},
        {100, "LCDProgramCard1", "LCD controller help."},
        {101, "LCDProgramCard1", "LCD hardware help."},
        {102, nullptr, "Firmware help."},
        {102, "LCDProgramCard1", ""}, // the LCD key is missing
        {103, "LCDProgramCard1", "LCD version help."},
        {104, "LCDProgramCard1", "Calculator help."},
        {105, nullptr, "Governor help."},
        {-1, nullptr, ""},
        {98, nullptr, ""},
        {1, nullptr, "First line\nsecond line\n", 1},
        {2, nullptr, "{help}missing.txt", 1},
        {3, nullptr, "caps\n"}, // extensions compare exactly: ".PNG" is a text file
        {4, nullptr, "", 0, "page_CTRL_HW1_CTRL.htm", "Device page"},
        {5, nullptr, "{help}[E].txt"}, // only page names take the identity
        {6, nullptr, "帮助文本\n"},
        {7, nullptr, "", 0, "gb.htm", "页面"},
        {8, nullptr, "{help}../lang.ini"}, // outside the help folder: not read
        {10, nullptr, "deep\n"},
        {11, nullptr, ""}, // a picture that does not decode shows nothing
        {12, nullptr, "<b>not markup</b>"},
    };
    // Each case first checks English1 and ESCSpeedController1. A case that needs another language
    // or device checks that item after them.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tag " << c.tag << (c.menuItem ? " with " : "") << (c.menuItem ? c.menuItem : ""));
        window->MenuItem(QStringLiteral("English1"))->setChecked(true);
        window->MenuItem(QStringLiteral("ESCSpeedController1"))->setChecked(true);
        if (c.menuItem)
            window->MenuItem(QString::fromLatin1(c.menuItem))->setChecked(true);
        window->Help().ShowHelp(c.tag);
        ASSERT_NE(Layout(), nullptr);
        EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("helpLayout")).size(), 1);
        // With "{help}" replaced, tag 2 expects the full path of "missing.txt" as its text, since
        // that file does not exist.
        EXPECT_EQ(Shown(), QString::fromUtf8(c.text).replace(QStringLiteral("{help}"), HelpFolder()));
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(WebShown(), c.page != nullptr);
        if (c.page) {
            // PageFile is the full path under the help folder, not the bare name from the
            // definition.
            EXPECT_EQ(window->Help().PageFile(), HelpFolder() + QString::fromLatin1(c.page));
            EXPECT_EQ(PageText().trimmed(), QString::fromUtf8(c.pageText));
        }
    }
}

TEST_F(HelpPanelTest, HugeTextFileIsShownCut)
{
    // Tag 9 is item10, "huge.txt". The text must be over 1000 characters, so it is not dropped,
    // and at most 256 KiB plus one character.
    window->Help().ShowHelp(9);
    EXPECT_GT(Shown().size(), 1000);
    EXPECT_LE(Shown().size(), 256 * 1024 + 1);
}

TEST_F(HelpPanelTest, IdentityInAPageNameStaysInTheHelpFolder)
{
    // Worked through the pattern "page_[E]_[H]_[E].htm", "../../.." comes out empty and
    // "/etc/passwd" as "etcpasswd", which gives "page__etcpasswd_.htm". No such page exists, so
    // its path is shown as text.
    window->State().FController = "../../..";
    window->State().FHardware = "/etc/passwd";
    window->Help().ShowHelp(4);
    EXPECT_FALSE(WebShown());
    EXPECT_EQ(Shown(), HelpFolder() + QStringLiteral("page__etcpasswd_.htm"));
}

TEST_F(HelpPanelTest, PageLinksLeadOnlyToPagesOfTheHelpFolder)
{
    // The first page links to one page inside the help folder and to one file outside it.
    WriteFile(QStringLiteral("help/first.htm"), "<a href=\"second.htm\">on</a> <a href=\"../lang.ini\">out</a>");
    WriteFile(QStringLiteral("help/second.htm"), "Second page");
    // Item 0's help is replaced with a page name, so tag 0 opens "first.htm" in the browser.
    window->State().FModel.items[0].ehelp = QStringLiteral("first.htm;;");
    window->Help().ShowHelp(0);
    auto* web = window->Control<QTextBrowser>(QStringLiteral("web"));
    // The signal is emitted directly. The link that leaves the folder must leave PageFile on
    // "first.htm".
    emit web->anchorClicked(QUrl(QStringLiteral("../lang.ini")));
    EXPECT_EQ(window->Help().PageFile(), HelpFolder() + QStringLiteral("first.htm"));
    emit web->anchorClicked(QUrl(QStringLiteral("second.htm")));
    EXPECT_EQ(window->Help().PageFile(), HelpFolder() + QStringLiteral("second.htm"));
    EXPECT_EQ(PageText().trimmed(), QStringLiteral("Second page"));
}

// Focus on a control points the callout at it and shows its help.
class HelpFocusTest : public HelpPanelTest {
protected:
    // The definitions are loaded and the pages built only after the window is shown and activated,
    // so the demo pages follow the first activation.
    void SetUp() override
    {
        HelpPanelTest::SetUp();
        // The first activation starts the program's own search for devices;
        // the demo pages come after it.
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        window->MenuItem(QStringLiteral("Demo1"))->setChecked(true);
        window->Pages().LoadDefinitions(QStringLiteral("HelpModel"));
        window->Pages().BuildParameterPages();
    }
    // Panel2 is the callout whose length and offset the focus tests read.
    CalloutPanel& Callout() const { return *window->Control<CalloutPanel>(QStringLiteral("Panel2")); }
    void Focus(const QString& name)
    {
        QWidget* control = window->Control<QWidget>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        // Focus is given only within the active window, so the control's own window is activated
        // first.
        control->window()->activateWindow();
        // The pages and the device page are shown one at a time.
        for (QWidget* w = control->parentWidget(); w && w != window.get(); w = w->parentWidget())
            w->show();
        control->setFocus();
        // Processing events delivers the focus change that moves the callout and replaces the
        // help.
        QApplication::processEvents();
    }
};

TEST_F(HelpFocusTest, FocusedControlGetsTheCalloutAndItsHelp)
{
    // The cases depend on the window being active, or no focus event would arrive.
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    const struct {
        const char* control;
        const char* text;
    } cases[] = {
        {"cbItem0", "Plain help."},
        {"cbMode", "Stored modes."},
        {"eName", "Stored modes."},
        {"eItem13", "Track help."},
        {"eHardware", "Hardware help."},
        {"cbFirmware", "Version help."},
        {"calcTextBox1", "Calculator help."},
        {"calcTextBox16", "Calculator help."}, // a compound box, focused in its edit part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The length is reset to 0 so each case shows that focusing sets it back to 11.
        Callout().SetCalloutLength(0);
        Focus(QString::fromLatin1(c.control));
        EXPECT_EQ(Shown(), QString::fromUtf8(c.text));
        EXPECT_EQ(Callout().CalloutLength(), 11);
        // The pointer in the help panel's margin, the right edge kept.
        EXPECT_EQ(Callout().x(), 0);
        EXPECT_EQ(Callout().width(), 219);
    }
    // The number box of a custom value is only focusable once enabled.
    auto* custom = window->Control<ListCombo>(QStringLiteral("cbItem14"));
    // Entry 1 is "Custom" of item15 ("X|Custom", range 0 to 9). Choosing it must move focus to the
    // number box, which shows item15's help.
    ASSERT_TRUE(user::Choose(custom, 1));
    EXPECT_EQ(Shown(), QStringLiteral("Number help.")) << "the custom entry focuses its number box";
}

TEST_F(HelpFocusTest, CalloutPointsAtTheControl)
{
    auto* hardware = window->Control<QWidget>(QStringLiteral("eHardware"));
    Focus(QStringLiteral("eHardware"));
    // The offset is the control's y plus its parent's y, less 5.
    EXPECT_EQ(Callout().CalloutOffset(), hardware->y() + hardware->parentWidget()->y() - 5);

    // A row of a page: the page's place in the page area counts.
    auto* list = window->Control<QWidget>(QStringLiteral("cbItem2"));
    Focus(QStringLiteral("cbItem2"));
    EXPECT_EQ(Callout().CalloutOffset(), list->y() + list->parentWidget()->y() - 5);

    // Something that carries no help: the help of item 0, the callout at 0.
    QWidget other(window->centralWidget());
    // This bare widget has no help of its own. itemEnterFocus is called directly rather than
    // through focus.
    window->Items().itemEnterFocus(&other);
    EXPECT_EQ(Callout().CalloutOffset(), 0);
    EXPECT_EQ(Shown(), QStringLiteral("Plain help."));
}

// The stored-mode name never grows past 15 characters by typing.
TEST_F(HelpFocusTest, StoredModeNameKeepsFifteenCharacters)
{
    auto* name = window->Control<QLineEdit>(QStringLiteral("eName"));
    Focus(QStringLiteral("eName"));
    // Only a key press is sent, which is enough for the line edit to act on the key.
    const auto press = [name](Qt::Key key, const QString& text = QString()) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(name, &down);
    };
    // At 15 characters, a typed character replaces the last one instead of being refused: "...MNO"
    // becomes "...MNz" after one backspace and a "z", and then "...MNy".
    name->setText(QStringLiteral("ABCDEFGHIJKLMNO"));
    press(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(name->text(), QStringLiteral("ABCDEFGHIJKLMN")) << "one character, not two";
    press(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(name->text(), QStringLiteral("ABCDEFGHIJKLMNz"));
    press(Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(name->text(), QStringLiteral("ABCDEFGHIJKLMNy")) << "typing keeps 15 characters";
    name->setText(QStringLiteral("short"));
    press(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(name->text(), QStringLiteral("shor")) << "a shorter name edits as usual";

    // A full name, as the device sends it filled with blanks, selected and
    // typed over: the typing replaces it.
    name->setText(QStringLiteral("MODE 1         "));
    // Ctrl+A selects all 15 characters, including the trailing blanks. Typing then replaces the
    // whole selection, so "R" and "a" leave "Ra".
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(name, &selectAll);
    EXPECT_EQ(name->selectedText(), QStringLiteral("MODE 1         "));
    press(Qt::Key_R, QStringLiteral("R"));
    press(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(name->text(), QStringLiteral("Ra"));
}

} // namespace
