// "lang.ini" and every other ini file the program reads: a file that loads
// is saved unchanged but for its line ends and the byte-order marks it
// starts with (nothing read is dropped, a file cut inside a character does
// not load), an ini document saved and loaded again gives the same sections,
// keys and values, and writing one value changes that value and nothing else.
#include "core/ini_document.h"
#include "core/utf8_text.h"
#include "fuzz_support.h"

#include <map>
#include <utility>

namespace {

using Snapshot = std::map<std::pair<QString, QString>, QString>;

// Every section and key as the lookups see them (the first spelling wins).
Snapshot Read(const IniDocument& ini, QStringList* sections)
{
    Snapshot all;
    *sections = ini.SectionNames();
    for (const QString& section : *sections)
        for (const QString& key : ini.KeyNames(section)) {
            const auto value = ini.Value(section, key);
            FUZZ_CHECK(value.has_value(), fuzz::Printable(section + u'/' + key));
            all.emplace(std::pair(section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()), *value);
        }
    return all;
}

QByteArray WithoutLineEnds(QByteArray bytes)
{
    bytes.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return bytes;
}

// What a value written reads back as: one line, without blanks around it.
QString AsRead(QString value)
{
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value.trimmed();
}

// What a save writes, as the next load reads it.
IniDocument SavedAndLoaded(const IniDocument& ini) { return IniDocument::FromBytes(ini.Text().toUtf8()); }

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto sectionPick = in.ConsumeIntegral<uint16_t>();
    const auto keyPick = in.ConsumeIntegral<uint16_t>();
    const bool newKey = in.ConsumeBool();
    const QString value = fuzz::Text(in, 40);
    const std::string file = in.ConsumeRemainingBytesAsString();

    const QByteArray bytes = QByteArray::fromStdString(file);
    IniDocument ini = IniDocument::FromBytes(bytes);
    if (ini.GetLoadResult() == IniDocument::LoadResult::Loaded) {
        const QByteArray body = bytes.sliced(LeadingByteOrderMarks(bytes));
        FUZZ_CHECK(WithoutLineEnds(ini.Text().toUtf8()) == WithoutLineEnds(body), "a save would change the file");
    }
    QStringList sections;
    const Snapshot before = Read(ini, &sections);

    // Saved and loaded again: the same document.
    QStringList again;
    FUZZ_CHECK(Read(SavedAndLoaded(ini), &again) == before, "text read back differs");
    FUZZ_CHECK(again == sections, "sections read back differ");
    for (const QString& section : sections)
        (void)ini.ReadInteger(section, QStringLiteral("x"), 0);

    // One value written: it reads back, everything else stays.
    QString section = QStringLiteral("Fuzz Section");
    QString key = QStringLiteral("fuzzkey");
    if (!sections.isEmpty()) {
        section = sections[sectionPick % sections.size()];
        // The program writes its own keys, and none begins with "[": such a
        // key holding a value that ends in "]" would read as a section
        // header, which no ini text can tell apart.
        QStringList keys = ini.KeyNames(section);
        keys.removeIf([](const QString& k) { return k.startsWith(u'['); });
        if (!keys.isEmpty() && !newKey)
            key = keys[keyPick % keys.size()];
    }
    ini.WriteString(section, key, value);
    QStringList after;
    Snapshot expected = before;
    expected[std::pair(section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded())] = AsRead(value);
    const IniDocument written = SavedAndLoaded(ini);
    FUZZ_CHECK(written.Value(section, key) == AsRead(value), fuzz::Printable(section + u'/' + key + u'=' + value));
    FUZZ_CHECK(Read(written, &after) == expected, fuzz::Printable(section + u'/' + key + u'=' + value));
    return 0;
}
