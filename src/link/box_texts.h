#pragma once

#include <QString>
#include <functional>

// Texts of the interface box's channel firmware page. Each is a role of
// section "common" of "lang.ini" in the current language ("chs" or "eng"
// before the role), with a default of that language.

// Looks a role up in the current language: (role, default) -> text.
using BoxTextLookup = std::function<QString(const QString& role, const QString& def)>;

// The caption of btnScan: "Stop" while a scan runs, else "Scan".
QString ScanButtonText(bool scanning, bool chinese, const BoxTextLookup& text);

// The summary after the channel firmware loop: how many channels were
// flashed and how many failed; channels that could not be selected are not
// counted. The English form puts no blank between a count and "channels";
// the text before each count keeps one blank after it (LabelBeforeValue).
QString ChannelLoopSummary(int ok, int failed, bool chinese, const BoxTextLookup& text);
