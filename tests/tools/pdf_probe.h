#pragma once

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <QRegularExpression>
#include <QtEndian>
#include <QString>
#include <QStringList>
#include <vector>

// What poppler's command-line tools read from a PDF file.
namespace pdf_probe {

inline QString Run(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Pages:" and "Page size:" of pdfinfo.
struct Info {
    int pages = 0;
    double width = 0;
    double height = 0;
};

inline Info ReadInfo(const QString& file)
{
    Info info;
    const QString text = Run(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

// A word of pdftotext -bbox, y measured down from the top of the page.
struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline std::vector<Word> Words(const QString& file)
{
    std::vector<Word> words;
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// The word starts at x and its box spans the baseline y (PDF units, y up)
// on a page of the given height.
inline bool StartsAt(const Word& w, int x, int y, double pageHeight)
{
    const double fromTop = pageHeight - y;
    return std::abs(w.xMin - x) <= 1.0 && w.yMin <= fromTop + 1.0 && fromTop <= w.yMax + 1.0;
}

inline const Word* Find(const std::vector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// pdfimages -list: width and height of each picture, in drawing order.
struct Picture {
    int width = 0;
    int height = 0;
    QString encoding;
    bool operator==(const Picture&) const = default;
};

inline std::vector<Picture> Pictures(const QString& file)
{
    std::vector<Picture> pictures;
    const QStringList lines = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].simplified().split(QLatin1Char(' '));
        if (f.size() > 8)
            pictures.push_back({f[3].toInt(), f[4].toInt(), f[8]});
    }
    return pictures;
}

// The JPEG pictures the file holds, in the file's order: the streams of
// the objects filtered with DCTDecode, as they were embedded.
inline std::vector<QByteArray> JpegPictures(const QByteArray& pdf)
{
    std::vector<QByteArray> pictures;
    for (qsizetype dct = pdf.indexOf("/DCTDecode"); dct >= 0; dct = pdf.indexOf("/DCTDecode", dct + 1)) {
        qsizetype start = pdf.indexOf("stream", dct);
        const qsizetype end = pdf.indexOf("endstream", start);
        if (start < 0 || end < 0)
            break;
        start += 6;
        while (start < end && (pdf[start] == '\r' || pdf[start] == '\n'))
            ++start;
        pictures.push_back(pdf.mid(start, end - start));
    }
    return pictures;
}

// The largest quantisation step of a JPEG picture (1 at quality 100).
inline int JpegLargestStep(const QByteArray& jpeg)
{
    const auto byte = [&jpeg](qsizetype i) { return i < jpeg.size() ? static_cast<uchar>(jpeg[i]) : 0; };
    int largest = 0;
    // The segments up to the start of the scan; a DQT segment holds tables of
    // 64 steps, each table led by a byte whose high half says 8 or 16 bits.
    for (qsizetype i = 2; byte(i) == 0xFF && byte(i + 1) != 0xDA && i + 4 <= jpeg.size();) {
        const int length = byte(i + 2) << 8 | byte(i + 3);
        if (byte(i + 1) == 0xDB) {
            for (qsizetype t = i + 4; t < i + 2 + length;) {
                const bool wide = byte(t) >> 4;
                for (int k = 0; k < 64; ++k)
                    largest = std::max(largest, wide ? byte(t + 1 + 2 * k) << 8 | byte(t + 2 + 2 * k) : int(byte(t + 1 + k)));
                t += 1 + 64 * (wide ? 2 : 1);
            }
        }
        i += 2 + length;
    }
    return largest;
}

// pdffonts: the names of the embedded fonts, without their subset prefix.
inline QStringList EmbeddedFonts(const QString& file)
{
    QStringList names;
    const QStringList lines = Run(QStringLiteral("pdffonts"), {file}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].simplified().split(QLatin1Char(' '));
        if (f.size() < 5)
            continue;
        // name, type words..., encoding, emb, sub, uni, object, id: "emb" is fifth from the end.
        if (f[f.size() - 5] == QLatin1String("yes"))
            names << f[0].section(QLatin1Char('+'), -1);
    }
    return names;
}

// What the page's content stream draws, in PDF units (y up): each
// picture's rectangle, and each text's start on its baseline with its size.
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // lower left, upper right
    // Overlap of a positive area; touching edges do not count.
    bool Intersects(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Within(const Rect& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};
struct Text {
    double x = 0, y = 0, size = 0;
    QString name; // the text's words, as pdftotext reads them
    Rect box;     // the words' boxes joined, from the top of the line to below its baseline
};
struct Drawing {
    std::vector<Rect> pictures;
    std::vector<Text> texts;
};

// The page's content stream, unpacked (libharu writes it with FlateDecode).
inline QByteArray PageContent(const QByteArray& pdf)
{
    const auto contents = QRegularExpression(QStringLiteral("/Contents (\\d+) 0 R")).match(QString::fromLatin1(pdf));
    if (!contents.hasMatch())
        return {};
    const QByteArray head = "\n" + contents.captured(1).toLatin1() + " 0 obj";
    const qsizetype at = pdf.indexOf(head);
    qsizetype start = pdf.indexOf("stream", at);
    const qsizetype end = pdf.indexOf("endstream", start);
    if (at < 0 || start < 0 || end < 0)
        return {};
    start += 6;
    while (start < end && (pdf[start] == '\r' || pdf[start] == '\n'))
        ++start;
    // qUncompress takes zlib data after its expected size, which it grows as needed.
    QByteArray packed(4, '\0');
    qToBigEndian<quint32>(1u << 20, packed.data());
    return qUncompress(packed + pdf.mid(start, end - start));
}

inline Drawing ReadDrawing(const QString& file, double pageHeight)
{
    Drawing drawing;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return drawing;
    const QString content = QString::fromLatin1(PageContent(in.readAll()));
    static const QRegularExpression picture(QStringLiteral(
        "q\\s+([-\\d.]+) 0 0 ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) cm\\s+/\\S+ Do"));
    for (auto it = picture.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
        const double x = m.captured(3).toDouble(), y = m.captured(4).toDouble();
        drawing.pictures.push_back({x, y, x + w, y + h});
    }
    static const QRegularExpression text(
        QStringLiteral("([-\\d.]+) Tf|BT\\s+([-\\d.]+) ([-\\d.]+) Td"));
    double size = 0;
    for (auto it = text.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            size = m.captured(1).toDouble();
        else
            drawing.texts.push_back({m.captured(2).toDouble(), m.captured(3).toDouble(), size, {}, {}});
    }
    // Each word belongs to the text on its baseline that starts last before it.
    for (const Word& word : Words(file)) {
        Text* owner = nullptr;
        for (Text& t : drawing.texts) {
            const double baseline = pageHeight - t.y;
            if (word.yMin <= baseline && baseline <= word.yMax && t.x <= word.xMin + 1 && (!owner || t.x > owner->x))
                owner = &t;
        }
        if (!owner)
            continue;
        const Rect box{word.xMin, pageHeight - word.yMax, word.xMax, pageHeight - word.yMin};
        if (owner->name.isEmpty()) {
            owner->box = box;
        } else {
            owner->box = {std::min(owner->box.x0, box.x0), std::min(owner->box.y0, box.y0),
                          std::max(owner->box.x1, box.x1), std::max(owner->box.y1, box.y1)};
        }
        owner->name += (owner->name.isEmpty() ? QString() : QStringLiteral(" ")) + word.text;
    }
    return drawing;
}

} // namespace pdf_probe
