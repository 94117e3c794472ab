// The handlers every parameter control is bound to: changes of lists and
// track bars, focus, clicks on table boxes and keys on the stored-mode name.
#include "app/ui/tfrm_interface.h"

#include "pages/ui/page_builder.h"

#include <QObject>

namespace {

// Hands the page controls' events to the window's handlers. A child of the
// window, so it lives exactly as long as the window does.
class WindowPageEvents : public QObject, public PageEvents {
public:
    explicit WindowPageEvents(TfrmInterface* window)
        : QObject(window)
        , FWindow(window)
    {
        setObjectName(QStringLiteral("PageHandlers"));
    }
    void itemChange(QWidget* sender) override { FWindow->itemChange(sender); }
    void itemEnterFocus(QWidget* sender) override { FWindow->itemEnterFocus(sender); }
    void itemClick(QWidget* sender) override { FWindow->itemClick(sender); }
    bool itemKeyDown(QWidget* sender, QKeyEvent* event) override { return FWindow->itemKeyDown(sender, event); }

private:
    TfrmInterface* FWindow;
};

} // namespace

PageEvents& TfrmInterface::PageHandlers()
{
    if (!FPageEvents)
        FPageEvents = new WindowPageEvents(this);
    return *FPageEvents;
}

// Link rules, the stored-mode reload, the custom-value editors and the
// track-bar value labels are still to come; until then a change only
// changes the control itself.
void TfrmInterface::itemChange(QWidget*) {}

// Points the help callout at the focused control; still to come.
void TfrmInterface::itemEnterFocus(QWidget*) {}

// Opens a table item's editor; still to come.
void TfrmInterface::itemClick(QWidget*) {}

// Keeps the stored-mode name at 15 characters; until then the box's own
// length limit does.
bool TfrmInterface::itemKeyDown(QWidget*, QKeyEvent*)
{
    return false;
}
