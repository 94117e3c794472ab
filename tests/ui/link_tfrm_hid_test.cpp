/*
 * Checks the device picker: each listed line gains a suffix naming its kind, the dialog opens at a
 * fixed size, and a double-clicked row closes it with that row's index plus one.
 */
#include "link/ui/tfrm_hid.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

TEST(TfrmHidTest, ListsDevicesWithTheirKindAndClosesWithRowPlusOne)
{
    TfrmHid picker(nullptr, {QStringLiteral("hidraw3    USB FS HID"), QStringLiteral("hidraw4    Card")});
    ASSERT_EQ(picker.HidList()->count(), 2);
    EXPECT_EQ(picker.HidList()->item(1)->text(), QStringLiteral("hidraw4    Card    LCD Program Box"));
    EXPECT_EQ(picker.size(), QSize(350, 191));

    picker.HidListDblClick(nullptr);
    EXPECT_EQ(picker.result(), 0); // nothing chosen, still open

    // Row 1 gives result 2, which leaves 0 meaning that nothing was chosen.
    picker.HidListDblClick(picker.HidList()->item(1));
    EXPECT_EQ(picker.result(), 2);
}

} // namespace
