/*
 * Answers the army AI's cell and strength questions from map queries. It finds where an army may
 * strike a target from, which of those cells it should walk to, how strong attackers are against
 * an army, and whether unit lists may stand together. find_move_destination ranks the cells of
 * find_attack_positions by distance. strike_step undoes the gate shift that find_attack_positions
 * makes, so the two must keep the same geometry.
 */
#include "ai/positions.h"

#include <algorithm>
#include <cstdlib>
#include "ai/trace.h"

#include "abilities/weapon_handlers.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/terrain.h"

namespace ai {

namespace {

// The site on the cell keeps the player's armies out, as path planning judges it.
bool site_keeps_out(const StaticMapObj* site, const MapPos& cell, int playerId) {
    // A site that does not cover armies never keeps them out.
    if (site == nullptr || !site->coversArmies)
        return false;
    // A site keeps the army out when it is capturable and owned by someone else, or when it cannot
    // be entered at this cell.
    return (site->isCapturable() && site->owner != playerId) || !site->isEnterableAt(&cell);
}

bool common_living(const Unit* unit) {
    // An undead unit, a hero, or a unit with the warlock skill is not common living.
    return !unit->isUndead() && !unit->hero && !unit->skills.has(eWarlockSkill);
}

bool any_common_living(const std::vector<Unit*>& units) {
    return std::any_of(units.begin(), units.end(), common_living);
}

}  // namespace

std::vector<zul::Point> find_attack_positions(const zul::Point& target, const Player* player) {
    // With no player, -1 is used as the id, so every site or army whose owner differs from -1
    // counts as another player's.
    const int playerId = player != nullptr ? player->getId() : -1;
    std::vector<zul::Point> around;
    collect_cells_around(target.x, target.y, around, false);
    // An army inside another player's castle is struck through a gate: from the cell before it,
    // one step onto the gate enters the castle. Its other cells keep the player's armies out.
    const MapPos* targetCell = get_map_pos(target);
    const StaticMapObj* home = targetCell != nullptr ? get_static_obj_on(targetCell) : nullptr;
    // Example: the target is at (10, 10) in a foreign castle and a gate is at (11, 10). That gate
    // is replaced by (12, 10), the cell one step beyond the gate, away from the target.
    if (home != nullptr && home->owner != playerId) {
        for (zul::Point& p : around) {
            const MapPos* cell = get_map_pos(p);
            if (cell != nullptr && home->isGateCell(cell))
                p = zul::Point(2 * p.x - target.x, 2 * p.y - target.y);
        }
    }
    std::vector<zul::Point> kept;
    for (const zul::Point& p : around) {
        const MapPos* cell = get_map_pos(p);
        // Cells that cost less than one movement point to walk are treated as not walkable and
        // dropped.
        if (cell == nullptr || cell->getWalkingCost().mp < 1)
            continue;
        const Terrain* terrain = cell->getTerrain();
        // Only terrain with a danger factor of exactly 0 is kept; missing terrain is dropped too.
        if (terrain == nullptr || terrain->getDangerFactor() != 0)
            continue;
        const StaticMapObj* site = get_static_obj_on(cell);
        // A castle's gate is passed in one step from outside to its centre: no walk ends on it.
        if (site_keeps_out(site, *cell, playerId) || (site != nullptr && site->isGateCell(cell)))
            continue;
        const Army* there = cell->getArmy();
        // Cells with the player's own army stay, because the attacker may join or wait there.
        if (there != nullptr && there->owner != playerId)
            continue;
        kept.push_back(p);
    }
    return kept;
}

zul::Point strike_step(const zul::Point& from, const zul::Point& target) {
    // Within one step on both axes, the attack lands on the target itself.
    if (std::abs(from.x - target.x) <= 1 && std::abs(from.y - target.y) <= 1)
        return target;
    // Otherwise from is a shifted gate position two steps away, and the midpoint is the gate.
    // Example: from (12, 10) and target (10, 10) give (11, 10).
    return zul::Point((from.x + target.x) / 2, (from.y + target.y) / 2);
}

zul::Point find_move_destination(const Army* army, const zul::Point& target) {
    std::vector<zul::Point> cells = find_attack_positions(target, PlayerUtil::getPlayerById(army->owner));
    const zul::Point from = army->getPosition();
    // stable_sort keeps the order of collect_cells_around for cells at equal distance, so ties
    // always resolve the same way.
    std::stable_sort(cells.begin(), cells.end(), [&from](const zul::Point& a, const zul::Point& b) {
        return zul::distance(from, a) < zul::distance(from, b);
    });
    const std::vector<Unit*> selected = army->getSelectedUnits();
    const UnitDeployer deployer;
    for (const zul::Point& p : cells) {
        // Every cell here passed the null check in find_attack_positions, so get_map_pos is not
        // null.
        const Army* there = get_map_pos(p)->getArmy();
        // The army's own cell is never judged by whether the army has room for itself.
        if (there == nullptr || there == army || deployer.checkRoom(selected, there).ok)
            return p;
    }
    // (0, 0) means no cell fits; callers have to treat it as no destination.
    return zul::Point(0, 0);
}

int total_attack_score(const std::vector<Unit*>& attackers, const Army* target) {
    int score = 0;
    for (const Unit* unit : attackers)
        score += unit->getStrengthScore();
    // For each slayer skill, t counts the target's units that hold it, and f counts the attackers
    // it favours, with favouredScore their summed strength.
    for (const int slayer : skill_ids_of_category(eSlayerSkillCategory)) {
        const int t = target != nullptr ? static_cast<int>(target->splitUnitsBySkill(slayer).first.size()) : 0;
        int f = 0;
        int favouredScore = 0;
        for (const Unit* unit : attackers)
            if (yb::is_favoured_target(slayer, unit)) {
                ++f;
                favouredScore += unit->getStrengthScore();
            }
        const int n = std::min(t, f);
        // Because n is at most f, n > 0 also keeps f from being zero in the division. Example: t =
        // 1, f = 2 and favouredScore = 100 give n = 1, and 1 / 2 * 0.5 * 100 = 25 is subtracted,
        // truncated to an int.
        if (n > 0)
            score -= static_cast<int>(static_cast<double>(n) / f * 0.5 * favouredScore);
    }
    trace() << "AI total num units: " << attackers.size() << ", score: " << score << "\n";
    return score;
}

bool can_units_join(const std::vector<Unit*>& a, const std::vector<Unit*>& b) {
    // The deployer's compatibility check must pass before the undead rule is applied.
    if (!UnitDeployer::checkCompatibility(a, b).ok)
        return false;
    if (!units_have_undead(a) && !units_have_undead(b))
        return true;
    // If either list holds undead, the lists join only when neither holds a common living unit.
    if (any_common_living(a))
        return false;
    return !any_common_living(b);
}

bool can_units_enter(const std::vector<Unit*>& units, const Army* army) {
    return UnitDeployer().checkRoom(units, army).ok;
}

}  // namespace ai
