// The help pages that F1 opens describe the window as it ships: every
// control a page names is one a user sees in the page's language, under the
// name the window gives it.
#include "shell_fixture.h"
#include "support/shipped_data.h"
#include "text_fit.h"
#include "user_actions.h"

#include "core/control_names.h"
#include "widgets/shell_widgets.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <functional>
#include <map>
#include <set>

namespace {

class HelpPagesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("lang.ini")), dir.filePath(QStringLiteral("lang.ini"))));
    }

    // The names a user sees on the window as it stands: the texts of the
    // shown labels, buttons and group boxes, and the captions of the menus
    // and items a user can open, as they are drawn (no access-key marks).
    void CollectShown(std::set<QString>& names) const
    {
        // A Chinese caption carries its access key in brackets ("文件(&F)"),
        // which a text naming the menu leaves out.
        static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
        const auto add = [&names](const QString& text) {
            for (const QString& caption : {text, QString(text).remove(accessKey)})
                if (const QString name = textfit::ShownText(caption).trimmed(); !name.isEmpty())
                    names.insert(name);
        };
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(window.get()))
                continue;
            if (const auto* label = qobject_cast<const QLabel*>(control))
                add(label->text());
            else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
                add(button->text());
            else if (const auto* group = qobject_cast<const QGroupBox*>(control))
                add(group->title());
        }
        std::function<void(const QAction*)> menu = [&](const QAction* item) {
            if (!item->isVisible())
                return;
            add(item->text());
            if (item->menu())
                for (const QAction* inner : item->menu()->actions())
                    menu(inner);
        };
        for (const QAction* item : window->menuBar()->actions())
            menu(item);
    }

    // What a user sees walking the window in the current language: the
    // first screen, the connect button in both its states, and every
    // side-bar page of every sample model and of the chosen device items.
    void Walk(const std::vector<const char*>& devices, std::set<QString>& names)
    {
        CollectShown(names);
        auto* connect = window->Control<QPushButton>(QString::fromLatin1(Names::btnConnect));
        ASSERT_TRUE(user::Press(connect));
        CollectShown(names);
        ASSERT_TRUE(user::Press(connect));
        const auto pages = [&] {
            auto* offered = window->findChild<SideBarList*>(QStringLiteral("ListBox1"));
            for (int i = 0; i < offered->Count(); ++i) {
                ASSERT_TRUE(user::Click(offered->ItemAt(i)));
                CollectShown(names);
            }
        };
        const QList<QAction*> models = window->Control<QMenu>(QStringLiteral("Version1"))->actions();
        for (qsizetype i = 2; i < models.size(); ++i) {
            if (!models[i]->isVisible())
                continue;
            ASSERT_TRUE(user::Choose(models[i]));
            pages();
        }
        for (const char* device : devices) {
            ASSERT_TRUE(user::Choose(window->MenuItem(QString::fromLatin1(device))));
            pages();
        }
    }

    static QStringList NamesInPage(const QString& file)
    {
        QFile page(ShippedDataPath(QStringLiteral("help/") + file));
        EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << file.toStdString();
        // Names in bold, or in Chinese quotation marks.
        static const QRegularExpression named(QStringLiteral("<b>(.*?)</b>|\u201C(.*?)\u201D"),
                                              QRegularExpression::DotMatchesEverythingOption);
        QStringList names;
        for (auto it = named.globalMatch(QString::fromUtf8(page.readAll())); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString html = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            names << QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
        }
        return names;
    }
};

// The window as it ships, and with the "config.dat" that a page tells the
// user to write to reach the data recorder (the motor checker switched on).
TEST_F(HelpPagesTest, EveryControlAPageNamesIsOneAUserSeesInItsLanguage)
{
    const struct {
        const char* language;
        const char* page;
    } pages[] = {{Names::Chinese1, "help_gb.htm"}, {Names::English1, "help.htm"}};
    std::map<std::string, std::set<QString>> shown;
    for (const bool motorChecker : {false, true}) {
        SCOPED_TRACE(motorChecker ? "motor checker on" : "as shipped");
        if (motorChecker)
            WriteFile(QStringLiteral("config.dat"), kConfigSomeOn);
        TfrmInterface& w = MakeWindow();
        w.show();
        w.FormActivate();
        for (const auto& p : pages) {
            ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(p.language))));
            // The speed controller last, as the window starts.
            std::vector<const char*> devices = {Names::LCDProgramCard1};
            if (motorChecker)
                devices.push_back(Names::MotorChecker1);
            devices.push_back(Names::ESCSpeedController1);
            Walk(devices, shown[p.page]);
        }
        window.reset();
    }
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const QStringList named = NamesInPage(QString::fromLatin1(p.page));
        EXPECT_FALSE(named.isEmpty());
        for (const QString& name : named)
            EXPECT_TRUE(shown[p.page].count(name))
                << "the page names \"" << name.toStdString() << "\", which a user does not see";
    }
}

} // namespace
