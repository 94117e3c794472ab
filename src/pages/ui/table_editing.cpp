#include "pages/ui/table_editing.h"

#include "core/ui/window_services.h"

TableEditing::TableEditing(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("TableEditing"));
}

// No editor opens yet; the table box keeps its text.
void TableEditing::itemClick(QWidget*) {}
