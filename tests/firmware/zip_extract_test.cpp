// Unpacking a database archive: names that would leave the folder, the
// checks on the way and the move into the program folder.
#include "firmware/zip_extract.h"
#include "support/zip_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::ZipEntry;

// A stored name passes only if it is valid UTF-8, relative, and has no empty, "." or ".." parts.
// Backslashes become slashes, and a trailing slash, which marks a folder, is kept. Leading
// separators, drive letters, doubled separators, control characters such as a newline, and an
// empty name all give no path.
TEST(ZipEntryPath, RefusesEveryNameThatCouldLeaveTheFolder)
{
    struct Case {
        QByteArray stored;
        const char* path; // nullptr: refused
    };
    const Case cases[] = {
        {"models.db3", "models.db3"},
        {"help/help.htm", "help/help.htm"},
        {"help/", "help/"},
        {"help\\help.htm", "help/help.htm"},
        {"/etc/passwd", nullptr},
        {"\\windows\\x", nullptr},
        {"../lang.ini", nullptr},
        {"help/../../lang.ini", nullptr},
        {"..\\lang.ini", nullptr},
        {"help/..", nullptr},
        {"./lang.ini", nullptr},
        {"C:/lang.ini", nullptr},
        {"a//b", nullptr},
        {"a\nb", nullptr},
        {"", nullptr},
        {"\xFF\xFE.db3", nullptr}, // not UTF-8
        {"help/\xE6\xA8", nullptr}, // ends inside a character
        {"\xE6\xA8\xA1\xE5\x9E\x8B.db3", "\xE6\xA8\xA1\xE5\x9E\x8B.db3"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> path = SafeEntryPath(c.stored);
        if (c.path) {
            EXPECT_EQ(path, QString::fromUtf8(c.path)) << c.stored.toStdString();
        } else {
            EXPECT_FALSE(path.has_value()) << c.stored.toStdString() << " -> " << path.value_or(QString()).toStdString();
        }
    }
}

// The archive is written to dir and unpacked into staging. Keeping the two apart lets a test check
// that staging stays empty.
class ZipExtractTest : public ::testing::Test {
protected:
    // Each call overwrites the same "a.zip". The QFile closes when it goes out of scope, so the
    // bytes are on disk before UnpackZip opens the archive.
    QString WriteArchive(const std::vector<ZipEntry>& entries)
    {
        const QByteArray bytes = support::BuildZip(entries);
        EXPECT_FALSE(bytes.isEmpty());
        const QString path = dir.filePath(QStringLiteral("a.zip"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    QTemporaryDir staging;
};

// Installing takes two steps. UnpackZip fills staging, and an empty text means success.
// CommitStaged then moves the staged files into the program folder, replaces the older three-byte
// "models.db3", and creates "help/".
TEST_F(ZipExtractTest, UnpacksPathsAndFoldersThenMovesThemInReplacingOlderFiles)
{
    const QString archive = WriteArchive({{"models.db3", QByteArray(5000, 'm')},
                                          {"help/", {}, ZipEntry::Kind::Folder},
                                          {"help/new.htm", "<p>new</p>"}});
    ASSERT_EQ(UnpackZip(archive, staging.path()), QString());
    QTemporaryDir program;
    QFile old(program.filePath(QStringLiteral("models.db3")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_EQ(CommitStaged(staging.path(), program.path()), QString());
    QFile models(program.filePath(QStringLiteral("models.db3")));
    ASSERT_TRUE(models.open(QIODevice::ReadOnly));
    EXPECT_EQ(models.readAll(), QByteArray(5000, 'm'));
    QFile page(program.filePath(QStringLiteral("help/new.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), QByteArray("<p>new</p>"));
}

// The last two ZipEntry fields override the CRC and the size written to the archive directory,
// while the data stays 4096 bytes. A wrong CRC, 100 bytes, or 8192 bytes must each make unpacking
// fail.
TEST_F(ZipExtractTest, ADirectoryThatLiesAboutAnEntryIsCaught)
{
    struct Case {
        const char* name;
        ZipEntry entry;
    };
    const QByteArray data(4096, 'x');
    const Case cases[] = {
        {"wrong CRC", {"a.db3", data, ZipEntry::Kind::File, 0x12345678u, std::nullopt}},
        {"size understated", {"a.db3", data, ZipEntry::Kind::File, std::nullopt, 100u}},
        {"size overstated", {"a.db3", data, ZipEntry::Kind::File, std::nullopt, 8192u}},
    };
    for (const Case& c : cases) {
        const QString archive = WriteArchive({c.entry});
        EXPECT_FALSE(UnpackZip(archive, staging.path()).isEmpty()) << c.name;
    }
}

TEST_F(ZipExtractTest, LimitsHoldForTheWholeArchive)
{
    // Each entry is 3000 bytes, under the 5000-byte limit, but together they make 6000, so the
    // limit applies to the sum. Two entries also exceed maxEntries = 1.
    const QString archive = WriteArchive({{"a.bin", QByteArray(3000, 'a')}, {"b.bin", QByteArray(3000, 'b')}});
    ZipLimits limits;
    limits.maxUnpackedBytes = 5000;
    EXPECT_FALSE(UnpackZip(archive, staging.path(), limits).isEmpty());
    // The limits are reset so that this run trips only the entry count.
    limits = ZipLimits{};
    limits.maxEntries = 1;
    EXPECT_FALSE(UnpackZip(archive, staging.path(), limits).isEmpty());
    EXPECT_TRUE(QDir(staging.path()).isEmpty()) << "nothing is written before the whole directory passed";
}

} // namespace
