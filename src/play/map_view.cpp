/*
 * Holds the map view's scroll position: the cell origin map_view_x/map_view_y together with the
 * pixel offsets map_view_pixel_x/y inside that cell. It turns that position into screen places and
 * back, using the layout from get_resolution_config. The view moves by the edge scroll on each
 * tick, by a press on the minimap, by centring on a cell or object, and by following an army one
 * step at a time; each of these moves calls clamp_view_origin. Without a layout, rectangles come
 * out empty, conversions use a zero corner and the area tests answer false.
 */
#include "play/map_view.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "alw/mouse.h"
#include "app/common/quorvane_config.h"
#include "app/resolution_config.h"
#include "play/map_cursor.h"
#include "play/play_screen_draw.h"
#include "world/list_obj.h"
#include "world/map_pos.h"
#include "world/turn_cycle.h"
#include "zul/log.h"
#include "zul/mouse.h"

// How many pixels the view is scrolled past its origin cell; screen positions subtract it.
std::int32_t map_view_pixel_x = 0;
std::int32_t map_view_pixel_y = 0;
bool map_scrolling_enabled = true;
bool minimap_clicks_enabled = true;
// Pixels per tick used by the last edge scroll, set again each time from the configuration or the
// frame rate.
std::int32_t map_scroll_speed = 0;

namespace {

// The highest origin clamp_view_origin allows is this minus the visible cells: with 20 cells
// visible, 79.
constexpr int kLastGridCell = 99;
constexpr int kEdgeZoneDepth = 5;
constexpr int kScrollPixelsPerSecond = 330;
constexpr int kSlowestScroll = 5;
constexpr int kFastestScroll = 40;
constexpr int kFollowMargin = 3;

std::shared_ptr<ResolutionConfig> layout() { return get_resolution_config(); }

zul::Rect rect_from(const zul::Point& at, int width, int height) {
    return zul::Rect(at.x, at.y, at.x + width, at.y + height);
}

// The screen's edge zones, made once from the screen's size (a change of resolution is not
// followed).
struct EdgeZones {
    zul::Rect screen;
    zul::Rect top;
    zul::Rect left;
    zul::Rect bottom;
    zul::Rect right;
};

const EdgeZones& edge_zones() {
    // Built on the first call and kept from then on.
    static const EdgeZones zones = [] {
        const zul::Point size = zul::pointer_device().screenSize();
        const int w = size.x;
        const int h = size.y;
        const int o = edge_zone_offset.x;  // -60
        const int g = edge_zone_growth.x;  // 120
        EdgeZones z;
        z.screen = zul::Rect(o, o, w - o, h - o);
        z.top = zul::Rect(o, o, w + g, kEdgeZoneDepth);
        z.left = zul::Rect(o, o, kEdgeZoneDepth, h + g);
        z.bottom = zul::Rect(o, o + h + 55, w + g, kEdgeZoneDepth + h + 55);
        z.right = zul::Rect(o + w + 55, o, kEdgeZoneDepth + w + 55, h + g);
        return z;
    }();
    return zones;
}

// A bad configuration value is reported once per run and key.
void warn_once(std::atomic<bool>& warned, const std::string& text) {
    // exchange answers the old value, so only the first caller of each flag logs, even across
    // threads.
    if (!warned.exchange(true))
        ZUL_LOG_WARNING("read_config_value") << text;
}

// One axis of the edge scroll: the origin and its offset move by speed pixels, forward when
// the forward zone is hit (only while the view has not reached the loaded map's end), else
// backward.
void scroll_axis(bool forward, bool backward, int visible, int mapSize, std::int32_t& origin, std::int32_t& offset,
                 int speed) {
    // The view moves forward only while its last visible cell is before the map's end, and the
    // offset carries over into whole cells. An offset of kMapCellPixels - 2 plus a speed of 5
    // gives kMapCellPixels + 3, so the origin steps one cell and the offset becomes 3.
    if (forward) {
        if (origin + visible < mapSize) {
            offset += speed;
            while (offset > kMapCellPixels) {
                origin += 1;
                offset -= kMapCellPixels;
                clamp_view_origin();
            }
        }
    } else if (backward) {
        // At origin 0 only the offset shrinks, stopping at 0.
        if (origin == 0) {
            offset = std::max(0, offset - speed);
        } else if (origin > 0) {
            offset -= speed;
            // Moving back borrows one whole cell for each kMapCellPixels of shortfall; the loop
            // stops at origin 0, and the offset is then kept from going below 0.
            while (offset < 0 && origin > 0) {
                offset += kMapCellPixels;
                origin -= 1;
            }
            if (offset < 0)
                offset = 0;
            clamp_view_origin();
        }
    }
}

// One axis of the view held within the loaded map: its last visible cell is the map's last.
void keep_on_map(std::int32_t& origin, std::int32_t& offset, int visible, int mapSize) {
    // Example: a map 50 wide with 20 cells visible gives last 30. An origin of 34 becomes 30 with
    // offset 0; an origin of 12 stays as it is.
    const int last = std::max(0, mapSize - visible);
    if (origin >= last) {
        origin = last;
        offset = 0;
    }
}

}  // namespace

zul::Point visible_cells() {
    const std::shared_ptr<ResolutionConfig> config = layout();
    return config ? config->tilesOnScreen : zul::Point(0, 0);
}

zul::Point get_map_cell_under_mouse() {
    const std::shared_ptr<ResolutionConfig> config = layout();
    const zul::Point map = config ? config->mapPos : zul::Point(0, 0);
    const int mx = alw::mouse::get_x();
    const int my = alw::mouse::get_y();
    // Integer division truncates toward zero, as the cell under a point left of the view needs.
    return zul::Point(map_view_x + (mx - map.x + map_view_pixel_x) / kMapCellPixels,
                      map_view_y + (my - map.y + map_view_pixel_y) / kMapCellPixels);
}

int map_col_to_screen_x(int column) {
    const std::shared_ptr<ResolutionConfig> config = layout();
    const int mapX = config ? config->mapPos.x : 0;
    // Example: with origin 10 and offset 7, column 12 lands at mapX + 2 x kMapCellPixels - 7.
    return mapX + (column - map_view_x) * kMapCellPixels - map_view_pixel_x;
}

int map_row_to_screen_y(int row) {
    const std::shared_ptr<ResolutionConfig> config = layout();
    const int mapY = config ? config->mapPos.y : 0;
    return mapY + (row - map_view_y) * kMapCellPixels - map_view_pixel_y;
}

zul::Point map_cell_to_screen(int column, int row) {
    return zul::Point(map_col_to_screen_x(column), map_row_to_screen_y(row));
}

// Bounds the origin by the fixed grid, not by the loaded map as keep_on_map does. An origin past
// the limit is set to the limit with a full cell's offset; a negative origin becomes 0 and its
// offset is left untouched.
void clamp_view_origin() {
    const zul::Point cells = visible_cells();
    if (map_view_x > kLastGridCell - cells.x) {
        map_view_x = kLastGridCell - cells.x;
        map_view_pixel_x = kMapCellPixels;
    }
    if (map_view_y > kLastGridCell - cells.y) {
        map_view_y = kLastGridCell - cells.y;
        map_view_pixel_y = kMapCellPixels;
    }
    if (map_view_x < 0)
        map_view_x = 0;
    if (map_view_y < 0)
        map_view_y = 0;
}

void center_map_view_on(const zul::Point& cell) {
    const zul::Point cells = visible_cells();
    // Example: 20x15 cells visible, centred on cell (5,40), give origin (-5,33), which is clamped
    // to (0,33); the pixel offsets are not reset.
    map_view_x = cell.x - cells.x / 2;
    map_view_y = cell.y - cells.y / 2;
    clamp_view_origin();
}

void center_camera_on(const MapObj* object) {
    if (object != nullptr)
        center_map_view_on(object->getPosition());
}

zul::Rect get_map_view_rect() {
    const std::shared_ptr<ResolutionConfig> config = layout();
    // Without a layout the answer is a rectangle whose right and bottom lie before its left and
    // top.
    if (!config)
        return zul::Rect(0, 0, -1, -1);
    return rect_from(config->mapPos, config->tilesOnScreen.x * kMapCellPixels,
                     config->tilesOnScreen.y * kMapCellPixels);
}

zul::Rect get_stack_panel_rect() {
    const std::shared_ptr<ResolutionConfig> config = layout();
    if (!config)
        return zul::Rect(0, 0, -1, -1);
    return rect_from(config->stackPos, kStackPanelWidth, kStackPanelHeight);
}

bool is_in_map_area(int x, int y) { return layout() && get_map_view_rect().contains(x, y); }

bool is_in_stack_area(int x, int y) { return layout() && get_stack_panel_rect().contains(x, y); }

bool is_in_info_area(int x, int y) {
    const std::shared_ptr<ResolutionConfig> config = layout();
    return config && rect_from(config->infoPos, config->infoSize.x, config->infoSize.y).contains(x, y);
}

int stack_slot_at(int x, int y) {
    const std::shared_ptr<ResolutionConfig> config = layout();
    if (!config)
        return -1;
    const zul::Point& at = config->stackPos;
    if (x < at.x || x > at.x + kStackPanelWidth - 1 || y < at.y || y > at.y + kStackPanelHeight)
        return -1;
    // Slots are counted from 0 along the first row; from kStackSecondRow down, the same column
    // answers 10 more.
    const int column = (x - at.x) / kStackSlotWidth;
    return y >= at.y + kStackSecondRow ? column + 10 : column;
}

void set_map_scrolling_enabled(bool enabled) { map_scrolling_enabled = enabled; }

void set_minimap_clicks_enabled(bool enabled) { minimap_clicks_enabled = enabled; }

// Answers 0 when there is no configuration, or when the value is negative or unreadable;
// scroll_map_at_edges takes 0 to mean a speed set by the frame rate.
std::int32_t read_map_scroll_speed() {
    static std::atomic<bool> warned{false};
    if (!configuration)
        return 0;
    try {
        const std::int32_t speed = configuration->get_config_map_scroll_speed();
        if (speed >= 0)
            return speed;
        warn_once(warned, "MAP_SCROLL_SPEED = " + std::to_string(speed) + " is negative: 0 (by the frame rate) is used");
    } catch (const ConfigValueError& error) {
        warn_once(warned, std::string(error.what()) + ": 0 (by the frame rate) is used");
    }
    return 0;
}

// Falls back to 0.25 in the same three cases. Each reader has its own flag, so each warns once.
float read_army_speed() {
    constexpr float kDefault = 0.25f;
    static std::atomic<bool> warned{false};
    if (!configuration)
        return kDefault;
    try {
        const float speed = configuration->get_config_army_speed();
        if (speed >= 0.0f)
            return speed;
        warn_once(warned, "ARMY_SPEED = " + std::to_string(speed) + " is negative: 0.25 is used");
    } catch (const ConfigValueError& error) {
        warn_once(warned, std::string(error.what()) + ": 0.25 is used");
    }
    return kDefault;
}

void scroll_map_at_edges() {
    if (!map_scrolling_enabled || !layout())
        return;
    const EdgeZones& zones = edge_zones();
    const zul::Point system = zul::get_mouse_position();
    // Nothing scrolls unless the system pointer is inside the zones' screen rectangle.
    if (!zones.screen.contains(system.x, system.y))
        return;
    // A pointer outside the window reads (-1, -1), which lies in the top and left zones: the
    // view stands still until the pointer is back.
    if (!zul::is_mouse_on_screen())
        return;
    map_scroll_speed = read_map_scroll_speed();
    // A configured 0 means 330 / fps, clamped to 5..40: 60 fps gives 5, 30 gives 11, 5 fps gives
    // 40, and with no measured rate the speed is 5.
    if (map_scroll_speed == 0)
        map_scroll_speed = measured_fps > 0
                               ? std::clamp(kScrollPixelsPerSecond / measured_fps, kSlowestScroll, kFastestScroll)
                               : kSlowestScroll;
    const int mx = alw::mouse::get_x();
    const int my = alw::mouse::get_y();
    const zul::Point cells = visible_cells();
    // The right and left zones drive the columns and the bottom and top zones the rows, so at a
    // corner both axes move in one tick.
    scroll_axis(zones.right.contains(mx, my), zones.left.contains(mx, my), cells.x, map_width, map_view_x,
                map_view_pixel_x, map_scroll_speed);
    scroll_axis(zones.bottom.contains(mx, my), zones.top.contains(mx, my), cells.y, map_height, map_view_y,
                map_view_pixel_y, map_scroll_speed);
}

void center_view_on_minimap_click(const MapCursorInfo& info) {
    const std::shared_ptr<ResolutionConfig> config = layout();
    if (!config || !minimap_clicks_enabled || !is_in_minimap_area(info.mouse.x, info.mouse.y))
        return;
    const zul::Point& at = config->minimapPos;
    const zul::Point& size = config->minimapSize;
    // Example: a map 100 wide on a minimap 200 pixels wide gives a scale of 0.5. A press 120
    // pixels in, with 20 cells visible, sets the origin to 60 - 10 = 50; the pixel offsets change
    // only where keep_on_map steps in.
    const float scaleX = static_cast<float>(map_width) / static_cast<float>(size.x);
    const float scaleY = static_cast<float>(map_height) / static_cast<float>(size.y);
    const zul::Point cells = visible_cells();
    map_view_x = static_cast<std::int32_t>(static_cast<float>(info.mouse.x - at.x) * scaleX -
                                           static_cast<float>(cells.x / 2));
    map_view_y = static_cast<std::int32_t>(static_cast<float>(info.mouse.y - at.y) * scaleY -
                                           static_cast<float>(cells.y / 2));
    // A press on the minimap's right or bottom part shows the map's last columns or rows, as the
    // edge scroll stops there: not the empty grid past the map's end.
    keep_on_map(map_view_x, map_view_pixel_x, cells.x, map_width);
    keep_on_map(map_view_y, map_view_pixel_y, cells.y, map_height);
    clamp_view_origin();
}

// Moves at most one cell per step, on one axis only, testing right, left, down and up in that
// order. It moves only when the army's new cell is within kFollowMargin of that edge and the army
// is heading towards it: with 20 visible columns, a step right to 18 cells past the origin moves
// the view right.
void follow_army_step(const zul::Point& from, const zul::Point& to) {
    const zul::Point cells = visible_cells();
    const int dx = to.x - map_view_x;
    const int dy = to.y - map_view_y;
    if (dx > cells.x - kFollowMargin && to.x > from.x) {
        map_view_x += 1;
    } else if (dx < kFollowMargin && to.x < from.x) {
        map_view_x -= 1;
    } else if (dy > cells.y - kFollowMargin && to.y > from.y) {
        map_view_y += 1;
    } else if (dy < kFollowMargin && to.y < from.y) {
        map_view_y -= 1;
    }
    clamp_view_origin();
}
