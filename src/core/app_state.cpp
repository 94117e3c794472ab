/*
 * Defines the shared state's start values, the fall-back from the channel-side address to the
 * interface box, and the device-lost reset, plus the global restart flag.
 */
#include "core/app_state.h"

bool RestartRequested = false;

void AppState::ApplyStartValues()
{
    FLinkFraming = true;
    FUpgrading = false;
    FConfigPending = true;
    FFeatureVisible = kFeatureDefaults;
    SetAddress(kSpeedControllerPair);
    FUpgradeIndex = 0;
    FReadFailCount = 0;
    FMessageKey.clear();
    FBusy = false;
    FConnected = false;
    FPolling = false;
    FAutoUpdate = true;
    FPrinting = false;
    FAutoConnect = true;
    FReleaseCount = 0;
    ClearIdentity();
    FInfoBlockA.fill(0);
    FInfoBlockB.fill(0);
}

void AppState::FallBackToInterfaceBox()
{
    // Only the head byte is compared, so any pair whose head matches the channel side's falls
    // back.
    if (FFrameHead == kChannelSidePair.head)
        SetAddress(kInterfaceBoxPair);
}

void AppState::MarkDeviceLost()
{
    ClearIdentity();
    if (!FUpgrading) {
        FConnected = false;
        FBusy = false;
    }
}
