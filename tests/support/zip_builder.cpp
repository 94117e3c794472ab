/*
 * Builds zip archives in memory for tests. Each entry is deflated here with zlib and handed to
 * minizip as raw data, so the CRC and size recorded for it come from the entry when it gives them,
 * and from the real data otherwise. The archive is written to a file in a temporary folder and
 * read back whole. The folder is removed when BuildZip returns.
 */
#include "support/zip_builder.h"

#include <QFile>
#include <QTemporaryDir>
#include <minizip/zip.h>
#include <zlib.h>

namespace support {

namespace {

// Raw deflate, as a zip entry holds it.
QByteArray Deflate(const QByteArray& data)
{
    z_stream stream{};
    // Negative window bits ask zlib for bare deflate data with no zlib header or trailer, the form
    // a zip entry stores.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound is the largest output this input can give, so the single Z_FINISH call below
    // finishes the stream; any status but Z_STREAM_END gives an empty result.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

// In the version-made-by field, 3 in the high byte marks the host as Unix, so readers take the
// mode bits from the high half of the external attributes; the low byte 20 means version 2.0.
constexpr uLong kMadeOnUnix = (3u << 8) | 20u;

} // namespace

QByteArray BuildZip(const std::vector<ZipEntry>& entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("built.zip"));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return {};
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        uLong mode = 0100644;
        if (entry.kind == ZipEntry::Kind::Folder)
            mode = 0040755;
        else if (entry.kind == ZipEntry::Kind::Symlink)
            mode = 0120777;
        info.external_fa = mode << 16;
        const uLong actualCrc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()),
                                      static_cast<uInt>(entry.data.size()));
        const QByteArray packed = Deflate(entry.data);
        // The 1 before -MAX_WBITS opens the entry raw: minizip stores the bytes as given and takes
        // the size and CRC only when the entry is closed.
        ok = ok && zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, Z_BEST_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                           nullptr, 0, kMadeOnUnix, 0, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, packed.constData(), static_cast<unsigned>(packed.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZipRaw64(zip, entry.size.value_or(static_cast<uint64_t>(entry.data.size())),
                                          entry.crc.value_or(actualCrc)) == ZIP_OK;
    }
    // zipClose is evaluated first, so the archive is closed even after a failed entry.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    QFile file(path);
    if (!ok || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace support
