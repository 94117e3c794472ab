// Qt's own texts, those of the file dialogs and of the error box, follow the
// language chosen in the window, as the window's own texts do.
#include "shell_fixture.h"
#include "support/shipped_data.h"
#include "user_actions.h"

#include "core/control_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <functional>
#include <map>

namespace {

// What a modal dialog showed: by object name, the texts of its labels;
// "button:<role>" for the buttons of its button box, by their role; "title"
// for its title.
struct Shown {
    bool opened = false;
    std::map<QString, QString> texts;
};

bool HasChinese(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// Opens a modal dialog with `open`, reads it while it is open and closes it
// as Cancel does.
Shown WhileOpen(const std::function<void()>& open)
{
    Shown shown;
    QObject during; // a dialog that never opens leaves no reader behind
    QTimer::singleShot(0, &during, [&shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown.opened = true;
        shown.texts[QStringLiteral("title")] = dialog->windowTitle();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                shown.texts[label->objectName()] = label->text();
        const auto* box = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>())
            shown.texts[QStringLiteral("button:%1").arg(int(box->buttonRole(button)))] = button->text();
        dialog->reject();
    });
    open();
    return shown;
}

class QtTextsLanguageTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The shipped "lang.ini" chooses Chinese.
        ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("lang.ini")), dir.filePath(QStringLiteral("lang.ini"))));
        // The program's own dialogs, not the rig's answers.
        window = MakeTestWindow(dir.path(), waiter, nullptr, backend);
    }
};

const QString kAccept = QStringLiteral("button:%1").arg(int(QDialogButtonBox::AcceptRole));
const QString kReject = QStringLiteral("button:%1").arg(int(QDialogButtonBox::RejectRole));
const QString kYes = QStringLiteral("button:%1").arg(int(QDialogButtonBox::YesRole));
const QString kNo = QStringLiteral("button:%1").arg(int(QDialogButtonBox::NoRole));

TEST_F(QtTextsLanguageTest, FileDialogsAndTheErrorBoxSpeakTheChosenLanguage)
{
    struct Dialog {
        const char* what;
        std::function<void(TfrmInterface&)> open;
        // The texts Qt shows in English, by object name, without access keys.
        std::map<QString, QString> english;
    };
    const std::map<QString, QString> fileDialog = {{QStringLiteral("lookInLabel"), QStringLiteral("Look in:")},
                                                   {QStringLiteral("fileNameLabel"), QStringLiteral("File name:")},
                                                   {QStringLiteral("fileTypeLabel"), QStringLiteral("Files of type:")},
                                                   {kReject, QStringLiteral("Cancel")}};
    const auto with = [](std::map<QString, QString> texts, const QString& key, const char* text) {
        texts[key] = QString::fromLatin1(text);
        return texts;
    };
    const Dialog dialogs[] = {
        {"the import's open dialog",
         [](TfrmInterface& w) { ASSERT_TRUE(user::Choose(w.MenuItem(QString::fromLatin1(Names::Import1)))); },
         with(with(fileDialog, kAccept, "Open"), QStringLiteral("title"), "Open")},
        // As the export, the report and the recorder open it.
        {"the save dialog",
         [](TfrmInterface& w) { w.GetDialogs().SaveFileName(&w, QString(), QString(), QStringLiteral("Text (*.txt)")); },
         with(with(fileDialog, kAccept, "Save"), QStringLiteral("title"), "Save As")},
        {"the error box",
         [](TfrmInterface& w) { w.GetDialogs().ShowError(&w, QStringLiteral("'abc' is not a valid integer value")); },
         {{kAccept, QStringLiteral("OK")}}},
        // As the firmware upgrade asks.
        {"the question box",
         [](TfrmInterface& w) {
             w.GetDialogs().Message(&w, QMessageBox::Question, QString(), QStringLiteral("Upgrade?"),
                                    QMessageBox::Yes | QMessageBox::No);
         },
         {{kYes, QStringLiteral("Yes")}, {kNo, QStringLiteral("No")}}},
    };
    const auto check = [&](bool chinese) {
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(std::string(d.what) + (chinese ? " in Chinese" : " in English"));
            const Shown shown = WhileOpen([&] { d.open(*window); });
            ASSERT_TRUE(shown.opened);
            for (const auto& [name, english] : d.english) {
                ASSERT_TRUE(shown.texts.count(name)) << name.toStdString();
                const QString text = shown.texts.at(name);
                if (chinese)
                    EXPECT_TRUE(HasChinese(text)) << name.toStdString() << ": " << text.toStdString();
                else
                    EXPECT_EQ(QString(text).remove(u'&').toStdString(), english.toStdString()) << name.toStdString();
            }
        }
    };

    ASSERT_TRUE(window->IsChinese());
    check(true);
    ASSERT_TRUE(user::Choose(window->MenuItem(QString::fromLatin1(Names::English1))));
    check(false);
    ASSERT_TRUE(user::Choose(window->MenuItem(QString::fromLatin1(Names::Chinese1))));
    check(true);
}

TEST_F(QtTextsLanguageTest, TheErrorBoxIsTitledWithTheProgramsName)
{
    for (const char* language : {Names::Chinese1, Names::English1}) {
        ASSERT_TRUE(user::Choose(window->MenuItem(QString::fromLatin1(language))));
        const Shown shown = WhileOpen([&] { window->GetDialogs().ShowError(window.get(), QStringLiteral("stopped")); });
        ASSERT_TRUE(shown.opened) << language;
        EXPECT_EQ(shown.texts.at(QStringLiteral("title")), QStringLiteral("ESC Workbench")) << language;
    }
}

} // namespace
