#pragma once

#include "firmware/http_client.h"

#include <QString>

// Where a download from the update server is stored beside the program.

enum class DownloadKind { DatabaseArchive, SetupProgram, Other };

struct DownloadTarget {
    QString fileName; // beside the program
    DownloadKind kind = DownloadKind::Other;
};

// The extension test of an address: the characters starting at its last "."
// (as many as the extension has) equal the extension, case by case; so
// ".ZIP" is no ".zip".
bool HasExtension(const QString& address, const QString& extension);

// A file name for an address of another kind: the text after its last "/",
// without query or fragment, reduced to letters, digits, ".", "-" and "_"
// (no leading dots, at most 100 characters) and starting with "_", so that
// no download ever replaces a file of the installation ("lang.ini", the
// databases, the program). "_download" when nothing is left.
QString SanitisedDownloadName(const QString& address);

// A database archive (".zip", database mode) goes to "_dbupdate.zip", a
// setup program (".exe", program mode) to "_setup.exe", anything else under
// its sanitised name.
DownloadTarget ChooseDownloadTarget(const QString& address, bool databaseMode);

// GETs the address into the file: an existing file of that name goes first;
// the new one appears only when the whole answer arrived, so a failed
// download leaves no file. Returns what went wrong; empty when done.
QString DownloadToFile(HttpClient& http, const HttpRequest& request, const QString& path,
                       const HttpClient::Progress& progress);
