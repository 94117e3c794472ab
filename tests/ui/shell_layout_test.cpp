/*
 * Checks the window's structure rather than its behaviour. One test confirms that every control
 * name listed in Names, plus the numbered families of controls, resolves on a freshly made window.
 * The other loads the shipped lang.ini, shows the window at 1280×800 in each language, and shows
 * one page at a time. For each page it checks that no visible control placed by a layout sticks
 * out of its parent.
 */
#include "shell_fixture.h"
#include "support/shipped_data.h"
#include "user_actions.h"

#include "core/control_names.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

namespace {

// No members of its own; it only gives the tests their own fixture name.
class ShellLayoutTest : public ShellTest {};

// Every control any handler looks up by name exists under that name.
TEST_F(ShellLayoutTest, EveryNamedControlExists)
{
    TfrmInterface& w = MakeWindow();
    QStringList widgets;
    for (const char* name : Names::kWindowWidgets)
        widgets << QString::fromLatin1(name);
    // The numbered families: 19 calculator boxes, a sparse set of calculator labels, 8 channel
    // pairs, 3 RPM groups, and 11 side-bar, image and label triples. Pages run up to 13 layouts.
    for (int n = 1; n <= 19; ++n)
        widgets << QStringLiteral("calcTextBox%1").arg(n);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 10, 13})
        widgets << QStringLiteral("calcLabel%1").arg(n);
    for (int n = 1; n <= 8; ++n)
        widgets << QStringLiteral("cbChannel%1").arg(n) << QStringLiteral("rbChannel%1").arg(n);
    for (int n = 1; n <= 3; ++n)
        widgets << QStringLiteral("nbRPM%1").arg(n) << QStringLiteral("lblRP%1").arg(n)
                << QStringLiteral("lblRP%1Tip").arg(n);
    for (int n = 1; n <= 11; ++n)
        widgets << QStringLiteral("ListBoxItem%1").arg(n) << QStringLiteral("tabImage%1").arg(n)
                << QStringLiteral("tabLabel%1").arg(n);
    for (int n = 1; n <= 13; ++n)
        widgets << QStringLiteral("tabLayout%1").arg(n);
    for (const QString& name : widgets)
        EXPECT_NE(w.Control<QWidget>(name), nullptr) << name.toStdString();

    for (const char* name : Names::kMenuItems)
        EXPECT_NE(w.MenuItem(QString::fromLatin1(name)), nullptr) << name;
    for (const char* menu : Names::kMenus)
        EXPECT_NE(w.Control<QMenu>(QString::fromLatin1(menu)), nullptr) << menu;

    // The supported-versions menu starts with Demo1 and the separator N3.
    const QList<QAction*> versions = w.Control<QMenu>(QStringLiteral("Version1"))->actions();
    // Asserting first stops the test before the two indexings below could run past the end of a
    // shorter list.
    ASSERT_GE(versions.size(), 2);
    EXPECT_EQ(versions[0]->objectName(), QStringLiteral("Demo1"));
    EXPECT_EQ(versions[1]->objectName(), QStringLiteral("N3"));
    EXPECT_TRUE(versions[1]->isSeparator());
}

// Renders the window in both languages; every visible control lies within
// its parent at the designed size. With ESC_SCREENSHOT_DIR set the pictures
// are kept there for a look.
TEST_F(ShellLayoutTest, PagesFitTheWindowInBothLanguages)
{
    // The shipped texts, so that their lengths are what is checked.
    QFile shipped(ShippedDataPath(QStringLiteral("lang.ini")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    // The shipped file is copied into the test folder because MakeWindow reads lang.ini from
    // there; the real caption lengths are what the fit check measures.
    WriteFile(QStringLiteral("lang.ini"), shipped.readAll());
    TfrmInterface& w = MakeWindow();
    w.resize(1280, 800);
    w.show();
    const QString shots = qEnvironmentVariable("ESC_SCREENSHOT_DIR");
    for (const char* language : {"Chinese1", "English1"}) {
        ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(language))));
        // For each page number, only that page is made visible and Panel6, the help panel, is
        // shown just for pages 9 and 11.
        for (int number : {1, 8, 9, 10, 11, 12, 13}) {
            for (int page = 1; page <= 13; ++page)
                w.Page(page)->setVisible(page == number);
            w.Control<QWidget>(QStringLiteral("Panel6"))->setVisible(number == 9 || number == 11);
            // Lets the pending layout and show events run, so geometries are final before the grab
            // and the bounds check.
            QCoreApplication::processEvents();
            const QPixmap shot = w.grab();
            EXPECT_EQ(shot.size(), QSize(1280, 800));
            if (!shots.isEmpty())
                shot.save(QDir(shots).filePath(QStringLiteral("%1-page%2.png").arg(QString::fromLatin1(language)).arg(number)));
            for (QWidget* child : w.centralWidget()->findChildren<QWidget*>()) {
                // Hidden controls are skipped, and so are children whose parent has no layout,
                // since those are placed by hand and may overlap on purpose.
                if (!child->isVisible() || !child->parentWidget() || child->parentWidget()->layout() == nullptr)
                    continue;
                const QRect inParent = child->geometry();
                EXPECT_TRUE(child->parentWidget()->rect().contains(inParent))
                    << child->objectName().toStdString() << " leaves its parent on page " << number;
            }
        }
    }
}

} // namespace
