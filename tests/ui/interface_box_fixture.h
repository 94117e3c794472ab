#pragma once

// A main window with the shipped "lang.ini", a "config.dat" that offers the
// interface box's five modes and the channel colour and rotation, and a
// simulated interface box plugged in instead of a speed controller; driven
// as a user drives it.
#include "device_round_trip_fixture.h"
#include "link/device_link.h"
#include "link/ui/interface_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>

// Base64 of {"Data": [...]} with every switch "on", made at test time.
inline QByteArray ConfigAllOn()
{
    QByteArray json = "{\"Data\": [";
    for (int k = 0; k < esc::kMenuSwitchCount; ++k)
        json += QByteArray(k ? ", " : "") + "{\"on-off\": \"on\"}";
    return (json + "]}").toBase64();
}

inline const char* ModeItem(int mode)
{
    static const char* const kItems[] = {Names::RELAYBOX1, Names::RELAYBOX2, Names::RELAYBOX3, Names::RELAYBOX4,
                                         Names::RELAYBOX5};
    return kItems[mode - 1];
}

class InterfaceBoxTest : public SampleDeviceTest {
protected:
    static constexpr const char* kBoxPath = "/dev/hidraw1";

    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        WriteFile(QStringLiteral("config.dat"), ConfigAllOn());
    }

    // The box with the given USB record, then the window, activated.
    sim::SimInterfaceBox& AddBox(HidDeviceRecord usb = sim::DefaultBoxUsb(kBoxPath))
    {
        box = &backend->Add(std::make_shared<sim::SimInterfaceBox>(sim::DefaultBoxIdentity(), usb));
        return *box;
    }
    // A settings device on a channel, with its own stored modes.
    sim::SimSpeedController& AddController(int channel)
    {
        sim::SimSpeedController& esc = box->AddController(channel, sim::Framing::Link, {"V1.20", "KES-80HV", "Velmor ESC"});
        esc.SetBlankModes(2);
        return esc;
    }
    // The window, activated and switched to a language (English unless
    // said), as the user would.
    TfrmInterface& Start(const char* language = Names::English1)
    {
        TfrmInterface& w = MakeWindow();
        w.FormActivate();
        EXPECT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(language))));
        return w;
    }

    ::testing::AssertionResult ChooseMode(int mode) const
    {
        return user::Choose(window->MenuItem(QString::fromLatin1(ModeItem(mode))));
    }
    // The next ticks identify whatever the window addresses now.
    void IdentifyAgain()
    {
        ASSERT_FALSE(window->State().FConnected && !window->FDeviceTypeChanged) << "nothing asks for a new identification";
        Tick();
        ASSERT_TRUE(window->State().FConnected) << backend->GetTranscript().Text();
    }
    ::testing::AssertionResult ShowEntry(SideBarEntry entry) const { return user::Click(window->ListBoxItem(Number(entry))); }
    ::testing::AssertionResult PressControl(const QString& name) const
    {
        return user::Press(window->Control<QAbstractButton>(name));
    }
    QCheckBox* ChannelCheck(int channel) const
    {
        return window->Control<QCheckBox>(QStringLiteral("cbChannel%1").arg(channel));
    }
    std::vector<int> CheckedChannels() const
    {
        std::vector<int> checked;
        for (int channel = 1; channel <= 8; ++channel)
            if (ChannelCheck(channel)->isChecked())
                checked.push_back(channel);
        return checked;
    }
    // The mode chosen and the box identified in it; the page of its channels
    // shown (modes 2 to 4: the channel firmware page, mode 5: the channel page).
    void BoxInMode(int mode)
    {
        ASSERT_TRUE(ChooseMode(mode));
        IdentifyAgain();
        ASSERT_EQ(window->State().FController, "QX_RELAYBOX");
        if (mode >= 2 && mode <= 4) {
            ASSERT_TRUE(ShowEntry(SideBarEntry::Device));
        } else if (mode == 5) {
            ASSERT_TRUE(ShowEntry(SideBarEntry::Channel));
        }
    }
    // A whole scan: started, one presence poll, stopped.
    void Scan()
    {
        ASSERT_TRUE(Press(Names::btnScan));
        Tick();
        ASSERT_TRUE(Press(Names::btnScan));
    }
    QString Memo(const char* name) const { return window->Control<QPlainTextEdit>(QString::fromLatin1(name))->toPlainText(); }
    QString FirstLine(const char* memo) const { return Memo(memo).section(QLatin1Char('\n'), 0, 0); }
    // The English summary of the channel firmware loop as a user reads it
    // with the shipped texts: no blank between a count and "channels".
    static QString LoopSummary(int ok, int failed)
    {
        return QStringLiteral("Firmware updated: %1channels, Firmware update failed: %2channels").arg(ok).arg(failed);
    }
    // The frames the window sent since the transcript entry `from`.
    std::vector<sim::Bytes> SentSince(std::size_t from) const
    {
        std::vector<sim::Bytes> sent;
        const auto& entries = backend->GetTranscript().Entries();
        for (std::size_t i = from; i < entries.size(); ++i)
            if (entries[i].direction == sim::Direction::ToDevice)
                sent.push_back(entries[i].frame);
        return sent;
    }
    std::size_t Mark() const { return backend->GetTranscript().Entries().size(); }
    bool NoFlagStuck() const
    {
        const AppState& s = window->State();
        return !s.FBusy && !s.FPolling && !s.FChannelScan && !window->Link().InConversation();
    }

    bool Checked(const char* name) const { return window->Control<QAbstractButton>(QString::fromLatin1(name))->isChecked(); }
    // What the channel page shows of the channel, and what a write would
    // send back.
    struct Page {
        bool red, green, blue, cw, ccw, writable;
        std::array<uint8_t, 4> regs;
        bool operator==(const Page&) const = default;
    };
    Page Shown() const
    {
        return {Checked(Names::cbRed), Checked(Names::cbGreen), Checked(Names::cbBlue), Checked(Names::rbCW),
                Checked(Names::rbCCW), window->Control<QWidget>(Names::btnWrite)->isEnabled(),
                window->Box().ChannelRegs()};
    }

    sim::SimInterfaceBox* box = nullptr;
};

// One call of the channel upgrade, as the loop made it.
struct ChannelUpgrade {
    QString caption;
    int boxChannel; // the channel the box had selected
    uint8_t head;   // where the window talked
    bool busy;
    bool timerRuns;
};

class ChannelLoopTest : public InterfaceBoxTest {
protected:
    // Controllers on channels 2, 4 and 7, found by a scan; the firmware list
    // holds one version (as the catalogue would list it).
    void ThreeChannels(int mode, const char* language = Names::English1)
    {
        AddBox();
        for (int channel : {2, 4, 7})
            AddController(channel);
        TfrmInterface& w = Start(language);
        w.Control<QComboBox>(Names::scbFirmware)->addItem(QStringLiteral("V1.30"));
        w.Box().SetChannelFirmwareUpgrade([this, &w](const QString& caption) {
            calls.push_back({caption, box->SelectedChannel(), w.State().FFrameHead, w.State().FBusy, w.Timer1().isActive()});
            if (duringUpgrade)
                duringUpgrade();
            return caption != QLatin1String("Channel 4");
        });
        BoxInMode(mode);
        Scan();
        IdentifyAgain();
        ASSERT_EQ(CheckedChannels(), (std::vector<int>{2, 4, 7}));
    }
    std::vector<ChannelUpgrade> calls;
    std::function<void()> duringUpgrade; // runs inside each upgrade
};
