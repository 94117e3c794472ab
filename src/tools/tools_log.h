#pragma once

#include <QLoggingCategory>

// What the tools subsystem reports; switch on with QT_LOGGING_RULES="esc.tools.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcTools)
