// The report of a battle for the player who did not watch it (the addressee): who fought
// whom, which unit types stood on each side at the start, what each side lost and kept, and,
// when the addressee may see it, a replay of the fight. The actor is the player who fought the
// battle in his own turn (the attacker, unless the attack came in another player's turn).
//
// A winner who fought unseen (his army hidden on the battle's cell from the addressee) leaves
// no replay and no unit types of his side: the addressee learns neither what attacked him nor
// what it lost.
#ifndef QV_ARMY_BATTLE_BATTLE_REPORT_H
#define QV_ARMY_BATTLE_BATTLE_REPORT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "army/battle/battle_records.h"
#include "army/battle/battle_replay.h"
#include "world/action_report.h"

class Player;

namespace battle {

class Battle;

// First player (getActingPlayer) = the addressee, second (getOtherPlayer) = the actor.
class BattleReport : public GenericActionReport {
public:
    // Empty lists, no replay, an empty outcome (a report about to be read).
    BattleReport();
    // The type lists are copied, the replay (may be null) is taken over and the finished
    // battle's outcome is copied.
    BattleReport(std::int32_t turn, zul::Point position, const Player& addressee, const Player& actor,
                 bool actorIsAttacker, const std::vector<std::int32_t>& actorUnitTypes,
                 const std::vector<std::int32_t>& readerUnitTypes,
                 std::unique_ptr<BattleReplay> replay, const Battle& battle);
    ~BattleReport() override;

    // What the current player's opponent lost: 0 when the report names no unit types of the
    // opponent (a hidden winner).
    std::int32_t countEnemyLosses() const override;
    std::int32_t countOwnLosses() const override;
    std::int32_t getType() const override { return 1; }
    // "Victory over " or "Defeat from " and the opponent's name, for the current player: a
    // victory while his side has hit points left.
    std::string getTitle() const override;

    // The side of the actor or the addressee; null for any other player.
    const ArmyBattleStatus* getSideStatus(const Player* player) const;
    // The number of unit types and the types of the player's side; 0 and nothing for any other
    // player (the list is left as it was).
    int countUnitTypes(const Player* player) const;
    void getUnitTypes(const Player* player, std::vector<std::int32_t>& types) const;
    // The report's replay, null when it has none; the report keeps it.
    const BattleReplay* getReplay() const { return replay_.get(); }
    bool isActorAttacker() const { return actorIsAttacker_; }
    const BattleOutcome& getOutcome() const { return outcome_; }

    // The saved fields, after the base part: the flag, both type lists, the replay (may be
    // null) and the outcome (army/battle/report_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    const std::vector<std::int32_t>* typesOf(const Player* player) const;

    bool actorIsAttacker_ = false;
    std::vector<std::int32_t> actorUnitTypes_;
    std::vector<std::int32_t> readerUnitTypes_;
    std::unique_ptr<BattleReplay> replay_;
    BattleOutcome outcome_;
};

}  // namespace battle

#endif
