#pragma once

#include "core/model.h"
#include "pages/page_plan.h"

#include <QString>
#include <QWidget>

class QKeyEvent;

// The handlers the page controls are bound to; the window's item handlers
// implement them.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    // A list, the stored-mode list or a track bar changed (by the user or from code).
    virtual void itemChange(QWidget* sender) = 0;
    virtual void itemEnterFocus(QWidget* sender) = 0;
    // A table box was clicked.
    virtual void itemClick(QWidget* sender) = 0;
    // A key on the stored-mode name box, before the box handles it; return
    // true to swallow the key.
    virtual bool itemKeyDown(QWidget* sender, QKeyEvent* event) = 0;
};

// Page controls are found by name: a prefix and the item index in decimal.
QString ControlName(const char* prefix, int index);

template <typename T>
T* FindControl(const QWidget* root, const QString& name)
{
    return root ? root->findChild<T*>(name) : nullptr;
}

// The item index a page control carries (99 for the stored-mode row).
int ControlTag(const QObject* control);

struct PageBuildContext {
    const VERSION* model = nullptr;
    bool chinese = false;
    DisplayInputs display;  // for mode-10 displays
    QString modeCaption;    // caption of the stored-mode row
    PageEvents* events = nullptr;
    // Where controls of other items are looked up (the speed range of a
    // speed table comes from two other lists).
    const QWidget* root = nullptr;
};

// Creates the rows, group boxes and controls of page L on `page`.
// `modeRowMade` carries across the pages of one build. What does not
// convert throws ConversionError once the controls of the entries before it
// are made: a group-list entry that is neither "-" nor a whole number, an
// option list that does not expand, a track bar's list or bounds that are
// no numbers, a speed table's link that is no number or an "rpm" entry of
// its range with no whole number before "rpm" (an entry without "rpm"
// leaves the range without that end). The caller's build ends
// there and the error reaches the error box. (A display whose bytes do not
// read as a number only stays empty.)
void BuildPageControls(QWidget* page, int L, const PageBuildContext& context, bool& modeRowMade);

// Shows the value of item `index`'s track bar in its label leItem<index>,
// with no decimals. The builder keeps the label current on every change of
// the bar by itself; the decode and the item handler may call this too.
// Does nothing when the item has no track bar.
void ShowTrackValue(const QWidget* root, int index);

// Runs itemChange once on every enabled list whose item has link rules, so
// the rules take effect for the values shown.
void RunLinkPass(const QWidget* root, const VERSION& model, PageEvents* events);

// Switches the item controls of every page on or off (tracks and displays stay).
void EnableParameterControls(const QWidget* root, const VERSION& model, bool enable);

// The option list of an item in the current language, ranges expanded.
// A list whose ranges do not convert throws ConversionError.
QStringList ItemOptions(const ITEM& item, bool chinese);
