#pragma once

// A demo model with an item of every table kind on one page, the speed
// lists its tables link to, and dialogs that run a script on each editor
// the window opens, as the user would while the editor is up.

#include "parameter_pages_fixture.h"
#include "user_actions.h"

#include "pages/ui/tfrm_adjust.h"
#include "pages/ui/tfrm_graph.h"
#include "pages/ui/tfrm_graph2.h"
#include "widgets/bar_strip.h"
#include "widgets/plot_grid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <functional>

// Items (0-based): 0 bottom and 1 top of the speed range, 2 a speed curve
// (mode 9) locked by the list of item 3, 4 a speed table (mode 3), 5 a byte
// table (mode 4), 6 a byte curve (mode 8), 7 a drive-frequency curve and 8
// the brake-frequency curve (mode 12).
inline QString TablesModel()
{
    return QStringLiteral(
        "[TABLES]\ndemo=1\ntab=1\nitem=9\ntab1_group=0,1,2,3,4,5,6,7,8\n"
        "item1_mode=0\nitem1_evalue=1000rpm(*)|1500rpm|2000rpm|5000rpm|fastrpm\n"
        "item2_mode=0\nitem2_evalue=3000rpm|3560rpm|5000rpm(*)\n"
        "item3_mode=9\nitem3_evalue=Default|Custom\nitem3_locklink=3\nitem3_minlink=0\nitem3_maxlink=1\n"
        "item3_edetail=Speed curve\n"
        "item4_mode=0\nitem4_evalue=0-64/1\n"
        "item5_mode=3\nitem5_evalue=Default|Custom\nitem5_minlink=0\nitem5_maxlink=1\n"
        "item6_mode=4\nitem6_evalue=Default|Custom\n"
        "item7_mode=8\nitem7_evalue=Default|Custom\nitem7_edetail=Throttle curve\n"
        "item8_mode=12\nitem8_evalue=Default|Custom\nitem8_cname=驱动频率\n"
        "item9_mode=12\nitem9_evalue=Default|Custom\nitem9_cname=刹车频率\n");
}

// Runs the test's script on every dialog the window runs modally; without
// a script the dialog is answered with modalResult.
class EditorDialogs : public FakeDialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        const int answer = FakeDialogs::ExecModal(dialog);
        if (!script)
            return answer;
        // Shown as a modal run shows it; the script's Ok or Cancel ends it.
        dialog.show();
        dialog.setResult(0);
        script(dialog);
        dialog.hide();
        return dialog.result();
    }
    std::function<void(QDialog&)> script;
};

// A button of an editor, by name.
inline QAbstractButton* Button(const QWidget& editor, const char* name)
{
    return editor.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

namespace pointer {

inline void Send(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A press, moves and a release with one button, as the mouse delivers them.
inline ::testing::AssertionResult Drag(QWidget* target, std::vector<QPointF> path, Qt::MouseButton button = Qt::LeftButton)
{
    ::testing::AssertionResult reachable = user::Reachable(target);
    if (!reachable || path.empty())
        return reachable;
    Send(target, QEvent::MouseButtonPress, path.front(), button, button);
    for (std::size_t i = 1; i < path.size(); ++i)
        Send(target, QEvent::MouseMove, path[i], Qt::NoButton, button);
    Send(target, QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Click(QWidget* target, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    return Drag(target, {at}, button);
}

// Where the plot of a curve editor shows point p at value v: the inverse of
// the editors' pointer mapping (x = 2 (p + 8), y = 286 - 16 - v), with a
// 64-point curve's points four apart.
inline QPointF OnCurve(int point, int value, bool shortCurve = false)
{
    const int p = shortCurve ? 4 * point : point;
    return {2.0 * (p + 8), 286.0 - 16 - value};
}

} // namespace pointer

class TableEditingTest : public ParameterPagesTest {
protected:
    TableEditingTest() { dialogs = scripted; }

    // Builds the model's page and shows it as the side bar does.
    void OpenTables(const QString& extra = QString())
    {
        WriteModels(TablesModel() + extra);
        BuildDemo(QStringLiteral("TABLES"));
        ASSERT_TRUE(user::Click(window->ListBoxItem(2)));
    }

    QLineEdit* Box(int item) const { return Find<QLineEdit>(QStringLiteral("eItem%1").arg(item)); }
    ListCombo* List(int item) const { return Find<ListCombo>(QStringLiteral("cbItem%1").arg(item)); }

    // Opens the item's editor as the user does: its custom entry chosen.
    ::testing::AssertionResult OpenEditor(int item)
    {
        ListCombo* list = List(item);
        if (!list)
            return ::testing::AssertionFailure() << "no list for item " << item;
        return user::Choose(list, list->count() - 1);
    }

    std::shared_ptr<EditorDialogs> scripted = std::make_shared<EditorDialogs>();
};
