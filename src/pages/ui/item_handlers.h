#pragma once

#include "core/scoped_flag.h"
#include "pages/ui/page_builder.h"

#include <QObject>
#include <exception>
#include <functional>
#include <vector>

class ListCombo;
class QKeyEvent;
class WindowServices;
struct LinkRule;

// The handlers every parameter control is bound to: changes of lists and
// track bars, focus, clicks on table boxes and keys on the stored-mode name.
// The fixed boxes of the device page and the calculator report their focus
// here too.
class ItemHandlers : public QObject, public PageEvents {
    Q_OBJECT
public:
    // The window's controls exist already: the fixed boxes are bound here.
    ItemHandlers(WindowServices& window, QObject* parent);

    // Link rules, the stored-mode reload, the custom-value editors and the
    // track-bar value labels.
    void itemChange(QWidget* sender) override;
    // Points the help callout at the focused control and shows its help.
    void itemEnterFocus(QWidget* sender) override;
    // Opens a table item's editor.
    void itemClick(QWidget* sender) override;
    // Keeps the stored-mode name within 15 characters; true swallows the key.
    bool itemKeyDown(QWidget* sender, QKeyEvent* event) override;

    // For the life of the returned flag a list that chooses a table item's
    // custom entry makes its editor ready and does not open it, as during a
    // settings read: a file being applied brings the table itself.
    [[nodiscard]] ScopedFlag HoldEditors() { return ScopedFlag(FEditorsHeld); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindFixedBoxes();
    void ListChange(ListCombo* list);
    void ApplyRule(ListCombo* list, const LinkRule& rule);
    void Cascade(const LinkRule& rule);
    void EditorStep(ListCombo* list, int index);
    // Raises another list's change handler from within this one.
    void RunNested(const std::function<void()>& change);

    WindowServices& FWindow;
    // Lists whose change handler is running: a rule that leads back to one
    // of them does not run it again, so rule cycles end.
    std::vector<const QObject*> FRunning;
    // Set while a rule raises another list's change handler: where that
    // handler's error goes, so it ends the handler that raised it as well.
    std::exception_ptr* FNestedError = nullptr;
    bool FEditorsHeld = false;
};
