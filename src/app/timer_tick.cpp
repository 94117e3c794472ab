/*
 * Picks a Timer1 tick's action through checks in a fixed order. A channel scan polls even in demo
 * mode or with no device listed.
 */
#include "app/timer_tick.h"

TimerAction Timer1Decision(const TimerFlags& f)
{
    if (f.closing || f.conversationActive)
        return TimerAction::Nothing;
    if (f.channelScan)
        return TimerAction::ChannelPresencePoll;
    if (f.demo)
        return TimerAction::Nothing;
    if (!f.hasDevice || f.busy || f.polling || f.upgrading)
        return TimerAction::Nothing;
    return f.deviceTypeChanged ? TimerAction::ResetThenPoll : TimerAction::Poll;
}
