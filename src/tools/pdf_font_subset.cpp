#include "tools/pdf_font_subset.h"

#include <QFile>
#include <hb-subset.h>
#include <hb.h>

struct PdfFontSubset::Face {
    hb_face_t* face = nullptr;
    hb_set_t* characters = hb_set_create(); // those the font's character map holds
    ~Face()
    {
        hb_set_destroy(characters);
        hb_face_destroy(face);
    }
};

PdfFontSubset::PdfFontSubset(const QString& file)
    : FFace(std::make_unique<Face>())
{
    // Mapped, not read: the Chinese collection is several megabytes of which
    // a report uses a few kilobytes.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(QFile::encodeName(file).constData());
    if (!blob)
        return;
    FFace->face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(FFace->face) == 0) {
        hb_face_destroy(FFace->face);
        FFace->face = nullptr;
        return;
    }
    hb_face_collect_unicodes(FFace->face, FFace->characters);
}

PdfFontSubset::~PdfFontSubset() = default;

bool PdfFontSubset::IsValid() const { return FFace->face != nullptr; }

bool PdfFontSubset::HasCharacter(char32_t c) const { return hb_set_has(FFace->characters, c); }

QByteArray PdfFontSubset::Subset(const std::set<char32_t>& characters) const
{
    if (!FFace->face)
        return {};
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        return {};
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (const char32_t c : characters)
        hb_set_add(unicodes, c);
    // A PDF viewer draws glyphs by number and never shapes text: the layout
    // and vertical-metric tables would only add weight.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "vhea", "vmtx", "FFTM", "gasp", "DSIG"})
        hb_set_add(drop, hb_tag_from_string(tag, -1));
    hb_face_t* subset = hb_subset_or_fail(FFace->face, input);
    hb_subset_input_destroy(input);
    if (!subset)
        return {};
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    QByteArray bytes(data, static_cast<qsizetype>(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return bytes;
}
