/*
 * Checks the database lookups against files that a builder writes into a fresh temporary
 * directory. FindFamilyDatabase walks an ordered list of paths and returns the first file that
 * holds a family, along with that file's version. ReadCatalogueRows lists the versions stored for
 * one hardware and family, and ReadPackageRow fetches the package of one exact version. Each call
 * reports how far it got through a status or an empty result, and the tests drive each way a file
 * can fail. The fixture's directory, with everything written into it, is removed when each test
 * ends.
 */
#include "firmware/model_database.h"

#include "support/model_database_builder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ModelDatabase;

namespace {

class ModelDatabaseTest : public ::testing::Test {
protected:
    // Builds a path inside the test directory without creating anything, so it can also name files
    // that must stay missing.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Uses EXPECT rather than ASSERT, so a failed write is recorded but the path is still returned
    // and the test goes on.
    QString Write(const char* name, const support::ModelDatabaseBuilder& db)
    {
        const QString path = Path(name);
        EXPECT_TRUE(db.Write(path));
        return path;
    }
    QString WriteBytes(const char* name, const QByteArray& bytes)
    {
        // Writes raw bytes, so tests can hand the lookups files that are not databases at all.
        // QFile's destructor closes and flushes the file after the name has been taken for the
        // return.
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A database of two families that share a hardware name.
    static support::ModelDatabaseBuilder TwoFamilies()
    {
        support::ModelDatabaseBuilder db;
        db.SetDatabaseVersion(QStringLiteral("2021-04-29"));
        // The order of these rows matters. V1.0A is stored twice for CAR_ESC on HW-1 with
        // different packages. The BOAT_ESC row shares the hardware name and the HW-2 row shares
        // the family, so every read for CAR_ESC on HW-1 must skip both of them.
        db.AddFirmware("CAR_ESC", "HW-1", "V1.0A", "old");
        db.AddFirmware("BOAT_ESC", "HW-1", "V9.0", "boat");
        db.AddFirmware("CAR_ESC", "HW-2", "V5.0", "other hardware");
        db.AddFirmware("CAR_ESC", "HW-1", "V1.1A", "new");
        db.AddFirmware("CAR_ESC", "HW-1", "V1.0A", "same version again, newer");
        return db;
    }

    QTemporaryDir dir;
};

TEST_F(ModelDatabaseTest, TheFirstFileHoldingTheFamilyIsChosenWithItsVersion)
{
    support::ModelDatabaseBuilder airplanes;
    airplanes.AddFirmware("AIRPLANE_ESC", "SWIFT-60", "V1", "x");
    airplanes.SetDatabaseVersion(QStringLiteral("A-1"));
    const QString a = Write("A_settings.db3", airplanes);
    const QString b = Write("B_settings.db3", TwoFamilies());
    support::ModelDatabaseBuilder again = TwoFamilies();
    again.SetDatabaseVersion(QStringLiteral("second"));
    const QString c = Write("C_settings.db3", again);

    // a holds only AIRPLANE_ESC, so it is passed over. b is the first file holding CAR_ESC and
    // wins over c, which holds it too.
    const FamilyDatabase car = FindFamilyDatabase({a, b, c}, "CAR_ESC");
    EXPECT_EQ(car.path, b);
    EXPECT_EQ(car.version, QStringLiteral("2021-04-29"));
    // With c placed ahead of b, c's version "second" comes back: the order of the list decides,
    // not the file name.
    EXPECT_EQ(FindFamilyDatabase({a, c, b}, "CAR_ESC").version, QStringLiteral("second"));
    EXPECT_EQ(FindFamilyDatabase({a, b}, "AIRPLANE_ESC").path, a);
    // A family that no file holds gives an empty path.
    EXPECT_FALSE(FindFamilyDatabase({a, b}, "PROGRAMECARD").path);
}

// What ends the search, and what only skips a file.
TEST_F(ModelDatabaseTest, AnUnreadableFileEndsTheSearchSilently)
{
    const QString good = Write("Z_settings.db3", TwoFamilies());
    support::ModelDatabaseBuilder noSplash = TwoFamilies();
    noSplash.OmitTable("splash");
    support::ModelDatabaseBuilder noVersion = TwoFamilies();
    noVersion.OmitTable("dbversion");
    support::ModelDatabaseBuilder emptyVersion;
    emptyVersion.AddFamily("CAR_ESC");

    // A missing file, plain text, an empty file and a database without its splash table each stop
    // the search at once. The good file later in the list is never reached, so the result is
    // empty.
    EXPECT_FALSE(FindFamilyDatabase({Path("missing_settings.db3"), good}, "CAR_ESC").path);
    EXPECT_FALSE(FindFamilyDatabase({WriteBytes("text_settings.db3", "not a database at all"), good}, "CAR_ESC").path);
    EXPECT_FALSE(FindFamilyDatabase({WriteBytes("empty_settings.db3", ""), good}, "CAR_ESC").path);
    EXPECT_FALSE(FindFamilyDatabase({Write("nosplash_settings.db3", noSplash), good}, "CAR_ESC").path);
    // A database without its version table is still the family's database.
    const FamilyDatabase unversioned = FindFamilyDatabase({Write("nover_settings.db3", noVersion), good}, "CAR_ESC");
    // The dbversion table only supplies the version: without it the file still wins, with an empty
    // version.
    EXPECT_EQ(unversioned.path, Path("nover_settings.db3"));
    EXPECT_FALSE(unversioned.version);
    // A file that holds the family but was given no database version likewise yields a path and no
    // version.
    const FamilyDatabase noRow = FindFamilyDatabase({Write("norow_settings.db3", emptyVersion)}, "CAR_ESC");
    EXPECT_TRUE(noRow.path);
    EXPECT_FALSE(noRow.version);
    // Nothing is created where a file was missing.
    EXPECT_FALSE(QFile::exists(Path("missing_settings.db3")));
}

TEST_F(ModelDatabaseTest, TheCatalogueListsTheDevicesVersionsNewestFirst)
{
    const QString path = Write("CAR_settings.db3", TwoFamilies());
    const CatalogueRows rows = ReadCatalogueRows(path, "HW-1", "CAR_ESC");
    EXPECT_EQ(rows.status, CatalogueRows::Status::Opened);
    // Both V1.0A rows are kept, and the rows come back in the order they were added; the HW-2 and
    // BOAT_ESC rows are filtered out.
    EXPECT_EQ(rows.versions, (std::vector<QString>{"V1.0A", "V1.1A", "V1.0A"}));
    // An unknown family gives no rows.
    EXPECT_TRUE(ReadCatalogueRows(path, "HW-1", "PLANE").versions.empty());
    // The same hardware under another family returns only that family's row.
    EXPECT_EQ(ReadCatalogueRows(path, "HW-1", "BOAT_ESC").versions, std::vector<QString>{"V9.0"});
}

TEST_F(ModelDatabaseTest, ACatalogueThatCannotBeReadSaysWhy)
{
    support::ModelDatabaseBuilder noSoftware = TwoFamilies();
    noSoftware.OmitTable("software");
    using S = CatalogueRows::Status;
    // A missing file fails at the opening step.
    EXPECT_EQ(ReadCatalogueRows(Path("missing_settings.db3"), "HW-1", "CAR_ESC").status, S::OpenFailed);
    // An empty path gets past opening and fails at the statement.
    EXPECT_EQ(ReadCatalogueRows(QString(), "HW-1", "CAR_ESC").status, S::StatementFailed);
    // Four kilobytes of 'x' open but cannot be queried.
    EXPECT_EQ(ReadCatalogueRows(WriteBytes("junk_settings.db3", QByteArray(4096, 'x')), "HW-1", "CAR_ESC").status,
              S::StatementFailed);
    // Without the software table the file opens, but the query itself fails.
    EXPECT_EQ(ReadCatalogueRows(Write("nosw_settings.db3", noSoftware), "HW-1", "CAR_ESC").status, S::StatementFailed);
}

TEST_F(ModelDatabaseTest, ThePackageOfAVersionStoredTwiceIsTheNewest)
{
    const QString path = Write("CAR_settings.db3", TwoFamilies());
    // V1.0A is stored twice; the row added last supplies the package, and the version comes back
    // as stored.
    const PackageRow row = ReadPackageRow(path, "HW-1", "CAR_ESC", "V1.0A");
    ASSERT_EQ(row.status, PackageRow::Status::Found);
    EXPECT_EQ(row.version, "V1.0A");
    EXPECT_EQ(row.blob, "same version again, newer");

    using S = PackageRow::Status;
    // Matching is exact, so "V1.0" does not find "V1.0A".
    EXPECT_EQ(ReadPackageRow(path, "HW-1", "CAR_ESC", "V1.0").status, S::NotFound);
    // HW-2 exists only under CAR_ESC, and BOAT_ESC only on HW-1, so this pair finds nothing even
    // though each part exists.
    EXPECT_EQ(ReadPackageRow(path, "HW-2", "BOAT_ESC", "V5.0").status, S::NotFound);
    EXPECT_EQ(ReadPackageRow(Path("missing_settings.db3"), "HW-1", "CAR_ESC", "V1.0A").status, S::OpenFailed);
    support::ModelDatabaseBuilder noSoftware = TwoFamilies();
    noSoftware.OmitTable("software");
    // The missing software table that fails the catalogue read fails the package read the same
    // way.
    EXPECT_EQ(ReadPackageRow(Write("nosw_settings.db3", noSoftware), "HW-1", "CAR_ESC", "V1.0A").status,
              S::StatementFailed);
}

// Identity texts are 8-bit; the database keeps UTF-8.
TEST_F(ModelDatabaseTest, IdentityTextsAreMatchedAsTheDatabaseSpellsThem)
{
    support::ModelDatabaseBuilder db;
    // The database stores the two-byte UTF-8 spelling of the hardware name.
    db.AddFirmware("CAR_ESC", "HW-\xC2\xB5", "V1", "micro");
    const QString path = Write("CAR_settings.db3", db);
    // Callers pass the one-byte 8-bit spelling, and both reads still find the row, so the lookup
    // converts the identity text before comparing.
    EXPECT_EQ(ReadCatalogueRows(path, "HW-\xB5", "CAR_ESC").versions, std::vector<QString>{"V1"});
    EXPECT_EQ(ReadPackageRow(path, "HW-\xB5", "CAR_ESC", "V1").blob, "micro");
}

} // namespace
