#include "play/play_screen_draw.h"

#include "app/resolution_config.h"

namespace {

BITMAP* g_panel_target_bitmap = nullptr;

}  // namespace

// The minimap's picture and the panels draw nothing yet.
void draw_minimap() {}
void draw_selected_stack() {}
void draw_info_panel() {}
void draw_player_status() {}
void draw_turn_number() {}

BITMAP* set_panel_target_bitmap(BITMAP* bitmap) {
    BITMAP* previous = g_panel_target_bitmap;
    g_panel_target_bitmap = bitmap;
    return previous;
}

BITMAP* get_panel_target_bitmap() { return g_panel_target_bitmap; }

bool is_in_minimap_area(int x, int y) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!layout)
        return false;
    const zul::Point& at = layout->minimapPos;
    const zul::Point& size = layout->minimapSize;
    return at.x < x && x < at.x + size.x && at.y < y && y < at.y + size.y;
}
