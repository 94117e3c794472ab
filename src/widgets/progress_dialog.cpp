/*
 * Builds a borderless, fixed-size progress window with a boxed frame holding the status label
 * above a 0 to 100 bar with no text. CentreOn places it over an owner using CentredPosition.
 */
#include "widgets/progress_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

QPoint CentredPosition(const QRect& ownerFrame, const QSize& size)
{
    // Integer division truncates toward zero. For an owner frame at (100, 50) sized 800 x 600 and
    // a 350 x 91 window, the result is (100 + 225, 50 + 254) = (325, 304). A window larger than
    // its owner gets a position left of or above the owner's corner.
    return {ownerFrame.left() + (ownerFrame.width() - size.width()) / 2,
            ownerFrame.top() + (ownerFrame.height() - size.height()) / 2};
}

TfrmProgress::TfrmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , FLabel1(new QLabel(QStringLiteral("Progress Status:Please Waiting"), this))
    , FProgressBar1(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    FLabel1->setObjectName(QStringLiteral("Label1"));
    FProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    FProgressBar1->setRange(0, 100);
    FProgressBar1->setValue(0);
    FProgressBar1->setFixedSize(304, 18);
    FProgressBar1->setTextVisible(false);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(22, 12, 22, 16);
    inner->addWidget(FLabel1);
    inner->addWidget(FProgressBar1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(350, 91);
}

void TfrmProgress::CentreOn(const QWidget* owner)
{
    // Both sizes are frame geometries, so any window decoration is included. With a null owner the
    // window stays where it is.
    if (owner)
        move(CentredPosition(owner->frameGeometry(), frameGeometry().size()));
}
