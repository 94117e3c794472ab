// The database-update dialog while a device is connected: losing the device
// brings its Install button back.
#include "firmware/ui/online_update.h"
#include "firmware/ui/tfrm_update.h"
#include "ui/device_round_trip_fixture.h"
#include "ui/web_fixture.h"

namespace {

// Runs the update dialog against a sample device wired up by the base fixture, with dialogs
// answered by script and a local web server acting as the update server.
class UpdateWithDeviceTest : public SampleDeviceTest {
protected:
    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        // The base fixture's dialogs now share the scripted object, so the window's modal dialogs
        // reach its onModal.
        dialogs = scripted;
        QString ini = QString::fromUtf8(ReadFile(QStringLiteral("lang.ini")));
        // The server setting goes just after the [common] header, so it is read as part of that
        // section.
        ini.replace(QStringLiteral("[common]\n"), QStringLiteral("[common]\n") + web.ServerSetting());
        WriteLangIni(ini);
    }
    // The window is destroyed first, while this fixture's dialog script and web rig still exist.
    ~UpdateWithDeviceTest() override { window.reset(); }

    TfrmInterface& OpenWindow()
    {
        window = MakeWebWindow(web.Options(dir.path(), waiter, dialogs, backend));
        return *window;
    }

    std::shared_ptr<ScriptedDialogs> scripted = std::make_shared<ScriptedDialogs>();
    WebRig web{clock};
};

TEST_F(UpdateWithDeviceTest, ALostDeviceEnablesInstallAgain)
{
    // The third shipped sample model poses as the connected device.
    AddPosingDevice(ShippedSampleModels()[2]);
    web.server.Route(QStringLiteral("/software/version_control.xml"),
                     {200, "<v><Software><Version>1</Version></Software><Database><Version>9</Version><ReadmeEn/>"
                           "<Url>" + web.server.Url(QStringLiteral("/db.zip")).toString().toUtf8() +
                               "</Url></Database></v>"});
    // No size for the archive: Install starts disabled.
    web.server.Route(QStringLiteral("/db.zip"), {200, "zip", support::HttpRoute::Send::NoContentLength});
    TfrmInterface& w = OpenWindow();
    Connect();
    // Connect reports its problems as fatal failures, and going on without a device would test
    // nothing.
    if (HasFatalFailure())
        return;
    bool offAtFirst = false, onAfterLoss = false;
    scripted->onModal = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmUpdate&>(shown);
        // Read before the unplug: the archive's missing size must leave Install off.
        offAtFirst = !dialog.btnInstall()->isEnabled();
        backend->Unplug(kPath);
        // Ticks at most eight times until the window notices the loss, then once more so the
        // dialog can react to it.
        for (int tick = 0; tick < 8 && w.State().FConnected; ++tick)
            Tick();
        Tick();
        onAfterLoss = dialog.btnInstall()->isEnabled();
        // Cancel closes the modal dialog, which lets the menu choice return.
        ASSERT_TRUE(user::Press(dialog.btnCancel()));
    };
    ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("DBUpdate"))));
    EXPECT_TRUE(offAtFirst);
    EXPECT_FALSE(w.State().FConnected);
    EXPECT_TRUE(onAfterLoss);
}

} // namespace
