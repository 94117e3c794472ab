/*
 * Defines the device link's logging category under the name esc.link.
 */
#include "link/link_log.h"

Q_LOGGING_CATEGORY(lcLink, "esc.link")
