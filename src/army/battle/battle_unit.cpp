/*
 * Builds the fight-time view of a Unit: the constructor takes the unit's owner and the record of
 * its first weapon. The weapon in hand is kept as a record pointer. Hand switching, the bonus
 * getters and usesSecondWeapon compare that pointer with a fresh lookup of the unit's weapon ids,
 * so the two match only when the lookup returns the same record object. Free functions allocate
 * battle units for a list of units, split them into groups by acting order, and clone plain units.
 */
#include "army/battle/battle_unit.h"

#include <algorithm>
#include <cstdlib>

#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/targeting.h"
#include "zul/random.h"

namespace battle {

namespace {

using unit_kinds::kNothing;

// What a unit holds when its weapon id has no record.
const WeaponData& no_weapon() {
    // A default-constructed record, shared by every id that has no record, so those ids all
    // compare equal to one another.
    static const WeaponData record;
    return record;
}

// Callers dereference the result without a check, so an unknown id falls back to the shared empty
// record.
const WeaponData* weapon_or_none(int id) {
    const WeaponData* record = weapon_record(id);
    return record != nullptr ? record : &no_weapon();
}

}  // namespace

BattleUnit::BattleUnit(Unit* fighter)
    : owner(fighter->owner), unit(fighter), weaponRecord(weapon_or_none(fighter->weapon)) {
    // The counter starts at the full reload rate, so the first strike waits as long as any later
    // one.
    waitCounter = weaponRecord->rrate;
}

void BattleUnit::chooseTarget(Battle* battle) {
    // A weapon without a named rule takes the ordinary one.
    const TargetingFN handler =
        weaponRecord->targetingHandler != nullptr ? weaponRecord->targetingHandler : select_target;
    handler(battle, this);
}

void BattleUnit::rollDefenceDice() {
    // Both pairs are cleared first, so a unit without a shield or a parrying weapon reads 0 rather
    // than last round's dice.
    shieldDice = {0, 0};
    weaponDice = {0, 0};
    if (unit->shield != 0) {
        shieldDice[0] = zul::random_d6();
        // A second shield die is rolled only when the first was. With secondShieldDefence 30, a
        // draw modulo 100 below 30 rolls it.
        if (percent_roll(unit->secondShieldDefence))
            shieldDice[1] = zul::random_d6();
    }
    if (weaponRecord->parry != 0) {
        weaponDice[0] = zul::random_d6();
        // The chance is the weapon's secdef plus the unit's own: 20 + 15 gives 35.
        if (percent_roll(weaponRecord->secdef + unit->secondWeaponDefence))
            weaponDice[1] = zul::random_d6();
    }
}

const WeaponData* BattleUnit::getWeaponRecord() const { return weapon_or_none(unit->weapon); }

const WeaponData* BattleUnit::getSecondWeaponRecord() const {
    return weapon_or_none(unit->secondWeapon);
}

// When both ids give the same record (the same id, or two ids without records), this holds, and
// the first-weapon bonuses apply as well.
bool BattleUnit::usesSecondWeapon() const { return weaponRecord == getSecondWeaponRecord(); }

void BattleUnit::switchToWeapon() {
    // A switch to the empty hand is ignored, and the held record stays.
    if (unit->weapon != kNothing)
        weaponRecord = getWeaponRecord();
}

void BattleUnit::switchToSecondWeapon() {
    if (unit->secondWeapon != kNothing)
        weaponRecord = getSecondWeaponRecord();
}

int BattleUnit::getAccuracyBonus() const {
    // Each bonus getter counts only while the held record is the first weapon's.
    return weaponRecord == getWeaponRecord() ? unit->accuracy : 0;
}

int BattleUnit::getDoubleDamageBonus() const {
    return weaponRecord == getWeaponRecord() ? unit->doubleDamage : 0;
}

int BattleUnit::getStunBonus() const { return weaponRecord == getWeaponRecord() ? unit->stun : 0; }

int BattleUnit::getCriticalBonus() const {
    return weaponRecord == getWeaponRecord() ? unit->criticalHit : 0;
}

// With weapon accuracy 40 and unit accuracy 5, this gives 45 with the first weapon in hand and 40
// with the second.
int BattleUnit::getAccuracy() const { return weaponRecord->accuracy + getAccuracyBonus(); }

void BattleUnit::spendArrow() {
    // Nothing is counted here, not even shotsFired.
    if (weaponRecord->shoot == 0 || weaponRecord->id == kNothing)
        return;
    // A maxArrows of 0 means there is no store: no arrow is taken off, but the shot is still
    // counted.
    if (unit->maxArrows != 0)
        --unit->arrows;
    ++shotsFired;
}

bool BattleUnit::hasArrows() const {
    if (weaponRecord->shoot == 0 || weaponRecord->id == kNothing)
        return false;
    return unit->maxArrows == 0 || unit->arrows >= 1;
}

bool BattleUnit::hasShield() const {
    const ShieldData* record = unit->getShieldRecord();
    // A record with id 0 counts as no shield.
    return record != nullptr && record->id != 0;
}

void BattleUnit::setShield(int id) { unit->shield = id; }

bool BattleUnit::canBearShield() const {
    // Without the bearShield flag, the first weapon decides, even when the second weapon is in
    // hand.
    if (unit->bearShield != 0)
        return true;
    const WeaponData* first = getWeaponRecord();
    return first->shoot == 0 && first->twohanded == 0;
}

bool BattleUnit::isUnarmed() const {
    return unit->weapon == kNothing && unit->secondWeapon == kNothing;
}

void BattleUnit::setWeapon(int id) {
    // This is checked before the id changes, because afterwards the lookup gives the new weapon's
    // record.
    const bool inHand = weaponRecord == getWeaponRecord();
    unit->weapon = id;
    // With the empty hand as the new id, the held record is left as it was.
    if (inHand && id != kNothing)
        weaponRecord = getWeaponRecord();
}

void BattleUnit::setSecondWeapon(int id) {
    const bool inHand = weaponRecord == getSecondWeaponRecord();
    unit->secondWeapon = id;
    if (inHand && id != kNothing)
        weaponRecord = getSecondWeaponRecord();
}

void make_battle_units(const std::vector<Unit*>& units, BattleUnitList& out) {
    // Each battle unit is allocated with new; nothing here deletes them.
    for (Unit* unit : units)
        out.push_back(new BattleUnit(unit));
}

void group_units_by_order(BattleUnitList units, std::vector<BattleUnitList>& groups) {
    // The list is taken by value, so sorting leaves the caller's order alone. Orders 4, 2, 4, 1
    // sort to 4, 4, 2, 1.
    std::stable_sort(units.begin(), units.end(),
                     [](const BattleUnit* a, const BattleUnit* b) { return a->order > b->order; });
    // Groups already present are left alone: the first unit always opens a new group. Orders 4, 4,
    // 2, 1 give [4, 4], [2], [1].
    const std::size_t first = groups.size();
    for (BattleUnit* unit : units) {
        if (groups.size() == first || groups.back().front()->order != unit->order)
            groups.emplace_back();
        groups.back().push_back(unit);
    }
}

}  // namespace battle

void clone_units(const std::vector<Unit*>& from, std::vector<Unit*>& to) {
    // Each copy is made with Unit's copy constructor and allocated with new.
    for (const Unit* unit : from)
        to.push_back(new Unit(*unit));
}

void clone_unit_list(std::vector<Unit*>& units) {
    std::vector<Unit*> clones;
    clone_units(units, clones);
    // The list now holds the clones. The originals are not deleted here.
    units.swap(clones);
}
