#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Unpacking a model-database archive from the update server. The archive is
// checked before anything is written, unpacked into a staging folder, and
// only a complete unpack is moved into the program folder, so a broken or
// hostile archive leaves the program folder as it was.

struct ZipLimits {
    // An archive that unpacks to far more than it weighs is refused; model
    // databases compress a few times, nothing like a thousand times.
    int64_t maxUnpackedBytes = int64_t(256) << 20;
    int64_t maxRatio = 100;                 // unpacked / packed ...
    int64_t ratioAllowance = int64_t(1) << 20; // ... beyond this many bytes
    int maxEntries = 10000;
};

// The path an entry may take below the folder it is unpacked into ("/"
// separated, "\" taken as a separator too), or nothing when the name is
// absolute, climbs out with "..", names a drive, holds "." or empty parts or
// control characters, or is not UTF-8. A folder entry keeps its trailing "/".
std::optional<QString> SafeEntryPath(const QByteArray& storedName);

// Checks every entry of the archive (names, file types: no links or
// devices, no encryption, stored or deflated only, sizes within the
// limits), then unpacks them with their paths into stagingFolder, checking
// each entry's size and CRC. Returns what went wrong; empty when done.
QString UnpackZip(const QString& archivePath, const QString& stagingFolder, const ZipLimits& limits = {});

// Moves every file below stagingFolder to the same path below targetFolder
// (one file system), replacing files there; checks first that every one of
// them can go there. Returns what went wrong; empty when done.
QString CommitStaged(const QString& stagingFolder, const QString& targetFolder);
