/*
 * Fills the firmware page from the model database. SelectSettingsDatabase picks the first database
 * file, in name order, that holds the device's family, and shows its version under the device
 * page. LoadFirmwareCatalogue reads the stored versions from that path, builds the list through
 * BuildCatalogue, and shows the result in the identity boxes, the firmware box, the lamps and the
 * buttons. Which boxes are used depends on the device menu checked: ChannelView picks the
 * "tb"/"scb" set, otherwise the "e"/"cb" set. FStrippedVersions is kept for other code that needs
 * the versions whose trailing "A" was hidden.
 */
#include "firmware/ui/firmware_catalogue.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "firmware/catalogue_rules.h"
#include "firmware/firmware_log.h"
#include "firmware/model_database.h"
#include "firmware/version_control.h"
#include "link/clock.h"
#include "link/device_info.h"
#include "pages/ui/parameter_pages.h"
#include "widgets/lamp.h"
#include "widgets/shell_widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace {

QString Latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

constexpr int kDevicePageEntry = 8;    // ListBoxItem8, the device page
constexpr int kBoxSettingsEntry = 11;  // ListBoxItem11, the interface box's parameter page

} // namespace

FirmwareCatalogue::FirmwareCatalogue(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("FirmwareCatalogue"));
}

bool FirmwareCatalogue::ChannelView() const
{
    return FWindow.IsChecked(Names::RELAYBOX2) || FWindow.IsChecked(Names::RELAYBOX3) ||
           FWindow.IsChecked(Names::RELAYBOX4);
}

bool FirmwareCatalogue::HasInvalidVersionChars() const
{
    return ::HasInvalidVersionChars(Latin1(FWindow.State().FExtraInfo));
}

void FirmwareCatalogue::SelectSettingsDatabase()
{
    AppState& s = FWindow.State();
    // With no controller, the version label is not cleared and the database path is not changed.
    if (s.FController.empty())
        return;
    try {
        const QDir folder(FWindow.ProgramFolder());
        QStringList files;
        // The Hidden and System flags let such files be found too. Sorting by name decides which
        // file wins when two hold the family.
        for (const QString& name : folder.entryList({QStringLiteral("*_settings.db3")},
                                                    QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            files << folder.filePath(name);
        auto* label = FWindow.Control<QLabel>(Names::lVersion);
        // The label is cleared before the search, so it stays empty when no file, or a file
        // without a version, is found.
        if (label)
            label->clear();
        const ModelDatabase::FamilyDatabase found = ModelDatabase::FindFamilyDatabase(files, s.FController);
        // When no file holds the family, FDatabasePath keeps its earlier value.
        if (found.path)
            s.FDatabasePath = *found.path;
        if (found.version && label)
            label->setText(FWindow.LangText(QStringLiteral("Version"), QString()) + u' ' +
                           DatabaseVersionText(*found.version, s.FLocalDatabaseVersion, FWindow.IsChinese()));
    } catch (const std::exception& e) {
        qCWarning(lcFirmware) << "choosing the model database failed:" << e.what();
    }
}

void FirmwareCatalogue::LoadFirmwareCatalogue()
{
    AppState& s = FWindow.State();
    try {
        // Cleared first, so every early return leaves an empty list of hidden versions.
        FStrippedVersions.clear();
        // Pump is called here and once per stored version through BuildCatalogue's perRow, so
        // window events still run while the database is read.
        FWindow.GetWaiter().Pump();
        const ModelDatabase::CatalogueRows rows =
            ModelDatabase::ReadCatalogueRows(s.FDatabasePath, s.FHardware, s.FController);
        // When the database cannot be opened, nothing on the page changes.
        if (rows.status == ModelDatabase::CatalogueRows::Status::OpenFailed)
            return;
        if (rows.status == ModelDatabase::CatalogueRows::Status::StatementFailed) {
            // No catalogue to show: the identity alone, and the list, lamps
            // and buttons stay as they were.
            if (!s.FController.empty() && !s.FHardware.empty() && !s.FFirmware.empty()) {
                ShowIdentity(false);
                ShowFirmwareBox(Latin1(s.FFirmware));
            }
            return;
        }
        const VersionControl control = VersionControl::ForDevice(s.FDatabasePath, s.FController, s.FHardware);
        const CatalogueList catalogue =
            BuildCatalogue(rows.versions, control, Latin1(s.FFirmware), [this] { FWindow.GetWaiter().Pump(); });
        FStrippedVersions = catalogue.strippedVersions;
        if (auto* list = FWindow.Control<QComboBox>(ChannelView() ? Names::scbFirmware : Names::cbFirmware)) {
            list->clear();
            list->addItems(catalogue.entries);
        }
        ShowIdentity(true);
        ShowFirmwareBox(catalogue.shownFirmware);
        // SetIndicators comes last because it reads the list that was just filled.
        SetIndicators(catalogue.found);
    } catch (const std::exception& e) {
        qCWarning(lcFirmware) << "listing the firmware catalogue failed:" << e.what();
    }
}

void FirmwareCatalogue::ShowSideBarPage(int number)
{
    // The page index is set to tabcount + 1 before the list item is clicked.
    FWindow.ListBox1().SetItemIndex(FWindow.State().FModel.tabcount + 1);
    FWindow.ListBoxItemClick(FWindow.ListBoxItem(number));
}

void FirmwareCatalogue::ShowIdentity(bool selectPage)
{
    const AppState& s = FWindow.State();
    const QString controller = Latin1(s.FController);
    const QString hardware = Latin1(s.FHardware);
    const auto show = [this](const char* name, const QString& text) {
        if (auto* box = FWindow.Control<QLineEdit>(name))
            box->setText(text);
    };
    // The LCD program card is tested first, so it takes priority over every relay box and the
    // motor checker. Its controller box shows the menu item's text, not the device's controller.
    if (FWindow.IsChecked(Names::LCDProgramCard1)) {
        QAction* item = FWindow.MenuItem(Names::LCDProgramCard1);
        show(Names::eController, item ? item->text() : QString());
        show(Names::eHardware, LcdHardwareText(controller, hardware));
        if (selectPage)
            ShowSideBarPage(kDevicePageEntry);
    } else if (ChannelView()) {
        show(Names::tbController, controller);
        show(Names::tbHardware, hardware);
        if (selectPage)
            ShowSideBarPage(kDevicePageEntry);
    } else if (FWindow.IsChecked(Names::RELAYBOX5)) {
        if (selectPage)
            ShowSideBarPage(kBoxSettingsEntry);
    } else {
        const auto [shownController, shownHardware] = DevicePageIdentity(controller, hardware);
        show(Names::eController, shownController);
        show(Names::eHardware, shownHardware);
        if (!selectPage)
            return;
        if (FWindow.IsChecked(Names::MotorChecker1)) {
            // The motor checker's menu item is triggered before the device page is shown.
            if (QAction* item = FWindow.MenuItem(Names::MotorChecker1))
                item->trigger();
            ShowSideBarPage(kDevicePageEntry);
        } else if (FWindow.IsChecked(Names::RELAYBOX1)) {
            ShowSideBarPage(kDevicePageEntry);
        }
    }
}

void FirmwareCatalogue::ShowFirmwareBox(const QString& shownFirmware)
{
    const AppState& s = FWindow.State();
    const QString text = FirmwareBoxText(shownFirmware, Latin1(s.FController), Latin1(s.FExtraInfo));
    if (auto* box = FWindow.Control<QLineEdit>(ChannelView() ? Names::tbFirmware : Names::eFirmware))
        box->setText(text);
}

void FirmwareCatalogue::SetIndicators(bool found)
{
    const AppState& s = FWindow.State();
    const auto lamp = [](bool on) { return QString::fromLatin1(on ? Lamp::kGreen : Lamp::kDark); };
    // Circle1 shows only that the database knows the device. Circle2 also needs settings that were
    // read as valid.
    FWindow.Circle1().SetColorText(lamp(found));
    FWindow.Circle2().SetColorText(lamp(found && s.FSettingsValid));
    const auto enable = [this](const char* name, bool on) {
        if (auto* control = FWindow.Control<QWidget>(name))
            control->setEnabled(on);
    };
    const bool channel = ChannelView();
    auto* list = FWindow.Control<QComboBox>(channel ? Names::scbFirmware : Names::cbFirmware);
    // The newest entry is selected, since BuildCatalogue lists versions newest first.
    if (list)
        list->setCurrentIndex(0);
    const char* const boxes[] = {channel ? Names::tbController : Names::eController,
                                 channel ? Names::tbHardware : Names::eHardware,
                                 channel ? Names::tbFirmware : Names::eFirmware};
    for (const char* name : boxes)
        enable(name, found);
    // "Write ESC" and the factory button are offered for a device the
    // database knows, whose settings were read, with pages to show them,
    // and switched off otherwise. A device whose settings are not read at
    // identification is the exception: it keeps the buttons the connect
    // button offered (its pages are what the user means to write), or it
    // could never be written. Pages whose build stopped at an error offer
    // neither, whatever the device.
    if (FWindow.Pages().PagesIncomplete()) {
        enable(Names::btnUpdate, false);
        enable(Names::btnDefault, false);
    } else if (IsSettingsDevice(FWindow.SelectedDeviceType() == DeviceType::SpeedController, s.FController, s.FHardware)) {
        const bool offered = found && s.FSettingsValid && s.FModel.tabcount > 0;
        enable(Names::btnUpdate, offered);
        enable(Names::btnDefault, offered);
    }
    const bool listed = list && list->count() > 0;
    if (list)
        list->setEnabled(listed);
    if (channel)
        enable(Names::btnUpgrade2, listed && s.FController.find("RELAYBOX") == std::string::npos);
    else
        enable(Names::btnUpgrade, listed);
}
