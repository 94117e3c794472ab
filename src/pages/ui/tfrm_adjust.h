#pragma once

#include "pages/bar_table.h"

#include <QDialog>

class BarStrip;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The bar-table editor ("波表调节器"): a table's values as a row of bars in
// the horizontally scrolling HorzListBox1, kept non-decreasing from left to
// right; with CheckBox1 ticked a straight line joins the last two bars set.
// Label1 and Label2 show the range's top and bottom, Label65 the value of
// the bar last changed. btnOk ends with result 1, btnCancel with 2.
class TfrmAdjust : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    explicit TfrmAdjust(QWidget* owner);

    void BuildTrackBars(int count, double min, double max);
    // The bars' values; a value set here takes effect as a user's would.
    BarTable& Table() { return FTable; }
    const BarTable& Table() const { return FTable; }
    // Shows the table's values and labels again after the opener set them.
    void Refresh();

    BarStrip* Bars() const { return FBars; }
    QScrollArea* HorzListBox1() const { return FList; }
    QLabel* Label1() const { return FLabel1; }
    QLabel* Label2() const { return FLabel2; }
    QLabel* Label65() const { return FLabel65; }
    QCheckBox* CheckBox1() const { return FCheckBox1; }
    QPushButton* btnOk() const { return FOk; }
    QPushButton* btnCancel() const { return FCancel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AdjustTrackChange(int bar, double value);
    void CheckBox1Click();

    BarTable FTable;
    BarStrip* FBars = nullptr;
    QScrollArea* FList = nullptr;
    QLabel* FLabel1 = nullptr;
    QLabel* FLabel2 = nullptr;
    QLabel* FLabel65 = nullptr;
    QCheckBox* FCheckBox1 = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
};
