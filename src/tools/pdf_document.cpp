#include "tools/pdf_document.h"

#include "tools/tools_log.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <hpdf.h>
#include <hpdf_font.h>
#include <hpdf_fontdef.h>
#include <vector>

namespace {

// The glyph numbers a TrueType composite glyph is built from (empty for a
// simple glyph).
std::vector<quint16> CompositeParts(const QByteArray& glyph)
{
    enum : quint16 { WordArgs = 0x1, Scale = 0x8, MoreParts = 0x20, XyScale = 0x40, TwoByTwo = 0x80 };
    std::vector<quint16> parts;
    const auto* data = reinterpret_cast<const uchar*>(glyph.constData());
    if (glyph.size() < 10 || qFromBigEndian<qint16>(data) >= 0)
        return parts;
    qsizetype at = 10; // contour count and bounding box
    quint16 flags = MoreParts;
    while ((flags & MoreParts) && at + 4 <= glyph.size()) {
        flags = qFromBigEndian<quint16>(data + at);
        parts.push_back(qFromBigEndian<quint16>(data + at + 2));
        at += 4 + ((flags & WordArgs) ? 4 : 2);
        if (flags & Scale)
            at += 2;
        else if (flags & XyScale)
            at += 4;
        else if (flags & TwoByTwo)
            at += 8;
    }
    return parts;
}

// libharu embeds only the glyphs it saw used, and adds the parts of a
// composite glyph only one level deep and only when the part's number is
// below 32768 (it reads the number as signed). WQY MicroHei and Droid Sans
// Fallback keep most shared strokes and radicals above that, so poppler
// drew such characters blank or half. Marks every part of every used glyph,
// to any depth, reading the glyph table from the font file.
void MarkCompositeParts(HPDF_Font font, const QString& file)
{
    const HPDF_FontDef def = static_cast<HPDF_FontAttr>(font->attr)->fontdef;
    if (!def || def->type != HPDF_FONTDEF_TYPE_TRUETYPE)
        return;
    const auto* tt = static_cast<HPDF_TTFontDefAttr>(def->attr);
    HPDF_BYTE* used = tt->glyph_tbl.flgs;
    const HPDF_UINT32* offsets = tt->glyph_tbl.offsets;
    QFile in(file);
    if (!tt->embedding || !used || !offsets || !in.open(QIODevice::ReadOnly))
        return;
    const qint64 unit = tt->header.index_to_loc_format == 0 ? 2 : 1; // short offsets count words
    std::vector<quint16> pending;
    for (quint16 g = 0; g < tt->num_glyphs; ++g)
        if (used[g])
            pending.push_back(g);
    while (!pending.empty()) {
        const quint16 g = pending.back();
        pending.pop_back();
        const qint64 start = offsets[g] * unit;
        const qint64 length = offsets[g + 1] * unit - start;
        if (length <= 0 || !in.seek(tt->glyph_tbl.base_offset + start))
            continue;
        for (const quint16 part : CompositeParts(in.read(length))) {
            if (part < tt->num_glyphs && !used[part]) {
                used[part] = 1;
                pending.push_back(part);
            }
        }
    }
}

} // namespace

struct PdfDocument::Impl {
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    HPDF_STATUS error = HPDF_OK;
    HPDF_STATUS detail = 0;
    HPDF_Font fonts[2] = {nullptr, nullptr};
    bool embedded[2] = {false, false};
    QString files[2];
    bool latinOnly = false; // the font set last is the fallback
    QHash<QString, HPDF_Image> images;

    // libharu's error handler: keeps the first error until it is checked.
    static void OnError(HPDF_STATUS status, HPDF_STATUS statusDetail, void* user)
    {
        auto* impl = static_cast<Impl*>(user);
        if (impl->error == HPDF_OK) {
            impl->error = status;
            impl->detail = statusDetail;
        }
    }

    // libharu reports through its handler and returns a failure value;
    // turn the first reported error into an exception.
    void Check(const char* what)
    {
        if (error == HPDF_OK)
            return;
        const QString text = QStringLiteral("PDF error 0x%1 (%2) in %3")
                                 .arg(static_cast<uint>(error), 4, 16, QLatin1Char('0'))
                                 .arg(static_cast<uint>(detail))
                                 .arg(QLatin1String(what));
        error = HPDF_OK;
        throw Error(text.toStdString());
    }

    HPDF_Font LoadFont(const QString& file, bool collection, bool* ok)
    {
        *ok = false;
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            const QByteArray path = QFile::encodeName(file);
            const char* name = collection ? HPDF_LoadTTFontFromFile2(doc, path.constData(), 0, HPDF_TRUE)
                                          : HPDF_LoadTTFontFromFile(doc, path.constData(), HPDF_TRUE);
            if (name && error == HPDF_OK) {
                HPDF_Font font = HPDF_GetFont(doc, name, "UTF-8");
                if (font && error == HPDF_OK) {
                    *ok = true;
                    return font;
                }
            }
            qCWarning(lcTools) << "The font" << file << "did not load; using Helvetica-BoldOblique";
            error = HPDF_OK;
        } else {
            qCWarning(lcTools) << "The font" << file << "is missing; using Helvetica-BoldOblique";
        }
        HPDF_Font font = HPDF_GetFont(doc, "Helvetica-BoldOblique", "WinAnsiEncoding");
        Check("the fallback font");
        return font;
    }
};

PdfDocument::FontFiles PdfDocument::DefaultFontFiles()
{
    return {QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"),
            QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf")};
}

PdfDocument::PdfDocument(int width, int height, const FontFiles& fonts)
    : FImpl(std::make_unique<Impl>())
{
    Impl& d = *FImpl;
    d.doc = HPDF_New(&Impl::OnError, &d);
    if (!d.doc)
        throw Error("PDF error: no memory for the document");
    HPDF_SetCompressionMode(d.doc, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(d.doc);
    d.Check("the document");
    d.files[0] = fonts.chinese;
    d.files[1] = fonts.arialBoldItalic;
    d.fonts[0] = d.LoadFont(fonts.chinese, true, &d.embedded[0]);
    d.fonts[1] = d.LoadFont(fonts.arialBoldItalic, false, &d.embedded[1]);
    d.page = HPDF_AddPage(d.doc);
    HPDF_Page_SetWidth(d.page, static_cast<HPDF_REAL>(width));
    HPDF_Page_SetHeight(d.page, static_cast<HPDF_REAL>(height));
    d.Check("the page");
}

PdfDocument::~PdfDocument()
{
    if (FImpl->doc)
        HPDF_Free(FImpl->doc);
}

bool PdfDocument::IsEmbedded(Font font) const { return FImpl->embedded[static_cast<int>(font)]; }

void PdfDocument::SetFont(Font font, double size)
{
    const int i = static_cast<int>(font);
    HPDF_Page_SetFontAndSize(FImpl->page, FImpl->fonts[i], static_cast<HPDF_REAL>(size));
    FImpl->latinOnly = !FImpl->embedded[i];
    FImpl->Check("selecting a font");
}

void PdfDocument::TextOut(int x, int y, const QString& text)
{
    // The embedded fonts take UTF-8; the fallback takes single-byte Latin text.
    const QByteArray bytes = FImpl->latinOnly ? text.toLatin1() : text.toUtf8();
    HPDF_Page_BeginText(FImpl->page);
    HPDF_Page_MoveTextPos(FImpl->page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
    HPDF_Page_ShowText(FImpl->page, bytes.constData());
    HPDF_Page_EndText(FImpl->page);
    FImpl->Check("writing a text");
}

bool PdfDocument::AddJpeg(const QString& name, const QByteArray& jpeg)
{
    if (FImpl->images.contains(name))
        return false;
    // libharu reads only the frame header and would embed anything else.
    if (!jpeg.startsWith("\xFF\xD8\xFF"))
        throw Error(("PDF error: the picture " + name + " is not a JPEG").toStdString());
    HPDF_Image image = HPDF_LoadJpegImageFromMem(FImpl->doc, reinterpret_cast<const HPDF_BYTE*>(jpeg.constData()),
                                                 static_cast<HPDF_UINT>(jpeg.size()));
    FImpl->Check("a picture");
    FImpl->images.insert(name, image);
    return true;
}

bool PdfDocument::HasImage(const QString& name) const { return FImpl->images.contains(name); }

void PdfDocument::DrawImage(const QString& name, int x, int y, int w, int h)
{
    const auto found = FImpl->images.constFind(name);
    if (found == FImpl->images.constEnd())
        throw Error(("PDF error: no picture named " + name).toStdString());
    HPDF_Page_DrawImage(FImpl->page, *found, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                        static_cast<HPDF_REAL>(w), static_cast<HPDF_REAL>(h));
    FImpl->Check("drawing a picture");
}

QByteArray PdfDocument::Bytes()
{
    for (int i = 0; i < 2; ++i)
        if (FImpl->embedded[i])
            MarkCompositeParts(FImpl->fonts[i], FImpl->files[i]);
    HPDF_SaveToStream(FImpl->doc);
    FImpl->Check("the document stream");
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(FImpl->doc)), Qt::Uninitialized);
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(FImpl->doc);
    HPDF_ReadFromStream(FImpl->doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // Reading to the end of the stream is reported as an error by libharu.
    FImpl->error = HPDF_OK;
    bytes.resize(static_cast<qsizetype>(size));
    return bytes;
}

QString WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
