#pragma once

#include "tools/recorder_data.h"
#include "tools/recorder_rows.h"

#include <QObject>
#include <cstdint>
#include <span>

class QTableView;
class QTableWidget;
class RecorderTableModel;
class WindowServices;
struct RecorderFile;

// The data recorder page: recorder files loaded into the sample table with
// their summary, saved again, and the recording from the device, whose
// records are decoded into the table as they come. The table keeps every
// sample up to kMaxRecorderSamples; beyond that it keeps the first ones and
// says so once.
class Recorder : public QObject {
    Q_OBJECT
public:
    Recorder(WindowServices& window, QObject* parent);

    // Puts the table on its view and connects the page's buttons; once,
    // after the window is built.
    void Wire();

    void btnLoadClick();
    void btnSaveClick();
    void btnStartClick();
    void btnPrintClick();

    // A batch of recorder records from the stream, appended to the table.
    // Samples that arrive back to back reach the table, the summary and the
    // chart in steps of kShowEveryMs, and all of them once the recording
    // ends (FinishRecording). A batch without a complete record shows the
    // summary at once.
    void DecodeRecords(std::span<const uint8_t> bytes);
    void ShowRecorded();
    // The end of a recording: everything shown, and a word on the samples
    // the table had no room for.
    void FinishRecording();
    static constexpr uint32_t kShowEveryMs = 40;

    // The statistics over the samples recorded since the last Start; a
    // loaded file does not change them.
    const RecorderStatistics& Statistics() const { return FStatistics; }
    const RecorderTableModel& Table() const { return *FTable; }

    // The most samples the table keeps (kMaxRecorderSamples); smaller only
    // where a test needs a full table quickly.
    void SetMaxSamples(int64_t samples) { FMaxSamples = samples; }

private:
    QTableView* Samples() const;
    QTableWidget* Summary() const;
    void ShowSummary(const SummaryTexts& texts);
    SummaryTexts SummaryShown() const;
    void ShowFileError();
    void ShowNotKept(int64_t kept, int64_t notKept);

    WindowServices& FWindow;
    RecorderTableModel* FTable;
    RecorderStatistics FStatistics;
    int64_t FMaxSamples = kMaxRecorderSamples;
    int64_t FNotKept = 0; // samples of this recording the table had no room for
    uint32_t FShownAt = 0;
    bool FShowQueued = false;
};
