/*
 * Keeps the panel's current description table and display index as globals, fills the table from a
 * clicked site or map cell, and prints tables in label and value columns through
 * ObjectInfoPrinter. Printing runs from print through printedTops and rowTops, where each row's
 * top is pushed clear of the ground's joints, then through fitted, which picks each row's font and
 * cuts its text; rowsEnd and pages reuse the same layout. get_info_printer keeps one printer
 * across calls and rebuilds it when the console font or layout object changes. ground_joints finds
 * the dark rows of the ground bitmap, which can be handed to setJoints.
 */
#include "play/info_panel.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>

#include "alw/colors.h"
#include "alw/font.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "army/info_table.h"
#include "play/play_screen_draw.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"

// Replaced whole by show_site_info and show_cell_info; clear_info_panel leaves it null.
std::shared_ptr<InfoTable> info_panel;

void clear_info_panel() { info_panel.reset(); }

int info_panel_index = 0;

void reset_info_panel_index() { info_panel_index = 0; }

namespace objinf {

namespace {

// Kinds 4 and 5 get a blank line before and after each run of them. Kind 4 also serves as the
// heading kind that pages repeats.
bool grouped(int kind) { return kind == 4 || kind == 5; }

// The kind of a heading row ("Skills:").
constexpr int kHeading = 4;

}  // namespace

// Starts with black as the default colour, and with closed-up and kept-in-column both off.
ObjectInfoPrinter::ObjectInfoPrinter(BITMAP* target, alw::Font* font, int labelX, int valueX, int top, int lineStep,
                                     int bottom)
    : target_(target), font_(font), labelX_(labelX), valueX_(valueX), top_(top), lineStep_(lineStep),
      bottom_(bottom), defaultColour_(alw::color_black) {}

// Text of no particular kind is drawn in kind 0's colour, so setting a colour for kind 0 recolours
// all of it.
int ObjectInfoPrinter::colourFor(int kind) const {
    const auto found = colours_.find(kind);
    return found == colours_.end() ? defaultColour_ : found->second;
}

std::pair<alw::Font*, int> ObjectInfoPrinter::fontFor(int kind) const {
    const auto found = fonts_.find(kind);
    return found == fonts_.end() ? std::make_pair(font_, lineStep_) : found->second;
}

// Each row advances y by its own kind's line step. Example with step 10, top 100 and kinds
// 0,4,4,0, not compact: the tops are 100, 120, 130 and 150, because one blank line comes before
// the kind-4 run and one after it. A kind-4 run followed straight by a kind-5 run gets two blank
// lines between them.
std::vector<int> ObjectInfoPrinter::rowTops(const std::vector<InfoRow>& rows, bool compact) const {
    // A compact table leaves out the empty rows and the room around a group.
    std::vector<int> tops(rows.size(), -1);
    int y = top_;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InfoRow& row = rows[i];
        // The step is read before the compact skip. A skipped row takes no room, but in a
        // non-compact table an empty row still takes a full line.
        const int step = fontFor(row.colour).second;
        if (compact && row.label.empty() && row.value.empty())
            continue;
        if (!compact && i > 0 && grouped(row.colour) && rows[i - 1].colour != row.colour)
            y += step;
        y = clearOfJoints(y, fontFor(row.colour).first);
        tops[i] = y;
        y += step;
        if (!compact && i + 1 < rows.size() && grouped(row.colour) && rows[i + 1].colour != row.colour)
            y += step;
    }
    return tops;
}

std::vector<int> ObjectInfoPrinter::printedTops(const std::vector<InfoRow>& rows) const {
    // The rows keep within the panel: a table too long for it closes up its empty rows (a
    // closed-up printer closes up every table), and what still does not fit is left out, its
    // last row shown as "...".
    std::vector<int> tops = rowTops(rows, closedUp_);
    const auto fits = [&](const std::vector<int>& t) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (t[i] >= 0 && t[i] + fontFor(rows[i].colour).second > bottom_)
                return false;
        return true;
    };
    // The compact retry happens only once. Rows that still end below the bottom keep their tops,
    // and print and rowsEnd drop them.
    if (!closedUp_ && bottom_ > 0 && !fits(tops))
        tops = rowTops(rows, true);
    return tops;
}

// The ink box's y1 and y2 are offsets from the line's top. Example: y 100, ink 2 to 12, joint 105
// gives y = 105 + 1 - 2 = 104, so the ink starts at 106. With ascending joints, a later joint
// brought into the moved band is cleared in its turn.
int ObjectInfoPrinter::clearOfJoints(int y, const alw::Font* font) const {
    if (joints_.empty() || !font)
        return y;
    // The ink of the line's tallest and deepest glyphs, so that every row of the font takes
    // the same places whatever its text.
    auto known = inkBands_.find(font);
    if (known == inkBands_.end())
        known = inkBands_.emplace(font, font->getInkBox("Hlgjy(/)")).first;
    const zul::Rect& ink = known->second;
    if (ink.getHeight() <= 0)
        return y;
    for (const int joint : joints_)
        if (joint >= y + ink.y1 && joint < y + ink.y2)
            y = joint + 1 - ink.y1;
    return y;
}

// Starts at top_, so a table with no row shown ends at the top.
int ObjectInfoPrinter::rowsEnd(const InfoTable& table) const {
    const std::vector<InfoRow>& rows = table.getRows();
    const std::vector<int> tops = printedTops(rows);
    int end = top_;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int bottom = tops[i] + fontFor(rows[i].colour).second;
        if (tops[i] < 0 || (bottom_ > 0 && bottom > bottom_))
            continue;
        end = std::max(end, bottom);
    }
    return end;
}

// Only non-compact tops are used here, so no row has -1. Example: rows H,a,b,c,d with room for
// three lines give the pages H,a,b and H,c,d. The second page gets H repeated because c is not a
// heading.
std::vector<InfoTable> ObjectInfoPrinter::pages(const InfoTable& table) const {
    const std::vector<InfoRow>& rows = table.getRows();
    const auto fitsAll = [&] {
        const std::vector<int> tops = rowTops(rows, false);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (tops[i] + fontFor(rows[i].colour).second > bottom_)
                return false;
        return true;
    };
    if (bottom_ <= 0 || fitsAll())
        return {table};
    std::vector<InfoTable> pages;
    std::size_t next = 0;
    const InfoRow* heading = nullptr;
    while (next < rows.size()) {
        // The rest of the table laid out from the top, under its heading again; the page ends
        // before the first row that would end below the bottom.
        std::vector<InfoRow> page;
        const bool repeated = heading && rows[next].colour != kHeading;
        if (repeated)
            page.push_back(*heading);
        const std::size_t first = page.size();
        // Each pass lays out the rest of the table from the top again, so every page starts at
        // top_.
        page.insert(page.end(), rows.begin() + static_cast<std::ptrdiff_t>(next), rows.end());
        const std::vector<int> tops = rowTops(page, false);
        std::size_t end = first;
        while (end < page.size() && tops[end] + fontFor(page[end].colour).second <= bottom_)
            ++end;
        // A heading stands with the rows under it, not alone at a page's foot.
        if (end > first + 1 && end < page.size() && page[end - 1].colour == kHeading)
            --end;
        // Each page takes at least one row of its own, so next always advances and the loop ends.
        end = std::max(end, first + 1);
        InfoTable part;
        part.setSeparator(table.getSeparator());
        part.setSuffix(table.getSuffix());
        for (std::size_t i = 0; i < end; ++i) {
            part.setRowStyle(page[i].style);
            part.addRow(page[i].label, page[i].value, page[i].colour);
            // Only rows taken from the table are recorded, never the repeated copy. The pointer
            // points into the table's own rows, not into the page, so it stays valid after the
            // page is discarded.
            if (i >= first && page[i].colour == kHeading)
                heading = &rows[next + i - first];
        }
        // Rows added to a page later get the table's current style.
        part.setRowStyle(table.getRowStyle());
        pages.push_back(part);
        next += end - first;
    }
    return pages;
}

// Rows are drawn top-down. If the next row to be shown would end below the bottom, the current row
// is drawn as "..." in kind 0's colour and printing stops. A row that itself ends below the bottom
// stops printing at once.
void ObjectInfoPrinter::print(const InfoTable& table) const {
    if (!target_)
        return;
    const std::vector<InfoRow>& rows = table.getRows();
    const std::vector<int> tops = printedTops(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InfoRow& row = rows[i];
        const int y = tops[i];
        if (y < 0)
            continue;
        const std::pair<alw::Font*, int> font = fontFor(row.colour);
        // The last row shown when the next one to print would end below the bottom.
        std::size_t next = i + 1;
        while (next < rows.size() && tops[next] < 0)
            ++next;
        const bool last =
            bottom_ > 0 && next < rows.size() && tops[next] + fontFor(rows[next].colour).second > bottom_;
        if (bottom_ > 0 && y + font.second > bottom_)
            break;
        // Both texts start in kind 0's colour. Style 0 gives the kind colour to the label, style 1
        // to the value, style 2 to both, and any other style leaves both in kind 0's colour.
        int labelColour = colourFor(0);
        int valueColour = labelColour;
        switch (row.style) {
        case 0:
            labelColour = colourFor(row.colour);
            if (row.value.empty())
                valueColour = labelColour;
            break;
        case 1:
            valueColour = colourFor(row.colour);
            break;
        case 2:
            labelColour = valueColour = colourFor(row.colour);
            break;
        default:
            break;
        }
        // A row whose kind has no font is skipped, together with its "..." check.
        if (!font.first)
            continue;
        if (last) {
            font.first->textout("...", target_, labelX_, y, colourFor(0), true);
            break;
        }
        std::string label = row.label;
        // The cast to unsigned char keeps std::toupper defined for bytes above 127.
        if (!label.empty())
            label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        const DrawnRow drawn = fitted(row, label);
        drawn.font->textout(drawn.label, target_, labelX_, y + drawn.drop, labelColour, true);
        if (!drawn.value.empty())
            drawn.font->textout(drawn.value, target_, valueX_ - drawn.font->getTextWidth(drawn.value), y + drawn.drop,
                                valueColour, true);
    }
}

// The width tested is label, a space, then value. An empty label counts the value alone, and an
// empty value counts the label alone. Fonts are tried largest first and the first that fits wins.
// Example: a 200-pixel column where " value" takes 60 pixels in the smallest font leaves 140
// pixels for the label.
ObjectInfoPrinter::DrawnRow ObjectInfoPrinter::fitted(const InfoRow& row, const std::string& label) const {
    const std::pair<alw::Font*, int> own = fontFor(row.colour);
    DrawnRow drawn{own.first, label, row.value, 0};
    if (!keptInColumn_ || !own.first)
        return drawn;
    const int column = valueX_ - labelX_;
    // A label and a value keep a space apart.
    const auto width = [&row](const alw::Font& font, const std::string& text) {
        if (row.value.empty())
            return font.getTextWidth(text);
        return (text.empty() ? 0 : font.getTextWidth(text + " ")) + font.getTextWidth(row.value);
    };
    const std::vector<alw::Font*> fonts = smallerFonts(own.first);
    const auto fits = std::find_if(fonts.begin(), fonts.end(),
                                   [&](const alw::Font* font) { return width(*font, label) <= column; });
    drawn.font = fits != fonts.end() ? *fits : fonts.back();
    if (fits == fonts.end()) {
        const alw::Font& font = *drawn.font;
        const int room = row.value.empty() ? column : column - font.getTextWidth(" " + row.value);
        drawn.label = room > 0 ? alw::cut_text(font, label, room) : std::string();
        // A value too wide for the column on its own is cut in its turn.
        if (!row.value.empty() && drawn.label.empty())
            drawn.value = alw::cut_text(font, row.value, column);
    }
    // On the kind's baseline, within the kind's line.
    const int spare = std::max(0, own.second - drawn.font->getHeight());
    // Example: own baseline 12, smaller baseline 9, own step 16, smaller height 11. Then spare is
    // 5 and drop is 3, so both fonts share a baseline.
    drawn.drop = std::clamp(baseline(own.first) - baseline(drawn.font), 0, spare);
    return drawn;
}

// Kinds' fonts shorter than the given font are added tallest first, each at most once. The
// printer's own font goes last whatever its height, unless it is already in the list.
std::vector<alw::Font*> ObjectInfoPrinter::smallerFonts(alw::Font* font) const {
    std::vector<alw::Font*> kinds;
    for (const auto& kind : fonts_)
        if (kind.second.first && kind.second.first->getHeight() < font->getHeight())
            kinds.push_back(kind.second.first);
    std::sort(kinds.begin(), kinds.end(),
              [](const alw::Font* a, const alw::Font* b) { return a->getHeight() > b->getHeight(); });
    std::vector<alw::Font*> fonts{font};
    for (alw::Font* kind : kinds)
        if (std::find(fonts.begin(), fonts.end(), kind) == fonts.end())
            fonts.push_back(kind);
    if (font_ && std::find(fonts.begin(), fonts.end(), font_) == fonts.end())
        fonts.push_back(font_);
    return fonts;
}

int ObjectInfoPrinter::baseline(const alw::Font* font) const {
    auto known = baselines_.find(font);
    if (known == baselines_.end())
        known = baselines_.emplace(font, font->getInkBox("H").y2).first;
    return known->second;
}

}  // namespace objinf

// The label column and the value column's right edge are inset by the margin from the panel's left
// and right sides, and the top and bottom by the same margin. Example: infoPos.x 600, width 200,
// margin 8 give labelX 608 and valueX 792.
std::shared_ptr<objinf::ObjectInfoPrinter> make_info_panel_printer() {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!layout)
        return nullptr;
    auto printer = std::make_shared<objinf::ObjectInfoPrinter>(
        get_panel_target_bitmap(), get_font_play_console(), layout->infoPos.x + layout->infoMargin,
        layout->infoPos.x + layout->infoSize.x - layout->infoMargin, layout->infoPos.y + layout->infoMargin,
        layout->infoLineStep, layout->infoPos.y + layout->infoSize.y - layout->infoMargin);
    // The same look on every turn: a description closes up its empty rows whether or not it
    // fills the panel.
    printer->setClosedUp(true);
    printer->setColour(1, alw::color_green);
    printer->setColour(2, alw::color_red);
    printer->setColour(3, alw::color_red);
    // Kinds 4 and 5, the grouped kinds, get their own colours here.
    printer->setColour(4, makecol(40, 40, 230));
    printer->setColour(5, makecol(40, 135, 230));
    return printer;
}

std::shared_ptr<objinf::ObjectInfoPrinter> get_info_printer() {
    // Made again when the game's fonts or layout are no longer those it was made with: a game
    // set up anew in the same process frees the old fonts, and a printer keeping one would
    // write with freed glyphs.
    static std::shared_ptr<objinf::ObjectInfoPrinter> printer;
    static alw::Font* madeWith = nullptr;
    static std::shared_ptr<ResolutionConfig> madeFor;
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // Fonts are compared by pointer and layouts by shared_ptr identity, so an equal but newly
    // loaded layout also rebuilds the printer.
    if (!printer || madeWith != get_font_play_console() || madeFor != layout) {
        printer = make_info_panel_printer();
        madeWith = get_font_play_console();
        madeFor = layout;
    } else {
        // The target is fetched again on each call even when the printer is reused.
        printer->setTarget(get_panel_target_bitmap());
    }
    return printer;
}

// Only one result is cached, keyed by bitmap pointer, bitmap size and area. A different area or
// bitmap recomputes it.
std::vector<int> ground_joints(BITMAP* ground, const zul::Rect& area) {
    struct Known {
        const BITMAP* ground = nullptr;
        int w = 0;
        int h = 0;
        zul::Rect area;
        std::vector<int> joints;
    };
    static Known known;
    if (!ground)
        return {};
    if (known.ground == ground && known.w == ground->w && known.h == ground->h && known.area == area)
        return known.joints;
    // The area is clipped to the bitmap first. An empty clipped height gives no rows. An empty
    // width gives every row 0 and a median of 0, and so no joints.
    const int x1 = std::max(0, area.x1);
    const int x2 = std::min(ground->w, area.x2);
    const int y1 = std::max(0, area.y1);
    const int y2 = std::min(ground->h, area.y2);
    // Each row's mean brightness (the three channels' sum) across the area.
    std::vector<long> light;
    for (int y = y1; y < y2; ++y) {
        long sum = 0;
        for (int x = x1; x < x2; ++x) {
            const int rgb = alw::colour_rgb(getpixel(ground, x, y));
            // The channels are read from bits 16 to 23, 8 to 15 and 0 to 7 of the packed colour
            // and summed.
            sum += ((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff);
        }
        light.push_back(x2 > x1 ? sum / (x2 - x1) : 0);
    }
    std::vector<int> joints;
    if (!light.empty()) {
        std::vector<long> sorted = light;
        // nth_element finds the median row brightness without fully sorting the rows.
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const long usual = sorted[sorted.size() / 2];
        // A joint is a dark line across the wood, well below the grain's darkest rows.
        for (std::size_t i = 0; i < light.size(); ++i)
            if (light[i] * 10 < usual * 7)
                joints.push_back(y1 + static_cast<int>(i));
    }
    known = Known{ground, ground->w, ground->h, area, joints};
    return joints;
}

void show_site_info(StaticMapObj* site) {
    if (!site)
        return;
    auto table = std::make_shared<InfoTable>();
    const Player* owner = PlayerUtil::getPlayerById(site->getOwner());
    // A missing owner or no current player counts as not allied.
    const bool allied = owner && current_player && owner->isAlliedWith(*current_player);
    if (!allied && site->coversArmies)
        site->getOwnerText(*table);
    else
        site->getInfo(*table);
    info_panel = table;
}

void show_cell_info(MapPos* cell) {
    if (!cell)
        return;
    auto table = std::make_shared<InfoTable>();
    cell->describe(*table);
    info_panel = table;
}
