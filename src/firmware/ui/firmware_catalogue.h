#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class WindowServices;

// The model database of the identified device's family and the firmware it
// offers: the device page's identity boxes (or the interface box's channel
// page), the page shown, the two lamps and which of the upgrade and
// settings buttons the user may press.
class FirmwareCatalogue : public QObject {
    Q_OBJECT
public:
    FirmwareCatalogue(WindowServices& window, QObject* parent);

    // Chooses the first model database beside the program that holds the
    // device family (FDatabasePath) and shows its version under the device page.
    void SelectSettingsDatabase();
    // Lists the firmware the model database offers for the identified device
    // in its current batch, and shows the device.
    void LoadFirmwareCatalogue();
    // FExtraInfo holds something other than a plain version text.
    bool HasInvalidVersionChars() const;

    // The catalogue entries whose trailing "A" the list hides; an upgrade
    // puts it back. Replaced at every catalogue run.
    const QStringList& StrippedVersions() const { return FStrippedVersions; }

private:
    // RELAYBOX2..4: the catalogue and the identity go to the channel page.
    bool ChannelView() const;
    void ShowIdentity(bool selectPage);
    void ShowFirmwareBox(const QString& shownFirmware);
    void SetIndicators(bool found);
    // The side bar moves to the entry after the model's pages and shows a page.
    void ShowSideBarPage(int number);

    WindowServices& FWindow;
    QStringList FStrippedVersions;
};
