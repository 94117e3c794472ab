#pragma once

#include <QObject>

class WindowServices;

// The one-page PDF report of the settings, with the race sheet.
class SettingsReport : public QObject {
    Q_OBJECT
public:
    SettingsReport(WindowServices& window, QObject* parent);

    void Print1Click();

private:
    WindowServices& FWindow;
};
