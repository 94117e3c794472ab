#pragma once

#include "tools/governor_setup.h"

#include <QObject>
#include <cstdint>

class QLabel;
class WindowServices;

// The governor page: the rotor speeds the controller can reach with the
// gear set-up on the page, and the throttle for the speeds asked for.
class GovernorCalculator : public QObject {
    Q_OBJECT
public:
    GovernorCalculator(WindowServices& window, QObject* parent);

    // Connects the page's controls; once, after the window is built.
    void Wire();

    // Sets the page up each time it is shown.
    void GovernorSetup();

    // The set-up boxes and the ratio choice recompute the speed range.
    void nbPolesChange(QObject* sender);
    void nbCBChange(QObject* sender);
    void nbDJCChange(QObject* sender);
    void nbZCChange(QObject* sender);
    void rbDJCChange(QObject* sender);
    void rbCBChange(QObject* sender);
    // The throttle track bar moved.
    void tbPercentChange(QObject* sender);
    // A required rotor speed changed.
    void nbRPM1Change(QObject* sender);
    void nbRPM2Change(QObject* sender);
    void nbRPM3Change(QObject* sender);
    // The throttle for required speed k (0-2; any other k acts as 0).
    void rpmChange(int k);

    int32_t FMaxERpm = 0;
    float FGearRatio = 0;
    int32_t FPoles = 0;
    int32_t FMaxRotorRpm = 0;

private:
    enum class Selection { None, Four, Three };
    // The range recomputation shared by the set-up handlers.
    void RecomputeRange(QObject* sender, Selection selection, bool general);
    void SelectLeading(QObject* box, int characters);
    void ShowTip(QLabel* label, ::GovernorSetup::Tip tip);

    WindowServices& FWindow;
};
