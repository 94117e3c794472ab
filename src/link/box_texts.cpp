/*
 * Builds two captions of the channel firmware page. Each goes through the caller's lookup, with
 * the chosen language's built-in text as the default, so a stored role text replaces the default.
 */
#include "link/box_texts.h"

#include "core/utils.h"

QString ScanButtonText(bool scanning, bool chinese, const BoxTextLookup& text)
{
    if (scanning)
        return text(QStringLiteral("StopScan"), chinese ? QStringLiteral("停止") : QStringLiteral("Stop"));
    return text(QStringLiteral("StartScan"), chinese ? QStringLiteral("扫描") : QStringLiteral("Scan"));
}

QString ChannelLoopSummary(int ok, int failed, bool chinese, const BoxTextLookup& text)
{
    // An ok count of zero gives only the no-update text and ignores failed, so a loop where every
    // channel failed shows no failure count.
    if (ok == 0)
        return text(QStringLiteral("ChannelUF"),
                    chinese ? QStringLiteral("没有更新任何通道") : QStringLiteral("No update any channel"));
    if (chinese)
        return QString::number(ok) + text(QStringLiteral("ChannelFinish"), QStringLiteral("个通道更新固件完成，"))
            + QString::number(failed) + text(QStringLiteral("ChannelFail"), QStringLiteral("个通道更新固件失败"));
    return LabelBeforeValue(text(QStringLiteral("ChannelFinish"), QStringLiteral("Update the firmware successfully ")))
        + QString::number(ok) + QStringLiteral("channels, ")
        + LabelBeforeValue(text(QStringLiteral("ChannelFail"), QStringLiteral("Update the firmware failed ")))
        + QString::number(failed) + QStringLiteral("channels");
}
