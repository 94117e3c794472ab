#include "tools/recorder_file.h"

#include "core/ini_document.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

const QString kSection = QStringLiteral("setup");

const char* const kQuantityKeys[kQuantities] = {"rpm", "voltage", "current"};
const char* const kStatisticKeys[kStatistics] = {"avg", "max", "min"};

QString RowKey(Quantity quantity, int row)
{
    return QString::fromLatin1(kQuantityKeys[static_cast<int>(quantity)]) + QString::number(row);
}

// The table's rows as "count" gives them: 1 (the heading row) when missing
// or no number, never more than the table takes.
int RowCount(const std::optional<QString>& count)
{
    return std::clamp(count ? ParseIniInteger(*count).value_or(1) : 1, 1, kMaxRecorderRows);
}

QString RpmText(const std::optional<QString>& value)
{
    return QString::number(value ? ParseIniInteger(*value).value_or(0) : 0);
}

QString ReadingText(const std::optional<QString>& text)
{
    const auto value = text ? esc::ParseDecimal(*text) : std::nullopt;
    const bool fits = value && std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max());
    return TwoDecimals(fits ? *value : 0.0);
}

// One line of the file: a line break inside a text would start another key.
QString OneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

QString SummaryKey(Quantity quantity, Statistic statistic)
{
    return QString::fromLatin1(kQuantityKeys[static_cast<int>(quantity)]) +
           QString::fromLatin1(kStatisticKeys[static_cast<int>(statistic)]);
}

RecorderKey RecorderKeyOf(std::string_view key)
{
    if (key == "count")
        return {RecorderKey::Kind::Count};
    for (int q = 0; q < kQuantities; ++q) {
        const std::string_view name = kQuantityKeys[q];
        if (!key.starts_with(name))
            continue;
        const std::string_view rest = key.substr(name.size());
        for (int s = 0; s < kStatistics; ++s)
            if (rest == kStatisticKeys[s])
                return {RecorderKey::Kind::Summary, 0, Quantity(q), Statistic(s)};
        // Exactly as the row's number is written: no sign, no leading zero.
        int row = 0;
        if (rest.empty() || rest.size() > 5 || rest[0] == '0')
            return {};
        for (const char c : rest) {
            if (c < '0' || c > '9')
                return {};
            row = row * 10 + (c - '0');
        }
        return row < kMaxRecorderRows ? RecorderKey{RecorderKey::Kind::Row, row, Quantity(q)} : RecorderKey{};
    }
    return {};
}

RecorderFile RecorderFileFrom(const RecorderValues& values)
{
    RecorderFile file;
    const int count = RowCount(values.count);
    file.rows.reserve(static_cast<std::size_t>(count - 1));
    static const std::array<std::optional<QString>, kQuantities> kMissing;
    for (std::size_t r = 1; r < static_cast<std::size_t>(count); ++r) {
        const auto& row = r <= values.rows.size() ? values.rows[r - 1] : kMissing;
        file.rows.push_back({RpmText(row[0]), ReadingText(row[1]), ReadingText(row[2])});
    }
    for (int q = 0; q < kQuantities; ++q)
        for (int s = 0; s < kStatistics; ++s)
            file.summary[q][s] = values.summary[q][s].value_or(QString());
    return file;
}

RecorderFile RecorderFileFrom(const IniDocument& ini)
{
    RecorderValues values;
    values.count = ini.Value(kSection, QStringLiteral("count"));
    const int count = RowCount(values.count);
    for (int r = 1; r < count; ++r)
        values.rows.push_back({ini.Value(kSection, RowKey(Quantity::Rpm, r)), ini.Value(kSection, RowKey(Quantity::Voltage, r)),
                               ini.Value(kSection, RowKey(Quantity::Current, r))});
    for (int q = 0; q < kQuantities; ++q)
        for (int s = 0; s < kStatistics; ++s)
            values.summary[q][s] = ini.Value(kSection, SummaryKey(Quantity(q), Statistic(s)));
    return RecorderFileFrom(values);
}

QString RecorderFileText(const RecorderFile& file)
{
    QStringList lines;
    lines << QLatin1Char('[') + kSection + QLatin1Char(']');
    lines << QStringLiteral("count=") + QString::number(file.rows.size() + 1);
    int r = 1;
    for (const SampleTexts& row : file.rows) {
        lines << RowKey(Quantity::Rpm, r) + u'=' + OneLine(row.rpm);
        lines << RowKey(Quantity::Voltage, r) + u'=' + OneLine(row.voltage);
        lines << RowKey(Quantity::Current, r) + u'=' + OneLine(row.current);
        ++r;
    }
    for (int q = 0; q < kQuantities; ++q)
        for (int s = 0; s < kStatistics; ++s)
            lines << SummaryKey(Quantity(q), Statistic(s)) + u'=' + OneLine(file.summary[q][s]);
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

bool SaveRecorderFile(const RecorderFile& file, const QString& path)
{
    // A fresh file: nothing of what the path held before stays in it.
    return IniDocument::FromText(RecorderFileText(file)).SaveTo(path);
}
