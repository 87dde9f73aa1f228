// The army AI of a computer turn: two patterns, each a rule that gives the player's armies
// something to do, interleaved by priority with the player's scripted commands:
//
//     commands of priority 0..19, DefendObjectsThatNeedProtection (20),
//     commands of priority 20..89, MoveUnitsWithOutCommandsToHomePositions (90),
//     commands of priority 90..99
//
// Commands of priority 100 or more, or below 0, never run in a computer turn (with patterns).
#ifndef QV_AI_PATTERNS_H
#define QV_AI_PATTERNS_H

#include <map>
#include <memory>

#include "app/common/turn_services.h"

class Player;

namespace ai {

class Pattern {
public:
    virtual ~Pattern() = default;
    virtual void apply(Player* player) = 0;
};

namespace patterns {
// Every own site that needs protection (villages, orc huts, portals, spider webs) is defended
// by the player's armies within 6 cells of it, for this turn only.
class DefendObjectsThatNeedProtection : public Pattern {
public:
    void apply(Player* player) override;
};
// The player's units that no unfinished command of the player holds walk back next to their
// birthplace, one move per birthplace.
class MoveUnitsWithOutCommandsToHomePositions : public Pattern {
public:
    void apply(Player* player) override;
};
}  // namespace patterns

// The patterns of one computer turn by priority, owned. empty: none (every unfinished command
// of the player then runs, whatever its priority); else the two patterns at 20 and 90.
class PatternRegistry {
public:
    explicit PatternRegistry(bool empty);
    // Puts the pattern at the priority (replacing one there).
    void add(int priority, std::unique_ptr<Pattern> pattern);
    const std::map<int, std::unique_ptr<Pattern>>& getPatterns() const { return patterns_; }

private:
    std::map<int, std::unique_ptr<Pattern>> patterns_;
};

// The commands in the windows between the patterns' priorities, and the patterns.
void run_patterns_and_commands(const PatternRegistry& registry, Player* player);

// The computer player of the engine: the scripted commands at neutral and human turns, the
// army AI at computer turns. It has no agents: the agents' part of a computer turn ends at
// once (the agent bridge adds them).
class ArmyAiPlayers : public qvx::ComputerPlayerService {
public:
    void executeCommandsForPlayer(Player& player) override;
    void runPatternsAndCommands(Player& player) override;
};

}  // namespace ai

#endif
