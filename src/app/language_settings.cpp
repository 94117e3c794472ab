/*
 * Reads the common settings of "lang.ini" with built-in defaults and builds paths below the
 * program folder and the window caption. It also turns the feature switches and checked device
 * items into the menu, widget and label decisions.
 */
#include "app/language_settings.h"

#include "core/ini_document.h"
#include "app/lang_key.h"

// Field i is the default for key "cacl" + (i + 1), used whenever that key is missing.
const std::array<const char*, kCalculatorFieldCount> kCalculatorDefaults{
    "2300", "153",  "16",    "4",    "740",  "12",   "3.3V", "3.6V",          "2.7V",  "39.6V",
    "42.2V", "32.4V", "3064", "3343", "2507", "Governor_High", "77.5%", "21993.75", "87975"};

namespace {

QString Common() { return QString::fromLatin1(kCommonSection); }

// Paths in "lang.ini" are written with either separator.
QString Slashes(QString path) { return path.replace(u'\\', u'/'); }

} // namespace

QString CalculatorKey(int number) { return QStringLiteral("cacl") + QString::number(number); }

CommonSettings ReadCommonSettings(const IniDocument& ini)
{
    const QString c = Common();
    CommonSettings s;
    // The default is the value CommonSettings already starts with.
    s.softwareVersion = ini.ReadString(c, QStringLiteral("software_version"), s.softwareVersion);
    // With no "lang" key, the language defaults to Chinese.
    s.lang = ini.ReadBool(c, QStringLiteral("lang"), true);
    s.icon = Slashes(ini.ReadString(c, QStringLiteral("icon"), QString()));
    s.aboutX = ini.ReadInteger(c, QStringLiteral("aboutimage_x"), 16);
    s.aboutY = ini.ReadInteger(c, QStringLiteral("aboutimage_y"), 16);
    s.aboutW = ini.ReadInteger(c, QStringLiteral("aboutimage_w"), 589);
    s.aboutH = ini.ReadInteger(c, QStringLiteral("aboutimage_h"), 427);
    s.aboutImage = Slashes(ini.ReadString(c, QStringLiteral("aboutimage"), QString()));
    s.aboutIcon = Slashes(ini.ReadString(c, QStringLiteral("abouticon"), QString()));
    s.firmwareIcon = Slashes(ini.ReadString(c, QStringLiteral("firmwareicon"), QString()));
    s.dataIcon = Slashes(ini.ReadString(c, QStringLiteral("dataicon"), QString()));
    s.calcIcon = Slashes(ini.ReadString(c, QStringLiteral("calcicon"), QString()));
    for (int i = 0; i < kCalculatorFieldCount; ++i)
        s.calculator[static_cast<size_t>(i)] =
            ini.ReadString(c, CalculatorKey(i + 1), QString::fromLatin1(kCalculatorDefaults[static_cast<size_t>(i)]));
    s.autoUpdate = ini.ReadBool(c, QStringLiteral("autoupdate"), true);
    s.styleImage = Slashes(ini.ReadString(c, QStringLiteral("styleimage"), QString()));
    s.styleColor = ini.ReadBool(c, QStringLiteral("stylecolor"), false);
    return s;
}

QString ProgramFilePath(const QString& programFolder, const QString& relative)
{
    // An empty relative path gives an empty result, not the folder itself.
    if (relative.isEmpty())
        return QString();
    QString folder = programFolder;
    // With an empty folder, the relative path is returned with only its separators changed.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    // Always below the program folder: a leading "/" does not make it absolute.
    return folder + Slashes(relative);
}

QString EnglishDatabaseDate(const QString& databaseVersion)
{
    const QByteArray v = databaseVersion.toUtf8();
    // For example, "AAAA-BB-CC" gives mid(5, 5) = "BB-CC" and left(4) = "AAAA", so the result is
    // "BB-CC-AAAA". With no dash, the first five characters come first.
    const qsizetype dash = v.indexOf('-'); // -1 when none: the month part starts at 0
    const QByteArray monthDay = v.mid(dash + 1, 5);
    return QString::fromUtf8(monthDay + '-' + v.left(4));
}

QString WindowTitle(const IniDocument& ini, bool chinese, const QString& softwareVersion,
                    const QString& databaseVersion)
{
    const QString title = ini.ReadString(Common(), LangKey(chinese, QStringLiteral("Title")),
                                         QStringLiteral("Velmor ESC System V1.0"));
    // The six spaces before "Database:" are part of the caption.
    QString caption = title + u' ' + softwareVersion + QStringLiteral("      Database: ");
    if (chinese)
        caption += databaseVersion;
    else
        caption += EnglishDatabaseDate(databaseVersion) + QStringLiteral("(MM-DD-YY)");
    return caption;
}

bool ChooseLanguage(bool chineseChecked, bool englishChecked, const CommonSettings& settings)
{
    // A checked menu item overrides the file: the result is Chinese exactly when its item is
    // checked. Only when neither item is checked does the "lang" setting decide.
    if (chineseChecked || englishChecked)
        return chineseChecked;
    return settings.lang;
}

std::vector<ModelMenuEntry> ReadModelMenuEntries(const IniDocument& ini)
{
    std::vector<ModelMenuEntry> entries;
    // k counts only the non-"common" sections, so tags run 3, 4, 5 ... in section order.
    int k = 0;
    for (const QString& section : ini.SectionNames()) {
        if (section == Common())
            continue;
        ModelMenuEntry e;
        // Without a "name" key, the section name itself is the caption.
        e.caption = ini.ReadString(section, QStringLiteral("name"), section);
        e.hint = section;
        e.tag = 3 + k++;
        const std::optional<QString> demo = ini.Value(section, QStringLiteral("demo"));
        // A missing or unparseable "demo" value leaves demoValid false and the entry hidden.
        const std::optional<bool> on = demo ? ParseBoolText(*demo) : std::nullopt;
        e.demoValid = on.has_value();
        e.visible = on.value_or(false);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<VisibilityAssignment> MenuVisibility(const FeatureSwitches& switches)
{
    // Switches 0 to 8 map in this order to the items; switches 9 and 10 belong to the channel
    // widgets.
    static constexpr std::array<const char*, 9> kItems{
        "ESCSpeedController1", "LCDProgramCard1", "MotorChecker1", "Version1", "RELAYBOX1",
        "RELAYBOX2", "RELAYBOX3", "RELAYBOX4", "RELAYBOX5"};
    std::vector<VisibilityAssignment> out;
    for (size_t i = 0; i < kItems.size(); ++i)
        out.push_back({QString::fromLatin1(kItems[i]), switches[i]});
    return out;
}

std::vector<VisibilityAssignment> ChannelWidgetVisibility(const FeatureSwitches& switches)
{
    std::vector<VisibilityAssignment> out;
    // Switch 9 governs the colour widgets and switch 10 the rotation widgets.
    for (const char* name : {"lbColor", "cbRed", "cbGreen", "cbBlue"})
        out.push_back({QString::fromLatin1(name), switches[9]});
    for (const char* name : {"lbRotation", "rbCW", "rbCCW"})
        out.push_back({QString::fromLatin1(name), switches[10]});
    return out;
}

std::optional<QString> DeviceLabelSource(const std::array<bool, 8>& checked)
{
    std::optional<QString> source;
    // The last checked item wins; with none checked, the result is nullopt.
    for (size_t i = 0; i < kDeviceItems.size(); ++i)
        if (checked[i])
            source = QString::fromLatin1(kDeviceItems[i]);
    return source;
}

bool ControllerTakesLcdCaption(const std::array<bool, 8>& checked, const QString& eControllerText)
{
    // True only when LCDProgramCard1 is the last checked item and the controller text is not
    // empty.
    return DeviceLabelSource(checked) == QStringLiteral("LCDProgramCard1") && !eControllerText.isEmpty();
}
