#pragma once

#include <QProcess>
#include <cmath>
#include <QRegularExpression>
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

} // namespace pdf_probe
