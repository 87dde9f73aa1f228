// The play screen's drawing as the play skin calls it once per frame, under the game mutex:
// the map view, the minimap, the selected army's stack panel, the information panel, the
// player's status line and the turn number. The panels draw onto the panel target bitmap,
// which the skins point at the back buffer.
#ifndef QV_PLAY_PLAY_SCREEN_DRAW_H
#define QV_PLAY_PLAY_SCREEN_DRAW_H

#include "alw/allegro_fwd.h"

void draw_map_view();
void draw_minimap();
void draw_minimap_view();
void draw_selected_stack();
void draw_info_panel();
void draw_player_status();
void draw_turn_number();

// The bitmap the panels draw on (null until a skin sets it); setting answers the previous one.
BITMAP* set_panel_target_bitmap(BITMAP* bitmap);
BITMAP* get_panel_target_bitmap();

// The screen point lies inside the minimap of the layout in force, its borders excluded
// (false without a layout).
bool is_in_minimap_area(int x, int y);

#endif
