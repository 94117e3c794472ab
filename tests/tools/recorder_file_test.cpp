#include "core/ini_document.h"
#include "core/utf8_text.h"
#include "support/shipped_data.h"
#include "tools/recorder_file.h"
#include "tools/recorder_file_reader.h"

#include <QFile>
#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

RecorderFile FromText(const char* text) { return RecorderFileFrom(IniDocument::FromText(QString::fromUtf8(text))); }

std::vector<std::array<QString, 3>> Rows(const RecorderFile& file)
{
    std::vector<std::array<QString, 3>> rows;
    for (int64_t i = 0; i < file.rows.size(); ++i) {
        const SampleTexts r = file.rows.Texts(i);
        rows.push_back({r.rpm, r.voltage, r.current});
    }
    return rows;
}

SAMPLE Sample(int32_t rpm, float voltage, float current) { return {rpm, voltage, current}; }

using RowList = std::vector<std::array<QString, 3>>;

TEST(RecorderFile, LoadsRowsAndSummaryTexts)
{
    const RecorderFile file = FromText("[setup]\ncount=3\nrpm1=1000\nvoltage1=12.5\ncurrent1=3\n"
                                       "rpm2=2000\nvoltage2=12\ncurrent2=4\nrpmavg=1500\nrpmmin=as stored\n"
                                       "voltagemax=12.50\ncurrentavg=3.5\n");
    EXPECT_EQ(Rows(file), (RowList{{"1000", "12.50", "3.00"}, {"2000", "12.00", "4.00"}}));
    EXPECT_EQ(file.summary[0][0], QStringLiteral("1500"));
    EXPECT_EQ(file.summary[0][2], QStringLiteral("as stored"));
    EXPECT_EQ(file.summary[1][1], QStringLiteral("12.50"));
    EXPECT_EQ(file.summary[2][0], QStringLiteral("3.5"));
    EXPECT_EQ(file.summary[2][2], QString()); // missing: empty
}

TEST(RecorderFile, MalformedFilesLoadWhatIsValid)
{
    const struct {
        const char* text;
        RowList rows;
    } cases[] = {
        {"[setup]\nrpm1=5\n", {}},                 // no count: the heading row only
        {"[setup]\ncount=-5\nrpm1=5\n", {}},
        {"[setup]\ncount=x\n", {}},
        {"[other]\ncount=3\n", {}},
        {"not an ini text at all", {}},
        {"[setup]\ncount=3\nrpm1=5\n", {{"5", "0.00", "0.00"}, {"0", "0.00", "0.00"}}}, // truncated
        {"[setup]\ncount=2\nrpm1=99999999999\nvoltage1=1e39\ncurrent1=abc\n", {{"0", "0.00", "0.00"}}},
        // Cells saved empty load as a sample of 0.
        {"[setup]\ncount=2\nrpm1=\nvoltage1=\ncurrent1=-0.005\n", {{"0", "0.00", "-0.01"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(FromText(c.text)), c.rows) << c.text;
}

// A count beyond the rows a file holds: the rows past its last row key are
// samples of 0, and only the rows written cost memory.
TEST(RecorderFile, ACountBeyondTheRowsGivesDefaultRows)
{
    const RecorderFile file = FromText("[setup]\ncount=200001\nrpm1=5\nvoltage1=1.5\nrpm70000=7\ncurrent199999=2.25\n");
    ASSERT_EQ(file.rows.size(), 200000);
    EXPECT_EQ(file.notKept, 0);
    const std::pair<int64_t, SampleTexts> expected[] = {
        {0, {"5", "1.50", "0.00"}},       {1, {"0", "0.00", "0.00"}},       {69999, {"7", "0.00", "0.00"}},
        {150000, {"0", "0.00", "0.00"}},  {199998, {"0", "0.00", "2.25"}}, {199999, {"0", "0.00", "0.00"}},
    };
    for (const auto& [row, texts] : expected) {
        const SampleTexts t = file.rows.Texts(row);
        EXPECT_EQ((std::array{t.rpm, t.voltage, t.current}), (std::array{texts.rpm, texts.voltage, texts.current})) << row;
    }
    EXPECT_LE(file.rows.HeldRows(), 3 * 4096) << "only the chunks of written rows are held";
}

// Beyond the bound the table keeps its first samples and counts the rest.
TEST(RecorderFile, ACountBeyondTheBoundKeepsTheFirstSamples)
{
    const RecorderFile huge = FromText("[setup]\ncount=2000000000\nrpm10000000=3\nrpm10000001=4\n");
    EXPECT_EQ(huge.rows.size(), kMaxRecorderSamples);
    EXPECT_EQ(huge.notKept, 2'000'000'000 - 1 - kMaxRecorderSamples);
    EXPECT_EQ(huge.rows.Text(kMaxRecorderSamples - 1, Quantity::Rpm), QStringLiteral("3"));

    const QByteArray text = "[setup]\ncount=6\nrpm1=1\nrpm2=2\nrpm3=3\nrpm4=4\nrpm5=5\n";
    const RecorderFile firstThree = RecorderFileFromBytes(text, 3);
    EXPECT_EQ(Rows(firstThree), (RowList{{"1", "0.00", "0.00"}, {"2", "0.00", "0.00"}, {"3", "0.00", "0.00"}}));
    EXPECT_EQ(firstThree.notKept, 2);
    EXPECT_EQ(Rows(RecorderFileFrom(IniDocument::FromText(QString::fromLatin1(text)), 3)), Rows(firstThree));
}

TEST(RecorderFile, SaveThenLoadIsIdentical)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("\xEF\xBB\xBF[setup]\r\nrpm7=7\r\n[elsewhere]\r\nx=1\r\n");
    }
    RecorderFile file;
    // An empty row, as the form's rows are, then two samples.
    file.rows = RecorderRows::Blank(2);
    file.rows.Append(Sample(1000, 12.5f, 3.0f));
    file.rows.Append(Sample(2000, 11.75f, 4.25f));
    file.summary[0] = {"1500", "2000", "1000"};
    file.summary[1] = {"12.13", "12.50", "11.75"};
    file.summary[2] = {"3.63", "4.25", "3.00"};
    ASSERT_TRUE(SaveRecorderFile(file.rows, file.summary, path));

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("[setup]\r\ncount=4\r\nrpm1=\r\nvoltage1=\r\ncurrent1=\r\nrpm2=1000\r\nvoltage2=12.50\r\n"));
    EXPECT_TRUE(bytes.endsWith("currentmax=4.25\r\ncurrentmin=3.00\r\n"));
    EXPECT_FALSE(bytes.contains("rpm7")) << "a fresh file, nothing of the old one";
    EXPECT_FALSE(bytes.contains("elsewhere"));

    const auto loaded = LoadRecorderFile(path);
    ASSERT_TRUE(loaded);
    // The row saved empty loads as a sample of 0.
    EXPECT_EQ(Rows(*loaded), (RowList{{"0", "0.00", "0.00"}, {"1000", "12.50", "3.00"}, {"2000", "11.75", "4.25"}}));
    EXPECT_EQ(loaded->summary, file.summary);
}

TEST(RecorderFile, AHundredRowTableAndUnreadableFiles)
{
    RecorderFile file;
    file.rows = RecorderRows::Blank(99);
    const QString text = RecorderFileText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\ncount=100\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nrpm99=\r\nvoltage99=\r\ncurrent99=\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("rpm100")));

    QTemporaryDir dir;
    const QString latin1 = dir.filePath(QStringLiteral("latin1.txt"));
    QFile f(latin1);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[setup]\ncount=2\nrpm1=5\nrpmavg=\xE9\xE9\n");
    f.close();
    // A text that is not UTF-8 is no ini text: an empty table.
    const auto notText = LoadRecorderFile(latin1);
    ASSERT_TRUE(notText);
    EXPECT_TRUE(notText->rows.empty());
    EXPECT_EQ(notText->summary, SummaryTexts());
    EXPECT_FALSE(LoadRecorderFile(dir.filePath(QStringLiteral("missing.txt"))));
}

// The streamed read gives the table of the whole text read by the ini rules,
// in whatever pieces the file comes.
TEST(RecorderFile, StreamedReadFollowsTheIniRules)
{
    const char* const texts[] = {
        "\xEF\xBB\xBF[setup]\r\ncount=3\r\nrpm1=1000\r\nvoltage1=12.5\r\nrpm2=2000\r\ncurrent2=4\r\nrpmavg=1500\r\n",
        "[setup]\rcount=2\rrpm1=7\r\n\nvoltage1=1.5",                         // CR alone, no last line end
        "  [ SETUP ]  \n  Count = 2 \n RPM1 = 12 \n;rpm1=99\nVoltage1=3\n",  // case, blanks, comments
        "[setup]\ncount=2\nrpm1=1\nrpm1=2\nvoltage1\n[other]\nvoltage1=5\n[setup]\ncurrent1=9\n", // first wins
        "rpm1=5\n[other]\ncount=9\n[setup]\nrpm01=4\nrpm1=3\nrpmavg=x\ncount=0x3\n",  // rows after count
        "[\u017Fetup]\ncount=2\n\u212A=1\nrpm1=8\n",              // names that fold to ASCII
        "[setup]\ncount=70000\nrpm65535=1\nrpm65536=2\ncurrentmin=\xE4\xBD\xA0\n",
        "[setup]\nrpm9=1\nvoltage3=2.5\ncount=5\nrpm4=4\nrpm10000001=5\nrpm010=6\n",   // rows past the count, count last
        "[setup]\ncount=3\nvoltage1=123456789.125\ncurrent1=1e30\nvoltage2=-0.001\ncurrent2= 7 \n", // long texts
        "[setup]\ncount=2\nrpm1=5\xE4\xBD",                              // cut inside a character
        "[set",
        "\xEF\xBB",
        "\xEF\xBB\xBF\xEF\xBB\xBF[setup]\ncount=2\nrpm1=9\n",                    // two marks
        "\xEF\xBB\xBF\xEF\xBB",                                                 // cut inside the second
        "",
    };
    for (const char* text : texts) {
        const QByteArray bytes(text);
        QByteArray decoded = bytes;
        while (decoded.startsWith("\xEF\xBB\xBF"))
            decoded.remove(0, 3);
        const std::optional<QString> utf8 = DecodeUtf8(decoded);
        const RecorderFile expected = utf8 ? RecorderFileFrom(IniDocument::FromText(*utf8)) : RecorderFile();
        const RecorderFile whole = RecorderFileFromBytes(bytes);
        EXPECT_EQ(Rows(whole), Rows(expected)) << text;
        EXPECT_EQ(whole.summary, expected.summary) << text;
        RecorderFileReader reader;
        for (const char c : bytes)
            reader.Feed(QByteArrayView(&c, 1));
        const RecorderFile byBytes = reader.Finish();
        EXPECT_EQ(Rows(byBytes), Rows(expected)) << text;
        EXPECT_EQ(byBytes.summary, expected.summary) << text;
    }
    EXPECT_EQ(Rows(RecorderFileFromBytes("[setup]\ncount=2\nrpm1=5\n")), (RowList{{"5", "0.00", "0.00"}}));
    EXPECT_EQ(Rows(RecorderFileFromBytes("\xEF\xBB\xBF\xEF\xBB\xBF[setup]\ncount=2\nrpm1=5\n")), (RowList{{"5", "0.00", "0.00"}}));
    EXPECT_EQ(Rows(RecorderFileFromBytes("[setup]\ncount=2\nrpm1=5\n;\xFF\n")), RowList{}) << "not UTF-8";
    EXPECT_EQ(Rows(RecorderFileFromBytes("[setup]\ncount=2\nrpm1=5\n;\xE4\xBD")), RowList{}) << "ends inside a character";
}

// A file read from disk comes in pieces of 1 MB: a character split between
// two pieces is whole, a file that ends inside one is no text, wherever the
// pieces end.
TEST(RecorderFile, FileCutInsideACharacterGivesAnEmptyTable)
{
    constexpr qsizetype kPiece = 1 << 20;
    const QByteArray head = "[setup]\r\ncount=2\r\nrpm1=5\r\n;";
    const struct {
        qsizetype before; // bytes before the last character's first byte
        QByteArray tail;
        bool text;
    } cases[] = {
        {kPiece - 1, "\xE4", false},               // the first piece ends with the cut
        {kPiece - 1, "\xE4\xB8", false},          // the cut character spans the pieces
        {kPiece - 2, "\xF0\x9F\x98", false},
        {kPiece - 1, "\xE4\xB8\xAD\r\n", true},  // a whole character spans them
        {kPiece - 1, "\xE4\xB8\xAD", true},
        {head.size(), "\xE4\xB8", false},         // a short file
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.txt"));
    for (const auto& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head + QByteArray(c.before - head.size(), 'x') + c.tail);
        f.close();
        const auto file = LoadRecorderFile(path);
        ASSERT_TRUE(file);
        const RowList expected = c.text ? RowList{{"5", "0.00", "0.00"}} : RowList{};
        EXPECT_EQ(Rows(*file), expected) << c.before << " " << c.tail.toHex().toStdString();
    }
}

// The sample beside the program: its summary is the statistics of its rows.
TEST(RecorderFile, ShippedSampleIsConsistent)
{
    const QString path = ShippedDataPath(QStringLiteral("recorder_sample.txt"));
    const auto file = LoadRecorderFile(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->rows.size(), 40);
    RecorderStatistics stats;
    for (int64_t i = 0; i < file->rows.size(); ++i) {
        const SampleTexts row = file->rows.Texts(i);
        stats.Add({row.rpm.toInt(), row.voltage.toFloat(), row.current.toFloat()});
    }
    EXPECT_EQ(stats.Texts(), file->summary);
}

} // namespace
