#pragma once

#include "core/app_state.h"
#include "core/device_type.h"
#include "link/clock.h"
#include "link/hid_backend.h"
#include "link/link_frames.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

// What the link needs from the window around it. Every hook may stay empty;
// the defaults are noted.
struct DeviceLinkHooks {
    // A device is listed (DevListBox has a line); commands and waits refuse
    // otherwise. Default: a port is open.
    std::function<bool()> DeviceListed;
    // The checked entry of the device menu. Default: the speed controller.
    std::function<DeviceType()> SelectedDevice;
    // The entry index of the stored-mode list cbMode, -1 when there is no
    // list or no selection. Default: -1.
    std::function<int()> StoredModeIndex;
    // The window is closing: every device loop treats that as the end.
    std::function<bool()> WindowClosing;
    // The busy lamp blinks while a block transfer or stream runs.
    std::function<void(bool on)> BusyLampBlink;
    // The progress dialog, when one is open: add to its value (only when the
    // sum stays within its maximum), set its value (the same rule), show it.
    std::function<void(int delta)> ProgressAdvance;
    std::function<void(int value)> ProgressSetValue;
    std::function<void()> ProgressShow;
    // A read failed so badly that the device is gone. The link has closed the
    // port and marked the device lost; the window queues the rest (reset,
    // side bar, pages, scan stop, rediscovery) and must not run it from here.
    std::function<void()> DeviceLost;
    // The last running conversation has ended (work held back meanwhile may
    // run now).
    std::function<void()> ConversationsEnded;
    // The recorder stream delivered a batch of records.
    std::function<void(std::span<const uint8_t> records)> RecorderRecords;
};

// What WriteFirmwareRegisters achieved.
enum class FirmwareWriteResult {
    Failed,
    RestartRequested, // the device asked for a restart in the middle
    Written,          // every chunk and the final write confirmed
};

// The device link: the open port, both framings, the command set with its
// retry rule and the block transfers. Everything runs on the UI thread and
// every wait goes through the Waiter, so handlers may run inside a wait; the
// AppState flags (FBusy, FConnected) are checked after each of them.
class DeviceLink {
public:
    static constexpr std::size_t kStreamBufferSize = esc::kDeviceBufferSize;

    DeviceLink(AppState& state, HidBackend& backend, Waiter& waiter);
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    DeviceLinkHooks hooks;

    AppState& State() { return FState; }
    HidBackend& Backend() { return FBackend; }
    Waiter& GetWaiter() { return FWaiter; }

    // ---- the device (chosen and opened by discovery) ----
    std::vector<HidDeviceRecord> Enumerate() { return FBackend.Enumerate(); }
    // Sets the chosen device's path and report lengths (clamped).
    void SelectDevice(const HidDeviceRecord& record);
    // Opens the chosen device. On failure the port stays closed and both
    // report lengths become 0.
    bool OpenSelectedPort();
    void ClosePort();
    // Close, stop and start the HID library.
    void ReinitLibrary();
    // The device went away: close the port, restart the HID library and
    // forget the chosen path, so nothing opens or talks to it again.
    void DropDevice();
    bool HasOpenDevice() const { return FHidDevice != nullptr; }
    const std::string& DevicePath() const { return FDevicePath; }
    int32_t InputReportLength() const { return FInputReportLength; }
    int32_t OutputReportLength() const { return FOutputReportLength; }

    // ---- reports ----
    // One frame of at most 64 bytes in one output report. False at once when
    // no device is open.
    bool SendReport(std::span<const uint8_t> payload);
    // Reads reports until one carries a LINK frame of the current address
    // pair or a register frame with a good checksum, or the time is up.
    bool ReceiveReport(ReceivedFrame& frame, uint32_t timeoutMs);

    // ---- commands ----
    // Every sender and wait refuses at once (false, NoReply) while no device
    // is listed.
    bool SendCommand(uint8_t code);
    bool SendLinkCommand(uint8_t code);
    bool SendRegisterCommand(uint8_t code);
    bool SendRelayboxSelect(uint8_t code, uint8_t argument);
    // Up to ten reads of 150 ms: Expected, OtherReply or NoReply.
    [[nodiscard]] AckResult WaitAck(uint8_t code);
    // As WaitAck with the caller's read time-out; RestartRequested when the
    // device asks for one (register framing).
    [[nodiscard]] AckResult WaitBlockAck(uint8_t code, uint32_t timeoutMs);
    // One short read; also takes the channel presence from a presence frame.
    [[nodiscard]] AckResult PollReply(uint8_t code);
    // One read of the given time-out; register replies count as others.
    [[nodiscard]] AckResult PollReplyTimeout(uint8_t code, uint32_t timeoutMs);
    // Expected when a register reply echoes the address.
    [[nodiscard]] AckResult WaitRegisterWriteAck(uint8_t function, uint8_t high, uint8_t low);
    // Waits as WaitAck does and drops what comes: a reply to an earlier
    // request that the next wait would otherwise take for its own.
    void DrainReply(uint8_t code);

    // Which register reply the next acknowledge wait accepts; the last
    // register request (or transfer step) set it.
    ReplyState CurrentReplyState() const { return FReplyState; }
    // Registers moved so far by the running (or last) register transfer.
    int32_t RegisterOffset() const { return FRegisterOffset; }
    // The interface box's channels as the last presence frame gave them.
    const std::array<bool, esc::kBoxChannels>& ChannelPresent() const { return FChannelPresent; }

    // Marks the first settings read after an identification for its scope:
    // its requests ask for the device's active mode (255) instead of the
    // stored mode chosen on the page.
    class FirstReadScope {
    public:
        explicit FirstReadScope(DeviceLink& link) : FLink(link), FOuter(std::exchange(link.FFirstRead, true)) {}
        ~FirstReadScope() { FLink.FFirstRead = FOuter; }
        FirstReadScope(const FirstReadScope&) = delete;
        FirstReadScope& operator=(const FirstReadScope&) = delete;

    private:
        DeviceLink& FLink;
        bool FOuter;
    };
    bool IsFirstRead() const { return FFirstRead; }

    // ---- block transfers (the caller holds FBusy) ----
    // The image as 16-byte blocks with command code; true when every block
    // was acknowledged. Images of more than 65,535 blocks are refused.
    bool WriteLinkBlocks(uint8_t code, std::span<const uint8_t> image, uint32_t pauseMs);
    // The settings image as 32-byte register chunks from register 0x3538.
    bool WriteRegisterBlocks(std::span<const uint8_t> image, uint32_t pauseMs);
    // A firmware image in 1,024-byte register chunks. Odd lengths and images
    // shorter than 16 bytes fail at once.
    [[nodiscard]] FirmwareWriteResult WriteFirmwareRegisters(std::span<const uint8_t> image, uint32_t pauseMs);
    // Requests a stream with code and collects it into destination. With
    // ackFirst the request must be acknowledged before data (recorder only).
    bool ReadBlockStream(uint8_t code, std::span<uint8_t, kStreamBufferSize> destination, bool ackFirst);

    // The send rule: with FConnected set up to 10 tries within 1,500 ms,
    // otherwise one write. Exposed for the channel pass-through.
    bool SendWithRetries(std::span<const uint8_t> frame);

    // The interface box's channel pass-through goes around both framings:
    // one whole output report (report id first, at most the output report
    // length) written once, and one input report read as it comes.
    bool WriteRawReport(std::span<const uint8_t> report);
    // The byte count of one input report read into buffer within timeoutMs:
    // 0 when none came, negative on an error or with no open device. A read
    // that throws drops the device, as every read does.
    int ReadRawReport(std::span<uint8_t> buffer, uint32_t timeoutMs);

    // A device conversation is under way (a send with retries, a wait, a
    // transfer). Handlers that run inside its waits, such as the timer tick,
    // must not start traffic of their own while this is true.
    bool InConversation() const { return FConversations > 0; }

    // Counts a conversation for its scope; handlers that run several
    // exchanges in a row hold one for the whole series.
    class Conversation {
    public:
        explicit Conversation(DeviceLink& link) : FLink(link) { ++FLink.FConversations; }
        ~Conversation()
        {
            if (--FLink.FConversations == 0 && FLink.hooks.ConversationsEnded)
                FLink.hooks.ConversationsEnded();
        }
        Conversation(const Conversation&) = delete;
        Conversation& operator=(const Conversation&) = delete;

    private:
        DeviceLink& FLink;
    };

    // Waits until ms have passed since start (a tick count).
    void WaitSince(uint32_t start, uint32_t ms);
    uint32_t Now() const { return FWaiter.GetClock().TickCount(); }

private:
    bool Listed() const;
    DeviceType Selected() const;
    bool LcdSelected() const { return Selected() == DeviceType::LcdProgramBox; }
    bool Closing() const;
    // A transfer may go on: FBusy set and the window not closing.
    bool Active() const;
    uint8_t ModeByte() const;
    void HandleReadFailure();
    AckResult RegisterAckResult(const ReceivedFrame& frame, uint8_t code, uint32_t readStart);
    void TransferStart();
    void TransferEnd();
    void Advance(int n);

    enum class PieceResult { Failed, Acknowledged, Unacknowledged };
    // The loop shared by the block and chunk writers: 20 tries a piece, 150 ms
    // apart, progress, and the end at the first piece shorter than pieceSize.
    bool WritePieces(std::span<const uint8_t> image, std::size_t pieceSize, uint32_t pauseMs,
                     const std::function<PieceResult(std::size_t index, std::span<const uint8_t> piece, bool firstTry)>& tryPiece);
    // Up to ten reads for an acknowledge, each read's time-out at least
    // 150 ms apart; true with the frame when one came.
    bool AwaitReply(ReceivedFrame& frame, uint32_t readMs, uint32_t& readStart);

    struct StreamRun;
    void StreamReceiveLoop(StreamRun& run);
    void HandRecords(const StreamRun& run);
    bool HandleLinkStreamFrame(StreamRun& run, const ReceivedFrame& frame);
    bool HandleRegisterStreamFrame(StreamRun& run, const ReceivedFrame& frame);

    AppState& FState;
    HidBackend& FBackend;
    Waiter& FWaiter;

    // The open device.
    std::unique_ptr<HidPort> FHidDevice;
    std::string FDevicePath;
    int32_t FInputReportLength = 0;  // clamped to 0..65
    int32_t FOutputReportLength = 0; // clamped to 0..65

    // Command state.
    ReplyState FReplyState = ReplyState::Handshake;
    int32_t FRegisterOffset = 0;
    bool FFirstRead = false;
    std::array<bool, esc::kBoxChannels> FChannelPresent{};
    uint16_t FLastRequestedRegister = 0;
    int FConversations = 0;
};
