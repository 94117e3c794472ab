#pragma once

#include "sim/sim_device.h"

#include <array>
#include <string>

// Who a simulated speed controller claims to be, and where its settings
// image keeps what (the device's own idea of it, from its identity).

namespace sim {

struct SimIdentity {
    std::string firmware;   // bytes 0-15 of the device information
    std::string hardware;   // bytes 16-31
    std::string controller; // bytes 32-47, the model family
    std::array<uint8_t, 16> block1{}; // bytes 48-63: first model block or extra text
    std::array<uint8_t, 16> block2{}; // bytes 64-79: second model block (LINK only)

    // Puts an extra identity text into bytes 48-63.
    void SetExtraText(const std::string& text);
    // The 80 bytes of the device information, texts zero-padded to 16.
    Bytes InfoBytes() const;
};

// Where the settings image of one stored mode keeps things, seen from the
// device: the part a settings write replaces, and the stored-mode count.
struct SimSettingsLayout {
    int writeOffset = 0;      // first byte a settings write replaces; holds the mode index
    int writeLength = 0;      // how many bytes a settings write replaces
    int modeCountOffset = -1; // byte holding the stored-mode count - 1; -1: no stored modes
    int imageSize = 0;        // bytes streamed by a settings read
    int valueOffset = 0;      // item values, one byte an item
    int maxOffset = -1;       // per-item maxima; -1: fixed by the model, not stored
    int defaultOffset = -1;   // per-item defaults; -1: likewise
};

bool IsCarHardware(const std::string& hardware);
bool IsAirplaneController(const std::string& controller);
bool IsSeriesController(const std::string& controller);
// Codes 9 and 10 come without a mode byte for these two controllers only.
bool TakesGeneralFormForMode(const std::string& controller);
SimSettingsLayout LayoutFor(Framing framing, const SimIdentity& identity);

// A plain image of one stored mode: zeros, the mode index at the write
// offset, "MODE <n>" padded with blanks as its name, and the mode count.
Bytes BlankImage(const SimSettingsLayout& layout, int mode, int modeCount);

// Helpers for posing as a model: they write into one image by the layout.
// Item i: value, default and maximum (the last two only where stored).
void PutItem(Bytes& image, const SimSettingsLayout& layout, int item, uint8_t value, uint8_t def, uint8_t max);
// The number of items the device reports (the byte after the mode count).
void PutItemCount(Bytes& image, const SimSettingsLayout& layout, int count);
// The stored mode's name, 15 bytes padded with blanks.
void PutModeName(Bytes& image, const SimSettingsLayout& layout, const std::string& name);

} // namespace sim
