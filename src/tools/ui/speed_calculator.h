#pragma once

#include <QObject>

class WindowServices;

// The speed calculator page.
class SpeedCalculator : public QObject {
    Q_OBJECT
public:
    SpeedCalculator(WindowServices& window, QObject* parent);

    // Recomputes the calculator's outputs from its fields.
    void RecalcSpeedCalculator();

private:
    WindowServices& FWindow;
};
