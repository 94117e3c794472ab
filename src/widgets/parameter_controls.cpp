#include "widgets/parameter_controls.h"

#include <QHBoxLayout>
#include <QSlider>
#include <cmath>

ListCombo::ListCombo(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int) { emit ItemChanged(this); });
}

void ListCombo::SelectFromCode(int index)
{
    if (index >= count())
        index = count() - 1;
    if (index < -1)
        index = -1;
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    emit ItemChanged(this);
}

TrackBar::TrackBar(QWidget* parent)
    : QWidget(parent)
    , FSlider(new QSlider(Qt::Horizontal, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSlider);
    setFocusProxy(FSlider);
    connect(FSlider, &QSlider::valueChanged, this, [this](int position) {
        if (!FSyncing)
            SetValue(FMin + position * FStep);
    });
    SyncSlider();
}

double TrackBar::Normalised(double value) const
{
    double v = value;
    if (FStep > 0)
        v = std::nearbyint(v / FStep) * FStep;
    return std::clamp(v, FMin, std::max(FMin, FMax));
}

void TrackBar::SetRange(double min, double max)
{
    FMin = min;
    FMax = max;
    SetValue(FValue);
    SyncSlider();
}

void TrackBar::SetStep(double step)
{
    FStep = step;
    SetValue(FValue);
    SyncSlider();
}

void TrackBar::SetValue(double value)
{
    const double v = Normalised(value);
    if (v == FValue) {
        SyncSlider();
        return;
    }
    FValue = v;
    SyncSlider();
    emit ValueChanged(this);
}

void TrackBar::SyncSlider()
{
    FSyncing = true;
    const double step = FStep > 0 ? FStep : 1;
    FSlider->setRange(0, static_cast<int>(std::max(0.0, std::floor((FMax - FMin) / step + 1e-9))));
    FSlider->setValue(static_cast<int>(std::lround((FValue - FMin) / step)));
    FSyncing = false;
}

NumberBox::NumberBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(false);
}
