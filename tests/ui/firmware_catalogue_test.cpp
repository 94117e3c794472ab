// The firmware catalogue on the window: after identification the device
// page shows the device, the versions of its current batch and the database
// version, and the catalogue decides which buttons may be pressed.
#include "firmware_fixture.h"

#include "support/model_database_builder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <map>

namespace {

// What the sample databases list for each sample model's hardware and
// firmware.
const std::map<std::pair<std::string, std::string>, QStringList>& ExpectedCatalogues()
{
    static const std::map<std::pair<std::string, std::string>, QStringList> lists = {
        {{"SKY-40A", "V2.10"}, {"V2.20 (Beta)", "V2.10", "V2.00"}},
        {{"TRELQUIST_456", "V3.01"}, {"V3.10", "V3.01", "V3.00"}},
        {{"TRELQUIST_456", "V4.00"}, {"V4.10", "V4.00"}},
        {{"TRELQUIST_456", "V5.00"}, {"V5.10", "V5.00"}},
        {{"KES-80HV", "V1.20"}, {"V1.30", "V1.20"}},
        {{"SWIFT-60", "V1.02"}, {"V1.50", "V1.05", "V1.02"}},
        {{"QX4A-KZ", "V1.05"}, {"V1.10", "V1.05"}},
    };
    return lists;
}

class FirmwareCatalogueTest : public FirmwareWindowBase, public ::testing::WithParamInterface<SampleModel> {};

TEST_P(FirmwareCatalogueTest, EverySampleModelSeesItsCatalogue)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    Connect();

    EXPECT_EQ(BoxText(Names::eController).toStdString(), m.identity.controller);
    EXPECT_EQ(BoxText(Names::eHardware).toStdString(), m.identity.hardware);
    EXPECT_EQ(BoxText(Names::eFirmware).toStdString(), m.identity.firmware);
    EXPECT_EQ(Entries(), ExpectedCatalogues().at({m.identity.hardware, m.identity.firmware}));
    EXPECT_EQ(Get<QComboBox>(Names::cbFirmware)->currentIndex(), 0);
    for (const char* name : {Names::eController, Names::eHardware, Names::eFirmware, Names::cbFirmware, Names::btnUpgrade})
        EXPECT_TRUE(Enabled(name)) << name;
    const bool airplane = m.identity.controller.rfind("AIRPLANE", 0) == 0;
    EXPECT_EQ(Get<QLabel>(Names::lVersion)->text(),
              w.LangText("Version", "") + (airplane ? " 2024.03.18" : " 2024.05.02"));
    EXPECT_EQ(w.State().FDatabasePath, dir.filePath(airplane ? "AIRPLANE_settings.db3" : "CAR_settings.db3"));
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kGreen));
    // The busy lamp shows the settings were read for a device the database knows.
    EXPECT_EQ(Lamp2(), QLatin1String(m.settingsDevice ? Lamp::kGreen : Lamp::kDark));
    EXPECT_EQ(Enabled(Names::btnUpdate), m.settingsDevice);
    EXPECT_EQ(Enabled(Names::btnDefault), m.settingsDevice);
    // Every hidden "A" is remembered for the upgrade.
    for (const QString& entry : Entries()) {
        if (!entry.contains("Beta")) {
            EXPECT_EQ(w.Catalogue().StrippedVersions().contains(entry),
                      support::FindSampleFirmware(m.identity.hardware, entry.toLatin1() + "A") != nullptr)
                << entry.toStdString();
        }
    }
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, FirmwareCatalogueTest, ::testing::ValuesIn(ShippedSampleModels()),
                         [](const ::testing::TestParamInfo<SampleModel>& info) { return TestName(info.param); });

// The connect button offers "Write ESC" and the factory button; the
// catalogue of the identification that follows switches them by its rule
// (a known device whose settings were read, with pages), off as well as on,
// except for a device whose settings are not read at identification, which
// keeps the offer.
using SettingsButtonsTest = FirmwareWindowBase;

TEST_F(SettingsButtonsTest, TheCatalogueDecidesThemAfterTheConnectButtonOfferedThem)
{
    const struct {
        const char* note;
        int model;      // of ShippedSampleModels()
        bool deaf;      // the device never answers a settings read
        bool offered;
    } cases[] = {
        {"settings read", 2, false, true},
        // Pages without settings since the third failed read.
        {"settings never read", 2, true, false},
        {"settings not read at identification", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const SampleModel& m = ShippedSampleModels()[static_cast<std::size_t>(c.model)];
        ASSERT_EQ(m.settingsDevice, c.model != 0);
        backend = std::make_shared<sim::SimBackend>(clock);
        AddPosingDevice<SettingsDeafEsc>(m).deaf = c.deaf;
        TfrmInterface& w = MakeWindow();
        w.Discovery().HidCtlDeviceArrival();
        for (int tick = 0; tick < 4 && !w.State().FConnected; ++tick)
            Tick();
        ASSERT_TRUE(w.State().FConnected);
        ASSERT_TRUE(Reconnect()); // off and on: both buttons offered
        ASSERT_TRUE(Enabled(Names::btnUpdate));
        Tick(); // identified anew
        ASSERT_TRUE(w.State().FConnected);
        ASSERT_TRUE(WindowEnabled());
        EXPECT_EQ(w.State().FSettingsValid, m.settingsDevice && !c.deaf);
        EXPECT_EQ(Enabled(Names::btnUpdate), c.offered);
        EXPECT_EQ(Enabled(Names::btnDefault), c.offered);
        window.reset();
    }
}

// Without a database that can be read (none at all, a file that is no
// database, a database without its firmware table) the device is shown, and
// nothing the catalogue would offer is: no list, no upgrade, no settings
// buttons.
class FirmwareCatalogueWithoutDatabase : public FirmwareWindowBase, public ::testing::WithParamInterface<int> {};

TEST_P(FirmwareCatalogueWithoutDatabase, ShowsTheIdentityAlone)
{
    QDir folder(dir.path());
    for (const QString& name : folder.entryList({"*_settings.db3"}))
        ASSERT_TRUE(folder.remove(name));
    if (GetParam() == 1) // not a database, first in order
        WriteFile("AAA_settings.db3", "this is no database");
    if (GetParam() == 2) { // the family's database lacks its software table
        support::ModelDatabaseBuilder db;
        db.SetDatabaseVersion("7");
        db.AddFamily("CAR_ESC");
        db.OmitTable("software");
        ASSERT_TRUE(db.Write(dir.filePath("CAR_settings.db3")));
    }
    const SampleModel& m = ShippedSampleModels()[1]; // the car model, a settings device
    AddPosingDevice(m);
    TfrmInterface& w = MakeWindow();
    Connect();

    EXPECT_EQ(BoxText(Names::eController), "CAR_ESC");
    EXPECT_EQ(BoxText(Names::eHardware), "TRELQUIST_456");
    EXPECT_EQ(BoxText(Names::eFirmware), "V3.01");
    EXPECT_TRUE(Entries().isEmpty());
    for (const char* name : {Names::btnUpgrade, Names::btnUpdate, Names::btnDefault})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(Get<QLabel>(Names::lVersion)->text(), GetParam() == 2 ? w.LangText("Version", "") + " 7" : QString());
    EXPECT_TRUE(w.State().FSettingsValid);
    EXPECT_TRUE(messages->errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, FirmwareCatalogueWithoutDatabase, ::testing::Values(0, 1, 2));

// The catalogue's display rules by device type and identity, on a window
// whose identity is set directly, over a database of those devices.
class CatalogueDisplayTest : public FirmwareWindowBase {
protected:
    void SetUp() override
    {
        FirmwareWindowBase::SetUp();
        // Its own database is the only one: the sample databases know some
        // of these families too.
        QDir folder(dir.path());
        for (const QString& name : folder.entryList({"*_settings.db3"}))
            ASSERT_TRUE(folder.remove(name));
        support::ModelDatabaseBuilder db;
        db.SetDatabaseVersion("2021-04-29");
        for (const char* family : {"PROGRAMECARD", "QX_RELAYBOX_V1", "KD_FOC_ESC_V5", "K.NET2"}) {
            for (const char* hardware : {"QXRHarLINKV1.0", "QX6180V1.00456NB"}) {
                db.AddFirmware(family, hardware, "V1.0A", "p");
                db.AddFirmware(family, hardware, "V1.1A", "p");
            }
        }
        ASSERT_TRUE(db.Write(dir.filePath("TEST_settings.db3")));
        // The dated database version below is shown month first in English.
        QString batches;
        for (const char* family : {"PROGRAMECARD", "QX_RELAYBOX_V1", "KD_FOC_ESC_V5", "K.NET2"})
            for (const char* hardware : {"QXRHarLINKV1.0", "QX6180V1.00456NB"})
                batches += QStringLiteral("[%1 %2]\nbatch=1\nversionnum1=2\nversion1_1=V1.0A\nversion1_2=V1.1A\n")
                               .arg(family, hardware);
        WriteFile("TEST_version_control.ini", batches.toUtf8());
        MakeWindow();
        if (window->IsChinese())
            window->MenuItem(Names::English1)->trigger();
    }
    void Show(const char* controller, const char* hardware, const char* firmware, const char* extra = "")
    {
        AppState& s = window->State();
        s.FController = controller;
        s.FHardware = hardware;
        s.FFirmware = firmware;
        s.FExtraInfo = extra;
        window->Catalogue().SelectSettingsDatabase();
        window->Catalogue().LoadFirmwareCatalogue();
    }
    void Check(const char* item) { window->MenuItem(QString::fromLatin1(item))->setChecked(true); }
};

TEST_F(CatalogueDisplayTest, TheLcdProgramBoxShowsItsCaptionAndTheDevicePage)
{
    Check(Names::LCDProgramCard1);
    Show("PROGRAMECARD", "QXRHarLINKV1.0", "V1.0A");
    EXPECT_EQ(BoxText(Names::eController), window->MenuItem(Names::LCDProgramCard1)->text());
    EXPECT_EQ(BoxText(Names::eHardware), "QX310 V1.0");
    EXPECT_EQ(BoxText(Names::eFirmware), "V1.0");
    EXPECT_EQ(Entries(), (QStringList{"V1.1", "V1.0"}));
    EXPECT_FALSE(window->Page(8)->isHidden());
    // A dated database shows the local version file's date, month first in English.
    EXPECT_EQ(Get<QLabel>(Names::lVersion)->text(), window->LangText("Version", "") + " -");
    window->State().FLocalDatabaseVersion = "2021-04-29";
    window->Catalogue().SelectSettingsDatabase();
    EXPECT_EQ(Get<QLabel>(Names::lVersion)->text(), window->LangText("Version", "") + " 04-29-2021");
}

TEST_F(CatalogueDisplayTest, TheChannelViewFillsTheChannelPage)
{
    Check(Names::RELAYBOX2);
    Show("KD_FOC_ESC_V5", "QXRHarLINKV1.0", "V1.1A", "V5.2.1_c");
    EXPECT_EQ(BoxText(Names::tbController), "KD_FOC_ESC_V5");
    EXPECT_EQ(BoxText(Names::tbHardware), "QXRHarLINKV1.0");
    EXPECT_EQ(BoxText(Names::tbFirmware), "V5.2.1_c"); // the clean extra version text
    EXPECT_EQ(Entries(Names::scbFirmware), (QStringList{"V1.1", "V1.0"}));
    EXPECT_TRUE(Entries(Names::cbFirmware).isEmpty());
    EXPECT_EQ(BoxText(Names::eController), "");
    EXPECT_TRUE(Enabled(Names::btnUpgrade2));
    EXPECT_FALSE(window->Page(12)->isHidden()); // the channel firmware page
    // The box itself is never flashed from its channel page.
    Show("QX_RELAYBOX_V1", "QXRHarLINKV1.0", "V1.1A", "V1 bad");
    EXPECT_EQ(Entries(Names::scbFirmware), (QStringList{"V1.1", "V1.0"}));
    EXPECT_EQ(BoxText(Names::tbFirmware), "V1.1");
    EXPECT_FALSE(Enabled(Names::btnUpgrade2));
}

TEST_F(CatalogueDisplayTest, TheBoxSettingsModeShowsItsPageAndNoIdentity)
{
    Check(Names::RELAYBOX5);
    Show("QX_RELAYBOX_V1", "QXRHarLINKV1.0", "V1.0A");
    EXPECT_EQ(BoxText(Names::eController), "");
    EXPECT_EQ(Entries(), (QStringList{"V1.1", "V1.0"}));
    EXPECT_FALSE(window->Page(13)->isHidden()); // the channel settings page
}

TEST_F(CatalogueDisplayTest, TheAdapterIsShownByItsOwnName)
{
    Show("K.NET2", "QX6180V1.00456NB", "V1.0A");
    EXPECT_EQ(BoxText(Names::eController), "K.NET2 Adapter");
    EXPECT_EQ(BoxText(Names::eHardware), "VMR6180V1.00456NB");
    EXPECT_FALSE(window->Page(1)->isHidden()); // the page stays
}

// A database that no longer holds the family keeps being used, and shows
// that it knows nothing of the device; without one only the identity shows.
TEST_F(CatalogueDisplayTest, AnotherFamilysDatabaseFindsNothing)
{
    Show("K.NET2", "QXRHarLINKV1.0", "V1.0A");
    ASSERT_EQ(Entries().size(), 2);
    Show("UNKNOWN_ESC", "QXRHarLINKV1.0", "V1.0A");
    EXPECT_EQ(window->State().FDatabasePath, dir.filePath("TEST_settings.db3"));
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kDark));
    EXPECT_EQ(Lamp2(), QLatin1String(Lamp::kDark));
    for (const char* name : {Names::eController, Names::eHardware, Names::eFirmware, Names::cbFirmware, Names::btnUpgrade})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(BoxText(Names::eController), "UNKNOWN_ESC");
}

TEST_F(CatalogueDisplayTest, FirmwareInNoBatchListsNothing)
{
    Show("K.NET2", "QXRHarLINKV1.0", "V0.9A");
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_FALSE(Enabled(Names::btnUpgrade));
    EXPECT_TRUE(Enabled(Names::eController));
    EXPECT_EQ(Lamp1(), QLatin1String(Lamp::kGreen));
}

} // namespace
