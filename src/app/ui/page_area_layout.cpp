/*
 * Builds the central page area: thirteen pages stacked in one grid cell, all hidden, above a
 * connection bar. MakePage names page n tabLayoutn, and the pages are numbered from 1.
 */
#include "app/ui/window_layout.h"
#include "core/control_names.h"

#include <QFrame>
#include <QGridLayout>

QWidget* MakePage(QWidget* parent, int number)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("tabLayout%1").arg(number));
    page->hide();
    return page;
}

QWidget* BuildPageArea(QWidget* parent)
{
    auto* area = new QFrame(parent);
    area->setObjectName(QString::fromLatin1(Names::Panel3));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Row 0 takes all the spare height, so the connection bar in row 1 keeps its natural size.
    grid->setRowStretch(0, 1);
    // Every page shares the one cell; the side bar shows at most one of them.
    QWidget* pages[] = {
        BuildAboutPage(area),    MakePage(area, 2),          MakePage(area, 3),
        MakePage(area, 4),       MakePage(area, 5),          MakePage(area, 6),
        MakePage(area, 7),       BuildFirmwarePage(area),    BuildRecorderPage(area),
        BuildSpeedCalculatorPage(area), BuildGovernorPage(area), BuildBoxUpgradePage(area),
        BuildChannelPage(area)};
    for (QWidget* page : pages) {
        page->hide();
        grid->addWidget(page, 0, 0);
    }
    grid->addWidget(BuildConnectionBar(area), 1, 0);
    return area;
}
