/*
 * Builds the About, firmware, recorder, box upgrade and channel pages. Each builder starts from a
 * hidden page made by MakePage and creates its controls through Named and NamedN, so other code
 * finds them by object name. The firmware and box upgrade pages share one identity layout, each
 * filling it from its own table of control names. Both Upgrade buttons and Write start disabled,
 * as do the recorder buttons other than Load.
 */
#include "app/ui/layout_helpers.h"
#include "app/ui/window_layout.h"
#include "core/control_names.h"
#include "tools/ui/recorder_plot_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* ReadOnlyBox(QWidget* parent, const char* name)
{
    auto* box = Named<QLineEdit>(parent, name);
    box->setReadOnly(true);
    return box;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name)
{
    auto* memo = Named<QPlainTextEdit>(parent, name);
    memo->setReadOnly(true);
    return memo;
}

// The identity boxes, firmware list, upgrade button and status memo that the
// device page and the box's channel-firmware page share in their design.
struct IdentityNames {
    const char* controllerLabel;
    const char* hardwareLabel;
    const char* firmwareLabel;
    const char* upgradeLabel;
    const char* controller;
    const char* hardware;
    const char* firmware;
    // list names the firmware combo box, version names the label beneath it, and upgrade names the
    // button.
    const char* list;
    const char* version;
    const char* upgrade;
};

// Declared ahead so that IdentityPage can use it.
QGridLayout* IdentityGrid(QWidget* page, const IdentityNames& n);

// A page with the identity grid at the top; the caller adds the rest.
QVBoxLayout* IdentityPage(QWidget* page, const IdentityNames& names)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(10);
    layout->addLayout(IdentityGrid(page, names));
    return layout;
}

// The memo gets stretch 1, so it fills the height left on the page.
void AddStatusMemo(QVBoxLayout* layout, QWidget* page, const char* label, const char* memo)
{
    layout->addWidget(Named<QLabel>(page, label, U8("状态信息")));
    layout->addWidget(Memo(page, memo), 1);
}

// Four caption and field rows hold the three read-only boxes and the firmware combo box. The
// version label sits at row 4 and the Upgrade button at row 5, both in column 1, and column 1
// takes the spare width.
QGridLayout* IdentityGrid(QWidget* page, const IdentityNames& n)
{
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(Named<QLabel>(page, n.controllerLabel, U8("连接器件类型")), 0, 0);
    grid->addWidget(ReadOnlyBox(page, n.controller), 0, 1);
    grid->addWidget(Named<QLabel>(page, n.hardwareLabel, U8("硬件版本")), 1, 0);
    grid->addWidget(ReadOnlyBox(page, n.hardware), 1, 1);
    grid->addWidget(Named<QLabel>(page, n.firmwareLabel, U8("固件版本")), 2, 0);
    grid->addWidget(ReadOnlyBox(page, n.firmware), 2, 1);
    grid->addWidget(Named<QLabel>(page, n.upgradeLabel, U8("可升级固件")), 3, 0);
    grid->addWidget(Named<QComboBox>(page, n.list), 3, 1);
    auto* upgrade = Named<QPushButton>(page, n.upgrade, U8("升级"));
    upgrade->setEnabled(false);
    upgrade->setMinimumWidth(120);
    grid->addWidget(Named<QLabel>(page, n.version, U8("数据库版本")), 4, 1);
    grid->addWidget(upgrade, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

// The logo has no layout. It is placed absolutely and scales its picture to fill its geometry,
// which LoadLanguage later replaces from lang.ini.
QWidget* BuildAboutPage(QWidget* parent)
{
    QWidget* page = MakePage(parent, 1);
    auto* logo = Named<QLabel>(page, Names::imgLogo);
    logo->setScaledContents(true);
    logo->setGeometry(16, 16, 589, 427);
    return page;
}

QWidget* BuildFirmwarePage(QWidget* parent)
{
    QWidget* page = MakePage(parent, 8);
    // The names fill IdentityNames in field order: four captions, three boxes, the list, the
    // version label and the Upgrade button.
    QVBoxLayout* layout = IdentityPage(page, {Names::Label4, Names::Label5, Names::Label6, Names::Label7, Names::eController, Names::eHardware,
                                              Names::eFirmware, Names::cbFirmware, Names::lVersion, Names::btnUpgrade});
    AddStatusMemo(layout, page, Names::Label3, Names::eMessage);
    return page;
}

QWidget* BuildRecorderPage(QWidget* parent)
{
    QWidget* page = MakePage(parent, 9);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 8);
    auto* tabs = Named<QTabWidget>(page, Names::TabControl1);
    auto* tableTab = Named<QWidget>(tabs, "TabItem1");
    auto* chartTab = Named<QWidget>(tabs, "TabItem2");
    // The recorder puts its table of samples on this view. Its heads are
    // the header, a fixed row that stays above whatever rows are scrolled to,
    // as high as the rows and set out as their cells, and no button that
    // selects a column.
    auto* samples = Named<QTableView>(tableTab, Names::StringGrid1);
    samples->verticalHeader()->hide();
    samples->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    samples->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    samples->horizontalHeader()->setSectionsClickable(false);
    samples->horizontalHeader()->setMinimumHeight(samples->verticalHeader()->defaultSectionSize());
    (new QVBoxLayout(tableTab))->addWidget(samples);
    auto* plot = Named<RecorderPlotGrid>(chartTab, Names::PlotGrid1);
    plot->SetMarks(25);
    plot->SetFrequency(10);
    (new QVBoxLayout(chartTab))->addWidget(plot);
    tabs->addTab(tableTab, U8("表格"));
    tabs->addTab(chartTab, U8("图表"));
    // Index 1 opens the chart tab first.
    tabs->setCurrentIndex(1);
    layout->addWidget(tabs, 1);

    // A 4 by 4 grid whose row 0 holds the headings. Column 0 is hidden, so only three value
    // columns show.
    auto* summary = Named<QTableWidget>(page, Names::StringGrid2, 4, 4);
    summary->horizontalHeader()->hide();
    summary->verticalHeader()->hide();
    summary->setColumnHidden(0, true);
    summary->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // 4 * 30 + 4 gives 124 pixels, room for four 30-pixel rows with both headers hidden.
    summary->setFixedHeight(4 * 30 + 4);
    const char* summaryHeads[] = {"", "最小值", "最大值", "平均值"};
    for (int c = 0; c < 4; ++c)
        summary->setItem(0, c, new QTableWidgetItem(U8(summaryHeads[c])));
    layout->addWidget(summary);

    auto* buttons = new QHBoxLayout();
    const std::pair<const char*, const char*> designed[] = {
        {Names::btnStart, "开始"}, {Names::btnLoad, "载入"}, {Names::btnSave, "保存"}, {Names::btnPrint, "打印"}};
    for (const auto& [name, text] : designed) {
        auto* button = Named<QPushButton>(page, name, U8(text));
        // Only Load is enabled at build; Start, Save and Print start disabled.
        button->setEnabled(QLatin1String(name) == QLatin1String("btnLoad"));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

QWidget* BuildBoxUpgradePage(QWidget* parent)
{
    QWidget* page = MakePage(parent, 12);
    QVBoxLayout* layout = IdentityPage(page, {Names::lbLabel4, Names::lbLabel5, Names::lbLabel6, Names::lbLabel7, Names::tbController,
                                              Names::tbHardware, Names::tbFirmware, Names::scbFirmware, Names::lbVersion, Names::btnUpgrade2});
    auto* channels = Named<QGroupBox>(page, Names::gbChannel);
    auto* grid = new QGridLayout(channels);
    // Channels go in two rows of four: for example, k = 5 gives row 1, column 0.
    for (int k = 1; k <= 8; ++k)
        grid->addWidget(NamedN<QCheckBox>(channels, "cbChannel", k, QStringLiteral("channel %1").arg(k)),
                        (k - 1) / 4, (k - 1) % 4);
    auto* scanRow = new QHBoxLayout();
    auto* scan = Named<QPushButton>(page, Names::btnScan, U8("扫描"));
    scan->setMinimumWidth(120);
    scanRow->addWidget(channels, 1);
    scanRow->addWidget(scan, 0, Qt::AlignVCenter);
    layout->addLayout(scanRow);
    AddStatusMemo(layout, page, Names::lbLabel3, Names::vgmMessage);
    return page;
}

QWidget* BuildChannelPage(QWidget* parent)
{
    QWidget* page = MakePage(parent, 13);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(12);

    auto* channels = Named<QGroupBox>(page, Names::gbChannel2);
    auto* channelGrid = new QGridLayout(channels);
    for (int k = 1; k <= 8; ++k) {
        auto* rb = NamedN<QRadioButton>(channels, "rbChannel", k, QStringLiteral("Channel %1").arg(k));
        // Only channel 1 starts checked, the same state VersionClick restores for RELAYBOX5.
        rb->setChecked(k == 1);
        channelGrid->addWidget(rb, (k - 1) / 4, (k - 1) % 4);
    }
    layout->addWidget(channels);

    auto* colourRow = new QHBoxLayout();
    auto* colour = Named<QLabel>(page, Names::lbColor, U8("颜色"));
    colour->setMinimumWidth(90);
    colourRow->addWidget(colour);
    for (auto [name, text] : {std::pair{Names::cbRed, "红"}, std::pair{Names::cbGreen, "绿"}, std::pair{Names::cbBlue, "蓝"}})
        colourRow->addWidget(Named<QCheckBox>(page, name, U8(text)));
    colourRow->addStretch(1);
    layout->addLayout(colourRow);

    // Rotation is a radio group of its own, apart from the channel choice.
    auto* rotation = new QWidget(page);
    // Qt groups auto-exclusive radio buttons by parent widget. The rb radios sit inside this
    // separate widget, so choosing a rotation leaves the channel choice alone.
    rotation->setObjectName(QStringLiteral("RotationGroup"));
    auto* rotationRow = new QHBoxLayout(rotation);
    rotationRow->setContentsMargins(0, 0, 0, 0);
    auto* rotationLabel = Named<QLabel>(rotation, Names::lbRotation, U8("转向"));
    rotationLabel->setMinimumWidth(90);
    rotationRow->addWidget(rotationLabel);
    rotationRow->addWidget(Named<QRadioButton>(rotation, Names::rbCW, U8("正转")));
    // Neither rotation starts checked.
    rotationRow->addWidget(Named<QRadioButton>(rotation, Names::rbCCW, U8("反转")));
    rotationRow->addStretch(1);
    layout->addWidget(rotation);

    auto* buttons = new QHBoxLayout();
    auto* read = Named<QPushButton>(page, Names::btnRead, U8("Read Channel"));
    auto* write = Named<QPushButton>(page, Names::btnWrite, U8("Write Channel"));
    read->setMinimumWidth(140);
    write->setMinimumWidth(140);
    // VersionClick disables Write again when it resets this page.
    write->setEnabled(false);
    buttons->addWidget(read);
    buttons->addWidget(write);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(Memo(page, Names::sMessage), 1);
    return page;
}
