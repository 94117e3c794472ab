#include "tools/pdf_document.h"

#include "tools/pdf_font_subset.h"
#include "tools/tools_log.h"

#include <QSaveFile>
#include <QtEndian>
#include <hpdf.h>
#include <hpdf_conf.h>
#include <hpdf_font.h>
#include <hpdf_doc.h>
#include <hpdf_fontdef.h>
#include <algorithm>
#include <set>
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
// composite glyph only one level deep. CJK fonts build many characters from
// shared strokes and radicals, nested more than one level, which poppler
// then drew blank or half. Marks every part of every used glyph, to any
// depth, reading the glyph table from the embedded font's bytes.
void MarkCompositeParts(HPDF_Font font, const QByteArray& file)
{
    const HPDF_FontDef def = static_cast<HPDF_FontAttr>(font->attr)->fontdef;
    if (!def || def->type != HPDF_FONTDEF_TYPE_TRUETYPE)
        return;
    const auto* tt = static_cast<HPDF_TTFontDefAttr>(def->attr);
    HPDF_BYTE* used = tt->glyph_tbl.flgs;
    const HPDF_UINT32* offsets = tt->glyph_tbl.offsets;
    if (!tt->embedding || !used || !offsets)
        return;
    const qint64 unit = tt->header.index_to_loc_format == 0 ? 2 : 1; // short offsets count words
    std::vector<quint16> pending;
    for (quint16 g = 0; g < tt->num_glyphs; ++g)
        if (used[g])
            pending.push_back(g);
    while (!pending.empty()) {
        const quint16 g = pending.back();
        pending.pop_back();
        const qint64 start = tt->glyph_tbl.base_offset + offsets[g] * unit;
        const qint64 length = offsets[g + 1] * unit - offsets[g] * unit;
        if (length <= 0 || start < 0 || start + length > file.size())
            continue;
        for (const quint16 part : CompositeParts(file.mid(start, length))) {
            if (part < tt->num_glyphs && !used[part]) {
                used[part] = 1;
                pending.push_back(part);
            }
        }
    }
}

} // namespace

struct PdfDocument::Impl {
    // A piece of a text drawn in one font.
    struct Run {
        int font = 0;
        QString text;
    };
    // One drawing call of the page, kept until the bytes are asked for.
    struct Op {
        enum Kind { Text, Picture } kind = Text;
        double size = 0;
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<Run> runs; // a text, in the order drawn
        QString name;          // a picture's name
    };

    HPDF_Doc doc = nullptr;
    HPDF_STATUS error = HPDF_OK;
    HPDF_STATUS detail = 0;
    int width = 0;
    int height = 0;
    std::unique_ptr<PdfFontSubset> files[2];
    std::set<char32_t> characters[2];
    int font = -1; // the font set last
    double size = 0;
    std::vector<Op> ops;
    QHash<QString, HPDF_Image> images;
    bool drawn = false; // the page was drawn from the calls (once)
    QByteArray bytes;   // the finished document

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
        ClearError();
        throw Error(text.toStdString());
    }

    // Forgets the error once it is dealt with. libharu keeps the error in
    // the document too and refuses every later call on it (0x1025, invalid
    // document) until it is reset, so both are cleared together.
    void ClearError()
    {
        error = HPDF_OK;
        detail = 0;
        HPDF_ResetError(doc);
    }

    // The role that draws a character of a text set in `role`: a character
    // its font lacks is drawn in the other font when that one has it (a
    // Chinese title in the Latin role stays Chinese and selectable).
    int RoleFor(int role, char32_t c) const
    {
        const int other = 1 - role;
        if (Embeds(role) && !files[role]->HasCharacter(c) && Embeds(other) && files[other]->HasCharacter(c))
            return other;
        return role;
    }

    bool Embeds(int role) const { return files[role] && files[role]->IsValid(); }

    // The subset of the role's font with the characters the page shows,
    // registered with libharu under a subset tag; null when it did not load.
    HPDF_Font LoadSubset(int role, QByteArray& subset)
    {
        subset = files[role]->Subset(characters[role]);
        if (subset.isEmpty())
            return nullptr;
        HPDF_Stream stream = HPDF_MemStream_New(doc->mmgr, HPDF_STREAM_BUF_SIZ);
        if (!stream)
            return nullptr;
        if (HPDF_Stream_Write(stream, reinterpret_cast<const HPDF_BYTE*>(subset.constData()),
                              static_cast<HPDF_UINT>(subset.size())) != HPDF_OK) {
            HPDF_Stream_Free(stream);
            return nullptr;
        }
        // Takes the stream, also when it fails; libharu reads the glyphs
        // from it again when it writes the document.
        HPDF_FontDef def = HPDF_TTFontDef_Load(doc->mmgr, stream, HPDF_TRUE);
        if (!def)
            return nullptr;
        // Six capitals and "+" mark a subset; the two roles get their own.
        char tag[] = "ESCWBA";
        tag[5] = static_cast<char>('A' + role);
        HPDF_TTFontDef_SetTagName(def, tag);
        // Frees the definition when it refuses it.
        if (HPDF_Doc_RegisterFontDef(doc, def) != HPDF_OK)
            return nullptr;
        return HPDF_GetFont(doc, def->base_font, "UTF-8");
    }

    // The fonts of the roles the page's texts use: the embedded subset, or
    // the fallback when the role has no font file or its subset failed.
    void LoadFonts(HPDF_Font fonts[2], bool latinOnly[2], QByteArray subsets[2])
    {
        for (int role = 0; role < 2; ++role) {
            const bool used = std::any_of(ops.begin(), ops.end(), [role](const Op& op) {
                return std::any_of(op.runs.begin(), op.runs.end(), [role](const Run& run) { return run.font == role; });
            });
            if (!used)
                continue;
            if (Embeds(role)) {
                fonts[role] = LoadSubset(role, subsets[role]);
                if (fonts[role] && error == HPDF_OK)
                    continue;
                qCWarning(lcTools) << "The font subset of" << role << "did not load; using Helvetica-BoldOblique";
                ClearError();
            }
            fonts[role] = HPDF_GetFont(doc, "Helvetica-BoldOblique", "WinAnsiEncoding");
            latinOnly[role] = true;
            Check("the fallback font");
        }
    }

    // Draws the page from the recorded calls.
    void DrawPage()
    {
        HPDF_Font fonts[2] = {nullptr, nullptr};
        bool latinOnly[2] = {false, false};
        QByteArray subsets[2];
        LoadFonts(fonts, latinOnly, subsets);
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(width));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
        Check("the page");
        int current = -1;
        double currentSize = 0;
        for (const Op& op : ops) {
            if (op.kind == Op::Picture) {
                HPDF_Page_DrawImage(page, images.value(op.name), static_cast<HPDF_REAL>(op.x),
                                    static_cast<HPDF_REAL>(op.y), static_cast<HPDF_REAL>(op.w),
                                    static_cast<HPDF_REAL>(op.h));
                Check("drawing a picture");
                continue;
            }
            HPDF_Page_BeginText(page);
            HPDF_Page_MoveTextPos(page, static_cast<HPDF_REAL>(op.x), static_cast<HPDF_REAL>(op.y));
            // Each run goes on where the one before it ended.
            for (const Run& run : op.runs) {
                if (run.font != current || op.size != currentSize) {
                    HPDF_Page_SetFontAndSize(page, fonts[run.font], static_cast<HPDF_REAL>(op.size));
                    Check("selecting a font");
                    current = run.font;
                    currentSize = op.size;
                }
                // The embedded fonts take UTF-8; the fallback takes single-byte Latin text.
                const QByteArray text = latinOnly[run.font] ? run.text.toLatin1() : run.text.toUtf8();
                HPDF_Page_ShowText(page, text.constData());
            }
            HPDF_Page_EndText(page);
            Check("writing a text");
        }
        for (int role = 0; role < 2; ++role)
            if (fonts[role] && !latinOnly[role])
                MarkCompositeParts(fonts[role], subsets[role]);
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
    d.width = width;
    d.height = height;
    d.doc = HPDF_New(&Impl::OnError, &d);
    if (!d.doc)
        throw Error("PDF error: no memory for the document");
    HPDF_SetCompressionMode(d.doc, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(d.doc);
    d.Check("the document");
    const QString files[2] = {fonts.chinese, fonts.arialBoldItalic};
    for (int role = 0; role < 2; ++role) {
        d.files[role] = std::make_unique<PdfFontSubset>(files[role]);
        if (!d.files[role]->IsValid())
            qCWarning(lcTools) << "The font" << files[role] << "is missing or unreadable; using Helvetica-BoldOblique";
    }
}

PdfDocument::~PdfDocument()
{
    if (FImpl->doc)
        HPDF_Free(FImpl->doc);
}

bool PdfDocument::IsEmbedded(Font font) const { return FImpl->Embeds(static_cast<int>(font)); }

void PdfDocument::SetFont(Font font, double size)
{
    FImpl->font = static_cast<int>(font);
    FImpl->size = size;
}

void PdfDocument::TextOut(int x, int y, const QString& text)
{
    if (FImpl->font < 0)
        throw Error("PDF error: a text before any font");
    if (FImpl->drawn)
        throw Error("PDF error: a text after the document was finished");
    Impl::Op op;
    op.kind = Impl::Op::Text;
    op.size = FImpl->size;
    op.x = x;
    op.y = y;
    for (const char32_t c : text.toUcs4()) {
        const int role = FImpl->RoleFor(FImpl->font, c);
        if (op.runs.empty() || op.runs.back().font != role)
            op.runs.push_back({role, QString()});
        op.runs.back().text += QString::fromUcs4(&c, 1);
        FImpl->characters[role].insert(c);
    }
    FImpl->ops.push_back(std::move(op));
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
    if (!FImpl->images.contains(name))
        throw Error(("PDF error: no picture named " + name).toStdString());
    if (FImpl->drawn)
        throw Error("PDF error: a picture after the document was finished");
    Impl::Op op;
    op.kind = Impl::Op::Picture;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.name = name;
    FImpl->ops.push_back(std::move(op));
}

QByteArray PdfDocument::Bytes()
{
    Impl& d = *FImpl;
    if (!d.bytes.isEmpty())
        return d.bytes;
    if (d.drawn)
        throw Error("PDF error: the document failed before");
    d.drawn = true;
    d.DrawPage();
    HPDF_SaveToStream(d.doc);
    d.Check("the document stream");
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(d.doc)), Qt::Uninitialized);
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(d.doc);
    HPDF_ReadFromStream(d.doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // Reading to the end of the stream is reported as an error by libharu.
    d.ClearError();
    bytes.resize(static_cast<qsizetype>(size));
    d.bytes = bytes;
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
