// "config.dat" beside the program: Base64 of a JSON object. The input is
// either the file as it lies there or (first byte odd) the JSON text the
// file would hold, encoded here so the fuzzer reaches the JSON parser.
#include "app/config_file.h"
#include "core/app_state.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// How many switches the file's "Data" array can set, when it is one.
qsizetype DataElements(const QByteArray& base64)
{
    QByteArray clean;
    for (const char c : base64)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=')
            clean.append(c);
    const auto decoded = QByteArray::fromBase64Encoding(clean, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return -1;
    // The program reads the text as ASCII, a "?" for every other character.
    QByteArray ascii;
    for (const char32_t c : QString::fromUtf8(*decoded).toUcs4())
        ascii.append(c < 0x80 ? static_cast<char>(c) : '?');
    const QJsonDocument doc = QJsonDocument::fromJson(ascii);
    return doc.isObject() && doc.object().value(QStringLiteral("Data")).isArray()
        ? doc.object().value(QStringLiteral("Data")).toArray().size()
        : -1;
}

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    QByteArray file = fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1)
        file = file.toBase64();
    FeatureSwitches current{};
    for (std::size_t k = 0; k < current.size(); ++k)
        current[k] = (data[0] >> (1 + k % 7)) & 1;

    const ConfigResult result = ParseConfigData(file, current);
    switch (result.outcome) {
    case ConfigResult::Outcome::Applied: {
        // Switches past the file's elements keep their state.
        QByteArray counted = file.left(kConfigReadLimit);
        if (const qsizetype zero = counted.indexOf('\0'); zero >= 0)
            counted.truncate(zero);
        const qsizetype elements = DataElements(counted);
        for (qsizetype k = std::max<qsizetype>(elements, 0); k < static_cast<qsizetype>(current.size()); ++k)
            FUZZ_CHECK(result.switches[static_cast<std::size_t>(k)] == current[static_cast<std::size_t>(k)],
                       "switch " + std::to_string(k + 1));
        break;
    }
    case ConfigResult::Outcome::Failed:
        FUZZ_CHECK(result.switches == AppState::kFeatureDefaults, "a failed file leaves the defaults");
        break;
    case ConfigResult::Outcome::Absent:
        FUZZ_CHECK(false, "bytes that were read are never absent");
    }
    AppState state;
    ApplyConfigResult(state, result);
    return 0;
}
