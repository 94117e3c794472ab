/*
 * Runs the application with a single main window that is reachable through the global frmInterface
 * only while the event loop runs, then returns the loop's exit code.
 */
#include "app/ui/tfrm_interface.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TfrmInterface window;
    frmInterface = &window;
    window.show();
    const int rc = app.exec();
    frmInterface = nullptr;
    return rc;
}
