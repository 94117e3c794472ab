#pragma once

// What a user can do to the window, and only that. Every action first makes
// sure a user could reach the control (it is there, shown, enabled, and so
// are the panels and menus it sits in) and otherwise says why not, so that
// a control left disabled, hidden or outside every menu fails the test
// instead of being driven by code behind the user's back.
//
// Each returns an AssertionResult: ASSERT_TRUE(user::Press(button)). The
// simulated-device program uses them too and prints the message.
#include "widgets/parameter_controls.h"
#include "widgets/shell_widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QStandardItemModel>
#include <cmath>
#include <gtest/gtest.h>

namespace user {

inline std::string NameOf(const QObject& object)
{
    const QString name = object.objectName();
    return name.isEmpty() ? std::string("(nameless ") + object.metaObject()->className() + ")" : name.toStdString();
}

// Shown within its window and enabled, with every panel around it enabled
// (QWidget::isEnabled is false under a disabled parent).
inline ::testing::AssertionResult Reachable(const QWidget* control)
{
    if (!control)
        return ::testing::AssertionFailure() << "there is no such control";
    if (!control->isVisibleTo(control->window()))
        return ::testing::AssertionFailure() << NameOf(*control) << " is not shown";
    if (!control->isEnabled())
        return ::testing::AssertionFailure() << NameOf(*control) << " is disabled";
    return ::testing::AssertionSuccess();
}

// Shown and enabled, in a menu that is itself reachable, up to an enabled
// menu bar.
inline ::testing::AssertionResult Reachable(const QAction* item)
{
    if (!item)
        return ::testing::AssertionFailure() << "there is no such menu item";
    if (!item->isVisible())
        return ::testing::AssertionFailure() << NameOf(*item) << " is not shown";
    if (!item->isEnabled())
        return ::testing::AssertionFailure() << NameOf(*item) << " is disabled";
    std::string why = NameOf(*item) + " is in no menu";
    for (QObject* holder : item->associatedObjects()) {
        if (auto* bar = qobject_cast<QMenuBar*>(holder)) {
            if (bar->isEnabled() && !bar->isHidden())
                return ::testing::AssertionSuccess();
            why = NameOf(*item) + ": the menu bar is disabled";
        } else if (auto* menu = qobject_cast<QMenu*>(holder)) {
            if (!menu->isEnabled()) {
                why = NameOf(*item) + ": menu " + NameOf(*menu) + " is disabled";
                continue;
            }
            const ::testing::AssertionResult opens = Reachable(menu->menuAction());
            if (opens)
                return opens;
            why = NameOf(*item) + ": menu " + NameOf(*menu) + " cannot be opened: " + opens.message();
        }
    }
    return ::testing::AssertionFailure() << why;
}

// A click on a button, check box or radio button.
inline ::testing::AssertionResult Press(QAbstractButton* button)
{
    ::testing::AssertionResult reachable = Reachable(button);
    if (reachable && button)
        button->click();
    return reachable;
}

// A menu item chosen from its menu.
inline ::testing::AssertionResult Choose(QAction* item)
{
    ::testing::AssertionResult reachable = Reachable(item);
    if (reachable && item)
        item->trigger();
    return reachable;
}

// An entry picked from a drop-down list: the list shows it and reports the
// activation, as a pick from the list's popup does.
inline ::testing::AssertionResult Choose(QComboBox* list, int entry)
{
    ::testing::AssertionResult reachable = Reachable(list);
    if (!reachable)
        return reachable;
    if (entry < 0 || entry >= list->count())
        return ::testing::AssertionFailure() << NameOf(*list) << " has no entry " << entry << " (" << list->count()
                                             << " entries)";
    if (auto* entries = qobject_cast<QStandardItemModel*>(list->model()))
        if (const QStandardItem* line = entries->item(entry); line && !line->isEnabled())
            return ::testing::AssertionFailure() << NameOf(*list) << ": entry " << entry << " is disabled";
    list->setCurrentIndex(entry);
    emit list->activated(entry);
    return ::testing::AssertionSuccess();
}

// A left click on a side-bar entry, delivered as the mouse delivers it.
inline ::testing::AssertionResult Click(SideBarItem* entry)
{
    ::testing::AssertionResult reachable = Reachable(entry);
    if (!reachable)
        return reachable;
    const QPointF inside(entry->width() / 2.0, entry->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, entry->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(entry, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, entry->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(entry, &release);
    return ::testing::AssertionSuccess();
}

// The track bar's handle dragged to the position of a value.
inline ::testing::AssertionResult Slide(TrackBar* bar, double value)
{
    ::testing::AssertionResult reachable = Reachable(bar);
    if (!reachable)
        return reachable;
    auto* handle = bar->findChild<QSlider*>();
    reachable = Reachable(handle);
    if (!reachable)
        return reachable;
    const double step = bar->Step() > 0 ? bar->Step() : 1;
    handle->setValue(static_cast<int>(std::lround((value - bar->Min()) / step)));
    return ::testing::AssertionSuccess();
}

// A number typed into a number box, then the box left.
inline ::testing::AssertionResult Enter(QDoubleSpinBox* box, double value)
{
    ::testing::AssertionResult reachable = Reachable(box);
    if (!reachable || !box)
        return reachable;
    if (box->isReadOnly())
        return ::testing::AssertionFailure() << NameOf(*box) << " is read-only";
    box->setValue(value);
    emit box->editingFinished();
    return ::testing::AssertionSuccess();
}

// A text box's text replaced by typing: everything in it selected, then
// each character pressed as a key, so that the box's key handlers see them.
inline ::testing::AssertionResult Type(QLineEdit* box, const QString& text)
{
    ::testing::AssertionResult reachable = Reachable(box);
    if (!reachable || !box)
        return reachable;
    if (box->isReadOnly())
        return ::testing::AssertionFailure() << NameOf(*box) << " is read-only";
    box->setFocus();
    box->selectAll();
    for (const QChar c : text) {
        // Letters, digits and the blank have their upper-case code as key.
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &release);
    }
    emit box->editingFinished();
    return ::testing::AssertionSuccess();
}

} // namespace user
