#include "play/map_input.h"

#include <algorithm>
#include <vector>

#include "abilities/spell_force.h"
#include "alw/clock.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/army_services.h"
#include "app/common/selection.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/path_planning.h"
#include "army/unit.h"
#include "play/army_menu.h"
#include "play/city_edit_dialog.h"
#include "play/info_panel.h"
#include "play/map_cursor.h"
#include "play/map_view.h"
#include "play/site_dialogs.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/portal.h"
#include "sites/static_map_obj.h"
#include "sites/temple.h"
#include "sites/towers.h"
#include "sites/village.h"
#include "sound/game_sounds.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/abstract_cell.h"

bool army_menu_requested = false;
std::int64_t last_stack_click_time = 0;
int last_stack_click_unit = -1;
float double_click_interval = 0.5f;
std::int64_t last_army_step_time = 0;

namespace {

constexpr int kMessageCantCommandArmy = 12;
constexpr int kMessageCannotEnter = 22;

bool owned_by_current_player(const ListObj* object) {
    return object != nullptr && current_player != nullptr && object->owner == current_player->getId();
}

bool selected_army_in_use() { return selected_army != nullptr && selected_army->isInUse(); }

// A castle is entered by one of its gates, and a path keeps no step onto a gate: a plan towards
// a castle ends beside the gate, and the castle is remembered with it. Any cell of the castle
// then counts as the plan's end, and a walk started there (or by the move key) takes a last step
// on into the castle; a walk started on the path's plain last cell ends there. Play-screen state
// only: a saved game keeps the path, not the castle.
struct SitePlan {
    const Army* army = nullptr;
    StaticMapObj* site = nullptr;
    zul::Point end;   // the path's last cell, beside the gate
    zul::Point gate;  // the gate the step in goes through
};
SitePlan site_plan;
const qvx::GameStateReset site_plan_reset(qvx::GameStage::kPlay, "site_plan", [] { site_plan = SitePlan(); },
                                          qvx::keep_aside(site_plan));

void forget_site_plan() { site_plan = SitePlan(); }

// The gate cells of the site, row by row; none for a site of one cell.
std::vector<zul::Point> gates_of(const StaticMapObj& site) {
    std::vector<zul::Point> gates;
    for (int y = site.y; y < site.y + site.size; ++y)
        for (int x = site.x; x < site.x + site.size; ++x)
            if (const MapPos* cell = get_loaded_map_pos(x, y); cell != nullptr && site.isGateCell(cell))
                gates.push_back(zul::Point(x, y));
    return gates;
}

// The site under the click when it is entered through gates (a castle), else null: a click on
// any of its cells means the whole site.
StaticMapObj* gated_site(StaticMapObj* site) {
    return site != nullptr && site->size > 1 && !gates_of(*site).empty() ? site : nullptr;
}

// The site the army's plan leads into, while the plan stands: the army's path still ends where
// the plan ended it, or has been walked to that end.
StaticMapObj* planned_site(const Army* army) {
    if (army == nullptr || site_plan.army != army || site_plan.site == nullptr || !army->isInUse() ||
        !site_plan.site->isInUse())
        return nullptr;
    const bool ahead = !army->path.empty() && army->getPathEnd() == site_plan.end;
    const bool walked = army->path.empty() && army->getPosition() == site_plan.end;
    return ahead || walked ? site_plan.site : nullptr;
}

// The cell a step into the site goes to: its first entry cell (a castle's middle).
bool site_entry(const StaticMapObj& site, zul::Point& entry) {
    const std::vector<zul::Point> entries = site.getEntryCells();
    if (entries.empty() || get_map_pos(entries.front()) == nullptr)
        return false;
    entry = entries.front();
    return true;
}

// What the planner weighs for walking the path (a step it counts free weighs one).
int path_weight(const Army& army, const std::vector<zul::Point>& path) {
    const LandMoveStep filler(army);
    zul::AbstractCell cell;
    int weight = 0;
    for (const zul::Point& at : path) {
        filler.fill(cell, *get_map_pos(at));
        weight += std::max(cell.cost, 1);
    }
    return weight;
}

// Plans the army's path to the site's nearest gate that it can reach (the least weight, then the
// fewest steps) and remembers the site. Without one, no path leads there.
void plan_into_site(Army* army, StaticMapObj& site) {
    zul::Point entry;
    if (!site_entry(site, entry) || !army->isPassable(get_map_pos(entry), true)) {
        show_user_message(eMsg_CanNotFindPath);
        return;
    }
    zul::Point nearest = invalid_pos;
    int nearestWeight = 0;
    std::size_t nearestSteps = 0;
    std::vector<zul::Point> way;
    for (const zul::Point& gate : gates_of(site)) {
        if (!find_army_path(*army, gate, way))
            continue;
        const int weight = path_weight(*army, way);
        if (nearest == invalid_pos || weight < nearestWeight || (weight == nearestWeight && way.size() < nearestSteps)) {
            nearest = gate;
            nearestWeight = weight;
            nearestSteps = way.size();
        }
    }
    if (nearest == invalid_pos) {
        show_user_message(eMsg_CanNotFindPath);
        return;
    }
    army->planPath(nearest);
    path_planned = true;
    if (!army->path.empty())
        site_plan = SitePlan{army, &site, army->getPathEnd(), nearest};
}

// The walk's last step: from beside the gate into the site, as a click on the site from there
// steps (a walk would stop in front of a guard on the castle's middle; the player asked to go
// in). Without the points for it the walk ends there silently, as any of its steps would.
bool step_into_site(Army* army, const StaticMapObj& site) {
    forget_site_plan();
    zul::Point entry;
    if (!site_entry(site, entry) || (!army->aboard && !army->canEnter(get_map_pos(entry), true)))
        return false;
    play_army_step_sound(false);
    move_mode = false;
    return move_army(army, entry.x, entry.y);
}

// The record of the cell under the pointer with its cursor; false while a menu or dialog is
// under the pointer (the default cursor then stands).
bool prepare_press(MapCursorInfo& info) {
    if (reset_cursor_if_ui_busy())
        return false;
    info.update(get_map_cell_under_mouse());
    choose_map_cursor(info);
    return true;
}

// A click on a far cell: the second click on the planned path's end (or on any cell of the
// castle it leads into) starts the walk, any other plans anew. The walk goes on into the castle
// only when a cell of the castle was clicked: a click on the path's plain last cell walks to
// that cell and no farther (a step in may fight the castle's guard, which that click never
// asked for). A click that plans nothing says why: a cell the army cannot stand on, like one no
// path reaches (the plan's own message), says that no path leads there; so does every further
// click after such a plan, which once stood silent.
void plan_or_walk(MapCursorInfo& info) {
    Army* army = info.selected;
    const zul::Point target(info.column, info.row);
    StaticMapObj* site = gated_site(info.site);
    const bool intoSite = site != nullptr && planned_site(army) == site;
    if (path_planned && !army->path.empty() && (intoSite || army->getPathEnd() == target)) {
        if (!army->canEnter(get_map_pos(army->path.front()), true)) {
            show_user_message(kMessageCannotEnter);
            return;
        }
        if (!intoSite && site_plan.army == army)
            forget_site_plan();
        move_mode = true;
        return;
    }
    if (!army->commandable)
        return;
    if (site_plan.army == army)
        forget_site_plan();
    if (site != nullptr) {
        plan_into_site(army, *site);
        return;
    }
    if (!army->isPassable(info.cell, true)) {
        show_user_message(eMsg_CanNotFindPath);
        return;
    }
    army->planPath(target);
    path_planned = true;
}

// An own site under the click: its garrison joins the selection; a castle, hut or portal opens
// its dialog when the sites' events run, and the selection before it comes back afterwards.
void open_own_site(MapCursorInfo& info) {
    StaticMapObj* site = info.site;
    if (site == nullptr || !owned_by_current_player(site))
        return;
    const bool produce = qvx::GamePlaySettings::instance.events.produce;
    if (auto* city = dynamic_cast<City*>(site)) {
        const Player* owner = PlayerUtil::getPlayerById(city->owner);
        if ((owner != nullptr && owner->isDark()) || city->isDarkCastle())
            return;
        push_army_selection(city->getArmy());
        if (produce) {
            if (game::application != nullptr)
                game::application->redrawSkin();
            launch_city_edit_dialog(city);
            pop_army_selection();
            clear_info_panel();
        }
        return;
    }
    auto* hut = dynamic_cast<Hut*>(site);
    auto* portal = dynamic_cast<Portal*>(site);
    if (hut != nullptr || portal != nullptr) {
        push_army_selection(site->getArmy());
        if (produce) {
            if (hut != nullptr)
                launch_edit_hut_dialog(*hut);
            else
                launch_edit_portal_dialog(*portal);
            pop_army_selection();
            clear_info_panel();
        }
        return;
    }
    // A village, temple, tower, lair, mine or mill: its garrison stays selected.
    if (dynamic_cast<Village*>(site) != nullptr || dynamic_cast<Temple*>(site) != nullptr ||
        dynamic_cast<Tower*>(site) != nullptr || dynamic_cast<Lair*>(site) != nullptr ||
        dynamic_cast<Mine*>(site) != nullptr || dynamic_cast<Mill*>(site) != nullptr)
        push_army_selection(site->getArmy());
}

}  // namespace

void play_on_left_press(void*) {
    MapCursorInfo info;
    if (prepare_press(info))
        handle_left_press(info);
}

void play_on_right_press(void*) {
    MapCursorInfo info;
    if (prepare_press(info))
        handle_right_press(info);
}

void play_on_left_held(void*) {
    MapCursorInfo info;
    if (prepare_press(info))
        center_view_on_minimap_click(info);
}

bool handle_left_press(MapCursorInfo& info) {
    if (is_top_layer_busy())
        return true;
    // The panel falls back to the selected army unless this click shows something else.
    clear_info_panel();
    if (handle_spell_target_click(info))
        return true;
    if (handle_map_left_click(info))
        return true;
    handle_stack_left_click(info);
    return false;
}

bool handle_spell_target_click(MapCursorInfo& info) {
    if (info.cell == nullptr)
        return false;
    const qvx::GlobalMagicHandler handler =
        qvx::spell_force().processEvents(qvx::GlobalMagicHandler(info.cell->getPosition()));
    if (!handler.done)
        return false;
    if (selected_army != nullptr) {
        move_mode = false;
        path_planned = false;
        selected_army->clearPath();
        forget_site_plan();
    }
    return true;
}

bool handle_map_left_click(MapCursorInfo& info) {
    if (!is_in_map_area(info.mouse.x, info.mouse.y) || move_mode || info.cursorId > eCursorAdvisor)
        return false;
    // Off the loaded map nothing is there to click.
    if (info.cell == nullptr)
        return false;
    switch (info.cursorId) {
    case eCursorDefault:
        if (info.selected != nullptr && (!info.own || !info.selected->commandable)) {
            show_user_message(kMessageCantCommandArmy);
            return true;
        }
        break;
    case eCursorMove:
    case eCursorAttack:
    case eCursorAdvisor: {
        if (info.selected == nullptr)
            return true;
        if (info.cityLeap) {
            execute_map_order(info);
            return true;
        }
        const City* here = info.selectedCell ? dynamic_cast<const City*>(info.selectedCell->getStaticObject()) : nullptr;
        if (here != nullptr && here == info.site)
            return false;
        if (info.siteInReach || info.adjacent) {
            execute_map_order(info);
            return true;
        }
        plan_or_walk(info);
        return true;
    }
    case eCursorArmy:
        select_map_object(info.army);
        return true;
    default:
        break;
    }
    // The city cursor, and the default one that got here.
    if (info.unexplored)
        return false;
    if (info.site != nullptr && info.site->isVisibleIn(info.cell))
        show_site_info(info.site);
    else
        show_cell_info(info.cell);
    open_own_site(info);
    return true;
}

bool handle_stack_left_click(MapCursorInfo& info) {
    Army* army = selected_army;
    if (!is_in_stack_area(info.mouse.x, info.mouse.y) || !owned_by_current_player(army))
        return false;
    const int slot = stack_slot_at(info.mouse.x, info.mouse.y);
    if (slot < 0 || slot >= Army::kMaxUnits || army->unitSlots[slot] == -1)
        return false;
    const int unitId = army->unitSlots[slot];
    const std::int64_t now = alw::clock_ms();
    const bool doubleClick =
        unitId == last_stack_click_unit &&
        now < last_stack_click_time + static_cast<std::int64_t>(double_click_interval * 1000.0f);
    if (doubleClick) {
        const Unit* unit = army->getUnit(slot);
        if (unit != nullptr) {
            if (ctrl_held) {
                army->selectUnitsOfType(unit->type);
            } else if (shift_held) {
                army->unselectAll();
                army->selectUnitsOfType(unit->type);
            }
        }
    } else {
        if (army->selected[slot] == 0)
            army->selected[slot] = 1;
        else if (army->getSelectedUnitCount() > 1)
            army->selected[slot] = 0;
        last_stack_click_time = now;
        last_stack_click_unit = unitId;
    }
    army->replanPath();
    return false;
}

bool handle_right_press(MapCursorInfo& info) {
    if (is_top_layer_busy())
        return true;
    clear_info_panel();
    path_planned = false;
    if (is_in_map_area(info.mouse.x, info.mouse.y) && info.army != nullptr && owned_by_current_player(info.army)) {
        if (info.army != selected_army)
            select_map_object(info.army);
        if (selected_army == info.army && info.army->commandable)
            show_army_menu(zul::Point(map_col_to_screen_x(info.army->x + 1), map_row_to_screen_y(info.army->y)));
        return true;
    }
    Army* army = selected_army;
    if (is_in_stack_area(info.mouse.x, info.mouse.y)) {
        if (!owned_by_current_player(army) || army->getUnitCount() <= 1)
            return false;
        Unit* unit = army->getUnit(stack_slot_at(info.mouse.x, info.mouse.y));
        if (unit == nullptr)
            return false;
        const std::vector<Unit*> chosen = army->getSelectedUnits();
        if (std::find(chosen.begin(), chosen.end(), unit) != chosen.end()) {
            std::vector<Unit*> others;
            for (Unit* other : army->getUnits())
                if (other != unit)
                    others.push_back(other);
            army->selectUnits(others);
        } else {
            army->selectUnits({unit});
        }
        return false;
    }
    pop_army_selection();
    return false;
}

void execute_map_order(MapCursorInfo& info) {
    if (selected_army == nullptr)
        return;
    // A click on any cell of a castle, its corner towers too, goes in by its middle, where a step
    // through its gate leads.
    zul::Point target(info.column, info.row);
    if (StaticMapObj* site = gated_site(info.site); site != nullptr && selected_army->getMapPosObject() != site)
        site_entry(*site, target);
    if (move_army(selected_army, target.x, target.y))
        play_army_step_sound(true);
    move_mode = false;
    path_planned = false;
    forget_site_plan();
    if (selected_army != nullptr)
        selected_army->clearPath();
    if (selected_army != nullptr && !selected_army->isInUse())
        clear_selection();
}

void step_army_walk(MapCursorInfo& info) {
    if (is_top_layer_busy() || !move_mode || !owned_by_current_player(selected_army))
        return;
    const std::int64_t now = alw::clock_ms();
    if (last_army_step_time + static_cast<std::int64_t>(read_army_speed() * 1000.0f) > now)
        return;
    last_army_step_time = now;
    bool stepped = false;
    if (!selected_army->path.empty()) {
        play_army_step_sound(false);
        const zul::Point next = selected_army->path.front();
        stepped = move_army(selected_army, next.x, next.y);
    } else if (StaticMapObj* site = planned_site(selected_army)) {
        stepped = step_into_site(selected_army, *site);
    }
    info.selected = selected_army;
    if (selected_army_in_use()) {
        // Beside a castle's gate the walk has one step left, into the castle.
        const bool empty = selected_army->path.empty() && planned_site(selected_army) == nullptr;
        if (empty)
            path_planned = false;
        if (empty || !stepped)
            move_mode = false;
        if (!move_mode && !path_planned)
            stop_army_walk();
    } else if (selected_army != nullptr) {
        clear_selection();
    }
}

bool planned_step_in(const Army* army, zul::Point& gate, zul::Point& entry) {
    const StaticMapObj* site = planned_site(army);
    if (site == nullptr || !site_entry(*site, entry))
        return false;
    gate = site_plan.gate;
    return true;
}

void stop_army_walk() {
    move_mode = false;
    path_planned = false;
    forget_site_plan();
    if (selected_army != nullptr)
        selected_army->clearPath();
}
