/*
 * Keeps an ini file as its original lines plus an index rebuilt from them. SetText splits text
 * into lines and records the line-end style. Reindex maps each folded section name to its header
 * line and range, and each folded key to the line of its first occurrence. Reads look up that
 * index and split the stored line again; every write edits FLines and then calls Reindex so the
 * stored line numbers stay right. The From* functions set the load result that SaveTo checks
 * before anything is written.
 */
#include "core/ini_document.h"

#include "core/utf8_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <cctype>
#include <cstdint>
#include <limits>

namespace {

// Trims and case-folds, so " Key ", "key" and "KEY" reach one entry; every index insertion and
// lookup goes through it.
QString Fold(const QString& name) { return name.trimmed().toCaseFolded(); }

} // namespace

std::optional<int> ParseIniInteger(const QString& text, bool dollarHex)
{
    // Only the ends are trimmed; a space inside, as in "1 2", fails the character check below.
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    // At most one sign is taken, so "--5" and "+-5" keep a sign character and fail the check
    // below.
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        s.remove(0, 1);
    }
    int base = 10;
    // The "0x" prefix ignores case, so "0X1F" reads as 31; "$1F" does so only with dollarHex.
    if (s.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    } else if (dollarHex && s.startsWith(u'$')) {
        base = 16;
        s.remove(0, 1);
    }
    // A bare sign or prefix ("-", "0x", "$") leaves no digits and gives nullopt.
    if (s.isEmpty())
        return std::nullopt;
    // Every remaining character must be a digit of the base, so "5ms" or "1.5" fail as a whole
    // rather than reading a prefix.
    for (const QChar c : s) {
        const bool ok = base == 10 ? (c >= u'0' && c <= u'9') : std::isxdigit(c.toLatin1()) && c.unicode() < 128;
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    // toULongLong fails on magnitudes beyond 64 bits, which become nullopt here.
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16) {
        // Hexadecimal values are 32-bit patterns: 0xFFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        const uint32_t pattern = static_cast<uint32_t>(magnitude);
        // The sign applies to the 32-bit pattern: "-0x10" is 0u-16 = 0xFFFFFFF0, which reads as
        // -16, and "0x80000000" reads as INT_MIN.
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }
    // The magnitude is checked before the sign is applied: negating one
    // beyond the 64-bit range would be undefined.
    if (magnitude > 0x80000000ull)
        return std::nullopt;
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    // "2147483648" passes the magnitude test but not this range test; "-2147483648" passes both
    // and gives INT_MIN.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> ParseBoolText(const QString& text)
{
    // Words are tried before numbers, so " TRUE " is true and "0x0" is false; numbers are read
    // without "$" hexadecimal.
    const QString s = text.trimmed();
    if (s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = ParseIniInteger(s))
        return *number != 0;
    return std::nullopt;
}

IniDocument IniDocument::FromFile(const QString& path)
{
    IniDocument doc;
    QFile file(path);
    // Existence is tested before opening, so a missing file is Missing, which can be saved, and an
    // unopenable one is Failed, which never is.
    if (!file.exists()) {
        doc.FLoadResult = LoadResult::Missing;
    } else if (!file.open(QIODevice::ReadOnly)) {
        doc.FLoadResult = LoadResult::Failed;
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            doc = FromBytes(bytes);
        else
            doc.FLoadResult = LoadResult::Failed;
    }
    // Set last because the FromBytes assignment above replaces the whole document. Missing and
    // Failed documents keep the path too, so Save can create the file or refuse.
    doc.FPath = path;
    return doc;
}

IniDocument IniDocument::FromBytes(QByteArray bytes)
{
    IniDocument doc;
    bytes.remove(0, LeadingByteOrderMarks(bytes));
    const std::optional<QString> text = DecodeUtf8(bytes);
    doc.FLoadResult = text ? LoadResult::Loaded : LoadResult::Failed;
    // What could be decoded is still read; the document is never saved.
    doc.SetText(text ? *text : QString::fromUtf8(bytes));
    return doc;
}

IniDocument IniDocument::FromText(const QString& text)
{
    // With no path, Save on this document returns false; SaveTo still writes.
    IniDocument doc;
    doc.FLoadResult = LoadResult::Loaded;
    doc.SetText(text);
    return doc;
}

void IniDocument::SetText(const QString& text)
{
    FLines.clear();
    // Only the first line break decides the style: "a\r\nb\nc" is written back with CRLF after
    // every line. With no break the default "\n" stays.
    const qsizetype firstBreak = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (firstBreak >= 0) {
        if (text[firstBreak] == u'\r')
            FLineEnd = (firstBreak + 1 < text.size() && text[firstBreak + 1] == u'\n') ? QStringLiteral("\r\n") : QStringLiteral("\r");
        else
            FLineEnd = QStringLiteral("\n");
    }
    qsizetype start = 0;
    const qsizetype n = text.size();
    // CRLF counts as one break and a lone CR or LF as one each, so "a\n\nb" gives "a", "", "b" and
    // "\n\r" gives two breaks. A trailing break adds no empty last line.
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        FLines.push_back(text.mid(start, i - start));
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            i += 2;
        else if (i < n)
            ++i;
        start = i;
    }
    // Together with the lines, this lets Text reproduce the input: "a" stays without a final
    // break, "a\n" keeps it, and empty text gives no lines.
    FEndsWithLineEnd = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    Reindex();
}

bool IniDocument::SplitKeyLine(const QString& trimmed, QString* key, QString* value)
{
    // Splits at the first "=", so "a=b=c" has the value "b=c" and "=x" has an empty key. A line
    // without "=" is neither key nor section and is skipped.
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = trimmed.left(eq).trimmed();
    *value = trimmed.mid(eq + 1).trimmed();
    return true;
}

void IniDocument::Reindex()
{
    FSections.clear();
    FSectionByName.clear();
    SectionIndex* current = nullptr;
    for (int i = 0; i < static_cast<int>(FLines.size()); ++i) {
        const QString line = FLines[static_cast<std::size_t>(i)].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A header needs both brackets on the trimmed line; "[x" without "]" is read as a key line
        // only if it holds "=".
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The old section's end is set before push_back, which may move the vector and leave
            // this pointer dangling; current is taken again from back() afterwards.
            if (current)
                current->end = i;
            SectionIndex section;
            section.name = line.mid(1, line.size() - 2).trimmed();
            section.header = i;
            FSections.push_back(std::move(section));
            current = &FSections.back();
            const QString folded = Fold(current->name);
            // A repeated section still gets an entry in FSections, but its name stays bound to the
            // first one, so lookups, reads and writes never reach the later one's keys.
            if (!FSectionByName.contains(folded))
                FSectionByName.insert(folded, static_cast<int>(FSections.size()) - 1);
            continue;
        }
        if (!current)
            continue; // before the first section
        QString key, value;
        if (!SplitKeyLine(line, &key, &value))
            continue;
        const QString folded = Fold(key);
        // A repeated key keeps the line and spelling of its first occurrence; later lines stay in
        // the text but are never read.
        if (!current->keys.contains(folded)) {
            current->keys.insert(folded, i);
            current->keyOrder << key;
        }
    }
    // The last section runs to the end of the file.
    if (current)
        current->end = static_cast<int>(FLines.size());
}

const IniDocument::SectionIndex* IniDocument::FindSection(const QString& section) const
{
    const auto it = FSectionByName.constFind(Fold(section));
    return it == FSectionByName.constEnd() ? nullptr : &FSections[static_cast<std::size_t>(*it)];
}

QStringList IniDocument::SectionNames() const
{
    QStringList names;
    for (const SectionIndex& s : FSections) {
        // Keeps only the entry the name index points to, dropping later repeats of a section.
        if (FindSection(s.name) == &s)
            names << s.name;
    }
    return names;
}

bool IniDocument::HasSection(const QString& section) const { return FindSection(section) != nullptr; }

// True for a key with an empty value as well.
bool IniDocument::HasKey(const QString& section, const QString& key) const { return Value(section, key).has_value(); }

QStringList IniDocument::KeyNames(const QString& section) const
{
    const SectionIndex* s = FindSection(section);
    return s ? s->keyOrder : QStringList();
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const
{
    const SectionIndex* s = FindSection(section);
    if (!s)
        return std::nullopt;
    const auto it = s->keys.constFind(Fold(key));
    if (it == s->keys.constEnd())
        return std::nullopt;
    QString k, v;
    // The value is split again from the stored line, so it reflects any write made since indexing.
    SplitKeyLine(FLines[static_cast<std::size_t>(*it)].trimmed(), &k, &v);
    return v;
}

QString IniDocument::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return Value(section, key).value_or(def);
}

int IniDocument::ReadInteger(const QString& section, const QString& key, int def) const
{
    const auto v = Value(section, key);
    if (!v)
        return def;
    // A key that is present but whose value is not an integer also gives def.
    return ParseIniInteger(*v, FDollarHex).value_or(def);
}

bool IniDocument::ReadBool(const QString& section, const QString& key, bool def) const
{
    const auto v = Value(section, key);
    if (!v)
        return def;
    // Only integers count here: unlike ParseBoolText, "true" and "false" give def.
    const auto number = ParseIniInteger(*v, FDollarHex);
    return number ? *number != 0 : def;
}

void IniDocument::WriteString(const QString& section, const QString& key, const QString& text)
{
    // A value is one line of the file: a line break in it must not start a
    // new key or section.
    QString value = text;
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    const SectionIndex* s = FindSection(section);
    if (!s) {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends with a blank line.
        if (!FLines.empty() && !FLines.back().trimmed().isEmpty())
            FLines.emplace_back();
        FLines.push_back(QStringLiteral("[%1]").arg(section));
        FLines.push_back(key + u'=' + value);
        Reindex();
        return;
    }
    const auto it = s->keys.constFind(Fold(key));
    if (it != s->keys.constEnd()) {
        // Keep the key as the file spells it.
        QString existingKey, oldValue;
        auto& line = FLines[static_cast<std::size_t>(*it)];
        SplitKeyLine(line.trimmed(), &existingKey, &oldValue);
        // The line is rebuilt, so its indentation, the spaces around "=" and anything after the
        // value, such as a ";" note, are replaced.
        line = existingKey + u'=' + value;
    } else {
        // After the section's last non-blank line, so blank separators stay put.
        int at = s->end;
        // Walks back over trailing blank lines but never past the header. With the header at 2,
        // "a=1" at 3, a blank at 4 and end 5, at becomes 4, so the blank line stays before the
        // next section. A ";" line is not blank, so the key goes after it.
        while (at - 1 > s->header && FLines[static_cast<std::size_t>(at - 1)].trimmed().isEmpty())
            --at;
        FLines.insert(FLines.begin() + at, key + u'=' + value);
    }
    // Rebuilt after every change because inserted lines shift the line numbers the index holds.
    Reindex();
}

void IniDocument::WriteInteger(const QString& section, const QString& key, int value)
{
    // Always decimal, even where the file had written "0x" or "$" values.
    WriteString(section, key, QString::number(value));
}

void IniDocument::WriteBool(const QString& section, const QString& key, bool value)
{
    // Written as 1 and 0 so ReadBool, which reads only integers, gets the same value back.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString IniDocument::Text() const
{
    QString text;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        text += FLines[i];
        // Every line but the last is followed by the recorded line end; the last gets one only
        // when the input ended with a break.
        if (i + 1 < FLines.size() || FEndsWithLineEnd)
            text += FLineEnd;
    }
    return text;
}

bool IniDocument::Save() const
{
    // A document from FromText or FromBytes has no path and is never saved here; a Missing one has
    // its path, and saving creates the file.
    if (FPath.isEmpty())
        return false;
    return SaveTo(FPath);
}

bool IniDocument::SaveTo(const QString& path) const
{
    // Checked here rather than in Save, so writing to another path also refuses a document whose
    // load failed.
    if (FLoadResult == LoadResult::Failed)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Text().toUtf8();
    // The bytes wait in QSaveFile's buffer; commit() would swallow an error
    // in writing them out (a full disk) and put an empty file in place of
    // ours, so they are flushed and checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // commit moves the finished temporary file over the target; when that fails it returns false
    // and the target stays as it was.
    return file.commit();
}
