#pragma once

#include "core/device_type.h"
#include "link/box_texts.h"
#include "link/channel_report.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

class QCheckBox;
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
    // Another channel chosen: a write needs a fresh read of it.
    void rbChannelChange();

    // Flashes the firmware chosen in scbFirmware into the controller on the
    // selected channel; takes the caption of the channel's check box and
    // tells whether the transfer succeeded. The loop over the channels runs
    // only while one is connected.
    using ChannelFirmwareUpgrade = std::function<bool(const QString& caption)>;
    void SetChannelFirmwareUpgrade(ChannelFirmwareUpgrade upgrade) { FChannelFirmwareUpgrade = std::move(upgrade); }

    // Registers 1 and 2 of the channel's controller as the last good read
    // gave them; every write sends them back unchanged.
    const std::array<uint8_t, 4>& ChannelRegs() const { return FChannelRegs; }

private:
    enum class SelectResult {
        Selected, // the box acknowledged the channel
        Refused,  // it kept answering otherwise, or the request could not be sent
        Gone,     // no device listed any more, or the window closes
    };

    void ChooseMode(DeviceType mode);
    void StartScan();
    void StopScan();
    // Asks the box for channel k at the current address until it
    // acknowledges; bounded, and over as soon as the device is gone.
    SelectResult SelectChannel(int channel);
    bool DeviceGone() const;
    // The box's side where channels are scanned and selected, and where the
    // controller of a selected channel answers.
    AddressPair ScanAddress() const;
    AddressPair ChannelAddress() const;
    // Mode 4 wakes the controller behind the CAN bus with handshakes.
    void WakeCanChannel();
    // Handshakes whose answers nobody needs: they keep the box's side awake.
    void Handshakes(int rounds, bool extraPoll);
    QCheckBox* ChannelCheck(int channel) const;
    // Roles of section "common" in the current language.
    BoxTextLookup TextLookup() const;

    // ---- the channel page (pass-through) ----
    bool SendToChannel(std::span<const uint8_t> request);
    bool ReadChannelReply(ChannelReply& reply, uint32_t timeoutMs);
    bool WriteChannelReport(std::span<const uint8_t> request);
    int CheckedChannel() const; // 0 when no rbChannel is checked
    void LogChannelMessage(const QString& text);
    QString ChannelText(const char* key, const char* def) const;

    WindowServices& FWindow;
    std::array<uint8_t, 4> FChannelRegs{};
    ChannelFirmwareUpgrade FChannelFirmwareUpgrade;
};
