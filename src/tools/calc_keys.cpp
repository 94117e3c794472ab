/*
 * Applies one calculator key to a box's text and caret, and tidies a box's text when it loses the
 * focus or a list entry is chosen. NumberBoxKey and CellVoltageKey both clamp the selection with
 * Selection and splice a typed digit in with ReplaceSelection. They then parse and reprint the
 * result, so the box always holds a plain number, and throw ConversionError when that parse fails.
 * CappedNumberText, CellVoltageText and CellVoltageChoice return nullopt when the text should stay
 * as it is.
 */
#include "tools/calc_keys.h"

#include "core/ini_document.h"
#include "core/numbers.h"
#include "core/utils.h"
#include "tools/speed_calculation.h"

#include <algorithm>

namespace {

double ToNumber(const QString& text)
{
    if (const auto value = esc::ParseDecimal(text))
        return *value;
    // Throwing rather than returning a default lets the caller see that the box held no number.
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
}

// The selection clamped to the text.
struct Span {
    int start, end;
};
// The end is clamped to at least the start, so a negative selLength counts as no selection; for
// "123" with selStart 5 and selLength 2 the span is {3, 3}.
Span Selection(const CalcBoxText& box, const QString& text)
{
    const int length = static_cast<int>(text.size());
    const int start = std::clamp(box.selStart, 0, length);
    return {start, std::clamp(start + std::max(box.selLength, 0), start, length)};
}

QString ReplaceSelection(const QString& text, Span span, int digit)
{
    // The digit is 0-9 here, so u'0' + digit is that digit's character.
    return text.left(span.start) + QChar(u'0' + digit) + text.mid(span.end);
}

} // namespace

CalcEdit NumberBoxKey(const CalcBoxText& box, const CalcKey& key)
{
    QString text = box.text;
    const Span span = Selection(box, text);
    // Where the caret goes: after a typed digit, to the start of a removed
    // selection, otherwise one place on.
    int caret = span.start + 1;
    if (key.digit >= 0 && key.digit <= 9) {
        text = ReplaceSelection(text, span, key.digit);
    } else if (key.backspace) {
        if (span.end > span.start)
            text.remove(span.start, span.end - span.start);
        else
            text.chop(1); // the last character, wherever the caret stands
        // The caret goes to span.start even when chop removed the last character, away from the
        // caret.
        caret = span.start;
    }
    // An emptied box reads "0", and a value above the limit is capped before the integer parse, so
    // "400000" becomes "300000".
    if (text.isEmpty())
        text = QStringLiteral("0");
    else if (ToNumber(text) > kCalcBoxLimit)
        text = QString::number(kCalcBoxLimit);
    const auto whole = ParseIniInteger(text);
    if (!whole)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    // Reprinting the parsed value drops leading zeros: "0" with 5 typed at position 1 gives "05",
    // then "5", and the caret 2 is clamped to 1.
    text = QString::number(*whole);
    return {text, std::clamp(caret, 0, static_cast<int>(text.size()))};
}

CalcEdit CellVoltageKey(const CalcBoxText& box, const CalcKey& key)
{
    QString text = box.text;
    // "Other" is replaced by "0" so that typing starts from a number. The unit is cut before the
    // selection is clamped, so a selection reaching into the "V" ends at the number's end.
    if (text == QLatin1String("Other"))
        text = QStringLiteral("0");
    else if (text.contains(u'V'))
        text.chop(1);
    const Span span = Selection(box, text);
    const bool point = key.character == u'.';
    if (key.digit >= 0 && key.digit <= 9) {
        text = ReplaceSelection(text, span, key.digit);
    } else if (point) {
        if (!text.contains(u'.'))
            text += u'.';
    } else if (key.backspace) {
        if (span.end > span.start)
            text.remove(span.start, span.end - span.start);
        else
            text.chop(1);
    }
    if (text.isEmpty())
        text = QStringLiteral("0");
    // A point just typed stays until its decimals follow.
    if (!point)
        text = QString::number(ToNumber(text), 'g', 15);
    text += u'V';
    // The caret goes after the "V", since the reprint may change the length anywhere.
    return {text, static_cast<int>(text.size())};
}

std::optional<QString> CappedNumberText(const QString& text)
{
    const auto value = esc::ParseDecimal(text);
    if (value && *value > kCalcBoxLimit)
        return QString::number(kCalcBoxLimit);
    return std::nullopt;
}

std::optional<QString> CellVoltageText(const QString& text)
{
    // The last character, taken to be the unit, is cut off before the parse.
    const auto value = esc::ParseDecimal(text.left(text.size() - 1));
    if (!value)
        return std::nullopt;
    return CalcFixed(*value, 1) + u'V';
}

std::optional<QString> CellVoltageChoice(int index)
{
    // Entries 2 and 3 both give "1.2V"; any other index, "Other" included, leaves the text.
    switch (index) {
    case 0:
        return QStringLiteral("3.7V");
    case 1:
        return QStringLiteral("3.3V");
    case 2:
    case 3:
        return QStringLiteral("1.2V");
    default:
        return std::nullopt;
    }
}
