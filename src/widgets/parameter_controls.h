#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QWidget>

class QSlider;

// A list whose selection set from code always runs its change handler, even
// when the index stays the same, as the pages' link rules expect. A user's
// choice comes from `activated` only, so no change is reported twice.
class ListCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ListCombo(QWidget* parent = nullptr);
    // Selects index (clamped to the entries; -1 clears) and reports the change.
    void SelectFromCode(int index);
    // A list that could not show the device's value (its default lay above
    // its maximum) leaves the device's byte as read when the pages are
    // written back, until an entry is chosen in it, by the user or the code.
    void KeepDeviceByte() { FKeepsDeviceByte = true; }
    bool KeepsDeviceByte() const { return FKeepsDeviceByte; }
signals:
    void ItemChanged(ListCombo* self);

private:
    bool FKeepsDeviceByte = false;
};

// A track bar holding min, max, step and value as doubles. Every value set is
// rounded to the nearest min + k x step (halves to even) and then kept
// within min and max; the change is reported only when the value changes,
// and a new step or range rounds the value again.
class TrackBar : public QWidget {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);
    void SetRange(double min, double max);
    void SetStep(double step);
    void SetValue(double value);
    double Min() const { return FMin; }
    double Max() const { return FMax; }
    double Step() const { return FStep; }
    double Value() const { return FValue; }
signals:
    void ValueChanged(TrackBar* self);

private:
    double Normalised(double value) const;
    void SyncSlider();

    QSlider* FSlider;
    double FMin = 0;
    double FMax = 100;
    double FStep = 1;
    double FValue = 0;
    bool FSyncing = false;
};

// The custom-value box of list items with an own value: whole numbers or
// tenths, shown with the item's unit.
class NumberBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);
};
