#include "pages/ui/item_handlers.h"

#include "core/ui/window_services.h"
#include "pages/ui/table_editing.h"

ItemHandlers::ItemHandlers(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("PageHandlers"));
}

// A change only changes the control itself for now.
void ItemHandlers::itemChange(QWidget*) {}

void ItemHandlers::itemEnterFocus(QWidget*) {}

void ItemHandlers::itemClick(QWidget* sender)
{
    FWindow.Tables().itemClick(sender);
}

// The box's own length limit keeps the stored-mode name short for now.
bool ItemHandlers::itemKeyDown(QWidget*, QKeyEvent*)
{
    return false;
}
