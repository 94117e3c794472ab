/*
 * Builds three parts of the main window: the connection bar with its two group boxes, the
 * right-hand help panel, and a hidden progress panel created together with a hidden device list.
 * Every control gets an object name from Names, and other code later finds it by that name rather
 * than through returned pointers. The help panel is a HelpPanelFrame whose resize handler finds
 * the callout and the browser by those same names, so renaming them would stop them from being
 * re-fitted. Each builder returns its top widget and leaves placing it to the caller.
 */
#include "widgets/lamp.h"
#include "app/ui/layout_helpers.h"
#include "widgets/shell_widgets.h"
#include "app/ui/window_layout.h"
#include "core/control_names.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The right-hand help panel: the callout keeps its designed left edge and
// width and runs the panel's full height; the help browser covers the panel
// whenever it is brought in view.
class HelpPanelFrame : public QFrame {
public:
    explicit HelpPanelFrame(QWidget* parent)
        : QFrame(parent)
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        const QSize size = event->size();
        // Only direct children are searched. The callout keeps its x and width and gets a 4-pixel
        // margin at the top and bottom: a 700-pixel panel gives a 692-pixel callout, and a panel
        // under 8 pixels high gives height 0.
        if (auto* callout = findChild<CalloutPanel*>(QString::fromLatin1(Names::Panel2), Qt::FindDirectChildrenOnly))
            callout->setGeometry(callout->x(), 4, callout->width(), std::max(0, size.height() - 8));
        // The browser always takes the whole panel, hidden or not, so it already has the right
        // size whenever MoveWeb shows it.
        if (auto* web = findChild<QTextBrowser*>(QString::fromLatin1(Names::web), Qt::FindDirectChildrenOnly))
            web->setGeometry(0, 0, size.width(), size.height());
    }
};

} // namespace

QWidget* BuildConnectionBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QString::fromLatin1(Names::Panel4));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 6);
    row->setSpacing(12);

    auto* state = Named<QGroupBox>(bar, Names::GroupBox1, U8("连接状态"));
    auto* stateGrid = new QGridLayout(state);
    stateGrid->setHorizontalSpacing(8);
    stateGrid->addWidget(Named<Lamp>(state, Names::Circle1), 0, 0);
    stateGrid->addWidget(Named<QLabel>(state, Names::Label1, U8("电调")), 0, 1);
    stateGrid->addWidget(Named<Lamp>(state, Names::Circle2), 0, 2);
    stateGrid->addWidget(Named<QLabel>(state, Names::Label2, U8("工作指示")), 0, 3);
    auto* connect = Named<QPushButton>(state, Names::btnConnect, U8("DisConnect"));
    connect->setMinimumWidth(110);
    stateGrid->addWidget(connect, 0, 4);
    // Columns 1 and 3 hold the labels; stretching only them gives spare width to the texts while
    // the lamps and the button keep their size.
    stateGrid->setColumnStretch(1, 1);
    stateGrid->setColumnStretch(3, 1);

    auto* setting = Named<QGroupBox>(bar, Names::GroupBox2, U8("设置电调"));
    auto* settingGrid = new QGridLayout(setting);
    settingGrid->setHorizontalSpacing(8);
    auto* write = Named<QPushButton>(setting, Names::btnUpdate, U8("参数写入电调"));
    auto* reset = Named<QPushButton>(setting, Names::btnDefault, U8("恢复出厂设置"));
    // Both buttons start disabled; ResetConnectionState disables them again when the device is
    // lost.
    write->setEnabled(false);
    reset->setEnabled(false);
    write->setMinimumWidth(120);
    reset->setMinimumWidth(120);
    settingGrid->addWidget(write, 0, 0);
    settingGrid->addWidget(Named<QLabel>(setting, Names::Label9, U8("参数写入电调")), 0, 1);
    settingGrid->addWidget(reset, 0, 2);
    settingGrid->addWidget(Named<QLabel>(setting, Names::Label10, U8("恢复出厂设置")), 0, 3);
    settingGrid->setColumnStretch(1, 1);
    settingGrid->setColumnStretch(3, 1);

    // The state box takes 2 parts and the settings box 3 parts of the row's spare width.
    row->addWidget(state, 2);
    row->addWidget(setting, 3);
    return bar;
}

QWidget* BuildHelpPanel(QWidget* parent)
{
    auto* panel = new HelpPanelFrame(parent);
    panel->setObjectName(QString::fromLatin1(Names::Panel6));
    panel->setFrameShape(QFrame::StyledPanel);
    // The fixed width is the callout's left edge 4, plus its width 215, plus 8 for the right
    // margin: 227 pixels.
    panel->setFixedWidth(4 + 215 + 8);
    auto* callout = Named<CalloutPanel>(panel, Names::Panel2);
    // Height 400 is only a start value; the first resize replaces it with the panel height less 8.
    callout->setGeometry(4, 4, 215, 400);
    (new QVBoxLayout(callout))->setContentsMargins(6, 6, 6, 6);
    auto* web = Named<QTextBrowser>(panel, Names::web);
    web->setOpenExternalLinks(false);
    // It is hidden but raised above the callout, so it covers the callout once MoveWeb shows it.
    web->hide();
    web->raise();
    return panel;
}

QWidget* BuildProgressPanel(QWidget* parent)
{
    // The device list is created on the parent but is neither shown nor returned; other code finds
    // it by its name.
    auto* devices = Named<QListWidget>(parent, Names::DevListBox);
    devices->hide();

    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(Names::Panel5));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 16, 24, 16);
    auto* text = Named<QLabel>(panel, Names::Label8, U8("处理中，请稍候..."));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    // The panel is sized by hand because it sits in no layout; the main window's event filter
    // centres it whenever the central widget is resized.
    panel->resize(360, 64);
    panel->hide();
    return panel;
}
