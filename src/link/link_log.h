#pragma once

#include <QLoggingCategory>

// What the link subsystem reports; switch on with QT_LOGGING_RULES="esc.link.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLink)
