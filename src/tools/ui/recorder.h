#pragma once

#include "tools/recorder_data.h"

#include <QObject>
#include <cstdint>
#include <span>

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
    void DecodeRecords(std::span<const uint8_t> bytes);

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

    WindowServices& FWindow;
    RecorderStatistics FStatistics;
};
