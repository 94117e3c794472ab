#pragma once

#include <QLoggingCategory>

// What the firmware subsystem reports; switch on with QT_LOGGING_RULES="esc.firmware.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcFirmware)
