// The computer players' scripted army commands (move these units to a cell, defend a cell,
// attack from a cell), kept in one process-wide register and saved with the game.
//
// Commands come from campaign data (an AI-command file, an objective outcome) and run at the
// start of their player's turn: end_turn runs a human player's, the neutral turn the neutral
// player's, and a computer turn runs its player's in priority windows around the army AI's
// patterns ([0,20), [20,90), [90,100)). Each run goes through a command logic (Move, Defend,
// Attack); a command whose logic reports it done is finished and never runs again, but stays in
// the register (and in saved games) until the register is cleared. While commands run, the
// game's hook processing is halted, so the hooks their moves post wait until they are done.
//
//     <commands>
//       <command><objective>eAttack</objective><player>2</player><priority>19</priority>
//         <pos><x>40</x><y>41</y></pos><unit><id>3 4</id></unit>
//         <dispositionRadius>8</dispositionRadius><enoughToAttackScoreK>1.6</enoughToAttackScoreK>
//       </command>
//     </commands>
#ifndef QV_AI_COMMAND_REGISTER_H
#define QV_AI_COMMAND_REGISTER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zul/point.h"
#include "zul/xml.h"

class Player;
class Unit;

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

    // Appends the units the command applies to: the units named by pool index (indexes of no
    // unit in use are skipped) when there are any; else every unit of the command's player that
    // carries one of the scenario ids or belongs to the task force (an empty name matching an
    // empty one).
    void getUnits(std::vector<Unit*>& out) const;
    // The player of the command's id; null when none.
    Player* getPlayer() const;
    const zul::Point& getPosition() const { return pos; }
    ObjectiveParams* getParams() const { return params; }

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

// Which commands a register operation concerns.
using CommandPredicate = std::function<bool(const Command*)>;

namespace commandfun {
// The command is not finished.
struct NotFinished {
    bool operator()(const Command* command) const { return command->state != Command::eFinished; }
};
// The command's player is this very player (a command of no player never matches).
struct IsPlayer {
    explicit IsPlayer(const Player* player) : player(player) {}
    bool operator()(const Command* command) const;
    const Player* player;
};
// low <= priority < high.
struct PriorityBetween {
    PriorityBetween(int low, int high) : low(low), high(high) {}
    bool operator()(const Command* command) const {
        return low <= command->priority && command->priority < high;
    }
    int low;
    int high;
};
// Every predicate holds (stops at the first that does not; none: true).
struct And {
    explicit And(std::vector<CommandPredicate> all) : all(std::move(all)) {}
    bool operator()(const Command* command) const;
    std::vector<CommandPredicate> all;
};
}  // namespace commandfun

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

    // Appends the commands of the element's "command" children, each as soon as it is read. A
    // child without "objective" is skipped; one without "player" ends the reading with
    // qvx::XmlTagNoFoundException, the commands before it staying registered.
    void readFrom(const zul::xml::XmlElementPtr& element);
    // readFrom on the root element of the XML file at the path; nothing for a file that cannot
    // be read or has no root (the reader logs it).
    void loadFromFile(const std::string& path);

    // The player's unfinished commands, with an Info line naming the player.
    void executeForPlayer(Player* player);
    // The player's unfinished commands whose priority lies in [low, high), without a line.
    void executeForPlayerInRange(Player* player, int low, int high);
    // Runs the matching commands, chosen before the first runs, in register order, with the
    // game's hook processing halted meanwhile.
    void execute(const CommandPredicate& predicate);
    // Appends the matching commands in register order.
    void findCommands(std::vector<Command*>& out, const CommandPredicate& predicate) const;
    // Appends the units of each matching command in register order (a unit of two commands
    // twice).
    void collectUnits(std::vector<Unit*>& out, const CommandPredicate& predicate) const;
    // Runs one command: started, then its objective's logic; finished when the logic is done.
    // A command of no known objective only starts.
    void executeCommand(Command* command);

    // The saved field: the list of commands.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    std::vector<Command*> commands_;
};

// Commands the patterns make for one run and never register: defend the cell for the player
// (priority 30, no units), move the units (by pool index) to the cell (no player).
Command* make_defend_command(const Player* player, const zul::Point& cell);
Command* make_move_command(const std::vector<Unit*>& units, const zul::Point& cell);

}  // namespace ai

#endif
