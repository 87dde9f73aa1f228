// The headless game of qv_turnsim: a map loaded with the rules, every slot's control set,
// the first turn begun as the play screen begins it, and whole rounds played, the human
// players ending their turns at once; after each hand-off the play state's hook step runs.
// Dialogs are answered by a recording stand-in and printed.
#ifndef QV_TOOLS_QV_TURNSIM_TURN_SIM_H
#define QV_TOOLS_QV_TURNSIM_TURN_SIM_H

#include <iosfwd>
#include <string>
#include <vector>

namespace turnsim {

enum class Control { kMap, kHuman, kComputer };

struct Options {
    std::string map = "maps/two_fords.map";
    // Control of slots 1 to 4 in order; kMap keeps the map's choice.
    std::vector<Control> controls;
    int rounds = 10;
    unsigned seed = 1;
    // With a seed given (--seed), the generator is seeded again at each round's start from the
    // seed and the turn number, so that a game loaded from a save plays on as the saved game
    // would have.
    bool reseedEachRound = false;
    // A saved game to play on from, in place of a new game on the map (--load), and the file
    // to save the game to after the last round (--save).
    std::string loadFile;
    std::string saveFile;
    // The game-play settings' deployment factors of the new game.
    int creatures = 1;
    int resources = 1;
    int plants = 1;
    // Casters for every side at the start; human players cast at each of their turns.
    bool spells = false;
    // At each human player's turn its armies list their menus; food is shared and repairs are
    // bought where the menu offers them.
    bool orders = false;
    // Skilled parties for every side at the start; human players use their skills at each of
    // their turns.
    bool skills = false;
    // Before the first round: ten units of the first template for player 1 attack ten of the
    // second template for player 2 at player 2's capital: the advisor's ten silent runs, then
    // the battle from the map (with its report when player 2 is human); what is left of the
    // armies leaves again and the game goes on. -1: no skirmish.
    int skirmishAttacker = -1;
    int skirmishDefender = -1;
    // Before the first round every castle and portal of this player (1 to 4) passes to the
    // next active player, as if stormed: in a free game he is defeated when his turn comes.
    // 0: none.
    int storm = 0;
    // A mission file played in place of a free game on a map (--mission): its map, its player
    // set-up and armies (the map's own armies are not placed), at the difficulty (0 easy, 1
    // normal, 2 hard; --difficulty).
    std::string mission;
    int difficulty = 1;
};

// "human", "ai" or "map" for each slot, comma-separated; false for another word.
bool parse_controls(const std::string& text, std::vector<Control>& controls);

// Plays the game and prints its rounds to out. The game starts and ends with
// qvx::reset_game_state and the seed (which also stands for the clock's time that seeds the
// battles), so that games played one after another in a process
// each repeat a game played alone. Returns the exit code: 0 when every round was
// played or the game ended, 1 when the map, the saved game or the rules could not be loaded,
// the game could not be saved or a turn threw.
int run(const Options& options, std::ostream& out);

}  // namespace turnsim

#endif
