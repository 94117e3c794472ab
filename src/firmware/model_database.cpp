/*
 * Reads the SQLite model databases through two scoped wrappers. Connection opens a file without
 * creating it, and Statement compiles one query, holds the texts bound to it, and finalises on
 * every path. FindFamilyDatabase checks files in turn for the family and reads the database's
 * version. ReadCatalogueRows and ReadPackageRow open the chosen file again on each call and turn
 * SQLite results into status codes. Every identity text goes through IdentityUtf8 before it is
 * bound.
 */
#include "firmware/model_database.h"

#include <sqlite3.h>

#include <cstring>

namespace ModelDatabase {

namespace {

// One open database, closed on every path.
class Connection {
public:
    explicit Connection(const QString& path)
    {
        const QByteArray file = path.toUtf8();
        // Never creates a file: a database that is not there is a failure,
        // not an empty database left behind beside the program.
        if (sqlite3_open_v2(file.constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(FDb);
            FDb = nullptr;
        }
    }
    ~Connection() { sqlite3_close(FDb); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return FDb; }
    explicit operator bool() const { return FDb != nullptr; }

private:
    sqlite3* FDb = nullptr;
};

// One compiled statement, finalised on every path. The bound texts are held
// here, so they outlive the statement that refers to them without a copy.
class Statement {
public:
    Statement(const Connection& db, const char* sql)
    {
        // Room for three texts, which covers the most binds these statements take (three), so
        // push_back never moves the vector's elements.
        FBound.reserve(3);
        // The legacy call, with the statement's full length.
        if (sqlite3_prepare(db.Handle(), sql, static_cast<int>(std::strlen(sql)), &FStmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(FStmt);
            FStmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(FStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return FStmt != nullptr; }

    void Bind(int index, QByteArray text)
    {
        FBound.push_back(std::move(text));
        const QByteArray& held = FBound.back();
        // SQLITE_STATIC is used because FBound keeps the bytes alive. The destructor body
        // finalises the statement before the members, FBound among them, are destroyed.
        sqlite3_bind_text(FStmt, index, held.constData(), static_cast<int>(held.size()), SQLITE_STATIC);
    }
    int Step() { return sqlite3_step(FStmt); }

    QByteArray Text(int column) const
    {
        // The text is fetched before sqlite3_column_bytes, as SQLite requires, so the byte count
        // is for that same UTF-8 form. A NULL column gives an empty array.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column));
        const int bytes = sqlite3_column_bytes(FStmt, column);
        return text ? QByteArray(text, bytes) : QByteArray();
    }
    QByteArray Blob(int column) const
    {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(FStmt, column));
        const int bytes = sqlite3_column_bytes(FStmt, column);
        // A zero-length blob comes back as a null pointer, so both that and NULL give an empty
        // array.
        return blob && bytes > 0 ? QByteArray(blob, bytes) : QByteArray();
    }

private:
    sqlite3_stmt* FStmt = nullptr;
    std::vector<QByteArray> FBound;
};

} // namespace

QByteArray IdentityUtf8(const std::string& text)
{
    // Each byte is read as Latin-1 and written as UTF-8: byte 0xE9 becomes 0xC3 0xA9, and ASCII
    // stays the same.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
}

FamilyDatabase FindFamilyDatabase(const QStringList& files, const std::string& controller)
{
    FamilyDatabase found;
    for (const QString& file : files) {
        const Connection db(file);
        if (!db)
            return found;
        bool holdsFamily = false;
        {
            Statement family(db, kFamilyStatement);
            if (!family)
                return found;
            family.Bind(1, IdentityUtf8(controller));
            holdsFamily = family.Step() == SQLITE_ROW;
        }
        if (!holdsFamily)
            continue;
        found.path = file;
        Statement version(db, kVersionStatement);
        // Only the first row's name column is read. If there is no row or the query fails, the
        // path is still set and the version stays empty.
        if (version && version.Step() == SQLITE_ROW)
            found.version = QString::fromUtf8(version.Text(0));
        return found;
    }
    return found;
}

CatalogueRows ReadCatalogueRows(const QString& path, const std::string& hardware, const std::string& controller)
{
    CatalogueRows rows;
    const Connection db(path);
    if (!db)
        return rows;
    Statement query(db, kCatalogueStatement);
    if (!query) {
        rows.status = CatalogueRows::Status::StatementFailed;
        return rows;
    }
    // Opened means only that the query compiled. A step error partway through ends the loop and
    // keeps the rows read so far, with no separate status.
    rows.status = CatalogueRows::Status::Opened;
    query.Bind(1, IdentityUtf8(hardware));
    query.Bind(2, IdentityUtf8(controller));
    while (query.Step() == SQLITE_ROW)
        rows.versions.push_back(QString::fromUtf8(query.Text(1)));
    return rows;
}

PackageRow ReadPackageRow(const QString& path, const std::string& hardware, const std::string& controller,
                          const QByteArray& version)
{
    PackageRow row;
    const Connection db(path);
    if (!db)
        return row;
    Statement query(db, kPackageStatement);
    if (!query) {
        row.status = PackageRow::Status::StatementFailed;
        return row;
    }
    // Hardware goes to b.name and controller to c.title. The version is bound as it is, with no
    // conversion.
    query.Bind(1, IdentityUtf8(hardware));
    query.Bind(2, IdentityUtf8(controller));
    query.Bind(3, version);
    const int step = query.Step();
    // DONE on the first step means no row matched. Any other code that is not ROW is a failure.
    if (step == SQLITE_DONE) {
        row.status = PackageRow::Status::NotFound;
        return row;
    }
    if (step != SQLITE_ROW) {
        row.status = PackageRow::Status::StepFailed;
        return row;
    }
    row.status = PackageRow::Status::Found;
    // Only the first row is read. Because of "order by a.key desc", that is the highest key when a
    // version is stored twice.
    row.version = query.Text(0);
    row.blob = query.Blob(1);
    return row;
}

} // namespace ModelDatabase
