#pragma once

// The simulated-device program's steps as a user takes them, each said on
// the console ("walk: ...", "flash: ..."), and the outcome of an operation
// said as "<tag>: outcome: <the message shown>", so that a run can be
// checked from its output.
#include "app/ui/tfrm_interface.h"
#include "link/device_link.h"
#include "ui/user_actions.h"
#include "widgets/info_dialog.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace console {

// Time since the program last wrote to the console (any message, its own
// traces included), once ListenToConsole has run.
inline QElapsedTimer& SinceLastMessage()
{
    static QElapsedTimer clock;
    return clock;
}

inline QtMessageHandler& ConsoleHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Notes when the program writes to the console, so that an outcome can be
// said after the traces of what follows it (a new identification) and a
// run's output ends with it.
inline void ListenToConsole()
{
    SinceLastMessage().start();
    ConsoleHandler() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        SinceLastMessage().restart();
        ConsoleHandler()(type, context, text);
    });
}

inline void Say(const char* tag, const QString& text)
{
    qInfo().noquote() << QString::fromLatin1(tag) + QStringLiteral(": ") + text;
}

// A step a user takes; a step the user could not take is said with why.
inline bool Step(const char* tag, const QString& step, const ::testing::AssertionResult& done)
{
    if (done)
        Say(tag, step);
    else
        Say(tag, step + QStringLiteral(" failed: ") + QString::fromStdString(done.message()));
    return static_cast<bool>(done);
}

// The window is the user's: no device conversation runs (the window ignores
// a press inside one, as it ignores a user's) and no poll step is under way.
inline bool Idle(TfrmInterface& window)
{
    const AppState& s = window.State();
    return !s.FBusy && !s.FPolling && !s.FUpgrading && !window.Link().InConversation()
           && window.centralWidget()->isEnabled();
}

// Runs `then` once `ready` holds and the window is idle, looking every
// 100 ms from the top of the event loop. Says what it waits for, again every
// five seconds, and gives up (saying so) after a minute.
inline void WaitFor(TfrmInterface& window, const char* tag, const QString& what, std::function<bool()> ready,
                    std::function<void()> then, int looks = 0)
{
    constexpr int kLooksPerNotice = 50;
    constexpr int kLooks = 600;
    if (ready() && Idle(window)) {
        then();
        return;
    }
    if (looks >= kLooks) {
        Say(tag, QStringLiteral("gave up waiting for ") + what);
        return;
    }
    if (looks % kLooksPerNotice == 0)
        Say(tag, (looks ? QStringLiteral("still waiting for ") : QStringLiteral("waiting for ")) + what);
    QTimer::singleShot(100, &window, [&window, tag, what, ready = std::move(ready), then = std::move(then), looks]() mutable {
        WaitFor(window, tag, what, std::move(ready), std::move(then), looks + 1);
    });
}

// Says the outcome of one operation once: the text of the message dialog it
// shows (caught as the dialog appears, since a modal dialog keeps the press
// from returning until someone answers it), or else, when the press has
// returned, the newest line the operation wrote to its memo. The outcome is
// said once the window has settled (no device conversation, and the console
// quiet for two seconds), so that it is the run's last line.
class Outcome : public QObject {
public:
    explicit Outcome(const char* tag) : FTag(tag) { qApp->installEventFilter(this); }
    ~Outcome() override { qApp->removeEventFilter(this); }

    // After the press returned: the memo's newest line when the operation
    // wrote to it (the memo no longer reads `before`), unless a dialog was
    // caught already. False when the operation showed nothing.
    bool TakeMemoLine(const QPlainTextEdit* memo, const QString& before)
    {
        if (FFound)
            return true;
        const QString text = memo ? memo->toPlainText() : before;
        if (text == before)
            return false;
        Found(text.section(QLatin1Char('\n'), 0, 0));
        return true;
    }
    bool Caught() const { return FFound; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!FFound && event->type() == QEvent::Show)
            if (auto* info = qobject_cast<TfrmInfo*>(watched))
                Found(info->Label1()->text());
        return false;
    }

private:
    void Found(const QString& text)
    {
        FFound = true;
        QElapsedTimer sinceFound;
        sinceFound.start();
        Settle(FTag, text, sinceFound);
    }
    // What follows the operation (the device identified anew) has had its
    // time and said what it says: two seconds since the outcome and since
    // the last console line, with no device conversation running.
    static void Settle(const char* tag, const QString& text, QElapsedTimer sinceFound)
    {
        constexpr qint64 kQuietMs = 2000;
        constexpr qint64 kLongestMs = 30000;
        bool conversation = false;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TfrmInterface*>(top))
                conversation = conversation || window->Link().InConversation() || window->State().FPolling;
        const bool quiet = sinceFound.elapsed() >= kQuietMs && SinceLastMessage().isValid()
                           && SinceLastMessage().elapsed() >= kQuietMs && !conversation;
        if (quiet || sinceFound.elapsed() >= kLongestMs) {
            Say(tag, QStringLiteral("outcome: ") + text);
            return;
        }
        QTimer::singleShot(100, qApp, [tag, text, sinceFound] { Settle(tag, text, sinceFound); });
    }

    const char* FTag;
    bool FFound = false;
};

// Presses a button whose operation ends with a message, and says the
// outcome. When the window ignored the press (nothing was shown and the
// press returned), `again` runs instead.
inline void PressForOutcome(const char* tag, const QString& step, QAbstractButton* button,
                            const QPlainTextEdit* memo, const std::function<void()>& again)
{
    const ::testing::AssertionResult reachable = user::Reachable(button);
    if (!Step(tag, step, reachable))
        return;
    // Lives as long as the program: the dialog may be answered much later.
    auto* outcome = new Outcome(tag);
    const QPointer<const QPlainTextEdit> watchedMemo(memo);
    const QString before = memo ? memo->toPlainText() : QString();
    button->click();
    // Only here when no modal dialog is still open.
    if (!outcome->Caught() && !outcome->TakeMemoLine(watchedMemo, before)) {
        Say(tag, QStringLiteral("nothing happened; trying again"));
        delete outcome;
        again();
    }
}

} // namespace console
