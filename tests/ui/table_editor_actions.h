#pragma once

// What a user does in the table editors the window opens: dialogs that run
// a script on each editor while it is up, and presses, drags and clicks
// delivered as the mouse delivers them.

#include "shell_fixture.h"
#include "user_actions.h"

#include "widgets/bar_strip.h"
#include "widgets/plot_grid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <functional>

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

// Presses into the plot or on the bars of an editor, each press where the
// user would try to change the table, and ends with Ok. A curve starts
// again from Init, so that a curve of many nodes as a device may hold it
// takes the presses too; a bar table gets its first bar pulled to the
// bottom and its middle bar to the top.
inline void TryToChange(QDialog& editor)
{
    if (auto* plot = editor.findChild<PlotGrid*>(QStringLiteral("PlotGrid1"))) {
        ASSERT_TRUE(user::Press(Button(editor, "btnInit")));
        for (double x : {100.0, 200.0, 300.0, 400.0, 500.0})
            for (double y : {70.0, 200.0})
                ASSERT_TRUE(pointer::Click(plot, {x, y}));
    } else if (auto* strip = editor.findChild<BarStrip*>()) {
        auto* list = editor.findChild<QScrollArea*>(QStringLiteral("HorzListBox1"));
        const double top = editor.findChild<QLabel*>(QStringLiteral("Label1"))->text().toDouble();
        const double bottom = editor.findChild<QLabel*>(QStringLiteral("Label2"))->text().toDouble();
        for (const auto& [bar, value] : {std::pair{0, bottom}, std::pair{strip->Count() / 2, top}}) {
            const QPoint at = strip->PositionOf(bar, value);
            list->ensureVisible(at.x(), at.y());
            ASSERT_TRUE(pointer::Click(strip, at));
        }
    } else {
        FAIL() << "no plot and no bars in " << user::NameOf(editor);
    }
    ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
}
