/*
 * Turns "lang.ini" into an ordered list of (object name, text, part) assignments for the main
 * window. Three static tables drive it: prefixed rows read from the common section under a
 * language-prefixed key with a default per language, shared rows read through LangKey with one
 * default, and the relay box captions. AllWindowTextAssignments joins the lists in a fixed order,
 * because the window applies them in sequence and the last write to a control wins.
 * FinalAssignment scans backwards, so it reports the text a control ends with.
 */
#include "app/window_texts.h"

#include "core/ini_document.h"
#include "app/lang_key.h"
#include "app/language_settings.h"

namespace {

// The "Title" row's own texts are never read; LanguageTextAssignments replaces it with the
// composed WindowTitle. Rows that name two controls give both the same text, and rows with a null
// Chinese text are English only.
const std::vector<PrefixedTextRow> kPrefixedRows = {
    // Window title and side bar.
    {"Title", {kMainWindowName}, "Velmor ESC System V1.0", "Velmor ESC System V1.0", TextPart::WindowTitle},
    {"TabAbout", {"tabLabel1"}, "About", "关于"},
    {"TabFirmware", {"tabLabel8"}, "Firmware Upgrade", "固件更新"},
    {"TabData", {"tabLabel9"}, "Data Recorder", "数据记录"},
    {"TabCale", {"tabLabel10"}, "Speed Calculator", "速度计算"},
    // Connection panel.
    {"StateGroup", {"GroupBox1"}, "Connection State", "连接状态"},
    {"Esc", {"Label1"}, "ESC", "电调"},
    {"Busy", {"Label2"}, "Busy", "工作指示"},
    {"SettingGroup", {"GroupBox2"}, "Setting To ESC", "设置电调"},
    {"Update", {"btnUpdate"}, "Write ESC", "参数写入电调"},
    {"Default", {"btnDefault"}, "Default", "恢复出厂设置"},
    {"UpdateHelp", {"Label9"}, "Write ESC", "参数写入电调"},
    {"DefaultHelp", {"Label10"}, "Default", "恢复出厂设置"},
    // Firmware page, interface-box upgrade page, progress panel.
    {"Info", {"Label3", "lbLabel3"}, "Info", "状态信息"},
    {"Controller", {"Label4", "lbLabel4"}, "Controller", "连接器件类型"},
    {"Hardware", {"Label5", "lbLabel5"}, "Hardware Version", "硬件版本"},
    {"Firmware", {"Label6", "lbLabel6"}, "Firmware Version", "固件版本"},
    {"UpgradeFirmware", {"Label7", "lbLabel7"}, "Firmware Upgrade", "可升级固件"},
    {"Version", {"lVersion", "lbVersion"}, "Database Version", "数据库版本"},
    {"Upgrade", {"btnUpgrade", "btnUpgrade2"}, "Upgrade", "升级"},
    {"StartScan", {"btnScan"}, "Scan", "扫描"},
    {"Process", {"Label8"}, "Progress Status:Please Waiting...", "处理中，请稍候..."},
    // Channel settings page.
    {"Color", {"lbColor"}, "Color", "颜色"},
    {"Rotation", {"lbRotation"}, "Rotation", "转向"},
    {"CW", {"rbCW"}, "CW", "正转"},
    {"CCW", {"rbCCW"}, "CCW", "反转"},
    {"Red", {"cbRed"}, "Red", "红"},
    {"Blue", {"cbBlue"}, "Blue", "蓝"},
    {"Green", {"cbGreen"}, "Green", "绿"},
    {"Read", {"btnRead"}, "Read Channel", nullptr},
    {"Write", {"btnWrite"}, "Write Channel", nullptr},
    // Menus.
    {"File", {"File1"}, "&File", "文件(&F)"},
    {"File_menu_english", {"English1"}, "&English", "&English"},
    {"File_menu_chinese", {"Chinese1"}, "Simplified Chinese(&C)", "Simplified Chinese(&C)"},
    {"File_menu_export", {"Export1"}, "Export Setting", "输出设置参数表"},
    {"File_menu_import", {"Import1"}, "Import Setting", "导入设置参数表"},
    {"File_menu_print", {"Print1"}, "Print Setting", "打印设置参数表"},
    {"File_menu_style", {"Style1"}, "Style", "界面风格"},
    {"File_menu_version", {"Version1"}, "Suppor Version", "支持版本"},
    {"File_menu_demo", {"Demo1"}, "Demo", "演示"},
    {"File_menu_exit", {"Exit1"}, "E&xit", "退出系统(&X)"},
    {"Device", {"Device1"}, "&Device", "器件(&D)"},
    {"Device_menu_esc", {"ESCSpeedController1"}, "ESC Speed Controller", "电调"},
    {"Device_menu_motor", {"MotorChecker1"}, "Motor Checker", "无刷分析仪"},
    {"Device_menu_lcd", {"LCDProgramCard1"}, "LCD Program Card", "2合1设定盒"},
    {"Help", {"Help1"}, "&Help", "帮助(&H)"},
    {"Help_menu_help", {"Help2"}, "&Help...", "帮助(&H)..."},
    {"Help_menu_about", {"About1"}, "&About...", "关于(&A)..."},
    {"Help_menu_history", {"History1"}, "&Revision History...", "更新历史(&R)..."},
    {"Help_menu_update", {"Update1"}, "&Update...", "更新(&U)..."},
    {"Help_menu_dbupdate", {"DBUpdate"}, "&Database Update...", "数据库更新(&D)..."},
    // Speed calculator.
    {"Desired_head_speed", {"calcLabel1"}, "Desired Head Speed", "期望大桨转速"},
    {"Teeth_of_main_gear", {"calcLabel2"}, "Teeth of Main Gear", "主齿盘"},
    {"Teeth_of_pinion", {"calcLabel3"}, "Teeth of Pinion", "马达主齿"},
    {"Magnetic_poles", {"calcLabel4"}, "Magnetic Poles", "马达极对数"},
    {"Kv_of_motor", {"calcLabel5"}, "KV of Motor", "马达KV"},
    {"Number_of_cells", {"calcLabel6"}, "Number of cells", "电池节数"},
    {"Battery_type_for_voltage_cell", {"calcLabel7"}, "Battery Type for Voltage/cell (Normal/Max/Min)",
     "单节电压 (正常电压/最大电压/最小电压)"},
    {"Battery_voltage", {"calcLabel10"}, "Battery Voltage (Normal/Max/Min)", "电池电压 (正常电压/最大电压/最小电压)"},
    {"Head_remainder_enough", {"calcLabel13"}, "Head Speed Remainder Enough? (Normal/Max/Min)",
     "对应的大桨转速 (正常电压/最大电压/最小电压)"},
    {"Should_set_governor_area", {"calcTextBox16"}, "Should Set Governor Area", "查图对应定速范围",
     TextPart::CaptionPart},
    {"Should_set_throttle_value", {"calcTextBox17"}, "Should Set Throttle Value", "查图对应油门点",
     TextPart::CaptionPart},
    {"Warning", {"calcLabel16"},
     "Warning! This calculator is ONLY available for Velmor Quorvane series ESC. The misuse with other brands ESCs "
     "may cause unpredictable effect.",
     "警告！因算法存在差异，本程序仅适用于岚析科技有限公司生产的锇钒系列空模电子调速器，不可适用于其他品牌。"},
};

// One default serves both languages; these are read with their own language flag, apart from the
// rest.
const std::vector<SharedTextRow> kBoxCaptionRows = {
    {"RELAYBOX1", {"RELAYBOX1"}, "RELAYBOX"},
    {"RELAYBOX2", {"RELAYBOX2"}, "RELAYBOX UART->ESC"},
    {"RELAYBOX3", {"RELAYBOX3"}, "RELAYBOX CAN"},
    {"RELAYBOX4", {"RELAYBOX4"}, "RELAYBOX CAN->ESC"},
    {"RELAYBOX5", {"RELAYBOX5"}, "RELAYBOX ESC Param"},
};

// Appended after the prefixed rows, so where a control also appears there (btnRead, btnWrite) this
// later text stands.
const std::vector<SharedTextRow> kSharedRows = {
    {"ThrottleAmount", {"lblTH"}, "油门值"},
    {"MbRPM", {"lblRPM"}, "主旋翼转速"},
    {"MotorPoles", {"lblPoles"}, "电机磁极数"},
    {"MainDriveGear", {"lblZC"}, "主齿数"},
    {"DriveGearRatio", {"rbCB"}, "齿轮比"},
    {"RequiredRPM", {"lblReRPM"}, "需求转速"},
    {"RequiredTH", {"lblReTH"}, "需求设置油门值"},
    {"MotorDriveGear", {"rbDJC"}, "电机齿齿数"},
    {"SettingDGR", {"gbSelect"}, "齿轮比设置"},
    {"ReadChannel", {"btnRead"}, "读取通道"},
    {"WriteChannel", {"btnWrite"}, "写入通道"},
    // Each channel key is read once for the upgrade page's check box and
    // once more for the channel page's radio button.
    {"Channel1", {"cbChannel1"}, "Channel 1"},
    {"Channel2", {"cbChannel2"}, "Channel 2"},
    {"Channel3", {"cbChannel3"}, "Channel 3"},
    {"Channel4", {"cbChannel4"}, "Channel 4"},
    {"Channel5", {"cbChannel5"}, "Channel 5"},
    {"Channel6", {"cbChannel6"}, "Channel 6"},
    {"Channel7", {"cbChannel7"}, "Channel 7"},
    {"Channel8", {"cbChannel8"}, "Channel 8"},
    {"Channel1", {"rbChannel1"}, "Channel 1"},
    {"Channel2", {"rbChannel2"}, "Channel 2"},
    {"Channel3", {"rbChannel3"}, "Channel 3"},
    {"Channel4", {"rbChannel4"}, "Channel 4"},
    {"Channel5", {"rbChannel5"}, "Channel 5"},
    {"Channel6", {"rbChannel6"}, "Channel 6"},
    {"Channel7", {"rbChannel7"}, "Channel 7"},
    {"Channel8", {"rbChannel8"}, "Channel 8"},
    {"Basic", {"tabLabel11"}, "Basic"},
};

// Each row's key is read once, then one Text assignment is pushed per listed control; a row with
// no controls would read its key but add nothing.
void AppendShared(std::vector<TextAssignment>& out, const IniDocument& ini, bool chinese,
                  std::span<const SharedTextRow> rows)
{
    for (const SharedTextRow& row : rows) {
        // Keys are ASCII and taken as Latin-1, while defaults may hold non-ASCII characters and
        // are taken as UTF-8.
        const QString text =
            LangKey(ini, chinese, QString::fromLatin1(row.key), QString::fromUtf8(row.def));
        for (const char* control : row.controls)
            out.push_back({QString::fromLatin1(control), text, TextPart::Text});
    }
}

} // namespace

// The spans view namespace-scope vectors of static lifetime, so they stay valid for the whole
// program.
std::span<const PrefixedTextRow> PrefixedTextRows() { return kPrefixedRows; }
std::span<const SharedTextRow> BoxCaptionRows() { return kBoxCaptionRows; }
std::span<const SharedTextRow> SharedTextRows() { return kSharedRows; }

std::vector<TextAssignment> BoxCaptionAssignments(const IniDocument& ini, bool chinese)
{
    std::vector<TextAssignment> out;
    AppendShared(out, ini, chinese, kBoxCaptionRows);
    return out;
}

std::vector<TextAssignment> LanguageTextAssignments(const IniDocument& ini, bool chinese,
                                                    const QString& softwareVersion,
                                                    const QString& databaseVersion)
{
    const QString common = QString::fromLatin1(kCommonSection);
    std::vector<TextAssignment> out;
    for (const PrefixedTextRow& row : kPrefixedRows) {
        // The window title is built from both version strings instead of the row's own texts, and
        // it always uses kMainWindowName as the target.
        if (row.part == TextPart::WindowTitle) {
            out.push_back({QString::fromLatin1(kMainWindowName),
                           WindowTitle(ini, chinese, softwareVersion, databaseVersion), TextPart::WindowTitle});
            continue;
        }
        if (chinese && row.chinese == nullptr)
            continue; // English-only rows: no "chs" key is read
        // The two-argument LangKey only builds the key name ("chs" or "eng" + role), and the read
        // goes to the common section. For example, in Chinese role "Info" reads "chs" + "Info"
        // with the row's Chinese default, and both Label3 and lbLabel3 receive it.
        const QString text = ini.ReadString(common, LangKey(chinese, QString::fromLatin1(row.role)),
                                            QString::fromUtf8(chinese ? row.chinese : row.english));
        // Each control keeps the row's part, so calcTextBox16 and calcTextBox17 get CaptionPart
        // assignments.
        for (const char* control : row.controls)
            out.push_back({QString::fromLatin1(control), text, row.part});
    }
    return out;
}

std::vector<TextAssignment> SharedTextAssignments(const IniDocument& ini, bool chinese)
{
    std::vector<TextAssignment> out;
    AppendShared(out, ini, chinese, kSharedRows);
    return out;
}

// The key doubles as the default, so a missing entry still shows "DisConnect" or "Connect".
TextAssignment ConnectButtonAssignment(const IniDocument& ini, bool chinese, bool autoConnect)
{
    const QString key = autoConnect ? QStringLiteral("DisConnect") : QStringLiteral("Connect");
    return {QStringLiteral("btnConnect"), LangKey(ini, chinese, key, key), TextPart::Text};
}

// boxCaptionsChinese can differ from chinese. On a first run the captions are read as English
// (false) even when Chinese is then chosen.
std::vector<TextAssignment> AllWindowTextAssignments(const IniDocument& ini, bool boxCaptionsChinese,
                                                     bool chinese, bool autoConnect,
                                                     const QString& softwareVersion,
                                                     const QString& databaseVersion)
{
    // The order matters: box captions, then title and prefixed texts, then shared texts, then the
    // connect button, so later entries override earlier ones for the same control.
    std::vector<TextAssignment> out = BoxCaptionAssignments(ini, boxCaptionsChinese);
    const auto language = LanguageTextAssignments(ini, chinese, softwareVersion, databaseVersion);
    out.insert(out.end(), language.begin(), language.end());
    const auto shared = SharedTextAssignments(ini, chinese);
    out.insert(out.end(), shared.begin(), shared.end());
    out.push_back(ConnectButtonAssignment(ini, chinese, autoConnect));
    return out;
}

// Matches both name and part, so a control's Text and CaptionPart are tracked separately. The
// returned pointer points into list and is valid only while list is unchanged. Example: in
// English, btnRead first gets the prefixed "Read" text and then the shared "ReadChannel" one, so
// the shared entry is returned.
const TextAssignment* FinalAssignment(const std::vector<TextAssignment>& list, const QString& objectName,
                                      TextPart part)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->objectName == objectName && it->part == part)
            return &*it;
    return nullptr;
}
