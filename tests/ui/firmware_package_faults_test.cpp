// Damaged packages in the model database: the upgrade names what is wrong
// and nothing of the firmware reaches the device.
#include "firmware_fixture.h"

#include "support/model_database_builder.h"
#include "firmware/catalogue_rules.h"
#include "support/package_builder.h"

#include <functional>

namespace {

// A package stored under its own version in the database, the function that builds its bytes from
// that version, and the reason the upgrade must give for it.
struct DamagedPackage {
    const char* version;
    std::function<QByteArray(const QByteArray& version)> make;
    const char* failure;
};

// An image of n bytes all set to one constant, enough to give the packages real lengths.
support::Bytes Image(std::size_t n) { return support::Bytes(n, 0x5A); }

// Starts from a default package shape, lets change alter it, and builds a package from a 300-byte
// and a 200-byte image with that shape.
QByteArray Shaped(const QByteArray& version, const std::function<void(support::PackageShape&)>& change)
{
    support::PackageShape shape;
    change(shape);
    return support::MakePackage(version, Image(300), Image(200), shape);
}

const std::vector<DamagedPackage>& DamagedPackages()
{
    // Built once and kept static, so SetUp and the test walk the same list in the same order; each
    // entry alters one field of an otherwise sound package or is raw bytes, like the seven bytes
    // of V3.28A.
    static const std::vector<DamagedPackage> packages = {
        {"V3.20A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.cutAfterEncryption = 40; }); }, "File Error."},
        {"V3.21A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.l2Delta = 100; }); }, "File Error."},
        {"V3.22A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.l1 = 0xFFFFFFFFu; }); }, "File Error."},
        {"V3.23A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.wrongHash = true; }); }, "Hash1 Error."},
        {"V3.24A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.upperCaseHash = true; }); }, "Hash1 Error."},
        {"V3.25A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.lineBreak = "\n"; }); }, "HtoD Error."},
        {"V3.26A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.part2 = QByteArray("0x12"); }); }, "HtoD Error."},
        {"V3.27A", [](const QByteArray& v) { return Shaped(v, [](auto& s) { s.part1 = QByteArray(); }); }, "HtoD Error."},
        {"V3.28A", [](const QByteArray&) { return QByteArray(7, '\x11'); }, "File Error."},
        // Its key text (the byte count and the version) would not fit 32 bytes.
        {"V3.29-with-a-much-too-long-nameA", [](const QByteArray&) { return QByteArray(2000, '\x22'); }, "File Error."},
    };
    return packages;
}

// Every test here starts from a car database holding a sound V3.01 plus each damaged version, all
// in one batch, so a device on V3.01 is offered each of them.
class FirmwarePackageFaultTest : public FirmwareWindowBase {
protected:
    void SetUp() override
    {
        FirmwareWindowBase::SetUp();
        support::ModelDatabaseBuilder db;
        db.SetDatabaseVersion("1");
        db.AddFirmware("CAR_ESC", "TRELQUIST_456", "V3.01", support::MakePackage("V3.01", Image(100), Image(100)));
        // One batch that starts with V3.01; the loop below appends every damaged version to it.
        support::DeviceBatches batches{"CAR_ESC TRELQUIST_456", {{{"V3.01"}}}, {}, {}, {}};
        for (const DamagedPackage& p : DamagedPackages()) {
            db.AddFirmware("CAR_ESC", "TRELQUIST_456", p.version, p.make(p.version));
            batches.batches[0].push_back({QString::fromLatin1(p.version)});
        }
        ASSERT_TRUE(db.Write(dir.filePath("CAR_settings.db3")));
        WriteFile("CAR_version_control.ini", support::VersionControlText({batches}).toUtf8());
    }
};

TEST_F(FirmwarePackageFaultTest, NamesTheDamageAndSendsNothing)
{
    sim::SimFirmwareController& device =
        AddFlashableDevice(sim::Framing::Link, {"V3.01", "TRELQUIST_456", "CAR_ESC"});
    TfrmInterface& w = MakeWindow();
    Connect();
    for (const DamagedPackage& p : DamagedPackages()) {
        SCOPED_TRACE(p.version);
        // The catalogue shows versions without their trailing A, so V3.20A is chosen as V3.20.
        Upgrade(WithoutTrailingA(QString::fromLatin1(p.version)));
        EXPECT_EQ(LastMessage().toStdString(), (Text("upgrade_fail") + "(" + p.failure + ")").toStdString());
        EXPECT_FALSE(w.State().FUpgrading);
        EXPECT_FALSE(w.State().FBusy);
        // A refused package leaves the device connected, so the next round of the loop presses
        // again without a new Connect.
        EXPECT_TRUE(w.State().FConnected);
        EXPECT_TRUE(WindowEnabled());
    }
    // Counts frames sent to the device whose second byte matches either tested value; together
    // with the piece count below, zero shows that no transfer began for any package.
    const auto firmwareFrames = backend->GetTranscript().Count(sim::Direction::ToDevice, [](const sim::Bytes& f) {
        return f.size() > 1 && (f[1] == 12 || f[1] == 4);
    });
    EXPECT_EQ(firmwareFrames, 0);
    EXPECT_EQ(device.PiecesReceived(), 0);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// The register framing writes one image of an even length: a package whose
// images add up to an odd one is refused at every round, and the rounds end.
TEST_F(FirmwarePackageFaultTest, AnOddRegisterImageIsNeverStarted)
{
    // Writes its own database and version file over the ones SetUp left, so only V1.05 and V1.07
    // exist; 101 + 100 gives 201 bytes, an odd total.
    support::ModelDatabaseBuilder db;
    db.AddFirmware("BOAT_ESC", "QX4A-KZ", "V1.05", support::MakePackage("V1.05", Image(100), Image(100)));
    db.AddFirmware("BOAT_ESC", "QX4A-KZ", "V1.07", support::MakePackage("V1.07", Image(101), Image(100)));
    ASSERT_TRUE(db.Write(dir.filePath("CAR_settings.db3")));
    WriteFile("CAR_version_control.ini", "[BOAT_ESC QX4A-KZ]\nbatch=1\nversionnum1=2\nversion1_1=V1.05\nversion1_2=V1.07\n");
    sim::SimFirmwareController& device = AddFlashableDevice(sim::Framing::Register, {"V1.05", "QX4A-KZ", "BOAT_ESC"});
    TfrmInterface& w = MakeWindow();
    Connect();
    Upgrade("V1.07");
    EXPECT_EQ(LastMessage().toStdString(), (Text("upgrade_fail") + "(Program Error.)").toStdString());
    // Counts frames sent to the device that match the tested first byte and bytes 3 to 5; none may
    // appear.
    const auto starts = backend->GetTranscript().Count(sim::Direction::ToDevice, [](const sim::Bytes& f) {
        return f.size() > 5 && f[0] == 0x70 && f[3] == 0x06 && f[4] == 0x2A && f[5] == 0xF8;
    });
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(device.Flashes(), 0);
    EXPECT_FALSE(w.State().FUpgrading);
    EXPECT_TRUE(WindowEnabled());
}

// Without a device shown as connected nothing is attempted.
TEST_F(FirmwarePackageFaultTest, WithoutAConnectionTheFlashSaysUsbError)
{
    AddFlashableDevice(sim::Framing::Link, {"V3.01", "TRELQUIST_456", "CAR_ESC"});
    TfrmInterface& w = MakeWindow();
    Connect();
    // Connect leaves the lamp lit; darkening it alone must refuse the flash with the plain reason
    // rather than the bracketed fail text.
    w.Circle1().SetColorText(QString::fromLatin1(Lamp::kDark));
    EXPECT_EQ(w.Upgrade().FlashFirmwarePackage("V3.01", "0"), "USB Error");
    EXPECT_FALSE(w.State().FUpgrading);
    w.Circle1().SetColorText(QString::fromLatin1(Lamp::kGreen));
    // With the lamp lit again, an empty hardware name alone is enough to refuse.
    w.State().FHardware.clear();
    EXPECT_EQ(w.Upgrade().FlashFirmwarePackage("V3.01", "0"), "USB Error");
    EXPECT_FALSE(w.State().FUpgrading);
}

// The database is read again when the flash starts: gone, not a database or
// without its firmware table by then, the upgrade says which.
TEST_F(FirmwarePackageFaultTest, ADatabaseGoneOrDamagedAtFlashTimeSaysSo)
{
    sim::SimFirmwareController& device = AddFlashableDevice(sim::Framing::Link, {"V3.01", "TRELQUIST_456", "CAR_ESC"});
    TfrmInterface& w = MakeWindow();
    Connect();
    const QString path = dir.filePath("CAR_settings.db3");
    // The window must be reading this very file, or removing and replacing it below would test
    // nothing.
    ASSERT_EQ(w.State().FDatabasePath, path);

    ASSERT_TRUE(QFile::remove(path));
    Upgrade("V3.01");
    EXPECT_EQ(LastMessage().toStdString(), (Text("upgrade_fail") + "(Open Database Fail.)").toStdString());

    // A readable database that has the family but lacks the software table fails with SQL parse
    // Error.
    support::ModelDatabaseBuilder noSoftware;
    noSoftware.AddFamily("CAR_ESC");
    noSoftware.OmitTable("software");
    ASSERT_TRUE(noSoftware.Write(path));
    Upgrade("V3.01");
    EXPECT_EQ(LastMessage().toStdString(), (Text("upgrade_fail") + "(SQL parse Error.)").toStdString());

    ASSERT_TRUE(QFile::remove(path));
    // 8192 bytes of one letter at the same path: a file that exists but is not a database gives
    // the same reason as the missing table.
    WriteFile("CAR_settings.db3", QByteArray(8192, 'x'));
    Upgrade("V3.01");
    EXPECT_EQ(LastMessage().toStdString(), (Text("upgrade_fail") + "(SQL parse Error.)").toStdString());
    // Across all three rounds, nothing reached the device.
    EXPECT_EQ(device.PiecesReceived(), 0);
    EXPECT_FALSE(w.State().FUpgrading);
    EXPECT_TRUE(WindowEnabled());
}

} // namespace
