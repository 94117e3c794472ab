/*
 * A small modal notice: a centred, word-wrapped label above one default button that accepts the
 * dialog.
 */
#include "widgets/info_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInfo::TfrmInfo(QWidget* parent)
    : QDialog(parent)
    , FLabel1(new QLabel(QStringLiteral("信息"), this))
    , FBtnOk(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("提示信息"));
    FLabel1->setObjectName(QStringLiteral("Label1"));
    FBtnOk->setObjectName(QStringLiteral("btnOk"));
    FLabel1->setAlignment(Qt::AlignCenter);
    FLabel1->setWordWrap(true);
    FLabel1->setMinimumSize(280, 60);
    FBtnOk->setMinimumSize(80, 22);
    // Being the default button, it is pressed by Enter.
    FBtnOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(17, 16, 17, 12);
    // A stretch of 1 gives the label all spare height, while the button stays at its own size and
    // centred.
    layout->addWidget(FLabel1, 1);
    layout->addWidget(FBtnOk, 0, Qt::AlignHCenter);
    setMinimumSize(314, 152);
    resize(314, 152);
    connect(FBtnOk, &QPushButton::clicked, this, &TfrmInfo::btnOkClick);
}

void TfrmInfo::btnOkClick()
{
    accept();
}
