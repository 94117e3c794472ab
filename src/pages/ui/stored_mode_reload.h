#pragma once

class ListCombo;
class WindowServices;

// A change of the stored-mode list cbMode: reads the chosen stored mode from
// the device and shows it in the pages. While busy (a read or a decode fills
// the list from code) or without a device it does nothing. A read that
// fails leaves the settings image and the pages as they were, and puts the
// list back on the mode they show, without running its handler.
void ReloadStoredMode(WindowServices& window, ListCombo& modes);
