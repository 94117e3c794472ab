/*
 * Builds the firmware catalogue list and the texts shown for firmware, hardware and database
 * version. BuildCatalogue keeps the stored versions that belong to the current firmware's batch in
 * VersionControl, marks beta ones and trims a trailing "A". The other functions map fixed device
 * identity texts to display texts.
 */
#include "firmware/catalogue_rules.h"

#include "firmware/version_control.h"

namespace {

const QString kBetaUpper = QStringLiteral("BETA");
const QString kBetaMark = QStringLiteral(" (Beta)");

bool EndsWithA(const QString& text) { return text.endsWith(u'A'); }

} // namespace

// Only one final "A" is removed, and only when the text holds no uppercase "BETA". The test is
// case-sensitive, so "Beta" does not prevent it.
QString WithoutTrailingA(const QString& version)
{
    if (EndsWithA(version) && !version.contains(kBetaUpper))
        return version.chopped(1);
    return version;
}

CatalogueList BuildCatalogue(const std::vector<QString>& storedVersions, const VersionControl& control,
                             const QString& firmware, const std::function<void()>& perRow)
{
    CatalogueList list;
    list.shownFirmware = firmware;
    const int current = control.BatchOf(firmware);
    // Only the current batch lists anything (none when the firmware is in no batch).
    const std::vector<VersionControl::Entry> batch = current > 0 ? control.BatchEntries(current)
                                                                  : std::vector<VersionControl::Entry>{};
    // The version is copied because a matching entry chops its "A" before the version is listed.
    // perRow runs for every stored version, including withdrawn ones.
    for (QString version : storedVersions) {
        if (perRow)
            perRow();
        // "@" and "$" mark versions withdrawn from the catalogue.
        if (version.isEmpty() || version.endsWith(u'@') || version.endsWith(u'$'))
            continue;
        // This is set for any non-withdrawn stored version, even one outside the batch, so entries
        // can be empty while found is true.
        list.found = true;
        for (const VersionControl::Entry& entry : batch) {
            if (entry.version == version) {
                if (EndsWithA(version) && !version.contains(QStringLiteral("Beta")) && !version.contains(kBetaUpper)) {
                    version.chop(1);
                    list.strippedVersions << version;
                }
                list.entries << (entry.beta ? version + kBetaMark : version);
            }
            // The beta mark on the shown firmware is applied only while some stored version passes
            // the filter, because this test sits inside that loop.
            if (entry.version == firmware && entry.beta)
                list.shownFirmware = WithoutTrailingA(firmware) + kBetaMark;
        }
    }
    return list;
}

// An empty text has no invalid character, so FirmwareBoxText checks for emptiness separately.
bool HasInvalidVersionChars(const QString& extraInfo)
{
    for (const QChar c : extraInfo) {
        const char16_t u = c.unicode();
        const bool valid = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-' ||
                           u == '.' || u == '_';
        if (!valid)
            return true;
    }
    return false;
}

QString FirmwareBoxText(const QString& shownFirmware, const QString& controller, const QString& extraInfo)
{
    if (controller == QLatin1String("KD_FOC_ESC_V5") && !extraInfo.isEmpty() && !HasInvalidVersionChars(extraInfo))
        return extraInfo;
    return WithoutTrailingA(shownFirmware);
}

std::pair<QString, QString> DevicePageIdentity(const QString& controller, const QString& hardware)
{
    if (hardware == QLatin1String("QX6180V1.00456NB"))
        return {QStringLiteral("K.NET2 Adapter"), QStringLiteral("VMR") + hardware.mid(2)};
    return {controller, hardware};
}

QString LcdHardwareText(const QString& controller, const QString& hardware)
{
    if (controller == QLatin1String("PROGRAMECARD") && hardware == QLatin1String("QXRHarLINKV1.0"))
        return QStringLiteral("QX310 V1.0");
    return hardware;
}

QString DatabaseVersionText(const QString& stored, const QString& localVersion, bool chinese)
{
    if (!stored.contains(u'-'))
        return stored;
    // In Chinese the local version is shown as it is. Otherwise the five characters after its
    // first "-" are placed before its first four.
    if (chinese)
        return localVersion;
    // 2021-04-29 becomes 04-29-2021.
    const qsizetype dash = localVersion.indexOf(u'-');
    return localVersion.mid(dash + 1, 5) + u'-' + localVersion.left(4);
}
