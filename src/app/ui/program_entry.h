#pragma once

#include "app/ui/tfrm_interface.h"

#include <QString>
#include <functional>

class QApplication;

// Starts a program file without arguments and without waiting for it.
using ProcessLauncher = std::function<bool(const QString& program)>;

// The program's life: main window, message loop, destruction of the window
// (which writes "lang.ini" back) and, when a database update asked for it,
// a new start of the program only after that write-back. Returns 0.
int RunProgram(QApplication& app, ShellOptions options, const ProcessLauncher& launch);

// The real launcher: QProcess::startDetached.
bool StartDetached(const QString& program);
