#include "widgets/shell_widgets.h"
#include "app/ui/window_layout.h"
#include "core/control_names.h"

#include <QVBoxLayout>

QWidget* BuildSideBar(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(Names::Panel1));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(190);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* offered = new SideBarList(panel);
    offered->setObjectName(QString::fromLatin1(Names::ListBox1));
    auto* notOffered = new SideBarList(panel);
    notOffered->setObjectName(QString::fromLatin1(Names::ListBox2));
    notOffered->hide();
    layout->addWidget(offered, 1);
    layout->addWidget(notOffered);

    // Until the parameter pages are built for a model, the side bar offers
    // the about, firmware and calculator pages; the rest wait in ListBox2.
    const char* captions[] = {"关于", "", "", "", "", "", "", "固件更新", "数据记录", "速度计算", "Basic"};
    for (int number = 1; number <= 11; ++number) {
        auto* item = new SideBarItem(number, number - 1);
        item->Caption()->setText(QString::fromUtf8(captions[number - 1]));
        const bool offeredAtStart = number == 1 || number == 8 || number == 10;
        (offeredAtStart ? offered : notOffered)->Insert(item);
    }
    return panel;
}
