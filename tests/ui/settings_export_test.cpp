// Export and import through the File menu, on every sample model of the
// shipped "lang.ini" as a device of its identity shows it.
#include "device_round_trip_fixture.h"

#include "core/ini_document.h"
#include "widgets/parameter_controls.h"

#include <QAction>
#include <QLineEdit>
#include <map>

namespace {

// Control -> what it shows: "c3" list entry, "t3" track position, "n3" own
// value, "h3" table text, "eName" the stored mode's name.
using PageValues = std::map<std::string, std::string>;

// The controls whose values differ, for a readable failure.
std::string Differences(const PageValues& a, const PageValues& b)
{
    // Only keys of a appear in the output: one that is missing from b shows "-", and a key present
    // only in b is not reported. Values are cut to 40 characters.
    std::string out;
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end() || other->second != value)
            out += key + ": " + value.substr(0, 40) + " / " + (other == b.end() ? "-" : other->second.substr(0, 40)) + "\n";
    }
    return out;
}

// Fixture that opens the main window on a simulated device and drives export and import through
// the File menu. It reads and changes the pages only through the controls that the window finds by
// name.
class SettingsExportTest : public SampleDeviceTest {
protected:
    // The order matters: the device is added before the window is made, and Connect reads it so
    // the pages are filled from it.
    void Open(const SampleModel& m)
    {
        AddPosingDevice(m);
        MakeWindow();
        Connect();
    }
    // The ASSERT returns from this helper only, so the caller goes on after a disabled item; its
    // failure is still recorded.
    void Trigger(const char* item)
    {
        QAction* action = window->MenuItem(QString::fromLatin1(item));
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // The path is the save dialog's answer, so the export writes to this file in the test
    // directory.
    void Export(const QString& name)
    {
        messages->saveName = dir.filePath(name);
        Trigger("Export1");
    }
    // The path is the open dialog's answer; an empty openName stands for a cancelled dialog.
    void Import(const QString& name)
    {
        messages->openName = dir.filePath(name);
        Trigger("Import1");
    }
    template <typename T>
    T* Item(const char* prefix, int n) const
    {
        return window->Control<T>(QLatin1String(prefix) + QString::number(n));
    }
    // Item numbers in page order: each tab's group is expanded by GroupItems within the model's
    // item count.
    std::vector<int> Walk() const
    {
        const VERSION& model = window->State().FModel;
        std::vector<int> items;
        for (int L = 0; L < model.tabcount; ++L)
            for (int n : GroupItems(model.tabs[static_cast<std::size_t>(L)].group, model.itemcount))
                items.push_back(n);
        return items;
    }
    // Everything an import may change.
    PageValues Values() const
    {
        PageValues v;
        if (auto* name = window->Control<QLineEdit>(QStringLiteral("eName")))
            v["eName"] = name->text().trimmed().toStdString(); // the device pads it with blanks
        for (int n : Walk()) {
            const std::string key = std::to_string(n);
            if (auto* list = Item<ListCombo>("cbItem", n))
                v['c' + key] = std::to_string(list->currentIndex());
            // An item counts as a track bar, a number box or a table in that order, so it records
            // at most one of "t", "n" and "h".
            if (auto* bar = Item<TrackBar>("eItem", n))
                v['t' + key] = std::to_string(bar->Value());
            else if (auto* box = Item<NumberBox>("eItem", n))
                v['n' + key] = std::to_string(box->value());
            else if (auto* table = Item<QLineEdit>("eItem", n); table && IsTableMode(window->State().FModel.items[n].Mode()))
                v['h' + key] = table->text().toStdString();
        }
        return v;
    }
    // A user's change of every control: another entry chosen, the bar and
    // the own value moved, each table edited, another name typed.
    void ChangeEverything()
    {
        if (auto* name = window->Control<QLineEdit>(QStringLiteral("eName")))
            name->setText(QStringLiteral("CHANGED"));
        for (int n : Walk()) {
            if (auto* list = Item<ListCombo>("cbItem", n); list && list->count() > 1) {
                // Moves to the next entry and wraps around: with 3 entries, index 2 becomes 0.
                const int other = (list->currentIndex() + 1) % list->count();
                list->setCurrentIndex(other);
                // Emitted by hand so the change counts as a user's pick, as it would from the
                // mouse.
                emit list->activated(other);
            }
            if (auto* bar = Item<TrackBar>("eItem", n))
                bar->SetValue(bar->Value() == bar->Max() ? bar->Min() : bar->Max());
            else if (auto* box = Item<NumberBox>("eItem", n))
                box->setValue(box->value() == box->maximum() ? box->minimum() : box->maximum());
            else if (auto* table = Item<QLineEdit>("eItem", n); table && table->property("TableBox").toBool())
                table->setText(QString(table->text().size(), u'7'));
        }
    }
};

// One round trip for each shipped sample model.
class SettingsExportRoundTrip : public SettingsExportTest, public ::testing::WithParamInterface<SampleModel> {};

TEST_P(SettingsExportRoundTrip, ExportThenImportRestoresThePages)
{
    Open(GetParam());
    const PageValues exported = Values();
    Export(QStringLiteral("settings.txt"));
    const QByteArray bytes = ReadFile(QStringLiteral("settings.txt"));
    ASSERT_FALSE(bytes.isEmpty());
    // The export starts with no UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // A count of "\n" equal to the count of "\r\n" rules out a bare line feed.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends in CR LF";
    const AppState& s = window->State();
    // The device section is named by controller, hardware and firmware, separated by single
    // blanks.
    const QByteArray header = '[' + QByteArray::fromStdString(s.FController + ' ' + s.FHardware + ' ' + s.FFirmware) + "]\r\n";
    EXPECT_TRUE(bytes.contains(header)) << header.constData();

    ChangeEverything();
    // Without a real change, an import that did nothing would still pass the check below.
    ASSERT_FALSE(Values() == exported) << "the pages changed in between";
    Import(QStringLiteral("settings.txt"));
    EXPECT_TRUE(Values() == exported) << Differences(Values(), exported);
    EXPECT_TRUE(messages->errors.empty());
    EXPECT_TRUE(messages->infos.empty());
    // The simulated device must have seen no faulty exchange during the export and the import.
    EXPECT_TRUE(backend->Clean()) << backend->Problems();
}

// The head of the listing as a user reads it in each language: the English
// labels keep the blank before the device's texts that a "lang.ini" value
// cannot end in, the Chinese ones run on.
TEST_F(SettingsExportTest, TheListingHeadReadsAsTheChosenLanguageWritesIt)
{
    const struct {
        const char* language;
        const char* head;
    } cases[] = {
        {"English1", "------------ESC Info------------\r\n"
                     "Controller: CAR_ESC\r\n"
                     "Hardware version: TRELQUIST_456\r\n"
                     "Firmware version: V3.01\r\n"
                     "\r\n"
                     "------------Setting------------\r\n"},
        {"Chinese1", "------------电调信息------------\r\n"
                     "器件类型：CAR_ESC\r\n"
                     "硬件版本：TRELQUIST_456\r\n"
                     "固件版本：V3.01\r\n"
                     "\r\n"
                     "------------参数设置------------\r\n"},
    };
    // A car controller whose hardware and firmware texts appear in both expected heads.
    Open({"CAR_ESC TRELQUIST_456", sim::Framing::Link, {"V3.01", "TRELQUIST_456", "CAR_ESC"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Switching the language before the export changes the labels the listing is written with.
        ASSERT_TRUE(user::Choose(window->MenuItem(QString::fromLatin1(c.language))));
        Export(QStringLiteral("head.txt"));
        const QByteArray bytes = ReadFile(QStringLiteral("head.txt"));
        EXPECT_TRUE(bytes.startsWith(c.head)) << bytes.left(200).toStdString();
    }
}

// Names each instance after its sample model.
INSTANTIATE_TEST_SUITE_P(ShippedModels, SettingsExportRoundTrip, ::testing::ValuesIn(ShippedSampleModels()),
                         [](const ::testing::TestParamInfo<SampleModel>& info) { return TestName(info.param); });

// Sample models changed so that their first item writes no value: it has
// no row, is a display or is on no page. Their export has no key "1" and
// still imports.
struct FirstItemChange {
    // The shipped sample model that the change is applied to.
    SampleModel model;
    const char* change; // "mode 7", "mode 10" or "no page"
};

// Lets gtest print a parameter as its model followed by the change.
std::ostream& operator<<(std::ostream& out, const FirstItemChange& c) { return out << c.model << ", item 0: " << c.change; }

class SettingsExportFirstItem : public SettingsExportTest, public ::testing::WithParamInterface<FirstItemChange> {
protected:
    // Edits the test directory's "lang.ini" so the model read by Open already carries the change;
    // it must therefore run before Open.
    void ChangeLangIni(const FirstItemChange& c)
    {
        const QString path = dir.filePath(QStringLiteral("lang.ini"));
        IniDocument ini = IniDocument::FromFile(path);
        const QString section = QString::fromLatin1(c.model.section);
        if (QByteArray(c.change) == "no page") {
            // For "no page", every tab's group list loses its "0" entry, which takes item 0 off
            // every page.
            for (int tab = 1; tab <= ini.ReadInteger(section, QStringLiteral("tab"), 0); ++tab) {
                const QString key = QStringLiteral("tab%1_group").arg(tab);
                QStringList entries = ini.ReadString(section, key, QString()).split(u',');
                entries.removeAll(QStringLiteral("0"));
                ini.WriteString(section, key, entries.join(u','));
            }
        } else {
            // Otherwise item1_mode gets the text after "mode ", for example "mode 10" gives "10".
            ini.WriteString(section, QStringLiteral("item1_mode"), QString::fromLatin1(c.change).mid(5));
        }
        ASSERT_TRUE(ini.Save());
    }
};

TEST_P(SettingsExportFirstItem, ExportThenImportRestoresThePages)
{
    ChangeLangIni(GetParam());
    Open(GetParam().model);
    const PageValues exported = Values();
    Export(QStringLiteral("settings.txt"));
    const QByteArray bytes = ReadFile(QStringLiteral("settings.txt"));
    // Looks only from the last section header on, at a line that starts with key "1", the first
    // item's key since keys count from 1.
    ASSERT_FALSE(bytes.mid(bytes.lastIndexOf("\r\n[")).contains("\r\n1=")) << "the first item writes no value";

    ChangeEverything();
    ASSERT_FALSE(Values() == exported) << "the pages changed in between";
    Import(QStringLiteral("settings.txt"));
    EXPECT_TRUE(Values() == exported) << Differences(Values(), exported);
    EXPECT_TRUE(messages->errors.empty());
    // gtest builds the streamed message only on failure, when infos has an entry for front() to
    // return.
    EXPECT_TRUE(messages->infos.empty()) << messages->infos.front().toStdString();
}

// Each change is applied to a different shipped model.
INSTANTIATE_TEST_SUITE_P(ShippedModels, SettingsExportFirstItem,
                         ::testing::Values(FirstItemChange{ShippedSampleModels()[3], "mode 10"},
                                           FirstItemChange{ShippedSampleModels()[1], "mode 7"},
                                           FirstItemChange{ShippedSampleModels()[2], "no page"}),
                         [](const ::testing::TestParamInfo<FirstItemChange>& info) {
                             std::string name = TestName(info.param.model) + "_" + info.param.change;
                             // Parameter names may hold only letters, digits and underscores, so
                             // "mode 10" becomes "mode_10".
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The car model in the LINK framing, with files that are not its export.
class SettingsImportFaults : public SettingsExportTest {
protected:
    // Each test starts from pages that differ from the good export: the export is read, its values
    // are kept, and then every control is changed.
    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        Open(ShippedSampleModels()[1]);
        Export(QStringLiteral("good.txt"));
        good = ReadFile(QStringLiteral("good.txt"));
        exported = Values();
        ChangeEverything();
        changed = Values();
    }
    // The good export with one value replaced.
    QByteArray With(const QByteArray& key, const QByteArray& value) const { return With(good, key, value); }
    // An export with one value of its device section replaced.
    static QByteArray With(QByteArray bytes, const QByteArray& key, const QByteArray& value)
    {
        // The search starts at the last section header, so only the device section's key is found.
        // A missing key fails the expectation and leaves at as -1.
        const qsizetype at = bytes.indexOf("\r\n" + key + '=', bytes.lastIndexOf("\r\n["));
        EXPECT_GE(at, 0) << key.constData();
        // The end of the value's line, searched from past the leading CR LF.
        const qsizetype end = bytes.indexOf("\r\n", at + 2);
        // Keeps "\r\n", the key and "=", which is 3 + key.size() bytes from at, then puts in the
        // new value and the rest from the line's end. With key "12" at 100, bytes up to 104 are
        // kept.
        return bytes.left(at + 3 + key.size()) + value + bytes.mid(end);
    }
    QByteArray good;
    PageValues exported, changed;
};

TEST_F(SettingsImportFaults, FilesOfAnotherDeviceChangeNothing)
{
    const AppState& s = window->State();
    const QByteArray section = QByteArray::fromStdString(s.FController + ' ' + s.FHardware + ' ' + s.FFirmware);
    QByteArray otherFirmware = good;
    // Same controller and hardware but another firmware, so the device section no longer matches.
    otherFirmware.replace('[' + section + ']', "[" + QByteArray::fromStdString(s.FController + ' ' + s.FHardware) + " V9.99]");
    const QByteArray cases[] = {
        otherFirmware,
        good.left(good.lastIndexOf("\r\n[") + 2) + "[" + section + "]\r\n; no key\r\n",
        "no ini text at all",
        "[" + section + "]\r\n1=\xC3\x28\r\n", // not UTF-8
        good + "\xE4\xB8",                    // ends inside a character
    };
    for (const QByteArray& bytes : cases) {
        // Cleared for each case, so each file must give exactly one message.
        messages->infos.clear();
        WriteFile(QStringLiteral("bad.txt"), bytes);
        Import(QStringLiteral("bad.txt"));
        // Compared with the changed pages: a refused file must not bring back any exported value.
        EXPECT_TRUE(Values() == changed) << bytes.left(60).constData() << "\n" << Differences(Values(), changed);
        ASSERT_EQ(messages->infos.size(), 1u) << bytes.left(60).constData();
        EXPECT_EQ(messages->infos[0], Text("importerror"));
    }
    // A file that cannot be read.
    messages->infos.clear();
    Import(QStringLiteral("missing.txt"));
    EXPECT_TRUE(Values() == changed);
    ASSERT_EQ(messages->infos.size(), 1u);
    EXPECT_EQ(messages->infos[0], Text("file_error"));
    // A cancelled dialog neither changes nor says anything.
    messages->infos.clear();
    // An empty answer acts as a cancelled open dialog.
    messages->openName.clear();
    Trigger("Import1");
    EXPECT_TRUE(Values() == changed);
    EXPECT_TRUE(messages->infos.empty());
    EXPECT_TRUE(messages->errors.empty());
}

TEST_F(SettingsImportFaults, ABadValueEndsTheImportWithTheErrorBox)
{
    // The last item of the walk with a list: everything before it is
    // imported, it and what follows are not.
    const std::vector<int> walk = Walk();
    int last = -1;
    for (int n : walk)
        if (Item<ListCombo>("cbItem", n))
            last = n;
    // The item must not be item 0, so at least one item comes before it in the walk.
    ASSERT_GE(last, 1);
    // Keys in the file count from 1, so item last is key last + 1.
    const QByteArray key = QByteArray::number(last + 1);
    const struct {
        QByteArray value;
        const char* error;
    } cases[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"99", "'99' is not a valid entry of item"},
        {"-2", "'-2' is not a valid entry of item"},
    };
    for (const auto& c : cases) {
        // Changed again for each case, so a value the import did take would show up against
        // before.
        ChangeEverything();
        const PageValues before = Values();
        messages->errors.clear();
        WriteFile(QStringLiteral("bad.txt"), With(key, c.value));
        Import(QStringLiteral("bad.txt"));
        ASSERT_EQ(messages->errors.size(), 1u) << c.value.constData();
        EXPECT_TRUE(messages->errors[0].startsWith(QString::fromUtf8(c.error))) << messages->errors[0].toStdString();
        const PageValues now = Values();
        const std::string key = 'c' + std::to_string(last);
        // The bad item keeps the value it had before the import.
        EXPECT_EQ(now.at(key), before.at(key)) << "left as it was";
        if (now.count("eName")) {
            // The name is imported before any item, so it already holds the exported name when the
            // bad value stops the import.
            EXPECT_EQ(now.at("eName"), exported.at("eName")) << "the name came first";
        }
    }
}

TEST_F(SettingsImportFaults, ATableOfAnotherLengthIsRefused)
{
    const VERSION& model = window->State().FModel;
    int table = -1;
    // The last table item in the walk that has a table box.
    for (int n : Walk())
        if (IsTableMode(model.items[n].Mode()) && Item<QLineEdit>("eItem", n))
            table = n;
    if (table < 0)
        GTEST_SKIP() << "no table item in this model";
    // A table key is the item's key followed by 't'; "00FF" is two bytes, a length no table here
    // has.
    WriteFile(QStringLiteral("bad.txt"), With(QByteArray::number(table + 1) + 't', "00FF"));
    Import(QStringLiteral("bad.txt"));
    ASSERT_EQ(messages->errors.size(), 1u);
    EXPECT_TRUE(messages->errors[0].contains(QStringLiteral("is not a valid table for item %1").arg(table + 1)));
    // The refused item takes none of its values, its list included; the
    // items before it take theirs.
    const PageValues now = Values();
    // The refused table keeps its changed contents, and so does its list below.
    EXPECT_EQ(now.at('h' + std::to_string(table)), changed.at('h' + std::to_string(table)));
    if (now.count('c' + std::to_string(table))) {
        EXPECT_EQ(now.at('c' + std::to_string(table)), changed.at('c' + std::to_string(table)));
    }
    const std::vector<int> walk = Walk();
    // Items before the refused one in the walk took their exported entries.
    for (int n : walk) {
        if (n == table)
            break;
        if (now.count('c' + std::to_string(n))) {
            EXPECT_EQ(now.at('c' + std::to_string(n)), exported.at('c' + std::to_string(n))) << "item " << n;
        }
    }
}

TEST_F(SettingsImportFaults, ATableItemChoosingItsCustomEntryOpensNoEditor)
{
    // Every table item of the file chooses its custom entry and brings a
    // table of its own.
    const VERSION& model = window->State().FModel;
    QByteArray file = good;
    std::map<int, QString> tables;
    for (int n : Walk()) {
        auto* list = Item<ListCombo>("cbItem", n);
        auto* table = Item<QLineEdit>("eItem", n);
        // Only table items with a box and a list of at least two entries, so a custom entry exists
        // apart from the first.
        if (!IsTableMode(model.items[n].Mode()) || !list || !table || list->count() < 2)
            continue;
        const QByteArray key = QByteArray::number(n + 1);
        // Same length as the shown table, in "1F" bytes, so the new contents are a valid table
        // that differs from the old one.
        tables[n] = QStringLiteral("1F").repeated(table->text().size() / 2);
        // The entry count, counted from 1, is the number of the last entry, which is taken as the
        // custom one.
        file = With(file, key, QByteArray::number(list->count())); // entries count from 1 in the file
        file = With(file, key + 't', tables[n].toLatin1());
    }
    ASSERT_FALSE(tables.empty()) << "no table item with a custom entry";
    WriteFile(QStringLiteral("custom.txt"), file);
    // Opened dialogs are counted before the import so any new one is caught.
    const std::size_t modalBefore = messages->modal.size();

    Import(QStringLiteral("custom.txt"));

    EXPECT_EQ(messages->modal.size(), modalBefore) << "an editor opened";
    EXPECT_TRUE(messages->errors.empty());
    for (const auto& [n, hex] : tables) {
        SCOPED_TRACE("item " + std::to_string(n));
        auto* list = Item<ListCombo>("cbItem", n);
        auto* table = Item<QLineEdit>("eItem", n);
        // The last entry is chosen and the table shows the file's contents, without an editor
        // dialog.
        EXPECT_EQ(list->currentIndex(), list->count() - 1);
        EXPECT_EQ(table->text(), hex);
        EXPECT_TRUE(table->isEnabled()) << "the editor is ready";
    }
}

} // namespace
