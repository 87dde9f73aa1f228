/*
 * Carries a cast from its creation to its effect. The constructor snapshots the caster's unit id,
 * pool generation and source cell. getCaster accepts the pool slot only while all three still
 * agree and the unit still points back to that slot. doAction then runs the subclass effect and,
 * on success, charges the caster, records the cast, posts a sprite and registers a deed. The free
 * helpers let spell cast code resolve a caster index and check or drain the casting unit.
 */
#include "abilities/spell_event.h"

#include <algorithm>

#include "abilities/spell.h"
#include "abilities/spell_caster.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/geometry.h"
#include "zul/log.h"

namespace qvx {

// One counter for all spell events, handed to zul::Event when each event is built.
std::uint32_t GlobalSpellEvent::idCounter = 0;

namespace {

// The army the cast comes from: the selected army, else the casting unit's army.
Army* casting_army_of(const Unit* casterUnit) {
    // The selected army wins whenever it is in use, even if the casting unit belongs to another
    // army.
    if (selected_army != nullptr && selected_army->isInUse())
        return selected_army;
    if (casterUnit == nullptr || casterUnit->army == nullptr || !casterUnit->army->isInUse())
        return nullptr;
    return casterUnit->army;
}

}  // namespace

GlobalSpellEvent::GlobalSpellEvent(const Spell* spell_, int state, int casterIndex_)
    : zul::Event(&idCounter, state), spell(spell_), source(-1, -1), casterIndex(casterIndex_) {
    // If the slot is empty, casterUnitId stays -1 and the generation stays 0, so getCaster later
    // finds no match.
    if (const SpellCaster* caster = SpellCaster::getItem(casterIndex)) {
        casterUnitId = caster->unitId;
        casterGeneration = caster->generation;
    }
    if (const Army* army = casting_army_of(Unit::getItem(casterUnitId)))
        source = army->getPosition();
}

GlobalSpellEvent::~GlobalSpellEvent() = default;

std::string GlobalSpellEvent::getName() const {
    return "GlobalSpellEvent( " + (spell != nullptr ? spell->getName() : std::string()) + " )";
}

SpellCaster* GlobalSpellEvent::getCaster() const {
    SpellCaster* caster = SpellCaster::getItem(casterIndex);
    // A slot reused since the cast fails here through the unit id or the generation, even if the
    // new occupant belongs to the same unit.
    if (caster == nullptr || caster->unitId != casterUnitId || caster->generation != casterGeneration)
        return nullptr;
    const Unit* unit = Unit::getItem(casterUnitId);
    // The unit must still hold this slot as its caster; a unit that dropped or replaced its caster
    // fails the check.
    if (unit == nullptr || unit->spellCaster != casterIndex)
        return nullptr;
    return caster;
}

Unit* GlobalSpellEvent::getCasterUnit() const {
    return getCaster() != nullptr ? Unit::getItem(casterUnitId) : nullptr;
}

Player* GlobalSpellEvent::getCasterOwner() const {
    const Unit* unit = getCasterUnit();
    return unit != nullptr ? PlayerUtil::getPlayerById(unit->owner) : nullptr;
}

Army* GlobalSpellEvent::getCastingArmy() const { return casting_army_of(getCasterUnit()); }

// Unlike getCaster, no generation check is made, so this reflects whoever holds the slot now.
Unit* spell_caster_unit(int casterIndex) {
    const SpellCaster* caster = SpellCaster::getItem(casterIndex);
    return caster != nullptr ? Unit::getItem(caster->unitId) : nullptr;
}

Army* spell_casting_army(int casterIndex) { return casting_army_of(spell_caster_unit(casterIndex)); }

// The source cell is the centre and the spell's range is the radius; the user message is shown on
// both outcomes.
bool GlobalSpellEvent::isTargetInRange() const {
    const zul::Circle circle(source, spell->range, true);
    const bool inRange = circle.contains(target);
    display().showUserMessage(inRange ? eMsg_TargetInRange : eMsg_TargetOutOfRange);
    return inRange;
}

void GlobalSpellEvent::doAction() {
    SpellCaster* caster = getCaster();
    if (caster == nullptr) {
        // The caster died (its slot may have been taken by another) since the cast.
        ZUL_LOG_INFO("qvx::GlobalSpellEvent::doAction")
            << "the caster of " << toString() << " is gone";
        succeeded = false;
    } else {
        succeeded = doActionImpl();
    }
    if (succeeded) {
        // Points are deducted only when they cover the cost; with too few points nothing is taken,
        // but the cast is still recorded as spent.
        if (caster->castingPoints >= spell->cost)
            caster->castingPoints -= spell->cost;
        caster->spendSpell(*spell);
        createSprite();
        registerDeed();
    } else {
        // A caster gone before the effect ran also reaches this message, with no charge and no
        // cooldown record.
        Msg::post("Failed to cast " + spell->getName() + "!");
    }
    // The event is marked processed on every path, so it leaves the queue whether or not the
    // effect succeeded.
    setState(eProcessed);
}

void GlobalSpellEvent::postSprite(const char* file, const zul::Point& grid, const zul::Point& cell) {
    post_map_pos_grid_sprite(file, grid, cell, false);
}

// Schools other than white, neutral or dark post no sprite.
void GlobalSpellEvent::createSprite() {
    switch (spell->school) {
    case eWhiteMagic:
    case eNeutralMagic:
        postSprite("assets/sprites/magic/heal_magic.bmp", zul::Point(5, 5), source);
        break;
    case eDarkMagic:
        postSprite("assets/sprites/magic/dark_wind_magic.bmp", zul::Point(5, 5), source);
        break;
    default:
        break;
    }
}

void GlobalSpellEvent::registerDeed() {
    Player* owner = getCasterOwner();
    // Neutral magic and casters without an owner add no reputation change.
    if (owner == nullptr || (spell->school != eWhiteMagic && spell->school != eDarkMagic))
        return;
    std::shared_ptr<DeedsRegistrator> deeds = owner->getReputation().makeDeedsRegistrator();
    deeds->setAmount(2);
    if (spell->school == eWhiteMagic)
        deeds->goodDeed();
    else
        deeds->evilDeed();
}

bool caster_has_moves_and_energy(const Unit& unit, int amount) {
    // A tireless unit needs only the move points; energy is checked only for others.
    if (unit.moves >= amount && (unit.energy >= amount || unit.isTireless()))
        return true;
    display().showUserMessage(eMsg_NotEnoughMovesOrEnergy);
    return false;
}

void drain_caster(Unit& unit, int amount) {
    // Moves and energy are both drained by the same amount as the check above.
    UnitDrain drain;
    drain.moveAmount = amount;
    drain.energyAmount = amount;
    drain.kind = 0;
    drain.apply(unit);
}

}  // namespace qvx
