// The side bar: which page an entry shows and the help panel beside it.
#include "app/ui/tfrm_interface.h"

#include "app/side_bar.h"
#include "core/control_names.h"
#include "pages/ui/help_panel.h"
#include "tools/ui/governor_calculator.h"
#include "tools/ui/speed_calculator.h"
#include "widgets/shell_widgets.h"

void TfrmInterface::ListBoxItemClick(SideBarItem* entry)
{
    if (!entry)
        return;
    const int tag = entry->Tag();
    // The browser is parked first; it comes back below only for entries that show help.
    MoveWeb(kWebParkedLeft);
    const SideBarContext context{
        FState->FController,
        IsChecked(Names::RELAYBOX2) || IsChecked(Names::RELAYBOX3) || IsChecked(Names::RELAYBOX4),
        IsChecked(Names::RELAYBOX5)};
    // shown[i] belongs to page number i + 1, which is why the page ids are reduced by 1 for
    // indexing.
    const std::array<bool, kPageCount> shown = PageVisibility(tag, context);
    for (int i = 0; i < kPageCount; ++i)
        if (QWidget* page = Page(i + 1))
            page->setVisible(shown[i]);
    // The speed calculator is recalculated every time its page is made visible.
    if (shown[Number(PageId::SpeedCalculator) - 1])
        FSpeedCalc->RecalcSpeedCalculator();
    if (TagShowsHelp(tag)) {
        MoveWeb(kWebHelpLeft);
        FPanel6->show();
    } else {
        MoveWeb(kWebParkedLeft);
        FPanel6->hide();
    }
    // The callout is reset to the help panel's designed length, left edge and width on every
    // click, whichever page is shown.
    FPanel2->SetCalloutLength(kHelpCalloutLength);
    FPanel2->setGeometry(kHelpPanelLeft, FPanel2->y(), kHelpPanelWidth, FPanel2->height());
    if (shown[Number(PageId::Governor) - 1]) {
        FGovernor->GovernorSetup();
        FHelp->ShowHelp(kGovernorHelpIndex);
    } else {
        FHelp->ShowHelp(kNoHelpIndex);
    }
}
