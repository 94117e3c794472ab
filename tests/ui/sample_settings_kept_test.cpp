// Every control a user can change on the pages of a sample model keeps what
// the user set: after "Write ESC" and a new connection the page shows it
// again, and a factory reset shows the device's own values in its place.
#include "device_round_trip_fixture.h"
#include "table_editor_actions.h"

#include "core/utils.h"
#include "pages/page_plan.h"
#include "widgets/parameter_controls.h"

#include <QLineEdit>
#include <tuple>

namespace {

// The message dialogs remembered, the table editors run by a script.
class UserDialogs : public MessageDialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        if (dynamic_cast<TfrmInfo*>(&dialog) || !editor)
            return MessageDialogs::ExecModal(dialog);
        modal.push_back(&dialog);
        dialog.show();
        dialog.setResult(0);
        editor(dialog);
        dialog.hide();
        return dialog.result();
    }
    std::function<void(QDialog&)> editor = TryToChange;
};

// How the device is connected again after the write.
enum class Reconnection { ConnectButton, Replug };

// One change a user made, and what the control then shows.
struct Change {
    enum Kind { List, OwnValue, Track, Table, Mode, Name } kind;
    int item = -1;    // -1 for the stored mode and its name
    int entry = -1;   // List, OwnValue and Table: the entry chosen; Mode: the mode
    double value = 0; // OwnValue and Track
    QString text;     // Table: the table as hex text; Name: the name
};

std::string Describe(const Change& c)
{
    static const char* const kKinds[] = {"list", "own value", "track bar", "table", "stored mode", "mode name"};
    return std::string(kKinds[c.kind]) + (c.item >= 0 ? " of item " + std::to_string(c.item) : std::string());
}

class KeptSettingsTest : public SampleDeviceTest,
                         public ::testing::WithParamInterface<std::tuple<SampleModel, Reconnection>> {
protected:
    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        user = std::make_shared<UserDialogs>();
        messages = user;
        dialogs = user;
    }

    template <class Control>
    Control* Item(const char* prefix, int item) const
    {
        return window->Control<Control>(QString::fromLatin1(prefix) + QString::number(item));
    }

    // The stored mode and its name changed first (choosing a mode reads it
    // from the device), then every item control on a page the user reaches.
    std::vector<Change> ChangeEveryControl()
    {
        std::vector<Change> changes;
        if (auto* modes = window->Control<ListCombo>(QString::fromLatin1(Names::cbMode)); modes && modes->count() > 1) {
            const int mode = (modes->currentIndex() + 1) % modes->count();
            EXPECT_TRUE(ShowPageOf(*modes) && user::Choose(modes, mode)) << "stored mode";
            changes.push_back({Change::Mode, -1, mode, 0, {}});
        }
        if (auto* name = window->Control<QLineEdit>(QStringLiteral("eName"))) {
            const QString typed = QStringLiteral("Lake %1").arg(changes.size());
            EXPECT_TRUE(ShowPageOf(*name) && user::Type(name, typed)) << "mode name";
            changes.push_back({Change::Name, -1, -1, 0, typed});
        }
        const VERSION& model = window->State().FModel;
        for (int item = 0; item < model.itemcount; ++item) {
            SCOPED_TRACE("item " + std::to_string(item));
            if (!CanShowPageOfItem(item))
                continue;
            const ItemMode mode = model.items[static_cast<std::size_t>(item)].Mode();
            if (mode == ItemMode::Track || mode == ItemMode::TrackAlternate) {
                const TrackBar* bar = Item<TrackBar>("eItem", item);
                if (bar->Max() <= bar->Min())
                    continue;
                const double value = bar->Value() != bar->Max() ? bar->Max() : bar->Min();
                EXPECT_TRUE(Slide(item, value));
                changes.push_back({Change::Track, item, -1, value, {}});
                continue;
            }
            ListCombo* list = Item<ListCombo>("cbItem", item);
            if (!list || list->count() < 2)
                continue;
            const int last = list->count() - 1;
            if (IsTableMode(mode)) {
                const QString before = Item<QLineEdit>("eItem", item)->text();
                EXPECT_TRUE(ChooseEntry(item, last)) << "the editor opens";
                const QString edited = Item<QLineEdit>("eItem", item)->text();
                EXPECT_NE(edited, before) << "the editor changed no point";
                changes.push_back({Change::Table, item, last, 0, edited});
            } else if (mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths) {
                EXPECT_TRUE(ChooseEntry(item, last));
                auto* box = Item<NumberBox>("eItem", item);
                const double value = box->value() != box->minimum() ? box->minimum() : box->maximum();
                EXPECT_TRUE(OnItemPage<NumberBox>("eItem", item, [value](NumberBox* b) { return user::Enter(b, value); }));
                changes.push_back({Change::OwnValue, item, last, value, {}});
            } else {
                const int entry = (list->currentIndex() + 1) % list->count();
                EXPECT_TRUE(ChooseEntry(item, entry));
                changes.push_back({Change::List, item, entry, 0, {}});
            }
        }
        return changes;
    }

    // What the page shows for a change, as text for the message.
    std::string Showing(const Change& c) const
    {
        switch (c.kind) {
        case Change::Mode: return std::to_string(window->Control<QComboBox>(QString::fromLatin1(Names::cbMode))->currentIndex());
        case Change::Name: return window->Control<QLineEdit>(QStringLiteral("eName"))->text().toStdString();
        case Change::Track: return std::to_string(Item<TrackBar>("eItem", c.item)->Value());
        case Change::List: return std::to_string(Item<QComboBox>("cbItem", c.item)->currentIndex());
        case Change::OwnValue:
            return std::to_string(Item<QComboBox>("cbItem", c.item)->currentIndex()) + ", " +
                std::to_string(Item<NumberBox>("eItem", c.item)->value());
        case Change::Table:
            return std::to_string(Item<QComboBox>("cbItem", c.item)->currentIndex()) + ", " +
                Item<QLineEdit>("eItem", c.item)->text().left(16).toStdString() + "...";
        }
        return {};
    }

    // Whether the page shows what the change set.
    bool Shows(const Change& c) const
    {
        switch (c.kind) {
        case Change::Mode: return window->Control<QComboBox>(QString::fromLatin1(Names::cbMode))->currentIndex() == c.entry;
        case Change::Name: return window->Control<QLineEdit>(QStringLiteral("eName"))->text().trimmed() == c.text;
        case Change::Track: return Item<TrackBar>("eItem", c.item)->Value() == c.value;
        case Change::List: return Item<QComboBox>("cbItem", c.item)->currentIndex() == c.entry;
        case Change::OwnValue:
            return Item<QComboBox>("cbItem", c.item)->currentIndex() == c.entry &&
                std::abs(Item<NumberBox>("eItem", c.item)->value() - c.value) < 1e-9;
        case Change::Table:
            return Item<QComboBox>("cbItem", c.item)->currentIndex() == c.entry &&
                Item<QLineEdit>("eItem", c.item)->text() == c.text;
        }
        return false;
    }

    // The change as the device keeps it, where the device has no place for
    // it: the device's own settings of the item or stored mode.
    void ExpectShowsDevice(const Change& c, const sim::Bytes& image) const
    {
        SCOPED_TRACE(Describe(c));
        const int so = pose->Layout().writeOffset;
        if (c.kind == Change::Mode) {
            EXPECT_EQ(window->Control<QComboBox>(QString::fromLatin1(Names::cbMode))->currentIndex(), image.at(so));
            return;
        }
        if (c.kind == Change::Name) {
            const QString name = QString::fromLatin1(reinterpret_cast<const char*>(&image.at(so + 1)), 15);
            EXPECT_EQ(window->Control<QLineEdit>(QStringLiteral("eName"))->text().trimmed(), name.trimmed());
            return;
        }
        // The device's factory images are the stored ones it started with.
        const std::optional<support::PosedItem> p = pose->Item(c.item);
        ASSERT_TRUE(p);
        switch (c.kind) {
        case Change::Track:
            ASSERT_TRUE(p->track) << "the device keeps no value for the track bar";
            EXPECT_EQ(Item<TrackBar>("eItem", c.item)->Value(), *p->track);
            break;
        case Change::List:
            EXPECT_EQ(Item<QComboBox>("cbItem", c.item)->currentIndex(), p->selectedEntry);
            break;
        case Change::OwnValue:
            EXPECT_EQ(Item<QComboBox>("cbItem", c.item)->currentIndex(), p->selectedEntry);
            ASSERT_TRUE(p->customValue) << "the device keeps no own value";
            EXPECT_DOUBLE_EQ(Item<NumberBox>("eItem", c.item)->value(),
                             p->mode == 2 ? *p->customValue / 10.0 : *p->customValue);
            break;
        case Change::Table:
            EXPECT_EQ(Item<QComboBox>("cbItem", c.item)->currentIndex(), p->selectedEntry);
            ASSERT_GE(p->tableOffset, 0) << "the device keeps no table";
            EXPECT_EQ(Item<QLineEdit>("eItem", c.item)->text().toStdString(), BytesToHex(pose->Table(*p)));
            break;
        default:
            break;
        }
    }

    // Connected again as the test's parameter says: the connection switched
    // off and on, or the device pulled out and plugged in again.
    void ConnectAgain(Reconnection how)
    {
        if (how == Reconnection::ConnectButton) {
            ASSERT_TRUE(Reconnect());
        } else {
            backend->Unplug(kPath);
            window->Discovery().HidCtlDeviceRemove();
            ASSERT_FALSE(window->State().FConnected);
            backend->Plug(kPath);
            window->Discovery().HidCtlDeviceArrival();
        }
        Identify();
    }

    std::shared_ptr<UserDialogs> user;
};

TEST_P(KeptSettingsTest, EveryControlShowsWhatWasWrittenAndTheFactoryResetShowsTheDevice)
{
    const auto& [m, reconnection] = GetParam();
    AddPosingDevice(m);
    MakeWindow();
    Connect();
    if (!m.settingsDevice) {
        // Settings not read at identification: writing is offered once the
        // connection is switched off and on.
        ASSERT_TRUE(Reconnect());
        Identify();
    }

    const std::vector<Change> changes = ChangeEveryControl();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(changes.empty());
    ASSERT_TRUE(Press(Names::btnUpdate));
    ASSERT_EQ(LastMessage(), Text("setting_succ"));

    ConnectAgain(reconnection);
    ASSERT_FALSE(Shown("please_upgrade_soft"));
    const int mode = esc->ActiveMode();
    if (m.settingsDevice) {
        for (const Change& c : changes)
            EXPECT_TRUE(Shows(c)) << Describe(c) << " shows " << Showing(c);
    } else {
        // Read only by a factory reset: what the device now holds.
        for (const Change& c : changes) {
            ASSERT_EQ(c.kind, Change::List) << Describe(c);
            EXPECT_EQ(esc->StoredMode(mode).at(static_cast<std::size_t>(pose->Layout().valueOffset + c.item)),
                      pose->EntryByte(c.item, c.entry))
                << Describe(c);
        }
        // A device new to the window offers the reset once the connection is
        // switched off and on.
        if (!user::Reachable(window->Control<QPushButton>(Names::btnDefault))) {
            ASSERT_TRUE(Reconnect());
            Identify();
        }
    }

    ASSERT_TRUE(Press(Names::btnDefault));
    ASSERT_EQ(LastMessage(), Text("default_succ"));
    const int reset = esc->LastReadMode();
    ASSERT_EQ(sim::Hex(esc->StoredMode(reset)), sim::Hex(esc->FactoryMode(reset)));
    for (const Change& c : changes)
        ExpectShowsDevice(c, esc->StoredMode(reset));
    EXPECT_FALSE(Shown("please_upgrade_soft"));
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

INSTANTIATE_TEST_SUITE_P(
    ShippedModels, KeptSettingsTest,
    ::testing::Combine(::testing::ValuesIn(ShippedSampleModels()),
                       ::testing::Values(Reconnection::ConnectButton, Reconnection::Replug)),
    [](const ::testing::TestParamInfo<std::tuple<SampleModel, Reconnection>>& info) {
        return TestName(std::get<0>(info.param)) +
            (std::get<1>(info.param) == Reconnection::ConnectButton ? "_ConnectButton" : "_Replug");
    });

} // namespace
