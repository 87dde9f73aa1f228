/*
 * Rules for shooting outside a battle. Fixed tables map a terrain kind to a cover kind and then to
 * a BombardmentRecord, and a castle level to a fortification and then to a record; when a lookup
 * fails, a default record is used. A siege engine army pays 3 moves and 3 energy per shot and is
 * judged by the minimums of its selected units; any other shooter needs the giant skill and 10 of
 * each. fire_catapult_shot charges the shooter, picks the target's record and adds the level of a
 * nearby siege master. A site may rescale the shot and pillage; bombard_units then rolls each unit
 * hit.
 */
#include "army/battle/indirect_fire.h"

#include <algorithm>

#include "army/army.h"
#include "army/movement.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/skill_enums.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/terrain.h"
#include "zul/random.h"

namespace {

// These costs are used both to check whether a unit can shoot and to count its shots left, and
// they are charged by fire_catapult_shot.
constexpr int kSiegeShotCost = 3;
constexpr int kGiantShotCost = 10;

BombardmentRecord record(std::int32_t damage, std::int32_t hitChance) {
    BombardmentRecord result;
    result.damage = damage;
    result.hitChance = hitChance;
    // Every record built here carries 30 in each of the four site damage slots.
    result.siteDamage = {30, 30, 30, 30};
    return result;
}

bool in_siege_engine_army(const Unit& unit) {
    return unit.army != nullptr && unit.army->kind == Army::kSiegeEngine;
}

template <class Map, class Key>
const typename Map::mapped_type* find_in(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::vector<Unit*> units_of(const Army* army) {
    // A missing army gives an empty list, so a site with no army around bombards nobody.
    return army != nullptr ? army->getUnits() : std::vector<Unit*>();
}

}  // namespace

// Mountains map to "immune", which has no record, so they fall through to the default record. That
// record has the same values as "open".
const std::map<std::int32_t, std::string> terrain_cover_kinds = {
    {Terrain::kWater, "open"},         {Terrain::kPlains, "open"},
    {Terrain::kForest, "cover"},       {Terrain::kHills, "cover"},
    {Terrain::kMountains, "immune"},   {Terrain::kSwamp, "vulnerable"},
    {Terrain::kShallowWater, "vulnerable"}, {Terrain::kMarsh, "vulnerable"},
};

const std::map<std::string, BombardmentRecord> cover_bombardment_records = {
    {"cover", record(11, 23)},
    {"open", record(12, 25)},
    {"vulnerable", record(13, 30)},
};

const std::map<std::int32_t, std::string> castle_level_names = {
    {1, "wooden"}, {2, "stone"}, {3, "citadel"}};

// The stronger the fortification, the lower both the damage and the hit chance.
const std::map<std::string, BombardmentRecord> castle_bombardment_records = {
    {"wooden", record(10, 20)},
    {"stone", record(7, 18)},
    {"citadel", record(5, 15)},
};

const BombardmentRecord default_bombardment_record = record(12, 25);

bool UnitHasSkillAndPoints::operator()(const Unit* unit) const {
    // Move points are always required; the energy check is waived for a tireless unit.
    return unit->moves >= minimum && (unit->energy >= minimum || unit->isTireless()) &&
           unit->skills.has(skillId);
}

bool can_fire_indirect(const Unit* unit) {
    if (unit == nullptr)
        return false;
    // Here the army's selected minimums are checked, not the shooting unit's own points.
    if (in_siege_engine_army(*unit))
        return unit->army->getMinSelectedMoves() >= kSiegeShotCost &&
               unit->army->getMinSelectedEnergy() >= kSiegeShotCost;
    return UnitHasSkillAndPoints(eGiantSkill, kGiantShotCost)(unit);
}

std::int32_t indirect_shots_left(const Unit* unit) {
    if (!can_fire_indirect(unit))
        return 0;
    // Shots left are the smaller quotient. A minimum energy of 10 and minimum moves of 7 give
    // min(3, 2) = 2; a giant with 35 energy and 50 moves gets min(3, 5) = 3.
    if (in_siege_engine_army(*unit))
        return std::min(unit->army->getMinSelectedEnergy() / kSiegeShotCost,
                        unit->army->getMinSelectedMoves() / kSiegeShotCost);
    return std::min(unit->energy / kGiantShotCost, unit->moves / kGiantShotCost);
}

BombardmentRecord bombardment_record_for_terrain(std::int32_t terrainKind) {
    // If either lookup fails (an unlisted terrain, or immune cover), the default record is used.
    if (const std::string* cover = find_in(terrain_cover_kinds, terrainKind))
        if (const BombardmentRecord* found = find_in(cover_bombardment_records, *cover))
            return *found;
    return default_bombardment_record;
}

BombardmentRecord bombardment_record_for_target(const MapObj* target) {
    // A city whose level is not in the table is judged by its terrain instead.
    if (const City* city = dynamic_cast<const City*>(target))
        if (const std::string* fortification = find_in(castle_level_names, city->level))
            if (const BombardmentRecord* found = find_in(castle_bombardment_records, *fortification))
                return *found;
    // A null target, or a cell or terrain that cannot be found, gives the default record.
    const MapPos* cell = target != nullptr ? target->getMapPos() : nullptr;
    const Terrain* terrain = cell != nullptr ? cell->getTerrain() : nullptr;
    return terrain != nullptr ? bombardment_record_for_terrain(terrain->getKind())
                              : default_bombardment_record;
}

std::vector<Army*> armies_in_circle(int x, int y, const std::function<bool(const Army*)>& accept,
                                    int radius) {
    // Armies are gathered by radius first, then every army the predicate rejects is removed.
    std::vector<Army*> armies = armies_in_radius(x, y, radius);
    armies.erase(std::remove_if(armies.begin(), armies.end(),
                                [&accept](const Army* army) { return !accept(army); }),
                 armies.end());
    return armies;
}

std::pair<int, Unit*> find_adjacent_skill_unit(int x, int y, int skillId) {
    std::pair<int, Unit*> found(0, nullptr);
    // With radius 1, only the current player's armies on the neighbouring cells are kept; with no
    // current player, none of them are.
    std::vector<Army*> armies = armies_in_circle(
        x, y, [](const Army* army) { return current_player != nullptr && current_player->isOwnerOf(army); },
        1);
    if (const MapPos* cell = get_map_pos(x, y))
        if (Army* here = cell->getArmy())
            armies.push_back(here);
    // The last unit found with a positive level wins, not the highest. Levels 3 and then 1 give 1.
    for (const Army* army : armies)
        for (Unit* unit : army->getUnitsWithSkill(skillId)) {
            const int level = unit->skills.getLevel(skillId);
            if (level > 0)
                found = {level, unit};
        }
    return found;
}

std::pair<int, Unit*> find_adjacent_skill66_unit(int x, int y) {
    return find_adjacent_skill_unit(x, y, eSiegeMasterSkill);
}

std::pair<int, Unit*> find_adjacent_skill51_unit(int x, int y) {
    return find_adjacent_skill_unit(x, y, eArcherCommander);
}

void bombard_units(BombardmentRecord record, const std::vector<Unit*>& units,
                   std::int32_t& damageDealt, std::int32_t& unitsKilled) {
    // Open ground with a siege master of level 2 gives 25 + 2 = 27 percent.
    const int chance = record.hitChance + record.bonus;
    for (Unit* unit : units) {
        // A unit gone already (a dark lord's fall took his creatures along) is not hit again.
        if (!unit->isInUse())
            continue;
        // A draw modulo 100 at or above the chance is a miss.
        if (zul::rand15() % 100 >= chance)
            continue;
        // A hit is 0 to 9, plus the bonus, plus the damage. A draw of 7 on open ground with bonus
        // 2 gives 7 + 2 + 12 = 21.
        const int hit = zul::rand15() % 10 + record.bonus + record.damage;
        // Only the hit points the unit had count: a unit with 15 left, hit for 21, adds 15.
        damageDealt += std::min(unit->hitPoints, hit);
        unit->hitPoints -= hit;
        if (unit->hitPoints < 1) {
            real_del_unit(unit->id);
            ++unitsKilled;
        }
    }
}

bool fire_catapult_shot(Unit* shooter, MapObj* target, std::int32_t& damageDealt,
                        std::int32_t& unitsKilled, std::string& report) {
    if (shooter == nullptr)
        return false;
    // The shooter pays before anything else, so a shot that hits nothing is still charged.
    const int cost = in_siege_engine_army(*shooter) ? kSiegeShotCost : kGiantShotCost;
    units_spend_moves_and_energy({shooter}, cost, cost);

    BombardmentRecord shot = bombardment_record_for_target(target);
    Army* shooterArmy = shooter->army;
    if (shooterArmy != nullptr)
        shot.bonus = find_adjacent_skill66_unit(shooterArmy->x, shooterArmy->y).first;

    Army* struck = nullptr;
    std::vector<Unit*> inTheOpen;
    std::vector<Unit*> inside;
    // An army target puts its units in the open. For a site, the shot is scaled by the site's
    // defences before pillage and bombardment: the army at the site's position is in the open and
    // the site's own army is inside. Any other target has no units to hit.
    if (Army* army = dynamic_cast<Army*>(target)) {
        struck = army;
        inTheOpen = army->getUnits();
    } else if (StaticMapObj* site = dynamic_cast<StaticMapObj*>(target)) {
        site->applyDefenceLevel(shot);
        site->pillage(shooterArmy, shot, report);
        struck = site->getArmyAtPosition();
        inTheOpen = units_of(struck);
        inside = units_of(site->getArmy());
    }

    // The two groups are counted apart so the result can ask whether either one took damage.
    std::int32_t damageOpen = 0, killsOpen = 0, damageInside = 0, killsInside = 0;
    bombard_units(shot, inTheOpen, damageOpen, killsOpen);
    bombard_units(shot, inside, damageInside, killsInside);
    damageDealt += damageOpen + damageInside;
    unitsKilled += killsOpen + killsInside;
    if (damageOpen <= 0 && damageInside <= 0)
        return false;
    // An army the shot destroyed has left its cell: nothing of it is drawn there again.
    if (struck != nullptr && struck->isInUse()) {
        struck->updateMapPicture();
        struck->updateStackEffects();
    }
    return true;
}

// The value is changed in place and the same reference is returned. Halving truncates: 7 becomes
// 3. Rolls of 3 to 5 leave the value unchanged.
std::int32_t& scale_by_d6(std::int32_t& value, int roll) {
    if (roll == 1 || roll == 2)
        value /= 2;
    else if (roll == 6)
        value *= 2;
    return value;
}
