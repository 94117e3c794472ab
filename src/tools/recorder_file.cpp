#include "tools/recorder_file.h"

#include "core/ini_document.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kSection = QStringLiteral("setup");

const char* const kQuantityKeys[kQuantities] = {"rpm", "voltage", "current"};
const char* const kStatisticKeys[kStatistics] = {"avg", "max", "min"};

QString RowKey(Quantity quantity, int row)
{
    return QString::fromLatin1(kQuantityKeys[static_cast<int>(quantity)]) + QString::number(row);
}

// A cell saved empty (a row of the form's table that held no sample) loads
// empty again.
bool SavedEmpty(const IniDocument& ini, const QString& key)
{
    const auto text = ini.Value(kSection, key);
    return text && text->isEmpty();
}

QString RpmText(const IniDocument& ini, const QString& key)
{
    return SavedEmpty(ini, key) ? QString() : QString::number(ini.ReadInteger(kSection, key, 0));
}

QString ReadingText(const IniDocument& ini, const QString& key)
{
    if (SavedEmpty(ini, key))
        return QString();
    const auto value = esc::ParseDecimal(ini.ReadString(kSection, key, QString()));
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

RecorderFile RecorderFileFrom(const IniDocument& ini)
{
    RecorderFile file;
    const int count = std::clamp(ini.ReadInteger(kSection, QStringLiteral("count"), 1), 1, kMaxRecorderRows);
    file.rows.reserve(static_cast<std::size_t>(count - 1));
    for (int r = 1; r < count; ++r) {
        SampleTexts row;
        row.rpm = RpmText(ini, RowKey(Quantity::Rpm, r));
        row.voltage = ReadingText(ini, RowKey(Quantity::Voltage, r));
        row.current = ReadingText(ini, RowKey(Quantity::Current, r));
        file.rows.push_back(row);
    }
    for (int q = 0; q < kQuantities; ++q)
        for (int s = 0; s < kStatistics; ++s)
            file.summary[q][s] = ini.ReadString(kSection, SummaryKey(Quantity(q), Statistic(s)), QString());
    return file;
}

std::optional<RecorderFile> LoadRecorderFile(const QString& path)
{
    const IniDocument ini = IniDocument::FromFile(path);
    if (ini.GetLoadResult() != IniDocument::LoadResult::Loaded)
        return std::nullopt;
    return RecorderFileFrom(ini);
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
