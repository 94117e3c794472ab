// A model section of "lang.ini" through everything that reads it before a
// widget exists: the model definition with its clamped counts, the page
// plans, option lists, track-bar ranges, speed tables, link rules, the byte
// map of tables and list decisions, and the displays.
#include "core/ini_document.h"
#include "core/utils.h"
#include "fuzz_support.h"
#include "pages/link_rules.h"
#include "pages/model_definitions.h"
#include "pages/page_plan.h"
#include "pages/settings_map.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Expands an item's option text into its entries; a text that throws ConversionError gives an
// empty list, so the list decisions below still run, with nothing to choose from.
QStringList Options(const QString& text)
{
    try {
        return ExpandValueList(text);
    } catch (const ConversionError&) {
        return {};
    }
}

// Checks that every index from the page plans, group lists and table places lies inside the
// model's counts, then runs each item through every reader once per language. Each call takes
// further bytes from the end of `in`, so the second model of a section gets different device
// values.
void CheckModel(const VERSION& model, FuzzedDataProvider& in)
{
    FUZZ_CHECK(model.tabcount >= 0 && model.tabcount <= esc::kMaxTabs, std::to_string(model.tabcount));
    FUZZ_CHECK(model.itemcount >= 0 && model.itemcount <= esc::kMaxItems, std::to_string(model.itemcount));

    // The same flag goes to every page's plan in turn.
    bool modeRow = false;
    for (int page = 0; page < model.tabcount; ++page) {
        const PagePlan plan = PlanPage(model, page, modeRow);
        for (const PlannedRow& row : plan.rows) {
            // Besides a valid index, only -1 is accepted for a row's item and box.
            FUZZ_CHECK(row.item >= -1 && row.item < model.itemcount, std::to_string(row.item));
            FUZZ_CHECK(row.box >= -1 && row.box < static_cast<int>(plan.boxes.size()), std::to_string(row.box));
        }
        for (const int n : GroupItems(model.tabs[static_cast<std::size_t>(page)].group, model.itemcount))
            FUZZ_CHECK(n >= 0 && n < model.itemcount, std::to_string(n));
    }

    // Every table place must name an existing item, start at offset 0 or later and have a length
    // of at least 1.
    for (const TablePlace& place : TablePlaces(model)) {
        FUZZ_CHECK(place.item >= 0 && place.item < model.itemcount, std::to_string(place.item));
        FUZZ_CHECK(place.offset >= 0 && place.length > 0, std::to_string(place.offset));
    }

    std::array<uint8_t, 64> buffer{};
    DisplayInputs display;
    display.deviceBuffer = buffer;
    // At most 40, taken before the info block and the 64 buffer bytes.
    display.valueOffset = in.ConsumeIntegralInRange(0, 40);
    for (auto& b : display.infoBlockA)
        b = in.ConsumeIntegral<uint8_t>();
    for (auto& b : buffer)
        b = in.ConsumeIntegral<uint8_t>();

    for (int n = 0; n < model.itemcount; ++n) {
        const ITEM& item = model.items[static_cast<std::size_t>(n)];
        FUZZ_CHECK(item.maxnode >= 0 && item.maxnode <= 64, std::to_string(item.maxnode));
        for (const bool chinese : {false, true}) {
            const QStringList options = Options(chinese ? item.cvalue : item.evalue);
            try {
                if (const auto range = PlanTrackBar(item, options)) {
                    FUZZ_CHECK(std::isfinite(range->min) && std::isfinite(range->max) && range->step > 0,
                               fuzz::Printable(item.evalue));
                    // A bar whose maximum lies below its minimum is not checked. Otherwise its
                    // step count must fit an int: min 0, max 10, step 0.001 gives 10000 steps,
                    // which passes.
                    FUZZ_CHECK(range->max < range->min || (range->max - range->min) / range->step <= 2147483647.0,
                               fuzz::Printable(item.max));
                }
            } catch (const ConversionError& e) {
                // A bar whose numbers do not convert ends the page build
                // with the conversion's own words (the message of a text
                // holding a zero character ends there).
                const std::string message = e.what();
                // A zero character in the option text or in either bound cuts the message short,
                // so only its opening quote is checked then.
                const bool cut = (chinese ? item.cvalue : item.evalue).contains(QChar(0)) || item.min.contains(QChar(0))
                    || item.max.contains(QChar(0));
                FUZZ_CHECK(message.starts_with("'") && (cut || message.ends_with("' is not a valid floating point value")),
                           message);
            }
            // Three fresh bytes for each item and each language, so each value lies in 0 to 255.
            const int def = in.ConsumeIntegral<uint8_t>();
            const int max = in.ConsumeIntegral<uint8_t>();
            const int value = in.ConsumeIntegral<uint8_t>();
            const ComboDecision list = DecideCombo(options, def, true, max, value);
            FUZZ_CHECK(list.selected >= -1 && list.selected < static_cast<int>(list.entries.size()),
                       std::to_string(list.selected));
            const ComboDecision percent = DecidePercentCombo(options, def, true, max, value);
            FUZZ_CHECK(percent.selected >= -1 && percent.selected < static_cast<int>(percent.entries.size()),
                       std::to_string(percent.selected));
            for (const QString& entry : options) {
                (void)PercentOf(entry);
                // Each rpm an entry yields goes into SpeedTable once against the smallest int and
                // once against the largest, to reach the extremes of its arithmetic.
                if (const auto rpm = RpmOfEntry(entry)) {
                    (void)SpeedTable(*rpm, std::numeric_limits<int>::min());
                    (void)SpeedTable(std::numeric_limits<int>::max(), *rpm);
                }
            }
            display.chinese = chinese;
            (void)DisplayText(item, n, display);
        }
        (void)ItemMinimum(item);
        // Link rules that do not convert throw, and that input is let pass; HasLinkRules and
        // DefaultTable still run on the same item.
        try {
            for (const LinkRule& rule : ParseLinkRules(item.link).rules) {
                (void)LinkNumber(rule.value);
                (void)ParseLinkKind(rule.kind);
            }
        } catch (const ConversionError&) {
        }
        (void)HasLinkRules(item.link);
        (void)DefaultTable(item.Mode());
    }
}

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // The section text first, so that seeds are plain ini files; the
    // device's values for lists and displays come from the input's end.
    const IniDocument ini = IniDocument::FromText(fuzz::Text(data, size));
    const QStringList sections = ini.SectionNames();
    // At most the first three sections are checked, each twice: once chosen by name and once
    // chosen by identity.
    for (qsizetype s = 0; s < sections.size() && s < 3; ++s) {
        VERSION model;
        // Chosen by section name, with an empty identity.
        LoadModelDefinition(ini, ChooseCandidates(ini, sections[s], DeviceIdentity{}), model);
        CheckModel(model, in);
        // As a device names it: controller, hardware and firmware texts.
        const QStringList words = sections[s].split(u' ');
        DeviceIdentity identity;
        // A missing word gives an empty text: the section "ESC 12" gives controller "ESC",
        // hardware "12" and an empty firmware.
        identity.FController = words.value(0).toStdString();
        identity.FHardware = words.value(1).toStdString();
        identity.FFirmware = words.value(2).toStdString();
        VERSION byIdentity;
        // Chosen by identity alone, with no section name.
        LoadModelDefinition(ini, ChooseCandidates(ini, QString(), identity), byIdentity);
        CheckModel(byIdentity, in);
    }
    return 0;
}
