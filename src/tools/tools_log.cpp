/*
 * Defines the lcTools logging category under the name "esc.tools".
 */
#include "tools/tools_log.h"

Q_LOGGING_CATEGORY(lcTools, "esc.tools")
