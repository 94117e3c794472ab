/*
 * Tests the text layer of the main window. LangKey reads an eng- or chs-prefixed key from the
 * common section, and AllWindowTextAssignments builds the ordered list of texts to set on named
 * controls. Later entries for the same control and part replace earlier ones, so the helper Final
 * takes the last match. The tests compare final texts, the order of reading and the table of
 * prefixed rows.
 */
#include "core/ini_document.h"
#include "app/lang_key.h"
#include "app/window_texts.h"

#include <gtest/gtest.h>

namespace {

QString Final(const std::vector<TextAssignment>& list, const char* name, TextPart part = TextPart::Text)
{
    const TextAssignment* a = FinalAssignment(list, QString::fromLatin1(name), part);
    return a ? a->text : QStringLiteral("<none>");
}

// Both language arguments get the same flag here, with a fixed version and database string;
// OrderOfReading passes them apart.
std::vector<TextAssignment> TextsOf(const QString& ini, bool chinese, bool autoConnect = true)
{
    return AllWindowTextAssignments(IniDocument::FromText(ini), chinese, chinese, autoConnect, "V2.0.1",
                                    "2014-03-20");
}

} // namespace

TEST(LangKey, PrefixAndRead)
{
    const IniDocument ini = IniDocument::FromText(
        "[common]\nchssetting_succ=好\nengsetting_succ=Done\nengEmpty=\n[other]\nengMissing=x\n");
    struct Case {
        bool chinese;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {false, "setting_succ", "Done"},
        {true, "setting_succ", "好"},
        {false, "Empty", ""},         // present but empty: not the default
        {true, "Empty", "default"},   // only the English key exists
        {false, "Missing", "default"}, // only "common" is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LangKey(ini, c.chinese, c.key, "default"), QString::fromUtf8(c.expected));
    }
    // The two-argument form only builds the key name from the prefix.
    EXPECT_EQ(LangKey(false, "setting_succ"), "engsetting_succ");
    EXPECT_EQ(LangKey(true, "setting_succ"), "chssetting_succ");
}

// Each control's final text from an empty file, compared for both languages; rows with one default
// give the same text twice.
TEST(WindowTexts, EmptyFileGivesTheDefaultsOfEachLanguage)
{
    struct Case {
        const char* control;
        TextPart part;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"tabLabel1", TextPart::Text, "About", "关于"},
        {"Label3", TextPart::Text, "Info", "状态信息"},
        {"lbLabel3", TextPart::Text, "Info", "状态信息"},
        {"btnUpgrade2", TextPart::Text, "Upgrade", "升级"},
        {"English1", TextPart::Text, "&English", "&English"},
        {"Chinese1", TextPart::Text, "Simplified Chinese(&C)", "Simplified Chinese(&C)"},
        {"Version1", TextPart::Text, "Suppor Version", "支持版本"},
        {"calcTextBox16", TextPart::CaptionPart, "Should Set Governor Area", "查图对应定速范围"},
        {"calcTextBox17", TextPart::CaptionPart, "Should Set Throttle Value", "查图对应油门点"},
        // LangKey texts: one default for both languages.
        {"RELAYBOX2", TextPart::Text, "RELAYBOX UART->ESC", "RELAYBOX UART->ESC"},
        {"lblTH", TextPart::Text, "油门值", "油门值"},
        {"cbChannel3", TextPart::Text, "Channel 3", "Channel 3"},
        {"rbChannel8", TextPart::Text, "Channel 8", "Channel 8"},
        {"tabLabel11", TextPart::Text, "Basic", "Basic"},
        // The English "Read"/"Write" are replaced by the LangKey reads after them.
        {"btnRead", TextPart::Text, "读取通道", "读取通道"},
        {"btnWrite", TextPart::Text, "写入通道", "写入通道"},
        {"btnConnect", TextPart::Text, "DisConnect", "DisConnect"},
        {kMainWindowName, TextPart::WindowTitle,
         "Velmor ESC System V1.0 V2.0.1      Database: 03-20-2014(MM-DD-YY)",
         "Velmor ESC System V1.0 V2.0.1      Database: 2014-03-20"},
    };
    // Built from an empty file, so every final text is a built-in default.
    const auto english = TextsOf("", false);
    const auto chinese = TextsOf("", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(Final(english, c.control, c.part), QString::fromUtf8(c.english));
        EXPECT_EQ(Final(chinese, c.control, c.part), QString::fromUtf8(c.chinese));
    }
}

TEST(WindowTexts, FileTextsAndTheSecondReadStands)
{
    const QString ini = QStringLiteral(
        "[common]\n"
        "engRead=Read it\nengWrite=Write it\n"
        "chsTabAbout=\n"              // present and empty: shown empty
        "engTabAbout=About us\n"
        "chsChannel3=通道三\n"
        "engReadChannel=Fetch\n"
        "chsConnect=连接\n"
        "engTitle=Workbench\n");
    const auto english = TextsOf(ini, false);
    EXPECT_EQ(Final(english, "tabLabel1"), "About us");
    // engReadChannel is read after engRead, so Fetch replaces Read it.
    EXPECT_EQ(Final(english, "btnRead"), "Fetch");
    // "engRead" was read, then replaced by the one default of "WriteChannel".
    EXPECT_EQ(Final(english, "btnWrite"), QString::fromUtf8("写入通道"));
    EXPECT_EQ(Final(english, "cbChannel3"), "Channel 3");
    // Workbench, a space, the version and two spaces make up the first 18 characters.
    EXPECT_EQ(Final(english, kMainWindowName, TextPart::WindowTitle).left(18), "Workbench V2.0.1  ");

    // Chinese run with autoConnect false, in which btnConnect shows the file's chsConnect.
    const auto chinese = TextsOf(ini, true, false);
    EXPECT_EQ(Final(chinese, "tabLabel1"), "");
    EXPECT_EQ(Final(chinese, "cbChannel3"), QString::fromUtf8("通道三"));
    // The radio button shares the check box's chsChannel3 text.
    EXPECT_EQ(Final(chinese, "rbChannel3"), QString::fromUtf8("通道三"));
    EXPECT_EQ(Final(chinese, "btnConnect"), QString::fromUtf8("连接"));
    // Chinese reads no "Read"/"Write" key at all.
    int readAssignments = 0;
    for (const TextAssignment& a : chinese)
        readAssignments += a.objectName == "btnRead";
    EXPECT_EQ(readAssignments, 1);
    // A missing "chsTitle" gives the English default title.
    EXPECT_TRUE(Final(chinese, kMainWindowName, TextPart::WindowTitle).startsWith("Velmor ESC System V1.0 "));
}

TEST(WindowTexts, OrderOfReading)
{
    const auto list = TextsOf("[common]\nchsRELAYBOX1=盒\nengRELAYBOX1=Box\n", true);
    ASSERT_GE(list.size(), 6u);
    // The five box captions come first, here read before the language was
    // chosen, then the title, ...
    const auto firstRun = AllWindowTextAssignments(
        IniDocument::FromText("[common]\nchsRELAYBOX1=盒\nengRELAYBOX1=Box\n"), false, true, true, "", "");
    // With the flags false then true, the caption is still the eng text, while the list built with
    // true twice starts with the chs one.
    EXPECT_EQ(firstRun[0].objectName, "RELAYBOX1");
    EXPECT_EQ(firstRun[0].text, "Box");
    EXPECT_EQ(list[0].text, QString::fromUtf8("盒"));
    EXPECT_EQ(list[5].part, TextPart::WindowTitle);
    // ... the channel check boxes before the radio buttons, the connect button last.
    auto at = [&](const char* name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].objectName == name)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(at("cbChannel8"), at("rbChannel1"));
    EXPECT_LT(at("calcLabel16"), at("lblTH"));
    EXPECT_EQ(list.back().objectName, "btnConnect");
}

// Every row names at least one control and has an English default; the Chinese default is null
// exactly for the Read and Write rows.
TEST(WindowTexts, EveryPrefixedRowHasBothDefaultsExceptTheEnglishOnlyButtons)
{
    for (const PrefixedTextRow& row : PrefixedTextRows()) {
        SCOPED_TRACE(row.role);
        EXPECT_FALSE(row.controls.empty());
        EXPECT_NE(row.english, nullptr);
        const bool englishOnly = QString::fromLatin1(row.role) == "Read" || QString::fromLatin1(row.role) == "Write";
        EXPECT_EQ(row.chinese == nullptr, englishOnly);
    }
}
