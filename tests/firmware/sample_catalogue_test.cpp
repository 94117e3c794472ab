// The sample databases the build places beside the program: every stored
// package decodes to its images, and every sample device sees a catalogue.
#include "firmware/catalogue_rules.h"
#include "firmware/firmware_package.h"
#include "firmware/model_database.h"
#include "firmware/version_control.h"
#include "support/sample_catalogue.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets the sample databases written afresh into its own temporary directory.
class SampleCatalogueTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs if the samples cannot be written.
    void SetUp() override { ASSERT_TRUE(support::WriteSampleDatabases(dir.path())); }
    QStringList Databases() const
    {
        QStringList files;
        // Only files named *_settings.db3 are listed, sorted by name, so the lookup sees the same
        // order on every run. The first file in that order that holds a family wins.
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*_settings.db3")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
        return files;
    }
    QTemporaryDir dir;
};

TEST_F(SampleCatalogueTest, EveryPackageDecodesToItsImages)
{
    for (const support::SampleFirmware& f : support::SampleFirmwares()) {
        SCOPED_TRACE(f.hardware + " " + f.version.toStdString());
        const ModelDatabase::FamilyDatabase db = ModelDatabase::FindFamilyDatabase(Databases(), f.family);
        // The family must resolve to the very file the sample names, not to some other file that
        // also holds it.
        ASSERT_EQ(db.path, dir.filePath(f.database));
        const ModelDatabase::PackageRow row = ModelDatabase::ReadPackageRow(*db.path, f.hardware, f.family, f.version);
        ASSERT_EQ(row.status, ModelDatabase::PackageRow::Status::Found);
        // Decoding uses the version as stored in the row. An empty error and both images equal to
        // the sample's show that the package comes back whole.
        const FirmwarePackage::Decoded decoded = FirmwarePackage::DecodeFirmwarePackage(row.blob, row.version);
        EXPECT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.image1, f.Image1());
        EXPECT_EQ(decoded.image2, f.Image2());
    }
}

// One connected device as the catalogue sees it, with the entries it should be offered, in order.
struct SampleDevice {
    std::string family, hardware, firmware;
    QStringList catalogue;
};

TEST_F(SampleCatalogueTest, EverySampleDeviceSeesItsBatch)
{
    // The two SWIFT-60 devices differ only in their installed firmware and expect different lists,
    // so the firmware on the device takes part in choosing what is offered.
    const SampleDevice devices[] = {
        {"AIRPLANE_V2", "SKY-40A", "V2.10", {"V2.20 (Beta)", "V2.10", "V2.00"}},
        {"AIRPLANE_ESC", "SWIFT-60", "V1.02", {"V1.50", "V1.05", "V1.02"}},
        {"AIRPLANE_ESC", "SWIFT-60", "V2.00A", {"V2.00", "V1.05"}},
        {"CAR_ESC", "TRELQUIST_456", "V3.01", {"V3.10", "V3.01", "V3.00"}},
        {"CAR_ESC", "QX4C-SL20", "V4.00A", {"V4.02", "V4.00"}},
        {"Velmor ESC", "KES-80HV", "V1.20", {"V1.30", "V1.20"}},
        {"BOAT_ESC", "QX4A-KZ", "V1.05", {"V1.10", "V1.05"}},
        {"PROGRAMECARD", "QXRHarLINKV1.0", "V1.00", {"V1.20", "V1.10", "V1.00"}},
    };
    for (const SampleDevice& d : devices) {
        SCOPED_TRACE(d.hardware + " " + d.firmware);
        const auto db = ModelDatabase::FindFamilyDatabase(Databases(), d.family);
        ASSERT_TRUE(db.path);
        EXPECT_TRUE(db.version);
        const auto rows = ModelDatabase::ReadCatalogueRows(*db.path, d.hardware, d.family);
        // The version rules are read for the same file, family and hardware the rows came from.
        const VersionControl control = VersionControl::ForDevice(*db.path, d.family, d.hardware);
        const CatalogueList list = BuildCatalogue(rows.versions, control, QString::fromStdString(d.firmware));
        // found must hold for every device, and the entries must match exactly, order included.
        EXPECT_TRUE(list.found);
        EXPECT_EQ(list.entries, d.catalogue);
    }
}

} // namespace
