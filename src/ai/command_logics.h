// The logics that carry out one command of the AI command register (or one that the army AI's
// patterns make for a single run) for the armies holding the command's units.
//
//     Move    every army of the units walks next to the command's cell; done when each stands
//             there or arrived next to it.
//     Defend  every own army within 6 cells of the cell attacks the enemies nearest the cell
//             that it can beat; never done.
//     Attack  each army of the units attacks what it can beat within the command's disposition
//             radius, then steps towards the cell, looking around again after every step; done
//             when an army holding the units stands on the cell. Without attack parameters it
//             says "AI AttackCommandLogic: invalid command params" and counts as done.
#ifndef QV_AI_COMMAND_LOGICS_H
#define QV_AI_COMMAND_LOGICS_H

#include <memory>
#include <vector>

#include "zul/point.h"

class Army;
class Unit;

namespace ai {

class AttackCommandParams;
class Command;
class Disposition;

class CommandLogic {
public:
    virtual ~CommandLogic() = default;
    // True when the command is done.
    virtual bool execute(Command& command) = 0;
};

class MoveCommandLogic : public CommandLogic {
public:
    bool execute(Command& command) override;
};

class DefendCommandLogic : public CommandLogic {
public:
    bool execute(Command& command) override;
};

class AttackCommandLogic : public CommandLogic {
public:
    bool execute(Command& command) override;
};

// The logic of an objective (Command::ObjectiveType); null for one of no known kind.
std::shared_ptr<CommandLogic> make_command_logic(int objective);

// Only the held units count as the attacker's own.
class UnitsOwnUnitFun {
public:
    explicit UnitsOwnUnitFun(std::vector<Unit*> units);
    bool operator()(const Army* army, const Unit* unit) const;

private:
    std::vector<const Unit*> units_;  // sorted by pool id
};

// The disposition's enemy armies, nearest to the held cell first (equal distances keep the
// disposition's order).
class ClosestToPosTargetsFun {
public:
    explicit ClosestToPosTargetsFun(const zul::Point& position) : position_(position) {}
    std::vector<Army*> operator()(const Disposition& disposition) const;

private:
    zul::Point position_;
};

// A disposition of the command's radius around the army, for the army's owner, whose own
// units are the command's units; scanned once.
std::shared_ptr<Disposition> make_attack_disposition(const AttackCommandParams& params, const Army* army,
                                                     const std::vector<Unit*>& units);

}  // namespace ai

#endif
