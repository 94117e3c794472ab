// What the program shows first: the logo on the start page and a picture
// on every side-bar entry, from the pictures shipped beside "lang.ini".
#include "shell_fixture.h"
#include "support/shipped_data.h"
#include "user_actions.h"

#include "core/control_names.h"
#include "widgets/shell_widgets.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>

namespace {

class FirstScreenTest : public ShellTest {
protected:
    void SetUp() override
    {
        const QDir data = ShippedDataFolder();
        ASSERT_TRUE(QFile::copy(data.filePath(QStringLiteral("lang.ini")), dir.filePath(QStringLiteral("lang.ini"))));
        QDirIterator files(data.filePath(QStringLiteral("pictures")), QDir::Files);
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
        while (files.hasNext()) {
            const QString file = files.next();
            const QString name = data.relativeFilePath(file);
            ASSERT_TRUE(QFile::copy(file, dir.filePath(name))) << name.toStdString();
        }
    }

    // The offered side-bar entries whose picture is empty.
    std::string EntriesWithoutPicture() const
    {
        QStringList empty;
        auto* offered = window->findChild<SideBarList*>(QStringLiteral("ListBox1"));
        for (int i = 0; i < offered->Count(); ++i)
            if (offered->ItemAt(i)->Image()->pixmap().isNull())
                empty << offered->ItemAt(i)->objectName();
        return empty.join(QStringLiteral(", ")).toStdString();
    }
};

TEST_F(FirstScreenTest, TheStartPageShowsTheLogoAndEverySideBarEntryAPicture)
{
    TfrmInterface& w = MakeWindow();
    w.show();
    const auto* logo = w.Control<QLabel>(QString::fromLatin1(Names::imgLogo));
    ASSERT_TRUE(user::Reachable(logo));
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(EntriesWithoutPicture(), "");

    // And so for the pages of every sample model.
    const QList<QAction*> all = w.Control<QMenu>(QStringLiteral("Version1"))->actions();
    for (qsizetype i = 2; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]->property("Hint").toString().toStdString());
        ASSERT_TRUE(user::Choose(all[i]));
        EXPECT_EQ(EntriesWithoutPicture(), "");
    }
}

} // namespace
