// The map view's picture: every visible cell (plus one spare column and row for the pixel
// offsets) painted into the off-screen map_view_buffer, then its window copied to the back
// buffer and the planned path drawn over it there; the minimap with the frame of the visible
// area; the stack panel's status icons.
#include <allegro.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/draw_bitmap.h"
#include "alw/drawn_text.h"
#include "alw/frame_pictures.h"
#include "alw/font.h"
#include "alw/resource_manager.h"
#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/common/screen_sight.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/video.h"
#include "army/army.h"
#include "army/movement.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "play/map_cursor.h"
#include "play/map_input.h"
#include "play/map_view.h"
#include "play/minimap_picture.h"
#include "play/play_screen_draw.h"
#include "play/stack_panel.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/tile_names.h"
#include "world/test_data_switch.h"
#include "world/turn_cycle.h"
#include "zul/format.h"
#include "zul/log.h"

BITMAP* minimap_bitmap = nullptr;

namespace {

constexpr int kCodeCount = 256;
constexpr int kDarkLandTile = 20;
constexpr int kFogOpacity = 100;
constexpr int kDarkSide = 3;
constexpr int kNoEnergyLimit = 65535;
constexpr int kShipTransport = 1;
const zul::Point kMessagePosition(75, 50);
const zul::Point kFpsPosition(500, 40);
constexpr int kMessageWrap = 400;
// The room a path cell's costs keep clear of the next cell's, in pixels, and the column their
// lines are centred on.
constexpr int kPathCostMargin = 4;
constexpr int kPathCostCentre = 21;
// The ring of a path cell: its centre's place in the cell and its radius.
constexpr int kPathRingCentre = 20;
constexpr int kPathRingRadius = 6;

// The pictures the map view draws, looked up by name once per start-up: the datafiles stay
// loaded for the run, and a new start-up (a new set of datafiles) is seen by the mark
// "ARMY_MP_FULL" standing elsewhere.
class MapPictures {
public:
    void refresh() {
        void* stamp = object("gfx", "ARMY_MP_FULL");
        if (stamp == stamp_)
            return;
        stamp_ = stamp;
        terrain_.fill(nullptr);
        overlay_.fill(nullptr);
        terrainLooked_.fill(false);
        overlayLooked_.fill(false);
        armies_.clear();
        marks_.clear();
    }
    // The terrain picture of the code; null when it has none.
    BITMAP* terrain(int code) {
        return lookUp(code, terrain_, terrainLooked_, terrain_tile_names, "terrain_v1");
    }
    // The overlay picture of the code by name; null when the code has no name or the name no
    // picture (found: the name exists).
    BITMAP* overlay(int code, bool& named) {
        named = map_object_tile_names.count(code) != 0;
        return lookUp(code, overlay_, overlayLooked_, map_object_tile_names, "mapobjects_v1");
    }
    BITMAP* army(const std::string& name) {
        auto found = armies_.find(name);
        if (found == armies_.end())
            found = armies_.emplace(name, static_cast<BITMAP*>(object("armies_v1", name))).first;
        return found->second;
    }
    BITMAP* mark(const std::string& name) {
        auto found = marks_.find(name);
        if (found == marks_.end())
            found = marks_.emplace(name, static_cast<BITMAP*>(object("gfx", name))).first;
        return found->second;
    }

private:
    static void* object(const char* file, const std::string& name) {
        return alw::ResourceManager::getInstance()->getObject(file, name);
    }
    static BITMAP* lookUp(int code, std::array<BITMAP*, kCodeCount>& table, std::array<bool, kCodeCount>& looked,
                          const std::map<std::int32_t, std::string>& names, const char* file) {
        if (code < 0 || code >= kCodeCount) {
            const auto named = names.find(code);
            return named == names.end() ? nullptr : static_cast<BITMAP*>(object(file, named->second));
        }
        if (!looked[code]) {
            looked[code] = true;
            const auto named = names.find(code);
            table[code] = named == names.end() ? nullptr : static_cast<BITMAP*>(object(file, named->second));
        }
        return table[code];
    }

    void* stamp_ = nullptr;
    std::array<BITMAP*, kCodeCount> terrain_{};
    std::array<BITMAP*, kCodeCount> overlay_{};
    std::array<bool, kCodeCount> terrainLooked_{};
    std::array<bool, kCodeCount> overlayLooked_{};
    std::map<std::string, BITMAP*> armies_;
    std::map<std::string, BITMAP*> marks_;
};

MapPictures& pictures() {
    static MapPictures instance;
    return instance;
}

// A code of the loaded map without a picture is an error of the data: said once per code and
// layer, then that layer of those cells stays empty (terrain: black).
void report_missing(const char* format, int code, const MapPos& cell) {
    static std::map<std::pair<std::string, int>, bool> reported;
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    if (reported.emplace(std::make_pair(std::string(format), code), true).second)
        ZUL_LOG_ERROR("draw_map_view") << (zul::Format(format) % code % cell.getPosition().toString()).str();
}

int display_colour(std::int32_t packed) {
    return makecol((packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF);
}

BITMAP* fallback_tile(int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= map_object_pictures.size() || !map_object_pictures[code])
        return nullptr;
    return map_object_pictures[code]->get();
}

// The site's signs: the construction sign at the cell, the owner's banner at the site's own
// top-left cell.
void draw_site_signs(BITMAP* target, const StaticMapObj& site, int x, int y) {
    if (site.state == eUnderConstruction)
        if (BITMAP* sign = pictures().mark("UNDER_CONSTRUCTION_SIGN"))
            alw::draw_bitmap(sign, target, x, y, false, -1);
    if (site.isCapturable())
        if (const Player* owner = PlayerUtil::getPlayerById(site.owner))
            if (const std::shared_ptr<alw::albitmap> banner = owner->getBanner())
                if (!banner->empty())
                    alw::draw_bitmap(banner->get(), target, (site.x - map_view_x) * kMapCellPixels - 10,
                                     (site.y - map_view_y) * kMapCellPixels - 10, false, -1);
}

// The mark of an own army: full moves, none left for the selected units, or some.
const char* army_mark(const Army& army) {
    if (!army.hasMovedUnits())
        return "ARMY_MP_FULL";
    if (army.getMinSelectedMoves() == 0 || army.getMinSelectedEnergy() < 1)
        return "ARMY_MP_ZERO";
    return "ARMY_MP_PART";
}

void draw_army(BITMAP* target, const qvx::Sight& sight, const MapPos& cell, int px, int py) {
    Army* army = army_on_cell(&cell);
    if (army == nullptr)
        return;
    if (sight.shows(*army)) {
        if (BITMAP* picture = pictures().army(cell.army_picture))
            alw::draw_bitmap(picture, target, px - 1, py - 1, true, -1);
        const Player* owner = PlayerUtil::getPlayerById(army->owner);
        if (owner != nullptr)
            if (const std::shared_ptr<alw::albitmap> banner = owner->getBanner())
                if (!banner->empty())
                    alw::draw_bitmap(banner->get(), target, px - 10, py - 10, false, -1);
        if (sight.viewer() != nullptr && army->owner == sight.viewer()->getId())
            if (BITMAP* mark = pictures().mark(army_mark(*army)))
                alw::draw_bitmap(mark, target, px + 30, py, false, -1);
    }
    if (army == selected_army) {
        const Player* owner = PlayerUtil::getPlayerById(army->owner);
        rect(target, px, py, px + 39, py + 39, owner ? display_colour(owner->getColour()) : alw::color_white);
    }
}

// One cell's mark of the planned path: the costs summed up to it, and whether the selected
// units still reach it (yellow text and a lime ring) or not (dark red and red). Drawn over the
// view where it stands on the target, cell (map_view_x, map_view_y) at the origin.
void draw_path_mark(BITMAP* target, const zul::Point& origin, const zul::Point& step, int totalMoves,
                    int totalEnergy, bool red) {
    const int x = origin.x + (step.x - map_view_x) * kMapCellPixels;
    const int y = origin.y + (step.y - map_view_y) * kMapCellPixels;
    const int colour = red ? alw::color_dark_red : alw::color_yellow;
    const std::string moves = std::to_string(totalMoves) + "/";
    const std::string energy = std::to_string(totalEnergy);
    // One line under the ring, ringed in black or white so that it reads over every terrain, a
    // pixel wide, keeping the margin from the next cell's: in Allegro's text font, or in the
    // small one where that is too wide ("10/10"). Costs too wide even for that ("100/100") go on
    // two lines, the lower one ending at the cell's bottom (on one they ran into the next
    // cell's), and the ring goes up clear of them.
    const auto fits = [](FONT* in, const std::string& text) {
        return in && text_length(in, text.c_str()) + 2 <= 2 * (kMapCellPixels - kPathCostMargin - kPathCostCentre);
    };
    // Null: Allegro's text font.
    FONT* small = small_text_font();
    int ringY = y + kPathRingCentre;
    if (fits(font, moves + energy) || fits(small, moves + energy)) {
        alw::allegro_textout_centre_outlined(target, moves + energy, x + kPathCostCentre, y + 25, colour,
                                             fits(font, moves + energy) ? nullptr : small);
    } else {
        const int th = text_height(small ? small : font);
        alw::allegro_textout_centre_outlined(target, moves, x + kPathCostCentre, y + kMapCellPixels - 2 * th, colour,
                                             small);
        alw::allegro_textout_centre_outlined(target, energy, x + kPathCostCentre, y + kMapCellPixels - th, colour,
                                             small);
        ringY = y + std::max(kPathRingRadius, kMapCellPixels - 2 * th - kPathRingRadius - 1);
    }
    circle(target, x + kPathRingCentre, ringY, kPathRingRadius, red ? alw::color_red : alw::color_lime);
}

// The planned path of the selected army: at each cell the costs summed so far, and whether the
// selected units still reach it. A path into a castle ends beside its gate; the step in, from
// there onto the castle's middle, is marked on the gate, weighed as the walk weighs it before it
// steps in (Army::canEnter, on what the path leaves of each unit's points).
void draw_planned_path(BITMAP* target, const zul::Point& origin) {
    Army* army = selected_army;
    if (army == nullptr || !path_planned || army->path.empty())
        return;
    const Player* owner = PlayerUtil::getPlayerById(army->owner);
    if (owner == nullptr || owner->isComputer())
        return;
    const std::vector<Unit*> units = army->getSelectedUnits();
    std::vector<int> moves;
    std::vector<int> energy;
    for (const Unit* unit : units) {
        moves.push_back(unit->moves);
        energy.push_back(unit->energy);
    }
    const bool ship = army->transport != nullptr && army->transport->kind == kShipTransport;
    int totalMoves = 0;
    int totalEnergy = 0;
    bool red = false;
    for (const zul::Point& step : army->path) {
        const MapPos* cell = get_map_pos(step);
        if (cell == nullptr)
            continue;
        int stepMoves = 0;
        int stepEnergy = 0;
        for (std::size_t i = 0; i < units.size(); ++i) {
            const Unit& unit = *units[i];
            const MoveCost cost = unit.canFly() ? cell->getFlyingCost()
                                  : ship        ? cell->getSwimmingCost()
                                                : cell->getMovementCostForUnit(unit);
            stepMoves = std::max(stepMoves, cost.mp);
            stepEnergy = std::max(stepEnergy, cost.ep);
            if (red)
                continue;
            moves[i] -= cost.mp;
            if (moves[i] < 0) {
                red = true;
            } else {
                energy[i] -= cost.ep;
                if (energy[i] < 0 && !unit.isTireless())
                    red = true;
            }
        }
        totalMoves += stepMoves;
        totalEnergy += stepEnergy;
        draw_path_mark(target, origin, step, totalMoves, totalEnergy, red);
    }
    zul::Point gate;
    zul::Point entry;
    if (!planned_step_in(army, gate, entry))
        return;
    const MapPos* middle = get_map_pos(entry);
    if (middle == nullptr)
        return;
    const bool ordinary = army->kind == Army::kOrdinary;
    int stepMoves = 0;
    int stepEnergy = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = *units[i];
        const MoveCost cost = step_pair_in_group(unit, units, *middle, ordinary);
        stepMoves = std::max(stepMoves, cost.mp);
        stepEnergy = std::max(stepEnergy, cost.ep);
        if (cost.isClosed() || moves[i] < cost.mp || (energy[i] < cost.ep && !unit.isTireless()))
            red = true;
    }
    draw_path_mark(target, origin, gate, totalMoves + stepMoves, totalEnergy + stepEnergy, red);
}

void draw_fps(BITMAP* target) {
    if (alw::Font* info = get_font_quattrocento_info())
        info->textout("fps: " + std::to_string(measured_fps), target, kFpsPosition.x, kFpsPosition.y, alw::color_white,
                      true);
}

}  // namespace

void draw_map_object(StaticMapObj* site, const qvx::Sight& sight, const MapPos& cell, int x, int y) {
    BITMAP* target = map_view_buffer ? map_view_buffer->get() : nullptr;
    if (target == nullptr)
        return;
    const int code = cell.overlay_code;
    bool named = false;
    BITMAP* picture = pictures().overlay(code, named);
    if (site != nullptr && site->getStealthAgainst(sight.viewer()) != 0 && !sight.shows(*site, cell))
        return;
    if (named && picture != nullptr) {
        const int d = (picture->h - kMapCellPixels) / 2;
        alw::draw_bitmap(picture, target, x - d, y - d, true, -1);
        if (site != nullptr && sight.shows(*site, cell))
            draw_site_signs(target, *site, x, y);
        return;
    }
    if (named) {
        report_missing("%1% mapobject resource not found at %2% ", code, cell);
        return;
    }
    BITMAP* fallback = fallback_tile(code);
    if (fallback == nullptr) {
        report_missing("%1% mapobject resource not found at %2% ", code, cell);
        return;
    }
    alw::draw_bitmap(fallback, target, x, y, false, -1);
    if (site != nullptr)
        draw_site_signs(target, *site, x, y);
}

namespace {

// The map view is drawn: a game is on show (it has a current player), the view's picture and
// the back buffer exist and the screen has its layout.
bool map_view_shown() {
    return !play_screen_hidden() && current_player != nullptr && map_view_buffer && !map_view_buffer->empty() &&
           get_resolution_config() && alw::DoubleBuffer::getBuffer() != nullptr;
}

}  // namespace

zul::Rect map_view_area() {
    if (!map_view_shown())
        return zul::Rect();
    const zul::Point& at = get_resolution_config()->mapPos;
    const zul::Point cells = visible_cells();
    const BITMAP* view = map_view_buffer->get();
    // What the copy of the view reaches of the view's picture (all of it, the picture being a
    // spare column and row larger than the view).
    if (map_view_pixel_x < 0 || map_view_pixel_y < 0)
        return zul::Rect();
    const int w = std::min(cells.x * kMapCellPixels, view->w - map_view_pixel_x);
    const int h = std::min(cells.y * kMapCellPixels, view->h - map_view_pixel_y);
    return w > 0 && h > 0 ? zul::make_rect(at.x, at.y, w, h) : zul::Rect();
}

void draw_map_view() {
    if (!map_view_shown())
        return;
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    BITMAP* back = alw::DoubleBuffer::getBuffer();
    pictures().refresh();
    BITMAP* target = map_view_buffer->get();
    // Painted whole anew, every cell and the spare ones: nothing of the frame before stays.
    alw::tell_renewed_picture(target);
    const zul::Point cells = visible_cells();
    const qvx::Sight sight = qvx::drawn_sight(qvx::SightReader::kMapView);
    const bool dark = sight.viewer() != nullptr && sight.viewer()->getSide() == kDarkSide;
    BITMAP* darkLand = fallback_tile(kDarkLandTile);
    const int lastColumn = map_view_x + cells.x;
    const int lastRow = map_view_y + cells.y;
    for (int row = map_view_y; row <= lastRow; ++row) {
        for (int column = map_view_x; column <= lastColumn; ++column) {
            const int px = (column - map_view_x) * kMapCellPixels;
            const int py = (row - map_view_y) * kMapCellPixels;
            const MapPos* cell = get_loaded_map_pos(column, row);
            if (cell == nullptr) {
                // Off the loaded map: black, whatever the grid holds there.
                rectfill(target, px, py, px + kMapCellPixels - 1, py + kMapCellPixels - 1, makecol(0, 0, 0));
                continue;
            }
            if (BITMAP* terrain = pictures().terrain(cell->terrain_code)) {
                alw::draw_ground(terrain, target, px, py);
            } else {
                rectfill(target, px, py, px + kMapCellPixels - 1, py + kMapCellPixels - 1, makecol(0, 0, 0));
                report_missing("%1% tile resource not found at %2% ", cell->terrain_code, *cell);
            }
            if (show_grid)
                rect(target, px, py, px + kMapCellPixels, py + kMapCellPixels, alw::color_dark_green);
            if (dark && cell->third_code != 0 && darkLand != nullptr)
                alw::draw_ground(darkLand, target, px, py);
            if (cell->overlay_code != 0)
                draw_map_object(cell->getStaticObject(), sight, *cell, px, py);
            if (!cell->army_picture.empty())
                draw_army(target, sight, *cell, px, py);
        }
    }
    // Fog: black blended over every unexplored cell.
    const int black = makecol(0, 0, 0);
    for (int row = map_view_y; row <= lastRow; ++row)
        for (int column = map_view_x; column <= lastColumn; ++column) {
            const MapPos* cell = get_loaded_map_pos(column, row);
            if (cell == nullptr || sight.level(*cell) != 0)
                continue;
            const int px = (column - map_view_x) * kMapCellPixels;
            const int py = (row - map_view_y) * kMapCellPixels;
            alw::fill_translucent(target, px, py, px + kMapCellPixels - 1, py + kMapCellPixels - 1, black,
                                  kFogOpacity);
        }
    // The view's window on the screen, told as the ground of what is drawn over the map.
    alw::copy_part(target, back,
                   zul::make_rect(map_view_pixel_x, map_view_pixel_y, cells.x * kMapCellPixels,
                                  cells.y * kMapCellPixels),
                   layout->mapPos.x, layout->mapPos.y, true);
    // The path's costs go straight onto the screen, kept to the view, where they are read.
    int clipX1 = 0;
    int clipY1 = 0;
    int clipX2 = 0;
    int clipY2 = 0;
    get_clip_rect(back, &clipX1, &clipY1, &clipX2, &clipY2);
    set_clip_rect(back, layout->mapPos.x, layout->mapPos.y, layout->mapPos.x + cells.x * kMapCellPixels - 1,
                  layout->mapPos.y + cells.y * kMapCellPixels - 1);
    draw_planned_path(back, zul::Point(layout->mapPos.x - map_view_pixel_x, layout->mapPos.y - map_view_pixel_y));
    set_clip_rect(back, clipX1, clipY1, clipX2, clipY2);
    if (messanger != nullptr)
        draw_message_window(*messanger, kMessagePosition, back);
    if (show_test_data)
        draw_fps(back);
}

namespace {

// The message lines' pictures, kept between frames: a line fades by the opacity it is drawn at,
// while its picture (its text on its box) depends on the text, whether it is the "[New] "
// marker and the font alone.
using MessageKey = std::tuple<const alw::Font*, bool, std::string>;
alw::FramePictures<MessageKey, alw::albitmap>& message_pictures() {
    // Never destroyed: deinit_game, run at exit, lets go of its pictures after the function
    // statics made later than its registration would have gone.
    static auto* pictures = new alw::FramePictures<MessageKey, alw::albitmap>;
    return *pictures;
}

// The marker in yellow on azure; null when it cannot be made.
BITMAP* message_prefix(const alw::Font& font, const std::string& text) {
    return message_pictures()
        .get(MessageKey(&font, true, text),
             [&](alw::albitmap& picture) {
                 const int width = std::max(1, font.getTextBlockWidth(text));
                 picture.reset(create_bitmap_ex(32, width, std::max(1, font.getHeight())));
                 if (picture.empty())
                     return;
                 clear_to_color(picture.get(), alw::color_azure);
                 font.textout(text, picture.get(), 0, 0, alw::color_yellow, true);
             })
        .get();
}

// The text wrapped at the window's width, in white on dark green; null when it cannot be made.
BITMAP* message_text(const alw::Font& font, const std::string& text) {
    return message_pictures()
        .get(MessageKey(&font, false, text),
             [&](alw::albitmap& picture) {
                 alw::TextLines lines;
                 font.wrapText(text, kMessageWrap, lines, false);
                 const int width = std::max(1, font.getTextBlockWidth(text));
                 const int height = std::max(1, font.getTextBlockHeight(static_cast<int>(lines.size()), 2));
                 picture.reset(create_bitmap_ex(32, width, height));
                 if (picture.empty())
                     return;
                 clear_to_color(picture.get(), alw::color_dark_green);
                 font.drawTextLines(picture.get(), lines, 0, 0, 0, 0, alw::color_white, 2, true);
             })
        .get();
}

}  // namespace

void draw_message_window(const qvx::Messanger& messages, const zul::Point& at, BITMAP* target) {
    alw::Font* info = get_font_quattrocento_info();
    if (info == nullptr || target == nullptr)
        return;
    const std::vector<qvx::MessageEntry>& entries = messages.getEntries();
    std::vector<const qvx::MessageEntry*> shown;
    // The lines are those of the human whose turn it is: a turn just ended keeps them until the
    // next human's begins, unseen while the computers and the neutral side move, whose "is
    // moving" line stands where they would.
    const bool humansTurn = current_player != nullptr && !current_player->isComputer();
    for (std::size_t i = 0; humansTurn && i < entries.size() && i < qvx::Messanger::kShownCount; ++i)
        if (entries[i].shown)
            shown.push_back(&entries[i]);
    int y = at.y;
    for (auto entry = shown.rbegin(); entry != shown.rend(); ++entry) {
        const qvx::MessageEntry& line = **entry;
        if (line.prefixOpacity >= 1)
            if (BITMAP* prefix = message_prefix(*info, line.prefix))
                alw::draw_bitmap(prefix, target, at.x - prefix->w, y, false, line.prefixOpacity);
        if (BITMAP* text = message_text(*info, line.text)) {
            alw::draw_bitmap(text, target, at.x, y, false, line.textOpacity);
            y += text->h;
        }
    }
    message_pictures().endFrame();
}

void release_play_screen_pictures() {
    release_minimap_bitmap();
    message_pictures().clear();
    release_stack_panel_pictures();
}

void draw_minimap_view() {
    if (play_screen_hidden() || minimap_bitmap == nullptr || map_width <= 0 || map_height <= 0)
        return;
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    BITMAP* back = alw::DoubleBuffer::getBuffer();
    if (!layout || back == nullptr)
        return;
    const zul::Point& at = layout->minimapPos;
    alw::copy_part(minimap_bitmap, back, zul::Rect(0, 0, minimap_bitmap->w, minimap_bitmap->h), at.x, at.y);
    const float sx = static_cast<float>(layout->minimapSize.x) / static_cast<float>(map_width);
    const float sy = static_cast<float>(layout->minimapSize.y) / static_cast<float>(map_height);
    const zul::Point cells = visible_cells();
    // The frame stays on the minimap, also for a view that reaches past the map's end.
    int clipX1 = 0;
    int clipY1 = 0;
    int clipX2 = 0;
    int clipY2 = 0;
    get_clip_rect(back, &clipX1, &clipY1, &clipX2, &clipY2);
    set_clip_rect(back, at.x, at.y, at.x + layout->minimapSize.x - 1, at.y + layout->minimapSize.y - 1);
    rect(back, at.x + static_cast<int>(static_cast<float>(map_view_x) * sx),
         at.y + static_cast<int>(static_cast<float>(map_view_y) * sy),
         at.x + static_cast<int>(static_cast<float>(map_view_x + cells.x) * sx),
         at.y + static_cast<int>(static_cast<float>(map_view_y + cells.y) * sy), alw::color_white);
    set_clip_rect(back, clipX1, clipY1, clipX2, clipY2);
}

void release_minimap_bitmap() {
    if (minimap_bitmap != nullptr)
        destroy_bitmap(minimap_bitmap);
    minimap_bitmap = nullptr;
    release_minimap_ground();
}

void draw_stack_icon(int slot, int icon, const std::string& name) {
    BITMAP* target = get_panel_target_bitmap();
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (target == nullptr || !layout)
        return;
    BITMAP* picture = pictures().mark(name);
    if (picture == nullptr)
        return;
    const zul::Point& at = layout->stackPos;
    const int c = icon <= 4 ? icon - 1 : icon - 5;
    const int x = at.x + 3 + kStackSlotWidth * (slot % 10) + 9 * c;
    const int y = at.y + (slot >= 10 ? 30 : 0) + (icon <= 4 ? 6 : 15);
    alw::draw_bitmap(picture, target, x, y, false, -1);
}
