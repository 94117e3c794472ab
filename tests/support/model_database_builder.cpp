/*
 * Builds an SQLite model database from families, hardware and firmware packages recorded in
 * memory. AddFamily and AddFirmware give each new family and hardware a 1-based key in order of
 * first use, and Write recreates the file with the splash, controller, software and dbversion
 * tables, skipping omitted ones, in one transaction. DeviceBatches::Text and VersionControlText
 * render version catalogue sections as INI text. The Db wrapper closes its handle when destroyed
 * and runs statements with positional parameters.
 */
#include "support/model_database_builder.h"

#include <QFile>
#include <sqlite3.h>

namespace support {

namespace {

class Db {
public:
    explicit Db(const QString& path)
    {
        // Removing any old file first makes each Write start from an empty database instead of
        // adding to tables already there.
        QFile::remove(path);
        if (sqlite3_open_v2(path.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // sqlite3_open_v2 can return a handle even when opening fails, and that handle still
            // has to be closed; the null FDb then makes the object test false.
            sqlite3_close(FDb);
            FDb = nullptr;
        }
    }
    ~Db() { sqlite3_close(FDb); }
    explicit operator bool() const { return FDb != nullptr; }

    bool Exec(const char* sql) { return sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Runs one statement with its parameters: ints and texts or blobs.
    struct Param {
        enum { Int, Text, Blob } kind;
        int number = 0;
        QByteArray bytes;
    };
    bool Run(const char* sql, const std::vector<Param>& params)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(FDb, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite parameters are 1-based, so params[0] binds to the first "?".
            const int at = static_cast<int>(i) + 1;
            const Param& p = params[i];
            if (p.kind == Param::Int)
                sqlite3_bind_int(stmt, at, p.number);
            else if (p.kind == Param::Text)
                sqlite3_bind_text(stmt, at, p.bytes.constData(), static_cast<int>(p.bytes.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_blob(stmt, at, p.bytes.constData(), static_cast<int>(p.bytes.size()), SQLITE_TRANSIENT);
        }
        // Only statements that return no rows are expected; a statement that yields a row gives
        // SQLITE_ROW and counts as a failure.
        const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return ok;
    }

private:
    sqlite3* FDb = nullptr;
};

Db::Param Int(int n) { return {Db::Param::Int, n, {}}; }
Db::Param Text(const QByteArray& t) { return {Db::Param::Text, 0, t}; }
Db::Param Blob(const QByteArray& b) { return {Db::Param::Blob, 0, b}; }

} // namespace

void ModelDatabaseBuilder::AddFamily(const std::string& family)
{
    FamilyKey(family);
}

int ModelDatabaseBuilder::FamilyKey(const std::string& family)
{
    // The key is the 1-based position in FFamilies, which matches the splash table's key column.
    // For example, adding "A", "B" and then "A" again gives keys 1, 2 and 1.
    for (size_t i = 0; i < FFamilies.size(); ++i)
        if (FFamilies[i] == family)
            return static_cast<int>(i) + 1;
    FFamilies.push_back(family);
    return static_cast<int>(FFamilies.size());
}

int ModelDatabaseBuilder::HardwareKey(int family, const std::string& hardware)
{
    // Hardware is keyed by family and name together, so one hardware name under two families gets
    // two keys.
    for (size_t i = 0; i < FHardware.size(); ++i)
        if (FHardware[i].family == family && FHardware[i].name == hardware)
            return static_cast<int>(i) + 1;
    FHardware.push_back({hardware, family});
    return static_cast<int>(FHardware.size());
}

void ModelDatabaseBuilder::AddFirmware(const std::string& family, const std::string& hardware,
                                       const QByteArray& version, const QByteArray& package)
{
    // Adds the family and hardware if they are new. Each call appends a new software row, even for
    // a version already added.
    FSoftware.push_back({HardwareKey(FamilyKey(family), hardware), version, package});
}

bool ModelDatabaseBuilder::Write(const QString& path) const
{
    Db db(path);
    if (!db)
        return false;
    // A table named in FOmitted is neither created nor filled, so a test can produce a database
    // that lacks it.
    const auto wanted = [&](const char* table) { return !FOmitted.count(table); };
    // Every later step is chained on ok, so after the first failure nothing more runs and the
    // transaction is rolled back.
    bool ok = db.Exec("begin");
    if (wanted("splash")) {
        ok = ok && db.Exec("create table splash (key integer primary key, title text)");
        for (size_t i = 0; i < FFamilies.size(); ++i)
            ok = ok && db.Run("insert into splash (key, title) values (?, ?)",
                              {Int(static_cast<int>(i) + 1), Text(QByteArray::fromStdString(FFamilies[i]))});
    }
    if (wanted("controller")) {
        ok = ok && db.Exec("create table controller (key integer primary key, name text, splash_key integer)");
        for (size_t i = 0; i < FHardware.size(); ++i)
            ok = ok && db.Run("insert into controller (key, name, splash_key) values (?, ?, ?)",
                              {Int(static_cast<int>(i) + 1), Text(QByteArray::fromStdString(FHardware[i].name)),
                               Int(FHardware[i].family)});
    }
    if (wanted("software")) {
        ok = ok && db.Exec("create table software (key integer primary key, controller_key integer, version text, "
                           "bootloader blob)");
        for (size_t i = 0; i < FSoftware.size(); ++i)
            ok = ok && db.Run("insert into software (key, controller_key, version, bootloader) values (?, ?, ?, ?)",
                              {Int(static_cast<int>(i) + 1), Int(FSoftware[i].hardware), Text(FSoftware[i].version),
                               Blob(FSoftware[i].package)});
    }
    if (wanted("dbversion")) {
        ok = ok && db.Exec("create table dbversion (name text)");
        // The dbversion table is created even when no version was set, and is then left empty.
        if (FHasDbVersion)
            ok = ok && db.Run("insert into dbversion (name) values (?)", {Text(FDbVersion.toUtf8())});
    }
    // Returns false when any step failed, even if the rollback itself succeeded.
    return db.Exec(ok ? "commit" : "rollback") && ok;
}

QString DeviceBatches::Text() const
{
    // A section with batches of 3 and 1 versions writes batch=2, versionnum1=3, version1_1 to
    // version1_3, versionnum2=1 and version2_1. A verBeta line follows only an entry marked beta.
    QString text = QStringLiteral("[%1]\n").arg(section);
    text += QStringLiteral("batch=%1\n").arg(batches.size());
    for (size_t n = 0; n < batches.size(); ++n) {
        const auto batch = static_cast<int>(n) + 1;
        text += QStringLiteral("versionnum%1=%2\n").arg(batch).arg(batches[n].size());
        for (size_t i = 0; i < batches[n].size(); ++i) {
            const auto index = static_cast<int>(i) + 1;
            text += QStringLiteral("version%1_%2=%3\n").arg(batch).arg(index).arg(batches[n][i].text);
            if (batches[n][i].beta)
                text += QStringLiteral("verBeta%1_%2=1\n").arg(batch).arg(index);
        }
    }
    for (const auto& [n, version] : up)
        text += QStringLiteral("up%1=%2\n").arg(n).arg(version);
    for (const auto& [n, version] : down)
        text += QStringLiteral("down%1=%2\n").arg(n).arg(version);
    for (const auto& [key, readme] : readmes)
        text += key + u'=' + readme + u'\n';
    return text;
}

QString VersionControlText(const std::vector<DeviceBatches>& devices)
{
    QString text;
    // Each section is followed by a blank line that separates it from the next one.
    for (const DeviceBatches& device : devices)
        text += device.Text() + u'\n';
    return text;
}

} // namespace support
