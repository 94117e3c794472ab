// Every text the program shows fits the room it has, in the fonts the
// program ships with: the main window with every page of every sample model
// in both languages, and every dialog it opens (the race sheet, the three
// table editors, the about box, the update dialog, the progress window and
// the message box).
#include "shell_fixture.h"
#include "text_fit.h"
#include "support/shipped_data.h"
#include "user_actions.h"
#include "web_fixture.h"

#include "core/control_names.h"
#include "core/model.h"
#include "firmware/ui/online_update.h"
#include "pages/page_plan.h"
#include "tools/ui/race_sheet.h"
#include "widgets/program_font.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QRegularExpression>
#include <functional>
#include <set>

namespace {

// Shows every dialog the window runs modally, lets the test look at it and
// closes it as Cancel would.
class LookingDialogs : public FakeDialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        FakeDialogs::ExecModal(dialog);
        dialog.show();
        QCoreApplication::processEvents();
        if (look)
            look(dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
    std::function<void(QDialog&)> look;
};

class TextsFitTest : public ShellTest {
protected:
    TextsFitTest()
    {
        dialogs = looking;
        // The program's own fonts, before any widget is made.
        FSavedFont = QApplication::font();
        ApplyProgramFont();
    }
    ~TextsFitTest() override
    {
        window.reset();
        QApplication::setFont(FSavedFont);
    }

    void SetUp() override
    {
        QFile shipped(ShippedDataFolder().filePath(QStringLiteral("lang.ini")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << "the shipped lang.ini";
        // The rig's server in place of the shipped one.
        QString lang = QString::fromUtf8(shipped.readAll());
        lang.replace(QRegularExpression(QStringLiteral("^updateserver=[^\n]*\n"), QRegularExpression::MultilineOption),
                     QString());
        lang.replace(QStringLiteral("[common]\n"), QStringLiteral("[common]\n") + rig.ServerSetting());
        WriteFile(QStringLiteral("lang.ini"), lang.toUtf8());
        // The server offers a newer program, so the update dialog shows
        // all it has: headline, readme and both buttons.
        const auto versions = [this](int code, const char* version) {
            const QByteArray url = rig.server.Url(QStringLiteral("/sw/setup.exe")).toString().toUtf8();
            const QByteArray readme = rig.server.Url(QStringLiteral("/sw/readme.txt")).toString().toUtf8();
            return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<versions><Software><VersionCode>" + QByteArray::number(code)
                + "</VersionCode><Version>" + version + "</Version><ReadmeCn>" + readme + "</ReadmeCn><ReadmeEn>" + readme
                + "</ReadmeEn><Url>" + url + "</Url></Software><Database><VersionCode>1</VersionCode>"
                  "<Version>2026-01-01</Version></Database></versions>";
        };
        WriteFile(QStringLiteral("version_control.xml"), versions(100, "1.0.0"));
        rig.server.Route(QStringLiteral("/software/version_control.xml"), {200, versions(101, "1.0.1")});
        rig.server.Route(QStringLiteral("/sw/readme.txt"), {200, "What is new."});
        rig.server.Route(QStringLiteral("/sw/setup.exe"), {200, QByteArray(100, 'S')});
    }

    // Opens the window with the update server of the rig.
    TfrmInterface& Open()
    {
        window = std::make_unique<TfrmInterface>(rig.Options(dir.path(), waiter, dialogs, backend));
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }

    // Remembers every cut text of `root`, with where the walk was. With
    // ESC_SCREENSHOT_DIR set, a picture of each place is kept there.
    void Look(QWidget& root, const std::string& where)
    {
        QCoreApplication::processEvents();
        if (const QString shots = qEnvironmentVariable("ESC_SCREENSHOT_DIR"); !shots.isEmpty()) {
            QString name = QString::fromStdString(where);
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            root.grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
        }
        for (const std::string& text : textfit::CutTexts(root))
            if (FSeen.insert(text).second)
                FCut.push_back(where + ": " + text);
    }

    std::string Report() const
    {
        std::string all;
        for (const std::string& line : FCut)
            all += "\n  " + line;
        return all;
    }

    std::shared_ptr<LookingDialogs> looking = std::make_shared<LookingDialogs>();
    WebRig rig{clock};
    std::vector<std::string> FCut;
    std::set<std::string> FSeen;

private:
    QFont FSavedFont;
};

// The models of the supported-versions menu.
std::vector<QAction*> ModelEntries(TfrmInterface& w)
{
    std::vector<QAction*> entries;
    const QList<QAction*> all = w.Control<QMenu>(QStringLiteral("Version1"))->actions();
    for (qsizetype i = 2; i < all.size(); ++i)
        if (all[i]->isVisible())
            entries.push_back(all[i]);
    return entries;
}

TEST_F(TextsFitTest, TheProgramsFontsAreTheOnesItShipsWith)
{
    // Without them the texts would be measured, and shown, in another font.
    const QFont font = ProgramFont();
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(kLatinFamily)) << "fonts-liberation2";
    EXPECT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(kChineseFamily))) << "fonts-wqy-microhei";
    EXPECT_EQ(QApplication::font(), font);
}

TEST_F(TextsFitTest, NoTextIsCutInAnyWindowOrDialog)
{
    TfrmInterface& w = Open();
    ShowHelpMenu(w);
    for (const char* language : {"Chinese1", "English1"}) {
        const std::string lang = language;
        ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(language))));

        // The pages no model offers in demo mode: the start, device, recorder,
        // speed calculator, box upgrade and channel pages, shown as the side
        // bar shows them.
        for (int number : {1, 8, 9, 10, 12, 13}) {
            for (int page = 1; page <= 13; ++page)
                w.Page(page)->setVisible(page == number);
            Look(w, lang + " page " + std::to_string(number));
        }

        for (QAction* model : ModelEntries(w)) {
            const std::string where = lang + " " + model->property("Hint").toString().toStdString();
            ASSERT_TRUE(user::Choose(model));
            auto* offered = w.findChild<SideBarList*>(QStringLiteral("ListBox1"));
            for (int i = 0; i < offered->Count(); ++i) {
                SideBarItem* entry = offered->ItemAt(i);
                ASSERT_TRUE(user::Click(entry));
                Look(w, where + " " + entry->objectName().toStdString());

                // The editors of the tables on this page, each opened as
                // the user does: the custom entry of its list.
                const VERSION& m = w.State().FModel;
                for (int item = 0; item < m.itemcount; ++item) {
                    if (!IsTableMode(m.items[static_cast<std::size_t>(item)].Mode()))
                        continue;
                    auto* list = w.Control<QComboBox>(QStringLiteral("cbItem%1").arg(item));
                    if (!list || !list->isVisible())
                        continue;
                    looking->look = [&](QDialog& editor) {
                        Look(editor, where + " editor of item " + std::to_string(item));
                    };
                    ASSERT_TRUE(user::Choose(list, list->count() - 1));
                    looking->look = nullptr;
                    ASSERT_TRUE(user::Choose(list, 0));
                }
            }
        }

        looking->look = [&](QDialog& dialog) { Look(dialog, lang + " race sheet"); };
        EXPECT_FALSE(RunRaceSheet(w, dir.filePath(QStringLiteral("Heat 3.pdf"))));

        looking->look = [&](QDialog& dialog) { Look(dialog, lang + " about box"); };
        ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("About1"))));

        looking->look = [&](QDialog& dialog) { Look(dialog, lang + " update dialog"); };
        ASSERT_TRUE(user::Choose(w.MenuItem(QStringLiteral("Update1"))));

        looking->look = [&](QDialog& dialog) { Look(dialog, lang + " message box"); };
        w.ShowInfo(w.LangText(QStringLiteral("please_upgrade_soft"), QString()), 1);

        looking->look = nullptr;
        TfrmProgress* progress = w.ShowProgress(w.LangText(QStringLiteral("Process"), QString()), 100);
        Look(*progress, lang + " progress window");
        w.CloseProgress();
    }
    EXPECT_TRUE(dialogs->errors.empty()) << dialogs->errors.front().toStdString();
    EXPECT_TRUE(FCut.empty()) << FCut.size() << " texts are cut:" << Report();
}

} // namespace
