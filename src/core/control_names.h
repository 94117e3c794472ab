#pragma once

#include <QLatin1String>
#include <array>

// The object names of the window's controls, menus and menu items: the
// layout gives them, the handlers look controls up by them, and the tests
// find what a user would press by them. Numbered families (ListBoxItem1..11,
// tabLayout1..13, calcTextBox1..19, cbChannel1..8 ...) are built from their
// prefix where they are used.
namespace Names {

// Widgets of the window.
inline constexpr QLatin1String Panel1{"Panel1"};
inline constexpr QLatin1String ListBox1{"ListBox1"};
inline constexpr QLatin1String ListBox2{"ListBox2"};
inline constexpr QLatin1String Panel3{"Panel3"};
inline constexpr QLatin1String Panel4{"Panel4"};
inline constexpr QLatin1String Panel5{"Panel5"};
inline constexpr QLatin1String Label8{"Label8"};
inline constexpr QLatin1String Panel6{"Panel6"};
inline constexpr QLatin1String Panel2{"Panel2"};
inline constexpr QLatin1String web{"web"};
inline constexpr QLatin1String DevListBox{"DevListBox"};
inline constexpr QLatin1String imgLogo{"imgLogo"};
inline constexpr QLatin1String GroupBox1{"GroupBox1"};
inline constexpr QLatin1String Label1{"Label1"};
inline constexpr QLatin1String Label2{"Label2"};
inline constexpr QLatin1String Circle1{"Circle1"};
inline constexpr QLatin1String Circle2{"Circle2"};
inline constexpr QLatin1String btnConnect{"btnConnect"};
inline constexpr QLatin1String GroupBox2{"GroupBox2"};
inline constexpr QLatin1String btnUpdate{"btnUpdate"};
inline constexpr QLatin1String btnDefault{"btnDefault"};
inline constexpr QLatin1String Label9{"Label9"};
inline constexpr QLatin1String Label10{"Label10"};
inline constexpr QLatin1String Label3{"Label3"};
inline constexpr QLatin1String Label4{"Label4"};
inline constexpr QLatin1String Label5{"Label5"};
inline constexpr QLatin1String Label6{"Label6"};
inline constexpr QLatin1String Label7{"Label7"};
inline constexpr QLatin1String lVersion{"lVersion"};
inline constexpr QLatin1String eController{"eController"};
inline constexpr QLatin1String eHardware{"eHardware"};
inline constexpr QLatin1String eFirmware{"eFirmware"};
inline constexpr QLatin1String cbFirmware{"cbFirmware"};
inline constexpr QLatin1String btnUpgrade{"btnUpgrade"};
inline constexpr QLatin1String eMessage{"eMessage"};
inline constexpr QLatin1String TabControl1{"TabControl1"};
inline constexpr QLatin1String StringGrid1{"StringGrid1"};
inline constexpr QLatin1String StringGrid2{"StringGrid2"};
inline constexpr QLatin1String PlotGrid1{"PlotGrid1"};
inline constexpr QLatin1String btnStart{"btnStart"};
inline constexpr QLatin1String btnLoad{"btnLoad"};
inline constexpr QLatin1String btnSave{"btnSave"};
inline constexpr QLatin1String btnPrint{"btnPrint"};
inline constexpr QLatin1String lblTH{"lblTH"};
inline constexpr QLatin1String lblRPM{"lblRPM"};
inline constexpr QLatin1String lblPoles{"lblPoles"};
inline constexpr QLatin1String lblZC{"lblZC"};
inline constexpr QLatin1String rbCB{"rbCB"};
inline constexpr QLatin1String rbDJC{"rbDJC"};
inline constexpr QLatin1String lblReRPM{"lblReRPM"};
inline constexpr QLatin1String lblReTH{"lblReTH"};
inline constexpr QLatin1String gbSelect{"gbSelect"};
inline constexpr QLatin1String nbPoles{"nbPoles"};
inline constexpr QLatin1String nbDJC{"nbDJC"};
inline constexpr QLatin1String nbZC{"nbZC"};
inline constexpr QLatin1String nbCB{"nbCB"};
inline constexpr QLatin1String tbPercent{"tbPercent"};
inline constexpr QLatin1String lblPercent{"lblPercent"};
inline constexpr QLatin1String lblRightRPM{"lblRightRPM"};
inline constexpr QLatin1String lblHighRPM{"lblHighRPM"};
inline constexpr QLatin1String lblLowRPM{"lblLowRPM"};
inline constexpr QLatin1String lblTips{"lblTips"};
inline constexpr QLatin1String lbLabel3{"lbLabel3"};
inline constexpr QLatin1String lbLabel4{"lbLabel4"};
inline constexpr QLatin1String lbLabel5{"lbLabel5"};
inline constexpr QLatin1String lbLabel6{"lbLabel6"};
inline constexpr QLatin1String lbLabel7{"lbLabel7"};
inline constexpr QLatin1String lbVersion{"lbVersion"};
inline constexpr QLatin1String btnUpgrade2{"btnUpgrade2"};
inline constexpr QLatin1String btnScan{"btnScan"};
inline constexpr QLatin1String gbChannel{"gbChannel"};
inline constexpr QLatin1String tbController{"tbController"};
inline constexpr QLatin1String tbHardware{"tbHardware"};
inline constexpr QLatin1String tbFirmware{"tbFirmware"};
inline constexpr QLatin1String scbFirmware{"scbFirmware"};
inline constexpr QLatin1String vgmMessage{"vgmMessage"};
inline constexpr QLatin1String lbColor{"lbColor"};
inline constexpr QLatin1String lbRotation{"lbRotation"};
inline constexpr QLatin1String rbCW{"rbCW"};
inline constexpr QLatin1String rbCCW{"rbCCW"};
inline constexpr QLatin1String cbRed{"cbRed"};
inline constexpr QLatin1String cbBlue{"cbBlue"};
inline constexpr QLatin1String cbGreen{"cbGreen"};
inline constexpr QLatin1String btnRead{"btnRead"};
inline constexpr QLatin1String btnWrite{"btnWrite"};
inline constexpr QLatin1String gbChannel2{"gbChannel2"};
inline constexpr QLatin1String sMessage{"sMessage"};
inline constexpr QLatin1String calcLabel16{"calcLabel16"};
inline constexpr QLatin1String tabLayout8{"tabLayout8"};
inline constexpr QLatin1String rbChannel1{"rbChannel1"};

// Controls the page builder makes on the parameter pages.
inline constexpr QLatin1String cbMode{"cbMode"};

// Menus.
inline constexpr QLatin1String File1{"File1"};
inline constexpr QLatin1String Device1{"Device1"};
inline constexpr QLatin1String Help1{"Help1"};
inline constexpr QLatin1String Version1{"Version1"};

// Menu items.
inline constexpr QLatin1String English1{"English1"};
inline constexpr QLatin1String Chinese1{"Chinese1"};
inline constexpr QLatin1String Export1{"Export1"};
inline constexpr QLatin1String Import1{"Import1"};
inline constexpr QLatin1String Print1{"Print1"};
inline constexpr QLatin1String Style1{"Style1"};
inline constexpr QLatin1String Demo1{"Demo1"};
inline constexpr QLatin1String Exit1{"Exit1"};
inline constexpr QLatin1String ESCSpeedController1{"ESCSpeedController1"};
inline constexpr QLatin1String MotorChecker1{"MotorChecker1"};
inline constexpr QLatin1String LCDProgramCard1{"LCDProgramCard1"};
inline constexpr QLatin1String RELAYBOX1{"RELAYBOX1"};
inline constexpr QLatin1String RELAYBOX2{"RELAYBOX2"};
inline constexpr QLatin1String RELAYBOX3{"RELAYBOX3"};
inline constexpr QLatin1String RELAYBOX4{"RELAYBOX4"};
inline constexpr QLatin1String RELAYBOX5{"RELAYBOX5"};
inline constexpr QLatin1String Help2{"Help2"};
inline constexpr QLatin1String About1{"About1"};
inline constexpr QLatin1String History1{"History1"};
inline constexpr QLatin1String Update1{"Update1"};
inline constexpr QLatin1String DBUpdate{"DBUpdate"};
inline constexpr QLatin1String N3{"N3"};

// Every fixed-name widget the window is built with.
inline constexpr std::array<QLatin1String, 90> kWindowWidgets{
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
inline constexpr std::array<QLatin1String, 4> kMenus{
    File1, Device1, Help1, Version1
};

// Every fixed-name menu item.
inline constexpr std::array<QLatin1String, 22> kMenuItems{
    English1, Chinese1, Export1, Import1, Print1, Style1, Demo1, Exit1, ESCSpeedController1, MotorChecker1,
    LCDProgramCard1, RELAYBOX1, RELAYBOX2, RELAYBOX3, RELAYBOX4, RELAYBOX5, Help2, About1, History1, Update1,
    DBUpdate, N3
};

} // namespace Names
