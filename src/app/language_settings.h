#pragma once

#include "app/config_file.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class IniDocument;

// The settings of section "common" that LoadLanguage reads, and the pure
// decisions of a run: window title, model menu entries, visibilities, the
// device label.

inline constexpr int kCalculatorFieldCount = 19;
using CalculatorTexts = std::array<QString, kCalculatorFieldCount>;

// Defaults of "cacl1".."cacl19" (index 0 is "cacl1").
extern const std::array<const char*, kCalculatorFieldCount> kCalculatorDefaults;

// "cacl" + number, number 1..19.
QString CalculatorKey(int number);

struct CommonSettings {
    QString softwareVersion = QStringLiteral("V1.0.0");
    bool lang = true;         // true: Simplified Chinese
    QString icon;             // used unchanged (relative to the working folder)
    int aboutX = 16, aboutY = 16, aboutW = 589, aboutH = 427;
    // Relative to the program folder ("\" already turned into "/").
    QString aboutImage, aboutIcon, firmwareIcon, dataIcon, calcIcon, styleImage;
    CalculatorTexts calculator; // defaults filled in
    bool autoUpdate = true;
    bool styleColor = false;  // true: tabLabel1..10 take "labelstyle2"
};

// Every setting with its default; kinds as "common" stores them (booleans are
// integers: "true"/"false" give the default).
CommonSettings ReadCommonSettings(const IniDocument& ini);

// "\" as path separator becomes "/"; empty stays empty. A relative picture
// path is joined to the program folder (never taken as absolute).
QString ProgramFilePath(const QString& programFolder, const QString& relative);

// The date part of the English title: V "2014-03-20" gives "03-20-2014"
// (up to 5 bytes after the first "-", "-", the first up to 4 bytes).
QString EnglishDatabaseDate(const QString& databaseVersion);

// "chsTitle"/"engTitle" + " " + software version + "      Database: " + the
// database version (Chinese) or EnglishDatabaseDate + "(MM-DD-YY)" (English).
QString WindowTitle(const IniDocument& ini, bool chinese, const QString& softwareVersion,
                    const QString& databaseVersion);

// One entry of the supported-versions menu per model section.
struct ModelMenuEntry {
    QString caption; // "name", default the section name
    QString hint;    // the section name, passed to LoadDefinitions
    int tag = 0;     // 3 + k, k counting the model sections before it
    bool visible = false;
    bool demoValid = true; // false: "demo" missing or no boolean text (entry hidden)
};

// Model sections are every section but one named exactly "common". A missing
// or non-boolean "demo" hides that entry (it keeps its number) and the run
// goes on, so one bad section cannot cost the user the rest of the menu.
std::vector<ModelMenuEntry> ReadModelMenuEntries(const IniDocument& ini);

// The language of a run: the checked language item stands; only while
// neither Chinese1 nor English1 is checked (the form's state at start) does
// "lang" decide. True: Simplified Chinese.
bool ChooseLanguage(bool chineseChecked, bool englishChecked, const CommonSettings& settings);

// The first run is recognised by Version1 holding fewer than 3 items (Demo1
// and N3 are always there).
inline bool IsFirstLanguageRun(int version1ItemCount) { return version1ItemCount < 3; }

struct VisibilityAssignment {
    QString objectName;
    bool visible = false;
    bool operator==(const VisibilityAssignment&) const = default;
};

// ESCSpeedController1, LCDProgramCard1, MotorChecker1, Version1, RELAYBOX1..5
// from switches 1..9, in switch order.
std::vector<VisibilityAssignment> MenuVisibility(const FeatureSwitches& switches);
// lbColor, cbRed, cbGreen, cbBlue (switch 10); lbRotation, rbCW, rbCCW (switch 11).
std::vector<VisibilityAssignment> ChannelWidgetVisibility(const FeatureSwitches& switches);

// Device items in the order LoadLanguage looks at them for Label1.
inline constexpr std::array<const char*, 8> kDeviceItems{
    "ESCSpeedController1", "MotorChecker1", "LCDProgramCard1", "RELAYBOX1",
    "RELAYBOX2", "RELAYBOX3", "RELAYBOX4", "RELAYBOX5"};

// The checked device item whose caption Label1 takes (the last checked one in
// kDeviceItems order); nullopt when none is checked (Label1 keeps "Esc").
// `checked` is indexed like kDeviceItems.
std::optional<QString> DeviceLabelSource(const std::array<bool, 8>& checked);

// eController takes LCDProgramCard1's caption only when that item is the one
// giving Label1 its caption and eController is not empty.
bool ControllerTakesLcdCaption(const std::array<bool, 8>& checked, const QString& eControllerText);
