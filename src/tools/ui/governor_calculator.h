#pragma once

#include <QObject>
#include <cstdint>

class WindowServices;

// The governor page: the rotor speeds the controller can reach with the
// gear set-up on the page, and the throttle for the speeds asked for.
class GovernorCalculator : public QObject {
    Q_OBJECT
public:
    GovernorCalculator(WindowServices& window, QObject* parent);

    // Sets the page up each time it is shown.
    void GovernorSetup();

    int32_t FMaxERpm = 0;
    float FGearRatio = 0;
    int32_t FPoles = 0;
    int32_t FMaxRotorRpm = 0;

private:
    WindowServices& FWindow;
};
