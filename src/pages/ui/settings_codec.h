#pragma once

#include "core/app_state.h"
#include "pages/settings_codec.h"

#include <QString>
#include <QStringList>

class PageEvents;
class QWidget;

// The codec on the page controls: shows the settings image in the controls
// BuildPageControls made (found by name under `root`) and writes them back.
// Controls that do not exist are skipped.

// What showing one device value in a list did.
enum class ComboShown {
    NoList,         // no list of that name
    Shown,
    OutOfRange,     // shown as well as it could be; FValueOutOfRange is due
    ParameterError, // default above maximum: the list was left unchanged
};

// Shortens the list to max + 1 entries, moves the "(*)" mark to the
// device's default, enables it and selects the value. The selection runs the
// list's change handler, as a user's choice would, so link rules react.
ComboShown SetComboFromByte(const QWidget* root, const QString& name, int def, bool enabled, int max, int value);
// The same for lists of "N%" entries, whose default, max and value are percentages.
ComboShown SetNumberComboFromByte(const QWidget* root, const QString& name, int def, bool enabled, int max, int value);

// The device-menu state that decides which page a good decode shows.
struct DeviceMenuState {
    bool speedControllerSelected = false; // ESCSpeedController1
    bool relaybox5Selected = false;       // RELAYBOX5
};

// What the caller shows after a decode; the codec itself opens no dialog.
struct DecodeOutcome {
    // Lists whose device default lay above their maximum, in decoding order:
    // "parameter_error" is due once for each.
    QStringList parameterErrors;
    // FValueOutOfRange: select entry 0 of ListBox1, disable btnUpdate and show
    // "please_upgrade_soft".
    bool pleaseUpgrade = false;
    // Otherwise: select entry 1 of ListBox1 and show this page.
    ShownPage page = ShownPage::DevicePage;
};

// Decodes FDeviceBuffer into the page controls, then runs the link pass.
// Clears FValueOutOfRange first and sets it for anything the definition
// cannot show. Call with FBusy set, so that the change handlers run by the
// selections neither reload a stored mode nor open an editor.
DecodeOutcome BufferToControls(AppState& state, const QWidget* root, PageEvents* events, const DeviceMenuState& menus);

// Encodes the page controls into FDeviceBuffer; bytes that no control owns,
// lists with nothing selected and table texts that do not give the table's
// full length leave the image as it was.
void ControlsToBuffer(AppState& state, const QWidget* root);
