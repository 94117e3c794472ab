// Start-up, first activation and shut-down.
#include "app/ui/tfrm_interface.h"

#include "app/app_log.h"
#include "app/config_file.h"
#include "app/device_notifier.h"
#include "core/ini_document.h"
#include "app/lang_write_back.h"
#include "core/control_names.h"
#include "firmware/ui/online_update.h"
#include "link/ui/device_discovery.h"
#include "widgets/dialogs.h"
#include "widgets/shell_widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextBrowser>
#include <QUrl>
#include <exception>

namespace {

// A leading UTF-8 byte-order mark is taken off the file; anything else, or a
// file we cannot rewrite, stays as it is.
void RemoveLeadingBom(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    // The whole file is read and closed first because the same path is rewritten below.
    const QByteArray bytes = in.readAll();
    in.close();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return;
    // QSaveFile writes to a temporary file and replaces the original only on commit, so any
    // failure leaves the old file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    // A full disk must not leave an empty file behind.
    if (out.write(bytes.mid(3)) != bytes.size() - 3 || !out.flush()) {
        out.cancelWriting();
        return;
    }
    out.commit();
}

} // namespace

void TfrmInterface::FormCreate()
{
    // A second call does nothing. FormDestroy also checks FCreated.
    if (FCreated)
        return;
    FCreated = true;
    // Start values and the database version are set first. FLangIni is loaded before
    // LoadLanguageOrLog, so the language pass can read it.
    FState->ApplyStartValues();
    FUpdates->GetXMLDBVersion();
    const QString helpPage = FProgramFolder + QStringLiteral("help/help.html");
    if (QFile::exists(helpPage))
        FWeb->setSource(QUrl::fromLocalFile(helpPage));
    FState->FLangIni = std::make_shared<const IniDocument>(IniDocument::FromFile(FProgramFolder + QStringLiteral("lang.ini")));
    FPanel2->SetCalloutLength(0);
    // Start-up goes on with whatever texts were set when the language file
    // cannot be applied in full.
    LoadLanguageOrLog();
    // After the language pass, the first side-bar entry is selected and its page shown, with
    // FInfoBlockA cleared first.
    FListBox1->SetItemIndex(0);
    FState->FInfoBlockA.fill(0);
    ListBoxItemClick(ListBoxItem(1));
}

void TfrmInterface::FormActivate()
{
    // Only the first activation registers for device notices and looks for connected devices.
    // Later activations go straight to the config check.
    if (!FHidListCreated) {
        FHidListCreated = true;
        if (!FNotifyRegistered)
            RegisterDevice();
        FDiscovery->HidCtlDeviceArrival();
    }
    // A false result ends here with no language reload. True reapplies lang.ini.
    if (!ApplyPendingConfig(*FState, FProgramFolder))
        return;
    LoadLanguageOrLog();
}

void TfrmInterface::RegisterDevice()
{
    FNotifyRegistered = true;
    // A set factory replaces the real notifier. A null result leaves the window with no device
    // notices and no message.
    FNotifier = FNotifierFactory ? FNotifierFactory() : std::make_unique<DeviceNotifier>();
    if (!FNotifier)
        return;
    connect(FNotifier.get(), &DeviceNotifier::Arrived, this,
            [this] { RunHandler([this] { FDiscovery->HidCtlDeviceArrival(); }); });
    connect(FNotifier.get(), &DeviceNotifier::Removed, this,
            [this] { RunHandler([this] { FDiscovery->HidCtlDeviceRemove(); }); });
    // A failed Start only shows a message; start-up goes on.
    if (!FNotifier->Start())
        FDialogs->Message(this, QMessageBox::Critical, QString::fromUtf8(kRegisterFailedCaption),
                          QString::fromUtf8(kRegisterFailedText));
}

void TfrmInterface::FormDestroy()
{
    // This runs once, and only after FormCreate has run.
    if (FDestroyed || !FCreated)
        return;
    FDestroyed = true;
    // When the governor page is showing, the About entry is clicked first so the window leaves
    // that page before saving. An exception there is only logged.
    if (QWidget* governor = Page(Number(PageId::Governor)); governor && !governor->isHidden()) {
        FListBox1->SetItemIndex(0);
        try {
            ListBoxItemClick(ListBoxItem(Number(SideBarEntry::About)));
        } catch (const std::exception& e) {
            qCWarning(lcApp) << "leaving the governor page at shut-down failed:" << e.what();
        }
    }
    // Calculator texts are written back only when the calculator was loaded; otherwise nullopt
    // leaves them out.
    std::optional<CalculatorTexts> calculator;
    if (FCalculatorLoaded)
        calculator = CalculatorFields();
    const QString path = FProgramFolder + QStringLiteral("lang.ini");
    // The byte-order mark is stripped only after a successful save.
    if (FState->FLangIni && SaveLangWriteBack(*FState->FLangIni, path, IsChinese(), calculator))
        RemoveLeadingBom(path);
}

void TfrmInterface::LoadLanguageOrLog()
{
    try {
        LoadLanguage();
    } catch (const std::exception& e) {
        qCWarning(lcApp) << "lang.ini applied only in part:" << e.what();
    }
}

CalculatorTexts TfrmInterface::CalculatorFields() const
{
    CalculatorTexts texts;
    // Each name is tried as a CaptionedBox, then a combo, then a line edit, matching the types the
    // calculator page builds. A missing control leaves an empty string.
    for (int n = 1; n <= kCalculatorFieldCount; ++n) {
        const QString name = QStringLiteral("calcTextBox%1").arg(n);
        if (auto* box = Control<CaptionedBox>(name))
            texts[n - 1] = box->Text(); // the edit part, not the caption
        else if (auto* combo = Control<QComboBox>(name))
            texts[n - 1] = combo->currentText();
        else if (auto* edit = Control<QLineEdit>(name))
            texts[n - 1] = edit->text();
    }
    return texts;
}

void TfrmInterface::SetCalculatorFields(const CalculatorTexts& texts)
{
    // This mirrors CalculatorFields: index n-1 goes to calcTextBox n. Combos take the text as edit
    // text rather than as a list choice.
    for (int n = 1; n <= kCalculatorFieldCount; ++n) {
        const QString name = QStringLiteral("calcTextBox%1").arg(n);
        const QString& text = texts[n - 1];
        if (auto* box = Control<CaptionedBox>(name))
            box->SetText(text);
        else if (auto* combo = Control<QComboBox>(name))
            combo->setEditText(text);
        else if (auto* edit = Control<QLineEdit>(name))
            edit->setText(text);
    }
}
