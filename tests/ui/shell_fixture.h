#pragma once

#include "app/device_notifier.h"
#include "widgets/dialogs.h"
#include "app/ui/controllers.h"
#include "app/ui/tfrm_interface.h"
#include "sim/sim_backend.h"
#include "sim/virtual_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// A "config.dat" that offers the motor checker and the first interface-box
// item and shows the channel colours: Base64 of
// {"Data": [on, on, on, on, "button", off, off, off, off, on, "OFF"]}.
inline const char* const kConfigSomeOn =
    "eyJEYXRhIjogW3sib24tb2ZmIjogIm9uIn0sIHsib24tb2ZmIjogIm9uIn0sIHsib24tb2ZmIjogIm9uIn0sIHsib24tb2ZmIjogIm9uIn0sIH"
    "sib24tb2ZmIjogImJ1dHRvbiJ9LCB7Im9uLW9mZiI6ICJvZmYifSwgeyJvbi1vZmYiOiAib2ZmIn0sIHsib24tb2ZmIjogIm9mZiJ9LCB7Im9u"
    "LW9mZiI6ICJvZmYifSwgeyJvbi1vZmYiOiAib24ifSwgeyJvbi1vZmYiOiAiT0ZGIn1dfQ==";

// A model section of `tabs` pages with one "A|B" list each, offered in the
// supported-versions menu unless told otherwise.
inline QString ModelSection(const char* section, int tabs, bool demo = true)
{
    QString text = QStringLiteral("[%1]\ndemo=%2\ntab=%3\nitem=%3\n")
                       .arg(QString::fromLatin1(section))
                       .arg(demo ? 1 : 0)
                       .arg(tabs);
    for (int n = 1; n <= tabs; ++n)
        text += QStringLiteral("tab%1_group=%2\nitem%1_mode=0\nitem%1_evalue=A|B\n").arg(n).arg(n - 1);
    return text;
}

// Answers every dialog without showing it and remembers what was asked.
class FakeDialogs : public Dialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        modal.push_back(&dialog);
        modalTexts.push_back(dialog.windowTitle());
        return modalResult;
    }
    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) override
    {
        messages.push_back({caption, text});
        return QMessageBox::Ok;
    }
    void ShowError(QWidget*, const QString& text) override { errors.push_back(text); }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return openName; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveName; }

    std::vector<QDialog*> modal;
    std::vector<QString> modalTexts;
    std::vector<std::pair<QString, QString>> messages;
    std::vector<QString> errors;
    QString openName, saveName;
    int modalResult = QDialog::Accepted;
};

// What a test window is made with: a program folder, the rig's waiter,
// dialogs and devices, no device notifications, and Timer1 waiting for the
// first device.
inline ShellOptions TestShellOptions(const QString& folder, std::shared_ptr<Waiter> waiter,
                                     std::shared_ptr<Dialogs> dialogs, std::shared_ptr<HidBackend> backend)
{
    ShellOptions options;
    options.programFolder = folder;
    options.waiter = std::move(waiter);
    options.dialogs = std::move(dialogs);
    options.notifierFactory = [] { return std::unique_ptr<DeviceNotifier>(); };
    options.startTimer = false;
    options.timer1IntervalMs = 24 * 60 * 60 * 1000;
    options.backend = std::move(backend);
    return options;
}

// A main window made with those options.
inline std::unique_ptr<TfrmInterface> MakeTestWindow(const QString& folder, std::shared_ptr<Waiter> waiter,
                                                     std::shared_ptr<Dialogs> dialogs,
                                                     std::shared_ptr<HidBackend> backend)
{
    return std::make_unique<TfrmInterface>(
        TestShellOptions(folder, std::move(waiter), std::move(dialogs), std::move(backend)));
}

// A temporary program folder and a main window over it, with virtual time,
// answered dialogs and no device notifications.
class ShellTest : public ::testing::Test {
protected:
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadFile(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void WriteLangIni(const QString& text) { WriteFile(QStringLiteral("lang.ini"), text.toUtf8()); }

    TfrmInterface& MakeWindow()
    {
        window = MakeTestWindow(dir.path(), waiter, dialogs, backend);
        return *window;
    }

    // The supported-versions menu's entry for a model section; null when the
    // menu has none.
    QAction* ModelEntry(const QString& section) const
    {
        for (QAction* entry : window->Control<QMenu>(QStringLiteral("Version1"))->actions())
            if (entry->property("Hint").toString() == section)
                return entry;
        return nullptr;
    }

    // One tick of Timer1, through the timer's own signal; a stopped timer
    // gives none, so that tick fails the test.
    void Tick()
    {
        ASSERT_TRUE(window->Timer1().isActive()) << "Timer1 is stopped: no tick would come";
        QMetaObject::invokeMethod(&window->Timer1(), "timeout");
    }

    // Arrival, as the device notifier reports it, then timer ticks until the
    // device is identified.
    void Connect()
    {
        window->Discovery().HidCtlDeviceArrival();
        Identify();
    }
    // Timer ticks until the device is identified; bounded, so a device that
    // is never identified ends the test.
    void Identify()
    {
        for (int step = 0; step < 4 && !window->State().FConnected; ++step) {
            Tick();
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(window->State().FConnected) << backend->GetTranscript().Text();
    }

    // Runs queued events until a round delivers none. Bounded: a queue that
    // keeps refilling itself fails the test instead of hanging it.
    static void SettleEvents()
    {
        constexpr int kRounds = 1000;
        // Counts every event delivered to any object; the dispatcher's own
        // answer leaves out posted events on some platforms.
        struct Delivered : QObject {
            Delivered() { QCoreApplication::instance()->installEventFilter(this); }
            ~Delivered() override { QCoreApplication::instance()->removeEventFilter(this); }
            bool eventFilter(QObject*, QEvent*) override
            {
                ++count;
                return false;
            }
            int count = 0;
        } delivered;
        for (int round = 0; round < kRounds; ++round) {
            delivered.count = 0;
            const bool handled = QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents);
            if (!handled && delivered.count == 0)
                return;
        }
        FAIL() << "events still queued after " << kRounds << " rounds";
    }

    QTemporaryDir dir;
    sim::VirtualClock clock;
    std::shared_ptr<sim::VirtualWaiter> waiter = std::make_shared<sim::VirtualWaiter>(clock);
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    // No test reaches real devices; the window's ports die before the backend.
    std::shared_ptr<sim::SimBackend> backend = std::make_shared<sim::SimBackend>(clock);
    std::unique_ptr<TfrmInterface> window;
};
