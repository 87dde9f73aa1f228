// Sites that armies build, break or stumble upon in the field: bridges, abatis, traps, food
// dumps and the dwarven guards' lairs.
#include <algorithm>
#include <vector>

#include "abilities/skill_logic.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// The bridges' codes, whole and broken, in pairs.
constexpr int kBridgeCodes[][2] = {{68, 158}, {69, 159}, {70, 160}, {71, 161}, {76, 162}, {77, 163}};

}  // namespace

// --- Bridge ----------------------------------------------------------------------------------

int broken_bridge_code(int code) {
    // Maps a whole bridge code to its broken partner. A code not in the table comes back
    // unchanged.
    for (const auto& pair : kBridgeCodes)
        if (pair[0] == code)
            return pair[1];
    return code;
}

// The reverse lookup: broken codes map back to whole, and whole or unknown codes pass through
// unchanged.
int intact_bridge_code(int code) {
    for (const auto& pair : kBridgeCodes)
        if (pair[1] == code)
            return pair[0];
    return code;
}

bool is_bridge_tile(int code) {
    for (const auto& pair : kBridgeCodes)
        if (pair[0] == code || pair[1] == code)
            return true;
    return false;
}

int Bridge::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    capturable = false;
    canBeRazed = true;
    useTerrainMoveCost = false;
    intactCode = 0;
    return 0;
}

void Bridge::onConstruction() {
    StaticMapObj::onConstruction();
    // Because intact_bridge_code turns broken codes into whole ones and leaves whole ones alone,
    // intactCode is right whichever state the tile was in.
    intactCode = intact_bridge_code(getTileCode());
    useTerrainMoveCost = false;
}

void Bridge::getHitPointsPerLevel(int& builder, int& demolisher) const {
    builder = 1;
    demolisher = 3;
}

void Bridge::raze() {
    StaticMapObj::raze();
    // A razed bridge shows its broken tile and moves at terrain cost. rebuild restores both from
    // intactCode.
    setTileCode(broken_bridge_code(intactCode));
    useTerrainMoveCost = true;
}

void Bridge::rebuild() {
    StaticMapObj::rebuild();
    setTileCode(intactCode);
    useTerrainMoveCost = false;
}

Bridge* Bridge::create_from_map(int x, int y) {
    Bridge* bridge = createItemAt(x, y, current_player);
    const MapPos* cell = get_map_pos(x, y);
    // An overlay that maps to a different whole code is a broken bridge, so a bridge placed from
    // the map starts razed.
    if (bridge != nullptr && cell != nullptr && intact_bridge_code(cell->overlay_code) != cell->overlay_code)
        bridge->raze();
    return bridge;
}

// --- Abatis ----------------------------------------------------------------------------------

int Abatis::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 2;
    discoverable = true;
    canBeRazed = true;
    capturable = false;
    previousObjectCode = 0;
    return 0;
}

void Abatis::onDestruction() {
    StaticMapObj::onDestruction();
    // Restores the road overlay saved at creation, or 0 when the cell had no road.
    setTileCode(previousObjectCode);
}

bool Abatis::isVacant() const { return Army::getItemAt(x, y) == nullptr; }

void Abatis::getHitPointsPerLevel(int& builder, int& demolisher) const {
    const MapPos* cell = getMapPos();
    // A missing cell counts as not plains. On plains the abatis builds slowly and falls fast, and
    // elsewhere the reverse.
    const bool plains = cell != nullptr && cell->isPlains();
    builder = plains ? 1 : 3;
    demolisher = plains ? 3 : 1;
}

// Razing removes the abatis entirely rather than leaving a broken state.
void Abatis::raze() { destroy(); }

bool Abatis::askBeforeEnter(const UnitList& units) {
    // While still being built the site can be entered. Once finished, any army stepping in razes
    // it and is refused entry, and an empty list is simply refused.
    if (state == eUnderConstruction)
        return true;
    if (units.empty())
        return false;
    if (Army* army = units.front()->getArmy())
        razeWithArmy(army);
    return false;
}

void Abatis::onDiscovered(const UnitList&) { qvx::Msg::post("Abatis discovered!"); }

Abatis* Abatis::create_from_tile(const MapPos* cell) {
    if (cell == nullptr)
        return nullptr;
    // Read before the abatis covers the cell with its own picture.
    const int previous = cell->hasRoad() ? cell->overlay_code : 0;
    Abatis* abatis = createItemAtPoint(cell->getPosition(), current_player);
    if (abatis != nullptr) {
        abatis->previousObjectCode = previous;
        // The owner's discovery flag is set only when the owner index lies inside discoveredBy.
        if (abatis->owner >= 0 && abatis->owner < static_cast<int>(abatis->discoveredBy.size()))
            abatis->discoveredBy[abatis->owner] = true;
    }
    return abatis;
}

Abatis* Abatis::build(const MapPos* cell) {
    Abatis* abatis = create_from_tile(cell);
    if (abatis == nullptr)
        return nullptr;
    abatis->state = eUnderConstruction;
    // A new abatis starts under construction at full damage, so its hit points must be built up
    // from nothing.
    abatis->damage(abatis->getMaxHitPoints());
    return abatis;
}

// --- Trap ------------------------------------------------------------------------------------

int Trap::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 3;
    kindValue = 10;
    coversArmies = false;
    capturable = false;
    trapValue = 0;
    trapState = 0;
    return 0;
}

bool Trap::onCapture(const UnitList& units) {
    // When every unit is allied the trap is taken normally. An empty list skips this and, having
    // no walkers, returns false below.
    if (!units.empty() &&
        std::all_of(units.begin(), units.end(), [this](Unit* unit) { return isAlliedWith(UnitList{unit}); }))
        return StaticMapObj::onCapture(units);
    UnitList walkers;
    for (Unit* unit : units)
        if (!unit->skills.has(eFlightSkill) && !unit->skills.has(eSneakSkill))
            walkers.push_back(unit);
    // Flying or sneaking units pass over it. With no walkers the trap stays and nothing happens.
    if (walkers.empty())
        return false;

    // Disarmed or sprung, the trap is gone.
    const zul::Point cell = getPosition();
    // The trap leaves the list before any disarming attempt, so it is gone whether it is disarmed
    // or sprung.
    removeFromList();
    for (Unit* unit : units) {
        if (!unit->skills.has(eDisarmTrapSkill))
            continue;
        ZUL_LOG_INFO("Trap::onCapture") << "trying to disarm...";
        // A result code of 0 counts as a successful disarm. The first unit that succeeds ends the
        // encounter, and this is the only path returning true.
        if (use_skill_at_site(eDisarmTrapSkill, unit, unit->getArmy(), cell).code == 0) {
            qvx::Msg::post("Trap disarmed!");
            return true;
        }
    }

    post_map_pos_grid_sprite(kBloodSprite, zul::Point(5, 1), cell, false, 5);
    qvx::Msg::post("Trap!!! Aaaaaarrghhhhrhh....");
    std::vector<int> ids;
    for (const Unit* unit : walkers)
        if (unit->id != -1)
            ids.push_back(unit->id);
    Army* army = walkers.front()->getArmy();
    // With fewer than two walkers that have ids, the whole army of the first walker dies, cleared
    // from the selection first. Otherwise one of them is picked at random, e.g. ids {4,7,9} with
    // rand15()%3 equal to 1 kills unit 7.
    if (ids.size() < 2) {
        if (army != nullptr && army->isInUse()) {
            if (selected_army == army)
                selected_army = nullptr;
            del_army(army->id, true);
        }
    } else {
        real_del_unit(ids[zul::rand15() % ids.size()]);
        if (army != nullptr && army->isInUse())
            army->updateMapPicture();
    }
    return false;
}

// --- Dump ------------------------------------------------------------------------------------

int Dump::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    range = 0;
    detect = 0;
    stealth = 2;
    coversArmies = false;
    dumpValue = -1;
    // A dump starts full of food and with 20 arrows.
    food = kFoodLimit;
    arrows = 20;
    return 0;
}

bool Dump::getContentName(std::string& name) {
    name = "food";
    return true;
}

int Dump::addFood(int amount) {
    const int before = food;
    // The result is the actual change after clamping, so it can be smaller than asked or negative.
    // Example: food two below the limit plus 5 returns 2.
    food = std::clamp(food + amount, 0, kFoodLimit);
    return food - before;
}

void Dump::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow("Arrows", arrows);
    table.addNumberRow("Food", food);
}

void Dump::evolve() {
    StaticMapObj::evolve();
    // An emptied dump leaves the map at the next evolve.
    if (food < 1)
        removeFromList();
}

void Dump::raze() {
    StaticMapObj::raze();
    removeFromList();
}

void Dump::onEnter(const UnitList& units) {
    StaticMapObj::onEnter(units);
    int given = 0;
    for (Unit* unit : units) {
        if (arrows < 1)
            break;
        // Only units whose weapon has type 1 draw arrows, each filled up to its maximum in list
        // order until the stock runs out. Example: 20 arrows with needs of 15 and 10 give 15, then
        // 5.
        if (!unit->weaponHasType(1))
            continue;
        const int need = unit->maxArrows - unit->arrows;
        if (need > 0) {
            const int share = std::min(need, static_cast<int>(arrows));
            unit->arrows += share;
            arrows -= share;
            given += share;
        }
    }
    // distribute_food_to_units works on a copy of the stock passed by reference. The difference
    // from the old stock is what the units took.
    int store = food;
    distribute_food_to_units(units, store);
    const int taken = food - store;
    food = store;
    // The dump is removed once its food reaches zero, even if arrows remain.
    if (food == 0)
        removeFromList();
    qvx::Msg::post(std::to_string(taken) + " food taken! " + std::to_string(given) + " arrows taken!");
}

bool Dump::onCapture(const UnitList& units) {
    const bool taken = StaticMapObj::onCapture(units);
    if (taken)
        qvx::Msg::post("Commander! Enemy dump found and captured!");
    return taken;
}

// --- Dwarven lair ----------------------------------------------------------------------------

std::string lairOrdersWord(int orders) {
    switch (orders) {
    case eLairIdle:
        return "idle";
    case eLairForage:
        return "forage";
    case eLairTraps:
        return "traps";
    case eLairTrapsAndForage:
        return "traps / forage";
    default:
        return "unknown";
    }
}

int Lair::reset() {
    StaticMapObj::reset();
    stealth = 3;
    noDeployOnSite = true;
    coversArmies = false;
    emptyTurns = 0;
    orders = eLairIdle;
    return 0;
}

void Lair::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addTextRow("action", lairOrdersWord(orders));
}

void Lair::growResources() {
    Army* guard = getArmy();
    if (guard == nullptr) {
        // Without a guard, turns are counted, and the lair is deleted on the turn the count
        // reaches kEmptyTurnsLimit.
        if (++emptyTurns == kEmptyTurnsLimit)
            delItemAt(x, y);
        return;
    }
    // eLairTrapsAndForage sets both flags. eLairIdle, or any other value, sets neither and does
    // nothing.
    const bool forage = orders == eLairForage || orders == eLairTrapsAndForage;
    const bool traps = orders == eLairTraps || orders == eLairTrapsAndForage;
    if (!forage && !traps)
        return;
    const zul::Point cell = getPosition();
    // Each guard unit uses each ordered skill it has once at the lair's cell.
    for (Unit* unit : guard->getUnits()) {
        if (forage && unit->skills.has(eForagerSkill))
            use_skill_at_site(eForagerSkill, unit, guard, cell, 1);
        if (traps && unit->skills.has(eMakeTrapSkill))
            use_skill_at_site(eMakeTrapSkill, unit, guard, cell, 1);
    }
}

void Lair::onUnitsLeave(const UnitList&) {
    // The first unit of the lair's army loses the find-food skill, and the site falls back to its
    // empty tile and no sensing. The orders are left as they were.
    if (Army* guard = getArmy())
        if (Unit* first = guard->getUnit(0))
            first->removeSkill(eFindFoodSkill);
    setTileCode(kEmptyTileCode);
    range = 0;
    detect = 0;
    kindValue = 0;
}

bool Lair::askBeforeEnter(const UnitList& units) {
    // Units of another owner, or an empty list, are let through. The owner's own units face the
    // checks below.
    if (units.empty() || units.front()->owner != owner)
        return true;
    if (getArmy() != nullptr) {
        qvx::display().showUserMessage(eMsg_LairNotEmptyCantEnter_Warning);
        return false;
    }
    // Only a lone unit of the grim guard kind may move in. Anyone else is warned and offered the
    // choice of destroying the lair.
    if (units.size() == 1 && units.front()->type == unit_kinds::kGrimGuard)
        return true;
    qvx::display().showUserMessage(eMsg_OnlyDwarvenGuardCanResideInLair_Warning);
    if (launch_small_yes_no_dialog("Destroy lair?"))
        destroy();
    return false;
}

void Lair::onEnter(const UnitList& units) {
    StaticMapObj::onEnter(units);
    // Entries of more than one unit only get the base handling and leave the lair unset.
    if (units.size() != 1)
        return;
    Unit* guard = units.front();
    // Undoes onUnitsLeave: the held tile, sensing range 5 and detect 4, a fresh empty-turn count
    // and the guard's army as occupant.
    setTileCode(kHeldTileCode);
    range = 5;
    detect = 4;
    emptyTurns = 0;
    kindValue = 5;
    setArmy(guard->getArmy());
    guard->addSkill(eFindFoodSkill, 1, true, "");
    // Agreeing to a food dump gives forage, and then optionally traps as well. Declining asks only
    // about traps, giving traps or idle.
    if (launch_small_yes_no_dialog("Prepare food dump?")) {
        orders = eLairForage;
        if (launch_small_yes_no_dialog("Make traps?"))
            orders = eLairTrapsAndForage;
    } else {
        orders = launch_large_yes_no_dialog("Make traps?") ? eLairTraps : eLairIdle;
    }
}

bool Lair::onCapture(const UnitList& units) {
    // Capture always destroys the lair and reports success, whatever the base call returned.
    StaticMapObj::onCapture(units);
    removeFromList();
    qvx::Msg::post("Attention, commander! Dwarven lair found and destroyed!");
    return true;
}
