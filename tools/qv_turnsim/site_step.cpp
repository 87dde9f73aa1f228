/*
 * Runs the quest trials at the first temple and the first portal in use, and prints each round's
 * survey of ruins, webs, sea ports and open quests. trial makes the questing player current, puts
 * an army with a hero from unit template 0 on the site's cell, starts the quest through its
 * callback, reports the objective appended, finishes the quest and deletes the army. It puts back
 * the previous current player on each path after the swap. print_quest_sites only reads the pools
 * and the campaign.
 */
#include "qv_turnsim/site_step.h"

#include <ostream>
#include <string>
#include <vector>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "campaign/campaign.h"
#include "campaign/action_hook.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/site_quests.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace turnsim {

namespace {

template <class T>
T* first_in_use() {
    for (T* site : T::list)
        if (site->isInUse())
            return site;
    return nullptr;
}

// side is a Player member predicate, for example isMen, and the result is the first active player
// for which it holds, or nullptr.
Player* first_player(bool (Player::*side)() const) {
    for (Player* player : Player::list)
        if (player->isActive() && (player->*side)())
            return player;
    return nullptr;
}

// A hero of the player brought in beside the site for the trial, the quest taken, declined,
// and the hero sent away again.
template <class Site, class Start>
void trial(std::ostream& out, const char* kind, Site* site, Player* player, Start start) {
    // A missing site prints "no temple", and a site without a player prints "no temple player".
    if (site == nullptr || player == nullptr) {
        out << "quest trial: no " << kind << (site == nullptr ? "" : " player") << "\n";
        return;
    }
    // The army and the quest are made in the questing player's name, so the current player is
    // swapped for the trial.
    Player* before = current_player;
    current_player = player;
    Army* army = Army::createItemAt(site->x, site->y, player);
    if (army == nullptr) {
        current_player = before;
        out << "quest trial at " << kind << " " << site->getPosition().toString() << ": no room\n";
        return;
    }
    Unit* hero = new_unit_from_template(get_unit_template(0), player);
    hero->hero = true;
    hero->name = "Trial";
    army->addUnits({hero});
    std::int32_t questId = -1;
    // The objectives count before the start call is the index at which the new quest's objective
    // is read back.
    const std::size_t shown = qvx::game_campaign().objectives.size();
    start(*site, army, questId);
    out << "quest trial at " << kind << " " << site->getPosition().toString() << ": ";
    if (questId < 0) {
        out << "no quest\n";
    } else {
        const qvx::campaign::Objective& quest = *qvx::game_campaign().objectives.at(shown);
        out << "\"" << quest.getName() << "\" id " << questId << " for unit " << hero->getUnitId() << ", hook "
            << quest.getHook();
        // The growth of the posted hook queue across finish_site_quest is printed as the number of
        // forced ends it queued.
        const std::size_t queued = qvx::game_hook_tracker().getPostedQueue().size();
        qvx::quest::finish_site_quest(*site, questId);
        out << "; declined: " << qvx::game_hook_tracker().getPostedQueue().size() - queued
            << " forced end queued (the site's owner is player " << site->owner << ")\n";
    }
    // Deletes the trial army so that the trial leaves no army on the map.
    del_army(army->id, true);
    current_player = before;
}

}  // namespace

void quest_trials(std::ostream& out) {
    trial(out, "temple", first_in_use<Temple>(), first_player(&Player::isMen),
          [](Temple& temple, Army* army, std::int32_t& id) { qvx::quest::start_temple_quest(temple, army, id); });
    trial(out, "portal", first_in_use<Portal>(), first_player(&Player::isDark),
          [](Portal& portal, Army* army, std::int32_t& id) { qvx::quest::start_portal_quest(portal, army, id); });
}

void print_quest_sites(std::ostream& out) {
    int ruins = 0, guarded = 0, creatures = 0, abandoned = 0, webs = 0;
    for (const Site* ruin : Site::list) {
        if (!ruin->isInUse())
            continue;
        ++ruins;
        if (const Army* inside = ruin->getArmy()) {
            ++guarded;
            creatures += inside->getUnitCount();
        }
        // Abandoned ruins are counted whether or not an army is still inside.
        abandoned += ruin->state == eAbandoned ? 1 : 0;
    }
    for (const SpiderWeb* web : SpiderWeb::list)
        webs += web->isInUse() ? 1 : 0;
    out << "  ruins " << ruins << " (" << guarded << " guarded by " << creatures << " creatures, " << abandoned
        << " abandoned), webs " << webs << ", ports:";
    bool any = false;
    for (const SeaPort* port : SeaPort::list)
        if (port->isInUse()) {
            out << " " << port->getPosition().toString() << " of player " << port->owner << " slaves "
                << port->slavesForSale << " extra " << port->extraStock;
            any = true;
        }
    int open = 0;
    // Open quests are summed over every player in the list, active or not.
    for (const Player* player : Player::list) {
        std::vector<qvx::campaign::ObjectivePtr> quests;
        qvx::game_campaign().getPlayerObjectives(player->getId(), quests);
        open += static_cast<int>(quests.size());
    }
    // " none" follows "ports:" when no port is in use.
    out << (any ? "" : " none") << ", open quests " << open << "\n";
}

}  // namespace turnsim
