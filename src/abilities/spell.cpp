/*
 * Stores a spell's fixed parameters, and filters a book's spells down to those a caster is
 * powerful enough to cast.
 */
#include "abilities/spell.h"

#include "abilities/spell_book.h"
#include "abilities/spell_caster.h"

namespace qvx {

Spell::Spell(const std::string& name, int cost_, int level_, int area_, int range_,
             int singleCaster_, int castsPerRecharge_, int rechargeTurns_, int school_)
    : zul::HasName(name), cost(cost_), level(level_), area(area_), range(range_),
      singleCaster(singleCaster_), castsPerRecharge(castsPerRecharge_),
      rechargeTurns(rechargeTurns_), school(school_) {}

Spell::~Spell() = default;

void select_castable_spells(const SpellBook& book, const SpellCaster& caster, SpellMap& result) {
    for (const auto& entry : book.getSpells())
        if (entry.second->level <= caster.power)
            result.insert(entry);
}

}  // namespace qvx
