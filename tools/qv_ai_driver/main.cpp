// qv_ai_driver: plays computer turns against the agents library the way the program's agent
// thread does, without a game, and prints what goes in and what comes back.
//
//     qv_ai_driver [--players N] [--turns N] [--max-passes N] [--army HEROES,MELEE,SKIRMISHERS]
//
// Run it inside a data folder: the library reads "assets/ai/default/*.rules" from the working
// directory. Each player (ids 1..N) plays on a thread of its own, all at once. A turn sends
// "ArmyComposition", "DiplomaticState" and "InfluenceMap", then repeats update, get response
// and confirm response until "EndTurn"; an "AssignTaskForce" is answered on the next update
// with "NewTaskForce" as if every unit asked for had joined. Exit code 0 when every turn ended,
// 1 when one found no "EndTurn" within the passes allowed, 2 on a bad command line.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/algorithm/string/predicate.hpp>

#include "qv_ai_agents"

namespace {

struct Options {
    int players = 1;
    int turns = 1;
    int maxPasses = 1000;
    std::vector<int> army{1, 8, 4};  // heroes, melee units, skirmishers
};

std::mutex output_mutex;

void say(int player, const std::string& text) {
    const std::string line = "player " + std::to_string(player) + ": " + text + '\n';
    const std::lock_guard<std::mutex> lock(output_mutex);
    std::cout << line << std::flush;
}

bool parse_count(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// A whole positive decimal number, as the program's order reads the count.
bool positive_count(const std::string& text, int& value) {
    return parse_count(text, value) && value > 0;
}

template <class T>
std::string join(const std::vector<T>& values) {
    std::ostringstream out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i ? " " : "") << values[i];
    return out.str();
}

void send(int player, const std::string& name, const boost::any& payload, const std::string& shown) {
    say(player, "sends " + name + (shown.empty() ? "" : " " + shown));
    qv_ai_update(player, qv_ai_create_message(name, payload));
}

void send_opening_messages(int player, const Options& options) {
    const std::vector<int>& army = options.army;
    const std::vector<int> composition{army[0], army[1], army[2], army[1] + army[2]};
    send(player, "ArmyComposition", composition, join(composition));

    std::map<std::string, std::string> diplomacy;
    for (int other = 1; other <= options.players; ++other) {
        diplomacy["Player " + std::to_string(other)] =
            std::to_string(other) + (other == player ? ";ally" : ";enemy") + ";0;alive";
    }
    send(player, "DiplomaticState", diplomacy, std::to_string(diplomacy.size()) + " players");

    std::unique_ptr<InfluenceMap> influence(new InfluenceMap);
    for (InfluenceCell& cell : influence->cells)
        cell.first = cell.second = -1;
    send(player, "InfluenceMap", *influence, "");
}

// Prints one response and acts on it as the program would. False once the turn has ended.
bool dispatch(int player, const AgentResponse& response, boost::any& next) {
    const std::string& name = response.first;
    const boost::any& payload = response.second;
    if (name.empty())
        return true;
    if (boost::iequals(name, "EndTurn")) {
        say(player, "gets " + name);
        return false;
    }
    if (boost::iequals(name, "ProduceUnits")) {
        const auto* shares = boost::any_cast<std::vector<int> >(&payload);
        say(player, "gets " + name + " " + (shares ? join(*shares) : "(unexpected payload)"));
    } else if (boost::iequals(name, "AssignTaskForce")) {
        const auto* task = boost::any_cast<std::vector<std::string> >(&payload);
        if (!task || task->size() != 3) {
            say(player, "gets " + name + " (unexpected payload)");
            return true;
        }
        say(player, "gets " + name + " " + join(*task));
        int count = 0;
        if (positive_count((*task)[2], count)) {
            // Sent with the next update.
            say(player, "sends NewTaskForce " + (*task)[0] + " " + std::to_string(count));
            next = qv_ai_create_message("NewTaskForce", std::make_pair((*task)[0], count));
        } else
            say(player, "count \"" + (*task)[2] + "\" is not a positive number, no NewTaskForce");
    } else if (boost::iequals(name, "MoveTaskForce")) {
        const auto* move = boost::any_cast<std::pair<std::string, zul::Point> >(&payload);
        say(player, "gets " + name + " " +
                        (move ? move->first + " " + move->second.toString() : "(unexpected payload)"));
    } else {
        say(player, "gets " + name + " (ignored)");
    }
    return true;
}

bool play_turn(int player, int turn, const Options& options) {
    say(player, "turn " + std::to_string(turn));
    qv_ai_load_rule_libraries();
    qv_ai_create_agents(player, true);
    send_opening_messages(player, options);
    boost::any next;
    for (int pass = 1; pass <= options.maxPasses; ++pass) {
        qv_ai_update(player, next);
        next = boost::any();
        const AgentResponse response = qv_ai_get_response(player);
        qv_ai_confirm_response(player);
        if (!dispatch(player, response, next)) {
            say(player, "turn " + std::to_string(turn) + " ended after " + std::to_string(pass) +
                            " passes");
            return true;
        }
    }
    say(player, "no EndTurn after " + std::to_string(options.maxPasses) + " passes");
    return false;
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (arg == "--players" || arg == "--turns" || arg == "--max-passes") {
            int number = 0;
            if (!positive_count(value, number))
                return false;
            (arg == "--players" ? options.players
                                : arg == "--turns" ? options.turns : options.maxPasses) = number;
        } else if (arg == "--army") {
            std::istringstream in(value);
            std::vector<int> army;
            std::string item;
            int number = 0;
            while (std::getline(in, item, ',')) {
                if (!parse_count(item, number))
                    return false;
                army.push_back(number);
            }
            if (army.size() != 3)
                return false;
            options.army = army;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* const kUsage =
        "usage: qv_ai_driver [--players N] [--turns N] [--max-passes N] [--army HEROES,MELEE,SKIRMISHERS]\n";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<char> ended(options.players, 0);
    std::vector<std::thread> threads;
    for (int player = 1; player <= options.players; ++player) {
        threads.emplace_back([&options, &ended, player] {
            bool ok = true;
            for (int turn = 1; ok && turn <= options.turns; ++turn)
                ok = play_turn(player, turn, options);
            ended[player - 1] = ok;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (char ok : ended) {
        if (!ok)
            return 1;
    }
    return 0;
}
