/*
 * Parses both copies of the version file with QDomDocument and compares them. Root skips the
 * leading byte-order marks and parses the text. ReadLocalVersions and ReadRemoteVersions walk
 * fixed element paths through Child and report the first missing element through Missing. Each
 * value goes into the shared VersionRecord as soon as it is read. ReadLocalVersions decides
 * FVersionCodes, which ReadRemoteVersions and IsNewer consult, so codes take part only after the
 * local file has been read.
 */
#include "firmware/update_version_file.h"

#include "core/utf8_text.h"

#include <QDomDocument>
#include <QDomElement>
#include <algorithm>
#include <optional>

namespace {

// A value read from the file, or why there is none.
struct Read {
    std::optional<QString> text;
    QString fault;
};

QString ElementName(UpdateProduct product)
{
    // Any product other than Software maps to "Database".
    return product == UpdateProduct::Software ? QStringLiteral("Software") : QStringLiteral("Database");
}

std::optional<QDomElement> Child(const QDomElement& parent, const QString& name)
{
    // firstChildElement searches only direct children, so an element nested deeper counts as
    // missing.
    const QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        return std::nullopt;
    return child;
}

QString Missing(const QString& parent, const QString& name)
{
    return QStringLiteral("The version file has no \"%1\" in \"%2\".").arg(name, parent);
}

std::optional<int32_t> ParseCode(const QString& text)
{
    QString digits = text.trimmed();
    int base = 10;
    // A "$" or "0x" prefix, in either case, selects base 16: "$1F" and "0X1f" give 31 and "12"
    // gives 12; a bare "$" leaves no digits and gives nothing.
    if (digits.startsWith(QLatin1Char('$'))) {
        digits.remove(0, 1);
        base = 16;
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits.remove(0, 2);
        base = 16;
    }
    bool ok = false;
    const int value = digits.toInt(&ok, base);
    if (!ok || digits.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QDomElement> Root(const QByteArray& xml, QString& fault)
{
    QDomDocument document;
    QString message;
    int line = 0;
    // The XML reader takes one leading mark and would stop at a second.
    if (!document.setContent(xml.sliced(LeadingByteOrderMarks(xml)), &message, &line)) {
        fault = QStringLiteral("The version file is not XML: %1 (line %2).").arg(message).arg(line);
        return std::nullopt;
    }
    return document.documentElement();
}

} // namespace

bool VersionLess(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // The bytes compare as unsigned, so every multi-byte UTF-8 character sorts after all ASCII
    // text, whether char is signed or not.
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
        return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
    });
}

QString ReadLocalVersions(const QByteArray& xml, VersionRecord& record)
{
    QString fault;
    const std::optional<QDomElement> root = Root(xml, fault);
    if (!root)
        return fault;
    const QString softwareName = ElementName(UpdateProduct::Software);
    const QString databaseName = ElementName(UpdateProduct::Database);
    // Both product elements must exist before anything is stored; if one is missing, the record
    // stays untouched.
    const std::optional<QDomElement> software = Child(*root, softwareName);
    if (!software)
        return Missing(root->tagName(), softwareName);
    const std::optional<QDomElement> database = Child(*root, databaseName);
    if (!database)
        return Missing(root->tagName(), databaseName);

    const QString code = QStringLiteral("VersionCode");
    const std::optional<QDomElement> softwareCode = Child(*software, code);
    const std::optional<QDomElement> databaseCode = Child(*database, code);
    // Codes count only when both products have one; a code that is not an integer returns before
    // FVersionCodes changes, so its earlier value stays.
    if (softwareCode && databaseCode) {
        const std::optional<int32_t> a = ParseCode(softwareCode->text());
        const std::optional<int32_t> b = ParseCode(databaseCode->text());
        if (!a || !b)
            return QStringLiteral("A \"VersionCode\" of the version file is no integer.");
        record.FVersionCodes = true;
        record.FLocalSoftwareCode = *a;
        record.FLocalDatabaseCode = *b;
    } else {
        record.FVersionCodes = false;
    }

    const QString version = QStringLiteral("Version");
    const std::optional<QDomElement> softwareVersion = Child(*software, version);
    if (!softwareVersion)
        return Missing(softwareName, version);
    // The software version is stored before the database version is looked up, so a missing
    // database Version still updates FLocalSoftwareVersion.
    record.FLocalSoftwareVersion = softwareVersion->text();
    const std::optional<QDomElement> databaseVersion = Child(*database, version);
    if (!databaseVersion)
        return Missing(databaseName, version);
    record.FLocalDatabaseVersion = databaseVersion->text();
    return {};
}

QString ReadRemoteVersions(const QByteArray& xml, UpdateProduct product, bool chinese, VersionRecord& record)
{
    QString fault;
    const std::optional<QDomElement> root = Root(xml, fault);
    if (!root)
        return fault;
    const QString name = ElementName(product);
    const std::optional<QDomElement> entry = Child(*root, name);
    if (!entry)
        return Missing(root->tagName(), name);
    const bool software = product == UpdateProduct::Software;

    // Without FVersionCodes the remote code is ignored; when the code is absent, the one stored by
    // an earlier read stays.
    if (const std::optional<QDomElement> code = Child(*entry, QStringLiteral("VersionCode")); code && record.FVersionCodes) {
        const std::optional<int32_t> value = ParseCode(code->text());
        if (!value)
            return QStringLiteral("The \"VersionCode\" of \"%1\" is no integer.").arg(name);
        (software ? record.FRemoteSoftwareCode : record.FRemoteDatabaseCode) = *value;
    }
    const QString version = QStringLiteral("Version");
    const std::optional<QDomElement> versionText = Child(*entry, version);
    if (!versionText)
        return Missing(name, version);
    (software ? record.FRemoteSoftwareVersion : record.FRemoteDatabaseVersion) = versionText->text();
    const QString readme = chinese ? QStringLiteral("ReadmeCn") : QStringLiteral("ReadmeEn");
    const std::optional<QDomElement> readmeText = Child(*entry, readme);
    if (!readmeText)
        return Missing(name, readme);
    // There is one FReadmeUrl and FDownloadUrl pair for both products, so reading the other
    // product's entry replaces them.
    record.FReadmeUrl = readmeText->text();
    const QString url = QStringLiteral("Url");
    const std::optional<QDomElement> urlText = Child(*entry, url);
    if (!urlText)
        return Missing(name, url);
    record.FDownloadUrl = urlText->text();
    return {};
}

bool IsNewer(const VersionRecord& record, UpdateProduct product)
{
    const bool software = product == UpdateProduct::Software;
    // With codes, local 9 and remote 10 give true; without codes, the texts go through
    // VersionLess, so "1.2" against "1.3" gives true and equal texts give false.
    if (record.FVersionCodes)
        return software ? record.FLocalSoftwareCode < record.FRemoteSoftwareCode
                        : record.FLocalDatabaseCode < record.FRemoteDatabaseCode;
    return software ? VersionLess(record.FLocalSoftwareVersion, record.FRemoteSoftwareVersion)
                    : VersionLess(record.FLocalDatabaseVersion, record.FRemoteDatabaseVersion);
}
