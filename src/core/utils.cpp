#include "core/utils.h"

#include "core/numbers.h"

#include <cmath>

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int HexToBytes(std::string_view text, std::span<uint8_t> out)
{
    if (text.size() < 2)
        return -1;
    if (text.size() % 2 != 0)
        return -2;
    const std::size_t count = text.size() / 2;
    if (count > out.size())
        return -1;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = HexDigitValue(text[2 * i]);
        const int lo = HexDigitValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return -1;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return static_cast<int>(count);
}

std::string BytesToHex(std::span<const uint8_t> data)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(data.size() * 2);
    for (const uint8_t b : data) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

namespace {

QStringList SplitStrict(QChar delimiter, const QString& text)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    const QChar quote = u'"';
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        QString item;
        if (i < n && text[i] == quote) {
            // A quoted field: a doubled quote stands for one quote character.
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // What follows the closing quote up to the delimiter is an item of its own.
            if (i < n && text[i] != delimiter) {
                items << item;
                item.clear();
                while (i < n && text[i] != delimiter)
                    item += text[i++];
            }
        } else {
            while (i < n && text[i] != delimiter)
                item += text[i++];
        }
        items << item;
        if (i >= n)
            break;
        ++i; // the delimiter; one at the very end leaves a final empty item
        if (i == n) {
            items << QString();
            break;
        }
    }
    return items;
}

QStringList SplitLong(const QString& delimiter, const QString& text, int n)
{
    QStringList items;
    int limit = n > 0 ? n : -1;
    QString rest = text;
    if (!rest.isEmpty() || n != 0) {
        while (true) {
            const qsizetype at = rest.indexOf(delimiter);
            if (at < 0 || limit == 1) {
                items << rest;
                break;
            }
            items << rest.left(at);
            rest.remove(0, at + delimiter.size());
            if (limit > 0)
                --limit;
        }
    }
    if (n > 0) {
        while (items.size() < n)
            items << QString();
    } else if (n == 0) {
        while (!items.isEmpty() && items.last().isEmpty())
            items.removeLast();
    }
    return items;
}

float ParseRangeNumber(const QString& text)
{
    const auto value = esc::ParseDecimalFloat(text);
    if (!value)
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return *value;
}

// A list of more entries than any list box could offer comes only from a
// typing error; such a list is refused rather than built. The bound holds for
// the whole list, so many ranges joined together cannot get round it.
constexpr qsizetype kMaxListEntries = 10000;

void AddEntry(QStringList& out, const QString& entry, const QString& text)
{
    if (out.size() >= kMaxListEntries)
        throw ConversionError("An option list gives more than 10000 entries: " + text.left(80).toStdString());
    out << entry;
}

void ExpandRange(const QString& entry, const QString& text, QStringList& out)
{
    const QStringList slash = SplitText(QStringLiteral("/"), entry, 0);
    const QStringList bounds = SplitText(QStringLiteral("-"), slash.value(0), 0);
    if (bounds.isEmpty())
        throw ConversionError("An option entry cannot begin with \"/\": " + entry.toStdString());
    if (bounds.size() < 2) {
        AddEntry(out, bounds[0], text);
        return;
    }
    if (slash.size() < 2)
        throw ConversionError("A range needs a step after \"/\": " + entry.toStdString());
    const float a = ParseRangeNumber(bounds[0]);
    const float b = ParseRangeNumber(bounds[1]);
    const float s = ParseRangeNumber(slash[1]);
    if (!(s > 0.0f))
        throw ConversionError("The step of a range must be greater than zero: " + entry.toStdString());

    float v = a;
    // The end test rounds to two decimals in double precision, so the error
    // that repeated float additions collect is absorbed, while an end whose
    // float value lies below its decimal value is not produced.
    while (std::nearbyint(static_cast<double>(v) * 100.0) * 0.01 <= static_cast<double>(b)) {
        AddEntry(out, esc::FormatFixed(static_cast<double>(v), 1, 12), text);
        const float next = v + s;
        if (next == v)
            throw ConversionError("The step of a range no longer advances it: " + entry.toStdString());
        v = next;
    }
}

} // namespace

QStringList SplitText(const QString& delimiter, const QString& text, int n)
{
    if (delimiter.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList{text};
    if (delimiter.size() == 1)
        return SplitStrict(delimiter[0], text);
    return SplitLong(delimiter, text, n);
}

QStringList ExpandValueList(const QString& text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    if (!text.contains(u'|')) {
        ExpandRange(text, text, out);
        return out;
    }
    for (const QString& entry : SplitText(QStringLiteral("|"), text, 0)) {
        if (entry.contains(u'-') && entry.contains(u'/'))
            ExpandRange(entry, text, out);
        else
            AddEntry(out, entry, text);
    }
    return out;
}

QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

namespace {

// Characters of East Asian scripts and their full-width signs, which take no
// blank beside them: CJK radicals to Yi, Hangul syllables, compatibility
// ideographs and forms, full-width forms, and every character beyond the
// first plane (a trailing low surrogate; the ideograph extensions live
// there).
bool IsEastAsianWide(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) || c.isLowSurrogate()
        || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
        || (u >= 0xFFE0 && u <= 0xFFE6);
}

} // namespace

QString LabelBeforeValue(const QString& label)
{
    if (label.isEmpty() || label.back().isSpace() || IsEastAsianWide(label.back()))
        return label;
    return label + u' ';
}

QString ByteToBitString(uint8_t b)
{
    QString bits(8, u'0');
    for (int k = 0; k < 8; ++k) {
        if (b & (1u << k))
            bits[k] = u'1';
    }
    return bits;
}

int FindDefaultIndex(const QStringList& list)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].contains(QStringLiteral("(*)")))
            return static_cast<int>(i);
    }
    return 0;
}
