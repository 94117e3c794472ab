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

// Told of every role whose key LangKey forms, in the language asked for. A
// role that "lang.ini" lacks in either language shows its built-in default,
// often in the other language; the tests watch the reads through this to
// find such roles wherever the program reads them. The program sets none.
class LangKeyObserver {
public:
    virtual void RoleRead(bool chinese, const QString& role) = 0;

protected:
    ~LangKeyObserver() = default;
};

// Reads may come from any thread; `observer` (null: none) must outlive its
// being set and be safe to call from each of them.
void SetLangKeyObserver(LangKeyObserver* observer);
