/*
 * Simulates the interface box as one LINK device in front of eight channel slots. Each slot holds
 * an optional speed controller and four Modbus holding registers. A core LINK controller with the
 * box's identity answers the handshake and information at heads D2 and D3. HandleRawReport sorts
 * each report in order. Pass-through reports (id 0x0A) go to OnPassThrough. Register-framed
 * reports and box commands return false, so SimDevice's own parsing takes them. Other LINK frames
 * are forwarded by head and mode to the core or to the selected channel's controller. OnBoxMode
 * sets the mode and OnSelect sets FSelected. Every pass-through reply leaves through
 * SendPassThroughReply, where queued and base-class faults change it.
 */
#include "sim/sim_interface_box.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace sim {

namespace {

constexpr uint8_t kBoxHead = 0xD2;
constexpr uint8_t kChannelSideHead = 0xD3;
constexpr uint8_t kControllerHead = 0xD1;
constexpr uint8_t kAck = 2;
constexpr uint8_t kNak = 3;
constexpr uint8_t kPresence = 17;
constexpr uint8_t kSelect = 18;
constexpr uint8_t kBoxMode = 21;
constexpr uint8_t kPassThroughId = 0x0A;
// A pass-through report is the id byte, up to 47 request bytes zero-padded, and the request length
// in byte 48, so 49 bytes in all; the rest of a longer output report must be zero.
constexpr size_t kPassThroughReport = 49;
constexpr size_t kPassThroughLengthAt = 48;
// Presence frame: head, 17, three zero bytes, one flag byte for each of channels 1 to 8, zeros,
// and the tail in the last byte.
constexpr size_t kPresenceFrame = 24;
constexpr uint8_t kSlave = 1;
constexpr uint8_t kReadHolding = 0x03;
constexpr uint8_t kWriteMultiple = 0x10;
constexpr uint16_t kRegisterCount = 4;

// An empty range counts as all zero, so a 47-byte request leaves no padding to check.
bool AllZero(const uint8_t* data, size_t count)
{
    return std::all_of(data, data + count, [](uint8_t b) { return b == 0; });
}

// Big-endian, as Modbus sends words: bytes 00 03 give 3.
uint16_t Word(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

// For example, function 0x03 with code 2 gives 01 83 02 followed by the CRC.
Bytes ModbusException(uint8_t function, uint8_t code)
{
    Bytes answer{kSlave, static_cast<uint8_t>(function | 0x80), code};
    AppendModbusCrc(answer);
    return answer;
}

// The answer with its CRC taken off, changed, and put back on.
void Recrc(Bytes& answer, const std::function<void(Bytes&)>& change)
{
    // The last two bytes must be the CRC; the change may alter any byte before them, and the new
    // CRC then fits, so only the changed field is wrong.
    answer.resize(answer.size() - 2);
    change(answer);
    AppendModbusCrc(answer);
}

} // namespace

HidDeviceRecord DefaultBoxUsb(const std::string& path)
{
    // The speed controller's report lengths under the box's own ids.
    HidDeviceRecord usb = DefaultEscUsb(path);
    usb.vendorId = 0x0483;
    usb.productId = 0x5720;
    usb.product = QStringLiteral("RELAYBOX HID FS");
    return usb;
}

SimIdentity DefaultBoxIdentity()
{
    SimIdentity identity{"V1.00", "RB-8CH", "QX_RELAYBOX"};
    identity.SetExtraText("8 channels");
    return identity;
}

SimInterfaceBox::SimInterfaceBox(const SimIdentity& identity, HidDeviceRecord usb)
    : SimDevice(usb)
    , FCore(std::make_shared<SimSpeedController>(Framing::Link, identity, usb))
{
    // With D3 as well, the core can answer on the channel side while no CAN controller is reached
    // there, as ForwardTarget arranges.
    FCore->SetHeads({kBoxHead, kChannelSideHead});
    // The core is part of the box, so it is plugged from the start and never removed.
    FCore->SetPlugged(true);
}

// Clock and transcript are kept so controllers plugged in later get the same ones; devices already
// in a slot are attached here.
void SimInterfaceBox::Attach(VirtualClock* clock, Transcript* transcript)
{
    SimDevice::Attach(clock, transcript);
    FClockRef = clock;
    FTranscriptRef = transcript;
    FCore->Attach(clock, transcript);
    for (Channel& channel : FChannels)
        if (channel.device)
            channel.device->Attach(clock, transcript);
}

// Channels are numbered from 1, and slot n is FChannels[n - 1]; the const overload reuses this
// check.
SimInterfaceBox::Channel& SimInterfaceBox::At(int channel)
{
    if (channel < 1 || channel > 8)
        throw std::out_of_range("the box has channels 1 to 8");
    return FChannels[static_cast<size_t>(channel - 1)];
}

const SimInterfaceBox::Channel& SimInterfaceBox::At(int channel) const
{
    return const_cast<SimInterfaceBox*>(this)->At(channel);
}

// For example, "/dev/hidraw1" gives "/dev/hidraw1-ch3" for channel 3; the report lengths are the
// box's, because the channel device sees the reports the box carries.
HidDeviceRecord SimInterfaceBox::ChannelUsb(int channel) const
{
    HidDeviceRecord usb = DefaultEscUsb(Usb().path + "-ch" + std::to_string(channel));
    usb.outputReportLength = Usb().outputReportLength;
    usb.inputReportLength = Usb().inputReportLength;
    return usb;
}

// Replaces whatever was on the channel; the registers stay as they were. If Attach has not run
// yet, the stored pointers are null, and Attach attaches this device later.
void SimInterfaceBox::PlugIn(int channel, std::shared_ptr<SimSpeedController> device)
{
    Channel& slot = At(channel);
    device->Attach(FClockRef, FTranscriptRef);
    device->SetPlugged(true);
    slot.device = std::move(device);
}

SimSpeedController* SimInterfaceBox::Controller(int channel) const
{
    return At(channel).device.get();
}

void SimInterfaceBox::RemoveController(int channel)
{
    // Only the controller goes; the channel's holding registers keep their values.
    At(channel).device.reset();
}

std::array<uint16_t, 4>& SimInterfaceBox::Registers(int channel)
{
    return At(channel).registers;
}

const std::array<uint16_t, 4>& SimInterfaceBox::Registers(int channel) const
{
    return At(channel).registers;
}

void SimInterfaceBox::FailPassThrough(PassThroughFault kind, int nth)
{
    // Several faults may be queued; each counts down once per pass-through reply, from now.
    FPassFaults.emplace_back(kind, nth);
}

// Mode and selection go back to their start, and each device is unplugged and plugged again, so it
// restarts as well.
void SimInterfaceBox::OnPowerUp()
{
    FMode = Mode::PowerUp;
    FSelected = 0;
    // Everything behind the box restarts with it.
    const auto restart = [](SimDevice& device) {
        device.SetPlugged(false);
        device.SetPlugged(true);
    };
    restart(*FCore);
    for (Channel& channel : FChannels)
        if (channel.device)
            restart(*channel.device);
}

uint8_t SimInterfaceBox::ScanHead() const
{
    return ChannelSideMode() ? kChannelSideHead : kBoxHead;
}

// Box mode (21) belongs to the box only at D2; at D3, only presence and select are the box's, and
// only in the two CAN modes.
bool SimInterfaceBox::IsBoxCommand(uint8_t head, uint8_t code) const
{
    if (head == kBoxHead)
        return code == kPresence || code == kSelect || code == kBoxMode;
    return head == kChannelSideHead && ChannelSideMode() && (code == kPresence || code == kSelect);
}

bool SimInterfaceBox::AcceptsHead(uint8_t head) const
{
    return head == kBoxHead || (head == kChannelSideHead && ChannelSideMode());
}

SimDevice* SimInterfaceBox::ForwardTarget(uint8_t head) const
{
    // The selected pointer is null while no channel is selected or the selected channel is empty,
    // and a null target leaves the frame unanswered.
    SimDevice* selected = FSelected > 0 ? At(FSelected).device.get() : nullptr;
    switch (head) {
    case kBoxHead:
        return FCore.get();
    case kChannelSideHead:
        // In CAN mode, D3 reaches the selected controller once a channel is chosen; before that,
        // the core answers.
        if (FMode == Mode::Can && FSelected > 0)
            return selected;
        // The CAN side itself answers while no controller is reached there.
        return ChannelSideMode() ? FCore.get() : nullptr;
    case kControllerHead:
        // D1 reaches a controller only in the two modes that route to an ESC; in every other mode,
        // D1 frames reach nobody.
        return FMode == Mode::UartToEsc || FMode == Mode::CanToEsc ? selected : nullptr;
    default:
        return nullptr;
    }
}

bool SimInterfaceBox::HandleRawReport(const uint8_t* report, size_t length)
{
    // p points past the report id, so p[0] is the head and p[1] the code.
    if (length < 3)
        return false;
    const uint8_t* p = report + 1;
    // Pass-through is checked first: its bytes are a Modbus request, not a LINK frame, and must
    // not be read as a head.
    if (IsPassThrough(report, length)) {
        OnPassThrough(report, length);
        return true;
    }
    // For example, 00 D2 15 ... is box mode: returning false leaves it to SimDevice, which parses
    // the frame.
    if (IsRegisterRequest(report) || IsBoxCommand(p[0], p[1]))
        return false;
    if (SimDevice* target = ForwardTarget(p[0])) {
        Forward(*target, report, length);
        return true;
    }
    return false;
}

bool SimInterfaceBox::IsRegisterRequest(const uint8_t* report)
{
    // Bytes 70 71 after the report id mark a register-framed request; such a report is never taken
    // as a pass-through.
    return report[1] == 0x70 && report[2] == 0x71;
}

// A Modbus request for the selected channel, as the program wraps it.
bool SimInterfaceBox::IsPassThrough(const uint8_t* report, size_t length)
{
    // An all-zero 0x0A report is not a pass-through, so it falls through to the LINK checks.
    return report[0] == kPassThroughId && length >= kPassThroughReport && !IsRegisterRequest(report)
           && !AllZero(report + 1, length - 1);
}

// A refused pass-through request gets the controller's exception reply;
// anything else the refusal its framing has.
void SimInterfaceBox::Refuse(const uint8_t* report, size_t length)
{
    if (IsPassThrough(report, length)) {
        // Exception code 4 on the request's function byte, wrapped in a pass-through report like
        // any answer.
        SendPassThroughReply(ModbusException(report[2], 0x04));
        return;
    }
    SimDevice::Refuse(report, length);
}

void SimInterfaceBox::Forward(SimDevice& target, const uint8_t* report, size_t length)
{
    // Only the violations added by this write are copied, each prefixed with the device's name, so
    // earlier ones are not reported twice.
    const size_t known = target.Violations().size();
    target.TakeWrite(report, length);
    // The controller's complaints are the box's: the rig asks the box only.
    const auto& violations = target.Violations();
    for (size_t i = known; i < violations.size(); ++i)
        Violation(target.Name() + ": " + violations[i]);
    while (target.HasReply()) {
        const QueuedReport reply = target.PopReply();
        // The reply's frame starts after its report id and is frameLength bytes long; it goes out
        // through the box's Reply, so the box's reply faults act on it too.
        Reply(Bytes(reply.report.begin() + 1, reply.report.begin() + 1 + static_cast<long>(reply.frameLength)));
    }
}

void SimInterfaceBox::HandleLink(const HostFrame& frame)
{
    switch (frame.Code()) {
    case kBoxMode: OnBoxMode(frame); return;
    case kPresence: OnPresence(frame); return;
    case kSelect: OnSelect(frame); return;
    default:
        // The channel side while its selected channel has no controller.
        Note("nobody behind the box answers " + Hex(frame.bytes));
        return;
    }
}

void SimInterfaceBox::OnBoxMode(const HostFrame& frame)
{
    const Bytes& b = frame.bytes;
    const uint8_t sub = b[3];
    const uint8_t argument = b[4];
    std::optional<Mode> mode;
    // Byte 2 must be zero; byte 4 picks the group and byte 3 the variant, so D2 15 00 02 02
    // selects CAN to ESC. Anything else gets a violation and a NAK.
    if (b[2] == 0 && argument == 1 && sub == 0)
        mode = Mode::Plain;
    else if (b[2] == 0 && argument == 2 && sub <= 2)
        mode = sub == 0 ? Mode::UartToEsc : sub == 1 ? Mode::Can : Mode::CanToEsc;
    else if (b[2] == 0 && argument == 3 && sub == 0)
        mode = Mode::EscParams;
    if (!mode) {
        Violation("box mode request not understood: " + Hex(b));
        ReplyLinkShort(frame.Head(), kNak);
        return;
    }
    // The program names the mode again before every identification; only a
    // change of mode lets go of the selected channel.
    if (*mode != FMode)
        FSelected = 0;
    FMode = *mode;
    Note("box mode " + std::to_string(static_cast<int>(FMode)));
    // Acknowledged with the short reply carrying code 21.
    ReplyLinkShort(frame.Head(), kBoxMode);
}

void SimInterfaceBox::OnPresence(const HostFrame& frame)
{
    const Bytes& b = frame.bytes;
    // A presence request in the wrong mode or at the wrong head, or one without its marker, is
    // noted and gets no reply at all.
    if (FMode != Mode::UartToEsc && !ChannelSideMode()) {
        Violation("presence request in box mode " + std::to_string(static_cast<int>(FMode)) + ": " + Hex(b));
        return;
    }
    if (frame.Head() != ScanHead()) {
        Violation("presence request at the wrong address: " + Hex(b));
        return;
    }
    // Byte 4 must carry the scan marker: 1 in CAN to ESC, 0 otherwise.
    const uint8_t marker = FMode == Mode::CanToEsc ? 1 : 0;
    if (b[2] != 0 || b[3] != 0 || b[4] != marker) {
        Violation("presence request without the marker " + std::to_string(marker) + ": " + Hex(b));
        return;
    }
    ++FPresenceRequests;
    if (FShortPresence) {
        ReplyLinkShort(frame.Head(), kPresence);
        return;
    }
    Bytes presence(kPresenceFrame, 0);
    presence[0] = frame.Head();
    presence[1] = kPresence;
    for (int channel = 1; channel <= 8; ++channel)
        presence[static_cast<size_t>(4 + channel)] = At(channel).device ? 1 : 0;
    presence[kPresenceFrame - 1] = TailFor(frame.Head());
    Reply(std::move(presence));
}

void SimInterfaceBox::OnSelect(const HostFrame& frame)
{
    const Bytes& b = frame.bytes;
    // In ESC parameters mode, selection happens at D2 even though scanning is not allowed there;
    // in the other modes, it happens at the scan head.
    const uint8_t expected = FMode == Mode::EscParams ? kBoxHead : ScanHead();
    const bool selectable = FMode == Mode::UartToEsc || ChannelSideMode() || FMode == Mode::EscParams;
    if (!selectable || frame.Head() != expected || b[2] != 0 || b[3] != 0 || b[4] < 1 || b[4] > 8) {
        Violation("channel select not understood in box mode " + std::to_string(static_cast<int>(FMode)) + ": " + Hex(b));
        ReplyLinkShort(frame.Head(), kNak);
        return;
    }
    // A refused select leaves the earlier selection in place and is not recorded in FSelections.
    if (FRefuseSelects > 0) {
        --FRefuseSelects;
        Note("fault: channel select refused");
        ReplyLinkShort(frame.Head(), kNak);
        return;
    }
    FSelected = b[4];
    FSelections.push_back(FSelected);
    ReplyLinkShort(frame.Head(), kAck);
}

void SimInterfaceBox::OnPassThrough(const uint8_t* report, size_t length)
{
    const uint8_t* p = report + 1;
    // Byte 48 gives the request length n; the request itself is the n bytes after the report id.
    const size_t n = report[kPassThroughLengthAt];
    std::vector<std::string> problems;
    if (static_cast<int32_t>(length) != Usb().outputReportLength)
        problems.push_back("pass-through report of " + std::to_string(length) + " bytes");
    // The report-length and mode checks always run. Of the request checks, only the first failing
    // one is noted: the length range comes before padding, and padding before the CRC.
    if (n < 4 || n > kPassThroughLengthAt - 1)
        problems.push_back("pass-through length " + std::to_string(n));
    else if (!AllZero(report + 1 + n, kPassThroughLengthAt - 1 - n) || !AllZero(report + kPassThroughReport, length - kPassThroughReport))
        problems.push_back("bytes around the pass-through request are not zero");
    else if (CrcModbus(p, n - 2) != (p[n - 2] | p[n - 1] << 8))
        problems.push_back("bad Modbus CRC");
    if (FMode != Mode::EscParams)
        problems.push_back("pass-through in box mode " + std::to_string(static_cast<int>(FMode)));
    // The note shows at most 47 bytes, because a bad length can claim more than the report holds.
    const size_t shown = n <= kPassThroughLengthAt - 1 ? n : kPassThroughLengthAt - 1;
    Note("pass-through to channel " + std::to_string(FSelected) + ": " + Hex(p, shown));
    // A request with any problem is neither recorded nor answered.
    if (!problems.empty()) {
        for (const auto& problem : problems)
            Violation(problem + ": " + Hex(report, std::min<size_t>(length, kPassThroughReport)));
        return;
    }
    const Bytes request(p, p + n);
    FModbusRequests.push_back(request);
    // Without a selected, occupied channel or with a slave other than 1, the request is recorded
    // but gets no reply.
    if (FSelected == 0 || !At(FSelected).device || request[0] != kSlave) {
        Note("no slave answers the pass-through");
        return;
    }
    SendPassThroughReply(ModbusAnswer(At(FSelected), request));
}

Bytes SimInterfaceBox::ModbusAnswer(Channel& channel, const Bytes& request)
{
    const uint8_t function = request[1];
    // Fewer than 8 bytes gives exception 3; a range outside registers 0 to 3 gives exception 2.
    if (request.size() < 8)
        return ModbusException(function, 0x03);
    const uint16_t start = Word(&request[2]);
    const uint16_t count = Word(&request[4]);
    // start + count is added as int, so start 0xFFFF with count 1 gives 65536, and the range is
    // refused rather than wrapping.
    if (count < 1 || start + count > kRegisterCount)
        return ModbusException(function, 0x02);
    // A read must be exactly 8 bytes. For example, a read of start 1, count 2 answers 01 03 04,
    // then registers 1 and 2 big-endian, then the CRC.
    if (function == kReadHolding && request.size() == 8) {
        Bytes answer{kSlave, kReadHolding, static_cast<uint8_t>(2 * count)};
        for (uint16_t r = start; r < start + count; ++r) {
            answer.push_back(static_cast<uint8_t>(channel.registers[r] >> 8));
            answer.push_back(static_cast<uint8_t>(channel.registers[r] & 0xFF));
        }
        AppendModbusCrc(answer);
        return answer;
    }
    // A write must be 9 + 2*count bytes and declare 2*count data bytes; the answer echoes slave,
    // function, start and count.
    if (function == kWriteMultiple && request.size() == 9u + 2u * count && request[6] == 2 * count) {
        for (uint16_t r = 0; r < count; ++r)
            channel.registers[start + r] = Word(&request[7 + 2 * r]);
        Note("channel registers written");
        Bytes answer(request.begin(), request.begin() + 6);
        AppendModbusCrc(answer);
        return answer;
    }
    Violation("Modbus request not understood: " + Hex(request));
    return ModbusException(function, 0x01);
}

void SimInterfaceBox::SendPassThroughReply(Bytes answer)
{
    std::optional<PassThroughFault> fault;
    // Every queued fault counts down on each reply, and only the first to reach zero fires and is
    // erased. Another that reaches zero in the same call stays queued at zero or below and fires
    // on the next reply. For example, (BadCrc, 2) fires on the second reply from now.
    for (auto it = FPassFaults.begin(); it != FPassFaults.end();) {
        if (--it->second <= 0 && !fault) {
            fault = it->first;
            it = FPassFaults.erase(it);
        } else {
            ++it;
        }
    }
    // The reply knobs every device has act on these replies too, each as
    // the Modbus side knows it.
    if (!fault && answer.size() > 1)
        if (const std::optional<ReplyFault> due = DueReplyFault(answer[1])) {
            switch (*due) {
            case ReplyFault::Drop: fault = PassThroughFault::Silent; break;
            case ReplyFault::Nak:
            case ReplyFault::Exception: fault = PassThroughFault::Exception; break;
            case ReplyFault::Corrupt:
            case ReplyFault::BadCrc: fault = PassThroughFault::BadCrc; break;
            case ReplyFault::WrongReportId: fault = PassThroughFault::WholeReport; break;
            }
        }
    // 49 bytes unless WholeReport widens the report to the full input report length.
    size_t reportLength = kPassThroughReport;
    if (fault) {
        Note("fault on the pass-through reply: " + Hex(answer));
        switch (*fault) {
        case PassThroughFault::Silent: ReplyReport({}, 0); return;
        case PassThroughFault::WholeReport: reportLength = static_cast<size_t>(Usb().inputReportLength); break;
        case PassThroughFault::OtherSlave: Recrc(answer, [](Bytes& a) { a[0] = 2; }); break;
        // Flips the CRC's last byte, leaving the Modbus body intact.
        case PassThroughFault::BadCrc: answer.back() ^= 0xFF; break;
        case PassThroughFault::Exception: answer = ModbusException(answer[1], 0x04); break;
        case PassThroughFault::WrongCount:
            Recrc(answer, [](Bytes& a) {
                if (a[1] == kReadHolding)
                    a[2] = 6; // six data bytes claimed, eight sent
                else
                    a[5] = 3; // three registers written, not four
            });
            break;
        }
    }
    Bytes report(reportLength, 0);
    report[0] = kPassThroughId;
    std::copy(answer.begin(), answer.end(), report.begin() + 1);
    // The answer's length goes with the report, so the frame inside the zero-padded report is
    // known.
    ReplyReport(std::move(report), answer.size());
}

} // namespace sim
