#pragma once

#include <QObject>

class QWidget;
class WindowServices;

// Editing a table item from its page: the curve, frequency-curve and
// bar-table editors, and the write-back into the item's table box.
class TableEditing : public QObject {
    Q_OBJECT
public:
    TableEditing(WindowServices& window, QObject* parent);

    // Opens the editor that fits the table box's item.
    void itemClick(QWidget* sender);

private:
    WindowServices& FWindow;
};
