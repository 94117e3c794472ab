/*
 * Opens addresses through QDesktopServices and returns whether the desktop accepted them.
 */
#include "firmware/url_opener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::Open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
