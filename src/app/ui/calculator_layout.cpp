/*
 * Builds two tool pages. The speed calculator (page 10) is a grid of controls named
 * calcTextBox1..19 that other code finds by name. The governor page (page 11) places its controls
 * by fixed pixel geometry. The helpers make a numbered line edit, an editable cell-voltage combo,
 * and a whole-number NumberBox with its range and value set in one call.
 */
#include "app/ui/layout_helpers.h"
#include "widgets/shell_widgets.h"
#include "app/ui/window_layout.h"
#include "core/control_names.h"
#include "widgets/parameter_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QLineEdit* CalcBox(QWidget* parent, int number, bool enabled = true)
{
    auto* box = NamedN<QLineEdit>(parent, "calcTextBox", number);
    // Tag 104 is shared by every calculator field, including the combos and captioned boxes built
    // below.
    box->setProperty("Tag", 104);
    box->setEnabled(enabled);
    // Results only; the input boxes take their keys through the calculator.
    box->setReadOnly(number >= 10);
    box->setMinimumWidth(110);
    return box;
}

// Fields 7..9 are combos under the same calcTextBox name, so code that reads the fields must test
// the control type. Being editable, they accept text that is none of the five items.
QComboBox* CellVoltageBox(QWidget* parent, int number)
{
    auto* box = NamedN<QComboBox>(parent, "calcTextBox", number);
    box->setProperty("Tag", 104);
    box->setEditable(true);
    box->addItems({U8("LiPo 3.7V"), U8("LiFe(A123) 3.3V"), U8("NiMh 1.2V"), U8("NiCd 1.2V"), U8("Other")});
    box->setCurrentIndex(0);
    box->setMinimumWidth(110);
    return box;
}

NumberBox* WholeNumberBox(QWidget* parent, const char* name, double min, double max, double value)
{
    auto* box = Named<NumberBox>(parent, name);
    // Zero decimals makes the box whole-number. Callers may raise the decimals afterwards, as the
    // gear ratio does.
    box->setDecimals(0);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

} // namespace

QWidget* BuildSpeedCalculatorPage(QWidget* parent)
{
    QWidget* page = MakePage(parent, 10);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 12);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Row n-1 holds caption n and box n for n = 1..6. For example, n = 4 puts calcLabel4 and
    // calcTextBox4 in row 3.
    const char* captions[] = {"期望大桨转速", "大齿", "小齿", "马达极对数", "马达KV", "电池节数"};
    for (int n = 1; n <= 6; ++n) {
        grid->addWidget(NamedN<QLabel>(page, "calcLabel", n, U8(captions[n - 1])), n - 1, 0);
        grid->addWidget(CalcBox(page, n), n - 1, 1);
    }
    grid->addWidget(NamedN<QLabel>(page, "calcLabel", 7, U8("单节电压")), 6, 0);
    grid->addWidget(NamedN<QLabel>(page, "calcLabel", 10, U8("电池电压")), 7, 0);
    grid->addWidget(NamedN<QLabel>(page, "calcLabel", 13, U8("配置有余量吗？")), 8, 0);
    // Rows 6..8 each have three columns. Column c holds combo 7+c, voltage box 10+c and the
    // disabled box 13+c, so the field numbers step by 3 down a column (7, 10, 13).
    for (int column = 0; column < 3; ++column) {
        grid->addWidget(CellVoltageBox(page, 7 + column), 6, 1 + column);
        grid->addWidget(CalcBox(page, 10 + column), 7, 1 + column);
        grid->addWidget(CalcBox(page, 13 + column, false), 8, 1 + column);
    }
    // Fields 16 and 17 are read-only captioned boxes, spanning three columns in rows 9 and 10.
    for (int n : {16, 17}) {
        auto* box = NamedN<CaptionedBox>(page, "calcTextBox", n);
        box->setProperty("Tag", 104);
        box->Edit()->setReadOnly(true);
        box->CaptionLabel()->setMinimumWidth(200);
        grid->addWidget(box, n == 16 ? 9 : 10, 0, 1, 3);
    }
    // Fields 18 and 19 exist but stay hidden, so all 19 calcTextBox names resolve.
    for (int n : {18, 19}) {
        QLineEdit* hidden = CalcBox(page, n);
        hidden->hide();
    }
    // Stretch in column 4, past the last used column 3, keeps the boxes packed to the left.
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    // calcLabel16 gets no text here. It sits below the grid as a red, word-wrapped label.
    auto* warning = NamedN<QLabel>(page, "calcLabel", 16);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #C00000;"));
    layout->addSpacing(16);
    layout->addWidget(warning);
    layout->addStretch(1);
    return page;
}

QWidget* BuildGovernorPage(QWidget* parent)
{
    // Placed by position: the throttle labels follow the track bar's thumb
    // to fixed heights, and the tip sits 20 pixels above or below them.
    QWidget* page = MakePage(parent, 11);

    Named<QLabel>(page, Names::lblPoles, U8("电机磁极数"))->setGeometry(16, 24, 110, 24);
    // Pole count is a whole number from 2 to 50, starting at 8.
    WholeNumberBox(page, Names::nbPoles, 2, 50, 8)->setGeometry(130, 24, 100, 24);

    // The captions take what they need in the shipped fonts ("Main Gear
    // Teeth" lost its last letter at 92 pixels); the boxes follow them.
    auto* select = Named<QGroupBox>(page, Names::gbSelect, U8("齿轮比设置"));
    select->setGeometry(12, 64, 250, 168);
    auto* byTeeth = Named<QRadioButton>(select, Names::rbDJC, U8("电机齿齿数"));
    byTeeth->setGeometry(10, 26, 128, 24);
    // Both teeth boxes start disabled, while the ratio box below starts enabled.
    NumberBox* motorTeeth = WholeNumberBox(select, Names::nbDJC, 1, 1000, 10);
    motorTeeth->setGeometry(142, 26, 96, 24);
    motorTeeth->setEnabled(false);
    Named<QLabel>(select, Names::lblZC, U8("主齿数"))->setGeometry(28, 60, 110, 24);
    NumberBox* mainTeeth = WholeNumberBox(select, Names::nbZC, 1, 1000, 110);
    mainTeeth->setGeometry(142, 60, 96, 24);
    mainTeeth->setEnabled(false);
    Named<QRadioButton>(select, Names::rbCB, U8("齿轮比"))->setGeometry(10, 100, 128, 24);
    NumberBox* ratio = WholeNumberBox(select, Names::nbCB, 1, 100, 10);
    // The ratio box is built whole and then given two decimals, so it spans 1.00..100.00 and
    // starts at 10.00.
    ratio->setDecimals(2);
    ratio->setGeometry(142, 100, 96, 24);

    Named<QLabel>(page, Names::lblTH, U8("油门值"))->setGeometry(258, 4, 90, 20);
    Named<QLabel>(page, Names::lblRPM, U8("主旋翼转速"))->setGeometry(388, 4, 100, 20);
    Named<QLabel>(page, Names::lblHighRPM)->setGeometry(388, 26, 90, 18);
    auto* throttle = Named<TrackBar>(page, Names::tbPercent);
    // The slider is looked up among the TrackBar's children. If none is found, the orientation
    // stays as built.
    if (auto* slider = throttle->findChild<QSlider*>())
        slider->setOrientation(Qt::Vertical); // 100 % at the top
    // The 40..100 range and the start value of 40 match the "40%-->" label at the bottom.
    throttle->SetRange(40, 100);
    throttle->SetStep(1);
    throttle->SetValue(40);
    throttle->setGeometry(350, 44, 30, 396);
    Named<QLabel>(page, Names::lblLowRPM)->setGeometry(388, 444, 90, 18);
    Named<QLabel>(page, Names::lblPercent, U8("40%-->"))->setGeometry(286, 424, 60, 18);
    Named<QLabel>(page, Names::lblRightRPM, U8("<-- 0"))->setGeometry(388, 424, 90, 18);
    Named<QLabel>(page, Names::lblTips)->setGeometry(388, 444, 120, 18);

    Named<QLabel>(page, Names::lblReRPM, U8("需求转速"))->setGeometry(512, 24, 100, 20);
    Named<QLabel>(page, Names::lblReTH, U8("需求设置油门值"))->setGeometry(616, 24, 130, 20);
    for (int k = 1; k <= 3; ++k) {
        // Rows are 36 pixels apart: k = 1, 2, 3 give y = 52, 88, 124.
        const int y = 52 + (k - 1) * 36;
        auto* speed = NamedN<NumberBox>(page, "nbRPM", k);
        speed->setDecimals(0);
        speed->setRange(0, 300000);
        speed->setValue(0);
        speed->setGeometry(512, y, 96, 24);
        NamedN<QLabel>(page, "lblRP", k, U8("-->0%"))->setGeometry(616, y, 60, 24);
        // The tip labels are made directly because their names put the number before "Tip",
        // whereas NamedN only appends it.
        auto* tip = new QLabel(page);
        tip->setObjectName(QStringLiteral("lblRP%1Tip").arg(k));
        tip->setGeometry(680, y, 120, 24);
    }
    return page;
}
