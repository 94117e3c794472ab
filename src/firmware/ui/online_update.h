#pragma once

#include <QObject>

class WindowServices;

// The update check against the update server and the install of a newer
// program or model database.
class OnlineUpdate : public QObject {
    Q_OBJECT
public:
    OnlineUpdate(WindowServices& window, QObject* parent);

    // Reads the local "version_control.xml" into FLocalDatabaseVersion.
    void GetXMLDBVersion();
    // The program update check of the help menu.
    void Update1Click();
    // The model database update check.
    void DBUpdateClick();

private:
    WindowServices& FWindow;
};
