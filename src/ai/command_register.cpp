/*
 * Keeps the process-wide list of AI commands, reads them from campaign XML and runs them per
 * player through the command logics. readFrom builds a Command from each "command" child and
 * registers it at once. execute first picks the matching commands and then runs each through
 * executeCommand, which marks it started, and finished when its logic reports done. A Command
 * finds its units by pool index, or, when it has none, by searching its player's units for
 * scenario ids or the task force. The register owns every command it holds and deletes them in
 * clear.
 */
#include "ai/command_register.h"

#include <cmath>
#include <unordered_set>

#include <boost/lexical_cast.hpp>

#include "ai/command_logics.h"
#include "app/common/xml_util.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/hook_params.h"
#include "rules/xml_readers.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "zul/log.h"

namespace ai {

namespace {
// A game's commands end with it; a load sets them aside and hands them back if refused.
const qvx::GameStateReset command_register_reset(
    qvx::GameStage::kQueues, "ai::CommandRegister", [] { CommandRegister::instance().clear(); },
    qvx::swap_aside(&CommandRegister::instance));

constexpr const char* kReadFrom = "ai::CommandRegister::readFrom";

// An unknown word gives eNone; such a command only starts when run, since no logic exists for it.
int objective_of(const std::string& word) {
    if (word == "eMove")
        return Command::eMove;
    if (word == "eDefend")
        return Command::eDefend;
    if (word == "eAttack")
        return Command::eAttack;
    return Command::eNone;
}

// An optional number: a missing or unreadable child keeps the value.
template <class Value>
void read_optional(const zul::xml::XmlElementPtr& element, const char* tag, Value& value,
                   bool (*reader)(const zul::xml::XmlElementPtr&, const std::string&, Value&)) {
    // The value is saved before reading so that a bad_lexical_cast leaves the earlier value, the
    // default or one read before, in place. Other exceptions pass through to the caller.
    const Value kept = value;
    try {
        reader(element, tag, value);
    } catch (const boost::bad_lexical_cast&) {
        ZUL_LOG_WARNING(kReadFrom) << "\"" << tag << "\" is not a number, kept: " << kept;
        value = kept;
    }
}

// The attack parameters of an "eAttack" command. A radius that is negative or larger than the
// map's larger side, and a factor that is not a number from 0 to 1000, read as the defaults:
// the file is outside input, and the planner multiplies scores by the factor.
AttackCommandParams* read_attack_params(const zul::xml::XmlElementPtr& element) {
    // The returned object is owned by the command it is stored in, and the Command destructor
    // deletes it.
    auto* params = new AttackCommandParams();
    read_optional(element, "dispositionRadius", params->dispositionRadius, try_read_child_int);
    // The bound follows the current map: on an 80 by 60 map a radius of 90 is replaced by the
    // default, while 80 is kept.
    const int largest = std::max(map_width, map_height);
    if (params->dispositionRadius < 0 || params->dispositionRadius > largest) {
        ZUL_LOG_WARNING(kReadFrom) << "dispositionRadius " << params->dispositionRadius
                                   << " lies outside 0.." << largest << ", 6 is used";
        // The default comes from a fresh AttackCommandParams, so it follows that class's
        // initializer.
        params->dispositionRadius = AttackCommandParams().dispositionRadius;
    }
    read_optional(element, "enoughToAttackScoreK", params->enoughToAttackScoreK, try_read_child_float);
    const float factor = params->enoughToAttackScoreK;
    // The isfinite check comes first because any comparison with NaN is false, so NaN would
    // otherwise pass both range checks.
    if (!std::isfinite(factor) || factor < 0.0f || factor > 1000.0f) {
        ZUL_LOG_WARNING(kReadFrom) << "enoughToAttackScoreK " << factor << " lies outside 0..1000, 1.4 is used";
        params->enoughToAttackScoreK = AttackCommandParams().enoughToAttackScoreK;
    }
    return params;
}

// Hook processing stays halted while the commands run, however the run ends.
class HooksHalted {
public:
    HooksHalted() { qvx::game_hook_tracker().hardStop(); }
    ~HooksHalted() { qvx::game_hook_tracker().resume(); }
    HooksHalted(const HooksHalted&) = delete;
    HooksHalted& operator=(const HooksHalted&) = delete;
};

}  // namespace

// --- Command ---------------------------------------------------------------------------------

Command::~Command() { delete params; }

Player* Command::getPlayer() const { return PlayerUtil::getPlayerById(player); }

void Command::getUnits(std::vector<Unit*>& out) const {
    if (!units.empty()) {
        // An index with no unit behind it is skipped, so the list can be shorter than units.
        for (const std::int32_t index : units)
            if (Unit* unit = Unit::getItem(index))
                out.push_back(unit);
        // Pool indexes decide alone: the scenario ids and the task force are not consulted when
        // units is non-empty.
        return;
    }
    const Player* owner = getPlayer();
    if (owner == nullptr)
        return;
    std::vector<Unit*> candidates;
    PlayerUtil::fillPlayerUnits(*owner, candidates);
    // The id test is built once for all the player's units, not once per unit.
    const qvx::actionhook::HasUnitId hasId(std::vector<int>(unitIds.begin(), unitIds.end()));
    const TaskForceList taskForce{{taskForceId}};
    // The || short-circuits, so a unit that has one of the ids and also belongs to the task force
    // is appended only once.
    for (Unit* unit : candidates)
        if (hasId(unit) || taskForce.containsUnit(*unit))
            out.push_back(unit);
}

namespace commandfun {

// A command whose player is not found never matches, even when the predicate was given a null
// player.
bool IsPlayer::operator()(const Command* command) const {
    const Player* owner = command->getPlayer();
    return owner != nullptr && owner == player;
}

// The predicates run in the given order and stop at the first failure; an empty list matches every
// command.
bool And::operator()(const Command* command) const {
    for (const CommandPredicate& predicate : all)
        if (!predicate(command))
            return false;
    return true;
}

}  // namespace commandfun

Command* make_defend_command(const Player* player, const zul::Point& cell) {
    auto* command = new Command(Command::eDefend);
    // With no player the id is -1.
    command->player = player != nullptr ? player->getId() : -1;
    command->pos = cell;
    return command;
}

Command* make_move_command(const std::vector<Unit*>& units, const zul::Point& cell) {
    auto* command = new Command(Command::eMove);
    command->pos = cell;
    for (const Unit* unit : units)
        command->units.push_back(unit->id);
    return command;
}

// --- The register ----------------------------------------------------------------------------

CommandRegister& CommandRegister::instance() {
    // Created on first use and destroyed at program exit, when its destructor clears the remaining
    // commands.
    static CommandRegister commands;
    return commands;
}

CommandRegister::~CommandRegister() { clear(); }

void CommandRegister::add(Command* command) {
    if (command != nullptr)
        commands_.push_back(command);
}

void CommandRegister::clear() {
    std::vector<Command*> commands;
    // The list is swapped out first, so commands_ is already empty while the commands are deleted.
    commands.swap(commands_);
    std::unordered_set<Command*> deleted;
    // The set stops a pointer registered twice from being deleted twice: the list [a, b, a]
    // deletes a and b once each.
    for (Command* command : commands)
        if (command != nullptr && deleted.insert(command).second)
            delete command;
}

void CommandRegister::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    // Each child becomes its own command; a child without "objective" adds nothing and the loop
    // goes on.
    for (const zul::xml::XmlElementPtr& child : element->find_children("command")) {
        std::string objective;
        if (!try_read_child_string(child, "objective", objective))
            continue;
        // Held by unique_ptr so that when a later read throws, this half-built command is deleted
        // while the ones added earlier stay registered.
        auto command = std::make_unique<Command>(objective_of(objective));
        read_child_int(child, "player", command->player);  // throws without "player"
        qvx::actionhook::read_position_from(child, command->pos);
        std::vector<int> ids;
        qvx::actionhook::read_unit_ids_from(child, ids);
        command->unitIds.assign(ids.begin(), ids.end());
        read_optional(child, "priority", command->priority, try_read_child_int);
        try_read_child_string(child, "taskForceId", command->taskForceId);
        // Only attack commands carry parameters; every other objective leaves params null.
        if (command->objective == Command::eAttack)
            command->params = read_attack_params(child);
        // release hands ownership to the register, which deletes the command in clear.
        add(command.release());
    }
}

void CommandRegister::loadFromFile(const std::string& path) {
    zul::xml::SimpleXmlParser parser;
    // A null root from the parser reads nothing.
    if (const zul::xml::XmlElementPtr root = qvx::RunParser(parser, path.c_str()))
        readFrom(root);
}

void CommandRegister::executeForPlayer(Player* player) {
    ZUL_LOG_INFO("ai::CommandRegister::executeForPlayer")
        << "CommandRegister::executeForPlayer(player=" << (player != nullptr ? player->getName() : "none")
        << ")";
    // NotFinished comes first, so finished commands are rejected without looking up their player.
    execute(commandfun::And({commandfun::NotFinished(), commandfun::IsPlayer(player)}));
}

void CommandRegister::executeForPlayerInRange(Player* player, int low, int high) {
    execute(commandfun::And(
        {commandfun::NotFinished(), commandfun::IsPlayer(player), commandfun::PriorityBetween(low, high)}));
}

void CommandRegister::execute(const CommandPredicate& predicate) {
    // Hook processing stays halted for the whole call, from choosing the commands to the end of
    // the last one.
    const HooksHalted halted;
    std::vector<Command*> chosen;
    // The commands are chosen before any runs, so a command added or finished during this run does
    // not change which ones run now.
    findCommands(chosen, predicate);
    for (Command* command : chosen)
        executeCommand(command);
}

void CommandRegister::findCommands(std::vector<Command*>& out, const CommandPredicate& predicate) const {
    for (Command* command : commands_)
        if (command != nullptr && predicate(command))
            out.push_back(command);
}

void CommandRegister::collectUnits(std::vector<Unit*>& out, const CommandPredicate& predicate) const {
    std::vector<Command*> chosen;
    findCommands(chosen, predicate);
    for (const Command* command : chosen)
        command->getUnits(out);
}

void CommandRegister::executeCommand(Command* command) {
    if (command == nullptr)
        return;
    // Started is set even when no logic exists. A command whose logic returns false stays started
    // and matches NotFinished on later runs.
    command->state = Command::eStarted;
    const std::shared_ptr<CommandLogic> logic = make_command_logic(command->objective);
    if (logic && logic->execute(*command))
        command->state = Command::eFinished;
}

}  // namespace ai
