// The information panel on the right of the play screen: the description table of what was
// last clicked (a site, a map cell) or, without one, of the selected army, printed in two
// columns (labels from the left, values right-aligned) with colours and blank lines by the
// rows' kinds.
#ifndef QV_PLAY_INFO_PANEL_H
#define QV_PLAY_INFO_PANEL_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "alw/allegro_fwd.h"
#include "zul/geometry.h"

class InfoTable;
struct InfoRow;
class MapPos;
class StaticMapObj;

namespace alw {
class Font;
}

namespace objinf {

// Prints a description table onto a bitmap. A row's colour code is its kind (the colour and
// the font), its style the colour mode: 0 colours the label (and the value too when that is
// empty), 1 only the value, 2 both. A blank line stands before and after each group of rows of
// kind 4 or 5; a label begins upper-case.
class ObjectInfoPrinter {
public:
    // bottom: the rows end above it (0: no limit).
    ObjectInfoPrinter(BITMAP* target, alw::Font* font, int labelX, int valueX, int top, int lineStep,
                      int bottom = 0);

    // The colour of the kind; the default one (black) for a kind without a colour.
    int colourFor(int kind) const;
    // The font and line step of the kind; the printer's own for a kind without one.
    std::pair<alw::Font*, int> fontFor(int kind) const;
    void setColour(int kind, int colour) { colours_[kind] = colour; }
    void setFont(int kind, alw::Font* font, int lineStep) { fonts_[kind] = {font, lineStep}; }
    void setDefaultColour(int colour) { defaultColour_ = colour; }
    void setTarget(BITMAP* target) { target_ = target; }
    // Every table closed up (its empty rows and group spacing left out), long or short, so
    // that a description keeps one look whatever its length.
    void setClosedUp(bool closedUp) { closedUp_ = closedUp; }
    // Pixel rows of the target (ascending) that no row's ink may cross: the dark joints of the
    // ground under the text. A row that would cross one moves down below it.
    void setJoints(std::vector<int> rows) { joints_ = std::move(rows); }
    // Every row kept between labelX and valueX, measured in pixels: a row too wide for its
    // kind's font is drawn in the next smaller of the printer's fonts it fits (its kind's
    // fonts, then its own), on the baseline and in the line step of its kind; a row that
    // fits in none is cut with "..." in the smallest, its label cut and its value kept. Off
    // (at first), a row is drawn in its kind's font whatever its width.
    void setKeptInColumn(bool kept) { keptInColumn_ = kept; }

    // The rows from the top, labels at labelX, values ending at valueX. A table longer than
    // the room down to the bottom (every table, when closed up) closes up its empty rows and
    // group spacing; rows that still do not fit are left out, the last one shown replaced by
    // "...".
    void print(const InfoTable& table) const;
    // Where the printed rows end: the bottom of the last row print shows (the top for a table
    // that shows none).
    int rowsEnd(const InfoTable& table) const;
    // The table cut into pages that each print whole above the bottom, no row closed up or
    // left out: the table itself when it fits (or without a bottom). A page after the first
    // begins with the heading (a row of kind 4) its first rows stand under, unless it begins
    // with a heading of its own; a row too tall for a page alone still takes one.
    std::vector<InfoTable> pages(const InfoTable& table) const;

private:
    // Each row's top; -1 for a row left out (an empty one of a compact table).
    std::vector<int> rowTops(const std::vector<InfoRow>& rows, bool compact) const;
    // The tops print uses: compact when the table would not fit above the bottom.
    std::vector<int> printedTops(const std::vector<InfoRow>& rows) const;
    // The first top from y on where a line of the font keeps its ink off the joints.
    int clearOfJoints(int y, const alw::Font* font) const;
    // A row as drawn: its font, its texts and how far below the row's top the font's line
    // stands.
    struct DrawnRow {
        alw::Font* font = nullptr;
        std::string label;
        std::string value;
        int drop = 0;
    };
    // The row in its kind's font, or, kept in the column, in the font it fits (cut when it
    // fits none).
    DrawnRow fitted(const InfoRow& row, const std::string& label) const;
    // The kind's font and, after it, the printer's smaller fonts, largest first.
    std::vector<alw::Font*> smallerFonts(alw::Font* font) const;
    // The baseline's distance below the top of the font's line, measured once.
    int baseline(const alw::Font* font) const;

    BITMAP* target_;
    alw::Font* font_;
    int labelX_;
    int valueX_;
    int top_;
    int lineStep_;
    int bottom_;
    int defaultColour_;
    bool closedUp_ = false;
    bool keptInColumn_ = false;
    std::vector<int> joints_;
    // Each font's ink band within its line, measured once.
    mutable std::map<const alw::Font*, zul::Rect> inkBands_;
    mutable std::map<const alw::Font*, int> baselines_;
    std::map<int, int> colours_;
    std::map<int, std::pair<alw::Font*, int>> fonts_;
};

}  // namespace objinf

// The description on show; empty when nothing was clicked.
extern std::shared_ptr<InfoTable> info_panel;
void clear_info_panel();
// The panel's display index (0 to 4); a new selection sets it back to the first.
extern int info_panel_index;
void reset_info_panel_index();

// The panel's printer over the panel target bitmap, from the layout in force ("info_pos",
// "info_size", "info_margin", "info_line_step"), with the panel's colours; null without a
// layout.
std::shared_ptr<objinf::ObjectInfoPrinter> make_info_panel_printer();
// The panel's printer, made on first use and again whenever the game's console font or layout
// is another than the one it was made with.
std::shared_ptr<objinf::ObjectInfoPrinter> get_info_printer();

// The rows of the ground picture (drawn at (0, 0)) inside the area that are much darker than
// the rest of it, ascending: the joints between the planks of the wood the panel is printed
// on. Remembered for the last picture and area asked.
std::vector<int> ground_joints(BITMAP* ground, const zul::Rect& area);

// The site's full description, or only its owner line for a site of a player who is no ally
// of the current player when the site keeps its details to itself. Nothing for null.
void show_site_info(StaticMapObj* site);
// The cell's description (terrain, road, costs, position, visibility). Nothing for null.
void show_cell_info(MapPos* cell);

#endif
