/*
 * Defines the esc.core logging category that the core code logs to.
 */
#include "core/core_log.h"

Q_LOGGING_CATEGORY(lcCore, "esc.core")
