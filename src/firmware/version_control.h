#pragma once

#include "core/ini_document.h"

#include <QString>
#include <string>
#include <vector>

// "version_control.ini", the companion of a model database: per device
// family and hardware ("<controller> <hardware>") the batches of firmware
// versions among which a device may move directly, the interim versions
// between batches and the readme texts shown before an upgrade.
//
//   [CAR_ESC TRELQUIST_456]
//   batch=2                 batches 1 .. batch
//   versionnum1=2           versions in batch 1
//   version1_1=V3.01A       exactly as the device reports it
//   verBeta1_2=1            listed with " (Beta)"
//   up1=V3.10A              flashed first when the target lies in a higher batch
//   down2=V3.02A            ... in a lower batch
//   engV3.10A_readme=...    shown before an upgrade to that version ("chs" in Chinese)
class VersionControl {
public:
    // The database path with its last 12 characters ("settings.db3")
    // replaced: AIRPLANE_settings.db3 pairs with AIRPLANE_version_control.ini.
    static QString CompanionPath(const QString& databasePath);
    static QString SectionFor(const std::string& controller, const std::string& hardware);
    // The section of the device in the companion file of the database; a
    // missing file or section reads as no batches.
    static VersionControl ForDevice(const QString& databasePath, const std::string& controller,
                                    const std::string& hardware);

    VersionControl(IniDocument document, QString section);

    // Entry i of batch n, as listed.
    struct Entry {
        int batch = 0;
        int index = 0;
        QString version;
        bool beta = false;
    };

    int BatchCount() const;
    // The entries of one batch, in the order of their index.
    std::vector<Entry> BatchEntries(int n) const;
    // The lowest batch whose list names the version (exact comparison); 0
    // when none does.
    int BatchOf(const QString& version) const;
    QString Up(int n) const;
    QString Down(int n) const;
    // The readme in the language: "chs<version>_readme" or "eng<version>_readme".
    QString Readme(bool chinese, const QString& version) const;

private:
    IniDocument FDocument;
    QString FSection;
    // Every entry the counts admit, batch by batch and index by index. Read
    // once from the keys present, so that a huge count in a damaged file
    // costs nothing.
    std::vector<Entry> FEntries;
};
