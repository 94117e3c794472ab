#include "pages/ui/parameter_pages.h"

#include "core/control_names.h"
#include "core/ini_document.h"
#include "core/scoped_flag.h"
#include "core/window_pages.h"
#include "core/ui/window_services.h"
#include "link/clock.h"
#include "pages/model_definitions.h"
#include "pages/page_plan.h"
#include "pages/pages_log.h"
#include "pages/ui/item_handlers.h"
#include "pages/ui/page_builder.h"
#include "pages/ui/settings_codec.h"
#include "widgets/shell_widgets.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent>
#include <exception>

namespace {

// The message keys of a decode and their built-in texts.
constexpr const char* kParameterErrorKey = "parameter_error";
constexpr const char* kParameterErrorDefault = "Error to Read Parameter.";
constexpr const char* kPleaseUpgradeKey = "please_upgrade_soft";

// The side-bar entry of the page a good decode shows.
int EntryOfPage(ShownPage page)
{
    switch (page) {
    case ShownPage::FirstParameterPage: return Number(SideBarEntry::FirstParameter);
    case ShownPage::ChannelPage: return Number(SideBarEntry::Channel);
    case ShownPage::DevicePage: return Number(SideBarEntry::Device);
    }
    return Number(SideBarEntry::Device);
}

struct DefinitionsResult {
    bool loaded = false;
    VERSION model;
    ModelPictures pictures;
};

} // namespace

ParameterPages::ParameterPages(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
    , FLoaderPool(new QThreadPool(this))
{
    setObjectName(QStringLiteral("ParameterPages"));
    FLoaderPool->setMaxThreadCount(1);
}

void ParameterPages::LoadDefinitions(const QString& section)
{
    AppState& s = FWindow.State();
    if (!section.isEmpty()) {
        // Kept as the name's own bytes, so a name outside Latin-1 finds its
        // section again.
        const QByteArray name = section.toUtf8();
        s.FController.assign(name.constData(), static_cast<std::size_t>(name.size()));
    }
    // Slots beyond the new counts keep what they held, as a load in place would.
    VERSION model = s.FModel;
    ModelPictures pictures;
    const std::shared_ptr<const IniDocument> ini = s.FLangIni;
    if (ini)
        pictures = LoadModelDefinition(*ini, ChooseCandidates(*ini, section, s), model);
    // Applied as the newest load: a worker load still under way for an older
    // identity is dropped when it ends, so it cannot overwrite this model.
    ApplyDefinitionsResult(++FLoadGeneration, ini != nullptr, model, pictures);
}

void ParameterPages::StartDefinitionsLoad()
{
    AppState& s = FWindow.State();
    s.FDefinitionsLoaded = false;
    const quint64 generation = ++FLoadGeneration;
    // The worker gets snapshots: the ini it reads stays alive while a newer
    // one replaces it, and it fills its own copy of the model.
    std::shared_ptr<const IniDocument> ini = s.FLangIni;
    const DeviceIdentity identity = s;
    auto start = std::make_shared<VERSION>(s.FModel);
    auto* watcher = new QFutureWatcher<std::shared_ptr<DefinitionsResult>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        const std::shared_ptr<DefinitionsResult> result = watcher->result();
        watcher->deleteLater();
        ApplyDefinitionsResult(generation, result->loaded, result->model, result->pictures);
    });
    watcher->setFuture(QtConcurrent::run(FLoaderPool, [ini, identity, start] {
        auto result = std::make_shared<DefinitionsResult>();
        result->model = *start;
        try {
            if (ini) {
                const ModelCandidates candidates = ChooseCandidates(*ini, QString(), identity);
                result->pictures = LoadModelDefinition(*ini, candidates, result->model);
                result->loaded = true;
            }
        } catch (const std::exception& e) {
            qCWarning(lcPages) << "model definition not loaded:" << e.what();
            result->loaded = false;
        }
        return result;
    }));
}

void ParameterPages::ApplyDefinitionsResult(quint64 generation, bool loaded, const VERSION& model,
                                            const ModelPictures& pictures)
{
    AppState& s = FWindow.State();
    // Only the newest load counts; an older one that ends late is dropped.
    if (generation != FLoadGeneration || FWindow.IsClosing()) {
        if (generation == FLoadGeneration)
            s.FDefinitionsLoaded = true;
        return;
    }
    if (loaded) {
        s.FModel = model;
        const std::pair<int, const QString*> sideBarPictures[] = {
            {1, &pictures.abouticon}, {8, &pictures.firmwareicon}, {9, &pictures.dataicon}, {10, &pictures.calcicon}};
        for (const auto& [number, path] : sideBarPictures)
            FWindow.LoadImageFile(FWindow.Control<QLabel>(QStringLiteral("tabImage%1").arg(number)), *path);
    }
    // Set on every path, also when the load failed.
    s.FDefinitionsLoaded = true;
}

bool ParameterPages::WaitForDefinitions()
{
    const AppState& s = FWindow.State();
    // The result comes as the worker's event; how long the worker takes is
    // the machine's business and no time of the device conversation.
    FWindow.GetWaiter().WaitForWorker([this, &s] { return s.FDefinitionsLoaded || FWindow.IsClosing(); });
    return s.FDefinitionsLoaded;
}

void ParameterPages::WaitForLoads()
{
    FLoaderPool->waitForDone();
}

void ParameterPages::BuildParameterPages()
{
    try {
        BuildPages();
    } catch (...) {
        // The pages stop at the error and the device's settings were never
        // shown in them: writing them back would put the builder's defaults
        // on the device.
        FBuildFailed = true;
        FWindow.State().FSettingsValid = false;
        for (const char* name : {Names::btnUpdate, Names::btnDefault})
            if (auto* button = FWindow.Control<QPushButton>(name))
                button->setEnabled(false);
        throw;
    }
}

void ParameterPages::BuildPages()
{
    AppState& s = FWindow.State();
    const VERSION& model = s.FModel;
    QWidget& pageArea = FWindow.PageArea();
    PageEvents& events = FWindow.Items();

    // The help panel comes back with the first page that has help.
    FWindow.MoveWeb(kWebParkedLeft);
    FWindow.HelpArea().hide();

    // Every build starts from empty pages, so control names are unique again.
    for (int number = Number(PageId::FirstParameter); number <= Number(PageId::LastParameter); ++number)
        FWindow.ReplaceParameterPage(number);
    if (auto* device = FWindow.Control<QWidget>(Names::tabLayout8)) {
        if (device->parentWidget() != &pageArea) {
            device->setParent(&pageArea);
            static_cast<QGridLayout*>(pageArea.layout())->addWidget(device, 0, 0);
        }
        device->hide();
    }

    const bool chinese = FWindow.IsChinese();
    PageBuildContext context;
    context.model = &model;
    context.chinese = chinese;
    context.display.chinese = chinese;
    context.display.demo = FWindow.IsChecked(Names::Demo1);
    context.display.deviceBuffer = s.FDeviceBuffer;
    context.display.valueOffset = s.FValueOffset;
    context.display.infoBlockA = s.FInfoBlockA;
    context.modeCaption = FWindow.LangText(QStringLiteral("Mode"), QString());
    context.events = &events;
    context.root = FWindow.Root();

    bool modeRowMade = false;
    for (int L = 0; L < model.tabcount; ++L) {
        const TAB& tab = model.tabs[static_cast<std::size_t>(L)];
        SideBarItem* entry = FWindow.ListBoxItem(L + Number(SideBarEntry::FirstParameter));
        entry->Caption()->setText(chinese ? tab.cname : tab.ename);
        FWindow.LoadImageFile(entry->Image(), tab.icon);
        BuildPageControls(FWindow.Page(L + Number(PageId::FirstParameter)), L, context, modeRowMade);
    }

    RunLinkPass(FWindow.Root(), model, &events);

    SideBarInputs sideBar;
    sideBar.tabcount = model.tabcount;
    sideBar.esc = FWindow.IsChecked(Names::ESCSpeedController1);
    sideBar.motorChecker = FWindow.IsChecked(Names::MotorChecker1);
    sideBar.lcdProgramCard = FWindow.IsChecked(Names::LCDProgramCard1);
    for (int k = 0; k < 5; ++k)
        sideBar.relaybox[static_cast<std::size_t>(k)] = FWindow.IsChecked(QStringLiteral("RELAYBOX%1").arg(k + 1));
    sideBar.demo = context.display.demo;
    sideBar.connected = s.FConnected;
    sideBar.controller = QString::fromLatin1(s.FController);
    const SideBarPlan plan = PlanSideBar(sideBar);
    // Offered entries in their own order first; then the device, recorder,
    // calculator and channel entries go to their places behind the pages.
    for (int number = 1; number <= kSideBarEntries; ++number) {
        const bool offered = plan.visible[static_cast<std::size_t>(number - 1)];
        (offered ? FWindow.ListBox1() : FWindow.ListBox2()).Insert(FWindow.ListBoxItem(number));
    }
    for (int number = Number(SideBarEntry::Device); number <= kSideBarEntries; ++number) {
        const int position = plan.position[static_cast<std::size_t>(number - 1)];
        if (position >= 0)
            FWindow.ListBox1().Insert(FWindow.ListBoxItem(number), position);
    }

    if (s.FConnected && !s.FController.empty() && !s.FHardware.empty() && !s.FFirmware.empty())
        ShowDeviceSettings();
}

void ParameterPages::ShowDeviceSettings()
{
    AppState& s = FWindow.State();
    DecodeOutcome outcome;
    {
        // The lists the decode selects run their change handlers; held busy,
        // those neither reload a stored mode nor open an editor.
        const ScopedFlag busy(s.FBusy);
        outcome = BufferToControls(s, FWindow.Root(), &FWindow.Items(),
                                   {FWindow.IsChecked(Names::ESCSpeedController1), FWindow.IsChecked(Names::RELAYBOX5)});
    }
    // The read these settings came from is over: its progress window goes
    // before anything is said about them.
    FWindow.CloseProgress();
    for (qsizetype k = 0; k < outcome.parameterErrors.size(); ++k)
        FWindow.ShowInfo(FWindow.LangText(QString::fromLatin1(kParameterErrorKey), QString::fromLatin1(kParameterErrorDefault)), 1);
    if (outcome.pleaseUpgrade) {
        FWindow.ListBox1().SetItemIndex(0);
        if (auto* write = FWindow.Control<QPushButton>(Names::btnUpdate))
            write->setEnabled(false);
        FWindow.ShowInfo(FWindow.LangText(QString::fromLatin1(kPleaseUpgradeKey), QString::fromLatin1(kPleaseUpgradeKey)), 1);
    } else {
        FWindow.ListBox1().SetItemIndex(1);
        FWindow.ListBoxItemClick(FWindow.ListBoxItem(EntryOfPage(outcome.page)));
    }
}
