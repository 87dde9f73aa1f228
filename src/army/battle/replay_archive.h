// The saved fields of a battle's replay record and of the battle's two small records (see
// world/save_archive.h), for saved games (inside battle reports) and replay files alike.
//
// A replay: its three sides (each a list of units through their pointers: the record's own
// copies, outside the unit pool), the seed, the fortification. A fortification: fire
// interval, wall level, castle, the six wall tiles, and last the water flag. An outcome: the
// defenders, then the attackers, each its losses (the fallen natural units, then the others,
// each unit with a unit's fields) and the hit points it has left.
#ifndef QV_ARMY_BATTLE_REPLAY_ARCHIVE_H
#define QV_ARMY_BATTLE_REPLAY_ARCHIVE_H

#include <type_traits>
#include <vector>

#include "army/army_archive.h"
#include "army/battle/battle_records.h"
#include "army/battle/battle_replay.h"
#include "world/save_archive.h"

namespace qvx {
template <>
struct ReadThroughPointer<battle::BattleReplay> : std::true_type {};
}  // namespace qvx

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, battle::StaticDefenses& defenses, const unsigned int /*version*/) {
    ar & defenses.fireInterval;
    ar & defenses.wallLevel;
    ar & defenses.castle;
    for (std::int32_t& tile : defenses.wallTiles)
        ar & tile;
    ar & defenses.onWater;
}

template <class Archive>
void serialize(Archive& ar, battle::DeadUnitInfo& unit, const unsigned int /*version*/) {
    ar & base_object<Unit>(unit);
}

template <class Archive>
void serialize(Archive& ar, battle::Losses& losses, const unsigned int /*version*/) {
    ar & losses.killed;
    ar & losses.otherLosses;
}

template <class Archive>
void serialize(Archive& ar, battle::ArmyBattleStatus& status, const unsigned int /*version*/) {
    ar & status.losses;
    ar & status.remainingHitPoints;
}

template <class Archive>
void serialize(Archive& ar, battle::BattleOutcome& outcome, const unsigned int /*version*/) {
    ar & outcome.defenders;
    ar & outcome.attackers;
}

}  // namespace serialization
}  // namespace boost

namespace qvx {

// One side of a replay: the reader owns each unit it made for the record. A side that names
// a unit twice, or something else, is refused, and the units it already owned go.
template <class Archive>
void serialize_replay_side(Archive& ar, std::vector<Unit*>& side) {
    if constexpr (Archive::is_loading::value) {
        std::vector<Unit*> read;
        ar & read;
        std::vector<Unit*> owned;
        try {
            for (Unit* unit : read) {
                adopt(ar, unit);
                owned.push_back(unit);
            }
        } catch (...) {
            for (Unit* unit : owned)
                delete unit;
            throw;
        }
        for (Unit* unit : side)
            delete unit;
        side.swap(read);
    } else {
        ar & side;
    }
}

}  // namespace qvx

template <class Archive>
void battle::BattleReplay::serialize(Archive& ar, const unsigned int /*version*/) {
    qvx::serialize_replay_side(ar, attackers);
    qvx::serialize_replay_side(ar, defenders);
    qvx::serialize_replay_side(ar, secondDefenders);
    ar & seed;
    ar & defenses;
}

#endif
