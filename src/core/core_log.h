#pragma once

#include <QLoggingCategory>

// What the core subsystem reports; switch on with QT_LOGGING_RULES="esc.core.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcCore)
