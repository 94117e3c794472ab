#pragma once

#include <QObject>
#include <QString>

class WindowServices;

// Reading, writing and factory-resetting the connected device's settings,
// and the connect button that switches the supervisor on and off.
class SettingsOperations : public QObject {
    Q_OBJECT
public:
    SettingsOperations(WindowServices& window, QObject* parent);

    // Empty on success, else the failure's text; FDeviceBuffer changes only
    // on success. Call with FBusy set: the loop ends when it clears.
    QString ReadSettings();
    // Encodes the pages into the image and writes its writable part.
    QString WriteSettings();
    void btnUpdateClick();
    void btnDefaultClick();
    void btnConnectClick();
    // The progress window of a settings transfer.
    void ShowSettingsProgress(int maximum);

private:
    // The device counts as connected for the settings operations.
    bool SettingsConnectionTest();
    QString FactoryReset();
    // A button may start device traffic only when no other conversation
    // runs and a device is there to talk to.
    bool MayStartOperation();

    WindowServices& FWindow;
};
