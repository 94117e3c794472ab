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

} // namespace

TEST(JpegEncode, KeepsSizeAndDecodes)
{
    const QByteArray jpeg = EncodeJpeg(Sample(37, 21));
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(jpeg, "JPEG"));
    EXPECT_EQ(back.size(), QSize(37, 21));
    // Quality 100: the white background stays white.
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
