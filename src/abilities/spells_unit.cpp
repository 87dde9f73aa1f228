// Spells on one unit of the casting army: "Heal", "Bless", "Haste", "Dark Haste" and "Restore
// Magic Armor". None waits for a click.
#include "abilities/spells.h"

#include "abilities/spell_caster.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvx {

namespace {

// The unit the player picks among the casting army's units; null when none is picked.
Unit* pick_unit_of(const GlobalSpellEvent& event) {
    // A missing casting army, a cancelled dialog or a picked unit no longer in use all give null,
    // and the callers then fail silently.
    const Army* army = event.getCastingArmy();
    if (army == nullptr)
        return nullptr;
    Unit* unit = launch_select_unit_in_stack_dialog(army->getUnits());
    return unit != nullptr && unit->isInUse() ? unit : nullptr;
}

}  // namespace

// ---- "Heal" ---------------------------------------------------------------------------------

spells::HealSpell::HealSpell() : Spell("Heal", 10, 2, 0, 0, 1, 1, 1, eWhiteMagic) {}

GlobalSpellEvent* spells::HealSpell::cast(int casterIndex) const {
    return new HealSpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool HealSpellEvent::doActionImpl() {
    Unit* unit = pick_unit_of(*this);
    if (unit == nullptr)
        return false;
    // canBeHealed gates the heal. Adding the healed effect afterwards lets the failure branch
    // below tell an already-healed unit from other reasons.
    if (unit->canBeHealed()) {
        UnitHeal heal;
        heal.amount = 10;
        heal.mode = 0;
        heal.apply(*unit);
        unit->addEffect(eHealedEffect, 1);
        // The message reports heal.total as filled in by apply, not the amount of 10 that was
        // asked for.
        Msg::post("Healed " + std::to_string(heal.total) + " hit points.");
        return true;
    }
    if (unit->effects.has(eHealedEffect))
        Msg::post("Selected unit has already been healed this turn!");
    else
        Msg::post("Selected unit can not be healed (due to poison / disease / full health)!");
    return false;
}

// ---- "Bless" --------------------------------------------------------------------------------

spells::BlessSpell::BlessSpell() : Spell("Bless", 10, 2, 0, 0, 1, 1, 1, eWhiteMagic) {}

GlobalSpellEvent* spells::BlessSpell::cast(int casterIndex) const {
    return new BlessSpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool BlessSpellEvent::doActionImpl() {
    Unit* unit = pick_unit_of(*this);
    if (unit == nullptr)
        return false;
    // The result of addEffect decides success. Only a newly blessed unit loses its rotten-flesh
    // effect.
    if (unit->addEffect(eBlessed, 1)) {
        unit->removeEffect(eRottenFleshEffect);
        display().showUserMessage(eMsg_UnitIsBlessed);
        return true;
    }
    display().showUserMessage(eMsg_UnitCanNotBeBlessed);
    return false;
}

// ---- "Haste" --------------------------------------------------------------------------------

spells::HasteSpell::HasteSpell() : Spell("Haste", 10, 2, 0, 0, 1, 1, 3, eNeutralMagic) {}

GlobalSpellEvent* spells::HasteSpell::cast(int casterIndex) const {
    const Unit* unit = spell_caster_unit(casterIndex);
    if (unit == nullptr)
        return nullptr;
    // Haste may be cast only before the caster has moved at all.
    if (unit->moves != unit->maxMoves) {
        display().showUserMessage(eMsg_ActionCanBePerformedBeforeUnitsHasMoved);
        return nullptr;
    }
    return new HasteSpellEvent(this, zul::Event::eRunning, casterIndex);
}

// The energy may go above its maximum: the unit has the rest of a second day's march in it.
bool HasteSpellEvent::doActionImpl() {
    Unit* unit = getCasterUnit();
    // For example, a unit with 20 of 20 moves ends up with 40.
    unit->moves += unit->maxMoves;
    unit->energy += unit->maxEnergy;
    return true;
}

void HasteSpellEvent::createSprite() {
    postSprite("assets/sprites/magic/white_wind_magic.bmp", zul::Point(5, 5), source);
}

// ---- "Dark Haste" ---------------------------------------------------------------------------

namespace {
// The mana price is checked in cast and taken in doActionImpl without a second check.
constexpr float kDarkHasteMana = 40.0f;
}  // namespace

spells::GrimStewardsHasteSpell::GrimStewardsHasteSpell()
    : Spell("Dark Haste", 10, 5, 0, 0, 1, 1, 1, eDarkMagic) {}

GlobalSpellEvent* spells::GrimStewardsHasteSpell::cast(int casterIndex) const {
    const Unit* unit = spell_caster_unit(casterIndex);
    // Non-dark players, a missing caster or a missing current player get null without a message.
    if (unit == nullptr || current_player == nullptr || !current_player->isDark())
        return nullptr;
    if (current_player->getMana() < kDarkHasteMana) {
        display().showUserMessage(eMsg_NotEnoughMana);
        return nullptr;
    }
    if (unit->moves != unit->maxMoves) {
        display().showUserMessage(eMsg_ActionCanBePerformedBeforeUnitsHasMoved);
        return nullptr;
    }
    return new GrimStewardsHasteSpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool GrimStewardsHasteSpellEvent::doActionImpl() {
    Unit* unit = getCasterUnit();
    // Unlike Haste, energy is left as it was; the unit is marked with the dark-haste effect
    // instead.
    unit->moves += unit->maxMoves;
    if (current_player != nullptr)
        current_player->setMana(current_player->getMana() - kDarkHasteMana);
    unit->addEffect(eDarkHasteEffect, 1);
    return true;
}

void GrimStewardsHasteSpellEvent::createSprite() {
    postSprite("assets/sprites/magic/dark_wind_magic.bmp", zul::Point(5, 5), source);
}

// ---- "Restore Magic Armor" ------------------------------------------------------------------

spells::RestoreMagicArmorSpell::RestoreMagicArmorSpell()
    : Spell("Restore Magic Armor", 10, 2, 0, 0, 0, 1, 1, eDarkMagic) {}

GlobalSpellEvent* spells::RestoreMagicArmorSpell::cast(int casterIndex) const {
    return new RestoreMagicArmorSpellEvent(this, zul::Event::eRunning, casterIndex);
}

// Paid from the owner's mana (5 a missing point), on top of the spell's casting points.
bool RestoreMagicArmorSpellEvent::doActionImpl() {
    Unit* unit = getCasterUnit();
    Player* owner = getCasterOwner();
    // For example, 3 missing armour points price the repair at 15 mana.
    const int price = 5 * unit->getMissingArmourPoints();
    const float mana = owner != nullptr ? owner->getMana() : 0.0f;
    // A null owner reads as 0 mana, so with a positive price the test fails before the owner is
    // used.
    if (price > 0 && mana >= static_cast<float>(price)) {
        owner->setMana(mana - static_cast<float>(price));
        unit->repairAllArmour();
        // The message reports the mana spent as castingPoints.
        Msg::post(std::to_string(price) + " castingPoints spent for repairs");
        return true;
    }
    // The mana would have sufficed: there was nothing to repair.
    display().showUserMessage(mana >= static_cast<float>(price) ? eMsg_NothingToRepair
                                                                : eMsg_NotEnoughMana);
    return false;
}

}  // namespace qvx
