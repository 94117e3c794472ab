/*
 * Turns hidraw add and remove uevents into the Arrived and Removed signals. Start asks the factory
 * for an event source (udev unless a test supplies one) and watches its descriptor with a
 * QSocketNotifier. Each time the descriptor becomes readable, OnReadable takes one event and emits
 * the matching signal. The notifier owns the source, and the destructor removes the socket
 * notifier before the source closes its descriptor.
 */
#include "app/device_notifier.h"

#include <QSocketNotifier>
#include <cstring>
#include <libudev.h>

namespace {

class UdevSource final : public DeviceEventSource {
public:
    // Takes over one reference to the context and one to the monitor; the destructor releases the
    // monitor first, then the context.
    UdevSource(udev* context, udev_monitor* monitor) : FUdev(context), FMonitor(monitor) {}
    ~UdevSource() override
    {
        udev_monitor_unref(FMonitor);
        udev_unref(FUdev);
    }
    int Fd() const override { return udev_monitor_get_fd(FMonitor); }
    Event ReceiveEvent() override
    {
        udev_device* device = udev_monitor_receive_device(FMonitor);
        // When no device can be received, the result is None and no signal is sent.
        if (!device)
            return Event::None;
        Event event = Event::None;
        // A missing action, or any action other than "add" or "remove" (for example, "change"),
        // yields None.
        if (const char* action = udev_device_get_action(device)) {
            if (std::strcmp(action, "add") == 0)
                event = Event::Added;
            else if (std::strcmp(action, "remove") == 0)
                event = Event::Removed;
        }
        udev_device_unref(device);
        return event;
    }

private:
    udev* FUdev;
    udev_monitor* FMonitor;
};

} // namespace

std::unique_ptr<DeviceEventSource> DeviceNotifier::CreateUdevSource(QString* error)
{
    udev* context = udev_new();
    if (!context) {
        *error = QStringLiteral("udev is not available");
        return nullptr;
    }
    // The "udev" netlink source delivers events after udev has processed them, rather than raw
    // kernel events.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) {
        // Each failure path releases everything created before it, so a nullptr return leaks no
        // reference.
        udev_unref(context);
        *error = QStringLiteral("cannot open the udev monitor");
        return nullptr;
    }
    // Only subsystem hidraw is matched, with any device type.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        udev_unref(context);
        *error = QStringLiteral("cannot watch subsystem hidraw");
        return nullptr;
    }
    // On success, ownership of the context and the monitor passes to the source.
    return std::make_unique<UdevSource>(context, monitor);
}

DeviceNotifier::DeviceNotifier(QObject* parent) : DeviceNotifier(&DeviceNotifier::CreateUdevSource, parent) {}

DeviceNotifier::DeviceNotifier(SourceFactory factory, QObject* parent) : QObject(parent), FFactory(std::move(factory))
{
}

DeviceNotifier::~DeviceNotifier()
{
    // The notifier watches the source's descriptor: it goes first.
    delete FNotifier;
    // FSource is destroyed after this body runs, so the descriptor closes only once the socket
    // notifier is gone.
    FNotifier = nullptr;
}

bool DeviceNotifier::Start()
{
    // A second Start after success keeps the existing source and leaves FError as it was.
    if (FSource)
        return true;
    FError.clear();
    QString error;
    std::unique_ptr<DeviceEventSource> source = FFactory ? FFactory(&error) : nullptr;
    // If there is no factory, or a factory fails without setting an error, the generic text is
    // used instead.
    if (!source || source->Fd() < 0) {
        FError = error.isEmpty() ? QStringLiteral("no device event source") : error;
        return false;
    }
    FSource = std::move(source);
    // The socket notifier is parented to this object, but the destructor deletes it explicitly so
    // it goes before FSource.
    FNotifier = new QSocketNotifier(FSource->Fd(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    return true;
}

bool DeviceNotifier::IsActive() const { return FSource != nullptr; }

void DeviceNotifier::OnReadable()
{
    if (!FSource)
        return;
    switch (FSource->ReceiveEvent()) {
    case DeviceEventSource::Event::Added:
        emit Arrived();
        break;
    case DeviceEventSource::Event::Removed:
        emit Removed();
        break;
    case DeviceEventSource::Event::None:
        break;
    }
}
