/*
 * Walks a HID report descriptor item by item, keeping the report size, count and id globals (saved
 * and restored by push and pop), and sums the bits of every Input and Output item per report id.
 * The largest sum in each direction, in whole bytes plus the id byte, becomes that direction's
 * report length, held to kMaxReportLength.
 */
#include "link/hid_descriptor.h"

#include "core/capacities.h"
#include "link/hid_reports.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Item tags (prefix byte with the size bits cleared).
constexpr uint8_t kInput = 0x80;
constexpr uint8_t kOutput = 0x90;
constexpr uint8_t kReportSize = 0x74;
constexpr uint8_t kReportId = 0x84;
constexpr uint8_t kReportCount = 0x94;
constexpr uint8_t kPush = 0xA4;
constexpr uint8_t kPop = 0xB4;
constexpr uint8_t kLongItem = 0xFE;

struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Anything above 64 bytes is clamped anyway; saturating keeps hostile
// descriptors from wrapping the sum.
void AddBits(uint64_t& sum, uint64_t bits)
{
    // 2^20 bits is far above any clamped length, so neither one item nor the running sum grows
    // without bound.
    constexpr uint64_t kCap = 1u << 20;
    sum = std::min(sum + std::min(bits, kCap), kCap);
}

int BytesWithId(const std::map<uint32_t, uint64_t>& bitsById)
{
    uint64_t largest = 0;
    for (const auto& [id, bits] : bitsById)
        largest = std::max(largest, bits);
    if (largest == 0)
        return esc::kMaxReportLength;
    // Rounds bits up to bytes and adds the id byte: 64 bits give 8 + 1 = 9, and 512 bits give 64 +
    // 1 = 65.
    const uint64_t bytes = (largest + 7) / 8 + 1;
    return ClampReportLength(static_cast<int>(std::min<uint64_t>(bytes, esc::kMaxReportLength)));
}

} // namespace

ReportLengths ReportLengthsFromDescriptor(std::span<const uint8_t> descriptor)
{
    std::map<uint32_t, uint64_t> inputBits;
    std::map<uint32_t, uint64_t> outputBits;
    Globals globals;
    std::vector<Globals> stack;

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        if (prefix == kLongItem) {
            if (pos + 1 >= descriptor.size())
                break;
            // A long item is the prefix, a data-size byte, a tag byte and that many data bytes;
            // all of it is skipped unread.
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + 1 + size > descriptor.size())
            break; // truncated item: keep what was read so far
        uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(descriptor[pos + 1 + i]) << (8 * i);
        pos += 1 + size;

        // Report size and count are at most 32 bits each; the product fits 64.
        const uint64_t bits = static_cast<uint64_t>(globals.reportSize) * globals.reportCount;
        // Example: 0x75 0x08 (size 8), 0x95 0x40 (count 64) and then 0x81 0x02 (Input) add 512
        // bits to report id 0's input total.
        switch (prefix & 0xFC) {
        case kInput: AddBits(inputBits[globals.reportId], bits); break;
        case kOutput: AddBits(outputBits[globals.reportId], bits); break;
        case kReportSize: globals.reportSize = value; break;
        case kReportCount: globals.reportCount = value; break;
        case kReportId: globals.reportId = value; break;
        case kPush: stack.push_back(globals); break;
        case kPop:
            if (!stack.empty()) {
                globals = stack.back();
                stack.pop_back();
            }
            break;
        default: break;
        }
    }
    return {BytesWithId(inputBits), BytesWithId(outputBits)};
}
