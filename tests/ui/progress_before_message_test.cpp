// Every device operation that shows a progress window and then says how it
// went: when its message opens, the progress window is gone, and none comes
// up over the message while it stays open (the window's timer goes on
// ticking under a message, as it does under any modal dialog).
#include "firmware_fixture.h"

#include "core/scoped_flag.h"
#include "sim/sim_lcd_box.h"
#include "widgets/parameter_controls.h"
#include "widgets/progress_dialog.h"

#include <functional>

namespace {

// Counts the progress windows that show while it lives.
class ProgressShows : public QObject {
public:
    ProgressShows() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressShows() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TfrmProgress*>(watched))
            ++count;
        return false;
    }
    int count = 0;
};

// Each message as it was shown: its text, whether a progress window was up
// when it opened, and whether one came up while it was open.
struct SeenMessage {
    QString text;
    bool coveredAtOpen = false;
    bool coveredWhileOpen = false;
};

class ProgressWatchingDialogs : public AnsweringDialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        if (window && !open && dynamic_cast<TfrmInfo*>(&dialog)) {
            SeenMessage message;
            message.text = static_cast<TfrmInfo&>(dialog).Label1()->text();
            message.coveredAtOpen = window->ProgressForm() && window->ProgressForm()->isVisible();
            {
                const ScopedFlag inside(open);
                const ProgressShows shows;
                if (window->Timer1().isActive())
                    QMetaObject::invokeMethod(&window->Timer1(), "timeout");
                message.coveredWhileOpen = shows.count > 0;
            }
            seen.push_back(message);
        }
        return AnsweringDialogs::ExecModal(dialog);
    }
    TfrmInterface* window = nullptr;
    bool open = false;
    std::vector<SeenMessage> seen;
};

class ProgressBeforeMessageTest;

struct Operation {
    const char* name;
    // Sets the device up, identifies it and runs the operation as a user does.
    std::function<void(ProgressBeforeMessageTest&)> run;
    const char* outcome; // the key of the message that ends it
};

std::ostream& operator<<(std::ostream& out, const Operation& o) { return out << o.name; }

class ProgressBeforeMessageTest : public FirmwareWindowBase, public ::testing::WithParamInterface<Operation> {
public:
    // What the operations of the table use.
    using FirmwareWindowBase::AddFlashableDevice;
    using FirmwareWindowBase::AddPosingDevice;
    using FirmwareWindowBase::backend;
    using FirmwareWindowBase::Connect;
    using FirmwareWindowBase::esc;
    using FirmwareWindowBase::flashable;
    using FirmwareWindowBase::kPath;
    using FirmwareWindowBase::Press;
    using FirmwareWindowBase::ShowPageOf;
    using FirmwareWindowBase::Shown;
    using FirmwareWindowBase::Upgrade;
    using FirmwareWindowBase::window;

    void SetUp() override
    {
        FirmwareWindowBase::SetUp();
        watching = std::make_shared<ProgressWatchingDialogs>();
        answering = watching;
        messages = watching;
        dialogs = watching;
    }
    TfrmInterface& Open()
    {
        TfrmInterface& w = MakeWindow();
        watching->window = &w;
        return w;
    }
    // The car model, LINK framing.
    const SampleModel& Car() const { return ShippedSampleModels()[1]; }
    // A list item of the model whose device value is set to its entry count
    // in the images `edit` chooses: the pages cannot show it.
    void OutOfRange(const std::function<void(const std::function<void(sim::Bytes&)>&)>& edit)
    {
        std::optional<support::PosedItem> list;
        for (const support::PosedItem& p : pose->Items())
            if (p.entries >= 2 && !p.percent && !list)
                list = p;
        ASSERT_TRUE(list);
        edit([this, &list](sim::Bytes& image) {
            image.at(static_cast<std::size_t>(pose->Layout().valueOffset + list->item)) =
                pose->EntryByte(list->item, list->entries);
        });
    }
    void Identified()
    {
        Open();
        Connect();
    }
    void Flash(const SampleModel& m, const char* entry)
    {
        AddFlashableDevice(m);
        Identified();
        Upgrade(QString::fromLatin1(entry));
    }

    std::shared_ptr<ProgressWatchingDialogs> watching;
};

const Operation kOperations[] = {
    {"IdentificationShowingAValueOutOfRange",
     [](ProgressBeforeMessageTest& t) {
         t.AddPosingDevice(t.Car());
         t.OutOfRange([&t](const auto& put) { t.esc->EditImages([&put](sim::Bytes& image, int) { put(image); }, false); });
         t.Identified();
     },
     "please_upgrade_soft"},
    {"SettingsWrite",
     [](ProgressBeforeMessageTest& t) {
         t.AddPosingDevice(t.Car());
         t.Identified();
         ASSERT_TRUE(t.Press(Names::btnUpdate));
     },
     "setting_succ"},
    {"FactoryResetShowingAValueOutOfRange",
     [](ProgressBeforeMessageTest& t) {
         t.AddPosingDevice(t.Car());
         t.Identified();
         t.OutOfRange([&t](const auto& put) { t.esc->EditImages([&put](sim::Bytes& image, int) { put(image); }, true); });
         ASSERT_TRUE(t.Press(Names::btnDefault));
         EXPECT_TRUE(t.Shown("please_upgrade_soft"));
     },
     "default_succ"},
    {"StoredModeReloadShowingAValueOutOfRange",
     [](ProgressBeforeMessageTest& t) {
         t.AddPosingDevice(t.Car());
         t.OutOfRange([&t](const auto& put) { put(t.esc->MutableStoredMode(1)); });
         t.Identified();
         auto* modes = t.window->Control<ListCombo>(QString::fromLatin1(Names::cbMode));
         ASSERT_NE(modes, nullptr);
         ASSERT_TRUE(t.ShowPageOf(*modes));
         ASSERT_TRUE(user::Choose(modes, 1));
     },
     "please_upgrade_soft"},
    {"UpgradeLink", [](ProgressBeforeMessageTest& t) { t.Flash(t.Car(), "V3.10"); }, "upgrade_succ"},
    {"UpgradeRegister", [](ProgressBeforeMessageTest& t) { t.Flash(ShippedSampleModels()[4], "V1.10"); }, "upgrade_succ"},
    {"UpgradeLcdProgramBox",
     [](ProgressBeforeMessageTest& t) {
         auto& box = t.backend->Add(
             std::make_shared<sim::SimLcdBox>(sim::DefaultLcdBoxIdentity(), sim::DefaultLcdBoxUsb(t.kPath)), false);
         t.flashable = &box;
         t.esc = &box;
         t.Open();
         ASSERT_TRUE(user::Choose(t.window->MenuItem(QString::fromLatin1(Names::LCDProgramCard1))));
         t.backend->Plug(t.kPath);
         t.Connect();
         t.Upgrade(QStringLiteral("V1.20"));
     },
     "upgrade_succ"},
};

TEST_P(ProgressBeforeMessageTest, NoProgressWindowCoversTheMessage)
{
    const Operation& o = GetParam();
    o.run(*this);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(LastMessage(), Text(o.outcome));
    ASSERT_FALSE(watching->seen.empty());
    for (const SeenMessage& m : watching->seen) {
        SCOPED_TRACE(m.text.toStdString());
        EXPECT_FALSE(m.coveredAtOpen);
        EXPECT_FALSE(m.coveredWhileOpen);
    }
    ExpectOperationOver();
}

INSTANTIATE_TEST_SUITE_P(Operations, ProgressBeforeMessageTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
