#pragma once

#include "sim/sim_frames.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Every report that crosses the simulated USB link, both ways, with the
// virtual time it crossed at, plus the rig's own notes (dropped replies,
// rejected frames, plug events). Printed into failure messages.

namespace sim {

enum class Direction { ToDevice, ToHost, Note };

struct TranscriptEntry {
    uint64_t ms = 0;
    Direction direction = Direction::Note;
    std::string device;     // last path component, e.g. "hidraw3"
    uint8_t reportId = 0;
    Bytes frame;            // the frame without the report id
    std::string note;       // for notes, and why a report was refused
};

class Transcript {
public:
    void Add(TranscriptEntry entry) { FEntries.push_back(std::move(entry)); }
    void AddNote(uint64_t ms, const std::string& device, const std::string& text);
    void Clear() { FEntries.clear(); }

    const std::vector<TranscriptEntry>& Entries() const { return FEntries; }
    // The frames one way, in order (notes left out).
    std::vector<Bytes> Frames(Direction direction) const;
    int Count(Direction direction, const std::function<bool(const Bytes&)>& match) const;

    // One line an entry: "  1234 ms  hidraw3  host>dev  [01] D1 00 FF 1D"
    std::string Text() const;
    // The last n entries, for short failure messages.
    std::string Tail(size_t n) const;

private:
    std::vector<TranscriptEntry> FEntries;
};

std::string EntryText(const TranscriptEntry& entry);

} // namespace sim
