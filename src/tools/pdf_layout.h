#pragma once

#include <QString>

class IniDocument;

// Where the settings report puts its pictures and texts on its one page.
// The page is 2479 x 4508 units, origin at the lower-left corner, y upward;
// layout values count x from the left margin L and y downward from the top
// reference line T, both read from section "common" of "lang.ini".
namespace pdf_layout {

inline constexpr int kPageWidth = 2479;
inline constexpr int kPageHeight = 4508;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Layout values of one picture: x, y below T, width and height.
struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Box&) const = default;
};

// A picture's lower-left corner and size on the page, and where its caption starts.
struct Placement {
    Point corner;
    int w = 0;
    int h = 0;
    Point caption;
    bool operator==(const Placement&) const = default;
};

struct Margins {
    int L = 138;
    int T = kPageHeight - 54;
};

Margins ReadMargins(const IniDocument& ini);

// Page n (1-based) of the parameter pages; w and h default to the page
// area's picture size.
Box PageBox(const IniDocument& ini, int n, int pageW, int pageH);
// The curve editors of page n share one box; w and h default to the editor's size.
Box EditorBox(const IniDocument& ini, int n, int editorW, int editorH);
Box CalculatorBox(const IniDocument& ini, int pageW, int pageH);

// The picture's top edge y units below T, its caption on that edge.
Placement Place(const Margins& m, const Box& b);
// The frequency-curve editor's block lies h + 100 units lower.
Placement PlaceFrequencyEditor(const Margins& m, const Box& b);

// The race-sheet header spans the page between the margins, its height in
// the sheet panel's proportion less 80 units.
Placement PlaceHeader(const IniDocument& ini, const Margins& m, int panelW, int panelH);

// A title or version line: its text, font choice, size and position.
struct TextLine {
    QString text;
    bool chinese = false;
    int size = 12;
    Point at;
};
// `text` is the line's text as the language gives it; `chinese` the interface language.
TextLine TitleLine(const IniDocument& ini, const Margins& m, const QString& text, bool chinese);
// Its baseline lies 150 units below the bottom of a picture of the last
// picture's height h whose y equals the line's own y.
TextLine VersionLine(const IniDocument& ini, const Margins& m, const QString& text, bool chinese, int lastH);

// Car-type controllers get the race-sheet header; the others are listed.
bool HasRaceSheet(const QByteArray& controller);
// Only the airplane controllers get the speed-calculator picture.
bool HasCalculatorPage(const QByteArray& controller);

} // namespace pdf_layout
