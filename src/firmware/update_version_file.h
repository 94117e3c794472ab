#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The version file "version_control.xml": the program and model-database
// versions installed beside the program, and the same file on the update
// server with the readme and download addresses of the newest versions.

// What the update checks know about both copies; it persists between checks.
struct VersionRecord {
    // The local copy holds both codes: versions compare by code, else by text.
    bool FVersionCodes = false;
    int32_t FLocalSoftwareCode = 0;
    int32_t FLocalDatabaseCode = 0;
    int32_t FRemoteSoftwareCode = 0;
    int32_t FRemoteDatabaseCode = 0;
    QString FLocalSoftwareVersion;
    QString FLocalDatabaseVersion;
    QString FRemoteSoftwareVersion;
    QString FRemoteDatabaseVersion;
    QString FReadmeUrl;   // the readme of the current language
    QString FDownloadUrl; // "|"-separated download addresses
};

enum class UpdateProduct { Software, Database };

// True when a sorts before b byte by byte (of their UTF-8 forms); a prefix
// sorts first. "1.0.10" sorts before "1.0.9".
bool VersionLess(const QString& a, const QString& b);

// Reads the local copy into the record, one value after the other; the
// first fault (not XML, an element missing, a code that is no integer) ends
// the reading and whatever was stored before it stays. Returns what went
// wrong, empty when everything was read.
QString ReadLocalVersions(const QByteArray& xml, VersionRecord& record);

// Reads the server copy's entry of one product the same way: its code (only
// while FVersionCodes is set, and only when present), version, readme
// address of the language and download addresses.
QString ReadRemoteVersions(const QByteArray& xml, UpdateProduct product, bool chinese, VersionRecord& record);

// The server's version of the product is newer than the installed one.
bool IsNewer(const VersionRecord& record, UpdateProduct product);
