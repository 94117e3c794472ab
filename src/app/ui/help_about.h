#pragma once

#include <QObject>

class WindowServices;

// The help menu's own commands: the help page, the about box and the
// release history. Pages are shown by the desktop's programs.
class HelpAbout : public QObject {
    Q_OBJECT
public:
    HelpAbout(WindowServices& window, QObject* parent);

    // The help page of the chosen language; nothing when it is missing.
    void Help2Click();
    void About1Click();
    // The online release history when the update server answers in time,
    // else the local pages.
    void History1Click();

private:
    WindowServices& FWindow;
};
