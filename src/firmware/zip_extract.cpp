/*
 * Unpacks a zip archive with minizip in two passes over its central directory, then commits the
 * result. ListEntries validates every entry's name, file type, encryption flag, method and running
 * size total against ZipLimits, recording each entry's staging path and declared size. UnpackZip
 * then walks the directory again in the same order, pairing the n-th entry with the n-th record,
 * creating folders and streaming files through UnpackEntry, which holds each file to its recorded
 * size and CRC. CommitStaged lists every staged file and checks its destination before renaming
 * any of them. The Zip handle closes the archive on every return path.
 */
#include "firmware/zip_extract.h"

#include "core/utf8_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <minizip/unzip.h>
#include <system_error>
#include <vector>

namespace {

// In the zip format the high byte of "version made by" names the host system; for these two hosts
// the high 16 bits of the external attributes carry a Unix file mode.
constexpr unsigned long kHostUnix = 3;
constexpr unsigned long kHostMac = 19;
// Unix file-type bits of that mode: the mask and the regular-file and directory values.
constexpr unsigned long kTypeMask = 0170000;
constexpr unsigned long kTypeRegular = 0100000;
constexpr unsigned long kTypeFolder = 0040000;
// Bit 0 of the general-purpose flag marks an encrypted entry.
constexpr unsigned long kFlagEncrypted = 0x1;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = Z_DEFLATED;

// unique_ptr calls the deleter only for a non-null handle, so a failed unzOpen64 is not closed.
struct CloseZip {
    void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, CloseZip>;

struct Entry {
    QString path;  // below the staging folder; a folder ends with "/"
    uint64_t size = 0;
};

// Two reads: the first learns the name length, the second fills a buffer of exactly that size.
QString EntryInfo(unzFile zip, unz_file_info64& info, QByteArray& name)
{
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return QStringLiteral("The archive's directory is damaged.");
    name.resize(static_cast<qsizetype>(info.size_filename));
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return QStringLiteral("The archive's directory is damaged.");
    return {};
}

// The whole directory, checked, before anything is written.
QString ListEntries(unzFile zip, int64_t archiveSize, const ZipLimits& limits, std::vector<Entry>& entries)
{
    uint64_t total = 0;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        // Checked before the entry is read, so with maxEntries 10000 the 10001st entry is refused.
        if (static_cast<int>(entries.size()) >= limits.maxEntries)
            return QStringLiteral("The archive holds more than %1 entries.").arg(limits.maxEntries);
        unz_file_info64 info{};
        QByteArray name;
        if (QString fault = EntryInfo(zip, info, name); !fault.isEmpty())
            return fault;
        const QString shown = QString::fromUtf8(name);
        const std::optional<QString> path = SafeEntryPath(name);
        if (!path)
            return QStringLiteral("The archive entry \"%1\" would land outside the folder.").arg(shown);
        const unsigned long host = info.version >> 8;
        // For other hosts the type is 0, and the entry counts as a plain file unless its name ends
        // in "/".
        const unsigned long type = (host == kHostUnix || host == kHostMac) ? (info.external_fa >> 16) & kTypeMask : 0;
        const bool folder = path->endsWith(QLatin1Char('/')) || type == kTypeFolder;
        if (type != 0 && type != kTypeRegular && type != kTypeFolder)
            return QStringLiteral("The archive entry \"%1\" is a link or a device, not a file.").arg(shown);
        if (info.flag & kFlagEncrypted)
            return QStringLiteral("The archive entry \"%1\" is encrypted.").arg(shown);
        if (!folder && info.compression_method != kMethodStored && info.compression_method != kMethodDeflated)
            return QStringLiteral("The archive entry \"%1\" is packed in a way this program does not read.").arg(shown);
        total += info.uncompressed_size;
        // Declared sizes are summed, folders included. With defaults and a 1 MiB archive the bound
        // is 1048576*100 + 1048576 = 101 MiB, below the 256 MiB cap.
        if (total > static_cast<uint64_t>(limits.maxUnpackedBytes) ||
            total > static_cast<uint64_t>(archiveSize) * static_cast<uint64_t>(limits.maxRatio) +
                        static_cast<uint64_t>(limits.ratioAllowance))
            return QStringLiteral("The archive unpacks to far more than it holds.");
        // A folder known only from its mode bits gets a "/", so UnpackZip recognises it from the
        // path alone.
        QString where = *path;
        if (folder && !where.endsWith(QLatin1Char('/')))
            where += QLatin1Char('/');
        entries.push_back({where, folder ? 0 : info.uncompressed_size});
    }
    // The loop's normal end is UNZ_END_OF_LIST_OF_FILE; any other status is a read error partway
    // through.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return QStringLiteral("The archive's directory is damaged.");
    return {};
}

// Writes the archive's current entry to target, whose parent folders are created first. A target
// that already is a folder is refused.
QString UnpackEntry(unzFile zip, const Entry& entry, const QString& target)
{
    const QString shown = entry.path;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || QFileInfo(target).isDir())
        return QStringLiteral("The archive entry \"%1\" cannot be written.").arg(shown);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("The archive entry \"%1\" cannot be written: %2").arg(shown, out.errorString());
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return QStringLiteral("The archive entry \"%1\" cannot be read.").arg(shown);
    std::vector<char> buffer(64 * 1024);
    uint64_t written = 0;
    QString fault;
    for (;;) {
        // Negative is a minizip error and 0 is end of data; a positive count never exceeds the 64
        // KiB buffer.
        const int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got < 0) {
            fault = QStringLiteral("The archive entry \"%1\" is damaged.").arg(shown);
            break;
        }
        if (got == 0)
            break;
        written += static_cast<uint64_t>(got);
        // A directory that understates a size must not unpack without end.
        if (written > entry.size) {
            fault = QStringLiteral("The archive entry \"%1\" is larger than the archive says.").arg(shown);
            break;
        }
        if (out.write(buffer.data(), got) != got) {
            fault = QStringLiteral("The archive entry \"%1\" cannot be written: %2").arg(shown, out.errorString());
            break;
        }
    }
    // The current file is closed even after a fault. Faults are reported in a fixed order: read or
    // write error, then short length, then CRC, then another close error, then flush. With 100
    // bytes declared and 80 read, the result is "shorter".
    const int closed = unzCloseCurrentFile(zip);
    if (fault.isEmpty() && written != entry.size)
        fault = QStringLiteral("The archive entry \"%1\" is shorter than the archive says.").arg(shown);
    if (fault.isEmpty() && closed == UNZ_CRCERROR)
        fault = QStringLiteral("The archive entry \"%1\" fails its CRC check.").arg(shown);
    if (fault.isEmpty() && closed != UNZ_OK)
        fault = QStringLiteral("The archive entry \"%1\" is damaged.").arg(shown);
    if (fault.isEmpty() && !out.flush())
        fault = QStringLiteral("The archive entry \"%1\" cannot be written: %2").arg(shown, out.errorString());
    return fault;
}

} // namespace

// Examples: "dir/" gives "dir/", "a\b" gives "a/b", and "\x", "C:/x", "a//b" and "a/../b" all give
// nothing.
std::optional<QString> SafeEntryPath(const QByteArray& storedName)
{
    const std::optional<QString> utf8 = DecodeUtf8(storedName);
    // This also refuses names that legitimately contain U+FFFD.
    if (!utf8 || utf8->isEmpty() || utf8->contains(QChar::ReplacementCharacter))
        return std::nullopt;
    QString path = *utf8;
    // Backslashes are converted before the checks, so "\x" is caught as absolute.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const bool folder = path.endsWith(QLatin1Char('/'));
    // Dropping the trailing "/" first keeps a folder from producing an empty last part; "a//"
    // still ends in one and is refused.
    if (folder)
        path.chop(1);
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            return std::nullopt;
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return std::nullopt;
    }
    return folder ? path + QLatin1Char('/') : path;
}

QString UnpackZip(const QString& archivePath, const QString& stagingFolder, const ZipLimits& limits)
{
    // The name is passed in the local 8-bit file-name encoding; null means the file is missing or
    // is not a readable zip.
    const Zip zip(unzOpen64(QFile::encodeName(archivePath).constData()));
    if (!zip)
        return QStringLiteral("The download is not a complete zip archive.");
    std::vector<Entry> entries;
    if (QString fault = ListEntries(zip.get(), QFileInfo(archivePath).size(), limits, entries); !fault.isEmpty())
        return fault;
    const QDir staging(stagingFolder);
    size_t index = 0;
    // Second pass: index follows the directory. More or fewer entries than the first pass counted
    // is reported as damage.
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get()), ++index) {
        if (index >= entries.size())
            return QStringLiteral("The archive's directory is damaged.");
        const Entry& entry = entries[index];
        const QString target = staging.filePath(entry.path);
        // Folder records need no size or CRC checks.
        if (entry.path.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                return QStringLiteral("The archive folder \"%1\" cannot be made.").arg(entry.path);
            continue;
        }
        if (QString fault = UnpackEntry(zip.get(), entry, target); !fault.isEmpty())
            return fault;
    }
    if (index != entries.size())
        return QStringLiteral("The archive's directory is damaged.");
    return {};
}

QString CommitStaged(const QString& stagingFolder, const QString& targetFolder)
{
    const QDir staging(stagingFolder);
    const QDir target(targetFolder);
    std::vector<std::pair<QString, QString>> moves;
    // Hidden includes dot files and Subdirectories recurses. Only files are moved, so an empty
    // staged folder does not appear in the target.
    QDirIterator files(stagingFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = target.filePath(staging.relativeFilePath(from));
        // The check pass already creates missing parent folders in the target.
        if (QFileInfo(to).isDir() || !QDir().mkpath(QFileInfo(to).absolutePath()))
            return QStringLiteral("\"%1\" cannot be replaced.").arg(to);
        moves.emplace_back(from, to);
    }
    for (const auto& [from, to] : moves) {
        std::error_code error;
        // Renaming replaces an existing destination file. A failure stops the loop, and moves
        // already made stay made.
        std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
        if (error)
            return QStringLiteral("\"%1\" cannot be replaced: %2").arg(to, QString::fromStdString(error.message()));
    }
    return {};
}
