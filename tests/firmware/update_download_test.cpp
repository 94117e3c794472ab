// Where downloads from the update server are stored.
#include "firmware/update_download.h"

#include <gtest/gtest.h>

namespace {

// Each case fixes both the stored name and the kind. An address ending in ".zip" with the database
// flag becomes "_dbupdate.zip", and one ending in ".exe" without the flag becomes "_setup.exe".
// Any other address keeps its last path part after a leading underscore, without the query or
// fragment, so "notes.pdf?v=2#top" gives "_notes.pdf". A name that would be empty or "..", as in
// "dir/" or "a/..", becomes "_download".
TEST(DownloadTarget, ArchivesAndSetupProgramsHaveFixedNamesEverythingElseASafeOne)
{
    struct Case {
        const char* address;
        bool database;
        const char* file;
        DownloadKind kind;
    };
    const Case cases[] = {
        {"http://s/db/models_2015.zip", true, "_dbupdate.zip", DownloadKind::DatabaseArchive},
        {"http://s/db/models.ZIP", true, "_models.ZIP", DownloadKind::Other}, // the test is case by case
        {"http://s/db/models.zipper", true, "_dbupdate.zip", DownloadKind::DatabaseArchive}, // 4 characters
        {"http://s/setup.exe", true, "_setup.exe", DownloadKind::Other},
        {"http://s/setup.exe", false, "_setup.exe", DownloadKind::SetupProgram},
        {"http://s/db.zip", false, "_db.zip", DownloadKind::Other},
        {"http://s/notes.pdf?v=2#top", false, "_notes.pdf", DownloadKind::Other},
        // Never one of the installation's own files, never outside the folder.
        {"http://s/lang.ini", true, "_lang.ini", DownloadKind::Other},
        {"http://s/a/..", false, "_download", DownloadKind::Other},
        {"http://s/..%2F..%2Fetc%2Fpasswd", false, "__2F.._2Fetc_2Fpasswd", DownloadKind::Other},
        {"http://s/dir/", false, "_download", DownloadKind::Other},
        {"http://s/\xE6\x96\xB0 file.txt", false, "___file.txt", DownloadKind::Other},
    };
    // The address is decoded from UTF-8, so the last case reaches the chooser as one non-ASCII
    // character. That character and the space each become an underscore after the prefix, which
    // gives "___file.txt".
    for (const Case& c : cases) {
        const DownloadTarget target = ChooseDownloadTarget(QString::fromUtf8(c.address), c.database);
        EXPECT_EQ(target.fileName, QString::fromUtf8(c.file)) << c.address;
        EXPECT_EQ(target.kind, c.kind) << c.address;
    }
}

// Only the text after the last dot is compared, and the comparison keeps letter case. The dot in
// "a.b" is therefore ignored, "a.zip.bak" ends in ".bak", "a.Zip" differs in case, and "zip" has
// no dot at all.
TEST(DownloadTarget, ExtensionTestStartsAtTheLastDot)
{
    EXPECT_TRUE(HasExtension(QStringLiteral("http://s/a.b/c.zip"), QStringLiteral(".zip")));
    EXPECT_FALSE(HasExtension(QStringLiteral("http://s/a.zip.bak"), QStringLiteral(".zip")));
    EXPECT_FALSE(HasExtension(QStringLiteral("http://s/a.Zip"), QStringLiteral(".zip")));
    EXPECT_FALSE(HasExtension(QStringLiteral("zip"), QStringLiteral(".zip")));
}

} // namespace
