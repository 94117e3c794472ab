#pragma once

// A main window with the shipped "lang.ini" and one simulated speed
// controller posing as one of its sample models, driven as a user drives
// it: presses on its buttons, picks in its lists, clicks in its side bar;
// only the device notifier's arrivals and the timer's ticks come from the
// test itself.
#include "widgets/info_dialog.h"
#include "support/shipped_data.h"
#include "widgets/lamp.h"
#include "core/control_names.h"
#include "shell_fixture.h"
#include "sim/sim_rig.h"
#include "support/model_pose.h"
#include "support/sample_catalogue.h"
#include "user_actions.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <cctype>
#include <optional>
#include <ostream>

// Remembers the text of every message dialog, in order.
class MessageDialogs : public FakeDialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        if (auto* info = dynamic_cast<TfrmInfo*>(&dialog))
            infos.push_back(info->Label1()->text());
        return FakeDialogs::ExecModal(dialog);
    }
    std::vector<QString> infos;
};

// A sample model of the shipped "lang.ini" and a device of its identity.
struct SampleModel {
    const char* section;
    sim::Framing framing;
    sim::SimIdentity identity;
    // Its settings are read at identification; the others' only by a factory
    // reset, until which their pages show an empty image.
    bool settingsDevice = true;
};

inline std::ostream& operator<<(std::ostream& out, const SampleModel& m)
{
    return out << m.section << (m.framing == sim::Framing::Link ? " (LINK)" : " (register framing)");
}

// The section name and the framing as a test name.
inline std::string TestName(const SampleModel& m)
{
    std::string name = std::string(m.section) + (m.framing == sim::Framing::Link ? " Link" : " Register");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

inline const std::vector<SampleModel>& ShippedSampleModels()
{
    static const std::vector<SampleModel> models = {
        {"AIRPLANE_V2", sim::Framing::Link, {"V2.10", "SKY-40A", "AIRPLANE_V2"}, false},
        {"CAR_ESC TRELQUIST_456", sim::Framing::Link, {"V3.01", "TRELQUIST_456", "CAR_ESC"}},
        {"Velmor ESC", sim::Framing::Link, {"V1.20", "KES-80HV", "Velmor ESC"}},
        {"AIRPLANE_ESC", sim::Framing::Link, {"V1.02", "SWIFT-60", "AIRPLANE_ESC"}},
        {"BOAT_ESC QX4A-KZ", sim::Framing::Register, {"V1.05", "QX4A-KZ", "BOAT_ESC"}},
        // The car model once more in the register framing, whose written part
        // is the full 688 bytes with the tables.
        {"CAR_ESC TRELQUIST_456", sim::Framing::Register, {"V3.01", "TRELQUIST_456", "CAR_ESC"}},
        // The car's later firmware generations, each with the one table of
        // 128 or 64 bytes the car devices write back besides their curves.
        {"CAR_ESC TRELQUIST_456 V4", sim::Framing::Link, {"V4.00", "TRELQUIST_456", "CAR_ESC"}},
        {"CAR_ESC TRELQUIST_456 V5", sim::Framing::Register, {"V5.00", "TRELQUIST_456", "CAR_ESC"}},
    };
    return models;
}

inline QString ShippedLangIni()
{
    return ShippedDataPath(QStringLiteral("lang.ini"));
}

// A LINK speed controller that, while deaf, never answers a settings read.
class SettingsDeafEsc : public sim::SimSpeedController {
public:
    using SimSpeedController::SimSpeedController;
    bool deaf = true;

protected:
    void HandleLink(const sim::HostFrame& frame) override
    {
        constexpr uint8_t kReadSettings = 9;
        if (!(deaf && frame.Code() == kReadSettings))
            SimSpeedController::HandleLink(frame);
    }
};

class SampleDeviceTest : public ShellTest {
protected:
    static constexpr const char* kPath = "/dev/hidraw3";

    void SetUp() override
    {
        messages = std::make_shared<MessageDialogs>();
        dialogs = messages;
        ASSERT_TRUE(QFile::copy(ShippedLangIni(), dir.filePath(QStringLiteral("lang.ini"))));
        // The model databases that lie beside the program: their catalogue
        // offers the settings buttons.
        ASSERT_TRUE(support::WriteSampleDatabases(dir.path()));
    }
    // A removal reaches the window as the notifier's event would, queued.
    void QueueRemovals()
    {
        backend->SetPlugListener([this](const std::string&, bool arrived) {
            if (!arrived)
                QTimer::singleShot(0, window.get(), [w = window.get()] { w->Discovery().HidCtlDeviceRemove(); });
        });
    }

    // A device of the model's identity and framing, posing as the model.
    template <class Device = sim::SimSpeedController>
    Device& AddPosingDevice(const SampleModel& m)
    {
        auto& device = backend->Add(std::make_shared<Device>(m.framing, m.identity, sim::DefaultEscUsb(kPath)));
        esc = &device;
        pose.emplace(support::LoadModelFromFile(dir.filePath(QStringLiteral("lang.ini")), m.identity), m.framing,
                     m.identity);
        pose->Apply(*esc);
        return device;
    }

    // A press on one of the window's buttons, as a user makes it.
    ::testing::AssertionResult Press(const char* button) const
    {
        return user::Press(window->Control<QPushButton>(QString::fromLatin1(button)));
    }
    // The connection switched off and on again with btnConnect: the next
    // tick identifies the device anew.
    ::testing::AssertionResult Reconnect() const
    {
        ::testing::AssertionResult off = Press(Names::btnConnect);
        return off ? Press(Names::btnConnect) : off;
    }
    // A user's pick of a list entry on a parameter page: first the side-bar
    // entry that shows the list's page, when another page is shown.
    ::testing::AssertionResult ChooseEntry(int item, int entry) const
    {
        return OnItemPage<ListCombo>("cbItem", item, [entry](ListCombo* list) { return user::Choose(list, entry); });
    }
    // The track bar of an item dragged to a value, on its page.
    ::testing::AssertionResult Slide(int item, double value) const
    {
        return OnItemPage<TrackBar>("eItem", item, [value](TrackBar* bar) { return user::Slide(bar, value); });
    }
    // An item's control, acted on once its page is shown.
    template <class Control, class Action>
    ::testing::AssertionResult OnItemPage(const char* prefix, int item, Action act) const
    {
        auto* control = window->Control<Control>(QString::fromLatin1(prefix) + QString::number(item));
        if (!control)
            return ::testing::AssertionFailure() << "item " << item << " has no " << prefix;
        ::testing::AssertionResult shown = ShowPageOf(*control);
        return shown ? act(control) : shown;
    }
    // Whether the side bar leads to the page of an item's controls.
    ::testing::AssertionResult CanShowPageOfItem(int item) const
    {
        QWidget* control = window->Control<ListCombo>(QStringLiteral("cbItem%1").arg(item));
        if (!control)
            control = window->Control<QWidget>(QStringLiteral("eItem%1").arg(item));
        if (!control)
            return ::testing::AssertionFailure() << "item " << item << " has no control";
        ::testing::AssertionResult clicked = ShowPageOf(*control);
        if (clicked && !control->parentWidget()->isVisibleTo(&window->Window()))
            return ::testing::AssertionFailure() << "the side bar shows another page for item " << item;
        return clicked;
    }
    // Clicks the side-bar entry of the parameter page a control sits on,
    // unless that page is shown already.
    ::testing::AssertionResult ShowPageOf(const QWidget& control) const
    {
        for (int number = Number(PageId::FirstParameter); number <= Number(PageId::LastParameter); ++number) {
            QWidget* page = window->Page(number);
            if (!page || !page->isAncestorOf(&control))
                continue;
            return page->isHidden() ? user::Click(window->ListBoxItem(number)) : ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << user::NameOf(control) << " is on no parameter page";
    }

    QString Text(const char* key) const { return window->LangText(QString::fromLatin1(key), QString::fromLatin1(key)); }
    QString LastMessage() const { return messages->infos.empty() ? QString() : messages->infos.back(); }
    bool Shown(const char* key) const
    {
        return std::find(messages->infos.begin(), messages->infos.end(), Text(key)) != messages->infos.end();
    }
    QString Lamp1() const { return window->Control<Lamp>(QStringLiteral("Circle1"))->ColorText(); }
    bool WindowEnabled() const { return window->centralWidget()->isEnabled() && window->menuBar()->isEnabled(); }

    // Nothing of an operation stays behind: no progress window, no
    // blinking lamp.
    void ExpectOperationOver()
    {
        EXPECT_TRUE(!window->ProgressForm() || !window->ProgressForm()->isVisible());
        EXPECT_FALSE(window->Control<Lamp>(QStringLiteral("Circle1"))->IsAnimating());
        EXPECT_FALSE(window->Control<Lamp>(QStringLiteral("Circle2"))->IsAnimating());
    }

    std::shared_ptr<MessageDialogs> messages;
    sim::SimSpeedController* esc = nullptr;
    std::optional<support::ModelPose> pose;
};

class DeviceRoundTripTest : public SampleDeviceTest, public ::testing::WithParamInterface<SampleModel> {};
