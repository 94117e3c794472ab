/*
 * Tests BuildCatalogue, which picks the versions shown for a device. It reads the stored versions,
 * newest first, a VersionControl built from one INI section, and the device's firmware. It then
 * lists the entries of the batch that names that firmware. The table cases build the section text,
 * run the function and count the row callback. The plain tests below cover the helpers that turn
 * versions, identities and database dates into the text of display boxes.
 */
#include "firmware/catalogue_rules.h"

#include "firmware/version_control.h"

#include <gtest/gtest.h>

namespace {

// entries is what the list shows. stripped holds only the entries that lost a trailing "A", so it
// is empty when none had one. found is false only in the two cases where no stored version can be
// used: none stored at all, or only empty ones and ones ending in "@" or "$".
struct CatalogueCase {
    const char* name;
    std::vector<QString> stored; // newest first
    const char* batches;         // the device's section, without its header
    const char* firmware;
    QStringList entries;
    QStringList stripped;
    bool found;
    const char* shown;
};

// Prints just the name, so gtest failure messages name the case instead of dumping its fields.
std::ostream& operator<<(std::ostream& out, const CatalogueCase& c) { return out << c.name; }

class CatalogueTable : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueTable, ListsTheCurrentBatch)
{
    const CatalogueCase& c = GetParam();
    // The header is prepended so the text parses as one section named "D H", the same name handed
    // to VersionControl.
    const VersionControl control(IniDocument::FromText(QStringLiteral("[D H]\n") + QString::fromUtf8(c.batches)),
                                 QStringLiteral("D H"));
    int rows = 0;
    // The callback runs once per stored row, including empty and withdrawn rows, as the row count
    // check below confirms.
    const CatalogueList list = BuildCatalogue(c.stored, control, QString::fromLatin1(c.firmware), [&] { ++rows; });
    EXPECT_EQ(list.entries, c.entries);
    EXPECT_EQ(list.strippedVersions, c.stripped);
    EXPECT_EQ(list.found, c.found);
    EXPECT_EQ(list.shownFirmware, QString::fromLatin1(c.shown));
    EXPECT_EQ(rows, static_cast<int>(c.stored.size()));
}

// versionnumN gives how many versionN_k keys batch N has. Here batch 1 names 1.0A and 1.1A, and
// batch 2 names 2.0A.
const char* const kTwoBatches = "batch=2\nversionnum1=2\nversion1_1=1.0A\nversion1_2=1.1A\n"
                                "versionnum2=1\nversion2_1=2.0A\n";

// In OwnBatchNewestFirstWithoutA, firmware 1.0A lies in batch 1, so only 1.1A and 1.0A are listed.
// They appear in stored order, newest first, and not in INI order, so the result is {"1.1",
// "1.0"}.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueTable,
    ::testing::Values(
        CatalogueCase{"OwnBatchNewestFirstWithoutA", {"2.0A", "1.1A", "1.0A"}, kTwoBatches, "1.0A",
                      {"1.1", "1.0"}, {"1.1", "1.0"}, true, "1.0A"},
        CatalogueCase{"TheOtherBatch", {"2.0A", "1.1A", "1.0A"}, kTwoBatches, "2.0A", {"2.0"}, {"2.0"}, true, "2.0A"},
        CatalogueCase{"FirmwareInNoBatch", {"2.0A", "1.1A"}, kTwoBatches, "0.9A", {}, {}, true, "0.9A"},
        CatalogueCase{"NoBatchesAtAll", {"2.0A"}, "", "2.0A", {}, {}, true, "2.0A"},
        CatalogueCase{"NothingStored", {}, kTwoBatches, "1.0A", {}, {}, false, "1.0A"},
        CatalogueCase{"WithdrawnVersionsNeverCount", {"1.1A@", "1.0A$", ""},
                      "batch=1\nversionnum1=3\nversion1_1=1.0A$\nversion1_2=1.1A@\nversion1_3=1.0A\n", "1.0A", {}, {},
                      false, "1.0A"},
        CatalogueCase{"BetasKeepTheirLetter", {"2.1.0BETA", "Beta2.1.0A", "2.1.0A"},
                      "batch=1\nversionnum1=3\nversion1_1=2.1.0A\nversion1_2=Beta2.1.0A\nversion1_3=2.1.0BETA\n",
                      "2.1.0A", {"2.1.0BETA", "Beta2.1.0A", "2.1.0"}, {"2.1.0"}, true, "2.1.0A"},
        CatalogueCase{"NamedTwiceWithoutAListedTwice", {"3.0"},
                      "batch=1\nversionnum1=2\nversion1_1=3.0\nversion1_2=3.0\n", "3.0", {"3.0", "3.0"}, {}, true,
                      "3.0"},
        // After the "A" is hidden the row compares its shortened text.
        CatalogueCase{"NamedTwiceWithAListedOnce", {"3.0A"},
                      "batch=1\nversionnum1=2\nversion1_1=3.0A\nversion1_2=3.0A\n", "3.0A", {"3.0"}, {"3.0"}, true,
                      "3.0A"},
        CatalogueCase{"NamedButNotStored", {"1.0A"}, kTwoBatches, "1.0A", {"1.0"}, {"1.0"}, true, "1.0A"},
        CatalogueCase{"BetaEntriesAndABetaDevice", {"1.2A", "1.1A"},
                      "batch=1\nversionnum1=2\nversion1_1=1.1A\nversion1_2=1.2A\nverBeta1_2=1\nverBeta1_1=1\n",
                      "1.1A", {"1.2 (Beta)", "1.1 (Beta)"}, {"1.2", "1.1"}, true, "1.1 (Beta)"},
        // A lower batch naming the firmware makes that one current.
        CatalogueCase{"TheLowestBatchIsCurrent", {"2.0A", "1.0A"},
                      "batch=2\nversionnum1=1\nversion1_1=1.0A\nversionnum2=2\nversion2_1=2.0A\nversion2_2=1.0A\n",
                      "1.0A", {"1.0"}, {"1.0"}, true, "1.0A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only an upper-case "BETA" keeps the final "A". "Beta2.0A" still loses its "A", so the check is
// case-sensitive.
TEST(CatalogueRulesTest, TheTrailingAGoesUnlessItIsABeta)
{
    EXPECT_EQ(WithoutTrailingA("2.0.1A"), "2.0.1");
    EXPECT_EQ(WithoutTrailingA("2.0.1"), "2.0.1");
    EXPECT_EQ(WithoutTrailingA("2.0BETA"), "2.0BETA");
    EXPECT_EQ(WithoutTrailingA("BETA2.0A"), "BETA2.0A");
    EXPECT_EQ(WithoutTrailingA("Beta2.0A"), "Beta2.0");
    EXPECT_EQ(WithoutTrailingA(""), "");
}

// For KD_FOC_ESC_V5, an extra version shows when it is non-empty and made only of the characters
// that HasInvalidVersionChars allows. "V1.2 3" has a blank, so the main version without its "A"
// shows instead. For other controllers the extra version is ignored.
TEST(CatalogueRulesTest, TheFirmwareBoxShowsACleanExtraVersionForTheFocController)
{
    EXPECT_EQ(FirmwareBoxText("V1.0A", "KD_FOC_ESC_V5", "V1.2.3_b"), "V1.2.3_b");
    EXPECT_EQ(FirmwareBoxText("V1.0A", "KD_FOC_ESC_V5", "V1.2 3"), "V1.0");
    EXPECT_EQ(FirmwareBoxText("V1.0A", "KD_FOC_ESC_V5", ""), "V1.0");
    EXPECT_EQ(FirmwareBoxText("V1.0A", "CAR_ESC", "V1.2.3_b"), "V1.0");
    EXPECT_EQ(FirmwareBoxText("1.1 (Beta)", "CAR_ESC", ""), "1.1 (Beta)");
    EXPECT_FALSE(HasInvalidVersionChars(""));
    EXPECT_FALSE(HasInvalidVersionChars("azAZ09-._"));
    for (const char* bad : {"a b", "v/1", "v+1", "\xE9"})
        EXPECT_TRUE(HasInvalidVersionChars(QString::fromLatin1(bad))) << bad;
}

// With controller ANY and hardware ending in "NB", both boxes change. With CAR_ESC and hardware
// ending in "N", both pass through unchanged. LcdHardwareText rewrites only the exact pair of
// PROGRAMECARD and "QXRHarLINKV1.0".
TEST(CatalogueRulesTest, IdentityBoxesShowTheAdapterAndTheProgramBoxByTheirOwnNames)
{
    EXPECT_EQ(DevicePageIdentity("ANY", "QX6180V1.00456NB"),
              std::make_pair(QStringLiteral("K.NET2 Adapter"), QStringLiteral("VMR6180V1.00456NB")));
    EXPECT_EQ(DevicePageIdentity("CAR_ESC", "QX6180V1.00456N"),
              std::make_pair(QStringLiteral("CAR_ESC"), QStringLiteral("QX6180V1.00456N")));
    EXPECT_EQ(LcdHardwareText("PROGRAMECARD", "QXRHarLINKV1.0"), "QX310 V1.0");
    EXPECT_EQ(LcdHardwareText("PROGRAMECARD", "QXRHarLINKV1.1"), "QXRHarLINKV1.1");
    EXPECT_EQ(LcdHardwareText("CAR_ESC", "QXRHarLINKV1.0"), "QXRHarLINKV1.0");
}

// The second argument is the date that gets shown. With false it turns from year-month-day into
// month-day-year, and with true it keeps its order. An empty date shows "-". A first argument that
// is no date shows as it is.
TEST(CatalogueRulesTest, ADatedDatabaseShowsTheLocalDateInTheLanguagesOrder)
{
    EXPECT_EQ(DatabaseVersionText("2021-04-29", "2021-04-29", false), "04-29-2021");
    EXPECT_EQ(DatabaseVersionText("2021-04-29", "2022-01-05", true), "2022-01-05");
    EXPECT_EQ(DatabaseVersionText("2021-04-29", "", false), "-");
    EXPECT_EQ(DatabaseVersionText("V20", "2022-01-05", false), "V20");
}

} // namespace
