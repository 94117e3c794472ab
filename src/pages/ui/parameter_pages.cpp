// Building the parameter pages of the model in FModel on the main window,
// offering their side-bar entries and showing an identified device's
// settings in them.
#include "app/ui/tfrm_interface.h"

#include "app/side_bar.h"
#include "widgets/shell_widgets.h"
#include "pages/page_plan.h"
#include "pages/ui/page_builder.h"
#include "pages/ui/settings_codec.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// The message keys of a decode and their built-in texts.
constexpr const char* kParameterErrorKey = "parameter_error";
constexpr const char* kParameterErrorDefault = "Error to Read Parameter.";
constexpr const char* kPleaseUpgradeKey = "please_upgrade_soft";

// ListBoxItem number of the page a good decode shows.
int EntryOfPage(ShownPage page)
{
    switch (page) {
    case ShownPage::FirstParameterPage: return 2;
    case ShownPage::ChannelPage: return 11;
    case ShownPage::DevicePage: return 8;
    }
    return 8;
}

} // namespace

void TfrmInterface::BuildParameterPages()
{
    AppState& s = *FState;
    const VERSION& model = s.FModel;

    // The help panel comes back with the first page that has help.
    MoveWeb(kWebParkedLeft);
    FPanel6->hide();

    // Every build starts from empty pages, so control names are unique again.
    for (int number = 2; number <= 7; ++number)
        ReplaceParameterPage(number);
    if (auto* device = Control<QWidget>(QStringLiteral("tabLayout8"))) {
        if (device->parentWidget() != FPanel3) {
            device->setParent(FPanel3);
            static_cast<QGridLayout*>(FPanel3->layout())->addWidget(device, 0, 0);
        }
        device->hide();
    }

    const bool chinese = IsChinese();
    PageBuildContext context;
    context.model = &model;
    context.chinese = chinese;
    context.display.chinese = chinese;
    context.display.demo = IsChecked(QStringLiteral("Demo1"));
    context.display.deviceBuffer = s.FDeviceBuffer;
    context.display.valueOffset = s.FValueOffset;
    context.display.infoBlockA = s.FInfoBlockA;
    context.modeCaption = LangText(QStringLiteral("Mode"), QString());
    context.events = &PageHandlers();
    context.root = centralWidget();

    bool modeRowMade = false;
    for (int L = 0; L < model.tabcount; ++L) {
        const TAB& tab = model.tabs[static_cast<std::size_t>(L)];
        SideBarItem* entry = ListBoxItem(L + 2);
        entry->Caption()->setText(chinese ? tab.cname : tab.ename);
        LoadImageFile(entry->Image(), tab.icon);
        BuildPageControls(Page(L + 2), L, context, modeRowMade);
    }

    RunLinkPass(centralWidget(), model, &PageHandlers());

    SideBarInputs sideBar;
    sideBar.tabcount = model.tabcount;
    sideBar.esc = IsChecked(QStringLiteral("ESCSpeedController1"));
    sideBar.motorChecker = IsChecked(QStringLiteral("MotorChecker1"));
    sideBar.lcdProgramCard = IsChecked(QStringLiteral("LCDProgramCard1"));
    for (int k = 0; k < 5; ++k)
        sideBar.relaybox[static_cast<std::size_t>(k)] = IsChecked(QStringLiteral("RELAYBOX%1").arg(k + 1));
    sideBar.demo = context.display.demo;
    sideBar.connected = s.FConnected;
    sideBar.controller = QString::fromLatin1(s.FController);
    const SideBarPlan plan = PlanSideBar(sideBar);
    // Offered entries in their own order first; then the device, recorder,
    // calculator and channel entries go to their places behind the pages.
    for (int number = 1; number <= kSideBarEntries; ++number) {
        const bool offered = plan.visible[static_cast<std::size_t>(number - 1)];
        (offered ? FListBox1 : FListBox2)->Insert(ListBoxItem(number));
    }
    for (int number = 8; number <= kSideBarEntries; ++number) {
        const int position = plan.position[static_cast<std::size_t>(number - 1)];
        if (position >= 0)
            FListBox1->Insert(ListBoxItem(number), position);
    }

    if (s.FConnected && !s.FController.empty() && !s.FHardware.empty() && !s.FFirmware.empty())
        ShowDeviceSettings();
}

void TfrmInterface::ShowDeviceSettings()
{
    AppState& s = *FState;
    // The lists the decode selects run their change handlers; held busy,
    // those neither reload a stored mode nor open an editor.
    const bool wasBusy = s.FBusy;
    s.FBusy = true;
    DecodeOutcome outcome;
    try {
        outcome = BufferToControls(s, centralWidget(), &PageHandlers(),
                                   {IsChecked(QStringLiteral("ESCSpeedController1")),
                                    IsChecked(QStringLiteral("RELAYBOX5"))});
    } catch (...) {
        s.FBusy = wasBusy;
        throw;
    }
    s.FBusy = wasBusy;
    for (qsizetype k = 0; k < outcome.parameterErrors.size(); ++k)
        ShowInfo(LangText(QString::fromLatin1(kParameterErrorKey), QString::fromLatin1(kParameterErrorDefault)), 1);
    if (outcome.pleaseUpgrade) {
        FListBox1->SetItemIndex(0);
        if (auto* write = Control<QPushButton>(QStringLiteral("btnUpdate")))
            write->setEnabled(false);
        ShowInfo(LangText(QString::fromLatin1(kPleaseUpgradeKey), QString::fromLatin1(kPleaseUpgradeKey)), 1);
    } else {
        FListBox1->SetItemIndex(1);
        ListBoxItemClick(ListBoxItem(EntryOfPage(outcome.page)));
    }
}
