/*
 * Supplies the widget-free parts of the settings byte map: where each table item's bytes lie, how
 * ITEM.min and percent entries read as numbers, how the 15-byte stored-mode name is written and
 * read, and how one device value becomes a list's entries, enabled state and selection.
 * DecideCombo and DecidePercentCombo both refuse a default above the maximum, then trim the list
 * and strip an earlier "(*)" mark through TrimAndUnmark before placing the new one. The selection
 * comes from Choose, which falls back from the value to the default to the last entry.
 */
#include "pages/settings_map.h"

#include "core/utf8_text.h"
#include "pages/page_plan.h"

namespace {

// TrimAndUnmark finds the old mark by this exact text, so both must stay the same.
const QString kDefaultMark = QStringLiteral("(*)");

// Shortens the list to max + 1 entries and takes the old default mark off.
void TrimAndUnmark(QStringList& entries, int max)
{
    // A negative max keeps every entry.
    if (max >= 0) {
        while (entries.size() > max + 1)
            entries.removeLast();
    }
    for (QString& e : entries) {
        const qsizetype at = e.indexOf(kDefaultMark);
        if (at >= 0) {
            // Only the first marked entry is cut, and at the mark, so any text after "(*)" goes
            // with it.
            e.truncate(at);
            break;
        }
    }
}

// For example, Choose(5, 2, 4) gives 2 and Choose(7, 9, 4) gives 3; with no entries it gives -1.
int Choose(int preferred, int fallback, int count)
{
    if (preferred >= 0 && preferred < count)
        return preferred;
    if (fallback >= 0 && fallback < count)
        return fallback;
    return count - 1;
}

} // namespace

std::vector<TablePlace> TablePlaces(const VERSION& model)
{
    std::vector<TablePlace> places;
    // Each table kind advances its own offset. Items Table, BarTable, Table and FrequencyCurve get
    // 32, 544, 288 and 544.
    int next256 = 32;
    int next128 = 544;
    int next64 = 544;
    for (int i = 0; i < model.itemcount; ++i) {
        const ItemMode mode = model.items[static_cast<std::size_t>(i)].Mode();
        int* next = nullptr;
        int length = 0;
        if (mode == ItemMode::Table || mode == ItemMode::Curve) {
            next = &next256;
            length = 256;
        } else if (mode == ItemMode::BarTable || mode == ItemMode::SpeedCurve) {
            next = &next128;
            length = 128;
        } else if (mode == ItemMode::FrequencyCurve) {
            next = &next64;
            length = 64;
        }
        // Items of other modes have no table and get no place.
        if (!next)
            continue;
        places.push_back({i, *next, length});
        *next += length;
    }
    return places;
}

std::optional<int> ItemMinimum(const ITEM& item)
{
    if (item.min == QStringLiteral("0"))
        return 0;
    bool ok = false;
    const int m = item.min.trimmed().toInt(&ok);
    // "0.5" or "x" gives no minimum, an empty text gives 0 and " 3 " gives 3.
    if (!ok)
        return item.min.isEmpty() ? std::optional<int>(0) : std::nullopt;
    return m;
}

std::optional<int> PercentOf(const QString& entry)
{
    const qsizetype at = entry.indexOf(u'%');
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // "15%" gives 15, while "12.5%" gives nothing because the text before "%" must be a whole
    // number.
    const int value = entry.left(at).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::array<uint8_t, kModeNameLength> EncodeModeName(const QString& name, bool trimBlanks)
{
    std::array<uint8_t, kModeNameLength> bytes;
    // Unused bytes stay spaces, not zeros, so DecodeModeName returns a short name with trailing
    // spaces.
    bytes.fill(0x20);
    QString text = name;
    if (trimBlanks) {
        qsizetype first = 0;
        qsizetype last = text.size();
        // Every code unit up to 32 counts as a blank, control characters as well as the space.
        while (first < last && text[first].unicode() <= 32)
            ++first;
        while (last > first && text[last - 1].unicode() <= 32)
            --last;
        text = text.mid(first, last - first);
    }
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kModeNameLength) {
        // Byte 15 is the first byte dropped. For 14 ASCII characters and then "é", that byte is a
        // continuation byte, so the cut moves back to 14 and byte 14 stays a space.
        qsizetype cut = kModeNameLength;
        // Back off continuation bytes so no character is split.
        while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    std::copy(utf8.begin(), utf8.end(), bytes.begin());
    return bytes;
}

QString DecodeModeName(const uint8_t* bytes)
{
    int length = 0;
    // Reading stops at the first zero byte or after 15 bytes.
    while (length < kModeNameLength && bytes[length] != 0)
        ++length;
    // Names are written as UTF-8; a name that is valid UTF-8 reads back as
    // it was written, anything else one character a byte.
    const QByteArray raw(reinterpret_cast<const char*>(bytes), length);
    return DecodeUtf8(raw).value_or(QString::fromLatin1(raw));
}

ComboDecision DecideCombo(QStringList entries, int def, bool enabled, int max, int value)
{
    ComboDecision d;
    // Returns with no entries and selected -1.
    if (def > max) {
        d.parameterError = true;
        return d;
    }
    TrimAndUnmark(entries, max);
    const int count = static_cast<int>(entries.size());
    // A value equal to the number of entries names no entry either, and a
    // value below the item's minimum none at all.
    if (enabled && ((max >= 0 && count < max) || count <= value || value < 0))
        d.outOfRange = true;
    else if (def < 0 || def >= count || entries[def].isEmpty())
        d.outOfRange = true;
    else
        entries[def] += kDefaultMark;
    // For entries A to E with max 2, default 1 and value 2, the list becomes A, "B(*)", C with 2
    // selected. With value 3 it is out of range, B is left unmarked and 1 is selected. A disabled
    // item skips the value check.
    d.enabled = enabled && max != 0;
    d.selected = Choose(value, def, count);
    d.entries = entries;
    return d;
}

ComboDecision DecidePercentCombo(QStringList entries, int def, bool enabled, int max, int value)
{
    ComboDecision d;
    if (def > max) {
        d.parameterError = true;
        return d;
    }
    TrimAndUnmark(entries, max);
    const int count = static_cast<int>(entries.size());
    // The last entry's percentage is the top of the list. If the last entry has none, the value is
    // out of range.
    const auto last = entries.isEmpty() ? std::nullopt : PercentOf(entries.last());
    int selection = 0;
    int fallback = 0;
    if (!last || (enabled && ((max >= 0 && *last < max) || *last < value))) {
        d.outOfRange = true;
    } else {
        // An entry matches when its whole number is the value, not when its
        // text merely contains it ("15%" is no match for 5).
        const auto find = [&](int percent) {
            for (int i = 0; i < count; ++i) {
                if (PercentOf(entries[i]) == percent)
                    return i;
            }
            return -1;
        };
        const int match = find(value);
        // A reported value that no entry shows would be written back as
        // the first entry's.
        if (match < 0 && enabled)
            d.outOfRange = true;
        // For "0%", "50%" and "100%" with value 50 and default 100, entry 1 is selected and
        // "100%(*)" is marked. With value 30 nothing matches, so entry 0 is selected.
        selection = std::max(match, 0);
        const int marked = find(def);
        if (marked >= 0) {
            entries[marked] += kDefaultMark;
            fallback = marked;
        }
    }
    d.enabled = enabled && max != 0;
    // When out of range, selection and fallback are both 0.
    d.selected = Choose(selection, fallback, count);
    d.entries = entries;
    return d;
}

std::vector<AirplaneByte> AirplaneBytes(bool v2)
{
    // Eight pairs for v2 and seven for the other form.
    if (v2)
        return {{1, 3}, {0, 2}, {0, 3}, {0, 3}, {0, 2}, {1, 3}, {1, 3}, {1, 2}};
    return {{0, 2}, {0, 2}, {0, 2}, {2, 3}, {0, 2}, {1, 3}, {0, 2}};
}
