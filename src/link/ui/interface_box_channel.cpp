// The channel page of box mode 5: the colour and rotation of the controller
// on one channel, read and written through the box's Modbus pass-through.
#include "link/ui/interface_box.h"

#include "core/control_names.h"
#include "core/scoped_flag.h"
#include "core/ui/window_services.h"
#include "link/device_link.h"
#include "link/link_log.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

namespace {

// Wait in ms for the controller's reply to a read or a write.
constexpr uint32_t kChannelReplyMs = 150;

bool IsChecked(const QAbstractButton* button)
{
    // A missing button counts as unchecked.
    return button && button->isChecked();
}

} // namespace

int InterfaceBox::CheckedChannel() const
{
    // Returns the lowest numbered checked radio button; with none checked SendToChannel uses
    // channel 1.
    for (int channel = 1; channel <= esc::kBoxChannels; ++channel)
        if (IsChecked(FWindow.Control<QRadioButton>(QStringLiteral("rbChannel%1").arg(channel))))
            return channel;
    return 0;
}

QString InterfaceBox::ChannelText(const char* key, const char* def) const
{
    return FWindow.LangText(QString::fromLatin1(key), QString::fromLatin1(def));
}

void InterfaceBox::LogChannelMessage(const QString& text)
{
    auto* memo = FWindow.Control<QPlainTextEdit>(Names::sMessage);
    if (!memo)
        return;
    // The line starts with the checked channel's caption, or with just ": " when no channel is
    // checked.
    const int channel = CheckedChannel();
    QString line;
    if (channel > 0)
        line = FWindow.Control<QRadioButton>(QStringLiteral("rbChannel%1").arg(channel))->text();
    line += QStringLiteral(": ") + text;
    const QString old = memo->toPlainText();
    // The newest message goes on top, and the view is scrolled back to the start so it stays
    // visible.
    memo->setPlainText(old.isEmpty() ? line : line + QLatin1Char('\n') + old);
    memo->moveCursor(QTextCursor::Start);
    memo->verticalScrollBar()->setValue(0);
}

bool InterfaceBox::WriteChannelReport(std::span<const uint8_t> request)
{
    DeviceLink& link = FWindow.Link();
    if (!link.HasOpenDevice())
        return false;
    // When ChannelReport returns no report for the request at this output length, nothing is
    // written and the result is false.
    const std::optional<Bytes> report = ChannelReport(request, link.OutputReportLength());
    return report && link.WriteRawReport(*report);
}

bool InterfaceBox::SendToChannel(std::span<const uint8_t> request)
{
    DeviceLink& link = FWindow.Link();
    // A device whose reports cannot carry the pass-through is not asked at all.
    if (link.OutputReportLength() < kChannelReportBytes || link.InputReportLength() < kChannelReportBytes) {
        qCWarning(lcLink) << "the device's reports are too short for the channel pass-through";
        return false;
    }
    const int channel = CheckedChannel();
    // The channel is selected at the current address before every request, so each read or write
    // goes to the channel checked right now.
    if (SelectChannel(channel > 0 ? channel : 1) != SelectResult::Selected)
        return false;
    return WriteChannelReport(request);
}

bool InterfaceBox::ReadChannelReply(ChannelReply& reply, uint32_t timeoutMs)
{
    DeviceLink& link = FWindow.Link();
    if (!link.HasOpenDevice())
        return false;
    FWindow.GetWaiter().Pump();
    std::array<uint8_t, esc::kMaxReportLength> report{};
    // A read that throws drops the device at once (and with it this read),
    // so there is nothing to try again.
    const int count = link.ReadRawReport(report, timeoutMs);
    // Only a report exactly kChannelReportBytes long, whose byte 1 is kChannelSlave, is taken as a
    // reply.
    if (count != kChannelReportBytes || report[1] != kChannelSlave)
        return false;
    // Byte 0 of the report is dropped, so reply[0] is the slave byte.
    std::copy_n(report.begin() + 1, reply.size(), reply.begin());
    return true;
}

void InterfaceBox::btnReadClick()
{
    AppState& s = FWindow.State();
    // FBusy is tested before the flag sets it, so a second click during a read returns at once.
    if (s.FBusy || FWindow.Link().InConversation())
        return;
    // Holds the supervisor's ticks off while the box passes the request on.
    const ScopedFlag busy(s.FBusy);
    const QString failure = ChannelText("parameter_error", "Error to Read Parameter.");
    const Bytes request = ChannelReadRequest();
    ChannelReply reply{};
    if (!SendToChannel(request) || !ReadChannelReply(reply, kChannelReplyMs)) {
        LogChannelMessage(failure);
        return;
    }
    if (const ChannelReplyFault fault = CheckChannelReadReply(reply); fault != ChannelReplyFault::None) {
        qCWarning(lcLink) << "channel read reply refused:" << static_cast<int>(fault);
        LogChannelMessage(failure);
        return;
    }
    const ChannelRegisters registers = DecodeChannelRegisters(reply);
    // The carried registers are kept so that a later write sends them back as this read gave them.
    FChannelRegs = registers.carried;
    const std::pair<const char*, bool> colours[] = {
        {Names::cbRed, registers.red}, {Names::cbGreen, registers.green}, {Names::cbBlue, registers.blue}};
    for (const auto& [name, on] : colours)
        if (auto* colour = FWindow.Control<QCheckBox>(name))
            colour->setChecked(on);
    auto* clockwise = FWindow.Control<QRadioButton>(Names::rbCW);
    auto* counter = FWindow.Control<QRadioButton>(Names::rbCCW);
    if (clockwise && counter) {
        // Rotation 0 checks CW and 1 checks CCW; any other value leaves both buttons unchecked.
        if (registers.rotation <= 1) {
            (registers.rotation == 0 ? clockwise : counter)->setChecked(true);
        } else {
            // Neither: the group must let go of its checked button first.
            clockwise->setAutoExclusive(false);
            counter->setAutoExclusive(false);
            clockwise->setChecked(false);
            counter->setChecked(false);
            clockwise->setAutoExclusive(true);
            counter->setAutoExclusive(true);
        }
    }
    // Write becomes possible only after a good read, and rbChannelChange turns it off again.
    if (auto* write = FWindow.Control<QPushButton>(Names::btnWrite))
        write->setEnabled(true);
    LogChannelMessage(ChannelText("ReadSuccess", "Read the success."));
}

void InterfaceBox::btnWriteClick()
{
    AppState& s = FWindow.State();
    if (s.FBusy || FWindow.Link().InConversation())
        return;
    const ScopedFlag busy(s.FBusy);
    const uint8_t colour = ChannelColourByte(IsChecked(FWindow.Control<QCheckBox>(Names::cbRed)),
                                             IsChecked(FWindow.Control<QCheckBox>(Names::cbGreen)),
                                             IsChecked(FWindow.Control<QCheckBox>(Names::cbBlue)));
    // The rotation byte is 1 whenever CW is not checked, including when a read left both buttons
    // unchecked.
    const uint8_t rotation = IsChecked(FWindow.Control<QRadioButton>(Names::rbCW)) ? 0 : 1;
    // Before any good read, FChannelRegs holds zeros.
    const Bytes request = ChannelWriteRequest(colour, FChannelRegs, rotation);
    ChannelReply reply{};
    const bool written = SendToChannel(request) && ReadChannelReply(reply, kChannelReplyMs)
        && CheckChannelWriteReply(reply) == ChannelReplyFault::None;
    // A failed select, send, read or reply check logs the same failure message.
    LogChannelMessage(written ? ChannelText("setting_succ", "Save success") : ChannelText("setting_fail", "Save fail"));
}

void InterfaceBox::rbChannelChange()
{
    qCDebug(lcLink) << "rb change";
    // Another channel shows unset colours and clockwise rotation until it is read.
    for (const char* name : {Names::cbRed, Names::cbBlue, Names::cbGreen})
        if (auto* colour = FWindow.Control<QCheckBox>(name))
            colour->setChecked(false);
    if (auto* clockwise = FWindow.Control<QRadioButton>(Names::rbCW))
        clockwise->setChecked(true);
    if (auto* write = FWindow.Control<QPushButton>(Names::btnWrite))
        write->setEnabled(false);
}
