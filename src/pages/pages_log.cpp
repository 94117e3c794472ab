/*
 * Defines the pages subsystem's logging category, named "esc.pages".
 */
#include "pages/pages_log.h"

Q_LOGGING_CATEGORY(lcPages, "esc.pages")
