/*
 * Finds, picks and opens the HID device, and reacts when one arrives, is removed or is lost. The
 * arrival, removal and loss handlers first check for a running device conversation. If there is
 * one, they are queued in FHeldBack and later replayed by RunHeldBack from a zero-time timer.
 * Arrival clears the list, enumerates, opens the chosen row and sets the address pair. Enumeration
 * lists the accepted devices, asks the user to pick when there are several, and either selects one
 * or shows the window without a device. A loss is queued once and ends as a fresh arrival.
 */
#include "link/ui/device_discovery.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "link/link_log.h"
#include "link/device_link.h"
#include "link/discovery.h"
#include "link/link_frames.h"
#include "link/ui/interface_box.h"
#include "link/ui/tfrm_hid.h"
#include "pages/ui/parameter_pages.h"
#include "widgets/dialogs.h"
#include "widgets/shell_widgets.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// A lost device that keeps coming back must not run rediscovery forever
// inside one handler; arrivals come from the notifier anyway.
constexpr int kEnumerateAttempts = 5;

} // namespace

DeviceDiscovery::DeviceDiscovery(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("DeviceDiscovery"));
}

bool DeviceDiscovery::DeferWhileTalking(Handler handler)
{
    // Work that arrives inside a wait of a device conversation must not
    // close the port or rebuild the pages under it; it runs once the last
    // conversation has ended (which a vanished device makes short).
    if (!FWindow.Link().InConversation())
        return false;
    // Nothing removes duplicates, so a handler deferred twice runs twice.
    FHeldBack.push_back(handler);
    return true;
}

void DeviceDiscovery::RunHeldBack()
{
    if (FHeldBack.empty())
        return;
    // The list is swapped out before the replay, so handlers that defer again land in a fresh
    // FHeldBack. Once the window is closing, the remaining handlers are skipped.
    QTimer::singleShot(0, this, [this] {
        std::vector<Handler> held;
        held.swap(FHeldBack);
        for (Handler handler : held)
            if (!FWindow.IsClosing())
                FWindow.RunHandler([this, handler] { (this->*handler)(); });
    });
}

void DeviceDiscovery::HidCtlDeviceArrival()
{
    if (DeferWhileTalking(&DeviceDiscovery::HidCtlDeviceArrival))
        return;
    qCInfo(lcLink) << "device arrived";
    // Removals do nothing until an arrival has set this flag.
    FHidList = true;
    FHidRows.clear();
    FWindow.ResetConnectionState();
    FWindow.Control<QListWidget>(Names::DevListBox)->clear();
    HidCtlEnumerate();
    OpenSelectedDevice();
    // The address pair follows the device type that is selected after the device opens.
    FWindow.State().SetAddress(AddressPairFor(FWindow.SelectedDeviceType()));
}

void DeviceDiscovery::HidCtlDeviceRemove()
{
    if (DeferWhileTalking(&DeviceDiscovery::HidCtlDeviceRemove))
        return;
    qCInfo(lcLink) << "device removed";
    if (!FHidList)
        return;
    FWindow.Control<QListWidget>(Names::DevListBox)->clear();
    HidCtlEnumerate();
}

bool DeviceDiscovery::HidCtlEnumerate()
{
    DeviceLink& link = FWindow.Link();
    if (link.HasOpenDevice()) {
        // Both callers have emptied the device list, so these sends refuse
        // and the open device is always closed and listed afresh.
        bool answered = false;
        // The loop always makes five attempts, and only the last one decides.
        for (int attempt = 0; attempt < kEnumerateAttempts; ++attempt)
            answered = link.SendCommand(cmdHandshake) && link.PollReply(cmdHandshakeReply) == AckResult::Expected;
        if (answered)
            return true;
        // With no answer, the HID library is reinitialised before the devices are listed again.
        link.ReinitLibrary();
    }
    HidConnect();
    return true;
}

void DeviceDiscovery::HidConnect()
{
    auto* devices = FWindow.Control<QListWidget>(Names::DevListBox);
    DeviceLink& link = FWindow.Link();
    std::vector<HidDeviceRecord> all = link.Enumerate();
    FHidRows.clear();
    for (const HidDeviceRecord& record : AcceptedDevices(all)) {
        // Events are pumped for each listed device. A closing window stops the listing early, with
        // nothing selected.
        FWindow.GetWaiter().Pump();
        if (FWindow.IsClosing())
            return;
        FHidRows.push_back(record);
        devices->addItem(DeviceLine(record));
    }

    int row = 0;
    if (devices->count() > 1) {
        QStringList lines;
        for (int i = 0; i < devices->count(); ++i)
            lines << devices->item(i)->text();
        // Any earlier picker is deleted before a new one is built from the listed lines.
        delete FHidForm.data();
        FHidForm = new TfrmHid(&FWindow.Window(), lines);
        // The result is read as a one-based row. With three devices, 2 selects row 1, and anything
        // outside 1 to 3 selects row 0.
        const int chosen = FWindow.GetDialogs().ExecModal(*FHidForm);
        // Closing the picker without a choice keeps the first device.
        row = chosen >= 1 && chosen <= devices->count() ? chosen - 1 : 0;
    }

    // The chosen record is selected and polling is restarted.
    if (devices->count() > 0 && row < static_cast<int>(FHidRows.size())) {
        link.SelectDevice(FHidRows[static_cast<std::size_t>(row)]);
        FWindow.Timer1().start();
        return;
    }
    // During an upgrade, an empty list leaves the link and the window as they are.
    if (FWindow.State().FUpgrading)
        return;
    link.DropDevice();
    ShowWithoutDevice();
    FWindow.SetWindowEnabled(true);
}

void DeviceDiscovery::OpenSelectedDevice()
{
    // The progress form is closed only when the upgrade index is 0.
    if (FWindow.ProgressForm() && FWindow.State().FUpgradeIndex == 0)
        FWindow.CloseProgress();
    DeviceLink& link = FWindow.Link();
    // The port is always closed, and it is reopened only when a device was listed.
    link.ClosePort();
    if (FHidRows.empty())
        return;
    FWindow.ResetConnectionState();
    link.OpenSelectedPort();
    // A newly opened device gets the full count of settings-read tries again.
    FWindow.State().FReadFailCount = 0;
    FWindow.Timer1().start();
}

void DeviceDiscovery::ShowWithoutDevice()
{
    AppState& s = FWindow.State();
    s.ClearIdentity();
    FWindow.ResetConnectionState();
    FWindow.ListBox1().SetItemIndex(0);
    FWindow.ListBoxItemClick(FWindow.ListBoxItem(1));
    // The pages are rebuilt from an empty definitions path.
    FWindow.Pages().LoadDefinitions(QString());
    FWindow.Pages().BuildParameterPages();
    // A running channel scan runs the scan button's handler before the state falls back to the
    // interface box.
    if (s.FChannelScan)
        FWindow.Box().btnScanClick();
    s.FallBackToInterfaceBox();
    const DeviceType type = FWindow.SelectedDeviceType();
    // RelayBox2, RelayBox3 and RelayBox4 have all eight channel boxes unchecked; boxes that are
    // not found are skipped.
    if (type == DeviceType::RelayBox2 || type == DeviceType::RelayBox3 || type == DeviceType::RelayBox4)
        for (int channel = 1; channel <= 8; ++channel)
            if (auto* box = FWindow.Control<QCheckBox>(QStringLiteral("cbChannel%1").arg(channel)))
                box->setChecked(false);
}

void DeviceDiscovery::QueueDeviceLost()
{
    // Losses that come before the queued handler runs collapse into one.
    if (FDeviceLostPending)
        return;
    FDeviceLostPending = true;
    QTimer::singleShot(0, this, [this] { FWindow.RunHandler([this] { DeviceLostQueued(); }); });
}

void DeviceDiscovery::DeviceLostQueued()
{
    if (DeferWhileTalking(&DeviceDiscovery::DeviceLostQueued))
        return;
    // The pending flag is cleared only when the handler really runs, so losses during a
    // conversation still collapse.
    FDeviceLostPending = false;
    if (FWindow.IsClosing())
        return;
    const bool scanning = FWindow.State().FChannelScan;
    ShowWithoutDevice();
    // The scan button is hidden only if a scan was running before the reset.
    if (scanning)
        if (auto* scan = FWindow.Control<QPushButton>(Names::btnScan))
            scan->hide();
    // Ends as an arrival, which lists and opens whatever device is present.
    HidCtlDeviceArrival();
}
