#pragma once

#include <QString>
#include <span>
#include <vector>

class IniDocument;

// The texts LoadLanguage puts on the main window's controls, as data, and the
// ordered assignments they produce. The window applies each assignment to the
// control with that object name, in list order, so where two reads set the
// same control the later one stands (btnRead/btnWrite in English).

// Which text of a control an assignment sets.
enum class TextPart {
    Text,        // text of a label/button/check box, caption of a menu item or group box
    CaptionPart, // the caption part of a compound box (calcTextBox16, calcTextBox17)
    WindowTitle, // the main window's caption (object name kMainWindowName)
};

inline const char* const kMainWindowName = "frmInterface";

struct TextAssignment {
    QString objectName;
    QString text;
    TextPart part = TextPart::Text;
    bool operator==(const TextAssignment&) const = default;
};

// A language-prefixed text: "chs"/"eng" + role, each language with its own
// default. `chinese` null: English only, no "chs" key is read.
struct PrefixedTextRow {
    const char* role;
    std::vector<const char*> controls;
    const char* english;
    const char* chinese;
    TextPart part = TextPart::Text;
};

// A text read through LangKey: one default for both languages.
struct SharedTextRow {
    const char* key;
    std::vector<const char*> controls;
    const char* def;
};

// Every prefixed row in reading order, "Title" first (its text is only the
// first part of the caption; see WindowTitle in language_settings.h).
std::span<const PrefixedTextRow> PrefixedTextRows();
// "RELAYBOX1".."RELAYBOX5": the device items' captions.
std::span<const SharedTextRow> BoxCaptionRows();
// Governor page, channel pages ("Channel1".."Channel8" each read twice:
// cbChannelN for all N, then rbChannelN), side-bar item 11, in reading order.
std::span<const SharedTextRow> SharedTextRows();

// Captions of RELAYBOX1..5 (read before the language is chosen; on the very
// first run neither language item is checked, so pass chinese = false).
std::vector<TextAssignment> BoxCaptionAssignments(const IniDocument& ini, bool chinese);

// The window title, then every prefixed text of the language, in table order
// ("Title" itself yields the composed window title).
std::vector<TextAssignment> LanguageTextAssignments(const IniDocument& ini, bool chinese,
                                                    const QString& softwareVersion,
                                                    const QString& databaseVersion);

// The LangKey texts after the language branch (governor, channels, "Basic").
std::vector<TextAssignment> SharedTextAssignments(const IniDocument& ini, bool chinese);

// btnConnect: "DisConnect" while connecting automatically, else "Connect".
TextAssignment ConnectButtonAssignment(const IniDocument& ini, bool chinese, bool autoConnect);

// All of the above in LoadLanguage's order (box captions, title + prefixed,
// shared, connect button). The box captions are read before the language is
// chosen: `boxCaptionsChinese` is whether Chinese1 was checked at that point
// (false on the very first run). Label1 is overwritten afterwards by the
// checked device item's caption (DeviceLabelSource in language_settings.h).
std::vector<TextAssignment> AllWindowTextAssignments(const IniDocument& ini, bool boxCaptionsChinese,
                                                     bool chinese, bool autoConnect,
                                                     const QString& softwareVersion,
                                                     const QString& databaseVersion);

// The text each control ends with (the last assignment to it), or nullptr.
const TextAssignment* FinalAssignment(const std::vector<TextAssignment>& list, const QString& objectName,
                                      TextPart part = TextPart::Text);
