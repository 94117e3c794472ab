#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The calculator's boxes are edited only through their key handler, which
// keeps each a plain number: these are its edits, apart from the widgets.

// A key as the handler sees it.
struct CalcKey {
    int digit = -1;         // 0-9 for a digit key of either keyboard, else -1
    bool backspace = false;
    QChar character;        // the character the key types, if any
};

// A box's text with its caret or selection.
struct CalcBoxText {
    QString text;
    int selStart = 0;  // the caret when nothing is selected
    int selLength = 0;
};

struct CalcEdit {
    QString text;
    int caret = 0;
};

// Boxes 1-6: a digit replaces the selection, Backspace removes the selection
// or, with none, the last character; the result is a whole number without
// leading zeros, "0" when empty, at most 300000. Throws ConversionError
// when the box held something else than a number.
CalcEdit NumberBoxKey(const CalcBoxText& box, const CalcKey& key);

// Boxes 7-9 while "Other" is chosen: a voltage typed digit by digit with one
// point, always followed by "V". Throws ConversionError when the text is no
// number.
CalcEdit CellVoltageKey(const CalcBoxText& box, const CalcKey& key);

// The text a number box (1-6) keeps when it loses the focus: a number above
// 300000 becomes "300000"; nullopt when it stays as it is.
std::optional<QString> CappedNumberText(const QString& text);

// The text a cell-voltage box (7-9) takes when it loses the focus: the
// number before its unit with one decimal and "V" ("3.75V" becomes "3.8V");
// nullopt when it holds no such number.
std::optional<QString> CellVoltageText(const QString& text);

// The text choosing an entry of a cell-voltage list puts in its box; nullopt
// for "Other", which keeps the text.
std::optional<QString> CellVoltageChoice(int index);
