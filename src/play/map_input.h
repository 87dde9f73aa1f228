// Mouse presses on the play screen turned into game actions: a left click on the map moves,
// attacks, selects, opens a site's dialog or answers a spell that waits for its target; a left
// click in the stack panel selects units; a right click opens the army menu or changes the
// unit selection; the left button held on the minimap drags the view. And the walk of the
// selected army along its planned path, one cell per "ARMY_SPEED" seconds.
//
// The walk: idle -> a click plans a path (path_planned, the path shown) -> a second click on
// its end starts the walk (move_mode) -> one cell a step -> it ends when the path is empty, a
// step fails, an order is carried out or a spell takes the click.
//
// A castle is one target whichever of its nine cells is clicked: from afar the path leads to
// its nearest gate (a path never steps onto a gate, so it ends beside one), a second click on
// any of its cells (or the move key) starts the walk, and the walk's last step goes from beside
// the gate into the castle (a second click on the path's plain last cell, beside the gate, walks
// there and stops); from beside it, a click goes in at once.
//
// Render thread only; the clock is alw::clock_ms.
#ifndef QV_PLAY_MAP_INPUT_H
#define QV_PLAY_MAP_INPUT_H

#include <cstdint>

class Army;
struct MapCursorInfo;
namespace zul {
struct Point;
}

// The menu bar asks the next tick to open the army menu.
extern bool army_menu_requested;
// The last single click in the stack panel (clock milliseconds, unit pool index or -1).
extern std::int64_t last_stack_click_time;
extern int last_stack_click_unit;
// Seconds within which a second click on the same unit is a double click.
extern float double_click_interval;
// When the walk last took a step (clock milliseconds).
extern std::int64_t last_army_step_time;

// The three listeners of the play state (left pressed, right pressed, left held): nothing more
// than the default cursor while a menu or dialog is under the pointer; else the cursor record
// of the cell under the pointer, the cursor, then the press.
void play_on_left_press(void* userWord);
void play_on_right_press(void* userWord);
void play_on_left_held(void* userWord);

// True when the press was used.
bool handle_left_press(MapCursorInfo& info);
bool handle_spell_target_click(MapCursorInfo& info);
bool handle_map_left_click(MapCursorInfo& info);
bool handle_stack_left_click(MapCursorInfo& info);
bool handle_right_press(MapCursorInfo& info);
// Moves or attacks towards the record's cell at once; the walk and the plan end.
void execute_map_order(MapCursorInfo& info);
// One tick of the walk.
void step_army_walk(MapCursorInfo& info);
// The walk ends and the selected army's path is forgotten.
void stop_army_walk();
// While the army's plan leads into a castle: the gate its path ends beside and the cell the
// walk's last step goes to through it (the castle's middle); false without such a plan. The map
// draws that step as a part of the path.
bool planned_step_in(const Army* army, zul::Point& gate, zul::Point& entry);

#endif
