#pragma once

// The test rig's simulated USB world: virtual time, a HID backend over
// simulated devices, and the devices themselves, speaking the device side
// of the protocol strictly and noting every fault of the program's side.
//
// A test with one LINK speed controller:
//
//     sim::VirtualClock clock;                 // time moves only when waited for
//     sim::VirtualWaiter waiter(clock);        // the program's Waiter
//     sim::SimBackend backend(clock);          // the program's HidBackend
//     sim::SimIdentity id{"V1.02", "HW-A1", "AIRPLANE_ESC"};
//     auto& esc = backend.Add(std::make_shared<sim::SimSpeedController>(
//         sim::Framing::Link, id, sim::DefaultEscUsb("/dev/hidraw3")));
//     esc.SetBlankModes(3);                    // or SetStoredModes({...images...})
//
//     // hand &backend and &waiter (and waiter.GetClock()) to the code under test
//     // and run it, e.g. the supervisor's poll steps or a settings read ...
//
//     EXPECT_TRUE(backend.Clean()) << backend.Problems();   // no protocol violations
//     auto sent = backend.GetTranscript().Frames(sim::Direction::ToDevice);
//     EXPECT_EQ(sim::Hex(sent.front()), "D1 00 FF 1D");
//     // on failure, print everything that crossed the link with virtual times:
//     ADD_FAILURE() << backend.GetTranscript().Text();
//
// Faults: esc.FailReply(sim::ReplyFault::Corrupt, 3) spoils the third reply
// from now; esc.FailWrite(), esc.FailRead(n, throws), esc.SetSilent(true),
// esc.AtRequest(n, action), backend.Unplug(path), backend.UnplugAt(path, t),
// backend.UnplugAtRequest(path, n), esc.SetIdentity(...) at any time.
// Scheduled work: clock.ScheduleAt(t, action) runs when virtual time reaches t.

#include "sim/sim_backend.h"
#include "sim/sim_device.h"
#include "sim/sim_frames.h"
#include "sim/sim_identity.h"
#include "sim/sim_interface_box.h"
#include "sim/sim_lcd_box.h"
#include "sim/sim_speed_controller.h"
#include "sim/transcript.h"
#include "sim/virtual_clock.h"
