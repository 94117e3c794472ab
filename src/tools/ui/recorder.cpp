#include "tools/ui/recorder.h"

#include "core/control_names.h"
#include "core/ini_document.h"
#include "core/ui/window_services.h"
#include "link/device_link.h"
#include "tools/file_filter.h"
#include "tools/recorder_file.h"
#include "tools/tools_log.h"
#include "widgets/dialogs.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kRowNumberColumn = 0;

QString CellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

void SetCell(QTableWidget* table, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = table->item(row, column))
        item->setText(text);
    else
        table->setItem(row, column, new QTableWidgetItem(text));
}

void SetRow(QTableWidget* table, int row, const SampleTexts& texts)
{
    SetCell(table, row, kRowNumberColumn, QString::number(row));
    SetCell(table, row, 1, texts.rpm);
    SetCell(table, row, 2, texts.voltage);
    SetCell(table, row, 3, texts.current);
}

// The summary's columns under their headings: minimum, maximum, average.
int SummaryColumn(Statistic statistic)
{
    switch (statistic) {
    case Statistic::Minimum:
        return 1;
    case Statistic::Maximum:
        return 2;
    case Statistic::Average:
        break;
    }
    return 3;
}

// The common texts of the Start button's two captions.
QString StartCaption(WindowServices& window, bool chinese, int which)
{
    const auto& ini = window.State().FLangIni;
    const QString key = QLatin1String(chinese ? "cStart" : "eStart") + QString::number(which);
    return ini ? ini->ReadString(QStringLiteral("common"), key, QString()) : QString();
}

} // namespace

Recorder::Recorder(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("Recorder"));
}

void Recorder::Wire()
{
    const auto onClick = [this](const char* name, void (Recorder::*handler)()) {
        if (auto* button = FWindow.Control<QPushButton>(name))
            connect(button, &QPushButton::clicked, this,
                    [this, handler] { FWindow.RunHandler([this, handler] { (this->*handler)(); }); });
    };
    onClick(Names::btnLoad, &Recorder::btnLoadClick);
    onClick(Names::btnSave, &Recorder::btnSaveClick);
    onClick(Names::btnStart, &Recorder::btnStartClick);
    onClick(Names::btnPrint, &Recorder::btnPrintClick);
}

QTableWidget* Recorder::Samples() const { return FWindow.Control<QTableWidget>(Names::StringGrid1); }
QTableWidget* Recorder::Summary() const { return FWindow.Control<QTableWidget>(Names::StringGrid2); }

void Recorder::ShowSummary(const SummaryTexts& texts)
{
    QTableWidget* summary = Summary();
    if (!summary)
        return;
    for (int q = 0; q < kQuantities; ++q)
        for (int s = 0; s < kStatistics; ++s)
            SetCell(summary, q + 1, SummaryColumn(Statistic(s)), texts[q][s]);
}

void Recorder::ShowFileError()
{
    FWindow.ShowInfo(FWindow.LangText(QStringLiteral("file_error"), QStringLiteral("File Error.")), 1);
}

void Recorder::ShowFile(const RecorderFile& file)
{
    QTableWidget* samples = Samples();
    if (!samples)
        return;
    samples->setUpdatesEnabled(false);
    samples->setRowCount(static_cast<int>(file.rows.size()) + 1);
    {
        // A change signal for each of up to 262,140 cells would cost more
        // than the cells: the view is repainted once, after them.
        const QSignalBlocker quiet(samples->model());
        int row = 1;
        for (const SampleTexts& texts : file.rows)
            SetRow(samples, row++, texts);
    }
    samples->setUpdatesEnabled(true);
    samples->viewport()->update();
    ShowSummary(file.summary);
}

void Recorder::btnLoadClick()
{
    const QString path = FWindow.GetDialogs().OpenFileName(&FWindow.Window(), QString(), QString(),
                                                           QtFileFilter(QString::fromLatin1(kOpenDialogFilter)));
    if (path.isEmpty())
        return;
    ShowRecorded();
    // A file we cannot read leaves the page as it was; one that is no ini
    // text shows an empty table.
    const auto file = LoadRecorderFile(path);
    if (!file) {
        qCWarning(lcTools) << "Recorder file not readable:" << path;
        ShowFileError();
        return;
    }
    ShowFile(*file);
}

RecorderFile Recorder::TableContents() const
{
    RecorderFile file;
    if (const QTableWidget* samples = Samples())
        for (int r = 1; r < samples->rowCount(); ++r)
            file.rows.push_back({CellText(samples, r, 1), CellText(samples, r, 2), CellText(samples, r, 3)});
    if (const QTableWidget* summary = Summary())
        for (int q = 0; q < kQuantities; ++q)
            for (int s = 0; s < kStatistics; ++s)
                file.summary[q][s] = CellText(summary, q + 1, SummaryColumn(Statistic(s)));
    return file;
}

void Recorder::btnSaveClick()
{
    const QString path = FWindow.GetDialogs().SaveFileName(&FWindow.Window(), QString(), QString(),
                                                           QtFileFilter(QString::fromLatin1(kSaveDialogFilter)));
    if (path.isEmpty())
        return;
    ShowRecorded();
    if (!SaveRecorderFile(TableContents(), path))
        ShowFileError();
}

void Recorder::btnStartClick()
{
    auto* start = FWindow.Control<QPushButton>(Names::btnStart);
    if (!start)
        return;
    const bool chinese = FWindow.IsChecked(Names::Chinese1);
    const QString first = StartCaption(FWindow, chinese, 1);
    const QString second = StartCaption(FWindow, chinese, 2);
    // A click while a recording (or any other device conversation) runs
    // only puts the first caption back; the running stream goes on while
    // the operation that started it holds FBusy.
    if (start->text() != first || FWindow.Link().InConversation()) {
        start->setText(first);
        return;
    }
    start->setText(second);
    ShowRecorded();
    FStatistics.Reset();
    if (QTableWidget* samples = Samples()) {
        samples->setRowCount(2);
        for (int c = 0; c < samples->columnCount(); ++c)
            SetCell(samples, 1, c, QString());
    }
    DeviceLink& link = FWindow.Link();
    const QPointer<QPushButton> button(start);
    auto buffer = std::make_unique<std::array<uint8_t, DeviceLink::kStreamBufferSize>>();
    auto previous = std::exchange(link.hooks.RecorderRecords, [this](std::span<const uint8_t> r) { DecodeRecords(r); });
    try {
        link.ReadBlockStream(cmdRecorderStream, *buffer, true);
    } catch (...) {
        qCWarning(lcTools) << "Recorder stream ended with an error";
    }
    link.hooks.RecorderRecords = std::move(previous);
    ShowRecorded();
    if (button)
        button->setText(first);
}

void Recorder::btnPrintClick() {}

int Recorder::NextRow() const
{
    if (!FPending.empty())
        return FPendingFrom + static_cast<int>(FPending.size());
    const QTableWidget* samples = Samples();
    // A row without a number (the one Start leaves) is the first free one.
    const int m = samples->rowCount() - 1;
    return m >= 1 && CellText(samples, m, kRowNumberColumn).isEmpty() ? m : m + 1;
}

void Recorder::ShowRecorded()
{
    FShownAt = FWindow.GetWaiter().GetClock().TickCount();
    if (FPending.empty())
        return;
    QTableWidget* samples = Samples();
    if (!samples) {
        FPending.clear();
        return;
    }
    samples->setRowCount(FPendingFrom + static_cast<int>(FPending.size()));
    int row = FPendingFrom;
    for (const SampleTexts& texts : FPending)
        SetRow(samples, row++, texts);
    FPending.clear();
    if (auto* plot = FWindow.Control<QWidget>(Names::PlotGrid1))
        plot->update();
    ShowSummary(FStatistics.Texts());
}

void Recorder::DecodeRecords(std::span<const uint8_t> bytes)
{
    if (!Samples())
        return;
    Clock& clock = FWindow.GetWaiter().GetClock();
    for (const SAMPLE& sample : DecodeSamples(bytes)) {
        // The window lives between records; its handlers that touch the
        // table first show what is pending (and may replace the table, so
        // the next row is found again after every turn).
        FWindow.GetWaiter().PumpBetweenWork();
        if (FWindow.IsClosing() || !Samples())
            return;
        const int k = NextRow();
        if (k >= kMaxRecorderRows) {
            qCWarning(lcTools) << "Recorder table full at" << kMaxRecorderRows << "rows; further samples dropped";
            break;
        }
        if (FPending.empty())
            FPendingFrom = k;
        FPending.push_back(TextsOf(sample));
        FStatistics.Add(sample);
        // One step of the table a user can see: more would only repaint.
        if (clock.TickCount() - FShownAt >= kShowEveryMs)
            ShowRecorded();
    }
    if (FPending.empty())
        return;
    if (clock.TickCount() - FShownAt >= kShowEveryMs) {
        ShowRecorded();
    } else if (!FShowQueued) {
        // Shown soon even when the stream pauses before its next batch.
        FShowQueued = true;
        QTimer::singleShot(std::chrono::milliseconds(kShowEveryMs), this, [this] {
            FShowQueued = false;
            ShowRecorded();
        });
    }
}
