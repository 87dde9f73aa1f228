// The play screen's pointer tells what a left click on the map would do: move, attack, select
// another army, manage an own site, ask the military advisor, or nothing. Each frame and at
// each mouse press a MapCursorInfo is made for the cell under the pointer; a fixed series of
// tests on it picks the cursor, whose picture comes from the "gfx" datafile. The same record
// feeds the map clicks and the hover text. While the game is busy the wait cursor stands
// instead and map input is refused.
//
// Render thread only.
#ifndef QV_PLAY_MAP_CURSOR_H
#define QV_PLAY_MAP_CURSOR_H

#include <string>

#include "zul/point.h"

class Army;
class MapPos;
class StaticMapObj;

enum MapCursorId {
    eCursorDefault = 0,
    eCursorMove = 1,
    eCursorArmy = 2,
    eCursorCity = 3,
    eCursorAttack = 4,
    eCursorAdvisor = 5,
};

// What lies under the pointer on the map, for one call.
struct MapCursorInfo {
    // Cleared, with the pointer's position.
    MapCursorInfo();

    // Fills the record for the cell. The cell counts only when the pointer lies in the map
    // view and the cell on the loaded map; its army is read from the cell (of two, the lower
    // pool id), its site is the site linked to the cell.
    void update(const zul::Point& at);

    bool hasSelection() const { return selected != nullptr; }
    bool selectedCanAct() const;
    bool isForeignGarrison() const;
    bool isOwnArmy() const;
    bool isEnemyThere() const;
    bool canMoveTo() const;
    bool cannotAct() const;
    bool isOwnSite() const;
    bool canAttack() const;
    bool canSelectArmy() const;
    bool wantsAdvisor() const;

    MapPos* cell = nullptr;
    StaticMapObj* site = nullptr;
    Army* army = nullptr;
    Army* selected = nullptr;
    MapPos* selectedCell = nullptr;
    bool own = false;
    bool adjacent = false;
    bool siteInReach = false;
    bool cityLeap = false;
    bool unexplored = false;
    zul::Point mouse;
    int row = 0;
    int column = 0;
    int cursorId = eCursorDefault;
};

// The army shown on a cell: of the cell's two places the one with the lower pool id; null.
Army* army_on_cell(const MapPos* cell);

// The wait cursor is up: map input is refused.
extern bool wait_cursor_on;

// Picks the cursor by the record's tests (the last passing one wins) when the pointer lies in
// the map view, and sets it.
void choose_map_cursor(MapCursorInfo& info);
// The cursor of the id, only while map input is allowed; ids outside 0 to 5 are ignored.
void set_cursor_by_id(int id);
// The pointer's picture becomes the "gfx" object of that name (drawn by its alpha channel for
// the wait cursor).
void set_mouse_cursor_by_name(const std::string& name);
// The wait cursor on or off (off: the default cursor).
void set_wait_cursor(bool on);
// The default cursor, whatever the map's last one was, for screens other than the map's.
void set_default_cursor();
// The top UI layer holds a blocking dialog.
bool is_top_layer_busy();
// No blocking dialog on the top UI layer, no open menu and no wait cursor.
bool is_map_input_allowed();
// The pointer over an open menu or a dialog: the default cursor, true.
bool reset_cursor_if_ui_busy();

#endif
