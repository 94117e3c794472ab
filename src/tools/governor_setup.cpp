/*
 * Derives the governor page's rotor speeds and tip from the motor-speed limit and the gear set-up.
 * ComputeGovernorSetup reads the limit from info-block bytes 3 and 4, or 512 in demo, and hands it
 * to ComputeGovernorRange, which computes the ratio, poles and top rotor speed and then formats
 * the labels.
 */
#include "tools/governor_setup.h"

#include <QString>
#include <cmath>
#include <limits>

namespace {

QString General(double v) { return QString::number(v, 'g', 15); }

// Non-finite input gives 0 and values beyond int saturate, so the cast never overflows.
int TruncToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(v));
}

} // namespace

GovernorSetup ComputeGovernorSetup(const GovernorInputs& in)
{
    // Bytes 50 and 1, for example, give 50 * 256 + 1 = 12801.
    return ComputeGovernorRange(in, in.demo ? 512 : in.infoBlockB[3] * 256 + in.infoBlockB[4], RpmForm::General);
}

GovernorSetup ComputeGovernorRange(const GovernorInputs& in, int maxERpm, RpmForm form)
{
    GovernorSetup s;
    s.maxERpm = maxERpm;
    s.gearRatio = static_cast<float>(in.byTeeth ? in.mainTeeth / in.motorTeeth : in.ratio);
    s.poles = TruncToInt(in.poles);
    const int pairs = s.poles / 2;
    if (pairs != 0 && s.gearRatio != 0.0f && std::isfinite(s.gearRatio))
        s.maxRotorRpm = TruncToInt(static_cast<double>((int64_t{s.maxERpm} / pairs) * 1000) / static_cast<double>(s.gearRatio));

    const auto text = [form](double v) { return form == RpmForm::General ? General(v) : QString::number(TruncToInt(v)); };
    s.highRpm = QString::number(s.maxRotorRpm);
    s.lowRpm = text(s.maxRotorRpm * 0.4);
    s.rightRpm = QStringLiteral("<-- ") + text(s.maxRotorRpm * in.percent / 100);
    if (in.percent > 90) {
        s.tip = GovernorSetup::Tip::High;
        s.tipOffset = 20;
    } else if (in.percent < 60) {
        s.tip = GovernorSetup::Tip::Low;
        s.tipOffset = -20;
    }
    return s;
}
