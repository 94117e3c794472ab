#pragma once

#include <QObject>

class WindowServices;

// The help panel beside the pages: texts, pictures and help pages of a
// control's tag.
class HelpPanel : public QObject {
    Q_OBJECT
public:
    HelpPanel(WindowServices& window, QObject* parent);

    // Fills the help panel for a control's tag (-1: empty).
    void ShowHelp(int tag);

private:
    WindowServices& FWindow;
};
