#pragma once

#include <QUrl>

// Hands a page or a file to the desktop, which shows it with the user's own
// program for it. The program never runs a file itself: a downloaded setup
// program goes this way too, so the desktop decides what opening it means.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop refused; callers may ignore it.
    virtual bool Open(const QUrl& url) = 0;
};

// The desktop's opener (QDesktopServices).
class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(const QUrl& url) override;
};
