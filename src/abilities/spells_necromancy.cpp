// Spells of the dead: "Raise Dead" and "Lesser Raise Dead" raise the bodies of nearby
// battlefields and graveyards, "Banish Undead" strikes nearby undead, "Defile Ritual" and
// "Purify" turn the graveyard under the casting army, "Plague" infects a clicked hostile army.
#include "abilities/spells.h"

#include <utility>

#include "app/common/services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_lists.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvx {

namespace {

// A roll of the game's generator from 0 to 99.
int percent_roll() { return zul::rand15() % 100; }

// The armies standing on the positions of the area around the centre, in the area's order.
template <class Predicate>
std::vector<Army*> armies_in_area(int radius, const zul::Point& centre, Predicate predicate) {
    std::vector<Army*> armies;
    AreaPositionIterator area(radius, centre, false);
    for (zul::Point p = area.next(); p != invalid_pos; p = area.next()) {
        // Positions without an army are skipped before the predicate runs, so the predicate always
        // receives a real army by reference.
        Army* army = Army::getItemAt(p);
        if (army != nullptr && predicate(*army))
            armies.push_back(army);
    }
    return armies;
}

// The units in a random order of the game's generator.
void shuffle_units(std::vector<Unit*>& units) {
    // Walks from the last index down to 1 and swaps each slot with one drawn by zul::random_range
    // from 0 to i. A list of zero or one units is left untouched because the loop never runs.
    for (int i = static_cast<int>(units.size()) - 1; i > 0; --i)
        std::swap(units[i], units[zul::random_range(0, i)]);
}

}  // namespace

// ---- "Raise Dead" and "Lesser Raise Dead" ---------------------------------------------------

spells::RaiseDeadSpell::RaiseDeadSpell() : Spell("Raise Dead", 10, 2, 1, 0, 1, 1, 2, eDarkMagic) {}

GlobalSpellEvent* spells::RaiseDeadSpell::cast(int casterIndex) const {
    // The event carries its own copy of the spell's corpse budget, which doActionImpl spends as it
    // walks the area.
    return new RaiseDeadSpellEvent(this, zul::Event::eRunning, casterIndex, getCorpseBudget());
}

// Only the name and the two recharge fields are set here, both to 1; every other setting keeps its
// default-constructed value.
spells::RaiseDeadLesserSpell::RaiseDeadLesserSpell() {
    setName("Lesser Raise Dead");
    castsPerRecharge = 1;
    rechargeTurns = 1;
}

RaiseDeadSpellEvent::RaiseDeadSpellEvent(const Spell* spell_, int state, int casterIndex_,
                                         int corpseBudget_)
    : GlobalSpellEvent(spell_, state, casterIndex_), corpseBudget(corpseBudget_) {}

// The sites are met in the area's order; each raises from what the budget has left, and the
// budget falls by all the bodies the site held, raised or not.
bool RaiseDeadSpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::RaiseDeadSpellEvent::doActionImpl") << "RaiseDeadSpellEvent!";
    Unit* unit = getCasterUnit();
    // A caster short of 4 moves and energy fails before any site is touched or anything is
    // drained.
    if (!caster_has_moves_and_energy(*unit, 4))
        return false;
    int remaining = corpseBudget;
    bool found = false;
    AreaPositionIterator area(spell->area, source, false);
    // The walk ends early once the budget reaches zero or below. For example, with a budget of 10,
    // a battlefield holding 6 bodies leaves 4. A graveyard holding 7 bodies next is raised from
    // those 4 and leaves -3, so the walk stops there.
    for (zul::Point p = area.next(); p != invalid_pos && remaining > 0; p = area.next()) {
        if (BattleField* field = BattleField::getItemAt(p)) {
            ZUL_LOG_INFO("qvx::RaiseDeadSpellEvent::doActionImpl") << "Battle field found!";
            RaiseZombyEvent raise(field, remaining);
            // The raise event has already been built from the budget as it stood before this
            // subtraction. The site's counts are read before execute runs.
            remaining -= field->heroes + field->warriors;
            raise.execute(true);
            found = true;
        } else if (GraveYard* graveYard = GraveYard::getItemAt(p)) {
            ZUL_LOG_INFO("qvx::RaiseDeadSpellEvent::doActionImpl") << "Grave yard found!";
            RaiseZombyEvent raise(graveYard, remaining);
            remaining -= graveYard->heroes + graveYard->warriors;
            raise.execute(true);
            found = true;
        }
    }
    // With no site found, the caster is not drained and the cast reports failure.
    if (!found) {
        Msg::post("No corpses nearby...");
        return false;
    }
    // The caster pays only once, however many sites were raised.
    drain_caster(*unit, 4);
    return true;
}

// ---- "Banish Undead" ------------------------------------------------------------------------

spells::BanishUndeadSpell::BanishUndeadSpell()
    : Spell("Banish Undead", 10, 2, 1, 0, 1, 1, 2, eWhiteMagic) {}

GlobalSpellEvent* spells::BanishUndeadSpell::cast(int casterIndex) const {
    return new BanishUndeadSpellEvent(this, zul::Event::eRunning, casterIndex);
}

BanishUndeadSpellEvent::~BanishUndeadSpellEvent() = default;

bool BanishUndeadSpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::BanishUndeadSpellEvent::doActionImpl") << "BanishUndeadSpellEvent!";
    Unit* caster = getCasterUnit();
    if (!caster_has_moves_and_energy(*caster, 4))
        return false;
    // Whoever owns them, the casting army included.
    const std::vector<Army*> struck = armies_in_area(spell->area, source, [](const Army& army) {
        for (const Unit* unit : army.getUnits())
            if (unit->isUndead())
                return true;
        return false;
    });
    // If no undead army is found, the cast fails before the caster is drained.
    if (struck.empty()) {
        Msg::post("No undead armies nearby...");
        return false;
    }
    // Clearing first means createSprite marks only the armies struck by this cast.
    positions.clear();
    // The cost is paid once, before any unit rolls, so it is spent even if nothing is banished.
    drain_caster(*caster, 4);
    const ResistsMagic resists(false);
    int banished = 0;
    for (Army* army : struck) {
        positions.push_back(army->getPosition());
        // The id is kept so the code can tell later whether this army object still holds the same
        // army after its units are deleted.
        const int armyId = army->id;
        // The count is taken before any deletion. If it equals the number deleted, the whole army
        // was wiped out.
        const int before = army->getUnitCount();
        std::vector<Unit*> victims;
        for (Unit* unit : army->getUnits()) {
            const bool resisted = resists(unit);  // every unit rolls
            if (unit->isUndead() && !resisted)
                victims.push_back(unit);
        }
        int deleted = 0;
        for (Unit* unit : victims) {
            // Each victim is deleted on a roll of 0 to 49. The isInUse check skips units that are
            // no longer in use.
            if (percent_roll() < 50 && unit->isInUse()) {
                real_del_unit(unit->id);
                ++deleted;
            }
        }
        banished += deleted;
        // Deleting the last unit has already deleted the army with it.
        const bool armyLeft = army->isInUse() && army->id == armyId;
        // For example, an army of 3 units that loses all 3 is deleted here if it still exists. An
        // army that loses 1 of its 3 only has its map picture redrawn.
        if (deleted == before) {
            if (armyLeft)
                del_army(armyId, true);
        } else if (armyLeft) {
            army->updateMapPicture();
        }
    }
    if (banished > 0)
        Msg::post(std::to_string(banished) + " undead were banished to where they belong!");
    else
        Msg::post("No undead were banished...");
    // The cast counts as done even when every roll failed, because the cost has already been paid.
    return true;
}

// One lightning sprite is posted on each struck army's position.
void BanishUndeadSpellEvent::createSprite() {
    for (const zul::Point& cell : positions)
        postSprite("assets/sprites/magic/lightning_magic.bmp", zul::Point(5, 4), cell);
}

// ---- "Defile Ritual" and "Purify" -----------------------------------------------------------

spells::DefileSpell::DefileSpell() : Spell("Defile Ritual", 10, 2, 1, 0, 1, 1, 1, eDarkMagic) {}

GlobalSpellEvent* spells::DefileSpell::cast(int casterIndex) const {
    return new DefileSpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool DefileSpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::DefileSpellEvent::doActionImpl") << "DefileSpellEvent!";
    GraveYard* graveYard = GraveYard::getItemAt(source);
    // Only a graveyard under the casting army that is not yet defiled is turned, and it is
    // recorded with the caster's owner.
    if (graveYard != nullptr && !graveYard->isDefiled()) {
        graveYard->setDefiled(true, getCasterUnit()->owner);
        Msg::post("Grave yard defiled! Aha-aha-hahaa!");
        return true;
    }
    Msg::post("Nothing to defile here!");
    return false;
}

spells::PurifySpell::PurifySpell() : Spell("Purify", 10, 2, 0, 0, 1, 1, 1, eWhiteMagic) {}

GlobalSpellEvent* spells::PurifySpell::cast(int casterIndex) const {
    return new PurifySpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool PurifySpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::PurifySpellEvent::doActionImpl") << "PurifySpellEvent!";
    GraveYard* graveYard = GraveYard::getItemAt(source);
    // This mirrors Defile: it acts only on a defiled graveyard under the casting army.
    if (graveYard != nullptr && graveYard->isDefiled()) {
        graveYard->setDefiled(false, getCasterUnit()->owner);
        Msg::post("Grave yard purified from evil.");
        return true;
    }
    Msg::post("No evil is lurking here.");
    return false;
}

// ---- "Plague" -------------------------------------------------------------------------------

spells::PlagueSpell::PlagueSpell() : Spell("Plague", 10, 2, 0, 5, 0, 1, 1, eDarkMagic) {}

GlobalSpellEvent* spells::PlagueSpell::cast(int casterIndex) const {
    return new PlagueSpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool PlagueSpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::PlagueSpellEvent::doActionImpl") << "Plague spell event!";
    Unit* caster = getCasterUnit();
    // Only one payment of 2 is checked here, but drain_caster runs once for each hostile army
    // below. Three hostile armies therefore cost 6.
    if (!caster_has_moves_and_energy(*caster, 2))
        return false;
    const int casterOwner = caster->owner;
    const std::vector<Army*> hostile =
        armies_in_area(spell->area, target, [casterOwner](const Army& army) {
            // An army whose owner id matches no player is treated as hostile.
            const Player* owner = PlayerUtil::getPlayerById(army.owner);
            return owner == nullptr || !owner->isAlliedWithId(casterOwner);
        });
    for (Army* army : hostile) {
        drain_caster(*caster, 2);
        std::vector<Unit*> exposed;
        // Blessed units and units with the undead-will skill cannot be infected. Bless also
        // removes the rotten-flesh effect that Plague adds.
        for (Unit* unit : army->getUnits())
            if (!unit->effects.has(eBlessed) && !unit->skills.has(eUndeadWillSkill))
                exposed.push_back(unit);
        shuffle_units(exposed);
        // Shuffling first makes the front unit a random pick. Each hostile army then has its own
        // roll below 70 to infect that one unit.
        if (!exposed.empty() && percent_roll() < 70) {
            Unit* victim = exposed.front();
            victim->addEffect(eRottenFleshEffect, 1);
            UnitDisease disease;
            disease.chance = 100;
            disease.apply(*victim);
        }
    }
    // This check comes after the loop: with no hostile army the loop did nothing, so nothing was
    // drained.
    if (hostile.empty()) {
        Msg::post("Find an army to cast upon");
        return false;
    }
    return true;
}

}  // namespace qvx
