#include "pages/ui/help_panel.h"

#include "core/ui/window_services.h"

HelpPanel::HelpPanel(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("HelpPanel"));
}

// The panel stays as it is for now.
void HelpPanel::ShowHelp(int) {}
