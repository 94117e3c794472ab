#include "app/ui/tfrm_interface.h"

#include <gtest/gtest.h>

namespace {

TEST(TfrmInterface, StartsWithTheProgramsStartValues)
{
    TfrmInterface window;
    const AppState& s = window.State();
    EXPECT_TRUE(s.FLinkFraming);
    EXPECT_EQ(s.FFrameHead, 0xD1);
    EXPECT_EQ(s.FFrameTail, 0x1D);
    EXPECT_TRUE(s.FAutoConnect);
    EXPECT_TRUE(s.FConfigPending);
    EXPECT_EQ(s.FFeatureVisible, AppState::kFeatureDefaults);
    EXPECT_FALSE(s.FBusy || s.FConnected || s.FPolling);
}

} // namespace
