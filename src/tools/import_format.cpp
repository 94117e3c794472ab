/*
 * Turns the device section of an export file into an ImportPlan: the mode name plus one action for
 * each item that writes a value. PlanImport walks the items in order, and ActionFor reads each
 * item's keys "n" and "nt" and converts them through IntegerOf, NumberOf and TableOf. Those throw
 * Refused on bad text; the first refusal ends the walk, sets plan.error and keeps the actions
 * before it. A missing key reads as 0 or as an empty table.
 */
#include "tools/import_format.h"

#include "core/ini_document.h"
#include "core/numbers.h"
#include "core/utils.h"
#include "pages/page_plan.h"

#include <algorithm>

namespace {

// Why a value cannot be imported; the plan ends at it.
struct Refused {
    QString text;
};

// An absent key gives 0, so a list item with no key selects entry -1.
int IntegerOf(const std::optional<QString>& text)
{
    if (!text)
        return 0;
    if (const auto value = ParseIniInteger(*text))
        return *value;
    throw Refused{QStringLiteral("'%1' is not a valid integer value").arg(*text)};
}

double NumberOf(const std::optional<QString>& text)
{
    if (!text)
        return 0;
    if (const auto value = esc::ParseDecimal(*text))
        return *value;
    throw Refused{QStringLiteral("'%1' is not a valid floating point value").arg(*text)};
}

QString TableOf(const std::optional<QString>& text, const ImportItem& item)
{
    if (!text || text->isEmpty())
        return QString();
    // The text must have exactly the item's table length, or twice the mode's default length, and
    // be made only of ASCII hex digits. The refusal quotes at most 24 characters.
    const int expected = item.tableLength > 0 ? item.tableLength : 2 * DefaultTableLength(item.mode);
    bool hex = text->size() == expected;
    for (qsizetype i = 0; hex && i < text->size(); ++i)
        hex = HexDigitValue((*text)[i].toLatin1()) >= 0 && (*text)[i].unicode() < 128;
    if (!hex)
        throw Refused{QStringLiteral("'%1' is not a valid table for item %2").arg(text->left(24)).arg(item.index + 1)};
    return *text;
}

ImportAction ActionFor(const IniDocument& file, const QString& section, const ImportItem& item)
{
    const QString n = QString::number(item.index + 1);
    ImportAction action;
    action.index = item.index;
    action.mode = item.mode;
    // Track items read only a position, with no "nt" key.
    if (item.mode == ItemMode::Track || item.mode == ItemMode::TrackAlternate) {
        action.position = NumberOf(file.Value(section, n));
        return action;
    }
    const std::optional<QString> entryText = file.Value(section, n);
    const int entry = IntegerOf(entryText);
    // Entries count from 1 in the file, and 0 is accepted as no selection; *entryText is reached
    // only when the key exists, since a missing key gives 0.
    if (entry < 0 || entry > item.entryCount)
        throw Refused{QStringLiteral("'%1' is not a valid entry of item %2").arg(*entryText).arg(item.index + 1)};
    action.entry = entry - 1;
    // The "nt" key is read only for own-value and table modes; other modes ignore it.
    const std::optional<QString> own = file.Value(section, n + u't');
    if (item.mode == ItemMode::ListOwnValue || item.mode == ItemMode::ListOwnTenths)
        action.number = NumberOf(own);
    else if (IsTableMode(item.mode))
        action.table = TableOf(own, item);
    return action;
}

} // namespace

std::optional<ImportPlan> PlanImport(const IniDocument& file, const QString& section, const std::vector<ImportItem>& items)
{
    // Any key will do: a model whose first item writes no value (no row, a
    // display, on no page) exports a section without "1".
    if (file.KeyNames(section).isEmpty())
        return std::nullopt;
    ImportPlan plan;
    if (const auto name = file.Value(section, QStringLiteral("name"))) {
        // Cut where the name box ends, never inside a character.
        qsizetype length = std::min<qsizetype>(name->size(), kMaxModeNameLength);
        // With a limit of 10 and a surrogate pair at positions 9-10, position 10 is a low
        // surrogate, so the length drops to 9 and the whole pair is cut.
        if (length < name->size() && (*name)[length].isLowSurrogate())
            --length;
        plan.name = name->left(length);
    }
    for (const ImportItem& item : items) {
        // Hidden and display items are skipped, as the export writes no value for them.
        if (item.mode == ItemMode::Hidden || item.mode == ItemMode::Display)
            continue;
        try {
            plan.actions.push_back(ActionFor(file, section, item));
        } catch (const Refused& refused) {
            plan.error = refused.text;
            // Items after the refused one get no action.
            break;
        }
    }
    // A plan with an error still carries its earlier actions; only a section without keys gives
    // nullopt.
    return plan;
}
