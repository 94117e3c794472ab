// Finding, listing, choosing and opening the device, and the window's way
// back to "no device".
#include "widgets/dialogs.h"
#include "widgets/shell_widgets.h"
#include "app/ui/tfrm_interface.h"
#include "link/device_link.h"
#include "link/discovery.h"
#include "link/link_frames.h"
#include "link/ui/tfrm_hid.h"

#include <QCheckBox>
#include <QDebug>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// A lost device that keeps coming back must not run rediscovery forever
// inside one handler; arrivals come from the notifier anyway.
constexpr int kEnumerateAttempts = 5;

} // namespace

bool TfrmInterface::DeferWhileTalking(void (TfrmInterface::*handler)())
{
    // Work that arrives inside a wait of a device conversation must not
    // close the port or rebuild the pages under it; it runs once the last
    // conversation has ended (which a vanished device makes short).
    if (!FLink->InConversation())
        return false;
    FHeldBack.push_back(handler);
    return true;
}

void TfrmInterface::RunHeldBack()
{
    if (FHeldBack.empty())
        return;
    QTimer::singleShot(0, this, [this] {
        std::vector<void (TfrmInterface::*)()> held;
        held.swap(FHeldBack);
        for (auto handler : held)
            if (!FClosing)
                RunHandler([this, handler] { (this->*handler)(); });
    });
}

void TfrmInterface::HidCtlDeviceArrival()
{
    if (DeferWhileTalking(&TfrmInterface::HidCtlDeviceArrival))
        return;
    qDebug() << "USB设备插入";
    FHidList = true;
    FHidRows.clear();
    ResetConnectionState();
    Control<QListWidget>(QStringLiteral("DevListBox"))->clear();
    HidCtlEnumerate();
    OpenSelectedDevice();
    const AddressPair pair = AddressPairFor(SelectedDeviceType());
    FState->FFrameHead = pair.head;
    FState->FFrameTail = pair.tail;
}

void TfrmInterface::HidCtlDeviceRemove()
{
    if (DeferWhileTalking(&TfrmInterface::HidCtlDeviceRemove))
        return;
    qDebug() << "USB设备移除";
    if (!FHidList)
        return;
    Control<QListWidget>(QStringLiteral("DevListBox"))->clear();
    HidCtlEnumerate();
}

bool TfrmInterface::HidCtlEnumerate()
{
    DeviceLink& link = *FLink;
    if (link.HasOpenDevice()) {
        // Both callers have emptied the device list, so these sends refuse
        // and the open device is always closed and listed afresh.
        bool answered = false;
        for (int attempt = 0; attempt < kEnumerateAttempts; ++attempt)
            answered = link.SendCommand(cmdHandshake) && link.PollReply(cmdHandshakeReply) == AckResult::Expected;
        if (answered)
            return true;
        link.ReinitLibrary();
    }
    HidConnect();
    return true;
}

void TfrmInterface::HidConnect()
{
    auto* devices = Control<QListWidget>(QStringLiteral("DevListBox"));
    std::vector<HidDeviceRecord> all = FLink->Enumerate();
    FHidRows.clear();
    for (const HidDeviceRecord& record : AcceptedDevices(all)) {
        FWaiter->Pump();
        if (FClosing)
            return;
        FHidRows.push_back(record);
        devices->addItem(DeviceLine(record));
    }

    int row = 0;
    if (devices->count() > 1) {
        QStringList lines;
        for (int i = 0; i < devices->count(); ++i)
            lines << devices->item(i)->text();
        delete FHidForm.data();
        FHidForm = new TfrmHid(this, lines);
        const int chosen = FDialogs->ExecModal(*FHidForm);
        // Closing the picker without a choice keeps the first device.
        row = chosen >= 1 && chosen <= devices->count() ? chosen - 1 : 0;
    }

    if (devices->count() > 0 && row < static_cast<int>(FHidRows.size())) {
        FLink->SelectDevice(FHidRows[static_cast<std::size_t>(row)]);
        Timer1()->start();
        return;
    }
    if (FState->FUpgrading)
        return;
    FLink->DropDevice();
    ShowWithoutDevice();
    SetWindowEnabled(true);
}

void TfrmInterface::OpenSelectedDevice()
{
    if (ProgressForm() && FState->FUpgradeIndex == 0)
        CloseProgress();
    FLink->ClosePort();
    if (FHidRows.empty())
        return;
    ResetConnectionState();
    FLink->OpenSelectedPort();
    FState->FReadFailCount = 0;
    Timer1()->start();
}

void TfrmInterface::ShowWithoutDevice()
{
    FState->ClearIdentity();
    ResetConnectionState();
    FListBox1->SetItemIndex(0);
    ListBoxItemClick(ListBoxItem(1));
    LoadDefinitions(QString());
    BuildParameterPages();
    if (FState->FChannelScan)
        btnScanClick();
    FState->FallBackToInterfaceBox();
    const DeviceType type = SelectedDeviceType();
    if (type == DeviceType::RelayBox2 || type == DeviceType::RelayBox3 || type == DeviceType::RelayBox4)
        for (int channel = 1; channel <= 8; ++channel)
            if (auto* box = Control<QCheckBox>(QStringLiteral("cbChannel%1").arg(channel)))
                box->setChecked(false);
}

void TfrmInterface::DeviceLostQueued()
{
    if (DeferWhileTalking(&TfrmInterface::DeviceLostQueued))
        return;
    FDeviceLostPending = false;
    if (FClosing)
        return;
    const bool scanning = FState->FChannelScan;
    ShowWithoutDevice();
    if (scanning)
        if (auto* scan = Control<QPushButton>(QStringLiteral("btnScan")))
            scan->hide();
    HidCtlDeviceArrival();
}
