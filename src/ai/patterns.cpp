/*
 * Runs the army AI of one computer turn. A registry keyed by priority owns the patterns, and
 * run_patterns_and_commands walks it in ascending order. Before each pattern it runs the player's
 * commands in the window below that pattern's priority, then applies the pattern. One pattern
 * builds and executes a defend command for each of the player's sites that needs protection and is
 * in use. The other groups the units that no unfinished command of the player holds by birthplace
 * and sends each group home.
 */
#include "ai/patterns.h"

#include <algorithm>

#include "ai/command_logics.h"
#include "ai/command_register.h"
#include "ai/trace.h"
#include "army/unit.h"
#include "sites/static_map_obj.h"
#include "world/player.h"
#include "world/player_holdings.h"

namespace ai {

namespace patterns {

void DefendObjectsThatNeedProtection::apply(Player* player) {
    trace() << "AI DefendObjectsThatNeedProtection\n";
    if (player == nullptr)
        return;
    // Sites that do not need protection, or are not in use, get no command.
    for (StaticMapObj* site : get_static_objs_of_player(*player)) {
        if (!site->needsProtection || !site->isInUse())
            continue;
        trace() << "execute for " << site->getTypeName() << " at " << site->getPosition().toString() << "\n";
        // The command is owned here and freed at the end of the iteration, right after its logic
        // has executed it.
        const std::unique_ptr<Command> command(make_defend_command(player, site->getPosition()));
        DefendCommandLogic().execute(*command);
    }
}

void MoveUnitsWithOutCommandsToHomePositions::apply(Player* player) {
    trace() << "AI MoveUnitsWithOutCommandsToHomePositions\n";
    if (player == nullptr)
        return;
    // These are the units that unfinished commands of this player hold; they are subtracted from
    // all units below.
    std::vector<Unit*> commanded;
    CommandRegister::instance().collectUnits(
        commanded, commandfun::And({commandfun::NotFinished(), commandfun::IsPlayer(player)}));
    std::vector<Unit*> all;
    if (current_player != nullptr)
        PlayerUtil::fillPlayerUnits(*current_player, all);
    // By pool id, so that the groups do not depend on where the units live in memory.
    const auto byId = [](const Unit* a, const Unit* b) { return a->id < b->id; };
    std::sort(commanded.begin(), commanded.end(), byId);
    std::sort(all.begin(), all.end(), byId);
    std::vector<Unit*> free;
    // set_difference needs both ranges sorted by the same comparison, so both were sorted by id
    // first. Units with equal ids in both ranges are dropped. Example: all ids {1, 3, 5} and
    // commanded {3} leave free {1, 5}.
    std::set_difference(all.begin(), all.end(), commanded.begin(), commanded.end(), std::back_inserter(free), byId);
    std::map<std::string, std::vector<Unit*>> byHome;  // in ascending order of the text
    // A negative birthplace coordinate means the unit has no home cell; such units stay where they
    // are.
    for (Unit* unit : free)
        if (unit->birthplace.x >= 0 && unit->birthplace.y >= 0)
            byHome[unit->birthplace.toString()].push_back(unit);
    for (const auto& [home, units] : byHome) {
        // All units in a group share the same birthplace text, so the first unit's birthplace is
        // the target for the whole group.
        const std::unique_ptr<Command> command(make_move_command(units, units.front()->birthplace));
        MoveCommandLogic().execute(*command);
    }
}

}  // namespace patterns

PatternRegistry::PatternRegistry(bool empty) {
    if (empty)
        return;
    // With these two priorities, commands run in three windows bounded by 0, 20, 90 and 100.
    add(20, std::make_unique<patterns::DefendObjectsThatNeedProtection>());
    add(90, std::make_unique<patterns::MoveUnitsWithOutCommandsToHomePositions>());
}

void PatternRegistry::add(int priority, std::unique_ptr<Pattern> pattern) {
    // The map holds one pattern per priority, so adding at a taken priority destroys the earlier
    // pattern.
    patterns_[priority] = std::move(pattern);
}

void run_patterns_and_commands(const PatternRegistry& registry, Player* player) {
    CommandRegister& commands = CommandRegister::instance();
    // With no patterns there are no windows, so every command of the player runs, whatever its
    // priority.
    if (registry.getPatterns().empty()) {
        commands.executeForPlayer(player);
        return;
    }
    int low = 0;
    // The map iterates in ascending priority, so each pattern's priority closes one window and
    // opens the next. Example: with 20 and 90 the ranges are (0, 20), (20, 90), and after the loop
    // (90, 100).
    for (const auto& [priority, pattern] : registry.getPatterns()) {
        commands.executeForPlayerInRange(player, low, priority);
        pattern->apply(player);
        low = priority;
    }
    commands.executeForPlayerInRange(player, low, 100);
}

void ArmyAiPlayers::executeCommandsForPlayer(Player& player) {
    CommandRegister::instance().executeForPlayer(&player);
}

// A full registry is built for every call, so each computer turn gets both patterns at 20 and 90.
void ArmyAiPlayers::runPatternsAndCommands(Player& player) {
    const PatternRegistry registry(false);
    run_patterns_and_commands(registry, &player);
}

}  // namespace ai
