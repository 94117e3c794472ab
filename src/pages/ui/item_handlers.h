#pragma once

#include "pages/ui/page_builder.h"

#include <QObject>

class QKeyEvent;
class WindowServices;

// The handlers every parameter control is bound to: changes of lists and
// track bars, focus, clicks on table boxes and keys on the stored-mode name.
class ItemHandlers : public QObject, public PageEvents {
    Q_OBJECT
public:
    ItemHandlers(WindowServices& window, QObject* parent);

    // Link rules, the stored-mode reload, the custom-value boxes and the
    // track-bar value labels.
    void itemChange(QWidget* sender) override;
    // Points the help callout at the focused control.
    void itemEnterFocus(QWidget* sender) override;
    // Opens a table item's editor.
    void itemClick(QWidget* sender) override;
    // Keeps the stored-mode name within its length; true swallows the key.
    bool itemKeyDown(QWidget* sender, QKeyEvent* event) override;

private:
    WindowServices& FWindow;
};
