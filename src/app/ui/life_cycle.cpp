// Start-up, first activation, the model definition worker and shut-down.
#include "app/ui/tfrm_interface.h"

#include "app/config_file.h"
#include "app/device_notifier.h"
#include "core/ini_document.h"
#include "app/lang_write_back.h"
#include "widgets/dialogs.h"
#include "widgets/shell_widgets.h"
#include "link/clock.h"
#include "pages/model_definitions.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextBrowser>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent>
#include <exception>

namespace {

// A leading UTF-8 byte-order mark is taken off the file; anything else, or a
// file we cannot rewrite, stays as it is.
void RemoveLeadingBom(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = in.readAll();
    in.close();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(bytes.mid(3));
    out.commit();
}

struct DefinitionsResult {
    bool loaded = false;
    VERSION model;
    ModelPictures pictures;
};

} // namespace

void TfrmInterface::FormCreate()
{
    if (FCreated)
        return;
    FCreated = true;
    FState->ApplyStartValues();
    GetXMLDBVersion();
    const QString helpPage = FProgramFolder + QStringLiteral("help/help.html");
    if (QFile::exists(helpPage))
        FWeb->setSource(QUrl::fromLocalFile(helpPage));
    FState->FLangIni = std::make_shared<const IniDocument>(IniDocument::FromFile(FProgramFolder + QStringLiteral("lang.ini")));
    FPanel2->SetCalloutLength(0);
    // Start-up goes on with whatever texts were set when the language file
    // cannot be applied in full.
    try {
        LoadLanguage();
    } catch (...) {
    }
    FListBox1->SetItemIndex(0);
    FState->FInfoBlockA.fill(0);
    ListBoxItemClick(ListBoxItem(1));
}

void TfrmInterface::FormActivate()
{
    if (!FHidListCreated) {
        FHidListCreated = true;
        if (!FNotifyRegistered)
            RegisterDevice();
        HidCtlDeviceArrival();
    }
    if (!ApplyPendingConfig(*FState, FProgramFolder))
        return;
    try {
        LoadLanguage();
    } catch (...) {
    }
}

void TfrmInterface::RegisterDevice()
{
    FNotifyRegistered = true;
    FNotifier = FNotifierFactory ? FNotifierFactory() : std::make_unique<DeviceNotifier>();
    if (!FNotifier)
        return;
    connect(FNotifier.get(), &DeviceNotifier::Arrived, this, [this] { RunHandler([this] { HidCtlDeviceArrival(); }); });
    connect(FNotifier.get(), &DeviceNotifier::Removed, this, [this] { RunHandler([this] { HidCtlDeviceRemove(); }); });
    if (!FNotifier->Start())
        FDialogs->Message(this, QMessageBox::Critical, QString::fromUtf8(kRegisterFailedCaption),
                          QString::fromUtf8(kRegisterFailedText));
}

void TfrmInterface::FormDestroy()
{
    if (FDestroyed || !FCreated)
        return;
    FDestroyed = true;
    if (QWidget* governor = Page(11); governor && !governor->isHidden()) {
        FListBox1->SetItemIndex(0);
        try {
            ListBoxItemClick(ListBoxItem(1));
        } catch (...) {
        }
    }
    std::optional<CalculatorTexts> calculator;
    if (FCalculatorLoaded) {
        CalculatorTexts texts;
        for (int n = 1; n <= kCalculatorFieldCount; ++n) {
            const QString name = QStringLiteral("calcTextBox%1").arg(n);
            if (auto* box = Control<CaptionedBox>(name))
                texts[n - 1] = box->Text(); // the edit part, not the caption
            else if (auto* combo = Control<QComboBox>(name))
                texts[n - 1] = combo->currentText();
            else if (auto* edit = Control<QLineEdit>(name))
                texts[n - 1] = edit->text();
        }
        calculator = texts;
    }
    const QString path = FProgramFolder + QStringLiteral("lang.ini");
    if (FState->FLangIni && SaveLangWriteBack(*FState->FLangIni, path, IsChinese(), calculator))
        RemoveLeadingBom(path);
}

void TfrmInterface::StartDefinitionsLoad()
{
    FState->FDefinitionsLoaded = false;
    const quint64 generation = ++FLoadGeneration;
    // The worker gets snapshots: the ini it reads stays alive while a newer
    // one replaces it, and it fills its own copy of the model.
    std::shared_ptr<const IniDocument> ini = FState->FLangIni;
    const DeviceIdentity identity = *FState;
    auto start = std::make_shared<VERSION>(FState->FModel);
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
        } catch (...) {
            result->loaded = false;
        }
        return result;
    }));
}

void TfrmInterface::ApplyDefinitionsResult(quint64 generation, bool loaded, const VERSION& model,
                                           const ModelPictures& pictures)
{
    // Only the newest load counts; an older one that ends late is dropped.
    if (generation != FLoadGeneration || FClosing) {
        if (generation == FLoadGeneration)
            FState->FDefinitionsLoaded = true;
        return;
    }
    if (loaded) {
        FState->FModel = model;
        const std::pair<int, const QString*> sideBarPictures[] = {
            {1, &pictures.abouticon}, {8, &pictures.firmwareicon}, {9, &pictures.dataicon}, {10, &pictures.calcicon}};
        for (const auto& [number, path] : sideBarPictures)
            LoadImageFile(Control<QLabel>(QStringLiteral("tabImage%1").arg(number)), *path);
    }
    // Set on every path, also when the load failed.
    FState->FDefinitionsLoaded = true;
}

bool TfrmInterface::WaitForDefinitions()
{
    FWaiter->WaitUntil([this] { return FState->FDefinitionsLoaded || FClosing; }, 0xFFFFFFFFu);
    return FState->FDefinitionsLoaded;
}
