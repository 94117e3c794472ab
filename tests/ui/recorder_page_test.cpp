#include "device_round_trip_fixture.h"

#include "sim/sim_rig.h"
#include "widgets/info_dialog.h"
#include "widgets/shell_widgets.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// A motor checker that records: it acknowledges the recorder request and
// then streams `records` in acknowledged 16-byte blocks, the last one short.
class RecordingDevice : public sim::SimSpeedController {
public:
    RecordingDevice()
        : SimSpeedController(sim::Framing::Link, {"V1.00", "MC-1", "MOTOR_CHECKER"}, sim::DefaultEscUsb("/dev/hidraw3"))
    {
    }
    sim::Bytes records;
    int requests = 0;

protected:
    bool HandleRawReport(const uint8_t* report, size_t length) override
    {
        if (length < 5)
            return false;
        const uint8_t* p = report + 1;
        if (p[1] == 14) {
            ++requests;
            FNext = 0;
            FActive = true;
            ReplyLinkShort(p[0], 2);
            Send(p[0]);
            return true;
        }
        if (!FActive)
            return false;
        if (p[1] == 2 && p[2] == 0xFD) { // acknowledged
            if (FLastSent) {
                FActive = false;
                return true;
            }
            ++FNext;
            Send(p[0]);
            return true;
        }
        if (p[1] == 3 && p[2] == 0xFC) { // asked again
            Send(p[0]);
            return true;
        }
        return false;
    }

private:
    void Send(uint8_t head)
    {
        const std::size_t at = FNext * 16;
        const std::size_t n = at < records.size() ? std::min<std::size_t>(16, records.size() - at) : 0;
        FLastSent = n < 16;
        Reply(sim::LinkBlock(head, 14, static_cast<uint16_t>(FNext), records.data() + std::min(at, records.size()), n));
    }
    std::size_t FNext = 0;
    bool FActive = false;
    bool FLastSent = false;
};

using Table = std::vector<std::vector<QString>>;

class RecorderPage : public ShellTest {
protected:
    void SetUp() override
    {
        infos = std::make_shared<MessageDialogs>();
        dialogs = infos;
        WriteLangIni(QStringLiteral("[common]\nlang=0\neStart1=Start\neStart2=Stop\ncStart1=开始\ncStart2=停止\n"));
        MakeWindow();
        SideBarItem* entry = window->ListBoxItem(9);
        emit entry->Clicked(entry);
    }
    QPushButton* Button(const char* name) const { return window->Control<QPushButton>(QString::fromLatin1(name)); }
    // The form leaves Save and Start disabled; a user of a build that
    // offers them presses them as any other button.
    void Press(const char* name)
    {
        Button(name)->setEnabled(true);
        Button(name)->click();
    }
    void Load(const QString& name)
    {
        dialogs->openName = dir.filePath(name);
        Press("btnLoad");
    }
    Table Cells(const char* grid, int fromRow = 1) const
    {
        const auto* table = window->Control<QTableWidget>(QString::fromLatin1(grid));
        Table cells;
        for (int r = fromRow; r < table->rowCount(); ++r) {
            std::vector<QString> row;
            for (int c = 0; c < table->columnCount(); ++c)
                row.push_back(table->item(r, c) ? table->item(r, c)->text() : QString());
            cells.push_back(row);
        }
        return cells;
    }
    // The summary as shown, each row under the headings minimum, maximum, average.
    Table Summary() const
    {
        Table cells = Cells("StringGrid2", 0);
        for (auto& row : cells)
            row.erase(row.begin()); // the hidden column
        return cells;
    }

    std::shared_ptr<MessageDialogs> infos;
};

const char* const kTwoSamples =
    "[setup]\ncount=3\nrpm1=1000\nvoltage1=12.5\ncurrent1=3\nrpm2=2000\nvoltage2=12\ncurrent2=4\n"
    "rpmavg=1500\nrpmmax=2000\nrpmmin=1000\nvoltageavg=12.25\nvoltagemax=12.5\nvoltagemin=12\n"
    "currentavg=3.5\ncurrentmax=4\ncurrentmin=3\n";

TEST_F(RecorderPage, LoadShowsSamplesAndTheStoredSummary)
{
    WriteFile(QStringLiteral("two.txt"), kTwoSamples);
    Load(QStringLiteral("two.txt"));
    EXPECT_EQ(Cells("StringGrid1"), (Table{{"1", "1000", "12.50", "3.00"}, {"2", "2000", "12.00", "4.00"}}));
    EXPECT_EQ(Summary(), (Table{{"最小值", "最大值", "平均值"},
                                {"1000", "2000", "1500"},
                                {"12", "12.5", "12.25"},
                                {"3", "4", "3.5"}}));
    EXPECT_EQ(window->DataRecorder().Statistics().Count(), 0) << "loading leaves the recording's statistics";
    EXPECT_TRUE(infos->infos.empty());
}

TEST_F(RecorderPage, AFileThatIsNoTextShowsAnEmptyTableAndAnUnreadableOneIsRefused)
{
    WriteFile(QStringLiteral("two.txt"), kTwoSamples);
    Load(QStringLiteral("two.txt"));
    const Table before = Cells("StringGrid1");
    const Table summaryBefore = Summary();
    // A file that cannot be read leaves the page as it was.
    Load(QStringLiteral("missing.txt"));
    EXPECT_EQ(Cells("StringGrid1"), before);
    ASSERT_EQ(infos->infos.size(), 1u);
    EXPECT_EQ(infos->infos[0], QStringLiteral("File Error."));

    // A cancelled dialog does nothing at all.
    dialogs->openName.clear();
    Press("btnLoad");
    EXPECT_EQ(Cells("StringGrid1"), before);
    EXPECT_EQ(infos->infos.size(), 1u);

    WriteFile(QStringLiteral("binary.txt"), QByteArray("[setup]\ncount=9\nrpm1=\xFF\xFE\nrpmavg=7\n"));
    Load(QStringLiteral("binary.txt"));
    EXPECT_EQ(Cells("StringGrid1"), Table{});
    EXPECT_EQ(Summary(), (Table{{"最小值", "最大值", "平均值"}, {"", "", ""}, {"", "", ""}, {"", "", ""}}));
    EXPECT_EQ(infos->infos.size(), 1u) << "no message";
}

TEST_F(RecorderPage, SaveThenLoadGivesTheSamePage)
{
    WriteFile(QStringLiteral("two.txt"), kTwoSamples);
    Load(QStringLiteral("two.txt"));
    const Table samples = Cells("StringGrid1");
    const Table summary = Summary();
    dialogs->saveName = dir.filePath(QStringLiteral("copy.txt"));
    Press("btnSave");
    const QByteArray saved = ReadFile(QStringLiteral("copy.txt"));
    EXPECT_TRUE(saved.startsWith("[setup]\r\ncount=3\r\nrpm1=1000\r\nvoltage1=12.50\r\n")) << saved.constData();

    WriteFile(QStringLiteral("other.txt"), "[setup]\ncount=5\n");
    Load(QStringLiteral("other.txt"));
    ASSERT_EQ(Cells("StringGrid1").size(), 4u);
    Load(QStringLiteral("copy.txt"));
    EXPECT_EQ(Cells("StringGrid1"), samples);
    EXPECT_EQ(Summary(), summary);
}

TEST_F(RecorderPage, RecordingFromTheDeviceFillsTheTable)
{
    auto& device = backend->Add(std::make_shared<RecordingDevice>());
    // 16 samples of 1000 rpm, 12.5 V, 3 A, then 16 of 2000 rpm, 11.75 V,
    // 4.25 A (packed with Python's struct '>iff'): two batches of 192 bytes.
    const sim::Bytes first = sim::FromHex("00 00 03 E8 41 48 00 00 40 40 00 00");
    const sim::Bytes second = sim::FromHex("00 00 07 D0 41 3C 00 00 40 88 00 00");
    for (int i = 0; i < 32; ++i)
        device.records.insert(device.records.end(), (i < 16 ? first : second).begin(), (i < 16 ? first : second).end());
    window->MenuItem(QStringLiteral("MotorChecker1"))->trigger();
    window->Discovery().HidCtlDeviceArrival();
    // The stream runs while a device operation holds the link busy.
    window->State().FBusy = true;

    Press("btnStart"); // the form's caption is not the first text: it only becomes it
    EXPECT_EQ(device.requests, 0);
    // A click during the recording only puts the first caption back.
    QString captionDuring, captionAfterClick;
    device.AtRequest(5, [&] {
        captionDuring = Button("btnStart")->text();
        Button("btnStart")->click();
        captionAfterClick = Button("btnStart")->text();
    });
    Press("btnStart");
    EXPECT_EQ(captionDuring, QStringLiteral("Stop"));
    EXPECT_EQ(captionAfterClick, QStringLiteral("Start"));
    EXPECT_EQ(device.requests, 1);
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
    EXPECT_EQ(Button("btnStart")->text(), QStringLiteral("Start"));

    const Table recorded = Cells("StringGrid1");
    ASSERT_EQ(recorded.size(), 32u);
    EXPECT_EQ(recorded[0], (std::vector<QString>{"1", "1000", "12.50", "3.00"}));
    EXPECT_EQ(recorded[31], (std::vector<QString>{"32", "2000", "11.75", "4.25"}));
    EXPECT_EQ(Summary()[1], (std::vector<QString>{"1000", "2000", "1500"}));
    EXPECT_EQ(Summary()[2], (std::vector<QString>{"11.75", "12.50", "12.13"}));
    EXPECT_EQ(Summary()[3], (std::vector<QString>{"3.00", "4.25", "3.63"}));

    // The same samples from a file give the same table.
    QString text = QStringLiteral("[setup]\ncount=33\n");
    for (int r = 1; r <= 32; ++r)
        text += r <= 16 ? QStringLiteral("rpm%1=1000\nvoltage%1=12.5\ncurrent%1=3\n").arg(r)
                        : QStringLiteral("rpm%1=2000\nvoltage%1=11.75\ncurrent%1=4.25\n").arg(r);
    WriteFile(QStringLiteral("same.txt"), text.toUtf8());
    Load(QStringLiteral("same.txt"));
    EXPECT_EQ(Cells("StringGrid1"), recorded);
}

TEST_F(RecorderPage, StartWithoutABusyLinkEndsAtOnceWithAnEmptiedTable)
{
    WriteFile(QStringLiteral("two.txt"), kTwoSamples);
    Load(QStringLiteral("two.txt"));
    // A caption other than the first text (here the form's own) is only put back.
    Press("btnStart");
    EXPECT_EQ(Button("btnStart")->text(), QStringLiteral("Start"));
    EXPECT_EQ(Cells("StringGrid1").size(), 2u);
    Press("btnStart");
    EXPECT_EQ(Cells("StringGrid1"), (Table{{"", "", "", ""}}));
    EXPECT_EQ(Button("btnStart")->text(), QStringLiteral("Start"));
}

} // namespace
