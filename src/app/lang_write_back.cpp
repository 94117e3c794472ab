#include "app/lang_write_back.h"

#include "app/ini_document.h"
#include "app/lang_key.h"

namespace {

// A value is one line of the file: a pasted line break must not start a new
// key or section.
QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

IniDocument LangWriteBack(const IniDocument& current, bool chinese,
                          const std::optional<CalculatorTexts>& calculator)
{
    const QString common = QString::fromLatin1(kCommonSection);
    IniDocument doc = current;
    doc.WriteBool(common, QStringLiteral("lang"), chinese);
    if (calculator) {
        for (int i = 0; i < kCalculatorFieldCount; ++i)
            doc.WriteString(common, CalculatorKey(i + 1), OneLine((*calculator)[static_cast<size_t>(i)]));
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
