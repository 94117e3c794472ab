#include "tools/ui/governor_calculator.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "tools/governor_setup.h"
#include "widgets/parameter_controls.h"

#include <QLabel>
#include <QRadioButton>

GovernorCalculator::GovernorCalculator(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("GovernorCalculator"));
}

void GovernorCalculator::GovernorSetup()
{
    const auto value = [this](const char* name) {
        auto* box = FWindow.Control<NumberBox>(name);
        return box ? box->value() : 0.0;
    };
    GovernorInputs in;
    in.demo = FWindow.IsChecked(Names::Demo1);
    in.infoBlockB = FWindow.State().FInfoBlockB;
    auto* byTeeth = FWindow.Control<QRadioButton>(Names::rbDJC);
    in.byTeeth = byTeeth && byTeeth->isChecked();
    in.mainTeeth = value(Names::nbZC);
    in.motorTeeth = value(Names::nbDJC);
    in.ratio = value(Names::nbCB);
    in.poles = value(Names::nbPoles);
    auto* percent = FWindow.Control<TrackBar>(Names::tbPercent);
    in.percent = percent ? percent->Value() : 0.0;

    const ::GovernorSetup setup = ComputeGovernorSetup(in);
    FMaxERpm = setup.maxERpm;
    FGearRatio = setup.gearRatio;
    FPoles = setup.poles;
    FMaxRotorRpm = setup.maxRotorRpm;
    auto* high = FWindow.Control<QLabel>(Names::lblHighRPM);
    auto* low = FWindow.Control<QLabel>(Names::lblLowRPM);
    auto* right = FWindow.Control<QLabel>(Names::lblRightRPM);
    auto* tips = FWindow.Control<QLabel>(Names::lblTips);
    if (!high || !low || !right || !tips)
        return;
    high->setText(setup.highRpm);
    low->setText(setup.lowRpm);
    right->setText(setup.rightRpm);
    switch (setup.tip) {
    case ::GovernorSetup::Tip::High:
        tips->setText(FWindow.LangText(QString::fromLatin1(kTipHighKey), QString::fromLatin1(kTipHighDefault)));
        break;
    case ::GovernorSetup::Tip::Low:
        tips->setText(FWindow.LangText(QString::fromLatin1(kTipLowKey), QString::fromLatin1(kTipLowDefault)));
        break;
    case ::GovernorSetup::Tip::None:
        tips->clear();
        break;
    }
    if (setup.tip != ::GovernorSetup::Tip::None)
        tips->move(tips->x(), right->y() + setup.tipOffset);
    for (int k = 1; k <= 3; ++k)
        if (auto* box = FWindow.Control<NumberBox>(QStringLiteral("nbRPM%1").arg(k)))
            box->setMaximum(setup.maxRotorRpm);
}
