/*
 * Copies the loaded "lang.ini" document and overwrites "lang" and, when given, the calculator
 * keys, leaving every other line untouched. Saving is refused, and the file left as it is, when
 * the document failed to load.
 */
#include "app/lang_write_back.h"

#include "core/ini_document.h"
#include "app/lang_key.h"

IniDocument LangWriteBack(const IniDocument& current, bool chinese,
                          const std::optional<CalculatorTexts>& calculator)
{
    const QString common = QString::fromLatin1(kCommonSection);
    IniDocument doc = current;
    doc.WriteBool(common, QStringLiteral("lang"), chinese);
    if (calculator) {
        // Field i is written under key "cacl" + (i + 1), so field 0 goes to "cacl1".
        for (int i = 0; i < kCalculatorFieldCount; ++i)
            doc.WriteString(common, CalculatorKey(i + 1), (*calculator)[static_cast<size_t>(i)]);
    }
    return doc;
}

bool SaveLangWriteBack(const IniDocument& current, const QString& path, bool chinese,
                       const std::optional<CalculatorTexts>& calculator)
{
    if (current.GetLoadResult() == IniDocument::LoadResult::Failed)
        return false;
    return LangWriteBack(current, chinese, calculator).SaveTo(path);
}
