/*
 * Decides where each update download is stored beside the program and writes it there.
 * ChooseDownloadTarget maps an address to a fixed name by mode and extension, or else to
 * SanitisedDownloadName's form. DownloadToFile streams a GET into a QSaveFile, which puts the file
 * in place only on success.
 */
#include "firmware/update_download.h"

#include <QFile>
#include <QSaveFile>

bool HasExtension(const QString& address, const QString& extension)
{
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    // "pkg/a.zip?x=1" matches ".zip": only the four characters starting at the last "." are
    // compared, whatever follows them.
    return dot >= 0 && address.mid(dot, extension.size()) == extension;
}

QString SanitisedDownloadName(const QString& address)
{
    QString name = address;
    for (const QChar end : {QLatin1Char('#'), QLatin1Char('?')})
        if (const qsizetype at = name.indexOf(end); at >= 0)
            name.truncate(at);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QString safe;
    for (const QChar c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                           c == QLatin1Char('-') || c == QLatin1Char('_');
        safe += plain ? c : QLatin1Char('_');
    }
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    safe.truncate(100);
    // The cut to 100 characters comes before the "_" is added, so a name has at most 101
    // characters.
    return safe.isEmpty() ? QStringLiteral("_download") : QLatin1Char('_') + safe;
}

DownloadTarget ChooseDownloadTarget(const QString& address, bool databaseMode)
{
    if (databaseMode && HasExtension(address, QStringLiteral(".zip")))
        return {QStringLiteral("_dbupdate.zip"), DownloadKind::DatabaseArchive};
    if (!databaseMode && HasExtension(address, QStringLiteral(".exe")))
        return {QStringLiteral("_setup.exe"), DownloadKind::SetupProgram};
    return {SanitisedDownloadName(address), DownloadKind::Other};
}

QString DownloadToFile(HttpClient& http, const HttpRequest& request, const QString& path,
                       const HttpClient::Progress& progress)
{
    if (QFile::exists(path) && !QFile::remove(path))
        return QStringLiteral("\"%1\" cannot be replaced.").arg(path);
    // QSaveFile writes to a temporary file and renames it onto path only at commit; cancelWriting
    // discards that temporary.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("\"%1\" cannot be written: %2").arg(path, file.errorString());
    const HttpReply reply = http.Get(
        request, [&file](const QByteArray& piece) { return file.write(piece) == piece.size(); }, progress);
    if (!reply.ok) {
        file.cancelWriting();
        return reply.error;
    }
    if (!file.commit())
        return QStringLiteral("\"%1\" cannot be written: %2").arg(path, file.errorString());
    return {};
}
