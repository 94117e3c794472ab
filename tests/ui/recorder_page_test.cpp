#include "device_round_trip_fixture.h"
#include "user_actions.h"

#include "sim/sim_rig.h"
#include "support/shipped_data.h"
#include "tools/recorder_data.h"
#include "tools/recorder_rows.h"
#include "tools/ui/recorder_table_model.h"
#include "widgets/info_dialog.h"
#include "widgets/shell_widgets.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <bit>
#include <charconv>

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

// The 12 bytes of a recorder record: big-endian rpm, voltage, current.
void AppendRecord(sim::Bytes& records, const SAMPLE& s)
{
    const uint32_t words[] = {static_cast<uint32_t>(s.rpm), std::bit_cast<uint32_t>(s.voltage), std::bit_cast<uint32_t>(s.current)};
    for (const uint32_t w : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            records.push_back(static_cast<uint8_t>(w >> shift));
}

// A recorder file of `samples` rows as the Save button writes it, row r
// holding 3r rpm, 10 V and r % 500 hundredths, and r % 4001 hundredths of
// an ampere; written straight into one buffer, as a million rows are many.
QByteArray RecorderFileOf(int samples)
{
    QByteArray text = "[setup]\r\ncount=" + QByteArray::number(samples + 1) + "\r\n";
    text.reserve(text.size() + qsizetype{samples} * 64);
    char number[16], value[16];
    const auto append = [&](const char* key, int r, const char* valueEnd) {
        text.append(key)
            .append(number, std::to_chars(number, number + sizeof number, r).ptr - number)
            .append('=')
            .append(value, valueEnd - value)
            .append("\r\n");
    };
    for (int r = 1; r <= samples; ++r) {
        append("rpm", r, std::to_chars(value, value + sizeof value, int64_t{3} * r).ptr);
        append("voltage", r, WriteHundredths(1000 + r % 500, value));
        append("current", r, WriteHundredths(r % 4001, value));
    }
    return text;
}

class RecorderPage : public ShellTest {
protected:
    void SetUp() override
    {
        infos = std::make_shared<MessageDialogs>();
        dialogs = infos;
        WriteLangIni(QStringLiteral("[common]\nlang=0\neStart1=Start\neStart2=Stop\ncStart1=开始\ncStart2=停止\n"));
        OpenPage();
    }
    void OpenPage()
    {
        MakeWindow();
        SideBarItem* entry = window->ListBoxItem(9);
        emit entry->Clicked(entry);
    }
    // A motor checker on the link, ready to record; the stream runs while
    // a device operation holds the link busy.
    RecordingDevice& ConnectRecorder()
    {
        auto& device = backend->Add(std::make_shared<RecordingDevice>());
        window->MenuItem(QStringLiteral("MotorChecker1"))->trigger();
        window->Discovery().HidCtlDeviceArrival();
        window->State().FBusy = true;
        return device;
    }
    // A recording started as the user does; the form's caption is not the
    // first text, so the first press only makes it that.
    void Record()
    {
        if (Button("btnStart")->text() != QStringLiteral("Start"))
            Press("btnStart");
        Press("btnStart");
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
    // The cells as the page's view reads them.
    Table Cells(const char* grid) const
    {
        const QAbstractItemModel* table = window->Control<QTableView>(QString::fromLatin1(grid))->model();
        Table cells;
        for (int r = 0; r < table->rowCount(); ++r) {
            std::vector<QString> row;
            for (int c = 0; c < table->columnCount(); ++c)
                row.push_back(table->index(r, c).data().toString());
            cells.push_back(row);
        }
        return cells;
    }
    QTableView* Samples() const { return window->Control<QTableView>(QStringLiteral("StringGrid1")); }
    int SampleRows() const { return Samples()->model()->rowCount(); }
    // A row of the sample table by its place in the view (0 the top one).
    std::vector<QString> Row(int row) const
    {
        const QAbstractItemModel* table = Samples()->model();
        std::vector<QString> cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells.push_back(table->index(row, c).data().toString());
        return cells;
    }
    // The heads of the sample table, as its header shows them.
    std::vector<QString> Heads() const
    {
        const QHeaderView* header = Samples()->horizontalHeader();
        std::vector<QString> heads;
        for (int c = 0; c < header->count(); ++c)
            heads.push_back(header->model()->headerData(c, Qt::Horizontal).toString());
        return heads;
    }
    // The summary as shown, each row under the headings minimum, maximum, average.
    Table Summary() const
    {
        Table cells = Cells("StringGrid2");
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

// The form's 100 rows: the heads in the header over 99 empty rows.
TEST_F(RecorderPage, TheFormsTableShowsItsHeadsOverNinetyNineEmptyRows)
{
    EXPECT_FALSE(Samples()->horizontalHeader()->isHidden());
    EXPECT_EQ(Heads(), (std::vector<QString>{"", "转速", "电压", "电流"}));
    EXPECT_EQ(Cells("StringGrid1"), Table(99, std::vector<QString>(4)));
}

// The heads are the header, not a row: at the end of a million samples, as
// Ctrl+End takes the user there, they are still above the columns, the last
// row shown is the last sample under its number, and the top row at Ctrl+Home
// is the first sample.
TEST_F(RecorderPage, TheHeadsStayAboveTheColumnsAtTheEndOfAMillionSamples)
{
    constexpr int kSamples = 1'000'000;
    WriteFile(QStringLiteral("million.txt"), RecorderFileOf(kSamples));
    window->resize(1024, 768);
    window->show();
    // The window's first activation shows its start page; then the user
    // picks the motor checker, its recorder page and the table's tab.
    SettleEvents();
    window->MenuItem(QStringLiteral("MotorChecker1"))->trigger(); // hidden by this test's configuration
    SettleEvents();
    ASSERT_TRUE(user::Click(window->ListBoxItem(9)));
    window->Control<QTabWidget>(QStringLiteral("TabControl1"))->setCurrentIndex(0);
    Load(QStringLiteral("million.txt"));
    ASSERT_EQ(SampleRows(), kSamples);
    QTableView* table = Samples();
    ASSERT_TRUE(user::Reachable(table));
    const auto press = [&](Qt::Key key) {
        table->setFocus();
        QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier);
        QCoreApplication::sendEvent(table, &down);
        SettleEvents();
    };
    const auto rowShown = [&](int row) {
        const QModelIndex cell = table->model()->index(row, 0);
        return table->viewport()->rect().contains(table->visualRect(cell));
    };
    const QHeaderView* header = table->horizontalHeader();
    const auto headerShown = [&] {
        return header->isVisible() && header->height() > 0 && header->geometry().bottom() < table->viewport()->geometry().top();
    };

    press(Qt::Key_End);
    EXPECT_EQ(table->currentIndex().row(), kSamples - 1);
    EXPECT_TRUE(rowShown(kSamples - 1));
    EXPECT_EQ(Row(kSamples - 1), (std::vector<QString>{"1000000", "3000000", "10.00", "37.51"}));
    EXPECT_TRUE(headerShown());
    EXPECT_EQ(header->height(), table->rowHeight(kSamples - 1)) << "a fixed row as high as the others";
    EXPECT_EQ(Heads(), (std::vector<QString>{"", "转速", "电压", "电流"}));

    press(Qt::Key_Home);
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(table->indexAt(QPoint(0, 0)).row(), 0) << "the top row shown";
    EXPECT_EQ(Row(0), (std::vector<QString>{"1", "3", "10.01", "0.01"}));
    EXPECT_TRUE(headerShown());
}

// A recording longer than 65,536 samples keeps every one: in the table, in
// the summary and in the file saved, which loads back as the same table.
TEST_F(RecorderPage, ALongRecordingKeepsEverySample)
{
    auto& device = ConnectRecorder();
    constexpr int kSamples = 65'600;
    std::vector<SAMPLE> samples;
    for (int i = 0; i < kSamples; ++i)
        samples.push_back({1000 + i % 3001, 10.0f + static_cast<float>(i % 97) / 8, static_cast<float>(i % 41) / 4});
    // The last sample is the largest, so a table that dropped it shows
    // another maximum.
    samples.back().rpm = 99'999;
    RecorderStatistics expected;
    for (const SAMPLE& s : samples) {
        AppendRecord(device.records, s);
        expected.Add(s);
    }
    Record();
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
    ASSERT_EQ(SampleRows(), kSamples);
    const Table recorded = Cells("StringGrid1");
    for (int r : {1, 65'535, 65'536, kSamples}) {
        const SampleTexts t = TextsOf(samples[static_cast<std::size_t>(r - 1)]);
        EXPECT_EQ(recorded[static_cast<std::size_t>(r - 1)], (std::vector<QString>{QString::number(r), t.rpm, t.voltage, t.current})) << r;
    }
    const SummaryTexts stats = expected.Texts();
    for (int q = 0; q < kQuantities; ++q)
        EXPECT_EQ(Summary()[static_cast<std::size_t>(q + 1)], (std::vector<QString>{stats[q][2], stats[q][1], stats[q][0]})) << q;
    EXPECT_EQ(Summary()[1][1], QStringLiteral("99999"));
    EXPECT_TRUE(infos->infos.empty()) << "every sample kept, nothing to tell";

    dialogs->saveName = dir.filePath(QStringLiteral("long.txt"));
    Press("btnSave");
    const QByteArray saved = ReadFile(QStringLiteral("long.txt"));
    EXPECT_TRUE(saved.startsWith("[setup]\r\ncount=65601\r\n"));
    EXPECT_TRUE(saved.contains("\r\nrpm65600=99999\r\n"));
    const Table summary = Summary();
    WriteFile(QStringLiteral("other.txt"), kTwoSamples);
    Load(QStringLiteral("other.txt"));
    Load(QStringLiteral("long.txt"));
    EXPECT_EQ(Cells("StringGrid1"), recorded) << "save then load gives the same table";
    EXPECT_EQ(Summary(), summary);
}

// A file whose count goes beyond its last row: the rows after it are samples
// of 0, as the file names no other value for them.
TEST_F(RecorderPage, AFileWhoseCountExceedsItsRowsShowsEveryCountedRow)
{
    WriteFile(QStringLiteral("sparse.txt"), "[setup]\ncount=200001\nrpm1=1000\nvoltage1=12.5\ncurrent1=3\nrpm100000=7\n");
    Load(QStringLiteral("sparse.txt"));
    ASSERT_EQ(SampleRows(), 200'000);
    EXPECT_EQ(Row(0), (std::vector<QString>{"1", "1000", "12.50", "3.00"}));
    EXPECT_EQ(Row(1), (std::vector<QString>{"2", "0", "0.00", "0.00"}));
    EXPECT_EQ(Row(99'999), (std::vector<QString>{"100000", "7", "0.00", "0.00"}));
    EXPECT_EQ(Row(199'999), (std::vector<QString>{"200000", "0", "0.00", "0.00"}));
    EXPECT_LE(window->DataRecorder().Table().Rows().HeldRows(), 2 * 4096) << "the rows of 0 cost no memory";
    EXPECT_TRUE(infos->infos.empty());
}

// Every batch ends with the summary, also one without a complete record:
// after Start the summary is that of no sample, not the one shown before.
TEST_F(RecorderPage, AnEmptyBatchShowsTheSummaryOfNoSample)
{
    auto& device = ConnectRecorder();
    WriteFile(QStringLiteral("two.txt"), kTwoSamples);
    Load(QStringLiteral("two.txt"));
    int requests = 0;
    // The device ends each stream with a short block: empty, or 4 bytes.
    for (const char* records : {"", "00 00 03 E8"}) {
        device.records = sim::FromHex(records);
        Record();
        EXPECT_TRUE(backend->Clean()) << backend->Problems();
        EXPECT_EQ(device.requests, ++requests) << records;
        EXPECT_EQ(Cells("StringGrid1"), (Table{{"", "", "", ""}})) << records;
        EXPECT_EQ(Summary(), (Table{{"最小值", "最大值", "平均值"}, {"0", "0", "0"}, {"0.00", "0.00", "0.00"}, {"0.00", "0.00", "0.00"}}))
            << records;
        Load(QStringLiteral("two.txt"));
    }
}

// Beyond the most samples a table keeps (here made small), a recording
// keeps its first ones and says once how many it kept and how many not.
TEST_F(RecorderPage, ARecordingBeyondTheBoundKeepsItsFirstSamplesAndSaysSoOnce)
{
    window->DataRecorder().SetMaxSamples(40);
    auto& device = ConnectRecorder();
    for (int i = 0; i < 52; ++i)
        AppendRecord(device.records, {i < 40 ? 1000 : 5000, 12.5f, 3.0f});
    Record();
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
    ASSERT_EQ(SampleRows(), 40);
    EXPECT_EQ(Row(39), (std::vector<QString>{"40", "1000", "12.50", "3.00"}));
    EXPECT_EQ(Summary()[1], (std::vector<QString>{"1000", "1000", "1000"})) << "the summary of the samples kept";
    EXPECT_EQ(infos->infos, (std::vector<QString>{"The table keeps the first 40 samples; 12 more samples were not kept."}));
}

// A file beyond the bound: the first 10,000,000 samples and a word on the
// rest, in the language of the window, from the shipped texts.
TEST_F(RecorderPage, AFileBeyondTheBoundKeepsItsFirstSamplesAndSaysSoInBothLanguages)
{
    QByteArray shipped;
    {
        QFile lang(ShippedDataPath(QStringLiteral("lang.ini")));
        ASSERT_TRUE(lang.open(QIODevice::ReadOnly));
        shipped = lang.readAll();
    }
    const std::pair<const char*, const char*> languages[] = {
        {"lang=0", "The table keeps the first 10,000,000 samples; 2 more samples were not kept."},
        {"lang=1", "表格保留前 10,000,000 个样本，另有 2 个样本未保留。"},
    };
    for (const auto& [setting, message] : languages) {
        infos->infos.clear();
        WriteLangIni(QString::fromUtf8(shipped).replace(QRegularExpression(QStringLiteral("(?m)^lang=\\d")), QString::fromLatin1(setting)));
        OpenPage();
        WriteFile(QStringLiteral("huge.txt"), "[setup]\ncount=10000003\nrpm10000000=4\nrpm10000001=5\n");
        Load(QStringLiteral("huge.txt"));
        ASSERT_EQ(SampleRows(), 10'000'000) << setting;
        EXPECT_EQ(Row(9'999'999), (std::vector<QString>{"10000000", "4", "0.00", "0.00"})) << setting;
        EXPECT_EQ(infos->infos, (std::vector<QString>{QString::fromUtf8(message)})) << setting;
    }
}

} // namespace
