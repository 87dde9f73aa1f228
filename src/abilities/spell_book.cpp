/*
 * Implements spell lookup, the global cast sequence and the fixed contents of each book.
 * readGlobalSpell checks, in turn, the name, the caster's readiness and its casting points, then
 * asks the prototype to cast. Only an event the prototype returns is posted to the spell force.
 * Each book constructor adds prototypes from the shared set, keyed by their display names.
 */
#include "abilities/spell_book.h"

#include "abilities/spell_caster.h"
#include "abilities/spell_caster_recipes.h"
#include "abilities/spell_event.h"
#include "abilities/spells.h"
#include "app/common/services.h"
#include "army/unit.h"
#include "rules/unit_template.h"
#include "world/message_log.h"
#include "zul/log.h"

namespace qvx {

SpellBook::SpellBook(int serial_, const char* displayName_)
    : serial(serial_), displayName(displayName_) {}

SpellBook::~SpellBook() = default;

Spell* SpellBook::findSpell(const std::string& name) const {
    // Exact name lookup; null when the book lacks the spell.
    const auto it = spells.find(name);
    return it == spells.end() ? nullptr : it->second;
}

namespace {

// The caster unit's type name ("Healer"), empty without a unit or template.
std::string caster_type_name(const SpellCaster& caster) {
    // A missing unit or template gives an empty name, so the chanting line is still posted.
    const Unit* unit = Unit::getItem(caster.unitId);
    if (unit == nullptr || unit->getTemplate() == nullptr)
        return std::string();
    return unit->getTemplate()->typeName;
}

}  // namespace

Spell* SpellBook::readGlobalSpell(const char* name, SpellCaster* caster) {
    const char* const function = "qvx::SpellBook::readGlobalSpell";
    ZUL_LOG_INFO(function) << "Reading spell!";
    ZUL_LOG_INFO(function) << "Book size = " << spells.size();
    // A null name or caster ends the cast here with only a log line; nothing is posted for the
    // player.
    Spell* spell = name != nullptr ? findSpell(name) : nullptr;
    if (spell == nullptr || caster == nullptr) {
        ZUL_LOG_INFO(function) << "spell not found: " << (name != nullptr ? name : "");
        return nullptr;
    }
    // Posted before the readiness and point checks, so the player sees the chanting line even when
    // the cast is then refused.
    Msg::post(caster_type_name(*caster) + " is chanting " + spell->getName());
    ZUL_LOG_INFO(function) << "found spell to cast = " << spell->getName();
    if (!caster->isSpellReady(*spell)) {
        display().showUserMessage(eMsg_SpellIsNotReady);
        return nullptr;
    }
    // Example: 4 points against a cost of 5 refuses the cast; points equal to the cost suffice.
    if (caster->castingPoints < spell->cost) {
        ZUL_LOG_INFO(function) << "not enough castingPoints, castingPoints needed = " << spell->cost;
        display().showUserMessage(eMsg_NotEnoughMana);
        return nullptr;
    }
    // The caster's own id is the pool index the prototype acts for; a null event means the
    // prototype refused.
    GlobalSpellEvent* event = spell->cast(caster->id);
    if (event == nullptr) {
        Msg::post("Failed to cast " + spell->getName() + "!");
        return nullptr;
    }
    // Per cast's contract, the caller owned the event until now, when it is posted.
    postEvent(event);
    return spell;
}

Spell* SpellBook::readBattleSpell(const char*, SpellCaster*) { return nullptr; }

// One prototype may sit in several books. add keys by display name, so adding the same spell twice
// keeps a single entry.
BlackSpellBook::BlackSpellBook(SpellPrototypes& p) : SpellBook(eBlackSpellBook, "Black Spellbook") {
    add(p.darkPortal);
    add(p.defile);
    add(p.raiseDead);
    add(p.restoreMagicArmor);
}

WhiteSpellBook::WhiteSpellBook(SpellPrototypes& p) : SpellBook(eWhiteSpellBook, "White Spellbook") {
    add(p.banishUndead);
    add(p.bless);
    add(p.heal);
    add(p.vision);
    add(p.purify);
}

PegasusSpellBook::PegasusSpellBook(SpellPrototypes& p)
    : SpellBook(ePegasusSpellBook, "Pegasus Spellbook") {
    add(p.banishUndead);
    add(p.haste);
    add(p.heal);
}

BookOfDarkMagic::BookOfDarkMagic(SpellPrototypes& p)
    : SpellBook(eBookOfDarkMagic, "Book of Dark Magic") {
    add(p.plague);
    add(p.summonCrows);
}

BookOfGrimSteward::BookOfGrimSteward(SpellPrototypes& p)
    : SpellBook(eBookOfGrimSteward, "Book of Grim Steward") {
    add(p.darkHaste);
    add(p.advancedDarkPortal);
    add(p.defile);
    add(p.raiseDead);
    add(p.restoreMagicArmor);
    add(p.summonBloodDemon);
    add(p.summonSpiderQueen);
    add(p.teleport);
}

LichSpellBook::LichSpellBook(SpellPrototypes& p) : SpellBook(eLichSpellBook, "Book of Lich") {
    add(p.defile);
    add(p.raiseDeadLesser);
    add(p.summonCrows);
}

NecromancerSpellBook::NecromancerSpellBook(SpellPrototypes& p)
    : SpellBook(eNecromancerSpellBook, "Book of Necromancer") {
    add(p.defile);
    add(p.raiseDead);
    add(p.summonLich);
}

DwarvenShamanSpellBook::DwarvenShamanSpellBook(SpellPrototypes& p)
    : SpellBook(eDwarvenShamanSpellBook, "Book of Dwarven Shaman") {
    add(p.growMountain);
    add(p.heal);
}

}  // namespace qvx
