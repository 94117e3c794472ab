// An identified device whose model definition cannot be built into pages:
// the error reaches the error box and the window stays usable.
#include "device_round_trip_fixture.h"

#include "core/control_names.h"
#include "link/device_link.h"

#include <QFile>

namespace {

class IdentificationErrorsTest : public SampleDeviceTest {};

TEST_F(IdentificationErrorsTest, BrokenGroupListEndsThePageBuildAndLeavesTheWindowUsable)
{
    const SampleModel& m = ShippedSampleModels()[3];
    ASSERT_EQ(std::string(m.section), "AIRPLANE_ESC");
    AddPosingDevice(m);
    // The second page's group list holds an entry that is no item number.
    QFile file(dir.filePath(QStringLiteral("lang.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray section = "[AIRPLANE_ESC]";
    const qsizetype at = text.indexOf("tab2_group=4,5,6", text.indexOf(section));
    ASSERT_GE(at, 0);
    text.replace(at, qsizetype(sizeof("tab2_group=4,5,6") - 1), "tab2_group=4,x,6");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    TfrmInterface& w = MakeWindow();
    w.Discovery().HidCtlDeviceArrival();
    for (int tick = 0; tick < 4 && dialogs->errors.empty(); ++tick)
        Tick();
    ASSERT_EQ(dialogs->errors.size(), 1u);
    EXPECT_EQ(dialogs->errors[0], QStringLiteral("'x' is not a valid integer value"));
    // The first page and the second page up to the entry are built.
    EXPECT_NE(w.Control<QWidget>(QStringLiteral("cbItem0")), nullptr);
    EXPECT_NE(w.Control<QWidget>(QStringLiteral("lItem4")), nullptr);
    EXPECT_EQ(w.Control<QWidget>(QStringLiteral("lItem6")), nullptr);
    EXPECT_TRUE(WindowEnabled());
    EXPECT_FALSE(w.State().FBusy);
    EXPECT_FALSE(w.State().FPolling);
    EXPECT_FALSE(w.Link().InConversation());
    ExpectOperationOver();
    // The next tick is an ordinary heartbeat of the identified device.
    const int infoReads = esc->InfoReads();
    Tick();
    EXPECT_TRUE(w.State().FConnected);
    EXPECT_EQ(esc->InfoReads(), infoReads);
    EXPECT_EQ(dialogs->errors.size(), 1u);
}

} // namespace
