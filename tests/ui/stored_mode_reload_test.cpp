// Choosing a stored mode in cbMode reads that mode from the simulated device
// and shows it; a reload that fails leaves everything as it was.
#include "device_round_trip_fixture.h"
#include "user_actions.h"

#include "core/control_names.h"
#include "core/device_family.h"
#include "widgets/parameter_controls.h"
#include "widgets/progress_dialog.h"

#include <QLineEdit>
#include <QProgressBar>
#include <cstring>

namespace {

// The sample models with stored modes, in both framings.
std::vector<SampleModel> ModelsWithStoredModes()
{
    std::vector<SampleModel> models;
    for (const SampleModel& m : ShippedSampleModels())
        for (const char* section : {"CAR_ESC TRELQUIST_456", "Velmor ESC", "BOAT_ESC QX4A-KZ"})
            if (std::strcmp(m.section, section) == 0)
                models.push_back(m);
    return models;
}

class StoredModeReloadTest : public DeviceRoundTripTest {
protected:
    // Gives stored mode 1 another entry in the first list item, so the
    // pages tell the two modes apart; returns that item.
    support::PosedItem DistinguishModeOne()
    {
        for (const support::PosedItem& p : pose->Items()) {
            if (p.entries < 2)
                continue;
            sim::PutItem(esc->MutableStoredMode(1), esc->Layout(), p.item,
                         pose->EntryByte(p.item, (p.selectedEntry + 1) % p.entries), p.def, p.max);
            return p;
        }
        ADD_FAILURE() << "the model has no list to tell the modes apart";
        return {};
    }

    ListCombo& Modes() const { return *window->Control<ListCombo>(QString::fromLatin1(Names::cbMode)); }
    int Shown(int item) const { return window->Control<ListCombo>(QStringLiteral("cbItem%1").arg(item))->currentIndex(); }
    QString ModeName() const { return window->Control<QLineEdit>(QStringLiteral("eName"))->text().trimmed(); }

    // The stored mode as a user picks it.
    void ChooseMode(int entry) { ASSERT_TRUE(user::Choose(&Modes(), entry)); }
};

TEST_P(StoredModeReloadTest, ChosenModeIsReadAndShown)
{
    const SampleModel& m = GetParam();
    AddPosingDevice(m);
    const support::PosedItem item = DistinguishModeOne();
    MakeWindow();
    Connect();
    ASSERT_EQ(Modes().count(), pose->ModeCount());
    ASSERT_GE(Modes().count(), 2);
    ASSERT_EQ(Shown(item.item), item.selectedEntry);
    const int reads = esc->SettingsReads();

    // The progress window of the reload, as it stands once the read has begun.
    int progressMaximum = -1;
    esc->AtRequest(2, [&] {
        if (TfrmProgress* progress = window->ProgressForm())
            progressMaximum = progress->ProgressBar1()->maximum();
    });
    ChooseMode(1);

    EXPECT_EQ(esc->SettingsReads(), reads + 1);
    if (m.framing == sim::Framing::Link) {
        EXPECT_EQ(esc->LastReadMode(), 1) << "the read asks for the chosen mode";
        EXPECT_EQ(esc->ModeSets(), 0);
        EXPECT_EQ(progressMaximum, IsCarLayoutHardware(m.identity.hardware) ? 736 : 240);
    } else {
        EXPECT_EQ(esc->ModeSets(), 1) << "the chosen mode becomes the active one first";
        EXPECT_EQ(esc->ActiveMode(), 1);
        EXPECT_EQ(progressMaximum, 4000);
    }
    EXPECT_EQ(Modes().currentIndex(), 1);
    EXPECT_EQ(ModeName(), QStringLiteral("MODE 2"));
    EXPECT_EQ(Shown(item.item), (item.selectedEntry + 1) % item.entries);
    EXPECT_EQ(window->State().FDeviceBuffer[static_cast<std::size_t>(esc->Layout().writeOffset)], 1);
    EXPECT_FALSE(window->State().FBusy);
    EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
    ExpectOperationOver();

    // And back: mode 1 again.
    ChooseMode(0);
    EXPECT_EQ(Shown(item.item), item.selectedEntry);
    EXPECT_EQ(ModeName(), QStringLiteral("MODE 1"));
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

TEST_P(StoredModeReloadTest, DeviceFallingSilentLeavesPagesAndImageAsTheyWere)
{
    AddPosingDevice(GetParam());
    const support::PosedItem item = DistinguishModeOne();
    MakeWindow();
    Connect();
    const auto image = window->State().FDeviceBuffer;
    int modeChanges = 0;
    QObject::connect(&Modes(), &ListCombo::ItemChanged, [&](ListCombo*) { ++modeChanges; });

    // The device answers the start of the reload and then no more, within
    // the transfer of the settings.
    esc->AtRequest(5, [this] { esc->SetSilent(true); });
    ChooseMode(1);

    EXPECT_GT(esc->ReportsReceived(), 5);
    EXPECT_EQ(window->State().FDeviceBuffer, image);
    EXPECT_EQ(Shown(item.item), item.selectedEntry);
    EXPECT_EQ(ModeName(), QStringLiteral("MODE 1"));
    EXPECT_EQ(Modes().currentIndex(), 0) << "back on the mode the pages show";
    EXPECT_EQ(modeChanges, 1) << "put back without running the handler again";
    EXPECT_FALSE(window->State().FBusy);
    EXPECT_TRUE(messages->infos.empty()) << "a failed reload says nothing";
    EXPECT_TRUE(messages->errors.empty());
    ExpectOperationOver();
}

INSTANTIATE_TEST_SUITE_P(SampleModels, StoredModeReloadTest, ::testing::ValuesIn(ModelsWithStoredModes()),
                         [](const ::testing::TestParamInfo<SampleModel>& info) { return TestName(info.param); });

// Without a device a new choice only changes the list.
class StoredModeWithoutDeviceTest : public SampleDeviceTest {};

TEST_F(StoredModeWithoutDeviceTest, ChoiceChangesOnlyTheList)
{
    MakeWindow();
    window->MenuItem(QStringLiteral("Demo1"))->setChecked(true);
    window->Pages().LoadDefinitions(QStringLiteral("Velmor ESC"));
    window->Pages().BuildParameterPages();
    auto* modes = window->Control<ListCombo>(QString::fromLatin1(Names::cbMode));
    ASSERT_NE(modes, nullptr);
    modes->setCurrentIndex(1);
    emit modes->activated(1);
    EXPECT_EQ(modes->currentIndex(), 1);
    EXPECT_EQ(window->ProgressForm(), nullptr);
    EXPECT_TRUE(backend->GetTranscript().Text().empty());
    EXPECT_FALSE(window->State().FBusy);
}

} // namespace
