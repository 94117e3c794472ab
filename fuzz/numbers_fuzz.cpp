// Number texts as "lang.ini", option lists, export and recorder files hold
// them: decimal and integer parsing, and the fixed-decimal texts the program
// writes, which must read back as the value they round.
#include "core/ini_document.h"
#include "core/numbers.h"
#include "fuzz_support.h"

#include <cmath>
#include <limits>

namespace {

void CheckFixedText(double value, int decimals, int significant)
{
    const QString text = esc::FormatFixed(value, decimals, significant);
    if (!std::isfinite(value))
        return;
    const auto back = esc::ParseDecimal(text);
    // Limited to fewer significant digits, the largest doubles round up to
    // a number beyond every double.
    if (!back && significant > 0 && std::fabs(value) > 1e300)
        return;
    FUZZ_CHECK(back.has_value(), fuzz::Printable(text));
    const int dot = static_cast<int>(text.indexOf(u'.'));
    FUZZ_CHECK(decimals == 0 ? dot < 0 : text.size() - dot - 1 == decimals, fuzz::Printable(text));
    if (significant == 0) {
        // At most half a unit of the last decimal away, plus the rounding
        // of reading the text back into a double.
        const double unit = std::pow(10.0, -decimals);
        const double slack = 0.5 * unit * (1 + 1e-9) + 4 * std::numeric_limits<double>::epsilon() * std::fabs(value);
        FUZZ_CHECK(std::fabs(*back - value) <= slack, fuzz::Printable(text));
    }
}

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const int decimals = in.ConsumeIntegralInRange(0, 12);
    const int significant = in.ConsumeIntegralInRange(0, 17);
    const bool dollarHex = in.ConsumeBool();
    const double raw = in.ConsumeFloatingPoint<double>();
    const QString text = QString::fromStdString(in.ConsumeRemainingBytesAsString());

    CheckFixedText(raw, decimals, significant);

    if (const auto value = esc::ParseDecimal(text)) {
        FUZZ_CHECK(std::isfinite(*value), fuzz::Printable(text));
        const QString shortest = QString::number(*value, 'g', 17);
        FUZZ_CHECK(esc::ParseDecimal(shortest) == *value, fuzz::Printable(shortest));
        CheckFixedText(*value, decimals, significant);
        // One sign at most.
        const QString trimmed = text.trimmed();
        FUZZ_CHECK(!(trimmed.size() > 1 && (trimmed[0] == u'+' || trimmed[0] == u'-')
                     && (trimmed[1] == u'+' || trimmed[1] == u'-')),
                   fuzz::Printable(text));
    }
    if (const auto value = esc::ParseDecimalFloat(text))
        FUZZ_CHECK(std::isfinite(*value), fuzz::Printable(text));

    if (const auto n = ParseIniInteger(text, dollarHex))
        FUZZ_CHECK(ParseIniInteger(QString::number(*n)) == n, fuzz::Printable(text));
    if (const auto b = ParseBoolText(text)) {
        const auto n = ParseIniInteger(text);
        FUZZ_CHECK(!n || *b == (*n != 0), fuzz::Printable(text));
    }
    return 0;
}
