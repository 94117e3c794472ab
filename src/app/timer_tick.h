#pragma once

// What one 100 ms tick of Timer1 does.

struct TimerFlags {
    bool closing = false;            // the window is closing: no more device traffic
    bool conversationActive = false; // a device conversation runs (counted scope)
    bool channelScan = false;        // FChannelScan
    bool demo = false;               // Demo1 checked
    bool hasDevice = false;          // DevListBox has a line
    bool busy = false;               // FBusy
    bool polling = false;            // FPolling
    bool upgrading = false;          // FUpgrading
    bool deviceTypeChanged = false;  // FDeviceTypeChanged
};

enum class TimerAction {
    Nothing,
    ChannelPresencePoll, // the box scans its channels: poll their presence only
    Poll,                // one PollConnection step
    ResetThenPoll,       // FConnected := false, FDeviceTypeChanged := false, then Poll
};

// A tick never starts device traffic inside another conversation or while
// the window closes; otherwise: channel scan first, then demo, then the
// device list and the busy/polling/upgrading flags.
TimerAction Timer1Decision(const TimerFlags& flags);
