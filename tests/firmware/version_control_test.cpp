/*
 * Checks how the per-device version control file is found and read. CompanionPath and SectionFor
 * name the file beside a settings database and the section for a device and its hardware. A
 * VersionControl built from one section answers the batch count, the entries of each batch and
 * their beta marks, which batch holds a version, the up and down interim versions, and the readme
 * texts. The cases show how loosely counts, keys and section names are parsed, and that the counts
 * limit which keys are read.
 */
#include "firmware/version_control.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parses the INI text and selects one section, by default the one used by most cases.
VersionControl Control(const char* text, const char* section = "CAR_ESC HW-1")
{
    return VersionControl(IniDocument::FromText(QString::fromUtf8(text)), QString::fromLatin1(section));
}

// Flattens entries to their versions and marks beta entries with "*", so one comparison checks
// both the order and the beta flags.
std::vector<QString> Versions(const std::vector<VersionControl::Entry>& entries)
{
    std::vector<QString> out;
    for (const auto& e : entries)
        out.push_back(e.version + (e.beta ? "*" : ""));
    return out;
}

TEST(VersionControlTest, TheCompanionFileSharesTheDatabasesPrefix)
{
    // The part before "_settings.db3" becomes the prefix of "_version_control.ini". A name without
    // that suffix, such as "x.db3", gets the bare file name with no folder. SectionFor joins
    // device and hardware with a space and reads the hardware byte 0xB5 as Latin-1, giving U+00B5.
    EXPECT_EQ(VersionControl::CompanionPath("/opt/esc/AIRPLANE_settings.db3"), "/opt/esc/AIRPLANE_version_control.ini");
    EXPECT_EQ(VersionControl::CompanionPath("x.db3"), "version_control.ini");
    EXPECT_EQ(VersionControl::SectionFor("CAR_ESC", "HW\xB5"), QStringLiteral("CAR_ESC HW\u00B5"));
}

TEST(VersionControlTest, BatchesHoldWhatTheirCountsAdmit)
{
    // The section and key names match regardless of letter case, and counts accept "$" and "0x"
    // hex. Entries come out in index order, not in file order. version1_3 lies beyond its count,
    // batch 3 lies beyond the batch count, and version02_3 has a leading zero, so none of them is
    // read. Of the two verBeta values, only "1" marks an entry as beta.
    const VersionControl c = Control("[car_esc hw-1]\n"
                                     "batch=$2\n"
                                     "versionnum1=2\n"
                                     "version1_2=V1.1A\n"
                                     "version1_1=V1.0A\n"
                                     "version1_3=beyond the count\n"
                                     "versionnum2=0x2\n"
                                     "VERSION2_1=V2.0A\n"
                                     "verBeta2_1=1\n"
                                     "version2_2=V1.1A\n"
                                     "verBeta2_2=yes\n"
                                     "version02_3=leading zero\n"
                                     "versionnum3=1\n"
                                     "version3_1=beyond the batches\n"
                                     "up1=V1.5A\n"
                                     "down2=\n"
                                     "engV2.0A_readme=Read me\n"
                                     "chsV2.0A_readme=\xE8\xAF\xBB\xE6\x88\x91\n");
    EXPECT_EQ(c.BatchCount(), 2);
    EXPECT_EQ(Versions(c.BatchEntries(1)), (std::vector<QString>{"V1.0A", "V1.1A"}));
    EXPECT_EQ(Versions(c.BatchEntries(2)), (std::vector<QString>{"V2.0A*", "V1.1A"}));
    EXPECT_TRUE(c.BatchEntries(3).empty());
    // A version named by several batches belongs to the lowest of them. Zero means that no counted
    // batch names the version.
    EXPECT_EQ(c.BatchOf("V1.1A"), 1); // the lowest batch naming it
    EXPECT_EQ(c.BatchOf("V2.0A"), 2);
    EXPECT_EQ(c.BatchOf("V2.0"), 0);  // exact comparison
    EXPECT_EQ(c.BatchOf("beyond the batches"), 0);
    EXPECT_EQ(c.Up(1), "V1.5A");
    EXPECT_EQ(c.Down(2), "");
    // The flag chooses the key: false reads "eng<version>_readme" and true reads
    // "chs<version>_readme". A version without such a key gives an empty text.
    EXPECT_EQ(c.Readme(false, "V2.0A"), "Read me");
    EXPECT_EQ(c.Readme(true, "V2.0A"), QString::fromUtf8("\xE8\xAF\xBB\xE6\x88\x91"));
    EXPECT_EQ(c.Readme(false, "V1.0A"), "");
}

TEST(VersionControlTest, AMissingFileOrSectionHasNoBatches)
{
    QTemporaryDir dir;
    // ForDevice takes the companion file from the database path. A file that does not exist yields
    // no batches.
    const VersionControl none = VersionControl::ForDevice(dir.filePath("CAR_settings.db3"), "CAR_ESC", "HW-1");
    EXPECT_EQ(none.BatchCount(), 0);
    EXPECT_EQ(none.BatchOf("V1"), 0);

    QFile f(dir.filePath("CAR_version_control.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[CAR_ESC HW-2]\nbatch=1\nversionnum1=1\nversion1_1=V1\n");
    f.close();
    // The file exists but has only the HW-2 section, so HW-1 finds nothing while HW-2 finds V1 in
    // batch 1.
    EXPECT_EQ(VersionControl::ForDevice(dir.filePath("CAR_settings.db3"), "CAR_ESC", "HW-1").BatchOf("V1"), 0);
    EXPECT_EQ(VersionControl::ForDevice(dir.filePath("CAR_settings.db3"), "CAR_ESC", "HW-2").BatchOf("V1"), 1);
}

// A damaged file with enormous counts is read from the keys it holds: a
// reading that walked the counts (two thousand million batches) would not
// end within the run. Whether it ends, not how soon, is the check, so a busy
// machine cannot fail it.
TEST(VersionControlTest, HugeCountsCostNothing)
{
    // The counts claim billions of entries, but only version1_1 and the INT_MAX entry exist. Both
    // must still be found in their batches.
    const VersionControl c = Control("[CAR_ESC HW-1]\nbatch=2147483647\nversionnum2147483647=2147483647\n"
                                     "version2147483647_2147483647=V9\nversionnum1=2000000000\nversion1_1=V1\n");
    EXPECT_EQ(c.BatchOf("V1"), 1);
    EXPECT_EQ(c.BatchOf("V9"), 2147483647);
}

} // namespace
