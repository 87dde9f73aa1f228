#include "play/play_screen_draw.h"

#include "app/resolution_config.h"
#include "army/army.h"
#include "army/info_table.h"
#include "play/info_panel.h"
#include "world/player.h"

namespace {

BITMAP* g_panel_target_bitmap = nullptr;

}  // namespace

void draw_selected_stack() {}
void draw_player_status() {}
void draw_turn_number() {}

void draw_info_panel() {
    const std::shared_ptr<objinf::ObjectInfoPrinter> printer = get_info_printer();
    if (!printer)
        return;
    if (info_panel) {
        printer->print(*info_panel);
        return;
    }
    if (!selected_army || !current_player || current_player->isComputer())
        return;
    InfoTable table;
    if (selected_army->getOwner() == current_player->getId())
        selected_army->describe(table);
    else
        selected_army->describeForeign(table);
    printer->print(table);
}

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
