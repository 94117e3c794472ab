// The upgrade paths on the window: from what the database stores, what the
// version file's batches say and what the device runs, a press of the
// upgrade button flashes the right version (or none) and says why.
#include "firmware_fixture.h"

#include "firmware/upgrade_path.h"
#include "support/model_database_builder.h"
#include "support/package_builder.h"

#include <QPlainTextEdit>

namespace {

constexpr auto Yes = QMessageBox::Yes;
constexpr auto No = QMessageBox::No;

struct PathCase {
    const char* name;
    std::vector<const char*> stored; // oldest first
    const char* batches;             // the device's section of the version file
    const char* firmware;            // what the device runs
    std::vector<const char*> presses; // entries chosen, one press each, identified anew in between
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> flashed; // versions the device received, in order
    QStringList questions;
    QStringList infos;                // message dialogs, in order
    const char* laterBatches = nullptr; // the version file once the catalogue was listed
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) { return out << c.name; }

const char* const kTwoBatches = "batch=2\nversionnum1=2\nversion1_1=1.0A\nversion1_2=1.1A\n"
                                "versionnum2=2\nversion2_1=2.0A\nversion2_2=1.1A\n";
const char* const kTwoBatchesDown = "batch=2\nversionnum1=2\nversion1_1=1.0A\nversion1_2=1.1A\n"
                                    "versionnum2=2\nversion2_1=2.0A\nversion2_2=1.1A\ndown2=1.0A\n";

// The car model of "lang.ini" running a firmware.
SampleModel Car(const char* firmware)
{
    return {"CAR_ESC TRELQUIST_456", sim::Framing::Link, {firmware, "TRELQUIST_456", "CAR_ESC"}};
}

QString A(const char* c, const char* t) { return RefusedMessage(c, t); }
QString B(const char* c, const char* t) { return InterimQuestion(c, t); }
QString Succ() { return QStringLiteral("upgrade_succ"); }
QString Fail(const char* why) { return QStringLiteral("upgrade_fail(%1)").arg(QLatin1String(why)); }

class UpgradePathTable : public FirmwareWindowBase, public ::testing::WithParamInterface<PathCase> {
protected:
    void WriteDatabase(const PathCase& c)
    {
        support::ModelDatabaseBuilder db;
        db.SetDatabaseVersion("1");
        for (const char* version : c.stored)
            db.AddFirmware("CAR_ESC", "TRELQUIST_456", version,
                           support::MakePackage(version, support::InventedImage(version, 1, 96),
                                                support::InventedImage(version, 2, 40)));
        ASSERT_TRUE(db.Write(dir.filePath("CAR_settings.db3")));
        WriteBatches(c.batches);
    }
    void WriteBatches(const char* batches)
    {
        WriteFile("CAR_version_control.ini", QByteArray("[CAR_ESC TRELQUIST_456]\n") + batches +
                                                 "eng3.0A_readme=Read this first.\nchs3.0A_readme=Read this first.\n");
    }
};

TEST_P(UpgradePathTable, FlashesTheRightVersionsAndSaysWhy)
{
    const PathCase& c = GetParam();
    WriteDatabase(c);
    sim::SimFirmwareController& device = AddFlashableDevice(Car(c.firmware));
    TfrmInterface& w = MakeWindow();
    answering->answers = c.answers;
    std::vector<std::string> flashed;
    for (const char* entry : c.presses) {
        if (!w.State().FConnected)
            Connect();
        if (c.laterBatches)
            WriteBatches(c.laterBatches);
        const int before = device.Flashes();
        Upgrade(QString::fromLatin1(entry));
        if (device.Flashes() > before)
            flashed.push_back(device.FlashedVersion());
        const AppState& s = w.State();
        EXPECT_FALSE(s.FUpgrading);
        EXPECT_EQ(s.FUpgradeIndex, 0);
        EXPECT_FALSE(s.FBusy);
        EXPECT_TRUE(WindowEnabled());
    }
    EXPECT_EQ(flashed, c.flashed);
    QStringList questions;
    for (const auto& [caption, text] : answering->messages) {
        EXPECT_EQ(caption, "Infomation");
        questions << text;
    }
    EXPECT_EQ(questions, c.questions);
    // The outcome in the window's language.
    QStringList infos;
    for (QString info : c.infos) {
        for (const char* key : {"upgrade_succ", "upgrade_fail"})
            if (info.startsWith(QLatin1String(key)))
                info.replace(0, static_cast<qsizetype>(strlen(key)), Text(key));
        infos << info;
    }
    EXPECT_EQ(QStringList(messages->infos.begin(), messages->infos.end()), infos);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UpgradePathTable,
    ::testing::Values(
        // The catalogue lists 1.1 and 1.0 for a device on 1.0A; 1.1 goes at once.
        PathCase{"WithinTheBatch", {"1.0A", "1.1A", "2.0A"}, kTwoBatches, "1.0A", {"1.1"}, {}, {"1.1A"}, {}, {Succ()}},
        // 1.1A lies in batch 1 too, below the device's batch 2, and no way down is named.
        PathCase{"DownWithoutInterim", {"1.0A", "1.1A", "2.0A"}, kTwoBatches, "2.0A", {"1.1"}, {}, {}, {},
                 {A("2.0", "1.1A")}},
        // The way down goes through 1.0A; after it the device is in batch 1 and reaches 1.1A directly.
        PathCase{"DownThroughTheInterim", {"1.0A", "1.1A", "2.0A"}, kTwoBatchesDown, "2.0A", {"1.1", "1.1"}, {Yes},
                 {"1.0A", "1.1A"}, {B("2.0", "1.1A")}, {Succ(), Succ()}},
        PathCase{"InterimDeclined", {"1.0A", "1.1A", "2.0A"}, kTwoBatchesDown, "2.0A", {"1.1"}, {No}, {},
                 {B("2.0", "1.1A")}, {}},
        PathCase{"InterimNotStored", {"1.1A", "2.0A"}, kTwoBatchesDown, "2.0A", {"1.1"}, {Yes}, {},
                 {B("2.0", "1.1A")}, {Fail("Program not found.")}},
        PathCase{"ReadmeAccepted", {"2.0A", "3.0A"}, "batch=1\nversionnum1=2\nversion1_1=2.0A\nversion1_2=3.0A\n",
                 "2.0A", {"3.0"}, {Yes}, {"3.0A"}, {"Read this first."}, {Succ()}},
        PathCase{"ReadmeDeclined", {"2.0A", "3.0A"}, "batch=1\nversionnum1=2\nversion1_1=2.0A\nversion1_2=3.0A\n",
                 "2.0A", {"3.0", "3.0"}, {No, Yes}, {"3.0A"}, {"Read this first.", "Read this first."}, {Succ()}},
        // The mark goes, then the hidden "A" comes back.
        PathCase{"BetaEntry", {"2.0A", "2.1A"},
                 "batch=1\nversionnum1=2\nversion1_1=2.0A\nversion1_2=2.1A\nverBeta1_2=1\n", "2.0A", {"2.1 (Beta)"},
                 {}, {"2.1A"}, {}, {Succ()}},
        PathCase{"BatchesGoneAfterListing", {"1.0A", "1.1A", "2.0A"}, kTwoBatches, "1.0A", {"1.1"}, {}, {}, {},
                 {A("1.0", "1.1A")}, "versionnum1=2\nversion1_1=1.0A\nversion1_2=1.1A\n"},
        PathCase{"TargetLeftTheBatchesAfterListing", {"1.0A", "1.1A", "2.0A"}, kTwoBatches, "1.0A", {"1.1"}, {}, {},
                 {}, {A("1.0", "1.1A")}, "batch=1\nversionnum1=1\nversion1_1=1.0A\n"}),
    [](const auto& info) { return std::string(info.param.name); });

using FirmwareUpgradeTest = FirmwareWindowBase;

// A run refused before it starts leaves everything as it was.
TEST_F(FirmwareUpgradeTest, RefusedRunsChangeNothing)
{
    AddFlashableDevice(Car("V3.01"));
    TfrmInterface& w = MakeWindow();
    Connect();
    AppState& s = w.State();
    w.MenuItem(Names::Demo1)->setChecked(true);
    EXPECT_EQ(w.Upgrade().UpgradeEscFirmware(), 0);
    w.MenuItem(Names::Demo1)->setChecked(false);
    s.FBusy = true; // another operation holds the device
    EXPECT_EQ(w.Upgrade().UpgradeEscFirmware(), 0);
    s.FBusy = false;
    Get<QPushButton>(Names::btnUpgrade)->setEnabled(false);
    EXPECT_EQ(w.Upgrade().UpgradeEscFirmware(), 0);
    EXPECT_EQ(s.FUpgradeIndex, 0);
    EXPECT_TRUE(messages->infos.empty());
    EXPECT_EQ(flashable->Flashes(), 0);
}

// The channel form: the message goes to the channel page's memo after the
// channel's caption, and the box loop keeps the device busy and connected.
TEST_F(FirmwareUpgradeTest, AChannelUpgradeReportsInTheChannelMemo)
{
    sim::SimFirmwareController& device = AddFlashableDevice(Car("V3.01"));
    TfrmInterface& w = MakeWindow();
    Connect();
    w.MenuItem(Names::RELAYBOX2)->setChecked(true);
    w.Catalogue().LoadFirmwareCatalogue();
    auto* list = Get<QComboBox>(Names::scbFirmware);
    list->setCurrentIndex(list->findText("V3.10"));
    ASSERT_TRUE(Get<QPushButton>(Names::btnUpgrade2)->isEnabled());

    EXPECT_EQ(w.Upgrade().UpgradeChannelFirmware("channel 3"), 1);
    EXPECT_EQ(device.FlashedVersion(), "V3.10A");
    const QString memo = Get<QPlainTextEdit>(Names::vgmMessage)->toPlainText();
    EXPECT_TRUE(memo.startsWith("channel 3: " + Text("upgrade_succ"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains("channel 3: " + Text("upgrade_drive") + "(Version V3.10)...")) << memo.toStdString();
    EXPECT_TRUE(messages->infos.empty());
    EXPECT_TRUE(w.State().FBusy);
    EXPECT_TRUE(w.State().FConnected);
    EXPECT_EQ(w.State().FUpgradeIndex, 0);
}

} // namespace
