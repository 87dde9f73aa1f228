/*
 * Carries out the move, defend and attack objectives for the armies that hold a command's units,
 * each run reporting whether the command is done. make_command_logic picks the logic for an
 * objective. The attack logic builds a Disposition around each army with make_attack_disposition,
 * where UnitsOwnUnitFun makes only the command's units count as its own. It then hands that to an
 * AttackContext, which takes targets in the order ClosestToPosTargetsFun gives. Every execute
 * reads the units afresh from the command, because moves and battles between runs change which
 * armies hold them.
 */
#include "ai/command_logics.h"

#include <algorithm>

#include "ai/army_moves.h"
#include "ai/attack_context.h"
#include "ai/command_register.h"
#include "ai/disposition.h"
#include "ai/positions.h"
#include "ai/trace.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace ai {

namespace {

constexpr int kDefendRadius = 6;

std::vector<Army*> armies_of(const std::vector<Unit*>& units) {
    std::vector<Army*> armies;
    armies_of_units(units, armies);
    return armies;
}

// True when the army holds at least one of the units; an empty list gives false.
bool holds_any(const Army* army, const std::vector<Unit*>& units) {
    return std::any_of(units.begin(), units.end(), [army](const Unit* unit) { return army->contains(unit); });
}

}  // namespace

// Each call makes a new logic object. An unknown objective gives null, which executeCommand leaves
// started but never finished.
std::shared_ptr<CommandLogic> make_command_logic(int objective) {
    switch (objective) {
    case Command::eMove: return std::make_shared<MoveCommandLogic>();
    case Command::eDefend: return std::make_shared<DefendCommandLogic>();
    case Command::eAttack: return std::make_shared<AttackCommandLogic>();
    default: return nullptr;
    }
}

UnitsOwnUnitFun::UnitsOwnUnitFun(std::vector<Unit*> units) : units_(units.begin(), units.end()) {
    // Sorted by id so that operator() can binary search. Lookups compare ids, not pointers, so a
    // unit counts as held when any held unit has the same id.
    std::sort(units_.begin(), units_.end(), [](const Unit* a, const Unit* b) { return a->id < b->id; });
}

// The army is not consulted: ownership depends on the unit alone, found in logarithmic time.
bool UnitsOwnUnitFun::operator()(const Army*, const Unit* unit) const {
    return std::binary_search(units_.begin(), units_.end(), unit,
                              [](const Unit* a, const Unit* b) { return a->id < b->id; });
}

std::vector<Army*> ClosestToPosTargetsFun::operator()(const Disposition& disposition) const {
    std::vector<Army*> armies;
    disposition.getArmies(armies, kEnemyUnits);
    const zul::Point from = position_;
    // Distances are recomputed for each comparison; stable_sort keeps the disposition's order
    // among armies at equal distance.
    std::stable_sort(armies.begin(), armies.end(), [&from](const Army* a, const Army* b) {
        return zul::distance(from, a->getPosition()) < zul::distance(from, b->getPosition());
    });
    return armies;
}

std::shared_ptr<Disposition> make_attack_disposition(const AttackCommandParams& params, const Army* army,
                                                     const std::vector<Unit*>& units) {
    auto disposition = std::make_shared<Disposition>(army, params.dispositionRadius);
    // Replaces only the standard own test, before the first scan, so that scan already uses it;
    // the allied and enemy tests stay the standard ones for the army's owner.
    disposition->setOwnTest(UnitsOwnUnitFun(units));
    disposition->scan();
    return disposition;
}

bool MoveCommandLogic::execute(Command& command) {
    std::vector<Unit*> units;
    command.getUnits(units);
    // With no units there is nothing to move, so the command counts as done.
    if (units.empty())
        return true;
    const std::vector<Army*> armies = armies_of(units);
    std::size_t arrived = 0;
    for (Army* army : armies) {
        // An army already on the cell counts as arrived without moving.
        if (army->getPosition() == command.pos) {
            ++arrived;
            continue;
        }
        army->selectUnits(units);
        const zul::Point destination = find_move_destination(army, command.pos);
        // A result of (0,0) skips the army without counting it, so the command stays unfinished
        // and the next run tries again.
        if (destination == zul::Point(0, 0))
            continue;
        // A true result from moveArmy counts the army as arrived; its position is not checked
        // again.
        if (moveArmy(destination, army, -1))
            ++arrived;
    }
    // Done only when every army is counted: with 3 armies and 2 counted, the result is false.
    // Units that no army holds give 0 == 0, which counts as done.
    return arrived == armies.size();
}

bool DefendCommandLogic::execute(Command& command) {
    // The disposition uses the standard tests for the command's player, so every own army near the
    // cell takes part, not only the command's units.
    Disposition disposition(command.pos, kDefendRadius, command.getPlayer());
    disposition.scan();
    AttackContext context(&disposition);
    context.attackTargets(ClosestToPosTargetsFun(command.pos));
    // Always false: the command stays unfinished and defends again on every run.
    return false;
}

bool AttackCommandLogic::execute(Command& command) {
    // Each restart follows a move or a battle that changed the strengths seen; the bound only
    // guards the turn against a fault.
    for (int round = 0; round < 1000; ++round) {
        // The parameters and units are read again in every round, because the previous round's
        // moves and battles change which armies hold the units.
        const auto* params = dynamic_cast<const AttackCommandParams*>(command.getParams());
        if (params == nullptr) {
            trace() << "AI AttackCommandLogic: invalid command params\n";
            return true;
        }
        std::vector<Unit*> units;
        command.getUnits(units);
        if (units.empty())
            return true;
        bool again = false;
        for (Army* army : armies_of(units)) {
            // An army no longer in use is skipped, both before attacking and after its attacks.
            if (!army->isInUse())
                continue;
            const zul::Point from = army->getPosition();
            std::shared_ptr<Disposition> around = make_attack_disposition(*params, army, units);
            // The own strength is taken before attacking, so a change in it after the rescan shows
            // that a battle took place.
            const int ownStrength = around->getStrength(kOwnUnits);
            if (around->hasTargets()) {
                AttackContext context(around.get());
                context.setAttackFactor(params->enoughToAttackScoreK);
                context.attackTargets(ClosestToPosTargetsFun(from));
                const MapPos* cell = get_map_pos(command.pos);
                const Army* there = cell != nullptr ? cell->getArmy() : nullptr;
                // The command is done once the cell holds an army of the same owner that contains
                // at least one of the command's units.
                if (there != nullptr && there->owner == army->owner && holds_any(there, units))
                    return true;
                around->scan();
                // A changed own strength restarts the whole round over all armies, since the
                // picture each army saw is out of date.
                if (around->getStrength(kOwnUnits) != ownStrength) {
                    again = true;
                    break;
                }
            }
            if (!army->isInUse())
                continue;
            around = make_attack_disposition(*params, army, units);
            // The enemy strength is taken before stepping. After each step a new disposition is
            // compared with it, and any change restarts the round so that attacks are weighed
            // again.
            const int enemyStrength = around->getStrength(kEnemyUnits);
            for (;;) {
                army->selectUnits(units);
                // A false result ends this army's stepping and moves on to the next army.
                if (!moveArmy(command.pos, army, 1))
                    break;  // the next army
                if (army->getPosition() == command.pos)
                    return true;
                around = make_attack_disposition(*params, army, units);
                if (around->getStrength(kEnemyUnits) != enemyStrength) {
                    again = true;
                    break;
                }
            }
            if (again)
                break;
        }
        // A round without a restart has handled every army, and the cell is not yet held, so the
        // command is not done.
        if (!again)
            return false;
    }
    return false;
}

}  // namespace ai
