/*
 * Builds a frameless, fixed-size device picker: a centred title over a list filled from
 * PickerLines(deviceLines), placed over the owner's centre. A double-click on a row closes it with
 * that row's index plus one, so a result of 0 means no row was chosen.
 */
#include "link/ui/tfrm_hid.h"

#include "link/discovery.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmHid::TfrmHid(QWidget* owner, const QStringList& deviceLines)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmHid"));
    setFixedSize(350, 191);

    auto* title = new QLabel(QStringLiteral("请选择连接设备"), this);
    title->setObjectName(QStringLiteral("Panel1"));
    title->setFixedHeight(30);
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Panel);

    FHidList = new QListWidget(this);
    FHidList->setObjectName(QStringLiteral("HidList"));
    FHidList->addItems(PickerLines(deviceLines));
    connect(FHidList, &QListWidget::itemDoubleClicked, this, &TfrmHid::HidListDblClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(FHidList);

    if (owner) {
        // Centring uses the fixed size set above. With no owner, Qt's default placement applies.
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
}

void TfrmHid::HidListDblClick(QListWidgetItem* item)
{
    // A double-click beside the lines selects nothing; the picker stays.
    if (!item)
        return;
    // The first row gives result 1, the second 2, and so on.
    done(FHidList->row(item) + 1);
}
