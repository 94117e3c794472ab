#pragma once

#include "widgets/info_dialog.h"
#include "widgets/progress_dialog.h"
#include "core/app_state.h"
#include "core/device_type.h"
#include "link/hid_backend.h"
#include "link/ui/tfrm_hid.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CalloutPanel;
class DeviceLink;
class HidBackend;
class Dialogs;
class DeviceNotifier;
class Lamp;
class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QThreadPool;
class PageEvents;
struct ModelPictures;
struct TextAssignment;
class QTextBrowser;
class QTimer;
class SideBarItem;
class SideBarList;
class Waiter;

// What the main window is given instead of finding it itself, so tests can
// point it at a temporary folder and answer its waits and dialogs.
struct ShellOptions {
    // The folder beside the program ("lang.ini", "config.dat", "help/" ...),
    // with or without a trailing "/"; empty: the running executable's folder.
    QString programFolder;
    std::shared_ptr<Waiter> waiter;   // null: waits that run the event loop
    std::shared_ptr<Dialogs> dialogs; // null: the real dialogs
    // Makes the device-change notifier at the first activation; null: the
    // udev notifier. A factory returning null means "no notifications".
    std::function<std::unique_ptr<DeviceNotifier>()> notifierFactory;
    // Start Timer1 with the window (off in tests that tick it by hand).
    bool startTimer = true;
    // The HID devices; null: hidapi.
    std::shared_ptr<HidBackend> backend;
};

// The main window: owns the program's shared state, the controls of the
// side bar, menus, pages and connection bar, and wires their events. Each
// subsystem's handlers live in their own files as methods of this class.
class TfrmInterface : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmInterface(ShellOptions options = {}, QWidget* parent = nullptr);
    ~TfrmInterface() override;

    AppState& State() { return *FState; }
    const AppState& State() const { return *FState; }
    // With a trailing "/".
    const QString& ProgramFolder() const { return FProgramFolder; }
    Waiter& GetWaiter() { return *FWaiter; }
    Dialogs& GetDialogs() { return *FDialogs; }

    // A control or menu item by its object name; null when there is none.
    // The window's own controls come first, before those of its dialogs.
    template <typename T>
    T* Control(const QString& name) const
    {
        if (QWidget* central = centralWidget())
            if (T* found = central->findChild<T*>(name))
                return found;
        return findChild<T*>(name);
    }
    QAction* MenuItem(const QString& name) const;
    bool IsChecked(const QString& menuItem) const;
    SideBarItem* ListBoxItem(int number) const; // ListBoxItem1..11
    QWidget* Page(int number) const;            // tabLayout1..13
    // Replaces a parameter page (tabLayout2..7) by a new empty one of the
    // same name in the page cell, hidden; the old one goes with its controls.
    QWidget* ReplaceParameterPage(int number);

    // --- life cycle ---
    void FormCreate();
    void FormActivate();
    // Writes the language choice and the calculator fields back to
    // "lang.ini"; runs once (also from the destructor when nobody called it).
    void FormDestroy();
    bool IsClosing() const { return FClosing; }

    // --- shell services ---
    bool IsChinese() const;
    // The text of a role in the current language from section "common".
    QString LangText(const QString& key, const QString& def) const;
    void ShowInfo(const QString& text, int mode);
    void Delay(uint32_t ms);
    void ResetConnectionState();
    // Loads a picture named relative to the program folder; an empty path or
    // a missing file changes nothing. False when a file exists but does not
    // decode (the control keeps its picture).
    bool LoadImageFile(QLabel* picture, const QString& path);
    static void SelectDefaultItem(QComboBox* box);
    // The progress window of the device operation that runs.
    TfrmProgress* ShowProgress(const QString& text, int maximum);
    void CloseProgress();
    TfrmInfo* InfoForm() const { return FInfoForm; }
    TfrmProgress* ProgressForm() const { return FProgressForm; }
    // The help browser's place: 563 lays it over the help panel, 1800 parks
    // it out of view.
    void MoveWeb(int left);
    int WebLeft() const { return FWebLeft; }

    // --- language ---
    void LoadLanguage();

    // --- side bar, menus, timer, notifications ---
    void ListBoxItemClick(SideBarItem* entry);
    void GovernorSetup();
    void VersionClick(QAction* item);
    void ESCSpeedController1Click();
    void MotorChecker1Click();
    void LCDProgramCard1Click();
    void Exit1Click();
    void Timer1Timer();
    QTimer* Timer1() const { return FTimer1; }

    // --- the model definition worker ---
    // Clears FDefinitionsLoaded and loads the identified device's model in
    // the background; the newest load's result is applied on this thread.
    void StartDefinitionsLoad();
    // Waits, letting events run, until FDefinitionsLoaded is set or the
    // window closes; true when the definitions are there.
    bool WaitForDefinitions();

    // --- device discovery ---
    DeviceLink& Link() { return *FLink; }
    void HidCtlDeviceArrival();
    void HidCtlDeviceRemove();
    bool HidCtlEnumerate();
    void HidConnect();
    void OpenSelectedDevice();
    // The device type checked in the device menu.
    DeviceType SelectedDeviceType() const;
    TfrmHid* HidForm() const { return FHidForm; }
    // Disables or enables what the user can reach: the central widget and
    // the menu bar (never the window itself, so message boxes stay usable).
    void SetWindowEnabled(bool enabled);

    // --- connection supervisor ---
    void PollConnection();
    QString ReadDeviceInfo(int mode);

    // --- settings read, write and factory reset ---
    QString ReadSettings();
    QString WriteSettings();
    void btnUpdateClick();
    void btnDefaultClick();
    void btnConnectClick();

    // --- operations of later subsystems (hooks in later_hooks.cpp) ---
    void LoadFirmwareCatalogue();
    void ChannelPresencePoll();
    void btnScanClick();
    void SelectSettingsDatabase();
    void ShowHelp(int tag);
    void RecalcSpeedCalculator();
    void GetXMLDBVersion();

    // --- parameter pages (src/pages/ui) ---
    // Loads a model definition into FModel on this thread: an empty section
    // loads the identified device's model, a section name that section alone
    // (which then becomes FController). Supersedes a worker load under way.
    void LoadDefinitions(const QString& section);
    // Rebuilds the parameter pages from FModel, offers their side-bar entries
    // and, with an identified device, shows its settings in them.
    void BuildParameterPages();
    // The handlers the page controls are bound to (item_handlers.cpp).
    void itemChange(QWidget* sender);
    void itemEnterFocus(QWidget* sender);
    void itemClick(QWidget* sender);
    // True swallows the key.
    bool itemKeyDown(QWidget* sender, QKeyEvent* event);
    // The item handlers as the page builder and the codec take them.
    PageEvents& PageHandlers();

    // Members of the shell.
    bool FDeviceTypeChanged = false;
    bool FNotifyRegistered = false;
    bool FHidListCreated = false; // the device list exists from the first activation
    bool FCalculatorLoaded = false; // the calculator fields came from "lang.ini"
    int32_t FMaxERpm = 0;
    float FGearRatio = 0;
    int32_t FPoles = 0;
    int32_t FMaxRotorRpm = 0;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void WireEvents();
    void RegisterDevice();
    void DeviceTypeClick(QAction* item, int type);
    void ApplyDefinitionsResult(quint64 generation, bool loaded, const VERSION& model, const ModelPictures& pictures);
    void ApplyTexts(const std::vector<TextAssignment>& texts);
    void SetItemVisible(const QString& name, bool visible);
    void StopLamps();
    void RunHandler(const std::function<void()>& handler);
    void SetUpLink();
    // Queues a device notification's handler while a conversation runs.
    bool DeferWhileTalking(void (TfrmInterface::*handler)());
    void RunHeldBack();
    // The window without a device: identity, pages and side bar reset.
    void ShowWithoutDevice();
    // The rest of a lost device's handling, queued by the link.
    void DeviceLostQueued();
    // The end of a supervisor step that left no device connected.
    void ShowConnectionLost();
    // Box mode, device information, definitions and settings of a device
    // that has just answered; true when it is identified.
    bool IdentifyDevice();
    // The device counts as connected for the settings operations.
    bool SettingsConnectionTest() const;
    QString FactoryReset();
    // Shows FDeviceBuffer in the page controls and acts on what that found.
    void ShowDeviceSettings();
    void ShowSettingsProgress(int maximum);

    std::unique_ptr<AppState> FState;
    QString FProgramFolder;
    std::shared_ptr<Waiter> FWaiter;
    std::shared_ptr<Dialogs> FDialogs;
    std::function<std::unique_ptr<DeviceNotifier>()> FNotifierFactory;
    std::unique_ptr<DeviceNotifier> FNotifier;
    std::shared_ptr<HidBackend> FBackend;
    std::unique_ptr<DeviceLink> FLink;
    // The accepted devices of the last enumeration, one a line of DevListBox;
    // empty until the first arrival.
    std::vector<HidDeviceRecord> FHidRows;
    bool FHidList = false; // an arrival has made the device list
    QPointer<TfrmHid> FHidForm;
    bool FDeviceLostPending = false;
    std::vector<void (TfrmInterface::*)()> FHeldBack;

    QTimer* FTimer1 = nullptr;
    SideBarList* FListBox1 = nullptr;
    SideBarList* FListBox2 = nullptr;
    QWidget* FPanel3 = nullptr;
    QWidget* FPanel5 = nullptr;
    QWidget* FPanel6 = nullptr;
    CalloutPanel* FPanel2 = nullptr;
    QTextBrowser* FWeb = nullptr;
    QMenu* FVersion1 = nullptr;
    Lamp* FCircle1 = nullptr;
    Lamp* FCircle2 = nullptr;
    QPointer<TfrmInfo> FInfoForm;
    QPointer<TfrmProgress> FProgressForm;
    int FWebLeft = 1800;

    quint64 FLoadGeneration = 0;
    QThreadPool* FLoaderPool = nullptr; // the model definition worker
    PageEvents* FPageEvents = nullptr;  // owned as a child object of the window

    bool FCreated = false;
    bool FDestroyed = false;
    bool FClosing = false;
    bool FActivationQueued = false;
};

// The one main window, set by the program entry.
extern TfrmInterface* frmInterface;
