#include "tools/export_format.h"

#include "core/ini_document.h"
#include "core/numbers.h"
#include "core/utils.h"
#include "pages/page_plan.h"

#include <algorithm>

namespace {

// Blanks and control characters (bytes up to 0x20) off both ends.
QByteArray TrimControls(const QByteArray& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && static_cast<uint8_t>(line[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<uint8_t>(line[end - 1]) <= 0x20)
        --end;
    return line.mid(begin, end - begin);
}

QString Number(double value) { return esc::FormatFixed(value, 1); }

// Texts from the device (identity, stored-mode name) may hold any byte: a
// line break in one would start a line of its own in the listing or a key
// of its own in the device section, so every line is written as one line.
class Writer {
public:
    // `section`: the device's section, which no line of the listing may open.
    explicit Writer(const QString& section)
        : FSection(section)
    {
    }
    // A line of the listing. One that would read as the device section's
    // header (a stored-mode name such as "[<controller> <hardware>
    // <firmware>]", or the "[Name: ]" label when the identity joins to
    // "Name:") would open that section before the real one, and the import
    // reads the first: such a line is written as a comment, which an ini
    // reader skips and a person still reads.
    void Line(const QString& text)
    {
        QString line = OneLine(text);
        if (line.trimmed().startsWith(u'[') && IniDocument::FromText(line).HasSection(FSection))
            line.prepend(u';');
        Raw(line);
    }
    void Line(const QByteArray& utf8) { Line(QString::fromUtf8(utf8)); }
    // A line of the device section itself.
    void Raw(const QString& text) { FBytes += OneLine(text).toUtf8() + "\r\n"; }
    QByteArray Bytes() const { return FBytes; }

private:
    QString FSection;
    QByteArray FBytes;
};

bool WritesTrackBar(ItemMode mode) { return mode == ItemMode::Track || mode == ItemMode::TrackAlternate; }
bool WritesNothing(ItemMode mode) { return mode == ItemMode::Hidden || mode == ItemMode::Display; }
bool WritesNumberBox(ItemMode mode) { return mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths; }

void WriteItem(const ExportItem& item, const ExportTexts& texts, Writer& listing, QStringList& values)
{
    const QString n = QString::number(item.index + 1);
    if (WritesNothing(item.mode))
        return;
    listing.Line(n + QStringLiteral(".[") + item.label + u']');
    if (WritesTrackBar(item.mode)) {
        if (!item.hasValue)
            return;
        listing.Line(QStringLiteral("Min:") + Number(item.min));
        listing.Line(QStringLiteral("Max:") + Number(item.max));
        listing.Line(QStringLiteral("Val:") + Number(item.value));
        values << n + u'=' + Number(item.value);
        return;
    }
    if (!item.hasList)
        return;
    for (const QByteArray& line : OptionLines(item.entries, item.selected, texts.colWidth, texts.colNumber))
        listing.Line(line);
    values << n + u'=' + QString::number(item.selected + 1);
    if (WritesNumberBox(item.mode) && item.hasValue) {
        listing.Line(QStringLiteral("Min:") + Number(item.min));
        listing.Line(QStringLiteral("Max:") + Number(item.max));
        listing.Line(QStringLiteral("Val:") + Number(item.value));
        values << n + QStringLiteral("t=") + Number(item.value);
    } else if (IsTableMode(item.mode) && item.hasTable) {
        values << n + QStringLiteral("t=") + item.table;
    }
}

} // namespace

QString ExportSection(const QString& controller, const QString& hardware, const QString& firmware)
{
    return OneLine(controller + u' ' + hardware + u' ' + firmware);
}

std::vector<QByteArray> OptionLines(const QStringList& entries, int selected, int width, int columns)
{
    columns = std::max(columns, 1);
    width = std::max(width, 0);
    std::vector<QByteArray> lines;
    QByteArray buffer;
    const qsizetype lineLimit = static_cast<qsizetype>(columns - 1) * width;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const QByteArray text = (entries[k] + (k == selected ? QStringLiteral("(+)") : QString())).toUtf8();
        buffer += text;
        if (k + 1 < entries.size() && width > text.size())
            buffer += QByteArray(width - text.size(), ' ');
        if (k % columns == columns - 1 || buffer.size() > lineLimit) {
            lines.push_back(TrimControls(buffer));
            buffer.clear();
        }
    }
    if (const QByteArray rest = TrimControls(buffer); !rest.isEmpty())
        lines.push_back(rest);
    return lines;
}

QByteArray ExportFileBytes(const ExportTexts& texts, const ExportPages& pages)
{
    const QString section = ExportSection(pages.controller, pages.hardware, pages.firmware);
    Writer listing(section);
    listing.Line(texts.top);
    listing.Line(LabelBeforeValue(texts.controller) + pages.controller);
    listing.Line(LabelBeforeValue(texts.hardware) + pages.hardware);
    listing.Line(LabelBeforeValue(texts.firmware) + pages.firmware);
    listing.Line(QString());
    listing.Line(texts.bottom);
    QStringList values;
    if (pages.site) {
        listing.Line(u'[' + texts.mode + u']');
        listing.Line(pages.storedMode);
        listing.Line(QString());
        listing.Line(u'[' + texts.name + u']');
        listing.Line(pages.name);
        values << QStringLiteral("name=") + pages.name;
    }
    listing.Line(QString());
    for (const ExportItem& item : pages.items) {
        WriteItem(item, texts, listing, values);
        listing.Line(QString());
    }
    listing.Raw(u'[' + section + u']');
    for (const QString& value : values)
        listing.Raw(value);
    return listing.Bytes();
}
