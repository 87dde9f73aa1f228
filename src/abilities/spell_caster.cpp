/*
 * Holds each caster's spell state: its book, looked up by serial on every call, and the cooldown
 * records that gate casting. getBook feeds findCastableSpell and both cast calls. spendSpell adds
 * or updates a record after an effect succeeds. isSpellReady reads those records. onNewTurn
 * recharges the records once per owner turn and drops each one that has fully recharged or whose
 * spell the caster can no longer reach, so an absent record means ready.
 */
#include "abilities/spell_caster.h"

#include <algorithm>

#include "abilities/spell.h"
#include "abilities/spell_book.h"

namespace qvx {

// Mirrors the record part of isSpellReady with the result negated, so the two must change
// together.
bool CastedMagicState::isNotReady(const CastedMagicState& record, const Spell& spell) {
    if (record.coolDown.castsLeft < 1)
        return true;
    if (record.coolDown.turnsRecharged == 0)
        return false;
    return record.coolDown.turnsRecharged != spell.rechargeTurns;
}

// The ListObj part is reset first, then every caster field goes back to its default; the return is
// -1.
int SpellCaster::reset() {
    ListObj::reset();
    power = 0;
    maxPower = 0;
    castingPoints = 0;
    maxCastingPoints = 0;
    spareId = -1;
    unitId = -1;
    bookSerial = -1;
    spareValue = 0;
    castedMagic.clear();
    return -1;
}

std::string SpellCaster::getPowerName(int power) {
    static const char* const names[] = {"helpless", "weak",        "normal",  "above average",
                                        "strong",   "very strong", "ultimate"};
    // The bounds match the seven names, so 7 or -1 gives "undefined" instead of reading outside
    // the array.
    if (power < 0 || power > 6)
        return "undefined";
    return names[power];
}

SpellBook* SpellCaster::getBook() const { return SpellBookLibrary::find(bookSerial); }

std::string SpellCaster::getBookName() const {
    const SpellBook* book = getBook();
    return book != nullptr ? book->getDisplayName() : "Unknown spellbook";
}

Spell* SpellCaster::findCastableSpell(const std::string& name) const {
    const SpellBook* book = getBook();
    if (book == nullptr)
        return nullptr;
    Spell* spell = book->findSpell(name);
    // A spell the book holds but whose level is above power counts as absent, both here and in
    // onNewTurn.
    return spell != nullptr && spell->level <= power ? spell : nullptr;
}

bool SpellCaster::castGlobalSpell(const char* name) {
    SpellBook* book = getBook();
    return book != nullptr && book->readGlobalSpell(name, this) != nullptr;
}

bool SpellCaster::castBattleSpell(const char* name) {
    SpellBook* book = getBook();
    return book != nullptr && book->readBattleSpell(name, this) != nullptr;
}

const CastedMagicState* SpellCaster::findRecord(const std::string& name) const {
    for (const CastedMagicState& record : castedMagic)
        if (record.name == name)
            return &record;
    return nullptr;
}

bool SpellCaster::isSpellReady(const Spell& spell) const {
    const CastedMagicState* record = findRecord(spell.getName());
    if (record == nullptr)
        return true;
    if (record->coolDown.castsLeft < 1)
        return false;
    if (record->coolDown.turnsRecharged == 0)
        return true;
    return record->coolDown.turnsRecharged == spell.rechargeTurns;
}

namespace {

// One cast taken from the record: with none left the spell starts recharging from 0.
void take_cast(SpellCoolDown& coolDown) {
    // A count that went below zero is raised back to 0 and starts recharging, the same as a count
    // that reached exactly 0.
    if (coolDown.castsLeft < 0) {
        coolDown.castsLeft = 0;
        coolDown.turnsRecharged = 0;
    } else if (coolDown.castsLeft == 0) {
        coolDown.turnsRecharged = 0;
    }
}

}  // namespace

// Only the first record with a matching display name is updated, so each name keeps at most one
// record.
void SpellCaster::spendSpell(const Spell& spell) {
    for (CastedMagicState& record : castedMagic) {
        if (record.name == spell.getName()) {
            record.coolDown.castsLeft -= 1;
            take_cast(record.coolDown);
            return;
        }
    }
    CastedMagicState record;
    record.name = spell.getName();
    // A first cast starts from full: castsPerRecharge 2 gives castsLeft 1 and turnsRecharged =
    // rechargeTurns, so the spell is still ready; castsPerRecharge 1 gives 0, which take_cast
    // turns into a recharge from 0.
    record.coolDown.castsLeft = spell.castsPerRecharge - 1;
    record.coolDown.turnsRecharged = spell.rechargeTurns;
    take_cast(record.coolDown);
    castedMagic.push_back(record);
}

void SpellCaster::onNewTurn() {
    castingPoints = maxCastingPoints;
    if (getBook() == nullptr) {
        castedMagic.clear();
        return;
    }
    std::vector<CastedMagicState> kept;
    // The loop works on a copy, and only the copies pushed into kept survive the swap.
    for (CastedMagicState record : castedMagic) {
        const Spell* spell = findCastableSpell(record.name);
        if (spell == nullptr)
            continue;
        SpellCoolDown& coolDown = record.coolDown;
        // Example with rechargeTurns 3: after a cast leaves 0 casts, three new turns give 1, 2 and
        // 3, and at 3 the record is dropped.
        coolDown.turnsRecharged = std::min(coolDown.turnsRecharged + 1, spell->rechargeTurns);
        // Casts are refilled every turn, so whether a record is kept depends only on
        // turnsRecharged reaching rechargeTurns.
        coolDown.castsLeft = spell->castsPerRecharge;
        if (coolDown.castsLeft == spell->castsPerRecharge &&
            coolDown.turnsRecharged == spell->rechargeTurns)
            continue;
        kept.push_back(record);
    }
    castedMagic.swap(kept);
}

}  // namespace qvx
