/*
 * Reads "config.dat" into the feature switches. The bytes are cut at the read limit and the first
 * zero byte, then filtered to the Base64 alphabet and decoded. Non-ASCII characters are replaced
 * before the JSON is parsed, and each "Data" element's "on-off" text sets one switch.
 * ReadConfigFile opens the file and passes its bytes on. ApplyConfigResult stores the switches and
 * the pending flag, and ApplyPendingConfig runs the whole read only while that flag is set. A
 * Failed read is therefore tried again on the next call, while Applied and Absent stop further
 * reads.
 */
#include "app/config_file.h"

#include "app/language_settings.h"
#include "core/app_state.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

bool IsBase64Char(char c)
{
    // '=' is kept so that padding reaches the decoder, which then checks where it stands.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
        || c == '=';
}

ConfigResult Failure(const QString& why)
{
    ConfigResult r;
    r.outcome = ConfigResult::Outcome::Failed;
    // Every failure discards `current` and returns the built-in defaults.
    r.switches = AppState::kFeatureDefaults;
    r.error = why;
    return r;
}

// The JSON text of a value as a serializer writes it: strings with their
// quotation marks, literals as words, containers compact.
QString JsonText(const QJsonValue& value)
{
    // QJsonDocument holds only arrays or objects, so the value is wrapped in an array. For
    // example, true serialises as "[true]", and mid strips the brackets to give "true".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // "[" + text + "]"
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Everything outside ASCII becomes "?", one per character, before parsing.
QByteArray AsciiOnly(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out;
    out.reserve(text.size());
    // One "?" is written per code point, so a character outside the BMP, stored as two UTF-16
    // units, still becomes a single "?".
    for (const char32_t cp : text.toUcs4())
        out.append(cp < 0x80 ? static_cast<char>(cp) : '?');
    return out;
}

} // namespace

ConfigResult ParseConfigData(const QByteArray& fileBytes, const FeatureSwitches& current)
{
    QByteArray text = fileBytes.left(kConfigReadLimit);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);

    // Line breaks and blanks are common in hand-made files; anything outside
    // the alphabet is skipped rather than treated as an error.
    QByteArray base64;
    base64.reserve(text.size());
    for (const char c : std::as_const(text))
        if (IsBase64Char(c))
            base64.append(c);
    // With the abort option, a filtered text that is not valid Base64 (for example, bad padding)
    // yields an empty result instead of partial bytes.
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Failure(QStringLiteral("not Base64"));

    QJsonParseError parseError{};
    // A non-ASCII character inside a JSON string survives as "?", while one outside a string makes
    // the parse fail.
    const QJsonDocument doc = QJsonDocument::fromJson(AsciiOnly(*decoded), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Failure(QStringLiteral("not JSON: ") + parseError.errorString());
    if (!doc.isObject())
        return Failure(QStringLiteral("top-level value is no object"));
    const QJsonValue data = doc.object().value(QStringLiteral("Data"));
    if (!data.isArray())
        return Failure(QStringLiteral("no array \"Data\""));
    const QJsonArray elements = data.toArray();

    ConfigResult result;
    result.outcome = ConfigResult::Outcome::Applied;
    result.switches = current;
    // Elements beyond the switch count are ignored, and if there are fewer elements, the remaining
    // switches keep their `current` values.
    const qsizetype count = std::min<qsizetype>(elements.size(), esc::kMenuSwitchCount);
    for (qsizetype k = 0; k < count; ++k) {
        const QJsonValue element = elements.at(k);
        if (!element.isObject())
            return Failure(QStringLiteral("element %1 is no object").arg(k + 1));
        const QJsonObject object = element.toObject();
        const auto it = object.constFind(QStringLiteral("on-off"));
        if (it == object.constEnd())
            return Failure(QStringLiteral("element %1 has no \"on-off\"").arg(k + 1));
        // The test is a case-sensitive substring search on the serialised text. "on" gives
        // "\"on\"", which turns the switch on, and so does "onion". "off", true and "ON" all turn
        // it off.
        result.switches[static_cast<size_t>(k)] = JsonText(it.value()).contains(QStringLiteral("on"));
    }
    return result;
}

ConfigResult ReadConfigFile(const QString& path, const FeatureSwitches& current)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ConfigResult r;
        r.outcome = ConfigResult::Outcome::Absent;
        r.switches = current;
        return r;
    }
    // At most the read limit is read here; ParseConfigData applies the same limit again.
    const QByteArray bytes = file.read(kConfigReadLimit);
    if (file.error() != QFileDevice::NoError)
        return Failure(QStringLiteral("read error: ") + file.errorString());
    return ParseConfigData(bytes, current);
}

void ApplyConfigResult(AppState& state, const ConfigResult& result)
{
    state.FFeatureVisible = result.switches;
    // The pending flag stays set only after a failure, so only a Failed result is retried.
    state.FConfigPending = result.outcome == ConfigResult::Outcome::Failed;
}

bool ApplyPendingConfig(AppState& state, const QString& programFolder)
{
    if (!state.FConfigPending)
        return false;
    // The present switches are passed as `current`, so an Applied file with fewer elements keeps
    // the rest of the switches as they are.
    ApplyConfigResult(state, ReadConfigFile(ProgramFilePath(programFolder, QString::fromLatin1(kConfigFileName)),
                                            state.FFeatureVisible));
    return true;
}
