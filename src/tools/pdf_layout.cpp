/*
 * Reads the report's layout from section "common" of the ini document and turns it into page
 * positions. ReadMargins gives the left margin L and the top reference line T. The box readers
 * give a picture's offsets and size, measured from L and downward from T. The Place functions turn
 * those into a lower-left corner and a caption point on the upward-y page. Text lines are read the
 * same way, and two checks on the controller name decide which optional pictures the report gets.
 */
#include "tools/pdf_layout.h"

#include "core/ini_document.h"

#include <QByteArray>
#include <array>
#include <cmath>

namespace pdf_layout {

namespace {

const QString kCommon = QStringLiteral("common");

int Key(const IniDocument& ini, const QString& key, int def) { return ini.ReadInteger(kCommon, key, def); }

Box ReadBox(const IniDocument& ini, const QString& prefix, Box def)
{
    return {Key(ini, prefix + QStringLiteral("_x"), def.x), Key(ini, prefix + QStringLiteral("_y"), def.y),
            Key(ini, prefix + QStringLiteral("_w"), def.w), Key(ini, prefix + QStringLiteral("_h"), def.h)};
}

TextLine ReadLine(const IniDocument& ini, const QString& prefix, const QString& text, bool chinese)
{
    TextLine line;
    line.text = text;
    line.size = Key(ini, prefix + QStringLiteral("_size"), 12);
    line.chinese = ini.ReadBool(kCommon, prefix + QStringLiteral("_lang"), chinese);
    line.at = {Key(ini, prefix + QStringLiteral("_x"), 5), Key(ini, prefix + QStringLiteral("_y"), 5)};
    return line;
}

} // namespace

Margins ReadMargins(const IniDocument& ini)
{
    // T is counted up from the page bottom; with the default 54 it is 4508 - 54 = 4454.
    return {Key(ini, QStringLiteral("export_left"), 138), kPageHeight - Key(ini, QStringLiteral("export_top"), 54)};
}

Box PageBox(const IniDocument& ini, int n, int pageW, int pageH)
{
    // The default y steps by 500 per page: page 1 at 1000, page 2 at 1500.
    return ReadBox(ini, QStringLiteral("export_tab") + QString::number(n), {5, n * 500 + 500, pageW, pageH});
}

Box EditorBox(const IniDocument& ini, int n, int editorW, int editorH)
{
    return ReadBox(ini, QStringLiteral("export_img") + QString::number(n), {5, n * 500 + 1500, editorW, editorH});
}

Box CalculatorBox(const IniDocument& ini, int pageW, int pageH)
{
    return ReadBox(ini, QStringLiteral("export_calc"), {5, 5, pageW, pageH});
}

Placement Place(const Margins& m, const Box& b)
{
    // The corner is h below the top edge: with T=4454, y=1000 and h=300 the corner y is 3154, and
    // the caption sits 60 right of the box on the top edge at 3454.
    return {{m.L + b.x, m.T - b.y - b.h}, b.w, b.h, {m.L + b.x + 60, m.T - b.y}};
}

Placement PlaceFrequencyEditor(const Margins& m, const Box& b)
{
    return {{m.L + b.x, m.T - b.y - 2 * b.h - 100}, b.w, b.h, {m.L + b.x + 60, m.T - b.y - b.h - 100}};
}

Placement PlaceHeader(const IniDocument& ini, const Margins& m, int panelW, int panelH)
{
    const int w = kPageWidth - 2 * m.L;
    // Width 2479 - 2*138 = 2203; a panel of 800x200 scales to 550.75, less 80 is 470.75, truncated
    // to 470.
    const double scaled = panelW > 0 ? static_cast<double>(w) * panelH / panelW : 0.0;
    const int h = static_cast<int>(std::trunc(scaled - 80));
    const int x = Key(ini, QStringLiteral("export_header_x"), 0);
    const int y = Key(ini, QStringLiteral("export_header_y"), 0);
    return {{m.L + x, m.T - y - h}, w, h, {m.L + x + 60, m.T - y}};
}

TextLine TitleLine(const IniDocument& ini, const Margins& m, const QString& text, bool chinese)
{
    TextLine line = ReadLine(ini, QStringLiteral("export_title"), text, chinese);
    line.at = {m.L + line.at.x, m.T - line.at.y};
    return line;
}

TextLine VersionLine(const IniDocument& ini, const Margins& m, const QString& text, bool chinese, int lastH)
{
    TextLine line = ReadLine(ini, QStringLiteral("export_version"), text, chinese);
    // The box's top is line.at.y below T, so its bottom is lastH further down, and the baseline
    // goes 150 below that.
    line.at = {m.L + line.at.x, m.T - line.at.y - lastH - 150};
    return line;
}

bool HasRaceSheet(const QByteArray& controller)
{
    static const std::array<const char*, 13> kNoSheet = {
        "AIRPLANE_ESC",     "AIRPLANE_ESC_HV", "BOAT_ESC",       "Quorvane_V3",    "Quorvane_HV_V3",
        "Quorvane_HV_V4",   "Quorvane_HV_V4.1", "Quorvane_V4",   "Quorvane_V4_FL", "ZORVIK_V5",
        "K.NET2 Adapter",   "Velmor ESC",      "Velmor HV ESC"};
    // Only exact whole-name matches are excluded; any other name, including an empty one, gets the
    // sheet.
    for (const char* name : kNoSheet)
        if (controller == name)
            return false;
    return true;
}

bool HasCalculatorPage(const QByteArray& controller)
{
    return controller == "AIRPLANE_ESC" || controller == "AIRPLANE_ESC_HV";
}

} // namespace pdf_layout
