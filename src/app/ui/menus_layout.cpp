/*
 * Builds the main menu bar: a File menu with two language items, the file actions, a
 * supported-versions submenu and Exit; a Device menu of device types; and a Help menu that stays
 * hidden. Every item gets an object name, so other code looks items up by name. The languages, the
 * devices and the model items added later each share an exclusive action group. The
 * supported-versions submenu starts with just a hidden Demo item and a hidden separator, to which
 * LoadLanguage appends the models.
 */
#include "app/ui/window_layout.h"
#include "core/control_names.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Adds a captioned action with an object name and an integer Tag property, which defaults to 0.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption, int tag = 0)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Tag", tag);
    return action;
}

// The menu is owned by the window. Its menu action gets the name plus "Action", so the menu and
// its action can be found apart.
QMenu* AddMenu(QMenuBar* bar, QMainWindow& window, const char* name, const QString& caption)
{
    auto* menu = new QMenu(caption, &window);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
    bar->addMenu(menu);
    return menu;
}

} // namespace

void BuildMenus(QMainWindow& window)
{
    auto* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = AddMenu(bar, window, Names::File1, QStringLiteral("文件(&F)"));
    auto* languages = new QActionGroup(&window);
    languages->setObjectName(QStringLiteral("LanguageGroup"));
    languages->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // English is added first, so it is listed above Chinese. Their tags are 2 and 1.
    for (auto [name, caption, tag] : {std::tuple{Names::English1, "&English", 2},
                                      std::tuple{Names::Chinese1, "Simplified Chinese(&C)", 1}}) {
        QAction* item = AddItem(file, name, QString::fromUtf8(caption), tag);
        item->setCheckable(true);
        languages->addAction(item);
    }
    file->addSeparator();
    AddItem(file, Names::Export1, QStringLiteral("输出设置参数表"));
    AddItem(file, Names::Import1, QStringLiteral("导入设置参数表"));
    AddItem(file, Names::Print1, QStringLiteral("打印设置参数表"));
    AddItem(file, Names::Style1, QStringLiteral("界面风格"))->setVisible(false);

    auto* versions = new QMenu(QStringLiteral("支持版本"), &window);
    versions->setObjectName(QString::fromLatin1(Names::Version1));
    versions->menuAction()->setObjectName(QStringLiteral("Version1Action"));
    file->addMenu(versions);
    QAction* demo = AddItem(versions, Names::Demo1, QStringLiteral("演示"));
    demo->setCheckable(true);
    demo->setVisible(false);
    // The separator sits at index 1, after Demo1, and VersionClick skips both of these items.
    QAction* n3 = versions->addSeparator();
    n3->setObjectName(QString::fromLatin1(Names::N3));
    n3->setVisible(false);
    // Starts empty. LoadLanguage finds it by the name ModelGroup and adds the model items to it.
    auto* models = new QActionGroup(&window);
    models->setObjectName(QStringLiteral("ModelGroup"));
    models->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);

    file->addSeparator();
    AddItem(file, Names::Exit1, QStringLiteral("退出系统(&X)"));

    QMenu* device = AddMenu(bar, window, Names::Device1, QStringLiteral("器件(&D)"));
    auto* devices = new QActionGroup(&window);
    devices->setObjectName(QStringLiteral("DeviceGroup"));
    devices->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    const std::pair<const char*, const char*> deviceItems[] = {
        {Names::ESCSpeedController1, "电调"}, {Names::MotorChecker1, "无刷分析仪"}, {Names::LCDProgramCard1, "2合1设定盒"},
        {Names::RELAYBOX1, "RELAYBOX"}, {Names::RELAYBOX2, "RELAYBOX UART->ESC"}, {Names::RELAYBOX3, "RELAYBOX CAN"},
        {Names::RELAYBOX4, "RELAYBOX CAN->ESC"}, {Names::RELAYBOX5, "RELAYBOX ESC Param"}};
    for (const auto& [name, caption] : deviceItems) {
        QAction* item = AddItem(device, name, QString::fromUtf8(caption));
        item->setCheckable(true);
        devices->addAction(item);
    }
    // The speed controller starts checked, which matches SelectedDeviceType's fallback when no
    // other device item is checked.
    device->findChild<QAction*>(QString::fromLatin1(Names::ESCSpeedController1))->setChecked(true);
    // Only the speed controller and LCD card items stay visible.
    for (const char* hidden : {Names::MotorChecker1, Names::RELAYBOX1, Names::RELAYBOX2, Names::RELAYBOX3, Names::RELAYBOX4, Names::RELAYBOX5})
        device->findChild<QAction*>(QString::fromLatin1(hidden))->setVisible(false);

    QMenu* help = AddMenu(bar, window, Names::Help1, QStringLiteral("帮助(&H)"));
    QAction* help2 = AddItem(help, Names::Help2, QStringLiteral("帮助(&H)..."));
    help2->setShortcut(QKeySequence(Qt::Key_F1));
    // With an application-wide context, F1 works from any window of the application.
    help2->setShortcutContext(Qt::ApplicationShortcut);
    // The Help menu stays hidden; F1 must still reach its first item.
    window.addAction(help2);
    AddItem(help, Names::About1, QStringLiteral("关于(&A)..."));
    AddItem(help, Names::History1, QStringLiteral("更新历史(&R)..."));
    AddItem(help, Names::Update1, QStringLiteral("更新(&U)..."));
    AddItem(help, Names::DBUpdate, QStringLiteral("数据库更新(&D)..."));
    help->menuAction()->setVisible(false);
}
