#pragma once

#include <QString>
#include <functional>
#include <memory>

class Dialogs;
class DeviceNotifier;
class HidBackend;
class HttpClient;
class UrlOpener;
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
    // Timer1's period. Tests that tick it by hand give it one no run
    // reaches, so that no tick comes from real time passing: on a loaded
    // machine such a tick would poll the device at a moment no test chose.
    int timer1IntervalMs = 100;
    // The HID devices; null: hidapi.
    std::shared_ptr<HidBackend> backend;
    // The update server's answers; null: Qt Network, waiting through waiter.
    std::shared_ptr<HttpClient> http;
    // Shows pages and files with the desktop's programs; null: the desktop.
    std::shared_ptr<UrlOpener> opener;
};
