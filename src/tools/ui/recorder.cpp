#include "tools/ui/recorder.h"

#include "core/ui/window_services.h"

Recorder::Recorder(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("Recorder"));
}

// Nothing happens here for now.
void Recorder::btnLoadClick() {}
void Recorder::btnSaveClick() {}
void Recorder::btnStartClick() {}
void Recorder::btnPrintClick() {}
