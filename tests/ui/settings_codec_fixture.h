#pragma once

// Pages of one sample model built as the window builds them, over a state
// whose identity and layout belong to one device family.

#include "link/device_info.h"
#include "widgets/parameter_controls.h"
#include "pages/ui/page_builder.h"
#include "pages/ui/settings_codec.h"
#include "recording_events.h"

#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <random>

namespace codec_fixture {

struct Device {
    const char* note;
    bool linkFraming;
    const char* controller;
    const char* hardware;
};

// Every family and both framings.
inline const Device kDevices[] = {
    {"airplane", true, "AIRPLANE", "A1"},
    {"airplane V2", true, "AIRPLANE_PID_V2", "A2"},
    {"car", true, "CAR_ESC", "TRELQUIST_456A"},
    {"series", true, "Quorvane_V4", "Q4"},
    {"generic", true, "AIRPLANE_ESC", "H1"},
    {"series, register framing", false, "ZORVIK_V5", "Z5"},
    {"generic, register framing", false, "REG_ESC", "R7"},
    {"generic, short register image", false, "REG_ESC", "QX4__KZ1"},
};

// A plain list item with the loader's defaults for min and max.
inline ITEM PlainList(const QString& values)
{
    ITEM it;
    it.mode = 0;
    it.min = "0";
    it.max = "0";
    it.evalue = values;
    return it;
}

// Item modes of the sample: every kind the codec knows.
//  0: list (ITEM.min 1)   1: list + own value   2: list + own value in tenths
//  3: 128-byte table      4: 256-byte table     5: track from its list
//  6: track from min/max  7: not shown          8: 256-byte table
//  9: 128-byte table     10: display           11: list
// 12: 64-byte table      13: percent list      14: list
inline VERSION SampleModel(SettingsFamily family)
{
    VERSION m;
    if (family == SettingsFamily::Airplane) {
        m.tabcount = 1;
        m.itemcount = 8;
        m.max = 8;
        m.tabs[0].group = "0,1,2,3,4,5,6,7";
        for (int i = 0; i < 8; ++i)
            m.items[i] = PlainList("A|B|C|D");
        return m;
    }
    m.tabcount = 2;
    m.itemcount = 15;
    m.max = 15;
    m.site.enabled = true;
    m.site.evalue = "Normal|Sport|Race";
    m.tabs[0].group = "0,1,2,3,4,5,6,7";
    m.tabs[1].group = "-,8,9,10,11,-,12,13,14";
    const int modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 15; ++i) {
        ITEM& it = m.items[i];
        it = PlainList("Off|Low|Mid|High");
        it.mode = modes[i];
        it.ename = QStringLiteral("Item %1").arg(i + 1);
    }
    m.items[0].min = "1";
    m.items[0].evalue = "P1|P2|P3|P4|P5|P6";
    m.items[1].evalue = "100|200|Custom";
    m.items[1].mincustom = "0";
    m.items[1].maxcustom = "1000";
    m.items[2].evalue = "1.0|Custom";
    m.items[2].mincustom = "0";
    m.items[2].maxcustom = "500";
    m.items[5].evalue = "0|1|2|3|4|5|6|7|8|9|10";
    m.items[6].min = "0";
    m.items[6].max = "200";
    m.items[13].evalue = "0%|25%|50%|75%|100%";
    return m;
}

// A model of 40 items, where the byte map puts the values of items 32-39 on
// the first bytes of item 0's curve table (and in the series layout items
// 32 and 33 on the stored-mode and item counts), and generic values from
// item 16 on the own-value words.
inline VERSION FortyItems()
{
    VERSION m;
    m.tabcount = 2;
    m.itemcount = 40;
    m.max = 40;
    m.site.enabled = true;
    m.site.evalue = "Normal|Sport|Race";
    QStringList first, second;
    for (int i = 0; i < 40; ++i) {
        (i < 20 ? first : second) << QString::number(i);
        m.items[static_cast<std::size_t>(i)] = PlainList("A|B");
    }
    m.tabs[0].group = first.join(',');
    m.tabs[1].group = second.join(',');
    m.items[0].mode = 4;
    m.items[0].evalue = "Default|Custom";
    m.items[1].mode = 1;
    m.items[1].evalue = "100|200|Custom";
    m.items[1].mincustom = "0";
    m.items[1].maxcustom = "1000";
    for (int i = 32; i < 36; ++i) {
        m.items[static_cast<std::size_t>(i)].mode = 5;
        m.items[static_cast<std::size_t>(i)].evalue = "0|1|2|3";
    }
    return m;
}

struct Pages {
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    QWidget root;
    RecordingEvents events;
    SettingsFamily family = SettingsFamily::Generic;

    explicit Pages(const Device& device, std::optional<VERSION> model = std::nullopt)
    {
        state->FLinkFraming = device.linkFraming;
        state->FController = device.controller;
        state->FHardware = device.hardware;
        state->FFirmware = "V1";
        static_cast<SettingsLayout&>(*state) = LayoutForDevice(device.linkFraming, device.controller, device.hardware);
        family = GetSettingsFamily(device.controller, device.hardware);
        state->FModel = model ? *model : SampleModel(family);
    }

    void Build()
    {
        PageBuildContext ctx;
        ctx.model = &state->FModel;
        ctx.modeCaption = "Mode";
        ctx.events = &events;
        ctx.root = &root;
        bool modeRow = false;
        for (int L = 0; L < state->FModel.tabcount; ++L)
            BuildPageControls(new QWidget(&root), L, ctx, modeRow);
    }

    uint8_t& At(int k) { return state->FDeviceBuffer[static_cast<std::size_t>(k)]; }
    int VO() const { return state->FValueOffset; }

    DecodeOutcome Decode() { return BufferToControls(*state, &root, &events, {true, false}); }
    void Encode() { ControlsToBuffer(*state, &root); }

    template <typename T>
    T* Find(const QString& name) { return FindControl<T>(&root, name); }
};

// A device image the sample model can show in full: noise everywhere, then
// the bytes the byte map reads set to values each control can hold.
inline void FillImage(Pages& p, unsigned seed)
{
    std::mt19937 noise(seed);
    for (auto& b : p.state->FDeviceBuffer)
        b = static_cast<uint8_t>(noise());
    const int VO = p.state->FValueOffset;
    if (p.family == SettingsFamily::Airplane) {
        const int values[] = {2, 1, 0, 3, 2, 1, 0, 2};
        for (int k = 0; k < 8; ++k)
            p.At(VO + k) = static_cast<uint8_t>(values[k]);
        return;
    }
    const int SO = p.state->FSettingsOffset;
    const int CO = p.state->FModeCountOffset;
    const int XO = p.state->FMaxOffset;
    const int DO = p.state->FDefaultOffset;
    const bool generic = p.family == SettingsFamily::Generic;
    const bool car = p.family == SettingsFamily::Car;
    p.At(CO) = 2;
    p.At(CO + 1) = 15;
    p.At(SO) = 1;
    const char name[] = "Race           "; // as the program writes names: space-padded
    for (int k = 0; k < 15; ++k)
        p.At(SO + 1 + k) = static_cast<uint8_t>(name[k]);
    // Defaults, maxima and values: max is the last entry's index, each item
    // holds an entry other than its default.
    struct Values {
        int def, max, value;
    };
    const Values lists[15] = {
        {3, 5, 4}, {0, 2, 2}, {0, 1, 1}, {0, 3, 2}, {1, 3, 0}, {0, 0, 7}, {0, 0, 150}, {0, 0, 0},
        {2, 3, 3}, {0, 3, 1}, {0, 0, 0}, {1, 3, 2}, {0, 3, 3}, {50, 100, 75}, {3, 3, 1}};
    for (int i = 0; i < 15; ++i) {
        int def = lists[i].def;
        int value = lists[i].value;
        // Car and series devices count list values of item 0 (ITEM.min 1) from 1,
        // car devices its default too.
        if (i == 0 && !generic) {
            value += 1;
            if (car)
                def += 1;
        }
        p.At(DO + i) = static_cast<uint8_t>(def);
        p.At(XO + i) = static_cast<uint8_t>(lists[i].max);
        p.At(VO + i) = static_cast<uint8_t>(value);
    }
    if (generic) {
        // Own values: bounds and value words (item 2 in tenths: 13 is 1.3).
        const int words[2][3] = {{10, 900, 321}, {0, 500, 13}};
        for (int n = 0; n < 2; ++n) {
            const int i = n + 1;
            const int w[3] = {words[n][0], words[n][1], words[n][2]};
            const int at[3] = {XO + 16 + 2 * i, XO + 48 + 2 * i, VO + 16 + 2 * i};
            for (int k = 0; k < 3; ++k) {
                p.At(at[k]) = static_cast<uint8_t>(w[k] >> 8);
                p.At(at[k] + 1) = static_cast<uint8_t>(w[k]);
            }
        }
    }
}

// An image of the forty-item model in which the device reports only the
// first `reported` items: noise, the stored mode, the reported items' bytes,
// and item 0's curve table holding bytes no list or track of items 32-39
// could show (where the car and series maps put those items' values).
inline void FillFortyItemsImage(Pages& p, int reported, unsigned seed)
{
    std::mt19937 noise(seed);
    for (auto& b : p.state->FDeviceBuffer)
        b = static_cast<uint8_t>(noise());
    const int SO = p.state->FSettingsOffset;
    const int VO = p.VO();
    const int CO = p.state->FModeCountOffset;
    const int XO = p.state->FMaxOffset;
    const int DO = p.state->FDefaultOffset;
    // Item 0's curve table: bytes no list or track of 2 or 4 entries shows.
    for (int k = 0; k < 256; ++k)
        p.At(VO + 32 + k) = static_cast<uint8_t>(0x80 + k % 100);
    p.At(CO) = 2;
    p.At(CO + 1) = static_cast<uint8_t>(reported);
    p.At(SO) = 1;
    const char name[] = "Race           ";
    for (int k = 0; k < 15; ++k)
        p.At(SO + 1 + k) = static_cast<uint8_t>(name[k]);
    for (int i = 0; i < reported; ++i) {
        p.At(DO + i) = 0;
        p.At(XO + i) = i == 1 ? 2 : 1;
        p.At(VO + i) = i == 1 ? 2 : 1; // item 1: its own value is in use
    }
    if (p.family == SettingsFamily::Generic) {
        // Item 1's own value 837 (0x0345) within 0..1000: its word lies
        // where items 18 and 19 would keep their values.
        const int words[][2] = {{XO + 18, 0}, {XO + 50, 1000}, {VO + 18, 837}};
        for (const auto& w : words) {
            p.At(w[0]) = static_cast<uint8_t>(w[1] >> 8);
            p.At(w[0] + 1) = static_cast<uint8_t>(w[1]);
        }
    }
}

} // namespace codec_fixture
