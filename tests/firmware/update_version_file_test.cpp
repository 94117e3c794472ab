// The version file: reading the local and the server copy, and which
// version counts as newer.
#include "firmware/update_version_file.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given inner XML in one Software and one Database element, so each case spells out only
// the child elements it varies.
QByteArray Xml(const char* software, const char* database)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<update><Software>") + software +
           "</Software><Database>" + database + "</Database></update>";
}

// The order is by UTF-8 bytes from the left, not by numbers. "1.0.10" comes before "1.0.9" because
// at the fifth byte '1' is below '9'. A text that is a prefix of the other sorts first, equal
// texts are not less, and 'V' (0x56) sorts before 'v' (0x76).
TEST(VersionLess, ComparesBytesFromTheLeft)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"1.0.9", "1.0.10", false}, // '9' > '1': text order, not numeric
        {"1.0.10", "1.0.9", true},
        {"1.0", "1.0.1", true},     // a prefix sorts first
        {"1.0.1", "1.0", false},
        {"2014-03-20", "2014-03-20", false},
        {"", "", false},
        {"", "1", true},
        {"V1", "v1", true},         // case counts
        {"1.0\xC3\xA9", "1.0z", false}, // UTF-8 bytes above 0x7F sort after ASCII
    };
    // Decoding from UTF-8 matters for the last case: its first differing byte is 0xC3, which is
    // above 'z' (0x7A), so the result is not less.
    for (const Case& c : cases)
        EXPECT_EQ(VersionLess(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.less) << c.a << " < " << c.b;
}

// Version codes count only when both elements carry one, and a code may be decimal with blanks
// around it or hex with "$" or "0x": "$6D" is 109 and "0x10" is 16. A code that is not an integer
// is a fault, and both versions stay empty. A missing Database version is also a fault, but the
// Software version read before it is kept. Any number of leading byte-order marks is skipped.
TEST(LocalVersionFile, ReadsWhatItCanAndKeepsTheRest)
{
    struct Case {
        const char* name;
        QByteArray xml;
        bool complete;
        bool codes;
        int softwareCode, databaseCode;
        const char* softwareVersion;
        const char* databaseVersion;
    };
    const Case cases[] = {
        {"both codes", Xml("<VersionCode>109</VersionCode><Version>1.0.9</Version>",
                           "<VersionCode> 20140320 </VersionCode><Version>2014-03-20</Version>"),
         true, true, 109, 20140320, "1.0.9", "2014-03-20"},
        {"a code under Software only", Xml("<VersionCode>109</VersionCode><Version>1.0.9</Version>",
                                           "<Version>2014-03-20</Version>"),
         true, false, 0, 0, "1.0.9", "2014-03-20"},
        {"hex code", Xml("<VersionCode>$6D</VersionCode><Version>a</Version>",
                         "<VersionCode>0x10</VersionCode><Version>b</Version>"),
         true, true, 109, 16, "a", "b"},
        {"a code that is no integer", Xml("<VersionCode>1.0</VersionCode><Version>a</Version>",
                                          "<VersionCode>7</VersionCode><Version>b</Version>"),
         false, false, 0, 0, "", ""},
        {"no Database version: the program's stays",
         Xml("<Version>1.0.9</Version>", "<Readme>x</Readme>"), false, false, 0, 0, "1.0.9", ""},
        {"no Database element", "<update><Software><Version>1</Version></Software></update>", false, false, 0, 0,
         "", ""},
        {"a byte-order mark", "\xEF\xBB\xBF" + Xml("<Version>1.0.9</Version>", "<Version>2014-03-20</Version>"), true,
         false, 0, 0, "1.0.9", "2014-03-20"},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + Xml("<Version>1.0.9</Version>", "<Version>2014-03-20</Version>"),
         true, false, 0, 0, "1.0.9", "2014-03-20"},
        {"not XML", "version=1.0.9", false, false, 0, 0, "", ""},
        {"empty", "", false, false, 0, 0, "", ""},
    };
    // A fresh record for each case keeps values from an earlier case out of the next check. An
    // empty fault text means the file was read completely.
    for (const Case& c : cases) {
        VersionRecord record;
        const QString fault = ReadLocalVersions(c.xml, record);
        EXPECT_EQ(fault.isEmpty(), c.complete) << c.name << ": " << fault.toStdString();
        EXPECT_EQ(record.FVersionCodes, c.codes) << c.name;
        EXPECT_EQ(record.FLocalSoftwareCode, c.softwareCode) << c.name;
        EXPECT_EQ(record.FLocalDatabaseCode, c.databaseCode) << c.name;
        EXPECT_EQ(record.FLocalSoftwareVersion, QString::fromUtf8(c.softwareVersion)) << c.name;
        EXPECT_EQ(record.FLocalDatabaseVersion, QString::fromUtf8(c.databaseVersion)) << c.name;
    }
}

// The local file has codes under both elements, so FVersionCodes is set before the server file is
// read. Reading the server file fills the remote code and version of one product only. The readme
// is chosen by the language flag: false takes ReadmeEn and true takes ReadmeCn. The Url text is
// stored as written, including a "|" joined list.
TEST(RemoteVersionFile, TakesTheEntryOfTheProductAndTheLanguagesReadme)
{
    const QByteArray server = Xml(
        "<VersionCode>110</VersionCode><Version>1.0.10</Version><ReadmeCn>http://s/cn.txt</ReadmeCn>"
        "<ReadmeEn>http://s/en.txt</ReadmeEn><Url>http://s/setup.exe</Url>",
        "<VersionCode>20150101</VersionCode><Version>2015-01-01</Version><ReadmeCn>http://s/dbcn.txt</ReadmeCn>"
        "<ReadmeEn>http://s/dben.txt</ReadmeEn><Url>http://s/a.zip|http://s/b.zip</Url>");
    VersionRecord record;
    ASSERT_TRUE(ReadLocalVersions(Xml("<VersionCode>109</VersionCode><Version>1.0.9</Version>",
                                      "<VersionCode>20140320</VersionCode><Version>2014-03-20</Version>"),
                                  record)
                    .isEmpty());

    EXPECT_TRUE(ReadRemoteVersions(server, UpdateProduct::Software, false, record).isEmpty());
    EXPECT_EQ(record.FRemoteSoftwareCode, 110);
    EXPECT_EQ(record.FRemoteSoftwareVersion, QStringLiteral("1.0.10"));
    EXPECT_EQ(record.FReadmeUrl, QStringLiteral("http://s/en.txt"));
    EXPECT_EQ(record.FDownloadUrl, QStringLiteral("http://s/setup.exe"));
    // By code 109 < 110; by text "1.0.10" would sort before "1.0.9".
    EXPECT_TRUE(IsNewer(record, UpdateProduct::Software));
    // With codes switched off, IsNewer falls back to VersionLess. "1.0.10" does not sort after
    // "1.0.9", so the same record now reports no update.
    record.FVersionCodes = false;
    EXPECT_FALSE(IsNewer(record, UpdateProduct::Software));
    record.FVersionCodes = true;

    // FReadmeUrl and FDownloadUrl are shared by both products, so this Database read overwrites
    // what the Software read stored.
    EXPECT_TRUE(ReadRemoteVersions(server, UpdateProduct::Database, true, record).isEmpty());
    EXPECT_EQ(record.FRemoteDatabaseCode, 20150101);
    EXPECT_EQ(record.FReadmeUrl, QStringLiteral("http://s/dbcn.txt"));
    EXPECT_EQ(record.FDownloadUrl, QStringLiteral("http://s/a.zip|http://s/b.zip"));
    EXPECT_TRUE(IsNewer(record, UpdateProduct::Database));
}

TEST(RemoteVersionFile, CodesCountOnlyWhenTheLocalFileHasBoth)
{
    // A default record has no local codes. The server's code 1 is therefore not stored, and the
    // equal texts "2014-03-20" are not newer.
    VersionRecord record; // no local codes: comparison by text
    record.FLocalDatabaseVersion = QStringLiteral("2014-03-20");
    const QByteArray server =
        Xml("", "<VersionCode>1</VersionCode><Version>2014-03-20</Version><ReadmeCn/><ReadmeEn/><Url/>");
    EXPECT_TRUE(ReadRemoteVersions(server, UpdateProduct::Database, false, record).isEmpty());
    EXPECT_EQ(record.FRemoteDatabaseCode, 0);
    EXPECT_FALSE(IsNewer(record, UpdateProduct::Database));
}

TEST(RemoteVersionFile, AMissingFieldStopsTheReadingWithTheValuesBeforeIt)
{
    // The old download address shows what a failed read leaves in place. The Database entry has no
    // Url, so reading stops there. The version and the English readme read before it are kept.
    VersionRecord record;
    record.FDownloadUrl = QStringLiteral("http://old/a.zip");
    const QString fault = ReadRemoteVersions(Xml("", "<Version>2</Version><ReadmeEn>http://s/r.txt</ReadmeEn>"),
                                             UpdateProduct::Database, false, record);
    EXPECT_FALSE(fault.isEmpty());
    EXPECT_EQ(record.FRemoteDatabaseVersion, QStringLiteral("2"));
    EXPECT_EQ(record.FReadmeUrl, QStringLiteral("http://s/r.txt"));
    EXPECT_EQ(record.FDownloadUrl, QStringLiteral("http://old/a.zip"));
    // Empty at first: a check that never read the server finds nothing newer.
    EXPECT_FALSE(IsNewer(VersionRecord{}, UpdateProduct::Database));
}

} // namespace
