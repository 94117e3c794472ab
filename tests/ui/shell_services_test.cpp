/*
 * Tests of the shell window's services, each run against the ShellTest fixture's window, fake
 * clock, waiter, recording dialogs and temporary folder. A test builds the window with MakeWindow,
 * after WriteLangIni where it needs its own lang file, calls one service and checks only what
 * shows: memo text, dialog captions, timer and lamp state, pixmaps, list selections and the
 * progress form. Memo reads back the plain text of a named memo.
 */
#include "shell_fixture.h"

#include "widgets/lamp.h"
#include "widgets/parameter_controls.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

class ShellServicesTest : public ShellTest {
protected:
    // Looks the memo up by its Latin-1 object name in the current window and returns its whole
    // text.
    QString Memo(const char* name) const
    {
        return window->Control<QPlainTextEdit>(QString::fromLatin1(name))->toPlainText();
    }
};

TEST_F(ShellServicesTest, ShowInfoRoutesByMode)
{
    TfrmInterface& w = MakeWindow();
    // Mode 0 writes to the eMessage memo only and opens no dialog.
    w.ShowInfo(QStringLiteral("first"), 0);
    w.ShowInfo(QStringLiteral("second"), 0);
    EXPECT_EQ(Memo("eMessage"), QStringLiteral("second\nfirst")); // newest line on top
    EXPECT_TRUE(dialogs->modal.empty());

    // Mode 1 shows only the info dialog and leaves the memo as it was.
    w.ShowInfo(QStringLiteral("dialog only"), 1);
    EXPECT_EQ(Memo("eMessage"), QStringLiteral("second\nfirst"));
    ASSERT_EQ(dialogs->modal.size(), 1u);
    EXPECT_EQ(w.InfoForm()->Label1()->text(), QStringLiteral("dialog only"));
    EXPECT_EQ(w.InfoForm()->windowTitle(), QStringLiteral("Information")); // defaults when the file lacks them
    EXPECT_EQ(w.InfoForm()->btnOk()->text(), QStringLiteral("Ok"));

    // Box modes 2 to 4 write to the channel page's memo.
    w.MenuItem(QStringLiteral("RELAYBOX3"))->setChecked(true);
    // With RELAYBOX3 checked, mode 2 writes to vgmMessage and also shows the dialog, so the modal
    // count goes from 1 to 2.
    w.ShowInfo(QStringLiteral("both"), 2);
    EXPECT_EQ(Memo("vgmMessage"), QStringLiteral("both"));
    EXPECT_EQ(Memo("eMessage"), QStringLiteral("second\nfirst"));
    ASSERT_EQ(dialogs->modal.size(), 2u);
    EXPECT_EQ(dialogs->modal[0], dialogs->modal[1]); // one dialog, reused
}

TEST_F(ShellServicesTest, ShowInfoReadsItsCaptionsInTheCurrentLanguage)
{
    // With lang=1 the captions come from the chs-prefixed keys in [common].
    WriteLangIni(QStringLiteral("[common]\nlang=1\nchsInfoTitle=提示\nchsbtn_Ok=好\n"));
    TfrmInterface& w = MakeWindow();
    w.ShowInfo(QStringLiteral("x"), 1);
    EXPECT_EQ(w.InfoForm()->windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(w.InfoForm()->btnOk()->text(), QStringLiteral("好"));
}

TEST_F(ShellServicesTest, DelayWaitsThroughTheWaiter)
{
    TfrmInterface& w = MakeWindow();
    const uint64_t start = clock.Now();
    const int pumps = waiter->PumpCount();
    // A zero delay returns at once, with no advance of the clock.
    w.Delay(0);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(waiter->PumpCount(), pumps); // no events run either
    w.Delay(500);
    // The fake clock moves by exactly the requested 500.
    EXPECT_EQ(clock.Now() - start, 500u);
}

TEST_F(ShellServicesTest, ResetConnectionStateKeepsARunningUpgradeConnected)
{
    WriteLangIni(QStringLiteral("[common]\n[MODEL]\ndemo=1\n"));
    // The same setup runs twice, idle and mid-upgrade: only FConnected and FBusy follow
    // FUpgrading, and every other check holds either way.
    for (bool upgrading : {false, true}) {
        TfrmInterface& w = MakeWindow();
        AppState& s = w.State();
        s.FUpgrading = upgrading;
        s.FConnected = s.FBusy = s.FPolling = true;
        s.FController = "AIRPLANE_ESC";
        s.FFirmware = "1.0";
        w.Timer1().start();
        auto* lamp = w.Control<Lamp>(QStringLiteral("Circle1"));
        lamp->SetColorText(QString::fromLatin1(Lamp::kGreen));
        lamp->StartAnimation();
        w.Control<QPlainTextEdit>(QStringLiteral("eMessage"))->setPlainText(QStringLiteral("old"));
        w.Control<QPushButton>(QStringLiteral("btnUpdate"))->setEnabled(true);
        // The third action of Version1 is disabled first, so that the reset enabling it can be
        // seen.
        QAction* model = w.Control<QMenu>(QStringLiteral("Version1"))->actions().value(2);
        ASSERT_NE(model, nullptr);
        model->setEnabled(false);

        w.ResetConnectionState();
        EXPECT_EQ(s.FConnected, upgrading);
        EXPECT_EQ(s.FBusy, upgrading);
        EXPECT_FALSE(s.FPolling);
        EXPECT_TRUE(s.FController.empty() && s.FFirmware.empty());
        EXPECT_FALSE(w.Timer1().isActive());
        // The same colour text a new Lamp starts with.
        EXPECT_EQ(lamp->ColorText(), QStringLiteral("#FF004A00"));
        EXPECT_FALSE(lamp->IsAnimating());
        EXPECT_EQ(Memo("eMessage"), QString());
        EXPECT_FALSE(w.Control<QPushButton>(QStringLiteral("btnUpdate"))->isEnabled());
        EXPECT_TRUE(model->isEnabled());
    }
}

TEST_F(ShellServicesTest, LoadImageFileTakesPathsFromTheProgramFolderOnly)
{
    TfrmInterface& w = MakeWindow();
    QLabel picture;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("pic.png"))));

    // An empty name and a missing file both still return true and leave the pixmap null.
    EXPECT_TRUE(w.LoadImageFile(&picture, QString()));
    EXPECT_TRUE(w.LoadImageFile(&picture, QStringLiteral("missing.png")));
    EXPECT_TRUE(picture.pixmap().isNull());
    // An absolute path still counts from the program folder.
    EXPECT_TRUE(w.LoadImageFile(&picture, dir.filePath(QStringLiteral("pic.png"))));
    EXPECT_TRUE(picture.pixmap().isNull());
    // A bare name is found in the fixture's folder and loads the 4 x 3 picture.
    EXPECT_TRUE(w.LoadImageFile(&picture, QStringLiteral("pic.png")));
    EXPECT_EQ(picture.pixmap().size(), QSize(4, 3));
}

TEST_F(ShellServicesTest, SelectDefaultItemPicksTheFirstMarkedEntry)
{
    QComboBox box;
    TfrmInterface::SelectDefaultItem(&box);
    EXPECT_EQ(box.currentIndex(), -1); // nothing to select
    // "(*)" marks default entries; the first marked one is chosen even though a later one is
    // current, and with no marks index 0 is chosen.
    box.addItems({QStringLiteral("a"), QStringLiteral("b(*)"), QStringLiteral("c(*)")});
    box.setCurrentIndex(2);
    TfrmInterface::SelectDefaultItem(&box);
    EXPECT_EQ(box.currentIndex(), 1);
    box.setItemText(1, QStringLiteral("b"));
    box.setItemText(2, QStringLiteral("c"));
    TfrmInterface::SelectDefaultItem(&box);
    EXPECT_EQ(box.currentIndex(), 0);

    // A page list reports the selection even when it stays the same.
    ListCombo list;
    list.addItems({QStringLiteral("x"), QStringLiteral("y")});
    int changes = 0;
    QObject::connect(&list, &ListCombo::ItemChanged, [&] { ++changes; });
    TfrmInterface::SelectDefaultItem(&list);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(ShellServicesTest, ProgressWindowLivesForOneOperation)
{
    TfrmInterface& w = MakeWindow();
    // The form starts at 0 with the given caption and maximum, at a fixed 350 x 91; CloseProgress
    // clears ProgressForm again.
    TfrmProgress* progress = w.ShowProgress(QStringLiteral("Reading"), 4832);
    ASSERT_EQ(w.ProgressForm(), progress);
    EXPECT_EQ(progress->Label1()->text(), QStringLiteral("Reading"));
    EXPECT_EQ(progress->ProgressBar1()->maximum(), 4832);
    EXPECT_EQ(progress->ProgressBar1()->value(), 0);
    EXPECT_EQ(progress->size(), QSize(350, 91));
    w.CloseProgress();
    EXPECT_EQ(w.ProgressForm(), nullptr);
}

TEST_F(ShellServicesTest, DialogsAreCentredOnTheWindow)
{
    // (1280 - 350) / 2 = 465 and (800 - 91) / 2 = 354, each added to the window's corner.
    EXPECT_EQ(CentredPosition(QRect(100, 50, 1280, 800), QSize(350, 91)), QPoint(100 + 465, 50 + 354));
    // (101 - 50) / 2 = 25.5, which lands on 25.
    EXPECT_EQ(CentredPosition(QRect(0, 0, 101, 101), QSize(50, 50)), QPoint(25, 25)); // halves toward zero
}

TEST_F(ShellServicesTest, LampKeepsItsColourWhileBlinking)
{
    Lamp lamp;
    EXPECT_EQ(lamp.ColorText(), QStringLiteral("#FF004A00"));
    // Lower-case hex is returned upper-case, and starting the blink does not change it.
    lamp.SetColorText(QStringLiteral("#ff00aa00"));
    lamp.StartAnimation();
    EXPECT_EQ(lamp.ColorText(), QStringLiteral("#FF00AA00"));
    EXPECT_TRUE(lamp.IsAnimating());
    // The text reads as alpha, red, green and blue pairs: FF, 00, AA, 00.
    EXPECT_EQ(ColorFromArgbText(QStringLiteral("#FF00AA00")), QColor(0, 0xAA, 0));
}

} // namespace
