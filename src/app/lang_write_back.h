#pragma once

#include "app/language_settings.h"

#include <QString>
#include <optional>

class IniDocument;

// What the program writes back into "lang.ini" at exit: "lang" ("1"
// Chinese, "0" English) and, only when the calculator fields were loaded
// from the file, "cacl1".."cacl19" (calcTextBox16/17: their edit part), all
// in section "common". Every other line stays as it was.
IniDocument LangWriteBack(const IniDocument& current, bool chinese,
                          const std::optional<CalculatorTexts>& calculator);

// Builds the write-back and saves it atomically, without byte-order mark, to
// `path`. Refused (false, file untouched) when `current` failed to load; a
// failed write is harmless (the program folder may be read-only).
bool SaveLangWriteBack(const IniDocument& current, const QString& path, bool chinese,
                       const std::optional<CalculatorTexts>& calculator);
