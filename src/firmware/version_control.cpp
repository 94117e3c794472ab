/*
 * Loads one device's section of a version-control INI file and answers firmware-version lookups
 * from it. ForDevice derives the file path from the database path and the section name from
 * controller and hardware, then hands both to the constructor. The constructor scans the section's
 * keys once and keeps, sorted by batch and then index, only the entries whose numbers lie within
 * the declared counts. BatchEntries and BatchOf work on that cached list, while Up, Down and
 * Readme read the document directly on each call.
 */
#include "firmware/version_control.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr qsizetype kDatabaseSuffixLength = 12; // "settings.db3"

} // namespace

QString VersionControl::CompanionPath(const QString& databasePath)
{
    // Nothing checks that the suffix really is "settings.db3"; any last 12 characters are dropped.
    // A path shorter than 12 clamps to 0 and yields the bare, relative "version_control.ini".
    return databasePath.left(std::max<qsizetype>(0, databasePath.size() - kDatabaseSuffixLength)) +
           QStringLiteral("version_control.ini");
}

QString VersionControl::SectionFor(const std::string& controller, const std::string& hardware)
{
    // Latin-1 maps every byte to one character, so no input fails to convert.
    return QString::fromLatin1(controller) + u' ' + QString::fromLatin1(hardware);
}

VersionControl VersionControl::ForDevice(const QString& databasePath, const std::string& controller,
                                         const std::string& hardware)
{
    IniDocument document = IniDocument::FromFile(CompanionPath(databasePath));
    // The constructor sets this again, so a VersionControl built directly from a document gets the
    // same reading.
    document.SetDollarHex(true);
    return VersionControl(std::move(document), SectionFor(controller, hardware));
}

VersionControl::VersionControl(IniDocument document, QString section)
    : FDocument(std::move(document)), FSection(std::move(section))
{
    FDocument.SetDollarHex(true);
    // Read once before the scan: an entry whose batch exceeds this count is dropped, so batch=0 or
    // a missing key yields no entries at all.
    const int batches = BatchCount();
    // Only keys written as "version<n>_<i>" (no leading zeros) are the ones
    // a lookup by number finds.
    static const QRegularExpression kEntryKey(QStringLiteral("^version([1-9][0-9]{0,9})_([1-9][0-9]{0,9})$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& key : FDocument.KeyNames(FSection)) {
        const QRegularExpressionMatch match = kEntryKey.match(key);
        if (!match.hasMatch())
            continue;
        Entry entry;
        bool batchOk = false;
        bool indexOk = false;
        entry.batch = match.captured(1).toInt(&batchOk);
        entry.index = match.captured(2).toInt(&indexOk);
        // toInt fails above INT_MAX, so "version9999999999_1" is skipped. The per-batch limit is
        // read for each key: with versionnum2=2, "version2_3" is dropped.
        if (!batchOk || !indexOk || entry.batch > batches ||
            entry.index > FDocument.ReadInteger(FSection, QStringLiteral("versionnum%1").arg(entry.batch), 0))
            continue;
        entry.version = FDocument.ReadString(FSection, key, QString());
        entry.beta = FDocument.ReadBool(FSection, QStringLiteral("verBeta%1_%2").arg(entry.batch).arg(entry.index), false);
        FEntries.push_back(std::move(entry));
    }
    // KeyNames gives file order; the sort restores the batch-then-index order that BatchEntries
    // and BatchOf rely on.
    std::sort(FEntries.begin(), FEntries.end(), [](const Entry& a, const Entry& b) {
        return a.batch != b.batch ? a.batch < b.batch : a.index < b.index;
    });
}

int VersionControl::BatchCount() const
{
    return FDocument.ReadInteger(FSection, QStringLiteral("batch"), 0);
}

std::vector<VersionControl::Entry> VersionControl::BatchEntries(int n) const
{
    std::vector<Entry> entries;
    for (const Entry& entry : FEntries)
        if (entry.batch == n)
            entries.push_back(entry);
    // Copies; empty for a batch with no admitted entries, including n of 0 or beyond BatchCount.
    return entries;
}

int VersionControl::BatchOf(const QString& version) const
{
    // Entries are sorted by batch: the first match is the lowest batch.
    for (const Entry& entry : FEntries)
        if (entry.version == version)
            return entry.batch;
    // The key pattern admits no batch 0, so 0 cannot be confused with a real batch.
    return 0;
}

QString VersionControl::Up(int n) const
{
    // Empty when the section has no "up<n>" key.
    return FDocument.ReadString(FSection, QStringLiteral("up%1").arg(n), QString());
}

QString VersionControl::Down(int n) const
{
    return FDocument.ReadString(FSection, QStringLiteral("down%1").arg(n), QString());
}

QString VersionControl::Readme(bool chinese, const QString& version) const
{
    // The version goes in verbatim: (false, "V3.10A") reads "engV3.10A_readme".
    const QString key = (chinese ? QStringLiteral("chs") : QStringLiteral("eng")) + version + QStringLiteral("_readme");
    return FDocument.ReadString(FSection, key, QString());
}
