#include "ai/command_register.h"

#include <unordered_set>

#include "world/game_state.h"

namespace ai {

namespace {
// A game's commands end with it; a load sets them aside and hands them back if refused.
const qvx::GameStateReset command_register_reset(
    qvx::GameStage::kQueues, "ai::CommandRegister", [] { CommandRegister::instance().clear(); },
    qvx::swap_aside(&CommandRegister::instance));
}  // namespace

Command::~Command() { delete params; }

CommandRegister& CommandRegister::instance() {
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
    commands.swap(commands_);
    std::unordered_set<Command*> deleted;
    for (Command* command : commands)
        if (command != nullptr && deleted.insert(command).second)
            delete command;
}

}  // namespace ai
