/*
 * Each name is an inline constexpr char array whose text equals its identifier, so every
 * translation unit that includes it shares one definition at one address. The three arrays below
 * gather the fixed names by role: 90 widgets, 4 menus and 22 menu items. Names built from a prefix
 * at run time are kept out of these lists, and so is cbMode, which the page builder makes.
 */
#pragma once

#include <array>

// The object names of the window's controls, menus and menu items: the
// layout gives them, the handlers look controls up by them, and the tests
// find what a user would press by them. Numbered families (ListBoxItem1..11,
// tabLayout1..13, calcTextBox1..19, cbChannel1..8 ...) are built from their
// prefix where they are used.
namespace Names {

// Widgets of the window.
inline constexpr char Panel1[] = "Panel1";
// Each text must match the object name the layout gives, character for character; changing one
// string here without the same change in the layout leaves that control unfound by name.
inline constexpr char ListBox1[] = "ListBox1";
inline constexpr char ListBox2[] = "ListBox2";
inline constexpr char Panel3[] = "Panel3";
inline constexpr char Panel4[] = "Panel4";
inline constexpr char Panel5[] = "Panel5";
inline constexpr char Label8[] = "Label8";
inline constexpr char Panel6[] = "Panel6";
inline constexpr char Panel2[] = "Panel2";
// Lower-case, unlike most names here, and used exactly as spelled.
inline constexpr char web[] = "web";
inline constexpr char DevListBox[] = "DevListBox";
inline constexpr char imgLogo[] = "imgLogo";
inline constexpr char GroupBox1[] = "GroupBox1";
inline constexpr char Label1[] = "Label1";
inline constexpr char Label2[] = "Label2";
inline constexpr char Circle1[] = "Circle1";
inline constexpr char Circle2[] = "Circle2";
inline constexpr char btnConnect[] = "btnConnect";
inline constexpr char GroupBox2[] = "GroupBox2";
inline constexpr char btnUpdate[] = "btnUpdate";
inline constexpr char btnDefault[] = "btnDefault";
inline constexpr char Label9[] = "Label9";
inline constexpr char Label10[] = "Label10";
inline constexpr char Label3[] = "Label3";
inline constexpr char Label4[] = "Label4";
inline constexpr char Label5[] = "Label5";
inline constexpr char Label6[] = "Label6";
inline constexpr char Label7[] = "Label7";
// lVersion and lbVersion further down differ by one letter and name two different widgets.
inline constexpr char lVersion[] = "lVersion";
// The e-prefixed identity widgets and the tb-prefixed ones below (tbController, tbHardware,
// tbFirmware) are separate objects, each set with its own name.
inline constexpr char eController[] = "eController";
inline constexpr char eHardware[] = "eHardware";
inline constexpr char eFirmware[] = "eFirmware";
inline constexpr char cbFirmware[] = "cbFirmware";
// btnUpgrade2 further down is listed as a fixed name of its own, apart from this one.
inline constexpr char btnUpgrade[] = "btnUpgrade";
inline constexpr char eMessage[] = "eMessage";
inline constexpr char TabControl1[] = "TabControl1";
inline constexpr char StringGrid1[] = "StringGrid1";
inline constexpr char StringGrid2[] = "StringGrid2";
inline constexpr char PlotGrid1[] = "PlotGrid1";
inline constexpr char btnStart[] = "btnStart";
inline constexpr char btnLoad[] = "btnLoad";
inline constexpr char btnSave[] = "btnSave";
inline constexpr char btnPrint[] = "btnPrint";
inline constexpr char lblTH[] = "lblTH";
inline constexpr char lblRPM[] = "lblRPM";
inline constexpr char lblPoles[] = "lblPoles";
inline constexpr char lblZC[] = "lblZC";
inline constexpr char rbCB[] = "rbCB";
inline constexpr char rbDJC[] = "rbDJC";
inline constexpr char lblReRPM[] = "lblReRPM";
inline constexpr char lblReTH[] = "lblReTH";
inline constexpr char gbSelect[] = "gbSelect";
// Each nb name has a label or radio button with the same suffix above (lblPoles, rbDJC, lblZC,
// rbCB); they are distinct objects.
inline constexpr char nbPoles[] = "nbPoles";
inline constexpr char nbDJC[] = "nbDJC";
inline constexpr char nbZC[] = "nbZC";
inline constexpr char nbCB[] = "nbCB";
inline constexpr char tbPercent[] = "tbPercent";
inline constexpr char lblPercent[] = "lblPercent";
inline constexpr char lblRightRPM[] = "lblRightRPM";
inline constexpr char lblHighRPM[] = "lblHighRPM";
inline constexpr char lblLowRPM[] = "lblLowRPM";
inline constexpr char lblTips[] = "lblTips";
// lbLabel3..lbLabel7 are separate from Label3..Label7 above; the prefix is the only difference in
// their names.
inline constexpr char lbLabel3[] = "lbLabel3";
inline constexpr char lbLabel4[] = "lbLabel4";
inline constexpr char lbLabel5[] = "lbLabel5";
inline constexpr char lbLabel6[] = "lbLabel6";
inline constexpr char lbLabel7[] = "lbLabel7";
inline constexpr char lbVersion[] = "lbVersion";
inline constexpr char btnUpgrade2[] = "btnUpgrade2";
inline constexpr char btnScan[] = "btnScan";
// gbChannel2 below is a separate widget listed under its own fixed name.
inline constexpr char gbChannel[] = "gbChannel";
inline constexpr char tbController[] = "tbController";
inline constexpr char tbHardware[] = "tbHardware";
inline constexpr char tbFirmware[] = "tbFirmware";
inline constexpr char scbFirmware[] = "scbFirmware";
inline constexpr char vgmMessage[] = "vgmMessage";
inline constexpr char lbColor[] = "lbColor";
inline constexpr char lbRotation[] = "lbRotation";
inline constexpr char rbCW[] = "rbCW";
inline constexpr char rbCCW[] = "rbCCW";
inline constexpr char cbRed[] = "cbRed";
inline constexpr char cbBlue[] = "cbBlue";
inline constexpr char cbGreen[] = "cbGreen";
inline constexpr char btnRead[] = "btnRead";
inline constexpr char btnWrite[] = "btnWrite";
inline constexpr char gbChannel2[] = "gbChannel2";
inline constexpr char sMessage[] = "sMessage";
inline constexpr char calcLabel16[] = "calcLabel16";
// Also a member of the tabLayout1..13 family, so the name built from that prefix and 8 gives this
// same text; any rename must keep the two equal.
inline constexpr char tabLayout8[] = "tabLayout8";
// Last entry of kWindowWidgets. A widget name added here must be appended there and the array size
// raised: a size above the number of entries fills the tail with null pointers, and one below
// fails to compile.
inline constexpr char rbChannel1[] = "rbChannel1";

// Controls the page builder makes on the parameter pages.
inline constexpr char cbMode[] = "cbMode";

// Menus.
inline constexpr char File1[] = "File1";
inline constexpr char Device1[] = "Device1";
inline constexpr char Help1[] = "Help1";
// Last of the four entries of kMenus; the same size rule holds there.
inline constexpr char Version1[] = "Version1";

// Menu items.
inline constexpr char English1[] = "English1";
inline constexpr char Chinese1[] = "Chinese1";
inline constexpr char Export1[] = "Export1";
inline constexpr char Import1[] = "Import1";
inline constexpr char Print1[] = "Print1";
inline constexpr char Style1[] = "Style1";
inline constexpr char Demo1[] = "Demo1";
inline constexpr char Exit1[] = "Exit1";
inline constexpr char ESCSpeedController1[] = "ESCSpeedController1";
inline constexpr char MotorChecker1[] = "MotorChecker1";
inline constexpr char LCDProgramCard1[] = "LCDProgramCard1";
inline constexpr char RELAYBOX1[] = "RELAYBOX1";
inline constexpr char RELAYBOX2[] = "RELAYBOX2";
inline constexpr char RELAYBOX3[] = "RELAYBOX3";
inline constexpr char RELAYBOX4[] = "RELAYBOX4";
inline constexpr char RELAYBOX5[] = "RELAYBOX5";
inline constexpr char Help2[] = "Help2";
inline constexpr char About1[] = "About1";
inline constexpr char History1[] = "History1";
inline constexpr char Update1[] = "Update1";
// Has no trailing digit, unlike its neighbours; it is used as spelled.
inline constexpr char DBUpdate[] = "DBUpdate";
// Last entry of kMenuItems, whose size of 22 must follow the number of names listed.
inline constexpr char N3[] = "N3";

// Every fixed-name widget the window is built with.
inline constexpr std::array<const char*, 90> kWindowWidgets{
    Panel1, ListBox1, ListBox2, Panel3, Panel4, Panel5, Label8, Panel6, Panel2, web, DevListBox, imgLogo,
    GroupBox1, Label1, Label2, Circle1, Circle2, btnConnect, GroupBox2, btnUpdate, btnDefault, Label9, Label10,
    Label3, Label4, Label5, Label6, Label7, lVersion, eController, eHardware, eFirmware, cbFirmware,
    btnUpgrade, eMessage, TabControl1, StringGrid1, StringGrid2, PlotGrid1, btnStart, btnLoad, btnSave,
    btnPrint, lblTH, lblRPM, lblPoles, lblZC, rbCB, rbDJC, lblReRPM, lblReTH, gbSelect, nbPoles, nbDJC, nbZC,
    nbCB, tbPercent, lblPercent, lblRightRPM, lblHighRPM, lblLowRPM, lblTips, lbLabel3, lbLabel4, lbLabel5,
    lbLabel6, lbLabel7, lbVersion, btnUpgrade2, btnScan, gbChannel, tbController, tbHardware, tbFirmware,
    scbFirmware, vgmMessage, lbColor, lbRotation, rbCW, rbCCW, cbRed, cbBlue, cbGreen, btnRead, btnWrite,
    gbChannel2, sMessage, calcLabel16, tabLayout8, rbChannel1
};

// Every menu of the menu bar.
inline constexpr std::array<const char*, 4> kMenus{
    File1, Device1, Help1, Version1
};

// Every fixed-name menu item.
inline constexpr std::array<const char*, 22> kMenuItems{
    English1, Chinese1, Export1, Import1, Print1, Style1, Demo1, Exit1, ESCSpeedController1, MotorChecker1,
    LCDProgramCard1, RELAYBOX1, RELAYBOX2, RELAYBOX3, RELAYBOX4, RELAYBOX5, Help2, About1, History1, Update1,
    DBUpdate, N3
};

} // namespace Names
