// The spell casters that new units of the magic-using kinds are born with: one recipe per
// spell book (its strength and casting points). A caster refers to its book by the book's
// serial number.
//
//     qvx::createspellcaster(qvx::eWhiteSpellBook, unit.id, unit.spellCaster);
#ifndef QV_ABILITIES_SPELL_CASTER_RECIPES_H
#define QV_ABILITIES_SPELL_CASTER_RECIPES_H

#include <cstdint>

namespace qvx {

// The spell books by serial, in the order the books are made at start-up.
enum SpellBookSerial : int {
    eBlackSpellBook = 0,
    eWhiteSpellBook = 1,
    ePegasusSpellBook = 2,
    eBookOfDarkMagic = 3,
    eBookOfGrimSteward = 4,
    eLichSpellBook = 5,
    eNecromancerSpellBook = 6,
    eDwarvenShamanSpellBook = 7,
};

// Takes a caster from the pool for the current player, gives it the book's recipe and the
// unit's id, and writes its pool index into casterIndex. When no caster can be had (or the
// serial names no book) an Info line is logged and casterIndex keeps its value.
void createspellcaster(int bookSerial, int unitId, std::int32_t& casterIndex);

}  // namespace qvx

#endif
