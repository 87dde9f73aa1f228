/*
 * Builds the messages for a computer player's agents by reading the game: army_composition_of and
 * fill_influence_map compute two of the payloads, and each make_*_message hands a name and payload
 * to qv_ai_create_message. The first three are built by the agent thread when a turn opens, while
 * make_new_task_force_message is called by assign_taskforce when that order runs.
 */
#include "ai/bridge/agent_messages.h"

#include <map>
#include <utility>

#include "army/army.h"
#include "army/unit.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/format.h"

// Each unit is counted once: a hero as a hero whatever its weapon, and any other unit by whether
// weaponHasType(1). An army of 2 heroes, 5 melee and 3 skirmishers gives {2, 5, 3, 8}.
std::vector<int> army_composition_of(int playerId) {
    int heroes = 0;
    int melee = 0;
    int skirmishers = 0;
    if (const Player* player = PlayerUtil::getPlayerById(playerId)) {
        for (const Army* army : PlayerUtil::getPlayerArmies(*player)) {
            if (!army->commandable)
                continue;
            for (const Unit* unit : army->getUnits()) {
                if (unit->hero)
                    ++heroes;
                else if (unit->weaponHasType(1))
                    ++skirmishers;
                else
                    ++melee;
            }
        }
    }
    return {heroes, melee, skirmishers, melee + skirmishers};
}

void fill_influence_map(InfluenceMap& map) {
    // Every cell starts at -1 in both values, so only cells holding a Site change afterwards, and
    // only their second value.
    for (InfluenceCell& cell : map.cells)
        cell.first = cell.second = -1;
    for (int y = 0; y < InfluenceMap::height; ++y)
        for (int x = 0; x < InfluenceMap::width; ++x) {
            const MapPos* pos = get_map_pos(x, y);
            const auto* ruin = pos != nullptr ? dynamic_cast<const Site*>(pos->getStaticObject()) : nullptr;
            if (ruin != nullptr)
                map.at(x, y).second = ruin->state == eInOrder ? 1 : 0;
        }
}

AgentMessage make_army_composition_message(int playerId) {
    return qv_ai_create_message("ArmyComposition", army_composition_of(playerId));
}

AgentMessage make_diplomatic_state_message(int playerId) {
    std::map<std::string, std::string> states;
    const Player* self = PlayerUtil::getPlayerById(playerId);
    // Entries are keyed by display name, so a later player with the same name replaces an earlier
    // one's entry; when no player has playerId, every entry says enemy.
    for (const Player* player : Player::list) {
        if (player == nullptr)
            continue;
        const bool ally = self != nullptr && player->isAlliedWith(*self);
        states[player->getName()] = (zul::Format("%1%;%2%;%3%;%4%") % player->getId() %
                                     (ally ? "ally" : "enemy") % player->getSide() %
                                     (player->isActive() ? "alive" : "dead"))
                                        .str();
    }
    return qv_ai_create_message("DiplomaticState", states);
}

AgentMessage make_influence_map_message(int /*playerId*/) {
    // 80 KB: built on the heap rather than on the agent thread's stack.
    const std::unique_ptr<InfluenceMap> map(new InfluenceMap);
    fill_influence_map(*map);
    return qv_ai_create_message("InfluenceMap", *map);
}

AgentMessage make_new_task_force_message(const std::string& name, int count) {
    return qv_ai_create_message("NewTaskForce", std::make_pair(name, count));
}
