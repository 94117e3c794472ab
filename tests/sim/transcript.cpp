/*
 * Records transcript entries in arrival order and turns them into text. Reports and notes share
 * one list; Frames and Count filter it by direction, and EntryText formats one entry as a line
 * with the time, the device, the direction and either the hex frame or the note.
 */
#include "sim/transcript.h"

#include <cstdio>

namespace sim {

void Transcript::AddNote(uint64_t ms, const std::string& device, const std::string& text)
{
    TranscriptEntry entry;
    entry.ms = ms;
    entry.direction = Direction::Note;
    entry.device = device;
    entry.note = text;
    FEntries.push_back(std::move(entry));
}

std::vector<Bytes> Transcript::Frames(Direction direction) const
{
    std::vector<Bytes> frames;
    for (const auto& entry : FEntries) {
        // Notes made by AddNote have empty frames, so asking for Direction::Note yields one empty
        // frame for each such note.
        if (entry.direction == direction)
            frames.push_back(entry.frame);
    }
    return frames;
}

int Transcript::Count(Direction direction, const std::function<bool(const Bytes&)>& match) const
{
    int n = 0;
    for (const auto& entry : FEntries) {
        if (entry.direction == direction && match(entry.frame))
            ++n;
    }
    return n;
}

std::string EntryText(const TranscriptEntry& entry)
{
    char head[64];
    // Time is right-aligned in eight digits and the device name padded to eight characters; the
    // buffer limits this header to 63 characters.
    std::snprintf(head, sizeof head, "%8llu ms  %-8s ", static_cast<unsigned long long>(entry.ms),
                  entry.device.c_str());
    std::string line = head;
    switch (entry.direction) {
    case Direction::ToDevice: line += "host>dev  "; break;
    case Direction::ToHost: line += "dev>host  "; break;
    case Direction::Note: line += "note      "; break;
    }
    if (entry.direction != Direction::Note) {
        char id[8];
        // Report id as two hex digits in brackets, e.g. [01].
        std::snprintf(id, sizeof id, "[%02X] ", entry.reportId);
        line += id;
        line += Hex(entry.frame);
        if (!entry.note.empty())
            line += "  (" + entry.note + ")";
    } else {
        line += entry.note;
    }
    return line;
}

std::string Transcript::Text() const
{
    return Tail(FEntries.size());
}

std::string Transcript::Tail(size_t n) const
{
    std::string text;
    // Starts n entries from the end, or at the first entry when n exceeds the count; Text passes
    // the full size to print everything.
    const size_t first = FEntries.size() > n ? FEntries.size() - n : 0;
    for (size_t i = first; i < FEntries.size(); ++i)
        text += EntryText(FEntries[i]) + "\n";
    return text;
}

} // namespace sim
