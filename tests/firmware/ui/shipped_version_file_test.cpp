// The program started from what the build writes beside it: its
// "version_control.xml" names the program version the title shows and the
// version of the sample model databases, which the title shows after
// "Database: " in both languages.
#include "core/control_names.h"
#include "firmware/ui/online_update.h"
#include "ui/shell_fixture.h"
#include "ui/user_actions.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// The version text of a model database (first row of "dbversion").
QString DatabaseVersion(const QString& path)
{
    sqlite3* db = nullptr;
    QString version;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "select name from dbversion", -1, &row, nullptr) == SQLITE_OK &&
            sqlite3_step(row) == SQLITE_ROW)
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return version;
}

class ShippedVersionFile : public ShellTest {
protected:
    void SetUp() override
    {
        // The build writes beside the programs, one folder above the tests.
        build = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        ASSERT_TRUE(build.exists(QStringLiteral("lang.ini"))) << build.absolutePath().toStdString();
        // A copy, so that the window's write-back at exit leaves the build
        // tree alone.
        for (const QString& name : build.entryList({QStringLiteral("lang.ini"), QStringLiteral("version_control.xml"),
                                                    QStringLiteral("*_settings.db3"),
                                                    QStringLiteral("*_version_control.ini")},
                                                   QDir::Files))
            ASSERT_TRUE(QFile::copy(build.filePath(name), dir.filePath(name))) << name.toStdString();
    }

    QDir build;
};

TEST_F(ShippedVersionFile, TheTitleShowsTheProgramAndTheSampleDatabaseVersions)
{
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("version_control.xml")))) << "the build writes none";
    // The newest of the sample databases, written year-month-day as the
    // title reads it.
    QString newest;
    for (const QString& name : build.entryList({QStringLiteral("*_settings.db3")}, QDir::Files))
        newest = std::max(newest, DatabaseVersion(build.filePath(name)));
    ASSERT_FALSE(newest.isEmpty()) << "no sample database in the build tree";
    const QString database = QString(newest).replace(QLatin1Char('.'), QLatin1Char('-'));
    const QRegularExpressionMatch date =
        QRegularExpression(QStringLiteral("^(\\d{4})-(\\d\\d-\\d\\d)$")).match(database);
    ASSERT_TRUE(date.hasMatch()) << database.toStdString();

    TfrmInterface& w = MakeWindow();
    const QString program = w.State().FSoftwareVersion;
    EXPECT_FALSE(program.isEmpty());
    const VersionRecord& versions = w.Updates().Versions();
    EXPECT_EQ(versions.FLocalSoftwareVersion, program) << "the file and the title name one program version";
    EXPECT_EQ(versions.FLocalDatabaseVersion, database);
    EXPECT_TRUE(versions.FVersionCodes) << "the update checks compare by code";

    struct Case {
        const char* item;
        QString ending;
    };
    const Case cases[] = {
        {Names::Chinese1, QStringLiteral(" %1      Database: %2").arg(program, database)},
        {Names::English1,
         QStringLiteral(" %1      Database: %2-%3(MM-DD-YY)").arg(program, date.captured(2), date.captured(1))},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(c.item)))) << c.item;
        EXPECT_TRUE(w.windowTitle().endsWith(c.ending))
            << c.item << ": " << w.windowTitle().toStdString() << " ends not in " << c.ending.toStdString();
    }
}

} // namespace
