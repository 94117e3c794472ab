#include "link/ui/interface_box.h"

#include "core/ui/window_services.h"

// Each operation does nothing for now; the box's menu entries start hidden.

InterfaceBox::InterfaceBox(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("InterfaceBox"));
}

void InterfaceBox::RELAYBOX1Click() {}
void InterfaceBox::RELAYBOX2Click() {}
void InterfaceBox::RELAYBOX3Click() {}
void InterfaceBox::RELAYBOX4Click() {}
void InterfaceBox::RELAYBOX5Click() {}
void InterfaceBox::btnScanClick() {}
void InterfaceBox::ChannelPresencePoll() {}
void InterfaceBox::btnUpgrade2Click() {}
void InterfaceBox::SetMenusEnabled(bool) {}
void InterfaceBox::ResetChannelChecks() {}
void InterfaceBox::btnReadClick() {}
void InterfaceBox::btnWriteClick() {}
