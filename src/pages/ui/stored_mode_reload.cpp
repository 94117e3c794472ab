#include "pages/ui/stored_mode_reload.h"

#include "core/device_family.h"
#include "core/scoped_flag.h"
#include "core/ui/window_services.h"
#include "link/device_link.h"
#include "link/link_frames.h"
#include "link/ui/settings_operations.h"
#include "pages/ui/parameter_pages.h"
#include "widgets/parameter_controls.h"

#include <QPointer>
#include <QSignalBlocker>

namespace {

// The mode the pages show, kept on the list itself, so a rebuilt list
// starts without one.
constexpr char kShownMode[] = "ShownMode";

constexpr int kCarProgressMax = 736;
constexpr int kProgressMax = 240;
constexpr int kRegisterProgressMax = 4000;

void RememberShownMode(ListCombo& modes) { modes.setProperty(kShownMode, modes.currentIndex()); }

void PutShownModeBack(ListCombo& modes)
{
    bool known = false;
    const int shown = modes.property(kShownMode).toInt(&known);
    if (!known)
        return;
    const QSignalBlocker quiet(modes);
    modes.setCurrentIndex(shown);
}

} // namespace

void ReloadStoredMode(WindowServices& window, ListCombo& modeList)
{
    AppState& s = window.State();
    // The decode selects the mode it shows while busy: that is the one shown.
    if (s.FBusy || !s.FConnected) {
        RememberShownMode(modeList);
        return;
    }
    QPointer<ListCombo> modes(&modeList);
    DeviceLink& link = window.Link();
    // Chosen inside the wait of another exchange: the pages keep their mode.
    if (link.InConversation()) {
        PutShownModeBack(modeList);
        return;
    }
    bool read = false;
    {
        const DeviceLink::Conversation conversation(link);
        const ScopedFlag busy(s.FBusy);
        int maximum = IsCarLayoutHardware(s.FHardware) ? kCarProgressMax : kProgressMax;
        if (!s.FLinkFraming) {
            // The register device reads its active mode, so the chosen one
            // becomes active first; the read tells whether that worked.
            maximum = kRegisterProgressMax;
            link.SendCommand(cmdSetMode);
            (void)link.PollReply(cmdSetMode);
        }
        window.ShowProgress(window.LangText(QStringLiteral("Process"), QStringLiteral("处理中，请稍候...")), maximum);
        read = window.Settings().ReadSettings().isEmpty();
        if (read) {
            s.FSettingsValid = true;
            window.Pages().ShowDeviceSettings();
        }
        window.CloseProgress();
    }
    if (!read && modes)
        PutShownModeBack(*modes);
}
