/*
 * Drives the governor page. GovernorSetup computes the full set-up from the page's current inputs
 * and stores the maximum eRPM, gear ratio, poles and maximum rotor rpm. The set-up handlers then
 * recompute only the range, against the FMaxERpm last stored by GovernorSetup, which is 0 until it
 * has run. Each recompute rewrites the high, low and right rpm labels and caps the three
 * required-speed boxes at FMaxRotorRpm. It then refreshes each required speed's throttle label and
 * tip through rpmChange. Wire routes every signal through FWindow.RunHandler, passing the
 * signalling control as the sender.
 */
#include "tools/ui/governor_calculator.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "tools/governor_setup.h"
#include "tools/governor_throttle.h"
#include "widgets/parameter_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The three required-speed boxes nbRPM1 to nbRPM3 and their labels lblRP1 to lblRP3.
constexpr int kRequiredSpeeds = 3;

// k is zero-based: 0 gives "nbRPM1".
QString RequiredSpeedBox(int k) { return QStringLiteral("nbRPM%1").arg(k + 1); }

} // namespace

GovernorCalculator::GovernorCalculator(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("GovernorCalculator"));
}

void GovernorCalculator::Wire()
{
    // A control the window does not have is not connected and gives no error. The box found here
    // is captured and passed to the handler as its sender.
    const auto onValue = [this](const QString& name, void (GovernorCalculator::*handler)(QObject*)) {
        if (auto* box = FWindow.Control<NumberBox>(name))
            connect(box, &QDoubleSpinBox::valueChanged, this,
                    [this, box, handler] { FWindow.RunHandler([this, box, handler] { (this->*handler)(box); }); });
    };
    onValue(QString::fromLatin1(Names::nbPoles), &GovernorCalculator::nbPolesChange);
    onValue(QString::fromLatin1(Names::nbCB), &GovernorCalculator::nbCBChange);
    onValue(QString::fromLatin1(Names::nbDJC), &GovernorCalculator::nbDJCChange);
    onValue(QString::fromLatin1(Names::nbZC), &GovernorCalculator::nbZCChange);
    onValue(RequiredSpeedBox(0), &GovernorCalculator::nbRPM1Change);
    onValue(RequiredSpeedBox(1), &GovernorCalculator::nbRPM2Change);
    onValue(RequiredSpeedBox(2), &GovernorCalculator::nbRPM3Change);
    // toggled fires both when a button is checked and when it is unchecked; the handlers act only
    // on the checked one.
    const auto onToggle = [this](const char* name, void (GovernorCalculator::*handler)(QObject*)) {
        if (auto* radio = FWindow.Control<QRadioButton>(name))
            connect(radio, &QRadioButton::toggled, this,
                    [this, radio, handler] { FWindow.RunHandler([this, radio, handler] { (this->*handler)(radio); }); });
    };
    onToggle(Names::rbDJC, &GovernorCalculator::rbDJCChange);
    onToggle(Names::rbCB, &GovernorCalculator::rbCBChange);
    if (auto* percent = FWindow.Control<TrackBar>(Names::tbPercent))
        connect(percent, &TrackBar::ValueChanged, this,
                [this, percent] { FWindow.RunHandler([this, percent] { tbPercentChange(percent); }); });
}

// Selects the first characters of the spin box's edit text. It does nothing when box is not a spin
// box or has no line edit.
void GovernorCalculator::SelectLeading(QObject* box, int characters)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        if (auto* edit = spin->findChild<QLineEdit*>())
            edit->setSelection(0, characters);
}

// A null label is ignored, so callers can pass a lookup that may have failed. Tip::None clears the
// label.
void GovernorCalculator::ShowTip(QLabel* tips, ::GovernorSetup::Tip tip)
{
    if (!tips)
        return;
    switch (tip) {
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
}

namespace {

// Collects the page state for the set-up computations. A missing number box reads as 0, a missing
// radio button as not by teeth, and a missing track bar as 0.
GovernorInputs PageInputs(WindowServices& window)
{
    const auto value = [&window](const char* name) {
        auto* box = window.Control<NumberBox>(name);
        return box ? box->value() : 0.0;
    };
    GovernorInputs in;
    in.demo = window.IsChecked(Names::Demo1);
    in.infoBlockB = window.State().FInfoBlockB;
    auto* byTeeth = window.Control<QRadioButton>(Names::rbDJC);
    in.byTeeth = byTeeth && byTeeth->isChecked();
    in.mainTeeth = value(Names::nbZC);
    in.motorTeeth = value(Names::nbDJC);
    in.ratio = value(Names::nbCB);
    in.poles = value(Names::nbPoles);
    auto* percent = window.Control<TrackBar>(Names::tbPercent);
    in.percent = percent ? percent->Value() : 0.0;
    return in;
}

} // namespace

void GovernorCalculator::GovernorSetup()
{
    // The four values are stored before any label lookup. The handlers therefore use fresh values
    // even when the labels below are missing.
    const ::GovernorSetup setup = ComputeGovernorSetup(PageInputs(FWindow));
    FMaxERpm = setup.maxERpm;
    FGearRatio = setup.gearRatio;
    FPoles = setup.poles;
    FMaxRotorRpm = setup.maxRotorRpm;
    auto* high = FWindow.Control<QLabel>(Names::lblHighRPM);
    auto* low = FWindow.Control<QLabel>(Names::lblLowRPM);
    auto* right = FWindow.Control<QLabel>(Names::lblRightRPM);
    auto* tips = FWindow.Control<QLabel>(Names::lblTips);
    // All four labels must exist. Otherwise no label is updated and the required-speed maxima stay
    // as they were.
    if (!high || !low || !right || !tips)
        return;
    high->setText(setup.highRpm);
    low->setText(setup.lowRpm);
    right->setText(setup.rightRpm);
    ShowTip(tips, setup.tip);
    // The tip is placed tipOffset below the right rpm label, and only when there is a tip to show.
    if (setup.tip != ::GovernorSetup::Tip::None)
        tips->move(tips->x(), right->y() + setup.tipOffset);
    for (int k = 0; k < kRequiredSpeeds; ++k)
        if (auto* box = FWindow.Control<NumberBox>(RequiredSpeedBox(k)))
            box->setMaximum(setup.maxRotorRpm);
}

// Shared by the set-up handlers. selection picks how many leading characters of the sender box to
// select, and general picks RpmForm::General over RpmForm::Truncated.
void GovernorCalculator::RecomputeRange(QObject* sender, Selection selection, bool general)
{
    if (selection != Selection::None)
        SelectLeading(sender, selection == Selection::Three ? 3 : 4);
    const ::GovernorSetup range =
        ComputeGovernorRange(PageInputs(FWindow), FMaxERpm, general ? RpmForm::General : RpmForm::Truncated);
    FGearRatio = range.gearRatio;
    FPoles = range.poles;
    FMaxRotorRpm = range.maxRotorRpm;
    if (auto* high = FWindow.Control<QLabel>(Names::lblHighRPM))
        high->setText(range.highRpm);
    if (auto* low = FWindow.Control<QLabel>(Names::lblLowRPM))
        low->setText(range.lowRpm);
    if (auto* right = FWindow.Control<QLabel>(Names::lblRightRPM))
        right->setText(range.rightRpm);
    // The maxima are set before the throttles are recomputed, so each throttle uses the box value
    // under the new maximum.
    for (int k = 0; k < kRequiredSpeeds; ++k)
        if (auto* box = FWindow.Control<NumberBox>(RequiredSpeedBox(k)))
            box->setMaximum(FMaxRotorRpm);
    for (int k = 0; k < kRequiredSpeeds; ++k)
        rpmChange(k);
}

// The poles box is the only one that uses the General rpm form. The ratio box selects three
// leading characters; the tooth boxes and poles select four.
void GovernorCalculator::nbPolesChange(QObject* sender) { RecomputeRange(sender, Selection::Four, true); }
void GovernorCalculator::nbCBChange(QObject* sender) { RecomputeRange(sender, Selection::Three, false); }
void GovernorCalculator::nbDJCChange(QObject* sender) { RecomputeRange(sender, Selection::Four, false); }
void GovernorCalculator::nbZCChange(QObject* sender) { RecomputeRange(sender, Selection::Four, false); }

// Checking by-teeth enables the two tooth boxes and disables the ratio box. Unchecking reverses
// this but does not recompute, so one switch between the radio buttons recomputes once.
void GovernorCalculator::rbDJCChange(QObject* sender)
{
    auto* byTeeth = qobject_cast<QRadioButton*>(sender);
    const bool checked = byTeeth && byTeeth->isChecked();
    for (const char* name : {Names::nbDJC, Names::nbZC})
        if (auto* box = FWindow.Control<QWidget>(name))
            box->setEnabled(checked);
    if (auto* ratio = FWindow.Control<QWidget>(Names::nbCB))
        ratio->setEnabled(!checked);
    if (checked)
        RecomputeRange(sender, Selection::None, false);
}

// Mirrors rbDJCChange: by-ratio enables only the ratio box and recomputes when checked.
void GovernorCalculator::rbCBChange(QObject* sender)
{
    auto* byRatio = qobject_cast<QRadioButton*>(sender);
    const bool checked = byRatio && byRatio->isChecked();
    if (auto* ratio = FWindow.Control<QWidget>(Names::nbCB))
        ratio->setEnabled(checked);
    for (const char* name : {Names::nbDJC, Names::nbZC})
        if (auto* box = FWindow.Control<QWidget>(name))
            box->setEnabled(!checked);
    if (checked)
        RecomputeRange(sender, Selection::None, false);
}

// The throttle at the bar's position, relative to the last stored FMaxRotorRpm.
void GovernorCalculator::tbPercentChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    const TrackThrottle t = ThrottleAt(bar->Value(), FMaxRotorRpm);
    auto* percent = FWindow.Control<QLabel>(Names::lblPercent);
    auto* right = FWindow.Control<QLabel>(Names::lblRightRPM);
    // Both labels are moved to the same height, labelY, and the tip follows at tipOffset below
    // them.
    if (!percent || !right)
        return;
    percent->setText(t.percent);
    right->setText(t.rotorRpm);
    percent->move(percent->x(), t.labelY);
    right->move(right->x(), t.labelY);
    auto* tips = FWindow.Control<QLabel>(Names::lblTips);
    ShowTip(tips, t.tip);
    if (tips && t.tip != ::GovernorSetup::Tip::None)
        tips->move(tips->x(), t.labelY + t.tipOffset);
}

// Selects the first six characters, then refreshes required speed 1. The handlers for speeds 2 and
// 3 do the same.
void GovernorCalculator::nbRPM1Change(QObject* sender)
{
    SelectLeading(sender, 6);
    rpmChange(0);
}

void GovernorCalculator::nbRPM2Change(QObject* sender)
{
    SelectLeading(sender, 6);
    rpmChange(1);
}

void GovernorCalculator::nbRPM3Change(QObject* sender)
{
    SelectLeading(sender, 6);
    rpmChange(2);
}

void GovernorCalculator::rpmChange(int k)
{
    // Any k outside 0 to 2 is treated as 0.
    if (k < 0 || k >= kRequiredSpeeds)
        k = 0;
    auto* box = FWindow.Control<NumberBox>(RequiredSpeedBox(k));
    auto* label = FWindow.Control<QLabel>(QStringLiteral("lblRP%1").arg(k + 1));
    if (!box || !label)
        return;
    // The tip label lblRP{k+1}Tip may be missing; ShowTip then skips it.
    const RequiredThrottle t = ThrottleFor(box->value(), FMaxRotorRpm);
    label->setText(t.label);
    ShowTip(FWindow.Control<QLabel>(QStringLiteral("lblRP%1Tip").arg(k + 1)), t.tip);
}
