// The supervisor's failed steps and the side bar: the window goes back to
// its first page once when the connection is lost or first fails, and a page
// the user opens after that stays open while the steps keep failing.
#include "core/control_names.h"
#include "sim/sim_rig.h"
#include "support/sample_catalogue.h"
#include "ui/shell_fixture.h"
#include "ui/user_actions.h"
#include "widgets/shell_widgets.h"

#include <QAction>

namespace {

class SideBarOnFailedSteps : public ShellTest {
protected:
    // A fresh window over a speed controller, as at the start of a run.
    void Start()
    {
        window.reset();
        backend = std::make_shared<sim::SimBackend>(clock);
        // "config.dat" offers the motor checker and with it the data
        // recorder, a page that only loads files.
        WriteFile(QStringLiteral("config.dat"), kConfigSomeOn);
        WriteLangIni(QStringLiteral("[common]\nlang=0\n[AIRPLANE_ESC]\ndemo=1\ntab=1\nitem=1\ntab1_group=0\n"
                                    "item1_mode=0\nitem1_evalue=A|B\n"));
        ASSERT_TRUE(support::WriteSingleDeviceDatabase(dir.path(), "AIRPLANE_ESC", "HW-A1", "V1.02"));
        esc = &backend->Add(std::make_shared<sim::SimSpeedController>(
            sim::Framing::Link, sim::SimIdentity{"V1.02", "HW-A1", "AIRPLANE_ESC"},
            sim::DefaultEscUsb("/dev/hidraw3")));
        // A speed controller: it answers its own address pair only.
        esc->SetHeads({0xD1});
        esc->SetBlankModes(1);
        MakeWindow();
        window->FormActivate();
    }

    int Shown() const { return window->ListBox1().ItemIndex(); }
    int IndexOf(int entry) const { return window->ListBox1().IndexOf(window->ListBoxItem(entry)); }
    bool PageShown(int page) const { return !window->Page(page)->isHidden(); }

    sim::SimSpeedController* esc = nullptr;
};

TEST_F(SideBarOnFailedSteps, APageOpenedAfterTheFirstFailureStaysWhileTheStepsKeepFailing)
{
    struct Case {
        const char* name;
        // Brings the window to a page other than the first and then to the
        // first failed step; returns the side-bar entry it had open.
        std::function<int()> fail;
        int open; // the entry the user opens after the reset
    };
    const Case cases[] = {
        {"a device of another kind: the motor checker chosen, a speed controller plugged in",
         [&] {
             EXPECT_TRUE(user::Choose(window->MenuItem(QString::fromLatin1(Names::MotorChecker1))));
             EXPECT_TRUE(user::Click(window->ListBoxItem(9)));
             Tick();
             return 9;
         },
         9},
        {"the connection lost: the identified speed controller goes silent",
         [&] {
             Connect();
             EXPECT_TRUE(user::Click(window->ListBoxItem(2)));
             esc->SetSilent(true);
             Tick();
             return 2;
         },
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (HasFatalFailure())
            return;
        const int before = c.fail();
        if (HasFatalFailure())
            return;
        EXPECT_NE(before, 0);
        EXPECT_FALSE(window->State().FConnected);
        EXPECT_EQ(Shown(), 0) << "the first failed step shows the first page";
        EXPECT_TRUE(PageShown(1));

        ASSERT_TRUE(user::Click(window->ListBoxItem(c.open)));
        for (int step = 0; step < 5; ++step) {
            Tick();
            EXPECT_EQ(Shown(), IndexOf(c.open)) << "after failed step " << step + 2;
        }
        EXPECT_TRUE(PageShown(c.open));
        EXPECT_FALSE(window->State().FConnected);
    }
}

} // namespace
