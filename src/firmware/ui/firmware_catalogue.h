#pragma once

#include <QObject>

class WindowServices;

// The model database of the identified device's family and the firmware it
// offers: the device page's identity boxes, the lamps and which of the
// upgrade and settings buttons the user may press.
class FirmwareCatalogue : public QObject {
    Q_OBJECT
public:
    FirmwareCatalogue(WindowServices& window, QObject* parent);

    // Chooses the model database of the device family.
    void SelectSettingsDatabase();
    // Lists the firmware the model database offers for the identified device.
    void LoadFirmwareCatalogue();
    // The settings buttons after an identification: the write and the
    // factory reset are offered once the settings were read and the model
    // has pages.
    void EnableSettingsButtons();

private:
    WindowServices& FWindow;
};
