#pragma once

#include <QObject>
#include <QString>

class WindowServices;

// One step per timer tick keeps the device answering, identifies a new one,
// reads its settings and builds its pages.
class ConnectionSupervisor : public QObject {
    Q_OBJECT
public:
    ConnectionSupervisor(WindowServices& window, QObject* parent);

    void PollConnection();
    // Reads the device information block into the identity; empty on
    // success, else why not.
    QString ReadDeviceInfo(int mode);

private:
    // Box mode, device information, definitions and settings of a device
    // that has just answered; true when it is identified.
    bool IdentifyDevice();
    // The end of a step that left no device connected.
    void ShowConnectionLost();

    WindowServices& FWindow;
    // The side bar went back to its first entry since the last
    // identification. Only the first failed step after one (or after the
    // start) moves it: a page that needs no device, such as the data
    // recorder loading a file, stays open while a device of another kind
    // keeps failing the handshake.
    bool FSideBarReset = false;
};
