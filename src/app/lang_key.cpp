/*
 * Forms language-prefixed keys of section "common" and reads them, reporting each formed role to
 * an optional global observer.
 */
#include "app/lang_key.h"

#include "core/ini_document.h"

#include <atomic>

namespace {

std::atomic<LangKeyObserver*> gObserver{nullptr};

} // namespace

QString LangKey(bool chinese, const QString& key)
{
    // The acquire load pairs with the release store in SetLangKeyObserver, so an observer set on
    // another thread is seen fully constructed. Reads through the IniDocument overload are
    // reported too.
    if (LangKeyObserver* observer = gObserver.load(std::memory_order_acquire))
        observer->RoleRead(chinese, key);
    // For example, chinese with "Title" gives "chsTitle", and English gives "engTitle".
    return (chinese ? QStringLiteral("chs") : QStringLiteral("eng")) + key;
}

QString LangKey(const IniDocument& ini, bool chinese, const QString& key, const QString& def)
{
    return ini.ReadString(QString::fromLatin1(kCommonSection), LangKey(chinese, key), def);
}

void SetLangKeyObserver(LangKeyObserver* observer)
{
    gObserver.store(observer, std::memory_order_release);
}
