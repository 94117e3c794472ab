/*
 * Checks how the window takes its texts and settings from lang.ini. Each test writes the file into
 * the fixture's folder, builds a window with MakeWindow, and reads back captions, the title, the
 * supported-versions menu, calculator fields, label styles and pictures. A second loading pass
 * comes either from calling LoadLanguage directly or from choosing a language menu item, which the
 * tests treat as the same route. Text reads the caption of whatever kind of control a name
 * resolves to, and ModelEntries slices the model entries off the supported-versions menu.
 */
#include "shell_fixture.h"

#include "core/control_names.h"
#include "user_actions.h"

#include "widgets/shell_widgets.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Fixture that adds two lookup helpers to ShellTest. They read the fixture's window member, so
// they are only valid after MakeWindow has run in the test.
class ShellLanguageTest : public ShellTest {
protected:
    QString Text(const char* name) const
    {
        // If no widget has this name, every qobject_cast below gets a null pointer and yields
        // null, so the lookup falls through to the menu items.
        QWidget* w = window->Control<QWidget>(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            return group->title();
        if (auto* menu = qobject_cast<QMenu*>(w))
            return menu->title();
        if (QAction* item = window->MenuItem(QString::fromLatin1(name)))
            return item->text();
        return QStringLiteral("<none>");
    }
    // The supported-versions menu's actions minus its fixed head.
    QList<QAction*> ModelEntries() const
    {
        QList<QAction*> all = window->Control<QMenu>(QStringLiteral("Version1"))->actions();
        // Indices 0 and 1 are Demo1 and the separator N3 (checked in the layout test), so model
        // entries start at index 2, which is where Tag 3 lands.
        return all.mid(2);
    }
};

// Only an integer lang value selects a language: 0 gives English, and any other integer gives
// Chinese. The non-integer "false" and a file with no lang line both fall back to Chinese. The
// English1 check mark is always the opposite of IsChinese.
TEST_F(ShellLanguageTest, LanguageComesFromTheFileOnlyAsAnInteger)
{
    struct Case {
        const char* lang;
        bool chinese;
    };
    for (const Case& c : {Case{"lang=0", false}, Case{"lang=1", true}, Case{"lang=7", true},
                          Case{"lang=false", true}, Case{"", true}}) {
        WriteLangIni(QStringLiteral("[common]\n%1\n").arg(QString::fromLatin1(c.lang)));
        TfrmInterface& w = MakeWindow();
        EXPECT_EQ(w.IsChinese(), c.chinese) << c.lang;
        EXPECT_NE(w.IsChecked(QStringLiteral("English1")), c.chinese) << c.lang;
    }
}

// The title is built as: caption, software_version, six spaces, "Database: ", then the date. In
// Chinese, chsTitle and the raw 2014-03-20 are used. In English there is no engTitle, so the
// built-in caption appears and the date is reordered to 03-20-2014 with "(MM-DD-YY)" added. An
// empty database version prints "-".
TEST_F(ShellLanguageTest, WindowTitleInBothLanguages)
{
    WriteLangIni(QStringLiteral("[common]\nlang=1\nsoftware_version=V2.1.0\nchsTitle=标题\n"));
    TfrmInterface& w = MakeWindow();
    w.State().FLocalDatabaseVersion = QStringLiteral("2014-03-20");
    w.LoadLanguage();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("标题 V2.1.0      Database: 2014-03-20"));
    // Choosing the menu item redoes the texts by itself; no LoadLanguage call is needed before
    // reading the title.
    ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("English1"))));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmor ESC System V1.0 V2.1.0      Database: 03-20-2014(MM-DD-YY)"));
    w.State().FLocalDatabaseVersion.clear();
    w.LoadLanguage();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("Database: -(MM-DD-YY)")));
}

TEST_F(ShellLanguageTest, WindowTextsInEnglish)
{
    // engRead is present in the file, yet btnRead keeps its Chinese default, while the empty
    // engTabAbout does replace its default.
    WriteLangIni(QStringLiteral("[common]\nlang=0\nengTabAbout=\nengRead=Read it\nengUpdate=Write!\n"));
    MakeWindow();
    EXPECT_EQ(Text("tabLabel1"), QString());                    // present but empty: no default
    EXPECT_EQ(Text("btnUpdate"), QStringLiteral("Write!"));
    EXPECT_EQ(Text("GroupBox1"), QStringLiteral("Connection State"));
    EXPECT_EQ(Text("File1"), QStringLiteral("&File"));
    EXPECT_EQ(Text("Version1"), QStringLiteral("Suppor Version"));
    EXPECT_EQ(Text("Help2"), QStringLiteral("&Help..."));       // hidden menus get their captions too
    EXPECT_EQ(Text("lblTH"), QStringLiteral("油门值"));          // one default for both languages
    EXPECT_EQ(Text("btnRead"), QStringLiteral("读取通道"));      // the second read of a role stands
    // The checkbox and the radio button of a channel share one caption.
    EXPECT_EQ(Text("cbChannel3"), QStringLiteral("Channel 3"));
    EXPECT_EQ(Text("rbChannel3"), QStringLiteral("Channel 3"));
    EXPECT_EQ(Text("tabLabel11"), QStringLiteral("Basic"));
    EXPECT_EQ(Text("Label1"), QStringLiteral("ESC Speed Controller")); // the checked device item's caption
    EXPECT_EQ(Text("btnConnect"), QStringLiteral("DisConnect"));
    EXPECT_EQ(window->Control<CaptionedBox>(QStringLiteral("calcTextBox16"))->Caption(),
              QStringLiteral("Should Set Governor Area"));
}

TEST_F(ShellLanguageTest, WindowTextsInChinese)
{
    WriteLangIni(QStringLiteral("[common]\nlang=1\nchsTabAbout=关于我们\nchsChannel3=三号\n"));
    MakeWindow();
    EXPECT_EQ(Text("tabLabel1"), QStringLiteral("关于我们"));
    EXPECT_EQ(Text("btnUpdate"), QStringLiteral("参数写入电调"));
    EXPECT_EQ(Text("Device1"), QStringLiteral("器件(&D)"));
    EXPECT_EQ(Text("English1"), QStringLiteral("&English"));
    EXPECT_EQ(Text("Chinese1"), QStringLiteral("Simplified Chinese(&C)"));
    EXPECT_EQ(Text("cbChannel3"), QStringLiteral("三号"));
    EXPECT_EQ(Text("Label1"), QStringLiteral("电调"));
    EXPECT_EQ(Text("btnRead"), QStringLiteral("读取通道"));
}

// Each section other than [common] becomes one checkable, unchecked entry in file order. The
// caption is the name key, or the section name if there is none. The Hint is the section name, and
// Tags count up from 3. The demo key is read as a boolean: 1 and true show the entry, while 0 or a
// missing key hide it.
TEST_F(ShellLanguageTest, ModelMenuIsBuiltOnceWithTagsAndDemoVisibility)
{
    WriteLangIni(QStringLiteral("[common]\nlang=0\n"
                                "[AIRPLANE_ESC]\nname=Airplane\ndemo=1\n"
                                "[CAR_ESC]\nname=Car\ndemo=0\n"
                                "[BOAT_ESC]\ndemo=true\n"
                                "[NO_DEMO]\nname=Broken\n"));
    TfrmInterface& w = MakeWindow();
    const QList<QAction*> entries = ModelEntries();
    ASSERT_EQ(entries.size(), 4);
    const struct {
        const char* caption;
        const char* hint;
        int tag;
        bool visible;
    } expected[] = {{"Airplane", "AIRPLANE_ESC", 3, true},
                    {"Car", "CAR_ESC", 4, false},
                    {"BOAT_ESC", "BOAT_ESC", 5, true},
                    {"Broken", "NO_DEMO", 6, false}}; // no boolean "demo": hidden, the run goes on
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i]->text(), QString::fromUtf8(expected[i].caption));
        EXPECT_EQ(entries[i]->property("Hint").toString(), QString::fromLatin1(expected[i].hint));
        EXPECT_EQ(entries[i]->property("Tag").toInt(), expected[i].tag);
        EXPECT_EQ(entries[i]->isVisible(), expected[i].visible) << i;
        EXPECT_TRUE(entries[i]->isCheckable());
        EXPECT_FALSE(entries[i]->isChecked());
        // VersionClick finds each entry again at index Tag - 1.
        EXPECT_EQ(w.Control<QMenu>(QStringLiteral("Version1"))->actions()[expected[i].tag - 1], entries[i]);
    }
    // Building the model menu leaves FAutoUpdate set.
    EXPECT_TRUE(w.State().FAutoUpdate);

    // A second run (activation, language switch) adds nothing and keeps the user's fields.
    w.Control<QLineEdit>(QStringLiteral("calcTextBox2"))->setText(QStringLiteral("160"));
    // Both re-runs go through the same loading path; the entry count stays at four and the typed
    // "160" is not reset to the file's value.
    w.LoadLanguage();
    ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("Chinese1"))));
    EXPECT_EQ(ModelEntries().size(), 4);
    EXPECT_EQ(w.Control<QLineEdit>(QStringLiteral("calcTextBox2"))->text(), QStringLiteral("160"));
}

// Choosing a model entry switches to demo mode by checking both the entry and Demo1. It drops the
// connection and takes the controller name from the section, so "X" becomes "B". It also shows
// page 1 and leaves FLanguageSwitching cleared.
TEST_F(ShellLanguageTest, ChoosingAModelEntryShowsItsPagesWithoutADevice)
{
    WriteLangIni(QStringLiteral("[common]\nlang=0\n[A]\ndemo=1\n[B]\ndemo=1\n"));
    TfrmInterface& w = MakeWindow();
    w.State().FController = "X";
    w.State().FConnected = true;
    QAction* second = ModelEntries()[1];
    ASSERT_TRUE(user::Choose(second));
    EXPECT_TRUE(second->isChecked());
    EXPECT_TRUE(w.IsChecked(QStringLiteral("Demo1")));
    // The identity is emptied; the chosen section then names the controller.
    EXPECT_EQ(w.State().FController, "B");
    EXPECT_FALSE(w.State().FConnected);
    EXPECT_FALSE(w.State().FLanguageSwitching);
    // Page 1 is shown with no device connected.
    EXPECT_FALSE(w.Page(1)->isHidden());

    // A language change keeps the chosen model.
    ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("Chinese1"))));
    EXPECT_TRUE(w.IsChinese());
    EXPECT_TRUE(second->isChecked());
    EXPECT_TRUE(w.IsChecked(QStringLiteral("Demo1")));
}

// Keys cacl1…cacl19 fill calcTextBox1…19. Box 7 is a combo box and box 16 a CaptionedBox, whose
// Text part takes the value. Boxes 2 and 19 have no key here and still show 153 and 87975.
TEST_F(ShellLanguageTest, CalculatorFieldsComeFromTheFileOnTheFirstRun)
{
    WriteLangIni(QStringLiteral("[common]\ncacl1=1800\ncacl7=3.7V\ncacl16=Governor_Low\n"));
    TfrmInterface& w = MakeWindow();
    EXPECT_EQ(w.Control<QLineEdit>(QStringLiteral("calcTextBox1"))->text(), QStringLiteral("1800"));
    EXPECT_EQ(w.Control<QLineEdit>(QStringLiteral("calcTextBox2"))->text(), QStringLiteral("153"));
    EXPECT_EQ(w.Control<QComboBox>(QStringLiteral("calcTextBox7"))->currentText(), QStringLiteral("3.7V"));
    EXPECT_EQ(w.Control<CaptionedBox>(QStringLiteral("calcTextBox16"))->Text(), QStringLiteral("Governor_Low"));
    EXPECT_EQ(w.Control<QLineEdit>(QStringLiteral("calcTextBox19"))->text(), QStringLiteral("87975"));
}

// stylecolor is read as an integer: "1" sets StyleLookup to labelstyle2 on tabLabel1 to
// tabLabel10, and "true" sets nothing. tabLabel11 never receives the property at all, so it stays
// invalid rather than holding an empty string.
TEST_F(ShellLanguageTest, StyleColorAppliesLabelStyle2OnlyAsAnInteger)
{
    for (const char* value : {"1", "true"}) {
        WriteLangIni(QStringLiteral("[common]\nstylecolor=%1\n").arg(QString::fromLatin1(value)));
        TfrmInterface& w = MakeWindow();
        const bool styled = QLatin1String(value) == QLatin1String("1");
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(w.Control<QLabel>(QStringLiteral("tabLabel%1").arg(n))->property("StyleLookup").toString()
                          == QStringLiteral("labelstyle2"),
                      styled)
                << value << " " << n;
        EXPECT_FALSE(w.Control<QLabel>(QStringLiteral("tabLabel11"))->property("StyleLookup").isValid());
    }
}

// The test writes a real 8×6 PNG and a file that is not an image. aboutimage_x and aboutimage_w
// place the logo at x 20 and width 300, while y 16 and height 427 come from the window itself.
// abouticon feeds tabImage1, and a file that does not load leaves its pixmap null.
TEST_F(ShellLanguageTest, PicturesLoadAndABrokenOneDoesNotStopTheRun)
{
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("logo.png"))));
    WriteFile(QStringLiteral("broken.png"), "not a picture");
    WriteLangIni(QStringLiteral("[common]\nlang=0\naboutimage=logo.png\nabouticon=broken.png\n"
                                "aboutimage_x=20\naboutimage_w=300\nstylecolor=1\n"));
    TfrmInterface& w = MakeWindow();
    auto* logo = w.Control<QLabel>(QStringLiteral("imgLogo"));
    EXPECT_EQ(logo->pixmap().size(), QSize(8, 6));
    EXPECT_EQ(logo->geometry(), QRect(20, 16, 300, 427));
    EXPECT_TRUE(w.Control<QLabel>(QStringLiteral("tabImage1"))->pixmap().isNull());
    // Steps after the broken picture took place.
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Velmor ESC System V1.0")));
    EXPECT_EQ(w.Control<QLabel>(QStringLiteral("tabLabel1"))->property("StyleLookup").toString(),
              QStringLiteral("labelstyle2"));
}

// After choosing the LCD card, loading only rewrites the controller box when it holds some text.
// An empty box stays empty, and "LCD" becomes the full card caption, which Label1 shows too.
TEST_F(ShellLanguageTest, LcdBoxCaptionReachesAControllerTextOnly)
{
    WriteLangIni(QStringLiteral("[common]\nlang=0\n"));
    TfrmInterface& w = MakeWindow();
    ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("LCDProgramCard1"))));
    auto* controller = w.Control<QLineEdit>(QStringLiteral("eController"));
    w.LoadLanguage();
    EXPECT_EQ(controller->text(), QString());
    controller->setText(QStringLiteral("LCD"));
    w.LoadLanguage();
    EXPECT_EQ(controller->text(), QStringLiteral("LCD Program Card"));
    EXPECT_EQ(w.Control<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("LCD Program Card"));
}

// The connect button's caption follows FAutoConnect each time LoadLanguage runs: "DisConnect"
// while it is set, "Connect" once it is cleared.
TEST_F(ShellLanguageTest, ConnectButtonFollowsAutomaticConnection)
{
    TfrmInterface& w = MakeWindow();
    EXPECT_EQ(w.Control<QPushButton>(QStringLiteral("btnConnect"))->text(), QStringLiteral("DisConnect"));
    w.State().FAutoConnect = false;
    w.LoadLanguage();
    EXPECT_EQ(w.Control<QPushButton>(QStringLiteral("btnConnect"))->text(), QStringLiteral("Connect"));
}

} // namespace
