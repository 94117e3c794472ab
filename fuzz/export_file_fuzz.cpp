// The settings export file. Odd first byte: a file the user opens for
// import, planned against pages made from the input (the plan stays in page
// order and every value fits its item). Even: pages and a device identity
// made from the input exported and imported again, which must give back
// every value.
#include "core/ini_document.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "core/utils.h"
#include "fuzz_support.h"
#include "pages/page_plan.h"
#include "tools/export_format.h"
#include "tools/import_format.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

// The item modes the harness picks from. Hidden and Display are among them, and the round trip
// expects no import action for either of them.
constexpr ItemMode kModes[] = {ItemMode::List,  ItemMode::ListOwnValue,  ItemMode::ListOwnTenths, ItemMode::BarTable,
                               ItemMode::Table, ItemMode::Track,         ItemMode::TrackAlternate, ItemMode::Hidden,
                               ItemMode::Curve, ItemMode::SpeedCurve,    ItemMode::Display,       ItemMode::ListAlternate,
                               ItemMode::FrequencyCurve, ItemMode::PercentList};

// Walks the items once with one cursor, so each action must name an item that comes after the
// previous action's item. Actions for items 4 and then 2 fail, and so do two actions for one item.
// An entry must lie between -1 and one below the entry count, so an item with no entries allows
// only -1. A table text that is not empty must have the item's table length, or twice the mode's
// default length when that length is not positive.
void CheckPlan(const ImportPlan& plan, const std::vector<ImportItem>& items)
{
    std::size_t next = 0;
    for (const ImportAction& action : plan.actions) {
        while (next < items.size() && items[next].index != action.index)
            ++next;
        FUZZ_CHECK(next < items.size(), "an action out of page order");
        const ImportItem& item = items[next++];
        FUZZ_CHECK(action.entry >= -1 && action.entry < std::max(item.entryCount, 0), std::to_string(action.entry));
        if (action.table && !action.table->isEmpty()) {
            const int expected = item.tableLength > 0 ? item.tableLength : 2 * DefaultTableLength(item.mode);
            FUZZ_CHECK(action.table->size() == expected, fuzz::Printable(*action.table));
        }
    }
    // The mode name must fit kMaxModeNameLength and must not end on a high surrogate, which would
    // be half of a character.
    if (plan.name) {
        FUZZ_CHECK(plan.name->size() <= kMaxModeNameLength, fuzz::Printable(*plan.name));
        FUZZ_CHECK(plan.name->isEmpty() || !plan.name->back().isHighSurrogate(), fuzz::Printable(*plan.name));
    }
}

// Indexes grow by two for each item, plus 0 or 1, so they strictly increase: 0 or 1, then 2 or 3.
// The table length counts hex characters, two for each table byte.
std::vector<ImportItem> ItemsFrom(FuzzedDataProvider& in)
{
    std::vector<ImportItem> items;
    const int count = in.ConsumeIntegralInRange(0, 12);
    for (int k = 0; k < count; ++k) {
        ImportItem item;
        item.index = k * 2 + in.ConsumeIntegralInRange(0, 1);
        item.mode = kModes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kModes) - 1)];
        item.entryCount = in.ConsumeIntegralInRange(0, 20);
        item.tableLength = 2 * DefaultTableLength(item.mode);
        items.push_back(item);
    }
    return items;
}

void ImportFile(FuzzedDataProvider& in)
{
    const std::vector<ImportItem> items = ItemsFrom(in);
    // Leading byte order marks are stripped before the bytes are decoded as UTF-8.
    QByteArray bytes = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
    bytes.remove(0, LeadingByteOrderMarks(bytes));
    const IniDocument file = IniDocument::FromText(QString::fromUtf8(bytes));
    const QStringList sections = file.SectionNames();
    // A file without sections has no section to plan an import against.
    if (sections.isEmpty())
        return;
    // An export's device section comes last.
    if (const auto plan = PlanImport(file, sections.last(), items))
        CheckPlan(*plan, items);
}

// Writes pages built from the input as an export file, parses that text back, and plans an import
// of the section named by the same identity; every written value must come back unchanged.
void RoundTrip(FuzzedDataProvider& in)
{
    ExportPages pages;
    pages.controller = fuzz::Text(in, 16);
    pages.hardware = fuzz::Text(in, 16);
    pages.firmware = fuzz::Text(in, 16);
    pages.site = in.ConsumeBool();
    pages.storedMode = fuzz::Text(in, 20);
    pages.name = fuzz::Text(in, 15);
    std::vector<ImportItem> imports;
    for (const ImportItem& shape : ItemsFrom(in)) {
        ExportItem item;
        item.index = shape.index;
        item.mode = shape.mode;
        item.label = fuzz::Text(in, 20);
        const bool table = IsTableMode(item.mode);
        const bool track = item.mode == ItemMode::Track || item.mode == ItemMode::TrackAlternate;
        // Track items have no list. Tracks and the list modes that carry their own value or tenths
        // hold a number.
        item.hasList = !track;
        for (int e = 0; e < shape.entryCount; ++e)
            item.entries << fuzz::Text(in, 12);
        item.selected = in.ConsumeIntegralInRange(-1, shape.entryCount - 1);
        item.hasValue = track || item.mode == ItemMode::ListOwnValue || item.mode == ItemMode::ListOwnTenths;
        // Values are tenths between -10000.0 and 10000.0, so 12345 gives 1234.5; min and max sit
        // one on either side, keeping the value in range.
        item.value = in.ConsumeIntegralInRange(-100000, 100000) / 10.0;
        item.min = item.value - 1;
        item.max = item.value + 1;
        if (table) {
            item.hasTable = true;
            // Half the table length in bytes, so a length of 16 gives 8 bytes and 16 hex
            // characters, the length CheckPlan expects.
            std::vector<uint8_t> bytes(static_cast<std::size_t>(shape.tableLength / 2));
            for (auto& b : bytes)
                b = in.ConsumeIntegral<uint8_t>();
            item.table = QString::fromLatin1(BytesToHex(bytes));
        }
        pages.items.push_back(item);
        imports.push_back(shape);
    }
    ExportTexts texts;
    texts.colWidth = in.ConsumeIntegralInRange(-1, 40);
    texts.colNumber = in.ConsumeIntegralInRange(-1, 5);

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(ExportFileBytes(texts, pages));
    const IniDocument file = IniDocument::FromText(text);
    const QString section = ExportSection(pages.controller, pages.hardware, pages.firmware);
    // No listing line, whatever the identity, stored-mode name and name, may
    // hide the device section: its own import finds it whenever it holds a
    // value.
    const bool wroteValue = pages.site || std::any_of(pages.items.begin(), pages.items.end(), [](const ExportItem& item) {
        return item.mode != ItemMode::Hidden && item.mode != ItemMode::Display;
    });
    const auto plan = PlanImport(file, section, imports);
    FUZZ_CHECK(plan.has_value() == wroteValue, "the export's own section not found");
    if (!plan)
        return;
    CheckPlan(*plan, imports);
    FUZZ_CHECK(plan->error.isEmpty(), fuzz::Printable(plan->error));
    // Plan actions are matched to the written items in order, skipping Hidden and Display, which
    // get no action.
    std::size_t a = 0;
    for (const ExportItem& item : pages.items) {
        if (item.mode == ItemMode::Hidden || item.mode == ItemMode::Display)
            continue;
        FUZZ_CHECK(a < plan->actions.size(), "an item left out");
        const ImportAction& action = plan->actions[a++];
        FUZZ_CHECK(action.index == item.index, std::to_string(action.index));
        // Compares against the value after a one-decimal format and parse, which is the form the
        // file holds; 1234.5 is written as "1234.5" and reads back equal.
        const double written = *esc::ParseDecimal(esc::FormatFixed(item.value, 1));
        if (item.mode == ItemMode::Track || item.mode == ItemMode::TrackAlternate) {
            // A track comes back as a position and has no entry to compare.
            FUZZ_CHECK(action.position == written, std::to_string(action.position));
            continue;
        }
        FUZZ_CHECK(action.entry == item.selected, std::to_string(action.entry) + " for " + std::to_string(item.selected));
        if (action.number)
            FUZZ_CHECK(*action.number == written, std::to_string(*action.number));
        if (action.table)
            FUZZ_CHECK(*action.table == item.table, fuzz::Printable(*action.table));
    }
    // The name is checked only when the site flag is set. It must come back as OneLine makes it,
    // with surrounding spaces trimmed.
    if (pages.site)
        FUZZ_CHECK(plan->name == OneLine(pages.name).trimmed(), fuzz::Printable(plan->name.value_or("(none)")));
}

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte only chooses the path: an odd byte plans an import of an arbitrary file, and
    // an even byte runs the round trip. The remaining bytes feed the provider.
    FuzzedDataProvider in(data + 1, size - 1);
    if (data[0] & 1)
        ImportFile(in);
    else
        RoundTrip(in);
    return 0;
}
