#pragma once

#include "core/app_state.h"

#include <QMainWindow>
#include <memory>

// The main window: owns the program's shared state and every control of the
// side bar, menus, pages and bottom panel.
class TfrmInterface : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmInterface(QWidget* parent = nullptr);
    ~TfrmInterface() override;

    AppState& State() { return *FState; }

private:
    // Heap-held: the settings image alone is 32 KiB.
    std::unique_ptr<AppState> FState;
};

// The one main window, set by the program entry.
extern TfrmInterface* frmInterface;
