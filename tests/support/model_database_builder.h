#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <string>
#include <vector>

// Builds model databases ("*_settings.db3") and their "version_control.ini"
// the way the firmware producer's tools would: the tables and columns the
// program reads, nothing more. Used by the tests and by the build's sample
// database tool.

namespace support {

class ModelDatabaseBuilder {
public:
    // The first row of table dbversion; no row when never set.
    void SetDatabaseVersion(const QString& version) { FDbVersion = version; FHasDbVersion = true; }
    // Adds a family (splash row) without hardware, so that a family lookup
    // finds it even when nothing is stored for it.
    void AddFamily(const std::string& family);
    // One stored firmware; keys grow in the order of the calls, so the last
    // one added is the newest. A family or hardware seen first is added.
    void AddFirmware(const std::string& family, const std::string& hardware, const QByteArray& version,
                     const QByteArray& package);
    // Leaves a table out (for databases that lack one).
    void OmitTable(const std::string& table) { FOmitted.insert(table); }

    // Writes a fresh SQLite file; false when it cannot be written.
    bool Write(const QString& path) const;

private:
    struct Hardware {
        std::string name;
        int family = 0; // splash key
    };
    struct Software {
        int hardware = 0; // controller key
        QByteArray version;
        QByteArray package;
    };
    int FamilyKey(const std::string& family);
    int HardwareKey(int family, const std::string& hardware);

    std::vector<std::string> FFamilies;  // splash key = index + 1
    std::vector<Hardware> FHardware;     // controller key = index + 1
    std::vector<Software> FSoftware;     // software key = index + 1
    QString FDbVersion;
    bool FHasDbVersion = false;
    std::set<std::string> FOmitted;
};

// The batches of one device in "version_control.ini".
struct DeviceBatches {
    struct Version {
        QString text;
        bool beta = false;
    };
    QString section; // "<controller> <hardware>"
    std::vector<std::vector<Version>> batches;
    std::map<int, QString> up, down;
    std::map<QString, QString> readmes; // full key ("engV1.1A_readme") -> text

    QString Text() const;
};

// A whole "version_control.ini".
QString VersionControlText(const std::vector<DeviceBatches>& devices);

} // namespace support
