// The play screen's map view: which part of the map it shows and where. The view shows a
// window of the 100 x 100 grid in cells of 40 x 40 pixels from its origin (map_view_x,
// map_view_y of world/map_pos.h) shifted left and up by a pixel offset of 0 to 40; the layout
// of the screen (app/resolution_config.h) places it, the stack panel of the selected army and
// the minimap. Here are the conversions between cells and screen pixels, the screen-area
// tests, the scrolling at the screen's edges, the centring and the minimap's drag.
//
// Render thread only.
#ifndef QV_PLAY_MAP_VIEW_H
#define QV_PLAY_MAP_VIEW_H

#include <cstdint>

#include "zul/geometry.h"
#include "zul/point.h"

class MapObj;
struct MapCursorInfo;

constexpr int kMapCellPixels = 40;
constexpr int kStackPanelWidth = 400;
constexpr int kStackPanelHeight = 65;
constexpr int kStackSlotWidth = 40;
constexpr int kStackSecondRow = 35;

// The pixel offsets of the view (0 to 40): the map picture is drawn shifted left and up by them.
extern std::int32_t map_view_pixel_x;
extern std::int32_t map_view_pixel_y;
// Edge scrolling and the minimap's clicks on or off (both on at first).
extern bool map_scrolling_enabled;
extern bool minimap_clicks_enabled;
// Pixels per tick of the last edge scroll.
extern std::int32_t map_scroll_speed;

// Visible columns and rows of the layout in force ((0, 0) without one).
zul::Point visible_cells();

// The cell under the pointer (truncating toward zero); it may lie off the map.
zul::Point get_map_cell_under_mouse();
int map_col_to_screen_x(int column);
int map_row_to_screen_y(int row);
zul::Point map_cell_to_screen(int column, int row);

// Keeps the origin on the 100 x 100 grid; at the far edge the offset becomes 40, so that the
// grid's last column (row) ends at the view's border.
void clamp_view_origin();
// The origin = the cell less half the visible columns and rows, clamped; offsets unchanged.
void center_map_view_on(const zul::Point& cell);
// The same for the object's position; nothing for null.
void center_camera_on(const MapObj* object);

// Inclusive rectangles of the layout in force.
zul::Rect get_map_view_rect();
zul::Rect get_stack_panel_rect();
bool is_in_map_area(int x, int y);
bool is_in_stack_area(int x, int y);
bool is_in_info_area(int x, int y);
// The stack slot (0 to 19) under the screen point, -1 for none.
int stack_slot_at(int x, int y);

void set_map_scrolling_enabled(bool enabled);
void set_minimap_clicks_enabled(bool enabled);

// "MAP_SCROLL_SPEED" (0: by the frame rate) and "ARMY_SPEED" (0.25 seconds a step), read at
// each call. A value that does not read, or a negative one, counts as the default, with one
// Warning per run and key.
std::int32_t read_map_scroll_speed();
float read_army_speed();

// One step of the scrolling at the screen's edges. It stops at the loaded map's right and
// bottom edge, and while the pointer is outside the window.
void scroll_map_at_edges();
// The minimap pressed (held) at the record's point: the view centred on the map cell under it,
// one scale per axis over the loaded map's width and height.
void center_view_on_minimap_click(const MapCursorInfo& info);

// The view's origin moves by one cell where a step of a human player's army leaves the view
// by one cell (the view follows the walk).
void follow_army_step(const zul::Point& from, const zul::Point& to);

#endif
