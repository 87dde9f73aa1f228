// What it takes to fight a battle again exactly as it was: the units of the three sides as they
// stood after their preparation, the fortification of the defended site and the seed the
// random generator was given (the fight draws from nothing else). run_battle keeps one in the
// battle, a battle report may keep a copy (saved with it), and a replay file holds one.
//
// The record owns its units: copies outside the unit pool, deleted with it. A replay leaves
// them in their state after the fight, so a record serves one replay; watch a copy to keep it.
#ifndef QV_ARMY_BATTLE_BATTLE_REPLAY_H
#define QV_ARMY_BATTLE_BATTLE_REPLAY_H

#include <cstdint>
#include <vector>

#include "army/battle/battle_records.h"

class Unit;

namespace battle {

class BattleReplay {
public:
    // Seed 0, no units, no fortification (a record about to be read).
    BattleReplay() = default;
    // Deep copies of the three sides' units (the second defender's may be empty), the seed and
    // the fortification.
    BattleReplay(const std::vector<Unit*>& attackers, const std::vector<Unit*>& defenders,
                 const std::vector<Unit*>& secondDefenders, std::uint32_t seed,
                 const StaticDefenses& defenses);
    // Deep copies of the other record's units.
    BattleReplay(const BattleReplay& other);
    BattleReplay& operator=(const BattleReplay&) = delete;
    ~BattleReplay();

    // The seed, the fortification and the three sides; the lists hold the record's own units,
    // which stay the record's.
    void getContents(std::uint32_t& seedOut, StaticDefenses& defensesOut,
                     std::vector<Unit*>& attackersOut, std::vector<Unit*>& defendersOut,
                     std::vector<Unit*>& secondDefendersOut) const;

    std::uint32_t getSeed() const { return seed; }
    const StaticDefenses& getDefenses() const { return defenses; }
    const std::vector<Unit*>& getAttackers() const { return attackers; }
    const std::vector<Unit*>& getDefenders() const { return defenders; }
    const std::vector<Unit*>& getSecondDefenders() const { return secondDefenders; }

    // The saved fields: the three sides, the seed, the fortification
    // (army/battle/replay_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    std::uint32_t seed = 0;
    std::vector<Unit*> attackers;
    std::vector<Unit*> defenders;
    std::vector<Unit*> secondDefenders;
    StaticDefenses defenses;
};

}  // namespace battle

#endif
