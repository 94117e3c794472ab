#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// The model databases ("*_settings.db3" beside the program): SQLite files
// that hold the device families, their hardware versions and the encrypted
// firmware packages. The program only reads them.
//
// Texts of the device identity are 8-bit (Latin-1); the databases hold
// UTF-8, so identity texts are converted before they are bound.

namespace ModelDatabase {

// The statements, word for word as the databases were made for.
inline constexpr char kFamilyStatement[] = "select * from splash where title=?";
inline constexpr char kVersionStatement[] = "select a.name, 'ok' as value from dbversion a";
inline constexpr char kCatalogueStatement[] =
    "select a.key, a.version from software a left join controller b on a.controller_key=b.key left join splash c "
    "on b.splash_key=c.key where b.name=? and c.title=? order by a.key desc";
inline constexpr char kPackageStatement[] =
    "select a.version, a.bootloader from software a left join controller b on a.controller_key=b.key left join "
    "splash c on b.splash_key=c.key where b.name=? and c.title=?  and a.version=? order by a.key desc";

// The outcome of the database search for one family.
struct FamilyDatabase {
    // The first file holding the family; none when no file does (or the
    // search stopped at a file it could not read).
    std::optional<QString> path;
    // The database's version text (first row of dbversion), when it has one.
    std::optional<QString> version;
};

// Looks for the family in the files in turn. A file that cannot be opened,
// or whose family statement does not compile, ends the search; a file
// without the family is skipped.
FamilyDatabase FindFamilyDatabase(const QStringList& files, const std::string& controller);

struct CatalogueRows {
    enum class Status { Opened, OpenFailed, StatementFailed };
    Status status = Status::OpenFailed;
    // Column "version" of each row, newest key first. A row whose version
    // is NULL reads as empty.
    std::vector<QString> versions;
};

// The firmware versions stored for the hardware and family.
CatalogueRows ReadCatalogueRows(const QString& path, const std::string& hardware, const std::string& controller);

struct PackageRow {
    enum class Status { Found, OpenFailed, StatementFailed, NotFound, StepFailed };
    Status status = Status::OpenFailed;
    QByteArray version; // UTF-8, as stored
    QByteArray blob;    // the encrypted package
};

// The package of one version (the highest key when stored twice). The
// version is UTF-8, exactly as in software.version.
PackageRow ReadPackageRow(const QString& path, const std::string& hardware, const std::string& controller,
                          const QByteArray& version);

// The identity text as the databases spell it.
QByteArray IdentityUtf8(const std::string& text);

} // namespace ModelDatabase
