/*
 * Builds a MapCursorInfo snapshot of the cell, site and army under the pointer and of the selected
 * army, and derives the yes-or-no tests used for cursor choice from it. choose_map_cursor applies
 * the tests in a fixed order, and a later passing test overrides an earlier one. Cursor pictures
 * are looked up by name in the "gfx" resources. The wait flag and the scene manager's dialog and
 * menu managers decide whether map cursors and input are allowed.
 */
#include "play/map_cursor.h"

#include <allegro.h>

#include <cstdlib>

#include "alw/double_buffer.h"
#include "alw/menu.h"
#include "alw/mouse.h"
#include "alw/resource_manager.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/scene.h"
#include "app/common/army_move.h"
#include "army/army.h"
#include "army/near_cell_orders.h"
#include "play/map_view.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"

// Changed only through set_wait_cursor in this file.
bool wait_cursor_on = false;

namespace {

// Indexed by MapCursorId, so the order must match the enum's 0 to 5.
const char* const kCursorNames[] = {"CURSOR_DEF0", "CURSOR_MOVE0", "CURSOR_ARMY0",
                                    "CURSOR_CITY0", "CURSOR_ATTACK0", "CURSOR_ADVISOR"};
const char* const kWaitCursor = "GFX_CURSOR_WAIT";

// A null object or no current player counts as not owned.
bool owned_by_current_player(const ListObj* object) {
    return object != nullptr && current_player != nullptr && object->owner == current_player->getId();
}

alw::SceneManager* scene() { return game::application ? &game::application->getSceneManager() : nullptr; }

}  // namespace

Army* army_on_cell(const MapPos* cell) { return army_shown_on_cell(cell); }

// The pointer is read here, so the map-area test in update uses the position at construction.
MapCursorInfo::MapCursorInfo() : mouse(alw::mouse::get_x(), alw::mouse::get_y()) {}

// Fields are set but never cleared, so a second call keeps earlier values the new cell does not
// provide.
void MapCursorInfo::update(const zul::Point& at) {
    row = at.y;
    column = at.x;
    if (is_in_map_area(mouse.x, mouse.y))
        cell = get_loaded_map_pos(column, row);
    if (cell != nullptr) {
        site = cell->getStaticObject();
        if (!cell->army_picture.empty())
            army = army_on_cell(cell);
    }
    selected = selected_army;
    if (selected != nullptr) {
        selectedCell = selected->getMapPos();
        own = owned_by_current_player(selected);
        if (cell != nullptr)
            adjacent = std::abs(column - selected->x) < 2 && std::abs(row - selected->y) < 2;
        if (site != nullptr)
            siteInReach = site->x - 1 <= selected->x && selected->x <= site->x + site->size &&
                          site->y - 1 <= selected->y && selected->y <= site->y + site->size;
        if (selectedCell != nullptr && dynamic_cast<City*>(selectedCell->getStaticObject()) != nullptr) {
            const int dx = std::abs(column - selected->x);
            const int dy = std::abs(row - selected->y);
            // Only when the selected army stands on a city: exactly two cells along one axis. dx 2
            // with dy 0 qualifies, but dx 2 with dy 1 does not.
            cityLeap = (dx == 0 && dy == 2) || (dy == 0 && dx == 2);
        }
    }
    if (cell != nullptr && cell->visibility == 0)
        unexplored = true;
}

bool MapCursorInfo::selectedCanAct() const { return selected != nullptr && selected->commandable; }

bool MapCursorInfo::isForeignGarrison() const {
    if (site == nullptr)
        return false;
    const Army* garrison = site->getArmy();
    return garrison != nullptr && !owned_by_current_player(garrison);
}

bool MapCursorInfo::isOwnArmy() const { return owned_by_current_player(army); }

bool MapCursorInfo::isEnemyThere() const {
    // A site not owned by the current player counts when it holds a foreign garrison or can be
    // captured. Otherwise only a foreign army on the cell counts.
    if (site != nullptr && !owned_by_current_player(site) && (isForeignGarrison() || site->isCapturable()))
        return true;
    return army != nullptr && !owned_by_current_player(army);
}

// Excludes pointing at the selected army itself.
bool MapCursorInfo::canMoveTo() const { return selected != nullptr && own && selectedCanAct() && selected != army; }

bool MapCursorInfo::cannotAct() const { return selected != nullptr && (!own || !selectedCanAct()); }

bool MapCursorInfo::isOwnSite() const {
    return site != nullptr && cell != nullptr && cell->hasCityHutOrPortal() && current_player != nullptr &&
           current_player->isSamePlayer(PlayerUtil::getPlayerById(site->owner)) && (shift_held || !canMoveTo());
}

bool MapCursorInfo::canAttack() const {
    if (!canMoveTo() || !isEnemyThere())
        return false;
    // An enemy counts as a target only if its army or site is visible.
    if (army != nullptr && army->isVisible())
        return true;
    return site != nullptr && site->isVisible();
}

bool MapCursorInfo::canSelectArmy() const {
    return army != nullptr && army->isVisible() && (ctrl_held || selected == nullptr || !own || !selectedCanAct());
}

bool MapCursorInfo::wantsAdvisor() const { return canAttack() && adjacent && shift_held; }

// Example: an own, commandable army pointing at an adjacent visible enemy army without modifiers
// passes Move, then Attack. canSelectArmy fails, so the result is Attack. With ctrl held, Army
// wins; with shift held, Advisor wins. Outside the map area the record's cursorId is set
// unchanged.
void choose_map_cursor(MapCursorInfo& info) {
    if (is_in_map_area(info.mouse.x, info.mouse.y)) {
        if (info.canMoveTo())
            info.cursorId = eCursorMove;
        if (info.cannotAct())
            info.cursorId = eCursorDefault;
        if (info.isOwnSite())
            info.cursorId = eCursorCity;
        if (info.canAttack())
            info.cursorId = eCursorAttack;
        if (info.canSelectArmy())
            info.cursorId = eCursorArmy;
        if (info.wantsAdvisor())
            info.cursorId = eCursorAdvisor;
    }
    set_cursor_by_id(info.cursorId);
}

void set_cursor_by_id(int id) {
    // Out-of-range ids and blocked map input leave the current cursor as it is.
    if (id < eCursorDefault || id > eCursorAdvisor || !is_map_input_allowed())
        return;
    set_mouse_cursor_by_name(kCursorNames[id]);
}

void set_mouse_cursor_by_name(const std::string& name) {
    auto* picture = static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", name));
    // A missing picture or the one already shown changes nothing.
    if (picture == nullptr || picture == mouse_sprite)
        return;
    freeze_mouse_flag = -1;
    set_mouse_sprite(picture);
    alw::DoubleBuffer::setAlphaCursor(name == kWaitCursor);
    freeze_mouse_flag = 0;
}

void set_wait_cursor(bool on) {
    wait_cursor_on = on;
    if (on)
        set_mouse_cursor_by_name(kWaitCursor);
    else
        set_default_cursor();
}

void set_default_cursor() { set_mouse_cursor_by_name(kCursorNames[eCursorDefault]); }

bool is_top_layer_busy() {
    alw::SceneManager* manager = scene();
    const std::shared_ptr<alw::UIManager> top = manager ? manager->getUIManager() : nullptr;
    return top && top->hasBlockingDialog();
}

// With no scene manager only the wait flag counts. A blocking dialog blocks input only while the
// top layer also has events.
bool is_map_input_allowed() {
    alw::SceneManager* manager = scene();
    if (manager == nullptr)
        return !wait_cursor_on;
    const std::shared_ptr<alw::UIManager> top = manager->getUIManager();
    const std::shared_ptr<alw::MenuManager> menus = manager->getMenuManager();
    const bool dialogFree = !top || !top->hasEvents() || !top->hasBlockingDialog();
    const bool menuFree = !menus || !menus->hasEvents();
    return dialogFree && menuFree && !wait_cursor_on;
}

bool reset_cursor_if_ui_busy() {
    alw::SceneManager* manager = scene();
    if (manager == nullptr)
        return false;
    const std::shared_ptr<alw::UIManager> top = manager->getUIManager();
    const std::shared_ptr<alw::MenuManager> menus = manager->getMenuManager();
    // Calls set_mouse_cursor_by_name directly, so the default cursor is set even while map input
    // is refused.
    if ((menus && menus->isMouseOverMenu()) || (top && top->isMouseOverDialog())) {
        set_mouse_cursor_by_name(kCursorNames[eCursorDefault]);
        return true;
    }
    return false;
}
