#include "widgets/parameter_controls.h"

#include <QHBoxLayout>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <limits>

ListCombo::ListCombo(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int) {
        FKeepsDeviceByte = false;
        emit ItemChanged(this);
    });
}

void ListCombo::SelectFromCode(int index)
{
    FKeepsDeviceByte = false;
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
    double v = std::isnan(value) ? FMin : value;
    // Steps count from the minimum, so a list such as 5|15|25 holds its own
    // entries; counting from 0 would round 15 to 20.
    if (FStep > 0 && std::isfinite(v))
        v = FMin + std::nearbyint((v - FMin) / FStep) * FStep;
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
    // A range of more steps than the slider counts is cut to what it holds;
    // the value itself keeps its full range.
    const auto position = [](double steps) {
        constexpr int kMost = std::numeric_limits<int>::max();
        if (!(steps > 0)) // also when the range is no number at all
            return 0;
        return steps >= kMost ? kMost : static_cast<int>(steps);
    };
    FSlider->setRange(0, position(std::floor((FMax - FMin) / step + 1e-9)));
    FSlider->setValue(position(std::nearbyint((FValue - FMin) / step)));
    FSyncing = false;
}

NumberBox::NumberBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(false);
}
