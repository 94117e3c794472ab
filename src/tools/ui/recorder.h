#pragma once

#include <QObject>

class WindowServices;

// The data recorder page: recorder files, their statistics and plot, and
// the recording from the device.
class Recorder : public QObject {
    Q_OBJECT
public:
    Recorder(WindowServices& window, QObject* parent);

    void btnLoadClick();
    void btnSaveClick();
    void btnStartClick();
    void btnPrintClick();

private:
    WindowServices& FWindow;
};
