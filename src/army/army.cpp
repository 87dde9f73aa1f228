/*
 * Keeps an army's units as unit pool ids in 20 slots with a parallel selected flag per slot, and
 * keeps the army's registration on its map cell in step with its position. Every unit lookup goes
 * through getUnit, which resolves the slot's id in the unit pool. A slot whose unit is no longer
 * in use therefore reads as empty until pack or setUnits rewrites the slots. addUnits, removeUnits
 * and pack keep the units packed from slot 0. The play screen's selected army and a one-level
 * remembered selection live here too, and world resets set both pointers to null.
 */
#include "army/army.h"

#include <algorithm>

#include "app/common/army_services.h"
#include "app/common/selection.h"
#include "army/unit.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"

Army* selected_army = nullptr;
Army* saved_selected_army = nullptr;

namespace {
// Pointers into the army pool: cleared before the pools are emptied.
const qvx::GameStateReset selected_army_reset(qvx::GameStage::kWorld, "selected_army",
                                              [] { selected_army = nullptr; },
                                              qvx::keep_aside(selected_army));
const qvx::GameStateReset saved_selected_army_reset(qvx::GameStage::kWorld, "saved_selected_army",
                                                    [] { saved_selected_army = nullptr; },
                                                    qvx::keep_aside(saved_selected_army));
}  // namespace

void reset_army_selection() {
    selected_army = nullptr;
    saved_selected_army = nullptr;
}

// Only one level is remembered: a second push before a pop overwrites the army saved by the first.
void push_army_selection(Army* army) {
    saved_selected_army = selected_army;
    if (army != nullptr)
        select_map_object(army);
    else
        clear_selection();
}

void pop_army_selection() {
    if (saved_selected_army == nullptr) {
        clear_selection();
        return;
    }
    select_map_object(saved_selected_army);
    // Forgotten after use, so a second pop clears the selection instead of selecting the same army
    // again.
    saved_selected_army = nullptr;
}

// All fields start from reset. Its -1 return value is ignored here.
Army::Army() { Army::reset(); }

Army::~Army() {
    // Emptying the pool ends the army without onDestruction: its cell must not keep it.
    if (MapPos* cell = getMapPos())
        cell->removeArmy(this);
}

int Army::reset() {
    resetListObj();
    is_static = false;
    size = 1;
    stealth = 0;
    kind = kOrdinary;
    // Slots to -1 (empty) and all flags clear, so a reused pool entry starts with no units.
    unitSlots.fill(-1);
    selected.fill(0);
    food = 0;
    commandable = true;
    screenValue = 0;
    savedScreenValue = -1;
    done = false;
    openMoveDialog = false;
    carrier = -1;
    aboard = false;
    disembarking = false;
    transport.reset();
    path.clear();
    // shrink_to_fit also frees the capacity left by a long path on a reset army.
    path.shrink_to_fit();
    return -1;
}

void Army::onDestruction() {
    if (MapPos* cell = getMapPos())
        cell->removeArmy(this);
}

void Army::setPosition(const zul::Point& position) {
    // getMapPos reads x and y, so the old cell must be left before they change; otherwise the army
    // would stay registered there.
    if (MapPos* cell = getMapPos())
        cell->removeArmy(this);
    x = position.x;
    y = position.y;
    if (MapPos* cell = getMapPos())
        cell->setArmy(this);
}

bool Army::coversCell(int cx, int cy) const {
    // Example: an army at (3, 4) that is the garrison of the site there is not found at (3, 4),
    // and neither is one aboard a transport.
    if (x != cx || y != cy || aboard)
        return false;
    return !isGarrisonHere();
}

// --- Units -------------------------------------------------------------------------------

Unit* Army::getUnit(int i) const {
    // Out-of-range indices give null, like empty slots, so callers can loop over 0..kMaxUnits-1
    // without checks.
    if (i < 0 || i >= kMaxUnits)
        return nullptr;
    return Unit::getItem(unitSlots[i]);
}

std::vector<Unit*> Army::getUnits() const {
    std::vector<Unit*> units;
    for (int i = 0; i < kMaxUnits; ++i)
        if (Unit* unit = getUnit(i))
            units.push_back(unit);
    return units;
}

int Army::getUnitCount() const { return static_cast<int>(getUnits().size()); }

void Army::linkUnits() {
    for (Unit* unit : getUnits())
        unit->army = this;
}

void Army::setUnits(const std::vector<Unit*>& units) {
    unitSlots.fill(-1);
    // Units beyond 20 are dropped. Example: 22 units fill slots 0..19. The flags stay by slot, not
    // by unit.
    const int count = std::min<int>(static_cast<int>(units.size()), kMaxUnits);
    for (int i = 0; i < count; ++i)
        unitSlots[i] = units[i]->id;
    linkUnits();
}

bool Army::addUnits(std::vector<Unit*> units) {
    const int count = getUnitCount();
    // Example: 18 units plus 3 new gives 3 > 2, so the call returns false with nothing changed.
    // Appending at slot count relies on the slots being packed.
    if (static_cast<int>(units.size()) > kMaxUnits - count)
        return false;
    int slot = count;
    for (Unit* unit : units)
        unitSlots[slot++] = unit->id;
    selectUnitList(units);
    linkUnits();
    return true;
}

int Army::positionOf(const Unit* unit) const {
    if (unit == nullptr)
        return -1;
    for (int i = 0; i < kMaxUnits; ++i)
        if (unitSlots[i] == unit->id && getUnit(i) == unit)
            return i;
    return -1;
}

void Army::removeUnits(std::vector<Unit*> units) {
    for (Unit* unit : units) {
        const int k = positionOf(unit);
        if (k < 0)
            continue;
        unitSlots[k] = -1;
        selected[k] = 0;
    }
    // pack sets the flag of every remaining unit. Example: with five units, removing the one in
    // slot 2 leaves four units in slots 0..3, all selected.
    pack();
}

void Army::removeUnit(Unit* unit) { removeUnits({unit}); }

void Army::pack() {
    // A snapshot of the live units is taken before the slots are cleared, so their order survives
    // the rewrite.
    const std::vector<Unit*> units = getUnits();
    unitSlots.fill(-1);
    for (std::size_t i = 0; i < units.size(); ++i) {
        unitSlots[i] = units[i]->id;
        selected[i] = 1;
    }
}

void Army::breakForeignMountRelations() {
    const std::vector<Unit*> units = getUnits();
    for (Unit* unit : units) {
        const qvx::MountRelation* relation = unit->getMountRelation();
        if (relation == nullptr)
            continue;
        Unit* partner = unit->getMountPartner();
        // The partner is looked for among the snapshot of live units. A relation whose partner is
        // elsewhere or gone is deleted by its id.
        if (std::find(units.begin(), units.end(), partner) == units.end())
            qvx::MountRelation::delItem(relation->id);
    }
}

bool has_unit_of_race(const std::vector<Unit*>& units, int race) {
    return std::any_of(units.begin(), units.end(),
                       [race](const Unit* unit) { return unit->isInUse() && unit->race == race; });
}

bool Army::hasUnitOfRace(int race) const { return has_unit_of_race(getUnits(), race); }

// --- Selection ---------------------------------------------------------------------------

void Army::unselectAll() { selected.fill(0); }

void Army::selectAll() {
    selected.fill(0);
    // This covers slots 0..count-1, which are the units only while the slots are packed.
    const int count = getUnitCount();
    for (int i = 0; i < count; ++i)
        selected[i] = 1;
}

void Army::selectUnitList(const std::vector<Unit*>& units) {
    for (const Unit* unit : units) {
        const int k = positionOf(unit);
        if (k >= 0)
            selected[k] = 1;
    }
}

void Army::selectUnits(std::vector<Unit*> units) {
    unselectAll();
    selectUnitList(units);
}

void Army::selectUnitsOfType(int type) {
    for (int i = 0; i < kMaxUnits; ++i) {
        const Unit* unit = getUnit(i);
        if (unit != nullptr && unit->type == type)
            selected[i] = 1;
    }
}

std::vector<int> Army::getSelectedFlags() const { return std::vector<int>(selected.begin(), selected.end()); }

// --- Ownership, site, transport, path ----------------------------------------------------

void Army::setOwner(const Player* player) {
    // A null player changes nothing, neither the army's nor its units' owner.
    if (player == nullptr)
        return;
    owner = player_id_of(*player);
    for (Unit* unit : getUnits())
        unit->owner = owner;
    updateMapPicture();
}

StaticMapObj* Army::getMapPosObject() const {
    const MapPos* cell = getMapPos();
    return cell == nullptr ? nullptr : cell->getStaticObject();
}

bool Army::isGarrisonHere() const {
    const StaticMapObj* site = getMapPosObject();
    if (site == nullptr)
        return false;
    const Army* garrison = site->getArmy();
    // Compared by id instead of by pointer, as the site keeps its own army.
    return garrison != nullptr && garrison->id == id;
}

City* Army::getCityHere() const { return City::getItemAt(x, y); }

zul::Point Army::getPathEnd() const { return path.empty() ? zul::Point(0, 0) : path.back(); }
