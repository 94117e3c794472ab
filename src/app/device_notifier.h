#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

// Tells the main window when a device node of subsystem "hidraw" appears or
// goes away (libudev monitor on the kernel's uevents, watched through a
// QSocketNotifier on the UI thread). Every such event starts a new discovery.

// Shown when the notifications cannot be set up; start-up goes on.
inline const char* const kRegisterFailedText = "注册USB设备通知失败";
inline const char* const kRegisterFailedCaption = "错误";

// Source of events; production is a udev monitor, tests inject their own.
class DeviceEventSource {
public:
    enum class Event { None, Added, Removed };
    virtual ~DeviceEventSource() = default;
    virtual int Fd() const = 0;         // readable when an event is waiting
    virtual Event ReceiveEvent() = 0;   // takes one waiting event
};

class DeviceNotifier : public QObject {
    Q_OBJECT
public:
    // Makes the source; nullptr with *error set when it cannot.
    using SourceFactory = std::function<std::unique_ptr<DeviceEventSource>(QString* error)>;

    explicit DeviceNotifier(QObject* parent = nullptr);
    // For tests: a source of their own instead of udev.
    DeviceNotifier(SourceFactory factory, QObject* parent = nullptr);
    ~DeviceNotifier() override;

    // Creates the source and starts watching. False (ErrorText() says why)
    // when it cannot; the caller shows kRegisterFailedText and goes on.
    // Calling it again after success does nothing and returns true.
    bool Start();
    bool IsActive() const;
    const QString& ErrorText() const { return FError; }

    // The production source: a udev monitor on subsystem "hidraw".
    static std::unique_ptr<DeviceEventSource> CreateUdevSource(QString* error);

signals:
    void Arrived();
    void Removed();

private:
    void OnReadable();

    SourceFactory FFactory;
    std::unique_ptr<DeviceEventSource> FSource;
    QSocketNotifier* FNotifier = nullptr;
    QString FError;
};
