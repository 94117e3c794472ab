#pragma once

#include "link/hid_backend.h"
#include "link/ui/tfrm_hid.h"

#include <QObject>
#include <QPointer>
#include <vector>

class WindowServices;

// Finding, listing, choosing and opening the device, and the window's way
// back to "no device" when it is gone.
class DeviceDiscovery : public QObject {
    Q_OBJECT
public:
    DeviceDiscovery(WindowServices& window, QObject* parent);

    // The device notifications.
    void HidCtlDeviceArrival();
    void HidCtlDeviceRemove();
    // Closes an open device that no longer answers and lists the devices.
    bool HidCtlEnumerate();
    // Lists the accepted devices, lets the user pick one when there are
    // several, and selects it; without one the window shows no device.
    void HidConnect();
    void OpenSelectedDevice();
    // The window without a device: identity, pages and side bar reset.
    void ShowWithoutDevice();
    // The link found the device gone inside a read: the rest of the handling
    // runs from the event loop, once however many reads failed.
    void QueueDeviceLost();
    // Work held back during a conversation may run now.
    void RunHeldBack();
    TfrmHid* HidForm() const { return FHidForm; }

private:
    using Handler = void (DeviceDiscovery::*)();
    // Queues a notification's handler while a conversation runs.
    bool DeferWhileTalking(Handler handler);
    void DeviceLostQueued();

    WindowServices& FWindow;
    // The accepted devices of the last enumeration, one a line of DevListBox;
    // empty until the first arrival.
    std::vector<HidDeviceRecord> FHidRows;
    bool FHidList = false; // an arrival has made the device list
    QPointer<TfrmHid> FHidForm;
    bool FDeviceLostPending = false;
    std::vector<Handler> FHeldBack;
};
