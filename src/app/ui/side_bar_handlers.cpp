// The side bar: which page an entry shows, the help panel beside it, and
// the governor page's set-up each time it is shown.
#include "app/ui/tfrm_interface.h"

#include "app/governor_setup.h"
#include "app/side_bar.h"
#include "widgets/shell_widgets.h"
#include "widgets/parameter_controls.h"

#include <QLabel>
#include <QRadioButton>

void TfrmInterface::ListBoxItemClick(SideBarItem* entry)
{
    if (!entry)
        return;
    const int tag = entry->Tag();
    MoveWeb(kWebParkedLeft);
    const SideBarContext context{
        FState->FController,
        IsChecked(QStringLiteral("RELAYBOX2")) || IsChecked(QStringLiteral("RELAYBOX3"))
            || IsChecked(QStringLiteral("RELAYBOX4")),
        IsChecked(QStringLiteral("RELAYBOX5"))};
    const std::array<bool, kPageCount> shown = PageVisibility(tag, context);
    for (int i = 0; i < kPageCount; ++i)
        if (QWidget* page = Page(i + 1))
            page->setVisible(shown[i]);
    if (shown[9])
        RecalcSpeedCalculator();
    if (TagShowsHelp(tag)) {
        MoveWeb(kWebHelpLeft);
        FPanel6->show();
    } else {
        MoveWeb(kWebParkedLeft);
        FPanel6->hide();
    }
    FPanel2->SetCalloutLength(kHelpCalloutLength);
    FPanel2->setGeometry(kHelpPanelLeft, FPanel2->y(), kHelpPanelWidth, FPanel2->height());
    if (shown[10]) {
        GovernorSetup();
        ShowHelp(kGovernorHelpIndex);
    } else {
        ShowHelp(kNoHelpIndex);
    }
}

void TfrmInterface::GovernorSetup()
{
    const auto value = [this](const char* name) {
        auto* box = Control<NumberBox>(QString::fromLatin1(name));
        return box ? box->value() : 0.0;
    };
    GovernorInputs in;
    in.demo = IsChecked(QStringLiteral("Demo1"));
    in.infoBlockB = FState->FInfoBlockB;
    in.byTeeth = Control<QRadioButton>(QStringLiteral("rbDJC"))->isChecked();
    in.mainTeeth = value("nbZC");
    in.motorTeeth = value("nbDJC");
    in.ratio = value("nbCB");
    in.poles = value("nbPoles");
    in.percent = Control<TrackBar>(QStringLiteral("tbPercent"))->Value();

    const ::GovernorSetup setup = ComputeGovernorSetup(in);
    FMaxERpm = setup.maxERpm;
    FGearRatio = setup.gearRatio;
    FPoles = setup.poles;
    FMaxRotorRpm = setup.maxRotorRpm;
    Control<QLabel>(QStringLiteral("lblHighRPM"))->setText(setup.highRpm);
    Control<QLabel>(QStringLiteral("lblLowRPM"))->setText(setup.lowRpm);
    auto* right = Control<QLabel>(QStringLiteral("lblRightRPM"));
    right->setText(setup.rightRpm);
    auto* tips = Control<QLabel>(QStringLiteral("lblTips"));
    switch (setup.tip) {
    case ::GovernorSetup::Tip::High:
        tips->setText(LangText(QString::fromLatin1(kTipHighKey), QString::fromLatin1(kTipHighDefault)));
        break;
    case ::GovernorSetup::Tip::Low:
        tips->setText(LangText(QString::fromLatin1(kTipLowKey), QString::fromLatin1(kTipLowDefault)));
        break;
    case ::GovernorSetup::Tip::None:
        tips->clear();
        break;
    }
    if (setup.tip != ::GovernorSetup::Tip::None)
        tips->move(tips->x(), right->y() + setup.tipOffset);
    for (int k = 1; k <= 3; ++k)
        if (auto* box = Control<NumberBox>(QStringLiteral("nbRPM%1").arg(k)))
            box->setMaximum(setup.maxRotorRpm);
}
