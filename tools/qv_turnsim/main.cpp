// qv_turnsim [data folder] [--map maps/x.map]... [--control human,ai,...] [--rounds N]
//            [--seed N] [--creatures N] [--resources N] [--plants N] [--spells] [--orders]
//            [--skills] [--skirmish TEMPLATE,TEMPLATE] [--log FILE] [--save FILE] [--load FILE]
//            [--mission FILE [--difficulty N]] [--storm N]
//
// Plays the turn engine without a screen in a data folder (the working directory, or the folder
// given): loads the balance files and the map, sets the control of slots 1 to 4 ("human",
// "ai", or "map" to keep the map's choice), begins the game as the play screen does and plays
// N rounds. As a new game does, it first places the random sites with the three deployment
// factors (default 1 each; 0 none, 1 some, 2 a lot; the neutral player's units are printed
// before, since ghost ambushes bring theirs) and prints the sites of each kind in use; it
// prints them again after the last round, then the production events still queued, which the
// end of the game deletes. Human players end their turns at once; dialogs
// are printed, the end-turn board after a human player's turn with the turn it names (the
// one the next human plays), and where a computer's turn centres the view. After each round it prints every active player's gold, mana, units, armies,
// cities and what one batch of its castles costs, what each player's latest new turn brought
// and cost in gold (income, wages paid, production charged) and how its units fared (unpaid,
// hungry, deserted or disbanded; also after the first turns of play), and what the player
// whose turn it is sees (the cells its fog of war opened, the other players' armies it can see).
// Sites that change hands are printed as they do; at the end, with a computer player in the
// game, what the computer players took in each ten rounds (sites and castles, and how many of
// them were neutral). Without an active human player the game ends after one cycle
// and the outcome is printed. With --skirmish A,B, before the first round ten units of
// template A for player 1 attack ten of template B for player 2 at player 2's capital: the
// military advisor fights it ten times unseen on copies (printed: how often the attacker won),
// then player 1 attacks from the map (printed: rounds, the winner, survivors and hit points
// left, the battle reports made); the armies leave again. Battles take their seed from a fixed
// clock that stands at the --seed value. With several --map the
// games are played one after another in this process, each headed by "game N: MAP", each
// as if played alone (same seed, the game state reset in between). With --spells every side is
// given spell casters beside its capital at the start, and at each human player's turn each
// of its casters casts its spells in name order until one takes effect; the turn prints how
// many casts there were and how many took effect. With --orders, at each human player's turn
// every army of that player on the map prints the orders its menu offers ("|" for the menu's
// separator) and shares food or buys repairs where the menu offers that.
// With --skills every side is given a party beside its capital (wounded, without arrows,
// one poisoned, serving without pay) and 1000 gold; its units hold the skills of healing,
// supply, building and morale: the new-turn skills act by themselves, and at each human
// player's turn each party unit uses one of its user-activated skills (the next at its next
// turn); the turn prints how many uses were done, failed or not possible (what each said is in
// the log).
//
// --storm N: before the first round, every castle and portal of player N passes to the next
// active player, as if stormed; in a free game player N is defeated when his turn comes (the
// defeat printed, then for a human the end-turn board again, for the next human).
//
// --mission FILE plays a campaign mission in place of a free game: its map without the map's
// own armies, its player set-up, settings, armies and objectives, at the difficulty given (0
// easy, 1 normal, the default, 2 hard). The objectives' markers, messages and questions (the
// first answer taken) are printed, and a mission won or lost ends the game.
//
// --save FILE saves the game after the last round; --load FILE plays on from a saved game in
// place of the new game on a map (no map is loaded, no site placed, no first turn begun). With
// --seed the generator is seeded again at the start of each round from the seed and the turn
// number, so that a game saved after some rounds and loaded in another process plays the
// rounds that follow exactly as the game played on would have.
//
// The game's log goes to FILE (default: nowhere). Exits 0 when the rounds were played or the
// game ended (every game, with several maps), 1 when a map or the rules failed to load or a
// turn threw, 2 on a bad command line.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "qv_turnsim/turn_sim.h"
#include "zul/log.h"

namespace {

const char* const kUsage =
    "usage: qv_turnsim [data folder] [--map FILE]... [--control human,ai,...] "
    "[--rounds N] [--seed N] [--creatures N] [--resources N] [--plants N] [--spells] [--orders] "
    "[--skills] "
    "[--skirmish TEMPLATE,TEMPLATE] [--log FILE] [--save FILE] [--load FILE] "
    "[--mission FILE [--difficulty N]] [--storm N]\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

bool to_number(const std::string& text, long& value) {
    try {
        std::size_t used = 0;
        value = std::stol(text, &used);
        return used == text.size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    turnsim::Options options;
    std::vector<std::string> maps;
    std::string folder;
    std::string logPath;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (arg == "--map" && hasValue) {
            maps.push_back(argv[++i]);
        } else if (arg == "--control" && hasValue) {
            if (!turnsim::parse_controls(argv[++i], options.controls))
                return usage();
        } else if (arg == "--rounds" && hasValue) {
            if (!to_number(argv[++i], number) || number > 100000)
                return usage();
            options.rounds = static_cast<int>(number);
        } else if (arg == "--seed" && hasValue) {
            if (!to_number(argv[++i], number))
                return usage();
            options.seed = static_cast<unsigned>(number);
            options.reseedEachRound = true;
        } else if ((arg == "--creatures" || arg == "--resources" || arg == "--plants") && hasValue) {
            if (!to_number(argv[++i], number) || number > 100)
                return usage();
            int& factor = arg == "--creatures" ? options.creatures
                          : arg == "--resources" ? options.resources
                                                 : options.plants;
            factor = static_cast<int>(number);
        } else if (arg == "--spells") {
            options.spells = true;
        } else if (arg == "--orders") {
            options.orders = true;
        } else if (arg == "--storm" && hasValue) {
            if (!to_number(argv[++i], number) || number < 1 || number > 4)
                return usage();
            options.storm = static_cast<int>(number);
        } else if (arg == "--skills") {
            options.skills = true;
        } else if (arg == "--skirmish" && hasValue) {
            const std::string kinds = argv[++i];
            const std::size_t comma = kinds.find(',');
            long attackerKind = 0;
            long defenderKind = 0;
            if (comma == std::string::npos || !to_number(kinds.substr(0, comma), attackerKind) ||
                !to_number(kinds.substr(comma + 1), defenderKind) || attackerKind > 78 ||
                defenderKind > 78)
                return usage();
            options.skirmishAttacker = static_cast<int>(attackerKind);
            options.skirmishDefender = static_cast<int>(defenderKind);
        } else if (arg == "--save" && hasValue) {
            // Paths of the command line stay those of the folder it was given in.
            options.saveFile = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--load" && hasValue) {
            options.loadFile = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--mission" && hasValue) {
            options.mission = argv[++i];
        } else if (arg == "--difficulty" && hasValue) {
            if (!to_number(argv[++i], number) || number > 2)
                return usage();
            options.difficulty = static_cast<int>(number);
        } else if (arg == "--log" && hasValue) {
            logPath = argv[++i];
        } else if (folder.empty() && arg.rfind("--", 0) != 0) {
            folder = arg;
        } else {
            return usage();
        }
    }
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::current_path(folder, error);
        if (error) {
            std::cerr << "qv_turnsim: cannot change into " << folder << ": " << error.message()
                      << "\n";
            return 2;
        }
    }
    std::ofstream logFile;
    if (!logPath.empty()) {
        logFile.open(logPath);
        if (!logFile) {
            std::cerr << "qv_turnsim: cannot write the log " << logPath << "\n";
            return 2;
        }
        zul::get_log().setSink(&logFile);
        zul::get_err_log().setSink(&logFile);
    } else {
        zul::get_log().enabled = false;
        zul::get_err_log().enabled = false;
    }
    // A saved game is one game: no map, and one file to save to; a mission names its own map.
    if (!options.loadFile.empty() && !maps.empty())
        return usage();
    if (!options.mission.empty() && (!maps.empty() || !options.loadFile.empty()))
        return usage();
    if (!options.saveFile.empty() && maps.size() > 1)
        return usage();
    if (maps.empty())
        maps.push_back(options.map);
    int code = 0;
    for (std::size_t game = 0; game < maps.size(); ++game) {
        if (maps.size() > 1)
            std::cout << "game " << game + 1 << ": " << maps[game] << "\n";
        options.map = maps[game];
        code = std::max(code, turnsim::run(options, std::cout));
    }
    // The log file closes with main; what static destructors log after that goes nowhere.
    zul::get_log().enabled = false;
    zul::get_err_log().enabled = false;
    zul::get_log().setSink(&std::cout);
    zul::get_err_log().setSink(&std::cerr);
    return code;
}
