#pragma once

#include <QLoggingCategory>

// What the app subsystem reports; switch on with QT_LOGGING_RULES="esc.app.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
