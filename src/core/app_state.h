#pragma once

#include "core/capacities.h"
#include "core/device_state.h"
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

    // Flags.
    bool FConnected = false;
    bool FBusy = false;
    bool FPolling = false;
    bool FUpgrading = false;
    bool FLanguageSwitching = false;
    bool FChannelScan = false;
    bool FDefinitionsLoaded = false;
    bool FSettingsValid = false;
    bool FPrinting = false;
    bool FAutoConnect = false;
    bool FAutoUpdate = false;
    bool FValueOutOfRange = false;
    bool FConfigPending = false;

    std::array<bool, esc::kMenuSwitchCount> FFeatureVisible{};

    int32_t FUpgradeIndex = 0; // catalogue index + 1 of the upgrade under way
    int32_t FReadFailCount = 0;
    int32_t FReleaseCount = 0;

    QString FMessageKey;
    QString FDatabasePath;
    QString FSoftwareVersion;
    QString FLocalDatabaseVersion;

    void ApplyStartValues();
};

// Set by a finished database update; the program entry starts the program
// again once the main window has written "lang.ini" back.
extern bool RestartRequested;
