#pragma once

#include <QLoggingCategory>

// What the pages subsystem reports; switch on with QT_LOGGING_RULES="esc.pages.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPages)
