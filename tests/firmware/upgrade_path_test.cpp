/*
 * Checks how a firmware upgrade is planned. TargetVersion turns an entry chosen from a list into
 * the version stored on the device. PlanUpgrade finds the batches of the device's firmware and of
 * the target in one VersionControl section, and answers Direct, Interim, Refused or NoBatches. The
 * message helpers build the texts shown when an upgrade is refused or needs an interim version.
 */
#include "firmware/upgrade_path.h"

#include "firmware/version_control.h"

#include <gtest/gtest.h>

namespace {

// TargetVersion first removes a "(Beta)" mark. It then appends "A" only if what remains matches an
// entry of the list, ignoring letter case. "1.2 (Beta)" becomes "1.2", which is listed, so the
// result is "1.2A". "3.0" is not listed and stays as it is. "Beta1" has no "(Beta)" mark and is
// not changed.
TEST(UpgradePathTest, TheChosenEntryBecomesTheStoredVersion)
{
    const QStringList stripped{"1.1", "2.0", "1.2"};
    EXPECT_EQ(TargetVersion("1.1", stripped), "1.1A");
    EXPECT_EQ(TargetVersion("2.0", {"2.0"}), "2.0A");
    EXPECT_EQ(TargetVersion("3.0", stripped), "3.0");
    // The beta mark goes before the "A" is looked for.
    EXPECT_EQ(TargetVersion("1.2 (Beta)", stripped), "1.2A");
    EXPECT_EQ(TargetVersion("1.3 (Beta)", stripped), "1.3");
    EXPECT_EQ(TargetVersion("(Beta)", stripped), "");
    EXPECT_EQ(TargetVersion("V1.1", {"v1.1"}), "V1.1A"); // letter case ignored
    EXPECT_EQ(TargetVersion("Beta1", {"Beta1"}), "Beta1");
}

struct PlanCase {
    const char* name;
    const char* firmware;
    const char* target;
    UpgradePlan::Kind kind;
    const char* interim;
};

std::ostream& operator<<(std::ostream& out, const PlanCase& c) { return out << c.name; }

class PlanTable : public ::testing::TestWithParam<PlanCase> {};

const char* const kBatches = "[D H]\nbatch=3\n"
                             "versionnum1=2\nversion1_1=1.0A\nversion1_2=1.1A\n"
                             "versionnum2=2\nversion2_1=2.0A\nversion2_2=1.1A\n"
                             "versionnum3=1\nversion3_1=3.0A\n"
                             "up1=1.1A\ndown3=2.0A\n";

TEST_P(PlanTable, DecidesTheWay)
{
    const PlanCase& c = GetParam();
    const VersionControl control(IniDocument::FromText(QString::fromLatin1(kBatches)), QStringLiteral("D H"));
    const UpgradePlan plan = PlanUpgrade(control, QString::fromLatin1(c.firmware), QString::fromLatin1(c.target));
    EXPECT_EQ(plan.kind, c.kind);
    // The expected interim version is compared only for Interim plans.
    if (plan.kind == UpgradePlan::Kind::Interim) {
        EXPECT_EQ(plan.interim, QString::fromLatin1(c.interim));
    }
}

using K = UpgradePlan::Kind;
INSTANTIATE_TEST_SUITE_P(
    Upgrade, PlanTable,
    ::testing::Values(PlanCase{"SameBatch", "1.0A", "1.1A", K::Direct, ""},
                      PlanCase{"ItsOwnVersion", "2.0A", "2.0A", K::Direct, ""},
                      PlanCase{"UpThroughTheInterim", "1.0A", "2.0A", K::Interim, "1.1A"},
                      PlanCase{"UpTwoBatchesThroughTheSameInterim", "1.0A", "3.0A", K::Interim, "1.1A"},
                      PlanCase{"DownThroughTheInterim", "3.0A", "1.0A", K::Interim, "2.0A"},
                      // 1.1A lies in batch 1 (the lowest naming it), below batch 2.
                      PlanCase{"DownWithoutInterim", "2.0A", "1.1A", K::Refused, ""},
                      PlanCase{"UpWithoutInterim", "2.0A", "3.0A", K::Refused, ""},
                      PlanCase{"FirmwareOutsideTheBatches", "0.9A", "1.0A", K::Refused, ""},
                      PlanCase{"FirmwareComparedWithItsA", "1.0", "1.1A", K::Refused, ""},
                      PlanCase{"TargetOutsideTheBatches", "1.0A", "9.9A", K::Refused, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpgradePathTest, NoBatchesRefuseEveryUpgrade)
{
    // The section has no batch key, so the plan is NoBatches even though firmware and target are
    // equal.
    const VersionControl control(IniDocument::FromText("[D H]\nversionnum1=1\nversion1_1=1.0A\n"), "D H");
    EXPECT_EQ(PlanUpgrade(control, "1.0A", "1.0A").kind, K::NoBatches);
}

TEST(UpgradePathTest, MessagesNameBothVersions)
{
    // Only a trailing "A" is removed from the current version ("2.0A" becomes "2.0"); "2.0BETA"
    // stays whole. The interim question keeps its double space before "updated".
    EXPECT_EQ(CurrentVersionText("2.0A"), "2.0");
    EXPECT_EQ(CurrentVersionText("2.0BETA"), "2.0BETA");
    EXPECT_EQ(RefusedMessage("2.0", "1.1A"), "The current version (2.0) can not be updated to the version (1.1A)!");
    EXPECT_EQ(InterimQuestion("1.0", "2.0A"),
              "The current version (1.0) can not be  updated to the version (2.0A) directly, do you want to update it "
              "to the interim version?");
}

} // namespace
