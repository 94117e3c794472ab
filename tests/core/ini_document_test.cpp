/*
 * Tests IniDocument in two halves: parsing from text, with the integer and bool helpers it reads
 * through, and file round trips through FromFile and Save. The file tests check the load result
 * and that a save rewrites only the lines that were written. They also check how byte-order marks
 * are skipped, and that a file which failed to load or cannot be written is left untouched.
 */
#include "core/ini_document.h"
#include "support/refused_writes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A failing ASSERT here ends only this helper, not the calling test.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Sample with CRLF lines. It holds a key before any section, a comment, a line without '=', a
// repeated key in another case, a second common section and a value that itself holds '='.
const char* const kSample =
    "stray=before any section\r\n"
    "[Common]\r\n"
    "  lang = 0  \r\n"
    "; a comment=not a key\r\n"
    "empty=\r\n"
    "hex=0x1F\r\n"
    "dollar=$1F\r\n"
    "neg=-12\r\n"
    "word=true\r\n"
    "big=99999999999\r\n"
    "no equals sign here\r\n"
    "LANG=1\r\n"
    "path=help\\help.html\r\n"
    "\r\n"
    "[common]\r\n"
    "second=ignored, the first section of a name wins\r\n"
    "[CAR_ESC H1]\r\n"
    "name = Car = fast\r\n";

TEST(IniDocument, ReadingRules)
{
    const IniDocument ini = IniDocument::FromText(kSample);
    // Section names keep their first spelling, and the second common section is not listed again.
    EXPECT_EQ(ini.SectionNames(), (QStringList{"Common", "CAR_ESC H1"}));
    // LANG=1 further down loses to the first lang.
    EXPECT_EQ(ini.ReadString("COMMON", "Lang", "x"), "0") << "case-insensitive, trimmed, first occurrence";
    EXPECT_EQ(ini.ReadString("common", "empty", "default"), "") << "present but empty is not the default";
    EXPECT_EQ(ini.ReadString("common", "missing", "default"), "default");
    EXPECT_EQ(ini.ReadString("common", "stray", "d"), "d") << "lines before the first section are ignored";
    EXPECT_EQ(ini.ReadString("common", "; a comment", "d"), "d");
    EXPECT_EQ(ini.ReadString("common", "second", "d"), "d");
    EXPECT_EQ(ini.ReadString("car_esc h1", "name", ""), "Car = fast") << "the value runs from the first '='";
    EXPECT_EQ(ini.ReadString("common", "path", ""), "help\\help.html");

    struct IntCase {
        const char* key;
        int expected;
    } const ints[] = {{"lang", 0}, {"hex", 31}, {"dollar", 7}, {"neg", -12}, {"word", 7}, {"big", 7}, {"empty", 7}, {"missing", 7}};
    for (const IntCase& c : ints)
        EXPECT_EQ(ini.ReadInteger("common", c.key, 7), c.expected) << c.key;

    // ReadBool goes through the integer: 0 is false and 31 is true.
    EXPECT_FALSE(ini.ReadBool("common", "lang", true));
    EXPECT_TRUE(ini.ReadBool("common", "hex", false));
    EXPECT_TRUE(ini.ReadBool("common", "word", true)) << "the word true is no integer: the default";
    EXPECT_FALSE(ini.ReadBool("common", "word", false));
}

TEST(IniDocument, DollarHexOnlyWhenAsked)
{
    IniDocument ini = IniDocument::FromText(kSample);
    // With dollar hex on, $1F reads as 31 instead of the default.
    ini.SetDollarHex(true);
    EXPECT_EQ(ini.ReadInteger("common", "dollar", 7), 31);
}

TEST(IniDocument, LineEndsOfEveryKind)
{
    // A lone CR, an LF and a CRLF each end a line, and the last line needs no ending.
    const IniDocument ini = IniDocument::FromText("[a]\rx=1\ny=2\r\nz=3");
    EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1);
    EXPECT_EQ(ini.ReadInteger("a", "y", 0), 2);
    EXPECT_EQ(ini.ReadInteger("a", "z", 0), 3);
}

// Values must fit a 32-bit int. Hex up to 0xFFFFFFFF keeps its bit pattern, so it reads -1, while
// 0x100000000 and 2147483648 are refused. The dollar form is no integer here.
TEST(ParseIniInteger, Forms)
{
    struct Case {
        const char* text;
        std::optional<int> expected;
    } const cases[] = {
        {"0", 0}, {"7", 7}, {"+7", 7}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt}, {"0X10", 16}, {"0xFFFFFFFF", -1}, {"0x100000000", std::nullopt},
        {"0x", std::nullopt},
        // Far beyond an int: refused without ever forming the negative 64-bit value.
        {"-9223372036854775808", std::nullopt}, {"-18446744073709551615", std::nullopt},
        {"-2147483649", std::nullopt}, {"-0x80000000", INT32_MIN}, {"1.5", std::nullopt}, {"12a", std::nullopt}, {"", std::nullopt}, {"$10", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.expected) << c.text;
}

TEST(ParseBoolText, NumbersAndWords)
{
    // Words match in any case and any nonzero number is true; other text or an empty string gives
    // no value.
    EXPECT_EQ(ParseBoolText("TRUE"), true);
    EXPECT_EQ(ParseBoolText("False"), false);
    EXPECT_EQ(ParseBoolText("0"), false);
    EXPECT_EQ(ParseBoolText("2"), true);
    EXPECT_EQ(ParseBoolText("yes"), std::nullopt);
    EXPECT_EQ(ParseBoolText(""), std::nullopt);
}

class IniFileTest : public ::testing::Test {
protected:
    // QTemporaryDir removes itself and its files when the fixture is destroyed.
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(name); }
};

// After loading a file that starts with a byte-order mark, three writes and a save must change
// only the affected lines.
TEST_F(IniFileTest, SaveChangesOnlyTheWrittenLines)
{
    const QString path = Path("lang.ini");
    const QByteArray original =
        "\xEF\xBB\xBF; header comment\r\n"
        "[common]\r\n"
        "lang=1\r\n"
        "chsTitle=\xE6\xB5\x8B\xE8\xAF\x95\r\n"
        "odd line without equals\r\n"
        "\r\n"
        "[Model A]\r\n"
        "demo = true\r\n";
    WriteAll(path, original);
    IniDocument ini = IniDocument::FromFile(path);
    ASSERT_EQ(ini.GetLoadResult(), IniDocument::LoadResult::Loaded);
    EXPECT_EQ(ini.ReadString("common", "chsTitle", ""), QString::fromUtf8("\xE6\xB5\x8B\xE8\xAF\x95"));

    ini.WriteBool("common", "LANG", false);  // existing key keeps its spelling
    ini.WriteString("common", "cacl1", "2300"); // new key goes after the section's last line
    ini.WriteString("new section", "k", "v\r\n[evil]\nx=1"); // a value stays one line
    ASSERT_TRUE(ini.Save());

    // cacl1 lands after the last text line of common, before its blank line, and the new section
    // follows a blank line at the end. The CRLF and the LF in the value each became one space.
    const QByteArray expected =
        "; header comment\r\n"
        "[common]\r\n"
        "lang=0\r\n"
        "chsTitle=\xE6\xB5\x8B\xE8\xAF\x95\r\n"
        "odd line without equals\r\n"
        "cacl1=2300\r\n"
        "\r\n"
        "[Model A]\r\n"
        "demo = true\r\n"
        "\r\n"
        "[new section]\r\n"
        "k=v [evil] x=1\r\n";
    EXPECT_EQ(ReadAll(path), expected) << "no byte-order mark, every other line as it was";
    const IniDocument reread = IniDocument::FromFile(path);
    EXPECT_FALSE(reread.ReadBool("common", "lang", true));
    EXPECT_EQ(reread.ReadString("new section", "k", ""), "v [evil] x=1");
    // The flattened value made no evil section.
    EXPECT_FALSE(reread.HasKey("evil", "x"));
}

// A tool that puts a mark in front of a file that had one leaves two: the
// file reads as it was meant, and a value written to it is there after a save
// and a load (a second mark kept as a character would hide "[common]", the
// write would go to a second one at the end, and the next load, skipping the
// mark again, would find the first one).
TEST_F(IniFileTest, EveryLeadingByteOrderMarkIsSkippedAndASaveKeepsTheWrite)
{
    for (const QByteArray& marks : {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF")}) {
        const QString path = Path("lang.ini");
        WriteAll(path, marks + "[common]\r\nlang=1\r\n");
        IniDocument ini = IniDocument::FromFile(path);
        ASSERT_EQ(ini.GetLoadResult(), IniDocument::LoadResult::Loaded);
        // All the marks are skipped, so the first section is common rather than a name with a mark
        // in front.
        EXPECT_EQ(ini.SectionNames(), QStringList{QStringLiteral("common")});
        EXPECT_TRUE(ini.ReadBool("common", "lang", false));
        ini.WriteBool("common", "lang", false);
        ASSERT_TRUE(ini.Save());
        // The saved file carries no mark at all.
        EXPECT_EQ(ReadAll(path), "[common]\r\nlang=0\r\n");
        EXPECT_FALSE(IniDocument::FromFile(path).ReadBool("common", "lang", true)) << marks.size() / 3 << " marks";
    }
    // A mark further on is a character of its line.
    const IniDocument inner = IniDocument::FromBytes("[common]\n\xEF\xBB\xBFlang=0\n");
    // Here the mark starts the key name, so no key named lang exists.
    EXPECT_FALSE(inner.HasKey("common", "lang"));
}

TEST_F(IniFileTest, UnchangedDocumentSavesByteIdentical)
{
    const QString path = Path("same.ini");
    // LF line ends, spaces around '=' and a missing final newline must all survive a save with no
    // writes.
    const QByteArray original = "[a]\nx=1\n\n[b]\ny = 2\nno newline at end";
    WriteAll(path, original);
    ASSERT_TRUE(IniDocument::FromFile(path).Save());
    EXPECT_EQ(ReadAll(path), original);
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndSaveCreatesIt)
{
    const QString path = Path("absent.ini");
    IniDocument ini = IniDocument::FromFile(path);
    // A missing file is Missing, not Failed, so a save may create it.
    EXPECT_EQ(ini.GetLoadResult(), IniDocument::LoadResult::Missing);
    EXPECT_TRUE(ini.SectionNames().isEmpty());
    EXPECT_EQ(ini.ReadInteger("common", "lang", 1), 1);
    ini.WriteBool("common", "lang", true);
    ASSERT_TRUE(ini.Save());
    // The new file uses LF line ends and writes true as 1.
    EXPECT_EQ(ReadAll(path), "[common]\nlang=1\n");
}

TEST_F(IniFileTest, FileThatIsNotUtf8IsReadButNeverSavedOver)
{
    // Each holds bytes that do not decode as UTF-8, with or without a mark in front.
    const QByteArray originals[] = {
        "[common]\nlang=0\nname=caf\xE9\n",     // Latin-1
        "[common]\nlang=0\nname=\xE4\xBD",       // ends inside a character
        "\xEF\xBB\xBF[common]\nlang=0\nname=\xC4", // the same after a byte-order mark
        "[common]\nlang=0\nname=\xF0\x9F\x98",
    };
    for (const QByteArray& original : originals) {
        const QString path = Path("lang.ini");
        WriteAll(path, original);
        IniDocument ini = IniDocument::FromFile(path);
        EXPECT_EQ(ini.GetLoadResult(), IniDocument::LoadResult::Failed) << original.toHex().toStdString();
        EXPECT_EQ(ini.ReadInteger("common", "lang", 5), 0) << "what could be decoded is still read";
        ini.WriteBool("common", "lang", true);
        // The save is refused, so the bytes the load could not decode are never replaced.
        EXPECT_FALSE(ini.Save());
        EXPECT_EQ(ReadAll(path), original);
    }
}

TEST_F(IniFileTest, UnreadableFileIsNeverSavedOver)
{
    const QString path = Path("adir.ini");
    ASSERT_TRUE(QDir(dir.path()).mkdir("adir.ini")); // exists, cannot be read as a file
    IniDocument ini = IniDocument::FromFile(path);
    // Not Missing, since the path exists, and the save is refused.
    EXPECT_EQ(ini.GetLoadResult(), IniDocument::LoadResult::Failed);
    EXPECT_FALSE(ini.Save());
}

TEST_F(IniFileTest, FailedWriteLeavesTheFileAsItWas)
{
    const QString path = Path("lang.ini");
    WriteAll(path, "[common]\nlang=1\n");
    IniDocument ini = IniDocument::FromFile(path);
    ini.WriteBool("common", "lang", false);
    bool saved = true;
    {
        // The guard lives only in this scope, so ReadAll below reads the file normally.
        const support::RefusedWrites refused;
        saved = ini.Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), "[common]\nlang=1\n");
    // Hidden files count too, so a leftover dot-named file from the failed save would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lang.ini"}) << "nothing left behind";
}

} // namespace
