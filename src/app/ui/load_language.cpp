// Applies "lang.ini" to the window: menus, language, pictures, texts, the
// supported-versions menu and the calculator fields.
#include "app/ui/tfrm_interface.h"

#include "core/ini_document.h"
#include "app/language_settings.h"
#include "app/qt_translations.h"
#include "widgets/shell_widgets.h"
#include "app/window_texts.h"
#include "firmware/ui/firmware_catalogue.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

namespace {

// Sets a control's text by its Qt class. The casts are tried in order and the first that succeeds
// wins: a menu or group box gets a title, an action, button, label or line edit its text, and a
// CaptionedBox goes through SetText. Any other object is left unchanged, without error.
void SetControlText(QObject* control, const QString& text)
{
    if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* box = qobject_cast<CaptionedBox*>(control))
        box->SetText(text);
}

// The side-bar caption style "labelstyle2": light, bold captions for a
// dark side-bar picture.
void ApplyLabelStyle2(QLabel* caption)
{
    caption->setProperty("StyleLookup", QStringLiteral("labelstyle2"));
    // A style sheet set on the label itself overrides inherited colours for this caption only.
    caption->setStyleSheet(QStringLiteral("color: #FFFFFF; font-weight: bold;"));
}

} // namespace

// Applies the assignments in list order. When two entries reach the same control, the later one
// wins, and so does a later call. An entry whose object name matches no control is skipped.
void TfrmInterface::ApplyTexts(const std::vector<TextAssignment>& texts)
{
    for (const TextAssignment& t : texts) {
        switch (t.part) {
        case TextPart::WindowTitle:
            setWindowTitle(t.text);
            break;
        case TextPart::CaptionPart:
            // A CaptionPart reaches only a CaptionedBox and sets its caption, not its text. A name
            // that resolves to another type is ignored.
            if (auto* box = Control<CaptionedBox>(t.objectName))
                box->SetCaption(t.text);
            break;
        case TextPart::Text:
            if (QObject* control = Control<QObject>(t.objectName))
                SetControlText(control, t.text);
            break;
        }
    }
}

void TfrmInterface::SetItemVisible(const QString& name, bool visible)
{
    // A menu is tried first and hidden through its menuAction, because that action is what puts
    // the menu's entry in its parent menu or bar. After that come a menu item and then any widget.
    if (auto* menu = Control<QMenu>(name))
        menu->menuAction()->setVisible(visible);
    else if (auto* action = MenuItem(name))
        action->setVisible(visible);
    else if (auto* widget = Control<QWidget>(name))
        widget->setVisible(visible);
}

// Re-reads lang.ini and applies everything taken from it: item visibility by feature flags,
// captions, the chosen language, window icon and pictures, all texts and the device label. Only on
// the first run does it add the supported-versions items, set the calculator fields and take the
// auto-update setting. It ends by selecting the settings database in the firmware catalogue.
// VersionClick calls it after each language or model change, so every step here runs again on each
// such click.
void TfrmInterface::LoadLanguage()
{
    AppState& s = *FState;
    // A fresh read of the file; a worker still reading the old one keeps it.
    s.FLangIni = std::make_shared<const IniDocument>(IniDocument::FromFile(FProgramFolder + QStringLiteral("lang.ini")));
    const IniDocument& ini = *s.FLangIni;
    const CommonSettings settings = ReadCommonSettings(ini);
    s.FSoftwareVersion = settings.softwareVersion;

    for (const VisibilityAssignment& v : MenuVisibility(s.FFeatureVisible))
        SetItemVisible(v.objectName, v.visible);
    // The box captions are read before the language is chosen.
    ApplyTexts(BoxCaptionAssignments(ini, IsChinese()));

    QAction* chinese = MenuItem(QStringLiteral("Chinese1"));
    QAction* english = MenuItem(QStringLiteral("English1"));
    // Both menu checks and the file's settings decide the language. The result is checked on its
    // item, and the exclusive LanguageGroup unchecks the other item.
    const bool isChinese = ChooseLanguage(chinese->isChecked(), english->isChecked(), settings);
    (isChinese ? chinese : english)->setChecked(true);
    // Qt's own translations follow the same choice, and they switch before any window text is
    // applied.
    UseQtTranslations(isChinese);

    // The icon changes only when the path names an existing file. An empty or missing path keeps
    // the current icon.
    if (!settings.icon.isEmpty() && QFileInfo(settings.icon).isFile())
        setWindowIcon(QIcon(settings.icon));

    auto* logo = Control<QLabel>(QStringLiteral("imgLogo"));
    // This overrides the 16, 16, 589 by 427 geometry given to the logo when the About page is
    // built.
    logo->setGeometry(settings.aboutX, settings.aboutY, settings.aboutW, settings.aboutH);
    // A picture that does not decode leaves its control as it was; the run goes on.
    const std::pair<const char*, const QString*> pictures[] = {
        {"imgLogo", &settings.aboutImage}, {"tabImage1", &settings.aboutIcon}, {"tabImage8", &settings.firmwareIcon},
        {"tabImage9", &settings.dataIcon}, {"tabImage10", &settings.calcIcon}};
    for (const auto& [name, path] : pictures)
        LoadImageFile(Control<QLabel>(QString::fromLatin1(name)), *path);

    // These lists are applied in sequence, so a later list overwrites an earlier one for the same
    // control. The connect button's text, which depends on FAutoConnect, comes last.
    ApplyTexts(LanguageTextAssignments(ini, isChinese, s.FSoftwareVersion, s.FLocalDatabaseVersion));
    ApplyTexts(SharedTextAssignments(ini, isChinese));
    for (const VisibilityAssignment& v : ChannelWidgetVisibility(s.FFeatureVisible))
        SetItemVisible(v.objectName, v.visible);
    ApplyTexts({ConnectButtonAssignment(ini, isChinese, s.FAutoConnect)});

    // One flag per entry of kDeviceItems, in that order. DeviceLabelSource and
    // ControllerTakesLcdCaption read the flags by position.
    std::array<bool, kDeviceItems.size()> checked{};
    for (size_t i = 0; i < kDeviceItems.size(); ++i)
        checked[i] = IsChecked(QString::fromLatin1(kDeviceItems[i]));
    // When a source item is named, Label1 copies that item's freshly translated menu text. With no
    // value, Label1 keeps its text.
    if (const std::optional<QString> source = DeviceLabelSource(checked))
        Control<QLabel>(QStringLiteral("Label1"))->setText(MenuItem(*source)->text());
    auto* controller = Control<QLineEdit>(QStringLiteral("eController"));
    // The controller box takes the LCD card's translated caption only when the check flags and its
    // current text pass this test.
    if (ControllerTakesLcdCaption(checked, controller->text()))
        controller->setText(MenuItem(QStringLiteral("LCDProgramCard1"))->text());

    // The test counts the actions in the supported-versions menu. BuildMenus leaves two there
    // (Demo1 and the N3 separator), and this block adds one per model entry.
    if (IsFirstLanguageRun(int(FVersion1->actions().size()))) {
        auto* group = findChild<QActionGroup*>(QStringLiteral("ModelGroup"));
        for (const ModelMenuEntry& entry : ReadModelMenuEntries(ini)) {
            auto* item = new QAction(entry.caption, FVersion1);
            // VersionClick reads the Tag property to plan a click, and reads Hint as the
            // definitions to load for a demo model.
            item->setObjectName(QStringLiteral("Model%1").arg(entry.tag));
            item->setProperty("Tag", entry.tag);
            item->setProperty("Hint", entry.hint);
            item->setCheckable(true);
            item->setVisible(entry.visible);
            // The exclusive ModelGroup keeps at most one model item checked.
            group->addAction(item);
            FVersion1->addAction(item);
            connect(item, &QAction::triggered, this, [this, item] { RunHandler([this, item] { VersionClick(item); }); });
        }
        SetCalculatorFields(settings.calculator);
        FCalculatorLoaded = true;
        // The file can only turn auto-update off: a false FAutoUpdate stays false, and a true one
        // takes the file's value.
        if (s.FAutoUpdate)
            s.FAutoUpdate = settings.autoUpdate;
    }

    // An empty setting gives an empty path, which skips the background step below. Otherwise
    // ProgramFilePath combines the name with the program folder.
    const QString styleImage = settings.styleImage.isEmpty() ? QString() : ProgramFilePath(FProgramFolder, settings.styleImage);
    if (!styleImage.isEmpty() && QFileInfo(styleImage).isFile()) {
        QPixmap background;
        // The side bar changes only if the file exists and decodes. Otherwise it keeps its current
        // background.
        if (background.load(styleImage))
            FListBox1->SetBackground(background);
    }
    // Captions tabLabel1 to tabLabel10 get the light style when styleColor is set. When it is
    // clear, they are left as they are, not reset.
    if (settings.styleColor)
        for (int n = 1; n <= 10; ++n)
            ApplyLabelStyle2(Control<QLabel>(QStringLiteral("tabLabel%1").arg(n)));

    FCatalogue->SelectSettingsDatabase();
}
