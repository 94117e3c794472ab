#include "core/app_state.h"

bool RestartRequested = false;

void AppState::ApplyStartValues()
{
    FLinkFraming = true;
    FUpgrading = false;
    FConfigPending = true;
    FFeatureVisible = kFeatureDefaults;
    FFrameHead = 0xD1; // speed controller
    FFrameTail = 0x1D;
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
