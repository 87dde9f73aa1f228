// The army's step rules: entry tests, paying a step, rest, sight and concealment.
#include <algorithm>

#include "army/army.h"
#include "army/movement.h"
#include "army/unit.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/visibility.h"

namespace {

const qvx::SkillSet& no_skills() {
    static const qvx::SkillSet empty;
    return empty;
}

bool in_group(const Unit* unit, const std::vector<Unit*>& group) {
    return unit != nullptr && std::find(group.begin(), group.end(), unit) != group.end();
}

// A rider whose mount has the flight skill while the mount stays out of the group.
bool rider_left_by_flying_mount(const Unit& unit, const std::vector<Unit*>& group) {
    if (!unit.isRider())
        return false;
    const Unit* mount = unit.getMountPartner();
    return mount != nullptr && mount->skills.has(eFlightSkill) && !in_group(mount, group);
}

MoveCost walking_pair(const Unit& unit, const MapPos& cell, bool withSkills) {
    return cell.getMovementCost(withSkills ? unit.skills : no_skills());
}

bool can_pay(const Unit& unit, const MoveCost& pair) {
    if (pair.isClosed() || unit.moves < pair.mp)
        return false;
    return unit.isTireless() || unit.energy >= pair.ep;
}

bool has_ship(const Army& army) {
    return army.transport != nullptr && army.transport->kind == 1;
}

}  // namespace

bool can_fly_in_group(const Unit& unit, const std::vector<Unit*>& group) {
    if (rider_left_by_flying_mount(unit, group))
        return false;
    return unit.canFly();
}

MoveCost step_pair_in_group(const Unit& unit, const std::vector<Unit*>& group, const MapPos& cell, bool withSkills) {
    if (can_fly_in_group(unit, group))
        return cell.getFlyingCost();
    return walking_pair(unit, cell, withSkills);
}

bool units_include_non_flier(const std::vector<Unit*>& units, const std::vector<Unit*>& group) {
    return std::any_of(units.begin(), units.end(),
                       [&group](const Unit* unit) { return !can_fly_in_group(*unit, group); });
}

qvx::SkillSet collect_skill_union(const std::vector<Unit*>& units, int category) {
    qvx::SkillSet result;
    for (const Unit* unit : units)
        for (const qvx::SkillState& state : unit->skills.states) {
            const qvx::Skill* record = find_skill(state.skillId);
            if (record != nullptr && record->category == category && !result.has(state.skillId))
                result.add(nullptr, state.skillId, 1, false, "");
        }
    return result;
}

qvx::SkillSet collect_common_skills(const std::vector<Unit*>& units, int category) {
    qvx::SkillSet result;
    if (units.empty())
        return result;
    const qvx::SkillSet any = collect_skill_union(units, category);
    for (const qvx::SkillState& state : any.states) {
        const int id = state.skillId;
        if (std::all_of(units.begin(), units.end(),
                        [id](const Unit* unit) { return unit->skills.has(id); }))
            result.add(nullptr, id, 1, false, "");
    }
    return result;
}

void units_pay_step_costs(const std::vector<Unit*>& units, const MapPos* cell, int noSkills) {
    if (cell == nullptr)
        return;
    for (Unit* unit : units) {
        MoveCost pair;
        if (unit->canFly())
            pair = cell->getFlyingCost();
        else if (unit->getArmy() != nullptr && has_ship(*unit->getArmy()))
            pair = cell->getSwimmingCost();
        else
            pair = walking_pair(*unit, *cell, noSkills == 0);
        unit->moves = std::max(unit->moves - pair.mp, 0);
        if (!unit->isTireless())
            unit->energy -= pair.ep;
    }
}

void units_spend_moves_and_energy(const std::vector<Unit*>& units, int moves, int energy) {
    for (Unit* unit : units) {
        unit->moves = std::max(unit->moves - moves, 0);
        if (!unit->isTireless())
            unit->energy = std::max(unit->energy - energy, 0);
    }
}

bool units_can_act(std::vector<Unit*> units, int moves, int energy) {
    return std::all_of(units.begin(), units.end(), [moves, energy](const Unit* unit) {
        return unit->moves >= moves && (unit->isTireless() || unit->energy >= energy);
    });
}

bool Army::canEnter(const MapPos* cell, bool selectedOnly) const {
    if (cell == nullptr)
        return false;
    if (transport != nullptr) {
        if (transport->kind != 1)
            return true;
        const std::vector<Unit*> units = getUnits();
        return !units.empty() && can_pay(*units.front(), cell->getSwimmingCost());
    }
    const std::vector<Unit*> group = selectedOnly ? getSelectedUnits() : getUnits();
    const bool withSkills = kind == kOrdinary;
    const MapPos* here = getMapPos();
    for (const Unit* unit : group) {
        // A flying mount leaving its rider behind: the rider must be able to stand here.
        if (can_fly_in_group(*unit, group) && unit->isMount() && unit->skills.has(eFlightSkill)) {
            const Unit* rider = unit->getMountPartner();
            if (rider != nullptr && !in_group(rider, group) &&
                (here == nullptr || walking_pair(*rider, *here, true).isClosed()))
                return false;
        }
        if (!can_pay(*unit, step_pair_in_group(*unit, group, *cell, withSkills)))
            return false;
    }
    return true;
}

bool Army::isPassable(const MapPos* cell, bool selectedOnly) const {
    if (cell == nullptr)
        return false;
    if (transport != nullptr)
        return transport->kind != 1 || cell->isWaterTile();
    const std::vector<Unit*> group = selectedOnly ? getSelectedUnits() : getUnits();
    const bool withSkills = kind == kOrdinary;
    return std::none_of(group.begin(), group.end(), [&](const Unit* unit) {
        return step_pair_in_group(*unit, group, *cell, withSkills).isClosed();
    });
}

bool Army::isFullyRested() const {
    const int fullMoves = kind == kOrdinary ? -1 : 12;
    for (const Unit* unit : getUnits()) {
        if (unit->energy < unit->maxEnergy)
            return false;
        if (unit->moves < (fullMoves < 0 ? unit->maxMoves : fullMoves))
            return false;
    }
    return true;
}

bool Army::hasMovedUnits() const {
    const std::vector<Unit*> units = getUnits();
    return std::any_of(units.begin(), units.end(),
                       [](const Unit* unit) { return unit->moves != unit->maxMoves; });
}

void Army::updateVisibility() { mark_army_seen(*this); }

int Army::getStealth() const { return getStealthAt(getMapPos()); }

int Army::getStealthAgainst(const Player* viewer) const { return getStealthAt(getMapPos(), viewer); }

bool Army::isSeenBy(const Player* viewer, int level) const {
    // Without a site on the army's cell (an ambush is one too) its stealth is the terrain's, 0
    // or 1: a level of 2 or more shows it and a cell never seen hides it, whatever its units.
    // The minimap asks this of every army each frame.
    const MapPos* own = getMapPos();
    if ((own == nullptr || own->getStaticObject() == nullptr) && (level >= 2 || level <= 0))
        return level > 0;
    return MapObj::isSeenBy(viewer, level);
}

int Army::getStealthAt(const MapPos* cell) const { return getStealthAt(cell, current_player); }

int Army::getStealthAt(const MapPos* cell, const Player* viewer) const {
    if (kind != kOrdinary || cell == nullptr)
        return 0;
    // An ambush decides alone: the units are not read then. It is made only on a cell without
    // a site and links itself there, so the cell names it: no walk of the ambush pool, which
    // the map would pay for each army it draws.
    if (const auto* ambush = dynamic_cast<const Ambush*>(cell->getStaticObject()))
        return ambush->getStealthAgainst(viewer);
    // The lowest concealment of the units (0 or 1): the first unit the terrain leaves in
    // sight settles it. The slots are read in place, as the map draws this for many armies a
    // frame.
    int level = 0;
    if (const Terrain* terrain = cell->getTerrain()) {
        bool first = true;
        for (int i = 0; i < kMaxUnits && (first || level > 0); ++i)
            if (const Unit* unit = getUnit(i)) {
                const int concealment = terrain->getConcealment(*unit);
                level = first ? concealment : std::min(level, concealment);
                first = false;
            }
    }
    if (const StaticMapObj* site = get_static_obj_on(cell)) {
        const int s = site->getStealthAgainst(viewer);
        if (s < level && site->coversArmies)
            return s;
        const Army* own = site->getArmy();
        if (own != nullptr && own->id == id)
            return s;
    }
    return level;
}
