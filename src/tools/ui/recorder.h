#pragma once

#include "tools/recorder_data.h"

#include <QObject>
#include <cstdint>
#include <span>
#include <vector>

class QTableWidget;
class WindowServices;
struct RecorderFile;

// The data recorder page: recorder files loaded into the sample table with
// their summary, saved again, and the recording from the device, whose
// records are decoded into the table as they come.
class Recorder : public QObject {
    Q_OBJECT
public:
    Recorder(WindowServices& window, QObject* parent);

    // Connects the page's buttons; once, after the window is built.
    void Wire();

    void btnLoadClick();
    void btnSaveClick();
    void btnStartClick();
    void btnPrintClick();

    // A batch of recorder records from the stream, appended to the table.
    // Samples that arrive back to back reach the table, the summary and the
    // chart in steps of kShowEveryMs, and all of them once the recording
    // ends (ShowRecorded).
    void DecodeRecords(std::span<const uint8_t> bytes);
    void ShowRecorded();
    static constexpr uint32_t kShowEveryMs = 40;

    // The statistics over the samples recorded since the last Start; a
    // loaded file does not change them.
    const RecorderStatistics& Statistics() const { return FStatistics; }

private:
    QTableWidget* Samples() const;
    QTableWidget* Summary() const;
    void ShowSummary(const SummaryTexts& texts);
    void ShowFile(const RecorderFile& file);
    RecorderFile TableContents() const;
    void ShowFileError();
    // The row the next sample goes to.
    int NextRow() const;

    WindowServices& FWindow;
    RecorderStatistics FStatistics;
    // Decoded samples not in the table yet, from row FPendingFrom on.
    std::vector<SampleTexts> FPending;
    int FPendingFrom = 0;
    uint32_t FShownAt = 0;
    bool FShowQueued = false;
};
