/*
 * Drives the speed calculator page as a user would, sending key presses, focus-outs and list
 * activations straight to the calcTextBoxN controls and checking the recomputed outputs. ShowPage
 * writes an optional lang file, whose caclN keys seed the boxes, builds the window and clicks side
 * bar entry 10. Text reads box n whichever of its three widget kinds it is, and Red tells whether
 * an output is marked. Each call recomputes at once, so every check directly follows the event
 * that caused it.
 */
#include "shell_fixture.h"

#include "widgets/shell_widgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The calculator page as a user works it: keys typed into the boxes, list
// entries chosen, the focus moved on.
class SpeedCalculatorPage : public ShellTest {
protected:
    // The lang file is written before MakeWindow, since the window reads the seed values while it
    // is built.
    void ShowPage(const QString& langIni = QString())
    {
        if (!langIni.isEmpty())
            WriteLangIni(langIni);
        MakeWindow();
        SideBarItem* entry = window->ListBoxItem(10);
        // Emitting Clicked with the entry itself reproduces a user's click on the side bar.
        emit entry->Clicked(entry);
    }
    QWidget* Box(int n) const { return window->Control<QWidget>(QStringLiteral("calcTextBox%1").arg(n)); }
    QComboBox* List(int n) const { return qobject_cast<QComboBox*>(Box(n)); }
    QString Text(int n) const
    {
        QWidget* box = Box(n);
        // Tried in order: captioned box, list, then plain line edit, which the last cast takes for
        // granted.
        if (auto* captioned = qobject_cast<CaptionedBox*>(box))
            return captioned->Text();
        if (auto* list = qobject_cast<QComboBox*>(box))
            return list->currentText();
        return qobject_cast<QLineEdit*>(box)->text();
    }
    std::vector<QString> Texts(std::initializer_list<int> numbers) const
    {
        std::vector<QString> texts;
        for (int n : numbers)
            texts.push_back(Text(n));
        return texts;
    }
    // A marked output has its disabled-group text colour set to pure red.
    bool Red(int n) const { return Box(n)->palette().color(QPalette::Disabled, QPalette::Text) == QColor(0xFF, 0, 0); }

    void Key(int n, int key, const QString& text = QString())
    {
        // Only a press is sent, directly to the box, whatever has the focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Box(n), &press);
    }
    void Type(int n, const QString& keys)
    {
        for (QChar c : keys)
            Key(n, c.isDigit() ? Qt::Key_0 + c.digitValue() : c == u'.' ? Qt::Key_Period : Qt::Key_A, QString(c));
    }
    void Backspace(int n, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Key(n, Qt::Key_Backspace);
    }
    void CaretToEnd(int n)
    {
        QWidget* box = Box(n);
        // A list box takes its keys in its line edit, so the caret is moved there.
        QLineEdit* edit = qobject_cast<QComboBox*>(box) ? qobject_cast<QComboBox*>(box)->lineEdit() : qobject_cast<QLineEdit*>(box);
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
    void Choose(int n, int entry)
    {
        List(n)->setCurrentIndex(entry);
        // setCurrentIndex alone does not emit activated, so it is emitted by hand as a user's
        // choice would be.
        emit List(n)->activated(entry);
    }
    void LeaveBox(int n)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Box(n), &out);
    }
};

using Strings = std::vector<QString>;

TEST_F(SpeedCalculatorPage, ShowingThePageCalculatesTheDefaultFields)
{
    // "cacl11" holds an out-of-date pack voltage: the page recomputes it.
    ShowPage(QStringLiteral("[common]\ncacl11=42.2V\ncacl18=1\n"));
    // The seeded 1 in box 18 is recomputed as well.
    EXPECT_EQ(Texts({18, 19, 16, 17}), (Strings{"21993.8", "87975.0", "Governor_High", "77.5%"}));
    EXPECT_EQ(Texts({10, 11, 12}), (Strings{"39.6V", "43.2V", "32.4V"}));
    EXPECT_EQ(Texts({13, 14, 15}), (Strings{"3064", "3343", "2507"}));
    EXPECT_FALSE(Red(13) || Red(14) || Red(15));
    EXPECT_TRUE(dialogs->errors.empty());
}

TEST_F(SpeedCalculatorPage, TypingRecalculatesAtOnce)
{
    ShowPage();
    CaretToEnd(1);
    // Four backspaces from the end clear box 1, which then shows 0 rather than nothing.
    Backspace(1, 4);
    EXPECT_EQ(Text(1), QStringLiteral("0"));
    Type(1, QStringLiteral("2600"));
    EXPECT_EQ(Text(1), QStringLiteral("2600"));
    EXPECT_EQ(Texts({18, 19, 17}), (Strings{"24862.5", "99450.0", "81.0%"}));
    EXPECT_TRUE(Red(15)); // 2507 stays below 2600
    EXPECT_FALSE(Red(13));

    CaretToEnd(2);
    Type(2, QStringLiteral("5"));
    // A 5 typed at the end gives 1535, so box 2 held 153.
    EXPECT_EQ(Text(2), QStringLiteral("1535"));
    Backspace(2);
    EXPECT_EQ(Text(2), QStringLiteral("153"));

    // Letters and pasting change nothing; a value above 300000 is capped.
    Type(2, QStringLiteral("x"));
    // Ctrl+V carries the control character as its text; the box ignores it.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(Box(2), &paste);
    EXPECT_EQ(Text(2), QStringLiteral("153"));
    CaretToEnd(5);
    Type(5, QStringLiteral("0000"));
    EXPECT_EQ(Text(5), QStringLiteral("300000"));
}

TEST_F(SpeedCalculatorPage, CellVoltageListAndOther)
{
    ShowPage();
    // Entry 0 is 3.7 V, and box 10 becomes 12 x 3.7 = 44.4 V.
    Choose(7, 0);
    EXPECT_EQ(Text(7), QStringLiteral("3.7V"));
    EXPECT_EQ(Texts({10, 13}), (Strings{"44.4V", "3436"}));

    // Typing is for "Other" only.
    Type(7, QStringLiteral("5"));
    EXPECT_EQ(Text(7), QStringLiteral("3.7V"));

    Choose(7, 4); // "Other": the box counts as 0 V
    EXPECT_EQ(Text(7), QStringLiteral("0V"));
    EXPECT_EQ(Texts({10, 13}), (Strings{"0.0V", "0"}));
    EXPECT_FALSE(Red(13));
    CaretToEnd(7);
    Type(7, QStringLiteral("3"));
    EXPECT_EQ(Text(7), QStringLiteral("3V"));
    Type(7, QStringLiteral("."));
    // The dot is kept while typing, before the unit suffix.
    EXPECT_EQ(Text(7), QStringLiteral("3.V"));
    Type(7, QStringLiteral("8"));
    EXPECT_EQ(Text(7), QStringLiteral("3.8V"));
    // 12 x 3.8 = 45.6 V, the same twelve cells as before.
    EXPECT_EQ(Texts({10, 13}), (Strings{"45.6V", "3529"}));
    LeaveBox(7);
    EXPECT_EQ(Text(7), QStringLiteral("3.8V"));
}

TEST_F(SpeedCalculatorPage, FieldsFromLangIniThatAreNoNumbers)
{
    // A battery type left in a cell box keeps its column until a choice.
    ShowPage(QStringLiteral("[common]\ncacl8=LiPo 3.7V\ncacl11=old\ncacl14=old\n"));
    EXPECT_EQ(Texts({11, 14}), (Strings{"old", "old"}));
    EXPECT_EQ(Texts({10, 13}), (Strings{"39.6V", "3064"}));
    LeaveBox(8);
    EXPECT_EQ(Text(8), QStringLiteral("LiPo 3.7V"));
    // Entry 1 is 3.3 V: boxes 11 and 14 leave their "old" texts and take 12 x 3.3 = 39.6 V and
    // 3064.
    Choose(8, 1);
    EXPECT_EQ(Texts({8, 11, 14}), (Strings{"3.3V", "39.6V", "3064"}));
    EXPECT_TRUE(dialogs->errors.empty());

    // A number box that holds no number reaches the error box, and no output changes.
    window.reset();
    ShowPage(QStringLiteral("[common]\ncacl1=23oo\ncacl18=x\ncacl16=y\n"));
    ASSERT_EQ(dialogs->errors.size(), 1u);
    EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("23oo")));
    EXPECT_EQ(Texts({18, 16}), (Strings{"x", "y"}));
    // The failed parse leaves no inf or nan in any output.
    for (int n : {18, 19, 10, 13})
        EXPECT_FALSE(Text(n).contains(QStringLiteral("inf")) || Text(n).contains(QStringLiteral("nan"))) << n;
}

} // namespace
