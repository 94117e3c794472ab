#include "tools/ui/speed_calculator.h"

#include "core/ui/window_services.h"

SpeedCalculator::SpeedCalculator(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("SpeedCalculator"));
}

// Nothing happens here for now.
void SpeedCalculator::RecalcSpeedCalculator() {}
