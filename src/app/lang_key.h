#pragma once

#include <QString>

class IniDocument;

// Every language-dependent text of "lang.ini" lives in section "common"
// under "chs" (Simplified Chinese) or "eng" (English) followed by its role.
inline const char* const kCommonSection = "common";

// The key of a role in the current language: "chs" + key or "eng" + key.
QString LangKey(bool chinese, const QString& key);

// The text of a role in the current language from section "common"; `def`
// when the key is missing (a key present with an empty value gives "").
QString LangKey(const IniDocument& ini, bool chinese, const QString& key, const QString& def);
