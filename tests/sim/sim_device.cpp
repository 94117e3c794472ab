/*
 * Implements the shared device base. TakeWrite is the entry for every report the program writes.
 * It counts down pending write faults and step actions, then refusals, then offers the report to
 * the raw-report hook. After that it classifies the payload as an all-zero frame, a register frame
 * (70 71 prefix) or a LINK frame, and checks its length, report id, padding and checksum. It
 * records the frame in the transcript and passes a sound frame to the profile's HandleLink or
 * HandleRegister. Profiles answer through Reply, where pending reply faults may drop or alter the
 * frame before it is queued with its latency for the backend's reads.
 */
#include "sim/sim_device.h"

#include "sim/transcript.h"
#include "sim/virtual_clock.h"

#include <algorithm>

namespace sim {

namespace {

bool AllZero(const uint8_t* data, size_t count)
{
    // Also true when count is 0, since all_of over an empty range is true.
    return std::all_of(data, data + count, [](uint8_t b) { return b == 0; });
}

} // namespace

SimDevice::SimDevice(HidDeviceRecord usb) : FUsb(std::move(usb)) {}

std::string SimDevice::Name() const
{
    const auto slash = FUsb.path.find_last_of('/');
    // A path with no slash is returned whole.
    return slash == std::string::npos ? FUsb.path : FUsb.path.substr(slash + 1);
}

void SimDevice::FailReply(ReplyFault kind, int nth, int onlyCode)
{
    FReplyFaults.push_back({kind, nth, onlyCode});
}

void SimDevice::FailWrite(int nth)
{
    FWriteFaults.push_back(nth);
}

void SimDevice::FailRead(int nth, bool throws)
{
    FReadFaults.emplace_back(nth, throws);
}

void SimDevice::AtRequest(int nth, std::function<void()> action)
{
    FActions.push_back({nth, std::move(action)});
}

void SimDevice::RefuseRequest(int nth)
{
    FRefusals.push_back(nth);
}

void SimDevice::ClearFaults()
{
    FRefusals.clear();
    FReplyFaults.clear();
    FWriteFaults.clear();
    FReadFaults.clear();
    FActions.clear();
}

std::string SimDevice::ViolationText() const
{
    std::string text;
    for (const auto& v : FViolations)
        text += Name() + ": " + v + "\n";
    return text;
}

void SimDevice::Attach(VirtualClock* clock, Transcript* transcript)
{
    FClock = clock;
    FTranscript = transcript;
}

void SimDevice::SetPlugged(bool plugged)
{
    // Repeating the current state does nothing. Otherwise queued replies are dropped, and only a
    // plug-in raises the generation (killing older ports) and calls OnPowerUp.
    if (plugged == FPlugged)
        return;
    FPlugged = plugged;
    FReplies.clear();
    if (plugged) {
        ++FPlugGeneration;
        OnPowerUp();
    }
}

uint64_t SimDevice::Now() const
{
    // A detached device stamps everything at 0.
    return FClock ? FClock->Now() : 0;
}

void SimDevice::Note(const std::string& text)
{
    if (FTranscript)
        FTranscript->AddNote(Now(), Name(), text);
}

void SimDevice::Violation(const std::string& text)
{
    FViolations.push_back(text);
    Note("VIOLATION: " + text);
}

void SimDevice::Record(const uint8_t* report, size_t frameLength, const std::string& note)
{
    // Detached devices record nothing. report[0] is the report id; the frame follows it.
    if (!FTranscript)
        return;
    TranscriptEntry entry;
    entry.ms = Now();
    entry.direction = Direction::ToDevice;
    entry.device = Name();
    entry.reportId = report[0];
    entry.frame.assign(report + 1, report + 1 + frameLength);
    entry.note = note;
    FTranscript->Add(std::move(entry));
}

// Example: FailRead(2) then FailRead(1). On the first read they count down to 1 and 0, so the
// second fires (-1) and is removed; on the next read the first reaches 0 and fires. A due fault
// that loses to an earlier one stays at or below zero and fires on a later read.
int SimDevice::TakeReadFault()
{
    // Every pending fault counts this read; the first one due fires.
    int fired = 0;
    for (auto it = FReadFaults.begin(); it != FReadFaults.end();) {
        if (--it->first <= 0 && fired == 0) {
            fired = it->second ? -2 : -1;
            it = FReadFaults.erase(it);
        } else {
            ++it;
        }
    }
    if (fired)
        Note(fired == -2 ? "fault: the read throws" : "fault: the read fails");
    return fired;
}

SimDevice::QueuedReport SimDevice::PopReply()
{
    QueuedReport report = std::move(FReplies.front());
    FReplies.pop_front();
    return report;
}

bool SimDevice::TakeWrite(const uint8_t* report, size_t length)
{
    // Write faults and step actions count every write that reaches the port.
    bool fail = false;
    // These countdowns run before the plugged check, so writes to an unplugged device still count.
    for (auto it = FWriteFaults.begin(); it != FWriteFaults.end();) {
        if (--*it == 0) {
            fail = true;
            it = FWriteFaults.erase(it);
        } else {
            ++it;
        }
    }
    // Due actions are collected and run only after the loop, so an action that adds new actions
    // does not disturb the iteration.
    std::vector<std::function<void()>> due;
    for (auto it = FActions.begin(); it != FActions.end();) {
        if (--it->remaining == 0) {
            due.push_back(std::move(it->action));
            it = FActions.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due)
        action();
    // A step action may have just unplugged the device; then the write fails.
    if (!FPlugged)
        return false;
    if (fail) {
        // At most 64 payload bytes after the report id are shown.
        Record(report, std::min<size_t>(length ? length - 1 : 0, 64), "write fault: not delivered");
        return false;
    }
    // Counts only reports that were actually delivered.
    ++FReportsReceived;

    // A report needs an id byte and at least one payload byte; a shorter one is a violation but
    // still counts as written.
    if (length < 2) {
        Violation("a report of " + std::to_string(length) + " bytes");
        return true;
    }
    bool refused = false;
    // Only the first due refusal fires; others that reach zero stay and fire on later reports.
    for (auto it = FRefusals.begin(); it != FRefusals.end();) {
        if (--*it <= 0 && !refused) {
            refused = true;
            it = FRefusals.erase(it);
        } else {
            ++it;
        }
    }
    if (refused) {
        // report[shown] is payload byte shown-1, so trailing zero padding is trimmed from the
        // transcript.
        size_t shown = std::min<size_t>(length - 1, 64);
        while (shown > 0 && report[shown] == 0)
            --shown;
        Record(report, shown, "refused");
        if (!FSilent)
            Refuse(report, length);
        return true;
    }
    if (HandleRawReport(report, length))
        return true;

    const uint8_t* p = report + 1;
    // At most 64 payload bytes are examined, whatever the report's length.
    const size_t avail = std::min<size_t>(length - 1, 64);
    std::vector<std::string> problems;
    // A length mismatch is collected, not returned at once, so the frame is still parsed and
    // shown.
    if (static_cast<int32_t>(length) != FUsb.outputReportLength)
        problems.push_back("report of " + std::to_string(length) + " bytes, the device's output report has " +
                           std::to_string(FUsb.outputReportLength));

    // Which framing, and how long the frame is.
    HostFrame frame;
    int frameLength = -1;
    bool zeroFrame = false;
    bool addressed = true;
    // Tested before the 70 71 prefix: an all-zero payload of at least 10 bytes counts as a 10-byte
    // empty frame.
    if (avail >= 10 && AllZero(p, avail)) {
        zeroFrame = true;
        frameLength = 10;
    } else if (avail >= 4 && p[0] == 0x70 && p[1] == 0x71) {
        frame.framing = Framing::Register;
        addressed = SpeaksRegister();
        if (addressed)
            frameLength = RegisterFrameLength(p);
    } else {
        frame.framing = Framing::Link;
        addressed = SpeaksLink() && AcceptsHead(p[0]);
        if (addressed)
            frameLength = LinkFrameLength(p);
    }
    if (!addressed) {
        // Another device's frame, or the other framing: a real device
        // ignores it. The program probes like this, so it is no fault.
        size_t shown = avail;
        while (shown > 0 && p[shown - 1] == 0)
            --shown;
        Record(report, shown, "not for this device: ignored");
        return true;
    }
    // Unlike an unaddressed frame, this one is in the device's own framing, so an unknown or
    // too-long length is a violation.
    if (frameLength < 0 || static_cast<size_t>(frameLength) > avail) {
        size_t shown = avail;
        while (shown > 0 && p[shown - 1] == 0)
            --shown;
        Record(report, shown, "unknown frame: ignored");
        Violation("unknown or overlong frame: " + Hex(p, shown));
        return true;
    }
    const size_t n = static_cast<size_t>(frameLength);
    // The report id must be the one HostReportIdFor gives for this frame length.
    if (report[0] != HostReportIdFor(n))
        problems.push_back("report id " + std::to_string(report[0]) + " for a " + std::to_string(n) +
                           "-byte frame (expected " + std::to_string(HostReportIdFor(n)) + ")");
    if (!AllZero(p + n, avail - n))
        problems.push_back("bytes after the frame are not zero");

    frame.reportId = report[0];
    frame.bytes.assign(p, p + n);

    // Integrity of the frame itself.
    bool badChecksum = false;
    if (zeroFrame) {
        // The register framing's stand-in for a command it has no request
        // for (an acknowledge, for instance): nothing to do.
    } else if (frame.framing == Framing::Register) {
        if (p[2] != 0x04)
            problems.push_back("register prefix is not 70 71 04");
        // For register frames the CRC covers all but the last two bytes and is stored low byte
        // first: for a 10-byte frame, bytes 0–7 with the CRC in bytes 8 and 9.
        const uint16_t crc = CrcModbus(p, n - 2);
        if (p[n - 2] != (crc & 0xFF) || p[n - 1] != (crc >> 8))
            badChecksum = true;
    } else {
        const uint8_t tail = TailFor(p[0]);
        if (p[n - 1] != tail)
            problems.push_back("LINK tail is not " + Hex(&tail, 1));
        // Short 4-byte LINK frames carry no CRC: byte 2 must be byte 1 with every bit inverted
        // (code 0x03 needs 0xFC).
        if (n == 4) {
            if (p[2] != static_cast<uint8_t>(p[1] ^ 0xFF))
                problems.push_back("short frame's complement byte is wrong");
        } else {
            // Longer LINK frames keep the CRC, low byte first, just before the one-byte tail.
            const uint16_t crc = CrcXmodem(p, n - 3);
            if (p[n - 3] != (crc & 0xFF) || p[n - 2] != (crc >> 8))
                badChecksum = true;
        }
    }

    std::string note;
    if (zeroFrame)
        note = "empty register frame";
    // "rejected" overrides the other notes. A frame with problems is never reported for its
    // checksum, because the problems return first.
    if (!problems.empty())
        note = "rejected";
    else if (badChecksum)
        note = "bad checksum";
    Record(report, n, note);
    if (!problems.empty()) {
        for (const auto& problem : problems)
            Violation(problem + ": " + Hex(p, n));
        return true;
    }
    if (badChecksum) {
        Violation("bad checksum: " + Hex(p, n));
        if (frame.framing == Framing::Link && !FSilent)
            OnBadLinkChecksum(frame);
        // A register device stays silent on a frame with a bad checksum.
        return true;
    }
    // Zero frames and silent devices get no answer.
    if (zeroFrame || FSilent)
        return true;
    if (frame.framing == Framing::Link)
        HandleLink(frame);
    else
        HandleRegister(frame);
    return true;
}

bool SimDevice::HandleRawReport(const uint8_t*, size_t)
{
    return false;
}

// Needs 6 payload bytes, not 4, because the register reply echoes the function with bit 0x80 set
// and the address from bytes 4–5. All-zero payloads and unaddressed reports get nothing.
void SimDevice::Refuse(const uint8_t* report, size_t length)
{
    const uint8_t* p = report + 1;
    const size_t avail = std::min<size_t>(length - 1, 64);
    if (AllZero(p, avail))
        return;
    if (avail >= 6 && p[0] == 0x70 && p[1] == 0x71) {
        if (SpeaksRegister())
            Reply(RegisterReply(static_cast<uint8_t>(p[3] | 0x80), static_cast<uint16_t>(p[4] << 8 | p[5]), {0x04, 0x00}));
    } else if (SpeaksLink() && AcceptsHead(p[0])) {
        ReplyLinkShort(p[0], 3);
    }
}

// Lengths by the code in p[1]: codes 0–3 and 5 are 4-byte short frames. Codes 4, 8 and 12 carry a
// count in p[2] plus 8 bytes, so count 16 gives 24 and a count above 16 is unknown. Codes 9 and 10
// follow UsesModeForm, and every other code gives 8.
int SimDevice::LinkFrameLength(const uint8_t* p) const
{
    switch (p[1]) {
    case 0: case 1: case 2: case 3: case 5:
        return 4;
    case 4: case 8: case 12:
        return p[2] <= 16 ? p[2] + 8 : -1;
    case 9: case 10:
        return UsesModeForm() ? 9 : 8;
    default:
        return 8;
    }
}

// Lengths by the function in p[3]. For 0x17 the count in p[12] adds 15, up to 32 (count 32 gives
// 47 bytes); unknown functions give -1.
int SimDevice::RegisterFrameLength(const uint8_t* p) const
{
    switch (p[3]) {
    case 0x03: case 0x06:
        return 10;
    case 0x17:
        return p[12] <= 32 ? p[12] + 15 : -1;
    case 0x41:
        return 12;
    case 0x10:
        return 27;
    default:
        return -1;
    }
}

void SimDevice::OnBadLinkChecksum(const HostFrame& frame)
{
    ReplyLinkShort(frame.Head(), 3);
}

std::optional<ReplyFault> SimDevice::DueReplyFault(int code)
{
    // Every pending fault that watches this reply counts it; the first one
    // due fires.
    auto due = FReplyFaults.end();
    for (auto it = FReplyFaults.begin(); it != FReplyFaults.end(); ++it) {
        // Faults limited to another code are not counted at all for this reply.
        if (it->onlyCode >= 0 && it->onlyCode != code)
            continue;
        if (--it->remaining <= 0 && due == FReplyFaults.end())
            due = it;
    }
    if (due == FReplyFaults.end())
        return std::nullopt;
    const ReplyFault kind = due->kind;
    FReplyFaults.erase(due);
    return kind;
}

bool SimDevice::ApplyFault(Bytes& frame, int& reportId)
{
    // A register reply is recognised by 0x71 first and at least 4 bytes, with its code at byte 3.
    // Otherwise the LINK code is byte 1, or -1 for a one-byte frame.
    const bool registerFrame = frame.size() > 3 && frame[0] == 0x71;
    const int code = registerFrame ? frame[3] : (frame.size() > 1 ? frame[1] : -1);
    const std::optional<ReplyFault> due = DueReplyFault(code);
    if (!due)
        return true;
    const ReplyFault kind = *due;
    const std::string was = Hex(frame);
    switch (kind) {
    case ReplyFault::Drop:
        Note("fault: reply dropped: " + was);
        // Drop is the only outcome that stops the reply from being queued.
        return false;
    case ReplyFault::Nak:
    case ReplyFault::Exception:
        if (registerFrame) {
            const uint16_t address = static_cast<uint16_t>(frame[4] << 8 | frame[5]);
            frame = RegisterReply(static_cast<uint8_t>(frame[3] | 0x80), address, {0x04, 0x00});
        } else {
            frame = LinkShort(frame[0], 3);
        }
        // The replacement frame has a different length, so its report id is chosen again.
        reportId = DeviceReportIdFor(frame.size());
        Note("fault: reply replaced: " + was);
        break;
    case ReplyFault::Corrupt:
        // Flips bits in the middle byte, such as index 4 of an 8-byte frame.
        frame[frame.size() / 2] ^= 0x5A;
        Note("fault: reply corrupted: " + was);
        break;
    case ReplyFault::BadCrc:
        // Frames of 4 bytes or fewer carry no CRC, so their middle byte is spoilt instead.
        // Otherwise the CRC's low byte is inverted: second to last for register frames, third to
        // last for LINK.
        if (frame.size() <= 4)
            frame[frame.size() / 2] ^= 0x5A;
        else
            frame[frame.size() - (registerFrame ? 2 : 3)] ^= 0xFF;
        Note("fault: reply checksum spoilt: " + was);
        break;
    case ReplyFault::WrongReportId:
        reportId = HostReadLengthFor(9) == frame.size() ? 1 : 9;
        Note("fault: reply under report id " + std::to_string(reportId) + ": " + was);
        break;
    }
    return true;
}

void SimDevice::Reply(Bytes frame)
{
    if (FSilent || !FPlugged)
        return;
    // Counted before faults are applied, so a dropped reply still counts as sent.
    ++FRepliesSent;
    int reportId = DeviceReportIdFor(frame.size());
    if (!ApplyFault(frame, reportId))
        return;
    // A negative id means no report id exists for this frame length.
    if (reportId < 0) {
        Violation("the device cannot send a " + std::to_string(frame.size()) + "-byte frame: " + Hex(frame));
        return;
    }
    // Uses the record's input report length, at least 1; the frame must fit after the id byte.
    // With a length of 65, frames of up to 64 bytes fit, zero-padded to the full report.
    const size_t reportLength = std::max<size_t>(static_cast<size_t>(std::max(FUsb.inputReportLength, 0)), 1);
    if (frame.size() + 1 > reportLength) {
        Violation("a " + std::to_string(frame.size()) + "-byte frame does not fit the input report: " + Hex(frame));
        return;
    }
    QueuedReport queued;
    // Backend reads cannot return this reply before now plus the latency.
    queued.readyAt = Now() + FLatency;
    queued.reportId = static_cast<uint8_t>(reportId);
    queued.report.assign(reportLength, 0);
    queued.report[0] = static_cast<uint8_t>(reportId);
    std::copy(frame.begin(), frame.end(), queued.report.begin() + 1);
    queued.frameLength = frame.size();
    FReplies.push_back(std::move(queued));
}

void SimDevice::ReplyReport(Bytes report, size_t frameLength)
{
    if (FSilent || !FPlugged)
        return;
    ++FRepliesSent;
    // An empty report counts as sent but nothing is queued.
    if (report.empty())
        return;
    if (report.size() > static_cast<size_t>(std::max(FUsb.inputReportLength, 1))) {
        Violation("a report of " + std::to_string(report.size()) + " bytes does not fit the input report");
        return;
    }
    QueuedReport queued;
    queued.readyAt = Now() + FLatency;
    queued.reportId = report[0];
    // Capped so the transcript never reads past the report.
    queued.frameLength = std::min(frameLength, report.size() - 1);
    queued.report = std::move(report);
    FReplies.push_back(std::move(queued));
}

} // namespace sim
