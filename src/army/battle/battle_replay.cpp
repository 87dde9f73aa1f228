/*
 * Builds and tears down the replay record, which owns its unit lists. The constructor fills them
 * through clone_units from the three sides, and the copy constructor does the same from the other
 * record's lists. The destructor deletes every unit in all three lists. getContents hands out the
 * record's own pointers.
 */
#include "army/battle/battle_replay.h"

#include "army/battle/battle_unit.h"
#include "army/unit.h"

namespace battle {

BattleReplay::BattleReplay(const std::vector<Unit*>& attackers_, const std::vector<Unit*>& defenders_,
                           const std::vector<Unit*>& secondDefenders_, std::uint32_t seed_,
                           const StaticDefenses& defenses_)
    : seed(seed_), defenses(defenses_) {
    clone_units(attackers_, attackers);
    clone_units(defenders_, defenders);
    clone_units(secondDefenders_, secondDefenders);
}

// Delegating means the copy's units come from clone_units of the other record's lists, as the
// original's came from the battle, so each record deletes only the units it made.
BattleReplay::BattleReplay(const BattleReplay& other)
    : BattleReplay(other.attackers, other.defenders, other.secondDefenders, other.seed,
                   other.defenses) {}

BattleReplay::~BattleReplay() {
    // The second defender's list may be empty; the loop then deletes nothing for it.
    for (const std::vector<Unit*>* side : {&attackers, &defenders, &secondDefenders})
        for (Unit* unit : *side)
            delete unit;
}

void BattleReplay::getContents(std::uint32_t& seedOut, StaticDefenses& defensesOut,
                               std::vector<Unit*>& attackersOut, std::vector<Unit*>& defendersOut,
                               std::vector<Unit*>& secondDefendersOut) const {
    seedOut = seed;
    defensesOut = defenses;
    // Assigning the vectors copies only the pointers, so the caller's lists point into this record
    // and must not outlive it or be deleted by the caller.
    attackersOut = attackers;
    defendersOut = defenders;
    secondDefendersOut = secondDefenders;
}

}  // namespace battle
