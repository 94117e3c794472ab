#pragma once

#include <QString>
#include <QUrl>

class IniDocument;

// The update server: its version file, downloads and release-history page.
// Its address is the setting "updateserver" of section "common" of
// "lang.ini" (scheme and host, perhaps a port and a folder).
inline constexpr char kUpdateServerKey[] = "updateserver";
// No server answers here; an installation names its own.
inline constexpr char kDefaultUpdateServer[] = "http://update.esc-workbench.invalid";

// The address of a path ("/software/version_control.xml") on the server.
QUrl UpdateServerUrl(const IniDocument* langIni, const QString& path);
