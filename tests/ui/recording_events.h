#pragma once

#include "pages/ui/page_builder.h"

#include <QStringList>
#include <QWidget>

// Page events that remember which controls reported a change.
class RecordingEvents : public PageEvents {
public:
    QStringList changes;
    void itemChange(QWidget* sender) override { changes << sender->objectName(); }
    void itemEnterFocus(QWidget*) override {}
    void itemClick(QWidget*) override {}
    bool itemKeyDown(QWidget*, QKeyEvent*) override { return false; }
};
