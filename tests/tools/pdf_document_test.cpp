#include "tools/pdf_document.h"

#include "support/refused_writes.h"
#include "tools/jpeg_encode.h"
#include "tools/pdf_probe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage Sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < w; ++x)
        image.setPixel(x, x % h, qRgb(200, 20, 20));
    return image;
}

QString WritePdf(const QTemporaryDir& dir, PdfDocument& doc)
{
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    EXPECT_EQ(WriteFileAtomically(path, doc.Bytes()), QString());
    return path;
}

// The page as poppler draws it, one pixel per PDF unit, in grey.
QImage RenderPage(const QString& pdf)
{
    const QString base = pdf + QStringLiteral(".page");
    pdf_probe::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// How many of the columns x0 ... x0 + width - 1 hold a dark pixel between
// the rows top and bottom.
int InkedColumns(const QImage& page, int x0, int width, int top, int bottom)
{
    int count = 0;
    for (int x = x0; x < x0 + width; ++x) {
        for (int y = top; y < bottom; ++y) {
            if (qGray(page.pixel(x, y)) < 128) {
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace

TEST(JpegEncode, KeepsSizeAndDecodes)
{
    const QByteArray jpeg = EncodeJpeg(Sample(37, 21));
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(jpeg, "JPEG"));
    EXPECT_EQ(back.size(), QSize(37, 21));
    // The white background stays white.
    EXPECT_GE(qRed(back.pixel(36, 0)), 250);
    EXPECT_TRUE(EncodeJpeg(QImage()).isEmpty());
}

TEST(PdfDocument, PageTextsPicturesAndFonts)
{
    QTemporaryDir dir;
    PdfDocument doc(2479, 4508);
    ASSERT_TRUE(doc.IsEmbedded(PdfDocument::Font::Chinese));
    ASSERT_TRUE(doc.IsEmbedded(PdfDocument::Font::ArialBoldItalic));
    const QByteArray jpeg = EncodeJpeg(Sample(429, 443));
    ASSERT_TRUE(doc.AddJpeg(QStringLiteral("ListBoxItem2"), jpeg));
    // A name is registered once; the first picture stays.
    EXPECT_FALSE(doc.AddJpeg(QStringLiteral("ListBoxItem2"), EncodeJpeg(Sample(10, 10))));
    doc.DrawImage(QStringLiteral("ListBoxItem2"), 143, 2511, 429, 443);
    doc.SetFont(PdfDocument::Font::Chinese, 34);
    doc.TextOut(203, 2954, QStringLiteral("基本设置"));
    doc.SetFont(PdfDocument::Font::ArialBoldItalic, 38);
    doc.TextOut(203, 1954, QStringLiteral("Advanced"));
    const QString path = WritePdf(dir, doc);

    const pdf_probe::Info info = pdf_probe::ReadInfo(path);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.width, 2479);
    EXPECT_EQ(info.height, 4508);
    const auto words = pdf_probe::Words(path);
    const pdf_probe::Word* chinese = pdf_probe::Find(words, QStringLiteral("基本设置"));
    const pdf_probe::Word* latin = pdf_probe::Find(words, QStringLiteral("Advanced"));
    ASSERT_TRUE(chinese && latin);
    EXPECT_TRUE(pdf_probe::StartsAt(*chinese, 203, 2954, 4508));
    EXPECT_TRUE(pdf_probe::StartsAt(*latin, 203, 1954, 4508));
    EXPECT_EQ(pdf_probe::Pictures(path), (std::vector<pdf_probe::Picture>{{429, 443, QStringLiteral("jpeg")}}));
    const QStringList fonts = pdf_probe::EmbeddedFonts(path);
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYiMicroHei"))) << fonts.join(',').toStdString();
    EXPECT_TRUE(fonts.filter(QStringLiteral("LiberationSans-BoldItalic")).size() == 1) << fonts.join(',').toStdString();

    // The JPEG bytes are in the file unchanged.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(jpeg));
}

// Many CJK glyphs are built from shared parts (composite glyphs); the
// embedded subset must carry those parts, or poppler draws the caption with
// whole characters missing while its text layer still reads right.
TEST(PdfDocument, ChineseCaptionsAreDrawnWhole)
{
    QTemporaryDir dir;
    const int size = 40;
    const int height = 400;
    const QStringList captions = {QStringLiteral("常规"), QStringLiteral("设置"), QStringLiteral("刹车力度"),
                                  QStringLiteral("电机进角")};
    PdfDocument doc(600, height);
    ASSERT_TRUE(doc.IsEmbedded(PdfDocument::Font::Chinese));
    doc.SetFont(PdfDocument::Font::Chinese, size);
    for (int i = 0; i < captions.size(); ++i)
        doc.TextOut(50, height - 80 - i * 80, captions[i]);
    const QImage page = RenderPage(WritePdf(dir, doc));
    ASSERT_EQ(page.size(), QSize(600, height));

    for (int i = 0; i < captions.size(); ++i) {
        const int baseline = 80 + i * 80;
        for (int k = 0; k < captions[i].size(); ++k) {
            // A CJK character fills most of its square em box.
            const int inked = InkedColumns(page, 50 + k * size, size, baseline - size, baseline + size / 5);
            EXPECT_GE(inked, size * 6 / 10) << captions[i].toStdString() << " character " << k;
        }
    }
}

TEST(PdfDocument, MissingFontFallsBackToLatin)
{
    QTemporaryDir dir;
    PdfDocument doc(2479, 4508, {dir.filePath(QStringLiteral("none.ttc")), dir.filePath(QStringLiteral("none.ttf"))});
    EXPECT_FALSE(doc.IsEmbedded(PdfDocument::Font::Chinese));
    EXPECT_FALSE(doc.IsEmbedded(PdfDocument::Font::ArialBoldItalic));
    doc.SetFont(PdfDocument::Font::Chinese, 34);
    doc.TextOut(200, 4000, QStringLiteral("Caption"));
    const QString path = WritePdf(dir, doc);
    const auto words = pdf_probe::Words(path);
    ASSERT_NE(pdf_probe::Find(words, QStringLiteral("Caption")), nullptr);
    EXPECT_TRUE(pdf_probe::EmbeddedFonts(path).isEmpty());
}

TEST(PdfDocument, BrokenPictureIsAnError)
{
    PdfDocument doc(2479, 4508);
    EXPECT_THROW(doc.AddJpeg(QStringLiteral("x"), QByteArray("not a jpeg")), PdfDocument::Error);
    EXPECT_THROW(doc.DrawImage(QStringLiteral("unknown"), 0, 0, 1, 1), PdfDocument::Error);
}

TEST(PdfDocument, FailedWriteLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        support::RefusedWrites refused;
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(5000, 'x')).isEmpty());
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // An existing file of that name stays as it was.
    ASSERT_EQ(WriteFileAtomically(path, "old"), QString());
    {
        support::RefusedWrites refused;
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(5000, 'x')).isEmpty());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
}

// A text in the Latin role may hold characters the Latin font lacks (a
// Chinese title): they are drawn in the Chinese font, whole, and the text
// reads back whole, next to the Latin characters drawn in the Latin font.
TEST(PdfDocument, CharactersTheLatinFontLacksAreDrawnInTheChineseFont)
{
    QTemporaryDir dir;
    const int size = 40;
    PdfDocument doc(600, 400);
    doc.SetFont(PdfDocument::Font::ArialBoldItalic, size);
    doc.TextOut(50, 320, QStringLiteral("设置表"));
    doc.TextOut(50, 200, QStringLiteral("Setup 设置表 V1"));
    const QString path = WritePdf(dir, doc);
    const QStringList lines =
        pdf_probe::Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("设置表"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Setup 设置表 V1"))) << lines.join('|').toStdString();
    const auto words = pdf_probe::Words(path);
    const pdf_probe::Word* alone = pdf_probe::Find(words, QStringLiteral("设置表"));
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(pdf_probe::StartsAt(*alone, 50, 320, 400));
    const QStringList fonts = pdf_probe::EmbeddedFonts(path);
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYiMicroHei"))) << fonts.join(',').toStdString();
    EXPECT_EQ(fonts.filter(QStringLiteral("LiberationSans-BoldItalic")).size(), 1) << fonts.join(',').toStdString();
    // Drawn as characters, not as the empty boxes of a font without them.
    const QImage page = RenderPage(path);
    for (int k = 0; k < 3; ++k)
        EXPECT_GE(InkedColumns(page, 50 + k * size, size, 80 - size, 80 + size / 5), size * 6 / 10) << k;
}

// A font file that HarfBuzz reads but whose subset libharu refuses (here:
// its character map renamed away) falls back to Helvetica, and the
// document goes on: libharu's refusal does not stick to it.
TEST(PdfDocument, FontLibharuRefusesFallsBackToLatin)
{
    QTemporaryDir dir;
    QFile liberation(PdfDocument::DefaultFontFiles().arialBoldItalic);
    ASSERT_TRUE(liberation.open(QIODevice::ReadOnly));
    QByteArray font = liberation.readAll();
    const qsizetype cmap = font.indexOf("cmap");
    ASSERT_GT(cmap, 0);
    ASSERT_LT(cmap, 12 + 16 * 32) << "a tag of the table directory";
    font.replace(cmap, 4, "xmap");
    const QString broken = dir.filePath(QStringLiteral("broken.ttf"));
    ASSERT_EQ(WriteFileAtomically(broken, font), QString());

    PdfDocument doc(2479, 4508, {dir.filePath(QStringLiteral("none.ttc")), broken});
    ASSERT_TRUE(doc.IsEmbedded(PdfDocument::Font::ArialBoldItalic));
    doc.SetFont(PdfDocument::Font::ArialBoldItalic, 38);
    doc.TextOut(200, 4000, QStringLiteral("Caption"));
    doc.SetFont(PdfDocument::Font::Chinese, 34);
    doc.TextOut(200, 3000, QStringLiteral("Second"));
    const QString path = WritePdf(dir, doc);
    const auto words = pdf_probe::Words(path);
    EXPECT_NE(pdf_probe::Find(words, QStringLiteral("Caption")), nullptr);
    EXPECT_NE(pdf_probe::Find(words, QStringLiteral("Second")), nullptr);
    EXPECT_TRUE(pdf_probe::EmbeddedFonts(path).isEmpty());
}
