/*
 * Pins down how ReadCommonSettings, the title helpers, the model menu reader and the visibility
 * tables turn documents and switch arrays into settings, texts and widget states. Each test builds
 * an in-memory document with IniDocument::FromText, or a plain array, and compares the results
 * with fixed expectations. Together they fix the defaults and the parsing of integers, booleans
 * and paths.
 */
#include "core/ini_document.h"
#include "app/language_settings.h"

#include <gtest/gtest.h>

TEST(LanguageSettings, CommonSettingsWithDefaultsAndKinds)
{
    // An empty document yields the defaults: Chinese, version V1.0.0, the about-box geometry, the
    // stock calculator texts, automatic updates on and style colour off.
    const CommonSettings d = ReadCommonSettings(IniDocument::FromText(""));
    EXPECT_EQ(d.softwareVersion, "V1.0.0");
    EXPECT_TRUE(d.lang);
    EXPECT_EQ(d.aboutX, 16);
    EXPECT_EQ(d.aboutH, 427);
    EXPECT_EQ(d.calculator[0], "2300");
    EXPECT_EQ(d.calculator[15], "Governor_High");
    EXPECT_EQ(d.calculator[18], "87975");
    EXPECT_TRUE(d.autoUpdate);
    EXPECT_FALSE(d.styleColor);

    // 0x20 reads as 32, so hexadecimal integers parse, while "wide" falls back to the default 589.
    // "true" for stylecolor reads as false, and the backslash in the image path becomes a slash.
    const CommonSettings s = ReadCommonSettings(IniDocument::FromText(
        "[common]\nsoftware_version=V3\naboutimage_x=0x20\naboutimage_w=wide\nstylecolor=true\n"
        "aboutimage=pics\\logo.png\ncacl9=\ncacl17=80%\nautoupdate=0\n"));
    EXPECT_EQ(s.softwareVersion, "V3");
    EXPECT_EQ(s.aboutX, 32);
    EXPECT_EQ(s.aboutW, 589);   // no integer: the default
    EXPECT_FALSE(s.styleColor); // the word true is no integer
    EXPECT_EQ(s.aboutImage, "pics/logo.png");
    // An empty cacl9 stays empty instead of taking its default; calculator index 8 is key cacl9.
    EXPECT_EQ(s.calculator[8], "");
    EXPECT_EQ(s.calculator[16], "80%");
    EXPECT_FALSE(s.autoUpdate);
}

TEST(LanguageSettings, LanguageChoice)
{
    // lang is read as an integer: only 0 gives English, while any other integer, a word, or no key
    // at all gives Chinese.
    const std::pair<const char*, bool> cases[] = {
        {"lang=0", false}, {"lang=1", true}, {"lang=7", true},
        {"lang=false", true}, {"lang=true", true}, {"", true},
    };
    for (const auto& [line, chinese] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ReadCommonSettings(IniDocument::FromText(QStringLiteral("[common]\n") + line)).lang, chinese);
    }
}

TEST(LanguageSettings, TitleAndDatabaseDate)
{
    // Each pair is an input and its English date. The reordering works by position, not by parsing
    // a date, so malformed inputs still give some text and an empty date gives "-".
    const std::pair<const char*, const char*> dates[] = {
        {"2014-03-20", "03-20-2014"},
        {"", "-"},
        {"20140320", "20140-2014"},
        {"2014-3", "3-2014"},
        {"14-03-20", "03-20-14-0"},
    };
    for (const auto& [v, d] : dates)
        EXPECT_EQ(EnglishDatabaseDate(v), d) << v;

    // The English title joins engTitle, the version, six spaces and the reordered date with an
    // (MM-DD-YY) suffix. The Chinese title uses fixed text in place of engTitle and keeps the date
    // as written.
    const IniDocument ini = IniDocument::FromText("[common]\nengTitle=Bench\n");
    EXPECT_EQ(WindowTitle(ini, false, "V1.0.0", "2014-03-20"), "Bench V1.0.0      Database: 03-20-2014(MM-DD-YY)");
    EXPECT_EQ(WindowTitle(ini, true, "V1.0.0", "2014-03-20"),
              "Velmor ESC System V1.0 V1.0.0      Database: 2014-03-20");
    EXPECT_EQ(WindowTitle(ini, false, "V1.0.0", ""), "Bench V1.0.0      Database: -(MM-DD-YY)");
}

TEST(LanguageSettings, ModelMenuEntries)
{
    const IniDocument ini = IniDocument::FromText(
        "[common]\nlang=1\n"
        "[First]\nname=First model\ndemo=1\n"
        "[Second]\ndemo=0\n"
        "[Common]\ndemo=TRUE\n" // only the exact name "common" is left out... but ini names fold
        "[Third]\nname=Third model\ndemo=True\n"
        "[NoDemo]\nname=x\n"
        "[BadDemo]\ndemo=yes\n"
        "[Fifth]\ndemo=0x1\n");
    // Entries take tags from 3 upward in section order, with the common section left out. A
    // caption falls back to the section name when no name key exists. demo of 1, True or 0x1 makes
    // an entry visible and valid, 0 makes it valid but hidden, and a missing demo or "yes" makes
    // it invalid.
    const auto entries = ReadModelMenuEntries(ini);
    struct Expected {
        const char* caption;
        const char* hint;
        int tag;
        bool visible;
        bool valid;
    };
    // "[Common]" is the same section as "[common]" to the ini reader.
    const Expected expected[] = {
        {"First model", "First", 3, true, true},
        {"Second", "Second", 4, false, true},
        {"Third model", "Third", 5, true, true},
        {"x", "NoDemo", 6, false, false},
        {"BadDemo", "BadDemo", 7, false, false},
        {"Fifth", "Fifth", 8, true, true},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].caption, expected[i].caption);
        EXPECT_EQ(entries[i].hint, expected[i].hint);
        EXPECT_EQ(entries[i].tag, expected[i].tag);
        EXPECT_EQ(entries[i].visible, expected[i].visible);
        EXPECT_EQ(entries[i].demoValid, expected[i].valid);
    }
}

TEST(LanguageSettings, ASectionNamedLikeCommonInAnotherCaseIsAModel)
{
    // The section is stored as "COMMON" and is not left out, so it takes tag 3 and A gets tag 4.
    const auto entries = ReadModelMenuEntries(IniDocument::FromText("[COMMON]\ndemo=1\n[A]\ndemo=1\n"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].hint, "COMMON");
    EXPECT_EQ(entries[1].tag, 4);
}

TEST(LanguageSettings, Visibility)
{
    // Indices 2, 8 and 10 are switched on. Menus get nine assignments and the channel widgets
    // seven, each naming a widget and whether it is shown.
    FeatureSwitches s{};
    s[2] = true;  // motor checker
    s[8] = true;  // RELAYBOX5
    s[10] = true; // rotation
    const auto menus = MenuVisibility(s);
    ASSERT_EQ(menus.size(), 9u);
    EXPECT_EQ(menus[1], (VisibilityAssignment{"LCDProgramCard1", false}));
    EXPECT_EQ(menus[2], (VisibilityAssignment{"MotorChecker1", true}));
    EXPECT_EQ(menus[8], (VisibilityAssignment{"RELAYBOX5", true}));
    const auto channel = ChannelWidgetVisibility(s);
    ASSERT_EQ(channel.size(), 7u);
    EXPECT_EQ(channel[3], (VisibilityAssignment{"cbBlue", false}));
    EXPECT_EQ(channel[6], (VisibilityAssignment{"rbCCW", true}));
}

TEST(LanguageSettings, DeviceLabel)
{
    // With nothing checked there is no label source. Index 2 gives the LCD card and index 7 the
    // relay box, and only index 2 with a non-empty controller such as "PROGRAMECARD" lets the
    // controller take the LCD caption.
    std::array<bool, 8> checked{};
    EXPECT_FALSE(DeviceLabelSource(checked));
    checked[2] = true;
    EXPECT_EQ(DeviceLabelSource(checked), "LCDProgramCard1");
    EXPECT_TRUE(ControllerTakesLcdCaption(checked, "PROGRAMECARD"));
    EXPECT_FALSE(ControllerTakesLcdCaption(checked, ""));
    checked[2] = false;
    checked[7] = true;
    EXPECT_EQ(DeviceLabelSource(checked), "RELAYBOX5");
    EXPECT_FALSE(ControllerTakesLcdCaption(checked, "PROGRAMECARD"));
}

TEST(LanguageSettings, ProgramFilePath)
{
    // An empty name gives an empty path and backslashes become slashes. An absolute name is still
    // joined under the folder, giving a double slash.
    EXPECT_EQ(ProgramFilePath("/opt/esc", ""), "");
    EXPECT_EQ(ProgramFilePath("/opt/esc", "pics\\a.png"), "/opt/esc/pics/a.png");
    EXPECT_EQ(ProgramFilePath("/opt/esc/", "/etc/passwd"), "/opt/esc//etc/passwd");
    EXPECT_EQ(CalculatorKey(19), "cacl19");
}

// A true first argument gives Chinese whatever the settings say, and a true second argument gives
// English even with Chinese settings. With both false, the settings' lang decides.
TEST(LanguageSettings, ChooseLanguage)
{
    CommonSettings english;
    english.lang = false;
    EXPECT_FALSE(ChooseLanguage(false, false, english));
    EXPECT_TRUE(ChooseLanguage(false, false, CommonSettings{}));
    EXPECT_TRUE(ChooseLanguage(true, false, english)); // the checked item stands
    EXPECT_FALSE(ChooseLanguage(false, true, CommonSettings{}));
}
