#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Zip archives made at test time, sound or hostile: entries with any stored
// name, links, folders, and a CRC or size that lies about the data.

namespace support {

struct ZipEntry {
    enum class Kind { File, Folder, Symlink };

    ZipEntry(QByteArray name, QByteArray data = {}, Kind kind = Kind::File, std::optional<uint32_t> crc = {},
             std::optional<uint64_t> size = {})
        : name(std::move(name))
        , data(std::move(data))
        , kind(kind)
        , crc(crc)
        , size(size)
    {
    }

    QByteArray name;
    QByteArray data; // for a link: its target
    Kind kind;
    // Stored in the directory instead of the real ones.
    std::optional<uint32_t> crc;
    std::optional<uint64_t> size;
};

// The archive's bytes; empty when minizip refused something.
QByteArray BuildZip(const std::vector<ZipEntry>& entries);

} // namespace support
