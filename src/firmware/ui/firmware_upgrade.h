#pragma once

#include <QObject>

class WindowServices;

// Flashing firmware from the model database into the device, and the upgrade paths.
class FirmwareUpgrade : public QObject {
    Q_OBJECT
public:
    FirmwareUpgrade(WindowServices& window, QObject* parent);

    // Flashes the firmware chosen in the catalogue list.
    void btnUpgradeClick();

private:
    WindowServices& FWindow;
};
