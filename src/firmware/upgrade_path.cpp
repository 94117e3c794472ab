/*
 * Turns a catalogue entry into its stored version text and uses VersionControl's batches to decide
 * whether the firmware reaches it directly, through an interim version or not at all; the rest
 * formats messages.
 */
#include "firmware/upgrade_path.h"

#include "firmware/catalogue_rules.h"
#include "firmware/version_control.h"

#include <algorithm>

QString TargetVersion(const QString& entry, const QStringList& strippedVersions)
{
    QString target = entry;
    // The mark goes first, so that a beta whose "A" was hidden finds its
    // stored text again.
    const qsizetype mark = target.indexOf(QStringLiteral("(Beta)"));
    if (mark >= 0)
        target = target.left(std::max<qsizetype>(0, mark - 1));
    // An entry found in strippedVersions, compared without case, gets its "A" back: "3.0" becomes
    // "3.0A".
    if (strippedVersions.contains(target, Qt::CaseInsensitive) && !target.contains(QStringLiteral("Beta")) &&
        !target.contains(QStringLiteral("BETA")))
        target += u'A';
    return target;
}

UpgradePlan PlanUpgrade(const VersionControl& control, const QString& firmware, const QString& target)
{
    UpgradePlan plan;
    if (control.BatchCount() <= 0) {
        plan.kind = UpgradePlan::Kind::NoBatches;
        return plan;
    }
    const int current = control.BatchOf(firmware);
    const int wanted = control.BatchOf(target);
    // A batch number of 0 for either version keeps the default kind, Refused.
    if (current == 0 || wanted == 0)
        return plan;
    if (current == wanted) {
        plan.kind = UpgradePlan::Kind::Direct;
        return plan;
    }
    // A lower target batch takes the way down from the current batch and a higher one the way up;
    // an empty answer stays Refused.
    plan.interim = wanted < current ? control.Down(current) : control.Up(current);
    if (!plan.interim.isEmpty())
        plan.kind = UpgradePlan::Kind::Interim;
    return plan;
}

QString CurrentVersionText(const QString& firmware)
{
    return WithoutTrailingA(firmware);
}

QString RefusedMessage(const QString& current, const QString& target)
{
    return QStringLiteral("The current version (") + current + QStringLiteral(") can not be updated to the version (") +
           target + QStringLiteral(")!");
}

QString InterimQuestion(const QString& current, const QString& target)
{
    return QStringLiteral("The current version (") + current +
           QStringLiteral(") can not be  updated to the version (") + target +
           QStringLiteral(") directly, do you want to update it to the interim version?");
}
