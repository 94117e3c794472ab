#pragma once

#include <QString>

class QMainWindow;
class QWidget;

// The designed main window, built in parts. Every control carries the object
// name the program looks it up by; texts are the design texts, which
// LoadLanguage replaces.

// The menu bar: File1, Device1 and Help1 with their items.
void BuildMenus(QMainWindow& window);

// The side bar Panel1 with the offered entries (ListBox1) and the hidden
// list of entries not offered (ListBox2); every entry starts in ListBox1.
QWidget* BuildSideBar(QWidget* parent);

// The page area Panel3: pages tabLayout1..tabLayout13 stacked in one cell
// (at most one shown), the connection bar Panel4 below them.
QWidget* BuildPageArea(QWidget* parent);

// The pages, each filling Panel3's page cell.
QWidget* BuildAboutPage(QWidget* parent);          // tabLayout1
QWidget* BuildFirmwarePage(QWidget* parent);       // tabLayout8
QWidget* BuildRecorderPage(QWidget* parent);       // tabLayout9
QWidget* BuildSpeedCalculatorPage(QWidget* parent); // tabLayout10
QWidget* BuildGovernorPage(QWidget* parent);       // tabLayout11
QWidget* BuildBoxUpgradePage(QWidget* parent);     // tabLayout12
QWidget* BuildChannelPage(QWidget* parent);        // tabLayout13

// The connection bar Panel4: GroupBox1 (device label, lamps, connect) and
// GroupBox2 (write and factory reset).
QWidget* BuildConnectionBar(QWidget* parent);

// The help panel Panel6: the callout Panel2 with the help browser web laid
// over it.
QWidget* BuildHelpPanel(QWidget* parent);

// The progress panel Panel5 with Label8, hidden, and the hidden device list.
QWidget* BuildProgressPanel(QWidget* parent);

// A page widget named "tabLayout" + number (an empty parameter page).
QWidget* MakePage(QWidget* parent, int number);
