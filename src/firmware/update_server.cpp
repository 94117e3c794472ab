/*
 * Builds update-server addresses from the "lang.ini" setting, or from the built-in default.
 */
#include "firmware/update_server.h"

#include "core/ini_document.h"

QUrl UpdateServerUrl(const IniDocument* langIni, const QString& path)
{
    QString base = QString::fromLatin1(kDefaultUpdateServer);
    if (langIni) {
        const QString setting =
            langIni->ReadString(QStringLiteral("common"), QString::fromLatin1(kUpdateServerKey), QString()).trimmed();
        if (!setting.isEmpty())
            base = setting;
    }
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}
