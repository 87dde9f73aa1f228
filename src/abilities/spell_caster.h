// A unit's spell caster, pooled in SpellCaster::list; the unit holds its pool index. The
// caster has a power, casting points refilled each new turn, one spell book (by serial) and a
// record of the spells it has spent, which recharge over the owner's new turns.
//
//     caster->castGlobalSpell("Heal");   // read from its book; the event is queued
#ifndef QV_ABILITIES_SPELL_CASTER_H
#define QV_ABILITIES_SPELL_CASTER_H

#include <cstdint>
#include <string>
#include <vector>

#include "world/list_obj.h"

namespace qvx {

class Spell;
class SpellBook;

// How often a spell can still be cast and how long it has been recharging.
struct SpellCoolDown {
    std::int32_t castsLeft = 0;
    std::int32_t turnsRecharged = 0;
};

// A caster's record of a spent spell; a spell without a record is ready.
struct CastedMagicState {
    std::string name;  // the spell's display name
    SpellCoolDown coolDown;

    // For the unit description: the record keeps the spell from being cast now.
    static bool isNotReady(const CastedMagicState& record, const Spell& spell);
};

class SpellCaster : public ListObj, public HasStaticObjectList<SpellCaster> {
public:
    SpellCaster() = default;
    // The ListObj fields, then the caster's as a new caster has them.
    int reset() override;

    // "helpless", "weak", "normal", "above average", "strong", "very strong", "ultimate" for
    // power 0 to 6; "undefined" otherwise.
    static std::string getPowerName(int power);
    std::string getPowerName() const { return getPowerName(power); }

    // The caster's book (null, with two Info lines, when its serial names none).
    SpellBook* getBook() const;
    // The book's display name, or "Unknown spellbook".
    std::string getBookName() const;
    // The spell of that name among those of the book the caster's power reaches; null when
    // there is none (or no book).
    Spell* findCastableSpell(const std::string& name) const;

    // Casts the spell of that name from the caster's book; true when the book cast it (its
    // event is queued in the spell force). False without a book.
    virtual bool castGlobalSpell(const char* name);
    // Battles cast no spells from books: always false.
    virtual bool castBattleSpell(const char* name);

    // Ready: no record, or a record that has casts left and has not begun recharging or has
    // recharged fully.
    bool isSpellReady(const Spell& spell) const;
    // Records a cast after a successful effect.
    void spendSpell(const Spell& spell);
    // The record of the spell, or null.
    const CastedMagicState* findRecord(const std::string& name) const;
    // The owner's new turn: points refilled and the spent spells recharge by one turn (those
    // recharged fully, and those the book no longer offers, are forgotten).
    void onNewTurn();

    std::int32_t power = 0;  // 0 to 6; spells above it are not offered
    std::int32_t maxPower = 0;
    std::int32_t castingPoints = 0;     // left this turn
    std::int32_t maxCastingPoints = 0;  // restored at each new turn
    std::int32_t spareId = -1;
    std::int32_t unitId = -1;      // the unit that owns the caster
    std::int32_t bookSerial = -1;  // the caster's spell book
    std::int32_t spareValue = 0;
    std::vector<CastedMagicState> castedMagic;
    // The pool's generation (ListObj) tells this caster from an earlier one of the same slot: a
    // spell event waiting for its caster must not be taken over by a newcomer to the slot,
    // which may even have taken the dead caster's unit slot too.
};

}  // namespace qvx

#endif
