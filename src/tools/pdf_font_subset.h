#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <set>

// A TrueType font file (the first face of a collection) from which the
// report's fonts are cut: only the glyphs of the characters a page shows,
// with the parts composite glyphs are built from, renumbered from 0, so
// the embedded font carries no glyph, metric or name entries of the
// characters it never shows.
class PdfFontSubset {
public:
    explicit PdfFontSubset(const QString& file);
    ~PdfFontSubset();
    PdfFontSubset(const PdfFontSubset&) = delete;
    PdfFontSubset& operator=(const PdfFontSubset&) = delete;

    // The file was read and holds glyphs.
    bool IsValid() const;
    // The font maps the character to a glyph of its own.
    bool HasCharacter(char32_t c) const;
    // A TrueType font of the characters (and .notdef); empty when HarfBuzz
    // cannot cut the font.
    QByteArray Subset(const std::set<char32_t>& characters) const;

private:
    struct Face;
    std::unique_ptr<Face> FFace;
};
