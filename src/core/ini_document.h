#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// An ini file held in memory, as "lang.ini", "version_control.ini", recorder
// and export files use it.
//
// Reading: UTF-8 (the byte-order marks it starts with skipped); lines end at CR, LF or
// CRLF and are trimmed; empty lines and lines starting with ";" are skipped;
// lines before the first section are ignored; section and key names ignore
// case and the first occurrence wins; a key present with an empty value reads
// as "", not as the default.
//
// Writing changes only the lines it must: saving keeps every other line of
// the file as it was, writes no byte-order mark, replaces the file atomically
// and never happens after a failed load, so a file we could not read is
// never overwritten with what little we understood of it.
class IniDocument {
public:
    enum class LoadResult {
        Loaded,  // read and decoded
        Missing, // no such file: reads as empty, a save creates it
        Failed,  // unreadable or not UTF-8 (DecodeUtf8): reads what could be decoded, never saved
    };

    IniDocument() = default;
    static IniDocument FromFile(const QString& path);
    // A file's bytes, read as FromFile reads them (no path to save to).
    static IniDocument FromBytes(QByteArray bytes);
    static IniDocument FromText(const QString& text);

    LoadResult GetLoadResult() const { return FLoadResult; }
    const QString& FilePath() const { return FPath; }

    // "version_control.ini" writes hexadecimal numbers as "$1F" too.
    void SetDollarHex(bool on) { FDollarHex = on; }

    // Section names in file order, each once (its first spelling).
    QStringList SectionNames() const;
    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    // The keys of a section in file order, each once.
    QStringList KeyNames(const QString& section) const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "0x" (and "$" when enabled); anything else gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Stored as an integer: 0 false, any other integer true; anything else gives def.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // The whole text as it would be saved.
    QString Text() const;
    // Saves to the file it was loaded from. False when the load failed, the
    // document has no file, or the write failed; the file is then unchanged.
    bool Save() const;
    bool SaveTo(const QString& path) const;

private:
    struct SectionIndex {
        QString name;
        int header = -1;  // line of "[name]"
        int end = 0;      // one past the last line before the next section
        QHash<QString, int> keys; // folded key -> line of its first occurrence
        QStringList keyOrder;
    };

    void SetText(const QString& text);
    void Reindex();
    const SectionIndex* FindSection(const QString& section) const;
    static bool SplitKeyLine(const QString& trimmed, QString* key, QString* value);

    std::vector<QString> FLines; // as in the file, untrimmed
    std::vector<SectionIndex> FSections;
    QHash<QString, int> FSectionByName; // folded name -> index into FSections
    QString FLineEnd = QStringLiteral("\n");
    bool FEndsWithLineEnd = true;
    QString FPath;
    LoadResult FLoadResult = LoadResult::Missing;
    bool FDollarHex = false;
};

// Integers as ini files write them; nullopt for anything else.
std::optional<int> ParseIniInteger(const QString& text, bool dollarHex = false);

// A boolean text: a number (non-zero is true) or the words true and false in
// any case; nullopt for anything else.
std::optional<bool> ParseBoolText(const QString& text);
