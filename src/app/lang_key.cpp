#include "app/lang_key.h"

#include "core/ini_document.h"

QString LangKey(bool chinese, const QString& key)
{
    return (chinese ? QStringLiteral("chs") : QStringLiteral("eng")) + key;
}

QString LangKey(const IniDocument& ini, bool chinese, const QString& key, const QString& def)
{
    return ini.ReadString(QString::fromLatin1(kCommonSection), LangKey(chinese, key), def);
}
