/*
 * The document's base address is the page's own folder, so relative links and resources resolve
 * beside the page. Qt asks loadResource for each picture and style sheet, and only files that
 * IsHelpFile finds inside the help folder are returned; MayShow applies the same check to links.
 */
#include "pages/help_page.h"

#include "pages/help_sources.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUrl>

HelpPageDocument::HelpPageDocument(const QString& programFolder, QObject* parent)
    : QTextDocument(parent)
    , FProgramFolder(programFolder)
{
}

void HelpPageDocument::LoadPage(const QString& fullName)
{
    FPageFile = fullName;
    clear();
    // The trailing slash makes the folder itself the base; without it, resolving would replace the
    // folder's last name.
    setBaseUrl(QUrl::fromLocalFile(QFileInfo(fullName).absolutePath() + QLatin1Char('/')));
    setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(fullName).toString());
    setHtml(DecodeHelpPage(ReadHelpBytes(fullName, kMaxHelpPageBytes)));
}

bool HelpPageDocument::MayShow(const QUrl& address) const
{
    const QUrl resolved = baseUrl().resolved(address);
    if (!resolved.isLocalFile())
        return false;
    const QString file = resolved.toLocalFile();
    return HelpFileKindOf(file) == HelpFileKind::Page && IsHelpFile(FProgramFolder, file);
}

QVariant HelpPageDocument::loadResource(int type, const QUrl& name)
{
    const QUrl resolved = baseUrl().resolved(name);
    if (!resolved.isLocalFile())
        return {};
    const QString file = resolved.toLocalFile();
    if (!IsHelpFile(FProgramFolder, file))
        return {};
    switch (type) {
    case QTextDocument::ImageResource: {
        if (QFileInfo(file).size() > kMaxHelpPictureBytes)
            return {};
        QImageReader reader(file);
        // The reader reports the size from the file's header before decoding, so an oversized
        // picture is refused unread; a picture it cannot read ends as an empty result.
        const QSize size = reader.size();
        if (size.width() > kMaxHelpPictureSide || size.height() > kMaxHelpPictureSide)
            return {};
        const QImage image = reader.read();
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case QTextDocument::StyleSheetResource: return DecodeHelpText(ReadHelpBytes(file, kMaxHelpPageBytes));
    default: return {};
    }
}
