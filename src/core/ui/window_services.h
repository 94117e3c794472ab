#pragma once

#include "core/app_state.h"
#include "core/device_type.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>

class ConnectionSupervisor;
class DeviceDiscovery;
class DeviceLink;
class Dialogs;
class FirmwareCatalogue;
class FirmwareUpgrade;
class GovernorCalculator;
class HelpPanel;
class HttpClient;
class InterfaceBox;
class ItemHandlers;
class Lamp;
class OnlineUpdate;
class ParameterPages;
class QAction;
class QComboBox;
class QLabel;
class QTimer;
class Recorder;
class SettingsExport;
class SettingsOperations;
class SettingsReport;
class SideBarItem;
class SideBarList;
class SpeedCalculator;
class TableEditing;
class TfrmProgress;
class UrlOpener;
class Waiter;

// What a subsystem's controller may do with the main window: the shared
// state and seams, the shell's services, its named controls and the other
// controllers. The main window implements it; controllers never see the
// window class itself, so a change there rebuilds only the shell.
class WindowServices {
public:
    // ---- state and seams ----
    virtual AppState& State() = 0;
    virtual const QString& ProgramFolder() const = 0; // with a trailing "/"
    virtual Waiter& GetWaiter() = 0;
    virtual Dialogs& GetDialogs() = 0;
    virtual DeviceLink& Link() = 0;
    virtual HttpClient& Http() = 0;   // the update server
    virtual UrlOpener& Opener() = 0;  // pages and files shown by the desktop
    virtual QMainWindow& Window() = 0;
    virtual const QMainWindow& Window() const = 0;
    // Device loops treat a closing window as a lost device.
    virtual bool IsClosing() const = 0;

    // ---- shell services ----
    virtual bool IsChinese() const = 0;
    // The text of a role in the current language from section "common".
    virtual QString LangText(const QString& key, const QString& def) const = 0;
    virtual void ShowInfo(const QString& text, int mode) = 0;
    // Reads "lang.ini" again and applies it to the window.
    virtual void LoadLanguage() = 0;
    virtual void Delay(uint32_t ms) = 0;
    virtual void ResetConnectionState() = 0;
    virtual TfrmProgress* ShowProgress(const QString& text, int maximum) = 0;
    virtual void CloseProgress() = 0;
    virtual TfrmProgress* ProgressForm() const = 0;
    // Disables or enables what the user can reach (never the window itself,
    // so message boxes over it stay usable).
    virtual void SetWindowEnabled(bool enabled) = 0;
    // Runs a handler so that an error leaving it reaches the error box.
    virtual void RunHandler(const std::function<void()>& handler) = 0;
    // False when a picture file exists but does not decode.
    virtual bool LoadImageFile(QLabel* picture, const QString& path) = 0;
    // Places the help browser: over the help panel, or parked out of view.
    virtual void MoveWeb(int left) = 0;
    virtual void StopLamps() = 0;

    // ---- menus, side bar and pages ----
    virtual QAction* MenuItem(const QString& name) const = 0;
    virtual bool IsChecked(const QString& menuItem) const = 0;
    // The device type checked in the device menu.
    virtual DeviceType SelectedDeviceType() const = 0;
    // A device type or box mode was chosen: the next tick that polls starts
    // from the state without an identified device.
    virtual void MarkDeviceTypeChanged() = 0;
    virtual SideBarList& ListBox1() = 0; // the offered side-bar entries
    virtual SideBarList& ListBox2() = 0; // the entries not offered
    virtual SideBarItem* ListBoxItem(int number) const = 0; // ListBoxItem1..11
    virtual void ListBoxItemClick(SideBarItem* entry) = 0;
    virtual QWidget* Page(int number) const = 0; // tabLayout1..13
    // Replaces a parameter page (tabLayout2..7) by an empty one of the same
    // name, hidden; the old one goes with its controls.
    virtual QWidget* ReplaceParameterPage(int number) = 0;
    virtual QWidget& PageArea() = 0; // Panel3, the cell the pages share
    virtual QWidget& HelpArea() = 0; // Panel6, the help panel
    virtual Lamp& Circle1() = 0;     // the connection lamp
    virtual Lamp& Circle2() = 0;     // the busy lamp
    virtual QTimer& Timer1() = 0;

    // A control or menu item by its object name; null when there is none.
    // The window's own controls come first, before those of its dialogs.
    template <typename T>
    T* Control(const QString& name) const
    {
        const QMainWindow& window = Window();
        if (QWidget* central = window.centralWidget())
            if (T* found = central->findChild<T*>(name))
                return found;
        return window.findChild<T*>(name);
    }
    // Where the parameter controls are looked up.
    QWidget* Root() const { return Window().centralWidget(); }

    // ---- the subsystems' controllers ----
    virtual DeviceDiscovery& Discovery() = 0;
    virtual ConnectionSupervisor& Supervisor() = 0;
    virtual SettingsOperations& Settings() = 0;
    virtual InterfaceBox& Box() = 0;
    virtual ParameterPages& Pages() = 0;
    virtual ItemHandlers& Items() = 0;
    virtual TableEditing& Tables() = 0;
    virtual HelpPanel& Help() = 0;
    virtual FirmwareCatalogue& Catalogue() = 0;
    virtual FirmwareUpgrade& Upgrade() = 0;
    virtual OnlineUpdate& Updates() = 0;
    virtual Recorder& DataRecorder() = 0;
    virtual SpeedCalculator& SpeedCalc() = 0;
    virtual GovernorCalculator& Governor() = 0;
    virtual SettingsExport& Export() = 0;
    virtual SettingsReport& Report() = 0;

protected:
    ~WindowServices() = default;
};
