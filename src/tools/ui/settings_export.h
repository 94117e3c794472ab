#pragma once

#include <QObject>

class WindowServices;

// Exporting the pages' settings to a file and importing them back.
class SettingsExport : public QObject {
    Q_OBJECT
public:
    SettingsExport(WindowServices& window, QObject* parent);

    void Export1Click();
    void Import1Click();

private:
    WindowServices& FWindow;
};
