#pragma once

#include <QByteArray>
#include <QString>
#include <string>

// Where the help panel's texts come from: the fixed help keys, the help
// files a help text may list, and how their bytes become text.

// Tags that are no item index.
inline constexpr int kStoredModeHelpTag = 99;

// The section-"common" key of a fixed help tag (100 to 105): the device
// boxes' keys have an LCD program box variant. Empty for any other tag.
QString FixedHelpKey(int tag, bool lcdProgramBox);

// A help text holding ";;" is a list of help files.
inline bool IsHelpFileList(const QString& text) { return text.contains(QStringLiteral(";;")); }

enum class HelpFileKind {
    Picture, // ".gif", ".png", ".jpg"
    Page,    // ".htm", ".html", shown in the help browser
    Text,    // anything else
};
// By the extension of the full name, compared exactly (".PNG" is a text file).
HelpFileKind HelpFileKindOf(const QString& fullName);

// The device identity a page name may hold: "[E]" the controller, "[H]" the
// hardware and "[F]" the firmware text.
struct HelpIdentity {
    std::string controller;
    std::string hardware;
    std::string firmware;
};

// An identity text fit to stand in a file name: shown as Latin-1, without
// "/", "\" and "..", and never a lone ".", so a device cannot name a file
// outside the folder.
QString FileNamePart(const std::string& identity);

struct HelpFile {
    HelpFileKind kind = HelpFileKind::Text;
    QString fullName; // what a missing file shows in its place
};

// The help folder beside the program ("<programFolder>help/").
QString HelpFolder(const QString& programFolder);

// One entry of a help-file list, relative to the help folder ("\" read as
// "/"); a page's name has the identity texts in place of "[E]", "[H]", "[F]".
// Each mark of the entry's own text is replaced once: a mark that an
// identity text brings in stays as written.
HelpFile ResolveHelpEntry(const QString& programFolder, const QString& entry, const HelpIdentity& identity);

// Is there a file of that name inside the help folder (links resolved)?
// Anything outside it counts as missing.
bool IsHelpFile(const QString& programFolder, const QString& fullName);

// The most bytes read of a help text file and of a help page; a longer file
// is shown cut.
inline constexpr qint64 kMaxHelpTextBytes = 256 * 1024;
inline constexpr qint64 kMaxHelpPageBytes = 2 * 1024 * 1024;
// Pictures larger than this (file or pixels) are not shown.
inline constexpr qint64 kMaxHelpPictureBytes = 16 * 1024 * 1024;
inline constexpr int kMaxHelpPictureSide = 4096;

// Reads the first `limit` bytes of a file, and the rest of a UTF-8
// character the limit cuts; empty when it cannot be read.
QByteArray ReadHelpBytes(const QString& fullName, qint64 limit);

// Bytes of a help file as text: by its byte-order mark (UTF-8, UTF-16),
// else UTF-8 when they are UTF-8 (DecodeUtf8), else GB18030 (the Chinese code
// page the help files were written in). Undecodable bytes end the text.
QString DecodeHelpText(const QByteArray& bytes);

// A text file as the panel shows it: every line ending in a line break.
QString HelpTextFileContents(const QByteArray& bytes);

// A help page as text: as DecodeHelpText, but a GB charset named in the page
// ("gb2312", "gbk", "gb18030") decides before the UTF-8 test.
QString DecodeHelpPage(const QByteArray& bytes);
