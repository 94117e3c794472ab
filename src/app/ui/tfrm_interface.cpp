#include "app/ui/tfrm_interface.h"

TfrmInterface* frmInterface = nullptr;

TfrmInterface::TfrmInterface(QWidget* parent)
    : QMainWindow(parent)
    , FState(std::make_unique<AppState>())
{
    setObjectName(QStringLiteral("frmInterface"));
    resize(1280, 800);
    FState->ApplyStartValues();
}

TfrmInterface::~TfrmInterface() = default;
