#pragma once

#include <QLoggingCategory>

// Messages of the device link: failed reads and transfers at warning level,
// the per-try traces at debug level. Turn them on with
// QT_LOGGING_RULES="esc.link.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLink)
