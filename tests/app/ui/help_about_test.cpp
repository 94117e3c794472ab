// The help page, the about box and the release history, from the Help menu.
#include "app/ui/tfrm_about.h"
#include "core/control_names.h"
#include "ui/web_fixture.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

using support::HttpRoute;

// Fixture over the web shell. Opened hands back the fixture opener's record of the addresses the
// window asked to open, and Local turns a path under the test directory into the file address a
// local page must equal.
class HelpAboutTest : public WebShellTest {
protected:
    // Returns a reference, so the tests clear the record in place before each choice they want to
    // count.
    std::vector<QUrl>& Opened() { return web.opener->opened; }
    QUrl Local(const char* path) const { return QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(path))); }
};

// For each language value, the first Help choice finds no page on disk and must open nothing. Once
// the page is written, the same choice opens exactly that file: lang=0 leads to help/help.htm and
// lang=1 to help/help_gb.htm.
TEST_F(HelpAboutTest, HelpOpensThePageOfTheChosenLanguageWhenItIsThere)
{
    struct Case {
        const char* language;
        const char* page;
    };
    for (const Case& c : {Case{"lang=0\n", "help/help.htm"}, Case{"lang=1\n", "help/help_gb.htm"}}) {
        OpenWindow(QString::fromLatin1(c.language));
        // Cleared after OpenWindow so that only what the Help choice opens is counted.
        Opened().clear();
        ASSERT_TRUE(Choose(Names::Help2));
        EXPECT_TRUE(Opened().empty()) << c.page << ": a missing page opens nothing";
        // mkpath also returns true when the folder already exists, as it does in the second case.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("help")));
        WriteFile(QString::fromLatin1(c.page), "<p>help</p>");
        ASSERT_TRUE(Choose(Names::Help2));
        ASSERT_EQ(Opened().size(), 1u) << c.page;
        EXPECT_EQ(Opened()[0], Local(c.page));
        QFile::remove(dir.filePath(QString::fromLatin1(c.page)));
    }
}

// The window carries the help item with its F1 shortcut, so the key works
// while the Help menu is hidden, as it is in the delivered configuration.
TEST_F(HelpAboutTest, F1StaysOnTheWindowWithTheMenuHidden)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("help")));
    WriteFile(QStringLiteral("help/help.htm"), "<p>help</p>");
    TfrmInterface& w = OpenWindow();
    // Only the menu's entry in the bar is hidden, not the help action, which the next lines check.
    w.Control<QMenu>(QStringLiteral("Help1"))->menuAction()->setVisible(false);
    QAction* help = w.MenuItem(QString::fromLatin1(Names::Help2));
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(w.actions().contains(help)) << "the window itself carries the shortcut";
    // trigger() fires the action as the key would, and the page written above must open once.
    help->trigger();
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], Local("help/help.htm"));
}

// Four cases. Two take the texts from the file, one per language, and the first of them also shows
// that a chs title is ignored under lang=0. The other two use an otherwise empty file per
// language, which gives only the default title and leaves the label and the credits button empty.
TEST_F(HelpAboutTest, TheAboutBoxTakesItsTextsFromTheLanguageFile)
{
    struct Case {
        const char* common;
        const char* title;
        const char* text2;
        const char* credits;
    };
    const Case cases[] = {
        {"lang=0\nengAbout_title=About it\nengAbout_label2=Our program\nengAbout_btncredits=Credits\n"
         "chsAbout_title=x\n",
         "About it", "Our program", "Credits"},
        {"lang=1\nchsAbout_title=关于它\nchsAbout_label2=我们的程序\nchsAbout_btncredits=致谢\n", "关于它", "我们的程序",
         "致谢"},
        {"lang=0\n", "About", "", ""},
        {"lang=1\n", "关于", "", ""},
    };
    for (const Case& c : cases) {
        OpenWindow(QString::fromUtf8(c.common));
        QString title, text2, credits, close;
        // The dialog is read inside the modal hook while it is shown, and the captured values are
        // checked after Choose returns.
        scripted->onModal = [&](QDialog& shown) {
            auto& about = dynamic_cast<TfrmAbout&>(shown);
            title = about.windowTitle();
            text2 = about.Text2()->text();
            credits = about.Button1()->text();
            close = about.Button2()->text();
            // The credits list starts empty, and the box has the same fixed size in every case.
            EXPECT_TRUE(about.textList()->text().isEmpty());
            EXPECT_EQ(about.size(), QSize(318, 457));
        };
        ASSERT_TRUE(Choose(Names::About1));
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.common;
        EXPECT_EQ(text2, QString::fromUtf8(c.text2)) << c.common;
        EXPECT_EQ(credits, QString::fromUtf8(c.credits)) << c.common;
        // No case sets a close-button key, so the second button stays without text.
        EXPECT_TRUE(close.isEmpty()) << c.common;
    }
}

TEST_F(HelpAboutTest, CreditsFadeInAndScrollRoundAndOnlyHttpTextsOpen)
{
    OpenWindow(QStringLiteral("lang=0\nengAbout_btncredits=Credits\nengAbout_btnok=Close\n"));
    struct Link {
        const char* text;
        bool opens;
    };
    const Link links[] = {
        {"http://example.org/credits", true},
        {"https://example.org/credits", false},
        {"example.org", false},
        {" http://example.org", false},
        {"HTTP://example.org", false},
    };
    // Every check runs inside the modal hook, while the about box is shown.
    scripted->onModal = [&](QDialog& shown) {
        auto& about = dynamic_cast<TfrmAbout&>(shown);
        ASSERT_TRUE(user::Press(about.Button1()));
        EXPECT_TRUE(about.FirstLayout()->isHidden());
        EXPECT_FALSE(about.AniLayout()->isHidden());
        EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(about.AniLayout()->graphicsEffect())->opacity(), 1.0);
        ASSERT_TRUE(about.CreditsTimer()->isActive());
        EXPECT_EQ(about.CreditsTimer()->interval(), 1000);
        // Emits the timer's signal at once instead of waiting the full second.
        QMetaObject::invokeMethod(about.CreditsTimer(), "timeout");
        EXPECT_FALSE(about.CreditsTimer()->isActive());
        EXPECT_EQ(about.Slide()->state(), QAbstractAnimation::Running);
        EXPECT_EQ(about.Slide()->endValue().toPoint().y(), -about.AniLayout()->height());
        EXPECT_EQ(about.Slide()->duration(), 60000);
        // A loop count of -1 repeats the slide until it is stopped.
        EXPECT_EQ(about.Slide()->loopCount(), -1);

        // Only the first text opens; the https scheme, a bare host, a leading space and an
        // upper-case scheme all open nothing.
        for (const Link& link : links) {
            Opened().clear();
            about.Text3()->setText(QString::fromLatin1(link.text));
            about.Text3Click();
            EXPECT_EQ(Opened().size(), link.opens ? 1u : 0u) << link.text;
        }
        about.Text2()->setText(QStringLiteral("http://example.org/about"));
        Opened().clear();
        about.Text2Click();
        ASSERT_EQ(Opened().size(), 1u);
        EXPECT_EQ(Opened()[0], QUrl(QStringLiteral("http://example.org/about")));
        ASSERT_TRUE(user::Press(about.Button2()));
        EXPECT_FALSE(about.isVisible());
    };
    ASSERT_TRUE(Choose(Names::About1));
}

// The probe route answers differently in each case. A direct or redirected answer opens the
// history address of the chosen language, and an empty address opens nothing. A not-found or
// silent server falls back to the local index page of that language. Every case must finish within
// three seconds on the fixture clock, plus 100 ms of slack.
TEST_F(HelpAboutTest, HistoryShowsTheOnlinePageWhenTheServerAnswersInTime)
{
    struct Case {
        const char* name;
        HttpRoute route;
        const char* language;
        const char* opens; // "local:" a page of the history folder; "" nothing
    };
    const Case cases[] = {
        {"answers", {200, "page"}, "lang=0\n", "http://example.org/history/en"},
        {"answers, Chinese", {200, "page"}, "lang=1\n", "http://example.org/history/cn"},
        {"redirect to an answer", {302, "", HttpRoute::Send::Whole, "/moved"}, "lang=0\n",
         "http://example.org/history/en"},
        {"answers, no address", {200, "page"}, "lang=0\nengHistory=\n", ""},
        {"not found", {404, "gone"}, "lang=0\n", "local:history/index_en.html"},
        {"silent", {200, "", HttpRoute::Send::Stall}, "lang=1\n", "local:history/index_cn.html"},
    };
    // Registered once; only the redirect case reaches it.
    web.server.Route(QStringLiteral("/moved"), {200, "page"});
    for (const Case& c : cases) {
        web.server.Route(QStringLiteral("/article.php?id=162"), c.route);
        OpenWindow(QString::fromLatin1(c.language) +
                   QStringLiteral("engHistory=http://example.org/history/en\nchsHistory=http://example.org/history/cn\n"));
        Opened().clear();
        const uint64_t start = clock.Now();
        ASSERT_TRUE(Choose(Names::History1)) << c.name;
        EXPECT_LE(clock.Now() - start, 3000u + 100u) << c.name << ": three seconds for the whole request";
        const QString expected = QString::fromLatin1(c.opens);
        if (expected.isEmpty()) {
            EXPECT_TRUE(Opened().empty()) << c.name;
        } else {
            ASSERT_EQ(Opened().size(), 1u) << c.name;
            // Adding 6 skips the six characters of the local: prefix, so
            // local:history/index_en.html becomes history/index_en.html under the test directory.
            const QUrl url = expected.startsWith(QLatin1String("local:")) ? Local(c.opens + 6) : QUrl(expected);
            EXPECT_EQ(Opened()[0], url) << c.name;
        }
    }
}

} // namespace
