#pragma once

#include "link/hid_backend.h"
#include "sim/sim_frames.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The device side of the USB link: one simulated device behind SimBackend.
// This base class owns what every device kind shares: strict checking of
// the reports the program writes (report id by frame length, zero padding,
// head/tail, checksums), the queue of replies with their latency, the fault
// knobs, and the list of protocol violations a test asserts to be empty.
// A device kind (a profile) derives from it and answers the frames.

namespace sim {

class VirtualClock;
class Transcript;

enum class Framing { Link, Register };

// What can go wrong with a reply on its way to the program.
enum class ReplyFault {
    Drop,          // never arrives; the device believes it was sent
    Nak,           // LINK: a NAK in its place; register: an exception reply
    Corrupt,       // a byte in the middle flipped (checksum no longer fits)
    BadCrc,        // right data, wrong checksum (short LINK frames: as Corrupt)
    WrongReportId, // sent under a report id whose length does not fit
    Exception,     // register: an exception reply; LINK: a NAK
};

// One frame the program wrote, as the device parsed it.
struct HostFrame {
    Framing framing = Framing::Link;
    uint8_t reportId = 0;
    Bytes bytes;

    uint8_t Head() const { return bytes[0]; }
    // LINK command code, or the register function.
    uint8_t Code() const { return framing == Framing::Link ? bytes[1] : bytes[3]; }
    // Register address (bytes 4, 5) and data word (bytes 6, 7).
    uint16_t Address() const { return static_cast<uint16_t>(bytes[4] << 8 | bytes[5]); }
    uint16_t Data() const { return static_cast<uint16_t>(bytes[6] << 8 | bytes[7]); }
};

class SimDevice {
public:
    explicit SimDevice(HidDeviceRecord usb);
    virtual ~SimDevice() = default;
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    const HidDeviceRecord& Usb() const { return FUsb; }
    // Change the USB record (product string, report lengths) before plugging.
    HidDeviceRecord& MutableUsb() { return FUsb; }
    // The last path component, as in the transcript ("hidraw0").
    std::string Name() const;

    // --- behaviour ---
    // Time from a request to its reply being readable (default 1 ms).
    void SetLatency(uint32_t ms) { FLatency = ms; }
    // A silent device takes every report and never answers.
    void SetSilent(bool silent) { FSilent = silent; }
    bool Silent() const { return FSilent; }

    // --- faults; nth counts from now, 1 = the next one ---
    // The nth reply (counting only replies whose command code or register
    // function is onlyCode, when given) goes wrong in the given way.
    void FailReply(ReplyFault kind, int nth = 1, int onlyCode = -1);
    // The nth write of the program fails; the device never sees it.
    void FailWrite(int nth = 1);
    // The nth read of the program returns an error, or throws HidReadFailure.
    void FailRead(int nth = 1, bool throws = false);
    // Runs action when the nth report from now arrives, before the device
    // looks at it (unplug, identity change, ...). When the action unplugs
    // the device, that write fails.
    void AtRequest(int nth, std::function<void()> action);
    // The nth report from now is refused: the device does not act on it and
    // answers with a NAK (LINK) or an exception reply (register framing).
    void RefuseRequest(int nth = 1);
    void ClearFaults();

    // --- what happened ---
    const std::vector<std::string>& Violations() const { return FViolations; }
    std::string ViolationText() const;
    int ReportsReceived() const { return FReportsReceived; }
    int RepliesSent() const { return FRepliesSent; }

    // --- used by SimBackend ---
    struct QueuedReport {
        uint64_t readyAt = 0;
        uint8_t reportId = 0;
        Bytes report;          // input report length, report id first
        size_t frameLength = 0;
    };
    // A device with devices behind it (the interface box) passes these on.
    virtual void Attach(VirtualClock* clock, Transcript* transcript);
    bool Plugged() const { return FPlugged; }
    void SetPlugged(bool plugged);
    // Grows at every plug-in: a handle from an earlier one is dead.
    int PlugGeneration() const { return FPlugGeneration; }
    // A report the program wrote; false when the write fails.
    bool TakeWrite(const uint8_t* report, size_t length);
    // 0: read normally; -1: this read returns an error; -2: it throws.
    int TakeReadFault();
    bool HasReply() const { return !FReplies.empty(); }
    const QueuedReport& FrontReply() const { return FReplies.front(); }
    QueuedReport PopReply();
    // Called when a handle from before a re-initialisation is used.
    void Violation(const std::string& text);

protected:
    // Profiles answer here.
    virtual bool SpeaksLink() const = 0;
    virtual bool SpeaksRegister() const = 0;
    virtual bool AcceptsHead(uint8_t head) const = 0;
    virtual void HandleLink(const HostFrame& frame) = 0;
    virtual void HandleRegister(const HostFrame& frame) = 0;

    // Extension points for other kinds. A report that belongs to neither
    // framing (firmware data slices, the pass-through on report id 0x0A) is
    // offered here first; return true to take it.
    virtual bool HandleRawReport(const uint8_t* report, size_t length);
    // Length of a LINK frame from its first bytes; -1 when unknown. The base
    // knows the short, block, mode and general forms.
    virtual int LinkFrameLength(const uint8_t* payload) const;
    // Whether codes 9 and 10 come in the 9-byte mode form (else general).
    virtual bool UsesModeForm() const { return true; }
    // Length of a register request from its first bytes; -1 when unknown.
    virtual int RegisterFrameLength(const uint8_t* payload) const;
    // A LINK frame whose checksum failed; the base answers with a NAK.
    virtual void OnBadLinkChecksum(const HostFrame& frame);
    // The device was plugged in again: protocol state starts afresh.
    virtual void OnPowerUp() {}
    // Answers a report the device refuses without acting on it; a report in
    // a framing or for an address the device does not speak gets nothing,
    // as from a device that ignores it.
    virtual void Refuse(const uint8_t* report, size_t length);

    // Queues a reply frame (report id chosen by its length), after the
    // fault knobs had their say.
    void Reply(Bytes frame);
    void ReplyLinkShort(uint8_t head, uint8_t code) { Reply(LinkShort(head, code)); }
    // Queues a whole input report as it is (report id first, any length up
    // to the input report's), for replies outside both framings; the fault
    // knobs do not touch it (a device that sends such replies asks
    // DueReplyFault itself). frameLength bytes of it show in the transcript.
    // An empty report is a reply the device believes it sent and that never
    // arrives.
    void ReplyReport(Bytes report, size_t frameLength);
    // The fault due on the reply about to leave, if any, counted as the
    // reply knobs count (code: its command code or function, -1 for none).
    std::optional<ReplyFault> DueReplyFault(int code);
    void Note(const std::string& text);
    uint64_t Now() const;

private:
    struct PendingFault {
        ReplyFault kind;
        int remaining;
        int onlyCode;
    };
    struct PendingAction {
        int remaining;
        std::function<void()> action;
    };
    void Record(const uint8_t* report, size_t frameLength, const std::string& note);
    bool ApplyFault(Bytes& frame, int& reportId);

    HidDeviceRecord FUsb;
    VirtualClock* FClock = nullptr;
    Transcript* FTranscript = nullptr;
    bool FPlugged = false;
    int FPlugGeneration = 0;
    bool FSilent = false;
    uint32_t FLatency = 1;
    int FReportsReceived = 0;
    int FRepliesSent = 0;
    std::deque<QueuedReport> FReplies;
    std::vector<PendingFault> FReplyFaults;
    std::vector<int> FWriteFaults;
    std::vector<std::pair<int, bool>> FReadFaults;
    std::vector<PendingAction> FActions;
    std::vector<int> FRefusals;
    std::vector<std::string> FViolations;
};

} // namespace sim
