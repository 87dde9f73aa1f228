// The play screen's drawing as the play skin calls it once per frame, under the game mutex:
// the map view, the minimap, the selected army's stack panel, the information panel, the
// player's status line and the turn number. The panels draw onto the panel target bitmap,
// which the skins point at the back buffer.
#ifndef QV_PLAY_PLAY_SCREEN_DRAW_H
#define QV_PLAY_PLAY_SCREEN_DRAW_H

#include <string>

#include "alw/allegro_fwd.h"
#include "zul/geometry.h"
#include "zul/point.h"

class MapPos;
class StaticMapObj;
namespace qvx {
class Messanger;
class Sight;
}

// The visible cells (and one spare column and row) painted into map_view_buffer, its window
// copied to the back buffer at the layout's map position, then the message window and, with
// the test data switched on, the frame rate. Nothing while the screen is hidden (the end-turn
// board, a loaded turn waiting for its password: play_screen_hidden). Cells off
// the loaded map are black; a code of the map without a picture is logged once (Error) and its
// layer left empty (terrain: black).
void draw_map_view();
// The area of the back buffer that draw_map_view, drawn now, covers whole with the copy of the
// view (from its top-left corner, getWidth() x getHeight() pixels); empty when it draws nothing.
zul::Rect map_view_area();
// The overlay picture of one cell and its site's signs into map_view_buffer at (x, y), as the
// sight shows them.
void draw_map_object(StaticMapObj* site, const qvx::Sight& sight, const MapPos& cell, int x, int y);
// The message lines shown, newest on top, from the point down; the "[New] " marker left of it.
// None in a computer's or the neutral player's turn.
void draw_message_window(const qvx::Messanger& messages, const zul::Point& at, BITMAP* target);
// The minimap picture made for the frame under the screen's sight (qvx::drawn_sight): its ground
// (the cells' colours) kept from the frame before while the cells and that sight are as they
// were, the marks drawn anew (play/minimap_picture.cpp); nothing while the play screen is hidden.
void draw_minimap();
// The minimap picture at the layout's minimap position and the white frame of the visible
// area, one scale per axis (nothing without the picture or with the end-turn dialog up).
void draw_minimap_view();
// The minimap's picture (draw_minimap makes it); null when there is none.
extern BITMAP* minimap_bitmap;
void release_minimap_bitmap();
// Lets go of every picture the play screen keeps between frames (the minimap's, the message
// lines', the stack panel's), before Allegro goes.
void release_play_screen_pictures();
// The "gfx" object drawn masked as status icon (1, 2, ...) of a stack slot (0 to 19).
void draw_stack_icon(int slot, int icon, const std::string& name);
void draw_selected_stack();
// The description on show, or the selected army's, in the information panel; its rows keep off
// the dark joints of the ground picture under the panel (drawn at (0, 0); none without one).
void draw_info_panel(BITMAP* ground = nullptr);
// The status line below the map: the player's mana, gold, castles and units with the incomes
// and upkeeps; a number wider than its item's room pushes the items after it along.
void draw_player_status();
void draw_turn_number();

// The bitmap the panels draw on (null until a skin sets it); setting answers the previous one.
BITMAP* set_panel_target_bitmap(BITMAP* bitmap);
BITMAP* get_panel_target_bitmap();

// The screen point lies inside the minimap of the layout in force, its borders excluded
// (false without a layout).
bool is_in_minimap_area(int x, int y);

#endif
