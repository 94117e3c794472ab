#pragma once

#include <QObject>

class WindowServices;

// The interface box: its five modes, the channel scan and selection, the
// firmware loop over the checked channels and the channel settings
// pass-through.
class InterfaceBox : public QObject {
    Q_OBJECT
public:
    InterfaceBox(WindowServices& window, QObject* parent);

    void RELAYBOX1Click();
    void RELAYBOX2Click();
    void RELAYBOX3Click();
    void RELAYBOX4Click();
    void RELAYBOX5Click();
    // Starts or stops the channel scan.
    void btnScanClick();
    // One presence poll of the channel scan, once a tick.
    void ChannelPresencePoll();
    // Flashes the chosen firmware into every checked channel.
    void btnUpgrade2Click();
    void SetMenusEnabled(bool enabled);
    void ResetChannelChecks();
    // The channel page's settings read and write through the box.
    void btnReadClick();
    void btnWriteClick();

private:
    WindowServices& FWindow;
};
