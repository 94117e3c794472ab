#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <stdexcept>

// One-page PDF document written with libharu: two caption fonts, JPEG
// pictures embedded exactly as encoded, texts at integer positions.
//
// Fonts: the role "Chinese" is WQY MicroHei and "Arial-BoldItalic" is
// Liberation Sans Bold Italic (its metric twin). Each is embedded as a
// subset made by HarfBuzz of only the characters the page shows, so the
// page keeps no glyph tables of the tens of thousands of characters it
// never uses; the texts stay selectable. The page is therefore drawn when
// the bytes are asked for, once every text is known. A character that the
// font of a text's role lacks is drawn in the other role's font when that
// one has it, so a Chinese title in the Latin role shows as Chinese. When a
// font file is missing, or libharu refuses its subset, its role falls back
// to the standard Helvetica-BoldOblique, which is not embedded and shows
// only Latin-1 characters (others become "?"); the report is still written.
class PdfDocument {
public:
    enum class Font { Chinese, ArialBoldItalic };

    // libharu refused something; the text says what.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct FontFiles {
        QString chinese;          // a TrueType collection; its first face is used
        QString arialBoldItalic;  // a TrueType file
    };
    // The Debian paths of the two fonts.
    static FontFiles DefaultFontFiles();

    PdfDocument(int width, int height, const FontFiles& fonts = DefaultFontFiles());
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // True when the role's own font file is readable and will be embedded
    // (no fallback).
    bool IsEmbedded(Font font) const;

    void SetFont(Font font, double size);
    // One text at (x, y) in the font set last.
    void TextOut(int x, int y, const QString& text);

    // Registers JPEG bytes under a name; false when the name is taken
    // (the first picture stays).
    bool AddJpeg(const QString& name, const QByteArray& jpeg);
    bool HasImage(const QString& name) const;
    void DrawImage(const QString& name, int x, int y, int w, int h);

    // The finished document; the page is drawn and its fonts embedded on
    // the first call, later calls give the same bytes.
    QByteArray Bytes();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// Writes the bytes to a temporary file beside `path` and renames it over
// `path` only when everything was written; on failure nothing is left
// behind and the error text is returned (empty on success).
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);
