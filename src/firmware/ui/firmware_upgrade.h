#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class WindowServices;

// Flashing firmware from the model database into the device, and the
// upgrade paths that decide which version may be flashed.
class FirmwareUpgrade : public QObject {
    Q_OBJECT
public:
    FirmwareUpgrade(WindowServices& window, QObject* parent);

    // Flashes the firmware chosen in the catalogue list of the device page.
    void btnUpgradeClick();
    // One upgrade from the device page: 1 when a transfer succeeded, else 0.
    int UpgradeEscFirmware();
    // One upgrade of the box channel whose check box has this caption (the
    // box has selected the channel): 1 when a transfer succeeded, else 0.
    int UpgradeChannelFirmware(const QByteArray& caption);

    // Takes the package of the version (UTF-8, as stored) out of the model
    // database and transfers it to the device. channel is "0" for the speed
    // controller itself, else the caption of the box channel (the status
    // line only). Empty on success, else what failed.
    QString FlashFirmwarePackage(const QByteArray& version, const QByteArray& channel);

private:
    using Bytes = std::vector<uint8_t>;
    int RunUpgrade(const char* listName, const char* buttonName, const QByteArray& channel, bool channelForm);
    // Handshakes until the first good reply or until totalMs have passed,
    // each after a pause of pauseMs.
    void WaitForHandshake(uint32_t totalMs, uint32_t pauseMs);
    // The rounds of handshake and images; result is the text so far.
    QString TransferFirmware(const Bytes& image1, const Bytes& image2, QString result);
    QString TransferLinkImages(const Bytes& image1, const Bytes& image2);

    WindowServices& FWindow;
};
