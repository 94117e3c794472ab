#include "shell_fixture.h"


#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

namespace {

class ShellLayoutTest : public ShellTest {};

// Every control any handler looks up by name exists under that name.
TEST_F(ShellLayoutTest, EveryNamedControlExists)
{
    TfrmInterface& w = MakeWindow();
    QStringList widgets = {
        "Panel1", "ListBox1", "ListBox2", "Panel3", "Panel4", "Panel5", "Label8", "Panel6", "Panel2", "web",
        "DevListBox", "imgLogo", "GroupBox1", "Label1", "Label2", "Circle1", "Circle2", "btnConnect",
        "GroupBox2", "btnUpdate", "btnDefault", "Label9", "Label10", "Label3", "Label4", "Label5", "Label6",
        "Label7", "lVersion", "eController", "eHardware", "eFirmware", "cbFirmware", "btnUpgrade", "eMessage",
        "TabControl1", "StringGrid1", "StringGrid2", "PlotGrid1", "btnStart", "btnLoad", "btnSave", "btnPrint",
        "lblTH", "lblRPM", "lblPoles", "lblZC", "rbCB", "rbDJC", "lblReRPM", "lblReTH", "gbSelect", "nbPoles",
        "nbDJC", "nbZC", "nbCB", "tbPercent", "lblPercent", "lblRightRPM", "lblHighRPM", "lblLowRPM", "lblTips",
        "lbLabel3", "lbLabel4", "lbLabel5", "lbLabel6", "lbLabel7", "lbVersion", "btnUpgrade2", "btnScan",
        "gbChannel", "tbController", "tbHardware", "tbFirmware", "scbFirmware", "vgmMessage", "lbColor",
        "lbRotation", "rbCW", "rbCCW", "cbRed", "cbBlue", "cbGreen", "btnRead", "btnWrite", "gbChannel2",
        "sMessage", "calcLabel16"};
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

    const QStringList items = {"English1", "Chinese1", "Export1", "Import1", "Print1", "Style1", "Demo1", "Exit1",
                               "ESCSpeedController1", "MotorChecker1", "LCDProgramCard1", "RELAYBOX1",
                               "RELAYBOX2", "RELAYBOX3", "RELAYBOX4", "RELAYBOX5", "Help2", "About1",
                               "History1", "Update1", "DBUpdate", "N3"};
    for (const QString& name : items)
        EXPECT_NE(w.MenuItem(name), nullptr) << name.toStdString();
    for (const char* menu : {"File1", "Device1", "Help1", "Version1"})
        EXPECT_NE(w.Control<QMenu>(QString::fromLatin1(menu)), nullptr) << menu;

    // The supported-versions menu starts with Demo1 and the separator N3.
    const QList<QAction*> versions = w.Control<QMenu>(QStringLiteral("Version1"))->actions();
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
    QFile shipped(qEnvironmentVariable("ESC_SOURCE_DIR") + QStringLiteral("/data/lang.ini"));
    if (shipped.open(QIODevice::ReadOnly))
        WriteFile(QStringLiteral("lang.ini"), shipped.readAll());
    else
        WriteLangIni(QStringLiteral("[common]\nlang=1\n"));
    TfrmInterface& w = MakeWindow();
    w.resize(1280, 800);
    w.show();
    const QString shots = qEnvironmentVariable("ESC_SCREENSHOT_DIR");
    for (const char* language : {"Chinese1", "English1"}) {
        w.MenuItem(QString::fromLatin1(language))->trigger();
        for (int number : {1, 8, 9, 10, 11, 12, 13}) {
            for (int page = 1; page <= 13; ++page)
                w.Page(page)->setVisible(page == number);
            w.Control<QWidget>(QStringLiteral("Panel6"))->setVisible(number == 9 || number == 11);
            QCoreApplication::processEvents();
            const QPixmap shot = w.grab();
            EXPECT_EQ(shot.size(), QSize(1280, 800));
            if (!shots.isEmpty())
                shot.save(QDir(shots).filePath(QStringLiteral("%1-page%2.png").arg(QString::fromLatin1(language)).arg(number)));
            for (QWidget* child : w.centralWidget()->findChildren<QWidget*>()) {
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
