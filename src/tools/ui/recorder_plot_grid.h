#pragma once

#include <QFrame>

// The recorder's chart area: a plot grid with light lines every Frequency
// pixels out from its centre, stronger ones where they meet a multiple of
// Marks, and the two axes through the centre. It draws no curve.
class RecorderPlotGrid : public QFrame {
    Q_OBJECT
public:
    explicit RecorderPlotGrid(QWidget* parent = nullptr);
    double Marks() const { return FMarks; }
    double Frequency() const { return FFrequency; }
    void SetMarks(double marks);
    void SetFrequency(double frequency);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double FMarks = 25;
    double FFrequency = 10;
};
