// Map spells. One prototype object per spell class lives for the whole run (spell_module.h);
// spells are known by their display names, and spell books map those names to prototypes. A
// cast asks the prototype (`cast`), which checks the spell's own conditions and makes the spell
// event that will carry out its effect (spell_event.h).
//
//     SpellMap castable;
//     qvx::select_castable_spells(*book, *caster, castable);   // name -> prototype, by name
#ifndef QV_ABILITIES_SPELL_H
#define QV_ABILITIES_SPELL_H

#include <map>
#include <string>

#include "app/common/user_messages.h"
#include "zul/has_name.h"

namespace qvx {

class GlobalSpellEvent;
class SpellBook;
class SpellCaster;

// The school of a spell: it picks the default cast animation and the reputation deed.
enum SpellSchool : int { eWhiteMagic = 0, eDarkMagic = 1, eNeutralMagic = 2 };

class Spell : public zul::HasName {
public:
    Spell(const std::string& name, int cost, int level, int area, int range, int singleCaster,
          int castsPerRecharge, int rechargeTurns, int school);
    virtual ~Spell();
    Spell(const Spell&) = delete;
    Spell& operator=(const Spell&) = delete;

    // A new spell event (running, owned by the caller until it is posted) for the caster of
    // that pool index, or null when the spell refuses (as a rule with a message of its own).
    virtual GlobalSpellEvent* cast(int casterIndex) const = 0;

    int cost;              // casting points one cast costs
    int level;             // the least caster power that may cast it
    int area;              // radius of the map area the effect scans (0: one cell)
    int range;             // radius around the casting army within which a click must lie
    int singleCaster;      // 1: of several selected casters only the first that succeeds casts
    int castsPerRecharge;  // casts allowed before the spell must recharge
    int rechargeTurns;     // new turns a spent spell needs before it is ready again
    int school;            // SpellSchool
};

// Display name to prototype; the names sort in byte order, which is the order in which the
// spells are offered.
using SpellMap = std::map<std::string, Spell*>;

// Adds to result every spell of the book whose level is at most the caster's power.
void select_castable_spells(const SpellBook& book, const SpellCaster& caster, SpellMap& result);

}  // namespace qvx

#endif
