#pragma once

#include "core/capacities.h"
#include "core/device_state.h"
#include "core/device_type.h"
#include "core/model.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class IniDocument;

// The state that several subsystems share. The main window owns the one
// instance; each subsystem keeps everything else to itself.
//
// Members start empty, false and zero, as the window does when it is built;
// ApplyStartValues() gives them the values the program starts with.
struct AppState : DeviceIdentity, DeviceBlocks, SettingsLayout, SettingsImage {
    // Which device menu entries and channel widgets are offered, in this
    // order: speed controller, LCD program box, motor checker, supported
    // versions, RELAYBOX1..5, channel colour, channel rotation.
    static constexpr std::array<bool, esc::kMenuSwitchCount> kFeatureDefaults{
        true, true, false, true, false, false, false, false, false, false, false};

    // The current "lang.ini"; LoadLanguage swaps in a new one, writers copy,
    // change, save and swap. A worker may still read a replaced one.
    std::shared_ptr<const IniDocument> FLangIni;

    VERSION FModel;

    // Link selection.
    bool FLinkFraming = false; // true: LINK framing, false: register framing
    uint8_t FFrameHead = 0;
    uint8_t FFrameTail = 0;

    // Flags: who sets them, and who clears them.
    // A device is identified: set by the supervisor's identification;
    // cleared by MarkDeviceLost, a failed handshake series or settings read,
    // the connect button, the block writers when they give up, the factory
    // reset when the device goes, and a device-type change.
    bool FConnected = false;
    // A device operation owns the link: set by the identification and the
    // settings buttons (for their whole run); cleared at their end, by
    // MarkDeviceLost and by the connect button. Transfers stop when it clears.
    bool FBusy = false;
    // A supervisor step runs: set and cleared by PollConnection.
    bool FPolling = false;
    // A firmware upgrade runs: set and cleared by the upgrade; while set a
    // lost device keeps FConnected and FBusy.
    bool FUpgrading = false;
    // The language or demo model is being switched: held by VersionClick.
    bool FLanguageSwitching = false;
    // The interface box scans its channels: set and cleared by its scan button.
    bool FChannelScan = false;
    // The model definition is loaded: cleared when the worker starts, set
    // when the newest load is applied (also when it failed).
    bool FDefinitionsLoaded = false;
    // The last settings read of this identification succeeded: cleared at
    // each identification and by a failed read; set by a good read there or
    // by the factory reset.
    bool FSettingsValid = false;
    // The report is capturing the editors: held by the report run.
    bool FPrinting = false;
    // Automatic connection: set at start, toggled by the connect button.
    bool FAutoConnect = false;
    bool FAutoUpdate = false; // from "lang.ini" at start
    // A device value the pages cannot show: set by the decode, which clears
    // it first; while set nothing is written.
    bool FValueOutOfRange = false;
    bool FConfigPending = false; // "config.dat" waits to be applied

    std::array<bool, esc::kMenuSwitchCount> FFeatureVisible{};

    int32_t FUpgradeIndex = 0; // catalogue index + 1 of the upgrade under way
    int32_t FReadFailCount = 0;
    int32_t FReleaseCount = 0;

    QString FMessageKey;
    QString FDatabasePath;
    QString FSoftwareVersion;
    QString FLocalDatabaseVersion;

    void ApplyStartValues();

    // Addresses every following frame to this pair.
    void SetAddress(AddressPair pair)
    {
        FFrameHead = pair.head;
        FFrameTail = pair.tail;
    }

    // When the channel side (or the motor checker, which shares its pair) is
    // addressed, address the interface box itself: a lost channel leaves the
    // box that is still there. Other pairs stay.
    void FallBackToInterfaceBox();

    // The device is gone or no longer the identified one: its identity is
    // emptied and FConnected and FBusy are cleared, except while an upgrade
    // runs, which keeps both through the device's restarts. Callers add
    // their own steps (FPolling, the address, the window).
    void MarkDeviceLost();
};

// Set by a finished database update; the program entry starts the program
// again once the main window has written "lang.ini" back.
extern bool RestartRequested;
