/*
 * Declares the main window that builds the controls, owns the shared AppState, the device, network
 * and dialog seams and one controller per subsystem, and implements WindowServices by handing out
 * references to them. Almost every WindowServices accessor dereferences a stored pointer with no
 * null check, so controllers may call them only once construction has filled that pointer.
 * Subsystem pointers are plain raw pointers, while the two dialogs are held through QPointer so a
 * deleted dialog reads back as null. The public flags let controllers record start-up progress and
 * a device-type change on the window itself.
 */
#pragma once

#include "app/language_settings.h"
#include "app/ui/shell_options.h"
#include "core/ui/window_services.h"
#include "core/window_pages.h"
#include "widgets/info_dialog.h"
#include "widgets/progress_dialog.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

// Forward declarations are enough here because these types appear only behind pointers or in
// reference parameters.
class CalloutPanel;
class QTextBrowser;
struct TextAssignment;

// The main window: the shell. It builds every named control, owns the
// shared state, the seams and one controller per subsystem, runs the life
// cycle, the menus' wiring, Timer1 and the shell services. The subsystems'
// handlers live in their controllers, which reach the window through
// WindowServices.
class TfrmInterface : public QMainWindow, public WindowServices {
    Q_OBJECT
public:
    explicit TfrmInterface(ShellOptions options = {}, QWidget* parent = nullptr);
    ~TfrmInterface() override;

    // ---- life cycle ----
    void FormCreate();
    void FormActivate();
    // Writes the language choice and the calculator fields back to
    // "lang.ini"; runs once (also from the destructor when nobody called it).
    void FormDestroy();

    // ---- language, side bar, menus, timer ----
    void LoadLanguage() override;
    void ListBoxItemClick(SideBarItem* entry) override;
    void VersionClick(QAction* item);
    void ESCSpeedController1Click();
    void MotorChecker1Click();
    void LCDProgramCard1Click();
    void Exit1Click();
    void Timer1Timer();
    // Static, so it touches only the given box and no window state.
    static void SelectDefaultItem(QComboBox* box);
    // FInfoForm is a QPointer, so this returns null once the dialog object has been deleted rather
    // than a dangling pointer.
    TfrmInfo* InfoForm() const { return FInfoForm; }
    // Starts at kWebParkedLeft until something assigns FWebLeft.
    int WebLeft() const { return FWebLeft; }
    bool FDeviceTypeChanged = false;
    bool FNotifyRegistered = false;
    bool FHidListCreated = false;   // the device list exists from the first activation
    bool FCalculatorLoaded = false; // the calculator fields came from "lang.ini"

    // ---- WindowServices ----
    AppState& State() override { return *FState; }
    // Const overload for read-only callers; it is not part of WindowServices, so it carries no
    // override.
    const AppState& State() const { return *FState; }
    const QString& ProgramFolder() const override { return FProgramFolder; }
    Waiter& GetWaiter() override { return *FWaiter; }
    Dialogs& GetDialogs() override { return *FDialogs; }
    DeviceLink& Link() override { return *FLink; }
    HttpClient& Http() override { return *FHttp; }
    UrlOpener& Opener() override { return *FOpener; }
    // Controllers reach the real QMainWindow through this without knowing TfrmInterface itself.
    QMainWindow& Window() override { return *this; }
    const QMainWindow& Window() const override { return *this; }
    bool IsClosing() const override { return FClosing; }
    bool IsChinese() const override;
    QString LangText(const QString& key, const QString& def) const override;
    void ShowInfo(const QString& text, int mode) override;
    void Delay(uint32_t ms) override;
    void ResetConnectionState() override;
    TfrmProgress* ShowProgress(const QString& text, int maximum) override;
    void CloseProgress() override;
    // Null once the progress dialog has been deleted, for the same QPointer reason as InfoForm.
    TfrmProgress* ProgressForm() const override { return FProgressForm; }
    void SetWindowEnabled(bool enabled) override;
    void RunHandler(const std::function<void()>& handler) override;
    bool LoadImageFile(QLabel* picture, const QString& path) override;
    void MoveWeb(int left) override;
    void StopLamps() override;
    QAction* MenuItem(const QString& name) const override;
    bool IsChecked(const QString& menuItem) const override;
    DeviceType SelectedDeviceType() const override;
    // Only sets the flag.
    void MarkDeviceTypeChanged() override { FDeviceTypeChanged = true; }
    SideBarList& ListBox1() override { return *FListBox1; }
    SideBarList& ListBox2() override { return *FListBox2; }
    SideBarItem* ListBoxItem(int number) const override;
    QWidget* Page(int number) const override;
    QWidget* ReplaceParameterPage(int number) override;
    // The page area is Panel3 and the help area Panel6; both are dereferenced, so they must be
    // built first.
    QWidget& PageArea() override { return *FPanel3; }
    QWidget& HelpArea() override { return *FPanel6; }
    Lamp& Circle1() override { return *FCircle1; }
    Lamp& Circle2() override { return *FCircle2; }
    QTimer& Timer1() override { return *FTimer1; }
    DeviceDiscovery& Discovery() override { return *FDiscovery; }
    ConnectionSupervisor& Supervisor() override { return *FSupervisor; }
    SettingsOperations& Settings() override { return *FSettings; }
    InterfaceBox& Box() override { return *FBox; }
    ParameterPages& Pages() override { return *FPages; }
    ItemHandlers& Items() override { return *FItems; }
    TableEditing& Tables() override { return *FTables; }
    HelpPanel& Help() override { return *FHelp; }
    FirmwareCatalogue& Catalogue() override { return *FCatalogue; }
    FirmwareUpgrade& Upgrade() override { return *FUpgrade; }
    OnlineUpdate& Updates() override { return *FUpdates; }
    Recorder& DataRecorder() override { return *FRecorder; }
    SpeedCalculator& SpeedCalc() override { return *FSpeedCalc; }
    GovernorCalculator& Governor() override { return *FGovernor; }
    SettingsExport& Export() override { return *FExport; }
    SettingsReport& Report() override { return *FReport; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Returning true from a Qt event filter stops the event there; false passes it on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void MakeControllers();
    void WireEvents();
    void SetUpLink();
    void RegisterDevice();
    // Start-up goes on when "lang.ini" cannot be applied in full.
    void LoadLanguageOrLog();
    void DeviceTypeClick(QAction* item, DeviceType type);
    // Each assignment targets a control by object name, and a later entry for the same control
    // overwrites an earlier one.
    void ApplyTexts(const std::vector<TextAssignment>& texts);
    void SetItemVisible(const QString& name, bool visible);
    // The speed calculator's fields as "lang.ini" keeps them.
    void SetCalculatorFields(const CalculatorTexts& texts);
    CalculatorTexts CalculatorFields() const;

    // Sole owner of the one shared state instance; State() dereferences it.
    std::unique_ptr<AppState> FState;
    QString FProgramFolder;
    // Shared ownership, so these seams can outlive the window in whoever else holds them.
    std::shared_ptr<Waiter> FWaiter;
    std::shared_ptr<Dialogs> FDialogs;
    // The callable that makes a DeviceNotifier; FNotifier is a separately owned instance.
    std::function<std::unique_ptr<DeviceNotifier>()> FNotifierFactory;
    std::unique_ptr<DeviceNotifier> FNotifier;
    std::shared_ptr<HidBackend> FBackend;
    std::unique_ptr<DeviceLink> FLink;
    std::shared_ptr<HttpClient> FHttp;
    std::shared_ptr<UrlOpener> FOpener;

    // Widgets found or built with the window; null until then, and every accessor that
    // dereferences one needs it set.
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
    // QPointer clears itself when the dialog is deleted, so these never point at a freed dialog.
    QPointer<TfrmInfo> FInfoForm;
    QPointer<TfrmProgress> FProgressForm;
    int FWebLeft = kWebParkedLeft;

    // The controllers, child objects of the window.
    DeviceDiscovery* FDiscovery = nullptr;
    ConnectionSupervisor* FSupervisor = nullptr;
    SettingsOperations* FSettings = nullptr;
    InterfaceBox* FBox = nullptr;
    ParameterPages* FPages = nullptr;
    ItemHandlers* FItems = nullptr;
    TableEditing* FTables = nullptr;
    HelpPanel* FHelp = nullptr;
    FirmwareCatalogue* FCatalogue = nullptr;
    FirmwareUpgrade* FUpgrade = nullptr;
    OnlineUpdate* FUpdates = nullptr;
    Recorder* FRecorder = nullptr;
    SpeedCalculator* FSpeedCalc = nullptr;
    GovernorCalculator* FGovernor = nullptr;
    SettingsExport* FExport = nullptr;
    SettingsReport* FReport = nullptr;

    // Life-cycle flags the window keeps to itself; controllers see only FClosing, through
    // IsClosing().
    bool FCreated = false;
    bool FDestroyed = false;
    bool FClosing = false;
    bool FActivationQueued = false;
};
