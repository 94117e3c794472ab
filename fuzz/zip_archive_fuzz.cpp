// A model-database archive from the update server, unpacked into a staging
// folder. Whatever the archive holds, nothing lands outside the staging
// folder, nothing but plain files and folders is made, and an unpack that
// reports success made exactly what the limits allow. The first bytes of
// the input also go through the entry-name check on their own.
#include "firmware/zip_extract.h"
#include "fuzz_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

const fuzz::Application fuzz::kApplication = fuzz::Application::Core;

namespace {

// The folder every input is unpacked below; only the archive and the
// staging folder may ever be in it.
const QTemporaryDir& Root()
{
    static const QTemporaryDir root;
    return root;
}

void CheckEntryPath(const QByteArray& stored)
{
    const std::optional<QString> path = SafeEntryPath(stored);
    if (!path)
        return;
    QString body = *path;
    if (body.endsWith(u'/'))
        body.chop(1);
    FUZZ_CHECK(!body.isEmpty() && !body.startsWith(u'/') && !body.contains(u'\\'), fuzz::Printable(*path));
    for (const QString& part : body.split(u'/'))
        FUZZ_CHECK(!part.isEmpty() && part != u"." && part != u".." && !part.contains(u':'), fuzz::Printable(*path));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray archive = fuzz::Bytes(data, size);
    CheckEntryPath(archive.left(260));

    const QDir root(Root().path());
    const QString archivePath = root.filePath(QStringLiteral("update.zip"));
    const QString staging = root.filePath(QStringLiteral("staging"));
    {
        QFile file(archivePath);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(archive) == archive.size(),
                   "cannot write the archive");
    }
    QDir(staging).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(staging), "cannot make the staging folder");

    ZipLimits limits;
    limits.maxUnpackedBytes = 4 << 20;
    limits.maxEntries = 200;
    const QString fault = UnpackZip(archivePath, staging, limits);

    const QStringList besides = root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    FUZZ_CHECK(besides == QStringList({QStringLiteral("staging"), QStringLiteral("update.zip")}), fuzz::Printable(besides.join(u' ')));
    int64_t unpacked = 0;
    QDirIterator it(staging, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        FUZZ_CHECK(!info.isSymLink() && (info.isFile() || info.isDir()), fuzz::Printable(info.filePath()));
        if (info.isFile())
            unpacked += info.size();
    }
    if (fault.isEmpty())
        FUZZ_CHECK(unpacked <= limits.maxUnpackedBytes, std::to_string(unpacked));
    return 0;
}
