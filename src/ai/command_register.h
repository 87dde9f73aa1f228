// The computer players' scripted army commands (move these units to a cell, defend a cell,
// attack from a cell), kept in one process-wide register and saved with the game.
//
// Today the register holds and saves its commands; reading them from campaign files and
// carrying them out come with the computer players.
#ifndef QV_AI_COMMAND_REGISTER_H
#define QV_AI_COMMAND_REGISTER_H

#include <cstdint>
#include <string>
#include <vector>

#include "zul/point.h"

namespace ai {

// Extra parameters of a command (polymorphic, saved through a base pointer).
class ObjectiveParams {
public:
    virtual ~ObjectiveParams() = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The parameters of an attack read from campaign data. Saved under "ai::AttackCommandParams".
class AttackCommandParams : public ObjectiveParams {
public:
    std::int32_t dispositionRadius = 6;    // cells around each attacking army
    float enoughToAttackScoreK = 1.4f;     // attack when the score reaches this times the target's

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class Command {
public:
    enum ObjectiveType : std::int32_t { eNone = 0, eMove = 1, eDefend = 2, eAttack = 3 };
    enum CommandState : std::int32_t { eNotStarted = 0, eStarted = 1, eFinished = 2 };

    Command() = default;
    explicit Command(std::int32_t objective_) : objective(objective_) {}
    // Deletes the parameters.
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Saved in this order.
    std::int32_t objective = eNone;
    std::int32_t state = eNotStarted;
    std::int32_t player = -1;
    std::int32_t priority = 30;
    zul::Point pos{0, 0};
    std::vector<std::int32_t> unitIds;  // scenario unit ids
    std::string taskForceId;
    std::vector<std::int32_t> units;    // unit pool indices; when set they decide alone
    ObjectiveParams* params = nullptr;  // owned

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class CommandRegister {
public:
    static CommandRegister& instance();

    CommandRegister() = default;
    ~CommandRegister();
    CommandRegister(const CommandRegister&) = delete;
    CommandRegister& operator=(const CommandRegister&) = delete;

    // Takes ownership of the command (null is ignored).
    void add(Command* command);
    // Deletes every command (an entry that stands twice once).
    void clear();
    const std::vector<Command*>& getCommands() const { return commands_; }
    // The two registers exchange their commands (a load sets a game's commands aside).
    void swap(CommandRegister& other) { commands_.swap(other.commands_); }
    // For the loader's checks of what it read.
    std::vector<Command*>& loadedCommands() { return commands_; }

    // The saved field: the list of commands.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    std::vector<Command*> commands_;
};

}  // namespace ai

#endif
