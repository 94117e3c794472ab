#include "pages/help_sources.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Help files come from many editors: the byte-order mark decides, then
// UTF-8 when the bytes are UTF-8, else the Chinese code page. The expected
// GB18030 and UTF-16 bytes were written down with another encoder.
TEST(HelpSources, HelpTextsDecodeByMarkUtf8OrGb18030)
{
    const struct {
        QByteArray bytes;
        const char* text; // UTF-8
    } cases[] = {
        {QByteArray::fromHex("efbbbf") + "plain", "plain"},
        {QByteArray::fromHex("efbbbfefbbbf") + "plain", "plain"},   // every leading mark, not only the first
        {QByteArray::fromHex("fffefffe2d4e4100"), "中A"},      // UTF-16LE, two marks
        {QByteArray::fromHex("fffe2d4e4100"), "中A"},          // UTF-16LE with its mark
        {QByteArray::fromHex("e4b8ad"), "中"},                 // UTF-8 without a mark
        {QByteArray::fromHex("b0ef41"), "帮A"},                // GB18030
        {QByteArray::fromHex("b0ef41ff42"), "帮A"},            // a byte that is no GB18030 ends the text
        {QByteArray::fromHex("b0"), ""},                       // a character cut short
        // A text that ends inside a UTF-8 character is no UTF-8 text.
        {QByteArray::fromHex("616263c4"), "abc"},               // GB18030 too ends at the cut
        {QByteArray::fromHex("e5a5bdc4"), "濂侥"},              // "好" and a cut byte: whole in GB18030
        {QByteArray(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeHelpText(c.bytes), QString::fromUtf8(c.text)) << c.bytes.toHex().toStdString();
}

// The size limit never cuts a UTF-8 help file inside a character, which
// would turn it into GB18030.
TEST(HelpSources, ALongFileIsReadUpToTheLimitInWholeCharacters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ab\xE4\xB8\xAD" "cd\xF0\x9F\x98\x80");
    file.close();
    const struct {
        qint64 limit;
        const char* text;
    } cases[] = {{2, "ab"}, {3, "ab中"}, {4, "ab中"}, {5, "ab中"}, {7, "ab中cd"}, {8, "ab中cd😀"}, {100, "ab中cd😀"}};
    for (const auto& c : cases)
        EXPECT_EQ(DecodeHelpText(ReadHelpBytes(path, c.limit)), QString::fromUtf8(c.text)) << c.limit;
}

TEST(HelpSources, TextFileLinesEachEndInALineBreak)
{
    EXPECT_EQ(HelpTextFileContents("a\r\nb\rc\nd"), QStringLiteral("a\nb\nc\nd\n"));
    EXPECT_EQ(HelpTextFileContents("a\n\nb\n"), QStringLiteral("a\n\nb\n"));
    EXPECT_EQ(HelpTextFileContents(""), QString());
}

TEST(HelpSources, PagesNamingAGbCharsetAreReadAsSuch)
{
    // "\xb0\xef" is valid as neither UTF-8 nor Latin-1 text of the page.
    const QByteArray head = "<meta charset=\"GB2312\">";
    EXPECT_EQ(DecodeHelpPage(head + QByteArray::fromHex("b0ef")), QString::fromLatin1(head) + QString::fromUtf8("帮"));
    // Without the charset a UTF-8 page stays UTF-8.
    EXPECT_EQ(DecodeHelpPage(QByteArray::fromHex("e4b8ad")), QString::fromUtf8("中"));
}

TEST(HelpSources, IdentityTextsCannotLeaveTheFolder)
{
    const struct {
        std::string identity;
        const char* part;
    } cases[] = {
        {"CAR_ESC", "CAR_ESC"}, {"../../etc", "etc"}, {"a/b\\c", "abc"}, {"....", ""}, {"...", ""}, {".", ""},
        {"V1.2", "V1.2"},       {"x..y", "xy"},       {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNamePart(c.identity), QString::fromUtf8(c.part)) << c.identity;
    // Nor two of them side by side in a page name, nor a mark one of them
    // brings in: it is never replaced in turn.
    const struct {
        const char* folder;
        const char* entry;
        HelpIdentity identity;
        const char* fullName;
    } pages[] = {
        {"/p/", "[E][H]/x.htm", {".", ".", ""}, "/p/help//x.htm"},
        {"/p/", "[E]/index.htm", {".[H]", ".[F]", ""}, "/p/help/.[H]/index.htm"},
        {"/p/", "[F][H][E].htm", {"[H]", "[F]", "[E]"}, "/p/help/[E][F][H].htm"},
        {"/p[E]/", "[E].htm", {"ESC", "", ""}, "/p[E]/help/ESC.htm"}, // the folder holds no marks
    };
    for (const auto& c : pages)
        EXPECT_EQ(ResolveHelpEntry(QString::fromLatin1(c.folder), QString::fromLatin1(c.entry), c.identity).fullName,
                  QString::fromLatin1(c.fullName))
            << c.entry;
}

TEST(HelpSources, EntriesResolveUnderTheHelpFolder)
{
    const HelpIdentity id{"ESC", "HW", "FW"};
    const struct {
        const char* entry;
        HelpFileKind kind;
        const char* fullName;
    } cases[] = {
        {"a.png", HelpFileKind::Picture, "/p/help/a.png"},
        {"dir\\b.jpg", HelpFileKind::Picture, "/p/help/dir/b.jpg"},
        {"c.gif", HelpFileKind::Picture, "/p/help/c.gif"},
        {"d.PNG", HelpFileKind::Text, "/p/help/d.PNG"},
        {"[E]_[H]_[F]_[E].html", HelpFileKind::Page, "/p/help/ESC_HW_FW_ESC.html"},
        {"[E].htm", HelpFileKind::Page, "/p/help/ESC.htm"},
        {"[E].txt", HelpFileKind::Text, "/p/help/[E].txt"},
        {"readme", HelpFileKind::Text, "/p/help/readme"},
    };
    for (const auto& c : cases) {
        const HelpFile file = ResolveHelpEntry(QStringLiteral("/p/"), QString::fromLatin1(c.entry), id);
        EXPECT_EQ(file.kind, c.kind) << c.entry;
        EXPECT_EQ(file.fullName, QString::fromLatin1(c.fullName)) << c.entry;
    }
}

} // namespace
