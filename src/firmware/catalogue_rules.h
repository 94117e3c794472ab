#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class VersionControl;

// What the firmware catalogue shows, decided without any widget.
//
// Versions are stored as the device reports them, often with a trailing "A"
// that the catalogue hides; a beta ("BETA" in the text) keeps it.

// The text without a trailing "A"; kept when the text contains "BETA".
QString WithoutTrailingA(const QString& version);

struct CatalogueList {
    QStringList entries;          // the list, newest first, betas marked " (Beta)"
    QStringList strippedVersions; // entries whose trailing "A" was hidden
    bool found = false;           // the database holds a listable version for the device
    QString shownFirmware;        // the device's firmware as the firmware box shows it (before its own rule)
};

// The catalogue of a device running `firmware`: of the stored versions
// (newest first) those that the device's current batch (the lowest batch
// naming its firmware) names. A version ending in "@" or "$" is never
// listed and does not count as found. perRow runs once per stored version.
CatalogueList BuildCatalogue(const std::vector<QString>& storedVersions, const VersionControl& control,
                             const QString& firmware, const std::function<void()>& perRow = {});

// True when the extra identity text holds anything but digits, ASCII
// letters, "-", "." and "_"; false for an empty text.
bool HasInvalidVersionChars(const QString& extraInfo);

// The firmware box: the extra identity text for the controller
// "KD_FOC_ESC_V5" when it is a clean version text, else the shown firmware
// without a trailing "A".
QString FirmwareBoxText(const QString& shownFirmware, const QString& controller, const QString& extraInfo);

// The controller and hardware boxes of the device page: a K.NET2 adapter
// reports an internal hardware text that is shown as "VMR...".
std::pair<QString, QString> DevicePageIdentity(const QString& controller, const QString& hardware);
// The hardware box for the LCD program box.
QString LcdHardwareText(const QString& controller, const QString& hardware);

// The database version under the device page: the stored text, or, when it
// is a date with "-", the local version file's date, shown month-day-year
// in English.
QString DatabaseVersionText(const QString& stored, const QString& localVersion, bool chinese);
