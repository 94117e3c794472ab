/*
 * Holds a fixed catalogue of sample firmwares and sample databases and writes them to a folder.
 * SampleFirmwares lists each firmware's database file, family, hardware, version and two image
 * sizes. WriteSampleDatabases builds each database from the firmwares that name its file, packs
 * each one through MakePackage, writes the file and then its version_control.ini from the
 * database's batches. WriteSingleDeviceDatabase writes a minimal database with one firmware and an
 * empty ini. Any failed write returns false at once and leaves the files already written in place.
 */
#include "support/sample_catalogue.h"

#include "support/model_database_builder.h"

#include <QDir>
#include <QSaveFile>

namespace support {

namespace {

// Each ini name is the database name with "settings.db3" replaced by "version_control.ini", e.g.
// "CAR_version_control.ini".
const QString kAirplanes = QStringLiteral("AIRPLANE_settings.db3");
const QString kSurface = QStringLiteral("CAR_settings.db3");
const QString kProgramBoxes = QStringLiteral("LCD_settings.db3");

struct SampleDatabase {
    QString file;
    QString version;
    std::vector<DeviceBatches> batches;
};

std::vector<SampleDatabase> SampleDatabases()
{
    // Aggregates in member order: section, batches, up, down and readmes; the true flag marks a
    // beta version.
    DeviceBatches sky{QStringLiteral("AIRPLANE_V2 SKY-40A"),
                      {{{"V2.00"}, {"V2.10"}, {"V2.20A", true}}},
                      {},
                      {},
                      {}};
    // Two batches, with V1.05A in both, and a down entry under key 2.
    DeviceBatches swift{QStringLiteral("AIRPLANE_ESC SWIFT-60"),
                        {{{"V1.02"}, {"V1.05A"}, {"V1.50A"}}, {{"V2.00A"}, {"V1.05A"}}},
                        {},
                        {{2, QStringLiteral("V1.50A")}},
                        {}};
    DeviceBatches trelquist{
        QStringLiteral("CAR_ESC TRELQUIST_456"),
        // Batches by firmware generation: 3, then 4 and 5 with parameter
        // sets of their own.
        {{{"V3.00"}, {"V3.01"}, {"V3.02@"}, {"V3.10A"}}, {{"V4.00"}, {"V4.10A"}}, {{"V5.00"}, {"V5.10A"}}},
        {},
        {},
        {{QStringLiteral("engV3.10A_readme"),
          QStringLiteral("V3.10 changes the brake curve; check the brake settings after the upgrade.")},
         {QStringLiteral("chsV3.10A_readme"), QString::fromUtf8("V3.10 修改了刹车曲线，升级后请检查刹车设置。")}}};
    DeviceBatches masked{QStringLiteral("CAR_ESC QX4C-SL20"), {{{"V4.00A"}, {"V4.02A"}}}, {}, {}, {}};
    DeviceBatches velmor{QStringLiteral("Velmor ESC KES-80HV"), {{{"V1.20"}, {"V1.30A"}}}, {}, {}, {}};
    DeviceBatches boat{QStringLiteral("BOAT_ESC QX4A-KZ"), {{{"V1.05"}, {"V1.10A"}}}, {}, {}, {}};
    DeviceBatches lcd{QStringLiteral("PROGRAMECARD QXRHarLINKV1.0"), {{{"V1.00"}, {"V1.10A"}, {"V1.20A"}}}, {}, {}, {}};
    // Each version string goes to the dbversion table of its database; each database lists only
    // the devices of its own firmwares.
    return {{kAirplanes, QStringLiteral("2024.03.18"), {sky, swift}},
            {kSurface, QStringLiteral("2024.05.02"), {trelquist, masked, velmor, boat}},
            {kProgramBoxes, QStringLiteral("2024.06.10"), {lcd}}};
}

bool WriteText(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an old file untouched; commit also reports a failed write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

const std::vector<SampleFirmware>& SampleFirmwares()
{
    // Built once on the first call, so the returned reference and any pointer from
    // FindSampleFirmware stay valid. Within one hardware the list runs oldest to newest, and
    // AddFirmware keeps that order in its keys.
    static const std::vector<SampleFirmware> firmwares = {
        {kAirplanes, "AIRPLANE_V2", "SKY-40A", "V2.00", 1024, 512},
        {kAirplanes, "AIRPLANE_V2", "SKY-40A", "V2.10", 1200, 700},
        {kAirplanes, "AIRPLANE_V2", "SKY-40A", "V2.20A", 1232, 704},
        {kAirplanes, "AIRPLANE_ESC", "SWIFT-60", "V1.02", 1100, 600},
        {kAirplanes, "AIRPLANE_ESC", "SWIFT-60", "V1.05A", 1110, 610},
        {kAirplanes, "AIRPLANE_ESC", "SWIFT-60", "V1.50A", 1150, 650},
        {kAirplanes, "AIRPLANE_ESC", "SWIFT-60", "V2.00A", 1300, 800},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V3.00", 1400, 900},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V3.01", 1410, 910},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V3.02@", 1420, 920},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V3.10A", 1500, 1000},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V4.00", 1520, 1010},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V4.10A", 1540, 1020},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V5.00", 1560, 1030},
        {kSurface, "CAR_ESC", "TRELQUIST_456", "V5.10A", 1580, 1040},
        // Lengths off the 16-byte grid: the mask leaves the short tails.
        {kSurface, "CAR_ESC", "QX4C-SL20", "V4.00A", 1205, 611},
        {kSurface, "CAR_ESC", "QX4C-SL20", "V4.02A", 1253, 643},
        {kSurface, "Velmor ESC", "KES-80HV", "V1.20", 1000, 500},
        {kSurface, "Velmor ESC", "KES-80HV", "V1.30A", 1040, 520},
        {kSurface, "BOAT_ESC", "QX4A-KZ", "V1.05", 1180, 620},
        {kSurface, "BOAT_ESC", "QX4A-KZ", "V1.10A", 1240, 660},
        // The LCD program box: images that end with a short block, and
        // (V1.10A) with an empty one; the box acknowledges neither.
        {kProgramBoxes, "PROGRAMECARD", "QXRHarLINKV1.0", "V1.00", 900, 300},
        {kProgramBoxes, "PROGRAMECARD", "QXRHarLINKV1.0", "V1.10A", 960, 320},
        {kProgramBoxes, "PROGRAMECARD", "QXRHarLINKV1.0", "V1.20A", 1000, 340},
    };
    return firmwares;
}

const SampleFirmware* FindSampleFirmware(const std::string& hardware, const QByteArray& version)
{
    // Matches on hardware and version only, whatever the family or database; the first match wins
    // and nullptr means none.
    for (const SampleFirmware& f : SampleFirmwares())
        if (f.hardware == hardware && f.version == version)
            return &f;
    return nullptr;
}

bool WriteSampleDatabases(const QString& folder)
{
    const QDir dir(folder);
    for (const SampleDatabase& database : SampleDatabases()) {
        ModelDatabaseBuilder builder;
        builder.SetDatabaseVersion(database.version);
        // Only the firmwares that name this database's file go in, in catalogue order.
        for (const SampleFirmware& f : SampleFirmwares())
            if (f.database == database.file)
                builder.AddFirmware(f.family, f.hardware, f.version, MakePackage(f.version, f.Image1(), f.Image2()));
        const QString path = dir.filePath(database.file);
        if (!builder.Write(path))
            return false;
        // The replace works on a copy, so database.file keeps its name; the database file is
        // already written if this step fails.
        if (!WriteText(dir.filePath(QString(database.file).replace(QStringLiteral("settings.db3"),
                                                                   QStringLiteral("version_control.ini"))),
                       VersionControlText(database.batches)))
            return false;
    }
    return true;
}

bool WriteSingleDeviceDatabase(const QString& folder, const std::string& controller, const std::string& hardware,
                               const QByteArray& version)
{
    ModelDatabaseBuilder builder;
    // A fixed version and two 64-byte images of 0x11 and 0x22; the controller name serves as the
    // family.
    builder.SetDatabaseVersion(QStringLiteral("2024.01.01"));
    const Bytes image1(64, 0x11);
    const Bytes image2(64, 0x22);
    builder.AddFirmware(controller, hardware, version, MakePackage(version, image1, image2));
    const QDir dir(folder);
    // The ini is written empty, and only after the database write succeeds.
    return builder.Write(dir.filePath(QStringLiteral("TEST_settings.db3")))
        && WriteText(dir.filePath(QStringLiteral("TEST_version_control.ini")), QString());
}

} // namespace support
