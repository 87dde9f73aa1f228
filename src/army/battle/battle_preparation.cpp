// Before the first round: the battle units and the common lists, the settings from the sides,
// units that retreat when attacked, melee and missile units, the rows of each side, and every
// unit's battle-start values, mount, battle skills and starting weapon.
#include <algorithm>
#include <iterator>

#include "army/army.h"
#include "army/transport_army.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/effect_state.h"
#include "rules/equipment_data.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "rules/skill_set.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/object_pools.h"

namespace battle {

namespace {

// Units in a row stand kRowSpacing apart, centred on x kRowCentre. The first row takes at most
// kRowLength units and the second row takes all the rest.
constexpr int kRowSpacing = 24;
constexpr int kRowCentre = 195;
constexpr int kRowLength = 10;
// A transport of this kind makes useCarriedArmies mark the battle as fought on water.
constexpr int kShipTransport = 1;

template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Everyone fights on foot at a site that can be entered on the defending army's cell, or
// else on rough ground there.
bool everyone_fights_dismounted(int defenderArmyId) {
    const Army* defender = get_army(defenderArmyId);
    const MapPos* cell = defender != nullptr ? defender->getMapPos() : nullptr;
    // With no defending army or no map position, nobody is forced to dismount.
    if (cell == nullptr)
        return false;
    // A site on the cell decides alone: a site that cannot be entered keeps riders mounted even on
    // rough ground.
    if (const StaticMapObj* site = get_static_obj_on(cell))
        return site->canBeEntered();
    return cell->isRough();
}

// Battle skills that waited for the battle or the next turn are ready again; the cooldowns
// run one round on. Skills switched off for good stay off.
void refresh_battle_skills(Unit& unit) {
    std::vector<qvx::Skill*> battleSkills;
    // Only the unit's battle skills are gathered; their states are then looked up by id in the
    // same skill set.
    unit.skills.collectByType(eBattleSkill, battleSkills, qvx::NoSkillPriority());
    for (const qvx::Skill* skill : battleSkills) {
        qvx::SkillState& state = unit.skills.lookup(skill->id);
        // The cooldown drops by one per call and stops at 0, for example 2 becomes 1. A disabled
        // skill's cooldown is lowered too.
        if (state.cooldown > 0)
            --state.cooldown;
        if (state.status != eSkillDisabled)
            state.status = eSkillEnabled;
    }
}

}  // namespace

// The vectors are taken by value. siegeMaster is set when any attacker has the siege master skill,
// and is false with no attackers.
BattleSettings::BattleSettings(std::vector<Unit*> attackers, std::vector<Unit*> defenders)
    : siegeMaster(std::any_of(attackers.begin(), attackers.end(),
                              [](const Unit* unit) { return unit->skills.has(eSiegeMasterSkill); })),
      attackerHero(units_include_hero(attackers)),
      defenderHero(units_include_hero(defenders)) {}

// Replaces each army pointer with the cargo its transport carries, so the fight is against the
// cargo, and keeps the carrier's id in the matching transport id field. A ship transport marks the
// battle as on water even when it carries nothing; without cargo the pointer stays on the
// transport army.
void Battle::useCarriedArmies(Army** attacker, Army** defender) {
    const auto useCarried = [this](Army** army, std::int32_t& carrierId) {
        // A null army or one without a transport is left as it is, and its transport id field is
        // not touched.
        if (*army == nullptr || (*army)->transport == nullptr)
            return;
        const TransportArmy& transport = *(*army)->transport;
        if (transport.kind == kShipTransport)
            defenses.onWater = true;
        if (Army* carried = transport.getCargoArmy()) {
            carrierId = (*army)->id;
            *army = carried;
        }
    };
    useCarried(attacker, attackerTransportArmyId);
    useCarried(defender, defenderTransportArmyId);
}

void Battle::buildFighterLists() {
    // The combined lists below are filled after all three sides' battle units are made, in the
    // side order attackers, defenders, second defenders.
    make_battle_units(attackerUnits, attackerFighters);
    make_battle_units(defenderUnits, defenderFighters);
    make_battle_units(defender2Units, defender2Fighters);
    append(allUnits, attackerUnits);
    append(allUnits, defenderUnits);
    append(allUnits, defender2Units);
    append(fighters, attackerFighters);
    append(fighters, defenderFighters);
    append(fighters, defender2Fighters);
}

void Battle::prepareUnits() {
    // Only attackers and defenders count, so the second defender's units never set the defender
    // hero flag.
    settings = BattleSettings(attackerUnits, defenderUnits);
    messages.place(20, 405, &settings);
    makeFortification();
    // The countdown starts at the fortification's fire interval; with 0 the walls never shoot.
    wallFireCountdown = defenses.fireInterval;
    // Each side's second row lies farther from the enemy: attackers stand at y 210 then 240, and
    // defenders at 40 then 10.
    place_in_rows(attackerFighters, 210, 240);
    place_in_rows(defenderFighters, 40, 10);
    // Second defenders with more than 10 units fill two rows, at y 100 then 70. For example, 12
    // units put 10 at y 100 and 2 at y 70, while 10 or fewer stand in a single row at y 70.
    if (defender2Fighters.size() > static_cast<std::size_t>(kRowLength))
        place_in_rows(defender2Fighters, 100, 70);
    else
        place_in_rows(defender2Fighters, 70, 70);
}

// Runs over allUnits, so buildFighterLists must have filled it first. For each unit, morale goes
// into the combat values before the battle-start state is recorded, and both happen before any
// dismount.
void Battle::prepareUnitsForBattle() {
    const bool dismounted = everyone_fights_dismounted(defenderArmyId);
    for (Unit* unit : allUnits) {
        unit->applyMoraleToCombatValues();
        unit->recordBattleState(0);
        if (dismounted || unit->effects.has(eDismountedEffect))
            unit->dismount();
        refresh_battle_skills(*unit);
    }
}

// A dismounted fighter whose first weapon does not shoot starts with its second weapon, but only
// when that weapon's id is not 0.
void Battle::chooseStartingWeapons() {
    for (BattleUnit* fighter : fighters) {
        if (fighter->unit->effects.has(eDismountedEffect) &&
            fighter->getWeaponRecord()->shoot == 0 && fighter->getSecondWeaponRecord()->id != 0)
            fighter->switchToSecondWeapon();
    }
}

// Units carrying the retreat effect are deleted whether or not the whole army goes. The result is
// true only when every unit was deleted, so an army with no units also gives true (0 equals 0),
// while a null army gives false.
bool army_retreats_on_attack(Army* army) {
    if (army == nullptr)
        return false;
    const std::vector<Unit*> units = army->getUnits();
    // The army (and its units) may be gone after the deletions: only the counts are used.
    const int deleted = delete_units_with_effect(units, eRetreatOnAttackEffect, -1);
    return deleted == static_cast<int>(units.size());
}

// The first list holds the units for which UnitHasEffect(effectId, level) holds and the second
// holds the rest; both keep the input order.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_by_effect(
    const std::vector<Unit*>& units, int effectId, int level) {
    std::pair<std::vector<Unit*>, std::vector<Unit*>> parts;
    const UnitHasEffect holds(effectId, level);
    for (Unit* unit : units)
        (holds(unit) ? parts.first : parts.second).push_back(unit);
    return parts;
}

int delete_units_with_effect(const std::vector<Unit*>& units, int effectId, int level) {
    UnitKiller killer;
    // One UnitKiller handles all matching units, and its count is the number returned.
    for (Unit* unit : split_units_by_effect(units, effectId, level).first)
        killer(unit);
    return killer.count;
}

// Melee units go in the first list and units whose weapon shoots in the second, both in input
// order.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_melee_missile(
    const std::vector<Unit*>& units) {
    std::pair<std::vector<Unit*>, std::vector<Unit*>> parts;
    for (Unit* unit : units)
        (unit->weaponShoots() ? parts.second : parts.first).push_back(unit);
    return parts;
}

std::pair<std::vector<Unit*>, std::vector<Unit*>> split_army_melee_missile(const Army& army) {
    return split_units_melee_missile(army.getUnits());
}

// Example with 4 units: a is 4, so x is (i-2)*24+195, giving 147, 171, 195 and 219. With 13 units
// the first row runs from 75 to 291, and the second row (b is 3) stands at 171, 195 and 219.
void place_in_rows(const BattleUnitList& units, int row1, int row2) {
    const int n = static_cast<int>(units.size());
    const int a = std::min(n, kRowLength);
    const int b = std::max(n - kRowLength, 0);
    for (int i = 0; i < n; ++i) {
        BattleUnit& unit = *units[i];
        if (i < kRowLength) {
            unit.y = row1;
            unit.x = (i - a / 2) * kRowSpacing + kRowCentre;
        } else {
            unit.y = row2;
            unit.x = (i - kRowLength - b / 2) * kRowSpacing + kRowCentre;
        }
    }
}

// The removed part is rounded down, so the result rounds up: 7 at 50 percent gives 7 - 3 = 4. A
// percent of 0 returns the value unchanged.
std::uint32_t reduce_by_percent(std::uint32_t value, std::uint32_t percent) {
    if (percent == 0)
        return value;
    return value - (value * percent) / 100;
}

}  // namespace battle
