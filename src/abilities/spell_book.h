// Spell books and their library. A book maps display names to spell prototypes; a caster reads
// its book (found by the book's serial in the library) to cast. The eight books are made once,
// at start-up (spell_module.cpp), with the serials of spell_caster_recipes.h; nothing about
// them is read from data files.
#ifndef QV_ABILITIES_SPELL_BOOK_H
#define QV_ABILITIES_SPELL_BOOK_H

#include <map>
#include <string>

#include "abilities/spell.h"
#include "abilities/spell_force.h"
#include "zul/event_poster.h"

namespace qvx {

struct SpellPrototypes;

class SpellBook : public zul::EventPoster<SpellForce> {
public:
    SpellBook(int serial, const char* displayName);
    ~SpellBook() override;
    SpellBook(const SpellBook&) = delete;
    SpellBook& operator=(const SpellBook&) = delete;

    // The cast: the spell looked up by name, then the caster's readiness and points, then the
    // prototype's own conditions; the event made is posted to the spell force. Returns the
    // prototype cast, or null when nothing was cast (the player has been told why). Nothing
    // is charged here: the event charges the caster when its effect succeeds.
    virtual Spell* readGlobalSpell(const char* name, SpellCaster* caster);
    // Battles cast no spells from books: null.
    virtual Spell* readBattleSpell(const char* name, SpellCaster* caster);

    const SpellMap& getSpells() const { return spells; }
    Spell* findSpell(const std::string& name) const;
    int getSerial() const { return serial; }
    const char* getDisplayName() const { return displayName; }

protected:
    void add(Spell& spell) { spells[spell.getName()] = &spell; }

    SpellMap spells;
    int serial;
    const char* displayName;
};

// The books, with serials 0 to 7 in this order.
class BlackSpellBook : public SpellBook {
public:
    explicit BlackSpellBook(SpellPrototypes& prototypes);
};
class WhiteSpellBook : public SpellBook {
public:
    explicit WhiteSpellBook(SpellPrototypes& prototypes);
};
class PegasusSpellBook : public SpellBook {
public:
    explicit PegasusSpellBook(SpellPrototypes& prototypes);
};
class BookOfDarkMagic : public SpellBook {
public:
    explicit BookOfDarkMagic(SpellPrototypes& prototypes);
};
class BookOfGrimSteward : public SpellBook {
public:
    explicit BookOfGrimSteward(SpellPrototypes& prototypes);
};
class LichSpellBook : public SpellBook {
public:
    explicit LichSpellBook(SpellPrototypes& prototypes);
};
class NecromancerSpellBook : public SpellBook {
public:
    explicit NecromancerSpellBook(SpellPrototypes& prototypes);
};
class DwarvenShamanSpellBook : public SpellBook {
public:
    explicit DwarvenShamanSpellBook(SpellPrototypes& prototypes);
};

// The books by serial; one instance, made after the books.
class SpellBookLibrary {
public:
    void insert(SpellBook& book) { books_[book.getSerial()] = &book; }
    // The book of that serial in the library of the run, or null (with two Info lines).
    static SpellBook* find(int serial);

private:
    std::map<int, SpellBook*> books_;
};

}  // namespace qvx

#endif
