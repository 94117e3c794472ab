#include "tools/ui/recorder.h"

#include "core/control_names.h"
#include "core/ini_document.h"
#include "core/ui/window_services.h"
#include "link/device_link.h"
#include "tools/file_filter.h"
#include "tools/recorder_file.h"
#include "tools/tools_log.h"
#include "tools/ui/recorder_table_model.h"
#include "widgets/dialogs.h"

#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <memory>
#include <utility>

namespace {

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

// The form's table: 100 rows, the heading row and 99 empty ones; the
// heads are the view's header, the empty rows the model's.
constexpr int64_t kFormRows = 99;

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
    , FTable(new RecorderTableModel(this))
{
    setObjectName(QStringLiteral("Recorder"));
    FTable->Replace(RecorderRows::Blank(kFormRows));
}

void Recorder::Wire()
{
    if (QTableView* samples = Samples())
        samples->setModel(FTable);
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

QTableView* Recorder::Samples() const { return FWindow.Control<QTableView>(Names::StringGrid1); }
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

void Recorder::ShowNotKept(int64_t kept, int64_t notKept)
{
    const QLocale numbers(QLocale::English);
    const QString text = FWindow.LangText(QStringLiteral("recorder_not_kept"),
                                          QStringLiteral("The table keeps the first %1 samples; %2 more samples were not kept."));
    FWindow.ShowInfo(text.arg(numbers.toString(qlonglong{kept}), numbers.toString(qlonglong{notKept})), 1);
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
    auto file = LoadRecorderFile(path, FMaxSamples);
    if (!file) {
        qCWarning(lcTools) << "Recorder file not readable:" << path;
        ShowFileError();
        return;
    }
    FTable->Replace(std::move(file->rows));
    ShowSummary(file->summary);
    if (file->notKept > 0)
        ShowNotKept(FTable->Rows().size(), file->notKept);
}

SummaryTexts Recorder::SummaryShown() const
{
    SummaryTexts texts;
    if (const QTableWidget* summary = Summary())
        for (int q = 0; q < kQuantities; ++q)
            for (int s = 0; s < kStatistics; ++s)
                texts[q][s] = CellText(summary, q + 1, SummaryColumn(Statistic(s)));
    return texts;
}

void Recorder::btnSaveClick()
{
    const QString path = FWindow.GetDialogs().SaveFileName(&FWindow.Window(), QString(), QString(),
                                                           QtFileFilter(QString::fromLatin1(kSaveDialogFilter)));
    if (path.isEmpty())
        return;
    ShowRecorded();
    if (!SaveRecorderFile(FTable->Rows(), SummaryShown(), path))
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
    FNotKept = 0;
    // The table gets one empty row under its heads, which the first sample
    // takes.
    FTable->Replace(RecorderRows::Blank(1));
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
    FinishRecording();
    if (button)
        button->setText(first);
}

void Recorder::btnPrintClick() {}

void Recorder::ShowRecorded()
{
    FShownAt = FWindow.GetWaiter().GetClock().TickCount();
    if (!FTable->HasUnshown())
        return;
    FTable->Show();
    if (auto* plot = FWindow.Control<QWidget>(Names::PlotGrid1))
        plot->update();
    ShowSummary(FStatistics.Texts());
}

void Recorder::FinishRecording()
{
    ShowRecorded();
    if (FNotKept > 0 && !FWindow.IsClosing())
        ShowNotKept(FTable->Rows().size(), std::exchange(FNotKept, 0));
}

void Recorder::DecodeRecords(std::span<const uint8_t> bytes)
{
    if (!Samples())
        return;
    Clock& clock = FWindow.GetWaiter().GetClock();
    for (const SAMPLE& sample : DecodeSamples(bytes)) {
        // The window lives between records; its handlers that touch the
        // table first show what is pending (and may replace the table).
        FWindow.GetWaiter().PumpBetweenWork();
        if (FWindow.IsClosing() || !Samples())
            return;
        if (FTable->Rows().SizeAfterAppend() > FMaxSamples) {
            ++FNotKept; // told once, at the end of the recording
            continue;
        }
        FTable->Append(sample);
        FStatistics.Add(sample);
        // One step of the table a user can see: more would only repaint.
        if (clock.TickCount() - FShownAt >= kShowEveryMs)
            ShowRecorded();
    }
    if (!FTable->HasUnshown()) {
        // Nothing new to show, but each batch ends with its summary: after
        // Start an empty batch shows the averages of no sample.
        ShowSummary(FStatistics.Texts());
        return;
    }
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
