/*
 * Builds the frameless bar-table dialog by hand at a fixed size. It has a horizontally scrolling
 * area holding a BarStrip, range labels to its left, and a bottom row with the value label, the
 * line checkbox, Ok and Cancel. FTable owns the values, and the strip only displays them. A bar
 * moved by the user arrives through BarChanged and goes to FTable.SetValue, then Refresh copies
 * every value and label back to the strip and Label65, so the table's rules decide what all the
 * bars show.
 */
#include "pages/ui/tfrm_adjust.h"

#include "widgets/bar_strip.h"
#include "widgets/dialog_border.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kWidth = 650;
constexpr int kHeight = 380;
constexpr int kListLeft = 56;
constexpr int kListTop = 8;
constexpr int kListHeight = 318;
// The y position of the bottom row: value label, checkbox and both buttons.
constexpr int kRowTop = 340;

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, kRowTop, 90, 28);
    // Focusing one of these buttons does not make it the dialog's default for the Enter key.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmAdjust::TfrmAdjust(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAdjust"));
    setWindowTitle(QStringLiteral("波表调节器"));
    setFixedSize(kWidth, kHeight);

    FList = new QScrollArea(this);
    FList->setObjectName(QStringLiteral("HorzListBox1"));
    FList->setGeometry(kListLeft, kListTop, kWidth - kListLeft - 8, kListHeight);
    FList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FBars = new BarStrip;
    FBars->setObjectName(QStringLiteral("BarStrip"));
    // The strip fills the area's height minus the scrollbar's hinted height and 4 px, so only
    // horizontal scrolling is ever needed.
    FBars->setFixedHeight(kListHeight - FList->horizontalScrollBar()->sizeHint().height() - 4);
    FList->setWidget(FBars);

    // Label1 lines up with the strip's top band and Label2 sits above its number band;
    // BuildTrackBars replaces both texts with the range ends.
    FLabel1 = MakeLabel(this, "Label1", QRect(0, kListTop + BarStrip::kLabelBand, kListLeft - 6, 16), QStringLiteral("255"));
    FLabel2 = MakeLabel(this, "Label2", QRect(0, kListTop + FBars->height() - BarStrip::kNumberBand - 14, kListLeft - 6, 16),
                        QStringLiteral("0"));
    FLabel65 = MakeLabel(this, "Label65", QRect(8, kRowTop, 70, 28), QString());
    FLabel65->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FCheckBox1 = new QCheckBox(QStringLiteral("两次点击之间线性生成"), this);
    FCheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    FCheckBox1->setGeometry(86, kRowTop, 260, 28);
    FOk = MakeButton(this, "btnOk", QStringLiteral("确定"), kWidth - 196);
    FCancel = MakeButton(this, "btnCancel", QStringLiteral("取消"), kWidth - 98);

    connect(FBars, &BarStrip::BarChanged, this, &TfrmAdjust::AdjustTrackChange);
    connect(FCheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // done() ends the modal run with 1 or 2, and EditBars compares that result with kResultOk.
    connect(FOk, &QPushButton::clicked, this, [this] { done(kResultOk); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });
}

void TfrmAdjust::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    PaintBorder(*this);
}

void TfrmAdjust::BuildTrackBars(int count, double min, double max)
{
    // The table and the strip get the same count and range, so bar indexes agree between them.
    FTable.BuildTrackBars(count, min, max);
    FBars->SetBars(count, min, max);
    FLabel1->setText(BarTable::ValueText(max));
    FLabel2->setText(BarTable::ValueText(min));
    Refresh();
}

void TfrmAdjust::Refresh()
{
    QStringList labels;
    for (int k = 0; k < FTable.FBarCount; ++k)
        labels << FTable.ValueLabel(k);
    FBars->SetValues(FTable.Values(), labels);
    FLabel65->setText(FTable.LastValueText());
}

void TfrmAdjust::AdjustTrackChange(int bar, double value)
{
    // One change can move other bars, so the whole strip is refreshed and not only this bar.
    FTable.SetValue(bar, value);
    Refresh();
}

void TfrmAdjust::CheckBox1Click()
{
    FTable.CheckBox1Click(FCheckBox1->isChecked());
}
