/*
 * Implements the main window as the owner of the shared state, the services taken from
 * ShellOptions (real ones when null), and the controller objects that do the actual work.
 * Construction builds the widgets, creates the controllers, connects menus, side bar and timer to
 * them, sets up the device link, and only then runs FormCreate. Every slot goes through
 * RunHandler, so an exception becomes an error dialog rather than ending the program. Other code
 * reaches controls by object name through MenuItem, ListBoxItem and Page. Closing and destruction
 * set FClosing and stop Timer1 before anything is torn down.
 */
#include "app/ui/tfrm_interface.h"

#include "app/app_log.h"
#include "app/device_notifier.h"
#include "app/ui/controllers.h"
#include "app/ui/help_about.h"
#include "app/ui/window_layout.h"
#include "core/control_names.h"
#include "firmware/http_client.h"
#include "firmware/url_opener.h"
#include "link/device_link.h"
#include "link/hidapi_backend.h"
#include "link/qt_waiter.h"
#include "widgets/dialogs.h"
#include "widgets/info_dialog.h"
#include "widgets/lamp.h"
#include "widgets/progress_dialog.h"
#include "widgets/shell_widgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QTextBrowser>
#include <QThreadPool>
#include <QTimer>
#include <exception>

namespace {

// An empty folder means the executable's folder. Separators become "/" and one trailing "/" is
// ensured, so "C:\app" gives "C:/app/" and "C:/app/" is kept as it is.
QString WithTrailingSlash(QString folder)
{
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

TfrmInterface::TfrmInterface(ShellOptions options, QWidget* parent)
    : QMainWindow(parent)
    , FState(std::make_unique<AppState>())
    , FProgramFolder(WithTrailingSlash(options.programFolder))
    , FWaiter(options.waiter ? std::move(options.waiter) : std::make_shared<QtWaiter>())
    , FDialogs(options.dialogs ? std::move(options.dialogs) : std::make_shared<QtDialogs>())
    , FNotifierFactory(std::move(options.notifierFactory))
    , FBackend(options.backend ? std::move(options.backend) : std::make_shared<HidapiBackend>())
    , FHttp(options.http ? std::move(options.http) : std::make_shared<QtHttpClient>(*FWaiter))
    , FOpener(options.opener ? std::move(options.opener) : std::make_shared<DesktopUrlOpener>())
{
    setObjectName(QStringLiteral("frmInterface"));
    // The order matters: controllers are made after the widgets exist, and WireEvents needs both
    // the side-bar items and the controllers it connects to.
    BuildWindow();
    MakeControllers();
    WireEvents();
    SetUpLink();
    resize(1280, 800);
    setMinimumSize(1100, 700);
    // This interval replaces the 100 ms set in BuildWindow.
    FTimer1->setInterval(options.timer1IntervalMs);
    // Designed enabled: ticks do nothing while no device is listed.
    if (options.startTimer)
        FTimer1->start();
    FormCreate();
}

TfrmInterface::~TfrmInterface()
{
    // FClosing and the stopped timer keep device loops and ticks from running while FormDestroy
    // tears things down.
    FClosing = true;
    FTimer1->stop();
    FormDestroy();
    // A definition load still running reads the ini and identity snapshots
    // it was given; wait for it so nothing outlives the window's state.
    FPages->WaitForLoads();
}

void TfrmInterface::BuildWindow()
{
    BuildMenus(*this);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Layout1"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(BuildSideBar(central));
    FPanel3 = BuildPageArea(central);
    row->addWidget(FPanel3, 1);
    FPanel6 = BuildHelpPanel(central);
    FPanel6->hide();
    row->addWidget(FPanel6);
    // The progress panel is a child of the central widget but is not put into the row. The event
    // filter installed below keeps it centred.
    FPanel5 = BuildProgressPanel(central);
    setCentralWidget(central);
    central->installEventFilter(this);

    FTimer1 = new QTimer(this);
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setInterval(100);

    // These lookups work only after the builders have named their controls; a null result means a
    // name did not match.
    FListBox1 = findChild<SideBarList*>(QString::fromLatin1(Names::ListBox1));
    FListBox2 = findChild<SideBarList*>(QString::fromLatin1(Names::ListBox2));
    FPanel2 = findChild<CalloutPanel*>(QString::fromLatin1(Names::Panel2));
    FWeb = findChild<QTextBrowser*>(QString::fromLatin1(Names::web));
    FVersion1 = findChild<QMenu*>(QString::fromLatin1(Names::Version1));
    FCircle1 = findChild<Lamp*>(QString::fromLatin1(Names::Circle1));
    FCircle2 = findChild<Lamp*>(QString::fromLatin1(Names::Circle2));
}

void TfrmInterface::MakeControllers()
{
    FDiscovery = new DeviceDiscovery(*this, this);
    FSupervisor = new ConnectionSupervisor(*this, this);
    FSettings = new SettingsOperations(*this, this);
    FBox = new InterfaceBox(*this, this);
    FPages = new ParameterPages(*this, this);
    FItems = new ItemHandlers(*this, this);
    FTables = new TableEditing(*this, this);
    FHelp = new HelpPanel(*this, this);
    FCatalogue = new FirmwareCatalogue(*this, this);
    FUpgrade = new FirmwareUpgrade(*this, this);
    FUpdates = new OnlineUpdate(*this, this);
    FRecorder = new Recorder(*this, this);
    FSpeedCalc = new SpeedCalculator(*this, this);
    FGovernor = new GovernorCalculator(*this, this);
    FExport = new SettingsExport(*this, this);
    FReport = new SettingsReport(*this, this);
    // The box's channel firmware loop flashes each checked channel through
    // the firmware upgrade; captions travel as UTF-8 (they may be Chinese).
    FBox->SetChannelFirmwareUpgrade(
        [upgrade = FUpgrade](const QString& caption) { return upgrade->UpgradeChannelFirmware(caption.toUtf8()) != 0; });
}

void TfrmInterface::RunHandler(const std::function<void()>& handler)
{
    // An error that leaves a handler is shown and the program carries on.
    try {
        handler();
    } catch (const std::exception& e) {
        // The message text is read as local 8-bit. An exception of unknown kind is logged and
        // shown with an empty text.
        FDialogs->ShowError(this, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCWarning(lcApp) << "a handler ended with an error of unknown kind";
        FDialogs->ShowError(this, QString());
    }
}

void TfrmInterface::WireEvents()
{
    connect(FTimer1, &QTimer::timeout, this, [this] { RunHandler([this] { Timer1Timer(); }); });
    for (int number = 1; number <= 11; ++number) {
        SideBarItem* entry = ListBoxItem(number);
        // Each of the eleven side-bar items moves its list's selection to itself before the page
        // switch runs.
        connect(entry, &SideBarItem::Clicked, this, [this](SideBarItem* clicked) {
            RunHandler([this, clicked] {
                if (auto* list = qobject_cast<SideBarList*>(clicked->parentWidget()))
                    list->SetItemIndex(list->IndexOf(clicked));
                ListBoxItemClick(clicked);
            });
        });
    }
    // The helper binds a menu action to a member of any receiver. MenuItem must find the action,
    // or connect is given a null sender.
    const auto onTrigger = [this](const char* name, auto* receiver, auto handler) {
        QAction* item = MenuItem(name);
        connect(item, &QAction::triggered, this,
                [this, receiver, handler] { RunHandler([receiver, handler] { (receiver->*handler)(); }); });
    };
    onTrigger(Names::ESCSpeedController1, this, &TfrmInterface::ESCSpeedController1Click);
    onTrigger(Names::MotorChecker1, this, &TfrmInterface::MotorChecker1Click);
    onTrigger(Names::LCDProgramCard1, this, &TfrmInterface::LCDProgramCard1Click);
    onTrigger(Names::Exit1, this, &TfrmInterface::Exit1Click);
    auto* helpAbout = new HelpAbout(*this, this);
    onTrigger(Names::Help2, helpAbout, &HelpAbout::Help2Click);
    onTrigger(Names::About1, helpAbout, &HelpAbout::About1Click);
    onTrigger(Names::History1, helpAbout, &HelpAbout::History1Click);
    onTrigger(Names::Update1, FUpdates, &OnlineUpdate::Update1Click);
    onTrigger(Names::DBUpdate, FUpdates, &OnlineUpdate::DBUpdateClick);
    onTrigger(Names::RELAYBOX1, FBox, &InterfaceBox::RELAYBOX1Click);
    onTrigger(Names::RELAYBOX2, FBox, &InterfaceBox::RELAYBOX2Click);
    onTrigger(Names::RELAYBOX3, FBox, &InterfaceBox::RELAYBOX3Click);
    onTrigger(Names::RELAYBOX4, FBox, &InterfaceBox::RELAYBOX4Click);
    onTrigger(Names::RELAYBOX5, FBox, &InterfaceBox::RELAYBOX5Click);
    for (const char* name : {Names::English1, Names::Chinese1}) {
        QAction* item = MenuItem(name);
        // The action itself is passed along, so VersionClick can tell which language was chosen.
        connect(item, &QAction::triggered, this, [this, item] { RunHandler([this, item] { VersionClick(item); }); });
    }
    FSpeedCalc->Wire();
    FGovernor->Wire();
    FRecorder->Wire();
    FExport->Wire();
    FReport->Wire();
}

QAction* TfrmInterface::MenuItem(const QString& name) const
{
    // The search is recursive through all children; the result is null when no action has that
    // name.
    return findChild<QAction*>(name);
}

bool TfrmInterface::IsChecked(const QString& menuItem) const
{
    const QAction* item = MenuItem(menuItem);
    return item && item->isChecked();
}

SideBarItem* TfrmInterface::ListBoxItem(int number) const
{
    return findChild<SideBarItem*>(QStringLiteral("ListBoxItem%1").arg(number));
}

QWidget* TfrmInterface::Page(int number) const
{
    // Only direct children of the page area count, so controls nested inside a page never match a
    // page name.
    return FPanel3->findChild<QWidget*>(QStringLiteral("tabLayout%1").arg(number), Qt::FindDirectChildrenOnly);
}

QWidget* TfrmInterface::ReplaceParameterPage(int number)
{
    // Numbers outside the parameter-page range return null and leave the pages unchanged.
    if (number < Number(PageId::FirstParameter) || number > Number(PageId::LastParameter))
        return nullptr;
    // The old page may be the sender of the handler that rebuilds the pages:
    // it goes once control is back in the event loop, nameless until then
    // with everything on it, so lookups by name find only the new controls.
    if (QWidget* old = Page(number)) {
        old->setObjectName(QString());
        for (QObject* control : old->findChildren<QObject*>())
            control->setObjectName(QString());
        old->hide();
        old->deleteLater();
    }
    QWidget* page = MakePage(FPanel3, number);
    // Every page goes into cell 0,0 of the page area's grid; pages overlap there, and visibility
    // decides which one is seen.
    static_cast<QGridLayout*>(FPanel3->layout())->addWidget(page, 0, 0);
    return page;
}

void TfrmInterface::MoveWeb(int left)
{
    FWebLeft = left;
    // Our help panel has its own place in the layout: "in view" lays the
    // browser over the callout, anything else parks it.
    const bool inView = left < kWebParkedLeft;
    FWeb->setVisible(inView);
    if (inView)
        FWeb->raise();
}

void TfrmInterface::StopLamps()
{
    FCircle1->StopAnimation();
    FCircle2->StopAnimation();
    FCircle1->SetColorText(QString::fromLatin1(Lamp::kDark));
    FCircle2->SetColorText(QString::fromLatin1(Lamp::kDark));
}

void TfrmInterface::Exit1Click()
{
    close();
}

void TfrmInterface::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // FormActivate runs on every activation, not only on the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunHandler([this] { FormActivate(); });
}

void TfrmInterface::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a window manager the window may never become active; the
    // first activation's work must happen all the same.
    if (!FActivationQueued) {
        FActivationQueued = true;
        QTimer::singleShot(0, this, [this] {
            if (!FHidListCreated)
                RunHandler([this] { FormActivate(); });
        });
    }
}

void TfrmInterface::closeEvent(QCloseEvent* event)
{
    // Device loops treat a closing window as a lost device; the window itself
    // is destroyed only after the outermost handler has returned.
    FClosing = true;
    FTimer1->stop();
    // The base handler accepts the event; the window is destroyed later, by its owner.
    QMainWindow::closeEvent(event);
}

bool TfrmInterface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize && FPanel5) {
        const QSize area = centralWidget()->size();
        // The progress panel is centred in the central widget: a 1280×780 area and a 360×64 panel
        // give position (460, 358).
        FPanel5->move((area.width() - FPanel5->width()) / 2, (area.height() - FPanel5->height()) / 2);
    }
    return QMainWindow::eventFilter(watched, event);
}
