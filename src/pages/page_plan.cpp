#include "pages/page_plan.h"

#include "core/numbers.h"
#include "core/utils.h"
#include "pages/conversions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// An entry other than "-" is a decimal item number; leading and trailing
// blanks are allowed.
std::optional<int> GroupEntryNumber(const QString& entry)
{
    bool ok = false;
    const int n = entry.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// Enabling and the link pass walk the lists of pages already built; an
// entry that names no item of this model is passed over there.
std::vector<int> GroupItems(const QString& group, int itemcount)
{
    std::vector<int> items;
    for (const QString& entry : SplitText(QStringLiteral(","), group, 0)) {
        const auto n = GroupEntryNumber(entry);
        if (n && *n >= 0 && *n < itemcount)
            items.push_back(*n);
    }
    return items;
}

bool IsListMode(ItemMode mode)
{
    return mode == ItemMode::List || mode == ItemMode::ListAlternate || mode >= ItemMode::PercentList;
}

bool IsTableMode(ItemMode mode)
{
    return mode == ItemMode::BarTable || mode == ItemMode::Table || mode == ItemMode::Curve || mode == ItemMode::SpeedCurve
        || mode == ItemMode::FrequencyCurve;
}

bool HasList(ItemMode mode)
{
    return IsListMode(mode) || mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths || IsTableMode(mode);
}

int DefaultTableLength(ItemMode mode)
{
    switch (mode) {
    case ItemMode::Table:
    case ItemMode::Curve: return 256;
    case ItemMode::BarTable:
    case ItemMode::SpeedCurve: return 128;
    case ItemMode::FrequencyCurve: return 64;
    default: return 0;
    }
}

PagePlan PlanPage(const VERSION& model, int page, bool& modeRowMade)
{
    PagePlan plan;
    const TAB& tab = model.tabs[static_cast<std::size_t>(page)];
    int box = -1;        // the container: -1 the page, else a box
    int rowCounter = 0;  // of the container
    int pageRows = 0;    // rows placed on the page itself, before any box

    for (const QString& entry : SplitText(QStringLiteral(","), tab.group, 0)) {
        if (entry == QStringLiteral("-")) {
            PlannedBox next;
            if (plan.boxes.empty())
                // A first box below rows on the page keeps the 20 units from
                // their controls that boxes keep from each other.
                next.y = pageRows == 0 ? 8 : RowY(pageRows - 1) + kControlHeight + 20;
            else
                next.y = plan.boxes.back().y + plan.boxes.back().height + 20;
            plan.boxes.push_back(next);
            box = static_cast<int>(plan.boxes.size()) - 1;
            rowCounter = 0;
            continue;
        }
        const auto number = GroupEntryNumber(entry);
        if (!number) {
            // A typing error in the model section: the build stops here with
            // what it has made so far, and the error is shown.
            plan.conversionError = NotAnInteger(entry).what();
            break;
        }
        if (*number < 0 || *number >= model.itemcount)
            continue;
        const int n = *number;

        int* height = box >= 0 ? &plan.boxes[static_cast<std::size_t>(box)].height : nullptr;
        const int x0 = box >= 0 ? kBoxRowX : kPageRowX;
        if (height)
            *height += kRowHeight;

        if (page == 0 && rowCounter == 0 && model.tabcount > 0 && model.site.enabled && !modeRowMade) {
            plan.rows.push_back({box, -1, 0, x0});
            rowCounter = 2;
            if (height)
                *height += kModeRowHeight;
            else
                pageRows += 2;
            modeRowMade = true;
        }

        const ItemMode mode = model.items[static_cast<std::size_t>(n)].Mode();
        if (mode == ItemMode::Hidden) {
            if (height)
                *height -= kRowHeight;
            continue;
        }
        plan.rows.push_back({box, n, rowCounter, x0});
        ++rowCounter;
        if (!height)
            ++pageRows;
    }
    return plan;
}

std::vector<uint8_t> DefaultTable(ItemMode mode)
{
    std::vector<uint8_t> table(static_cast<std::size_t>(DefaultTableLength(mode)));
    if (mode == ItemMode::FrequencyCurve)
        std::fill(table.begin(), table.end(), uint8_t{4});
    else
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<uint8_t>(i);
    return table;
}

std::vector<uint8_t> SpeedTable(int lo, int hi)
{
    std::vector<uint8_t> table(128);
    // Entries such as "-2rpm" and "2147483647rpm" span more than an int holds.
    const double scale = static_cast<double>(static_cast<int64_t>(hi) - lo) / 256.0;
    for (int i = 0; i < 64; ++i) {
        const auto point = static_cast<int32_t>(std::trunc(4.0 * i * scale + lo));
        table[static_cast<std::size_t>(2 * i)] = static_cast<uint8_t>((point >> 8) & 0xFF);
        table[static_cast<std::size_t>(2 * i + 1)] = static_cast<uint8_t>(point & 0xFF);
    }
    return table;
}

std::optional<int> RpmOfEntry(const QString& entry)
{
    const qsizetype at = entry.indexOf(QStringLiteral("rpm"));
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const int value = entry.left(at).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int ConvertRpm(const QString& entry)
{
    if (const std::optional<int> value = RpmOfEntry(entry))
        return *value;
    // Without "rpm" there is nothing before it to convert.
    const qsizetype at = entry.indexOf(QStringLiteral("rpm"));
    throw NotAnInteger(at < 0 ? QString() : entry.left(at));
}

namespace {

// The slider under a track bar counts its steps in an int: a range of more
// steps is cut to what it can show, and one whose span or step is beyond any
// double is no range at all.
std::optional<TrackRange> Showable(TrackRange r)
{
    constexpr double kMostSteps = std::numeric_limits<int>::max();
    if (!std::isfinite(r.max - r.min) || !std::isfinite(r.step))
        return std::nullopt;
    if ((r.max - r.min) / r.step > kMostSteps) {
        r.max = r.min + kMostSteps * r.step;
        // Far from zero a double cannot hold min + n x step exactly, and the
        // sum may round to more steps than the slider counts: back off one
        // representable value at a time (one or two suffice).
        for (int tries = 0; (r.max - r.min) / r.step > kMostSteps; ++tries) {
            if (tries == 64)
                return std::nullopt;
            r.max = std::nextafter(r.max, r.min);
        }
    }
    return r;
}

} // namespace

std::optional<TrackRange> PlanTrackBar(const ITEM& item, const QStringList& options)
{
    TrackRange r;
    if (item.max != QStringLiteral("0")) {
        r.min = item.min.isEmpty() ? 0 : ConvertFloat(item.min);
        r.max = ConvertFloat(item.max);
        r.step = 1;
        r.value = r.min;
        return Showable(r);
    }
    // An empty list has no first entry: nothing there is a number either.
    r.min = ConvertFloat(options.value(0));
    r.max = ConvertFloat(options.isEmpty() ? QString() : options.last());
    if (options.size() >= 2)
        r.step = ConvertFloat(options[1]) - r.min;
    // A list of one entry has no step; a non-positive one would never advance.
    if (!(r.step > 0))
        r.step = 1;
    const auto shown = Showable(r);
    if (!shown)
        return std::nullopt;
    r = *shown;
    r.value = FindDefaultIndex(options);
    if (r.value < r.min || r.value > r.max)
        r.value = r.min;
    return r;
}

namespace {

// Three or six 8-bit characters of block A; a zero byte ends the text early.
QString BlockText(const InfoBlock& block, int first, int count)
{
    QString text;
    for (int i = first; i < first + count; ++i) {
        if (block[static_cast<std::size_t>(i)] == 0)
            break;
        text += QChar::fromLatin1(static_cast<char>(block[static_cast<std::size_t>(i)]));
    }
    return text;
}

bool AllSpaces(const QString& text) { return text.isEmpty() || text.trimmed().isEmpty(); }

enum class Display { None, Kv, EscTemp, MotorTemp, MinVoltage, MaxRpm };

Display DisplayKind(const ITEM& item)
{
    struct Pair {
        const char* english;
        const char* chinese;
        Display kind;
    } static const pairs[] = {
        {"KV Rating", "电机KV值", Display::Kv},
        {"Max. ESC Temperature", "最高电调温度", Display::EscTemp},
        {"Max. Motor Temperature", "最高电机温度", Display::MotorTemp},
        {"Min. Battery Voltage", "最低电池电压", Display::MinVoltage},
        {"Max. Motor RPM", "最高电机转速", Display::MaxRpm},
    };
    for (const Pair& p : pairs) {
        if (item.ename == QLatin1String(p.english) || item.cname == QString::fromUtf8(p.chinese))
            return p.kind;
    }
    return Display::None;
}

} // namespace

QString DisplayText(const ITEM& item, int n, const DisplayInputs& in)
{
    const QString u = in.chinese ? item.cunit : item.eunit;
    const QString u1 = in.chinese ? item.cunit1 : item.eunit1;
    const QString u2 = in.chinese ? item.cunit2 : item.eunit2;
    const Display kind = DisplayKind(item);

    const auto temperature = [&](int first) -> QString {
        QString t = QStringLiteral("0");
        if (!in.demo) {
            const QString text = BlockText(in.infoBlockA, first, 3);
            if (AllSpaces(text))
                return QString();
            bool ok = false;
            t = QString::number(text.trimmed().toInt(&ok));
            if (!ok)
                return QString();
        }
        const double f = t.toInt() * 1.8 + 32;
        return t + u' ' + u1 + QStringLiteral(" / ") + esc::FormatFixed(f, 2) + u' ' + u2;
    };

    switch (kind) {
    case Display::None: return QString();
    case Display::Kv: {
        int v = 0;
        const std::size_t at = static_cast<std::size_t>(in.valueOffset + n);
        if (!in.demo && at + 1 < in.deviceBuffer.size())
            v = in.deviceBuffer[at] * 256 + in.deviceBuffer[at + 1];
        return QString::number(v) + u' ' + u;
    }
    case Display::EscTemp: return temperature(1);
    case Display::MotorTemp: return temperature(4);
    case Display::MinVoltage: {
        if (in.demo)
            return esc::FormatFixed(0, 2) + u' ' + u;
        const QString text = BlockText(in.infoBlockA, 7, 3);
        if (AllSpaces(text))
            return QString();
        const auto w = esc::ParseDecimal(text);
        return w ? esc::FormatFixed(*w / 10.0, 2) + u' ' + u : QString();
    }
    case Display::MaxRpm: {
        if (in.demo)
            return QStringLiteral("0 ") + u;
        const QString text = BlockText(in.infoBlockA, 10, 6);
        if (AllSpaces(text))
            return QString();
        bool ok = false;
        const int r = text.trimmed().toInt(&ok);
        return ok ? QString::number(r) + u' ' + u : QString();
    }
    }
    return QString();
}

SideBarPlan PlanSideBar(const SideBarInputs& in)
{
    SideBarPlan plan;
    plan.position.fill(-1);
    plan.visible[0] = true;
    const QString& c = in.controller;
    const auto has = [&](const char* part) { return c.contains(QLatin1String(part)); };
    const bool live = in.demo || in.connected;

    for (int k = 0; k < 6; ++k)
        plan.visible[static_cast<std::size_t>(k + 1)] = in.esc && in.tabcount > k && live;

    const bool relayOther = in.relaybox[1] || in.relaybox[2] || in.relaybox[3];
    plan.visible[7] = (in.esc && !c.isEmpty() && !has("PROGRAMECARD") && !has("HUB") && !has("RELAYBOX"))
        || in.motorChecker
        || (in.lcdProgramCard && has("PROGRAMECARD"))
        || (in.relaybox[0] && (has("RELAYBOX") || has("HUB")) && !has("PROGRAMECARD"))
        || (relayOther && !c.isEmpty() && !has("PROGRAMECARD"));
    plan.visible[8] = in.motorChecker;
    plan.visible[9] = in.esc && live && (c == QLatin1String("AIRPLANE_ESC") || c == QLatin1String("AIRPLANE_ESC_HV"));
    plan.visible[10] = in.relaybox[4] && !c.isEmpty() && !has("PROGRAMECARD");

    const int offsets[] = {1, 2, 2, 1}; // ListBoxItem8..11, set in this order
    for (int k = 0; k < 4; ++k) {
        if (plan.visible[static_cast<std::size_t>(7 + k)])
            plan.position[static_cast<std::size_t>(7 + k)] = in.tabcount + offsets[k];
    }
    return plan;
}
