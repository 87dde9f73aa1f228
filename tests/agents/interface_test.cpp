// The built library through its exports, and the driver program that plays turns against it
// in temporary data folders (rules load once per process, from the working directory).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "agent.h"
#include "qv_ai_agents"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// status stays -1 when popen fails or the command does not exit normally.
struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Runs a shell line that first changes into folder, which is wrapped in single quotes and so must
// contain none itself. 2>&1 merges standard error into the captured text. Output is read in
// 4096-byte chunks until fread returns 0, then pclose's wait status is decoded: for example, a
// normal exit with code 1 gives status 1.
RunResult run(const std::string& folder, const std::string& command) {
    RunResult result;
    const std::string line = "cd '" + folder + "' && " + command + " 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Splits on newline only. A trailing newline adds no empty last line, and any '\r' stays in the
// line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A data folder holding the shipped rules files, with some of them replaced.
class DataFolder {
public:
    // Copies the four shipped rules files from QV_SOURCE_DIR into the same relative path under a
    // temporary directory, then overwrites the ones named in replaced. copy_file throws if a
    // source file is absent. The driver runs with this directory as its working directory, so it
    // reads these copies.
    explicit DataFolder(const std::map<std::string, std::string>& replaced = {}) {
        const fs::path rules = fs::path(dir_.path()) / "assets/ai/default";
        fs::create_directories(rules);
        for (const char* file : {"king.rules", "treasurer.rules", "warlord.rules", "diplomat.rules"})
            fs::copy_file(fs::path(QV_SOURCE_DIR) / "assets/ai/default" / file, rules / file);
        for (const auto& file : replaced)
            dir_.write("assets/ai/default/" + file.first, file.second);
    }
    const std::string& path() const { return dir_.path(); }

    // The driver path is quoted, but arguments are appended unquoted, so the shell splits them
    // into words.
    RunResult drive(const std::string& arguments = "") const {
        return run(path(), std::string("'") + QV_AI_DRIVER + "' " + arguments);
    }

private:
    qvtest::TempDir dir_;
};

// The index of the first line at or after `from` that equals `line`, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& line, int from = 0) {
    // from is taken as a start index; callers pass 0 or one past an earlier match.
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == line)
            return static_cast<int>(i);
    }
    return -1;
}

// Each line found in the output after the previous one.
void expect_in_order(const RunResult& result, const std::vector<std::string>& wanted) {
    const std::vector<std::string> lines = lines_of(result.output);
    const std::string& output = result.output;
    // Each search starts one past the previous match, so the wanted lines must appear in this
    // order, with any other lines allowed between them. ASSERT_GE only leaves this helper on
    // failure.
    int at = 0;
    for (const std::string& line : wanted) {
        const int found = find_line(lines, line, at);
        ASSERT_GE(found, 0) << "missing in order: " << line << "\n" << output;
        at = found + 1;
    }
}

TEST(AgentsLibrary, ExportsExactlyTheNineFunctions) {
    // -D lists dynamic symbols, -C demangles them, and --defined-only leaves out symbols the
    // library imports.
    const RunResult nm = run(".", std::string("nm -DC --defined-only '") + QV_AGENTS_LIBRARY + "'");
    ASSERT_EQ(0, nm.status) << nm.output;
    std::multiset<std::string> names;
    for (const std::string& line : lines_of(nm.output)) {
        // "<address> <type> <name>": the name up to its argument list.
        const std::string name = line.substr(line.find(' ', line.find(' ') + 1) + 1);
        names.insert(name.substr(0, name.find_first_of("[(")));
        // Every defined export must be of type T, a code symbol, so no data or weak symbols are
        // exported.
        EXPECT_EQ("T", line.substr(line.find(' ') + 1, 1)) << line;
    }
    const std::multiset<std::string> expected{
        "qv_ai_load_rule_libraries", "qv_ai_create_agents", "qv_ai_create_fact_",
        "qv_ai_create_message",      "qv_ai_update",        "qv_ai_get_response",
        "qv_ai_confirm_response",    "qv_ai_save_state",    "qv_ai_restore_state"};
    // A multiset also fails if any of the nine names appears twice.
    EXPECT_EQ(expected, names) << nm.output;
    // The argument types are part of the exported names.
    EXPECT_NE(std::string::npos, nm.output.find("qv_ai_update(int, boost::any const&)"));
    EXPECT_NE(std::string::npos, nm.output.find("qv_ai_create_agents(int, bool)"));
}

TEST(AgentsLibrary, TheDriverDoesNotStartWithoutTheLibrary) {
    const DataFolder data;
    qvtest::TempDir install;
    fs::create_directories(install.file("bin"));
    fs::create_directories(install.file("lib"));
    // The driver and library are copied into bin and lib of a fresh tree, so the driver is run
    // away from the build directory.
    fs::copy_file(QV_AI_DRIVER, install.file("bin/qv_ai_driver"));
    fs::copy_file(QV_AGENTS_LIBRARY, install.file("lib/libqv_ai_agents.so"));
    const std::string driver = "'" + install.file("bin/qv_ai_driver") + "'";

    const RunResult with = run(data.path(), driver);
    EXPECT_EQ(0, with.status) << with.output;

    fs::rename(install.file("lib/libqv_ai_agents.so"), install.file("libqv_ai_agents.so"));
    const RunResult without = run(data.path(), driver);
    // With the library moved out of lib, the copy fails and names the library it could not find.
    EXPECT_NE(0, without.status);
    EXPECT_NE(std::string::npos, without.output.find("libqv_ai_agents.so")) << without.output;
    // No per-player output means the driver stopped before playing any turn.
    EXPECT_EQ(std::string::npos, without.output.find("player 1")) << without.output;
}

TEST(AgentsLibrary, OurRulesPlayATurnToItsEnd) {
    const DataFolder data;
    // Only the army composition is given; every other setting keeps the driver's default.
    const RunResult result = data.drive("--army 1,8,4");
    ASSERT_EQ(0, result.status) << result.output;
    expect_in_order(result,
                    {"player 1: sends ArmyComposition 1 8 4 12",
                     "King thinks -> Produce_Mixed",
                     "King thinks -> Raise_Vanguard",
                     "player 1: sends DiplomaticState 1 players",
                     "player 1: sends InfluenceMap",
                     "player 1: gets ProduceUnits 50 50 0 0",
                     "player 1: gets AssignTaskForce Vanguard hero 1",
                     "player 1: sends NewTaskForce Vanguard 1",
                     "King thinks -> Vanguard_Marches",
                     "player 1: gets AssignTaskForce Vanguard melee 4",
                     "player 1: sends NewTaskForce Vanguard 4",
                     "player 1: gets MoveTaskForce Vanguard (13,8)",
                     "King thinks -> Nothing_Left_To_Do",
                     "player 1: gets EndTurn",
                     "player 1: turn 1 ended after 5 passes"});
    // No line contains "Error", so the shipped rules parse and the King reports no failure during
    // the turn.
    EXPECT_EQ(std::string::npos, result.output.find("Error")) << result.output;
}

// Every army balance gets production and task forces, and every turn ends; a task force moves
// only on the turn it is first formed.
TEST(AgentsLibrary, OurRulesEndEveryTurnForEveryArmy) {
    // For each army argument: the melee and skirmisher numbers ProduceUnits must carry, and the
    // exact moves expected across all three turns.
    struct Case {
        const char* army;
        const char* produce;
        std::vector<const char*> moves;
    } cases[] = {
        {"0,10,0", "25 75", {"Vanguard (13,8)"}},
        {"1,8,4", "50 50", {"Vanguard (13,8)"}},
        {"2,0,0", "50 50", {"Vanguard (13,8)", "Archers (10,8)"}},
        {"0,5,5", "50 50", {"Vanguard (13,8)", "Archers (10,8)"}},
        {"0,3,7", "50 50", {"Archers (10,8)"}},
        {"0,1,9", "75 25", {"Archers (10,8)"}},
    };
    const DataFolder data;
    for (const Case& c : cases) {
        const RunResult result = data.drive(std::string("--turns 3 --army ") + c.army);
        ASSERT_EQ(0, result.status) << c.army << "\n" << result.output;
        const std::vector<std::string> lines = lines_of(result.output);
        for (int turn = 1; turn <= 3; ++turn) {
            const std::string end = "player 1: turn " + std::to_string(turn) + " ended after ";
            EXPECT_NE(std::string::npos, result.output.find(end)) << c.army << " turn " << turn;
        }
        EXPECT_NE(std::string::npos,
                  result.output.find(std::string("gets ProduceUnits ") + c.produce + " 0 0"))
            << c.army << "\n" << result.output;
        std::size_t moves = 0;
        for (const std::string& line : lines)
            moves += line.find("gets MoveTaskForce") != std::string::npos;
        EXPECT_EQ(c.moves.size(), moves) << c.army << "\n" << result.output;
        for (const char* move : c.moves) {
            EXPECT_GE(find_line(lines, std::string("player 1: gets MoveTaskForce ") + move), 0)
                << c.army << "\n" << result.output;
        }
    }
}

// Each payload the program sends is recognised by the library's King, and each response's
// payload by the driver, although each side has its own copy of the types.
TEST(AgentsLibrary, PayloadsAreRecognisedAcrossTheBoundary) {
    // The rules use lowercase endturn and a target written as 3_4. The driver must print the
    // target as (3,4) and end the turn on endturn.
    const DataFolder data(std::map<std::string, std::string>{
        {"king.rules", "rule{Army}if{ArmyBalance(melee=tiny)}then{DiplomaticAction;}\n"
                       "rule{Map}if{InfluenceMap}then{AssignTaskForce(name=Scouts,type=skirm,num=2);}\n"
                       "rule{Force}if{TaskForce(name=Scouts)}then{MoveTaskForce(name=Scouts,target=3_4);}\n"
                       "rule{Done}if{Idle}then{endturn;}\n"}});
    // Without arguments the driver sends the same composition 1 8 4 12 as the explicit --army
    // 1,8,4 run.
    const RunResult result = data.drive();
    ASSERT_EQ(0, result.status) << result.output;
    expect_in_order(result, {"player 1: sends ArmyComposition 1 8 4 12",
                             "King thinks -> Army",
                             "player 1: sends InfluenceMap",
                             "King thinks -> Map",
                             "player 1: gets AssignTaskForce Scouts skirm 2",
                             "player 1: sends NewTaskForce Scouts 2",
                             "King thinks -> Force",
                             "player 1: gets MoveTaskForce Scouts (3,4)",
                             "King thinks -> Done",
                             "player 1: gets endturn",
                             "player 1: turn 1 ended after 3 passes"});
}

TEST(AgentsLibrary, BrokenRulesAreReportedAndTheKingFindsNoRuleSet) {
    const DataFolder data(std::map<std::string, std::string>{
        {"king.rules", "rule { Broken }\nif { }\nthen { EndTurn; }\n"}});
    // The King's rules fail to parse, so no EndTurn can come. The driver gives up after three
    // passes and exits with code 1.
    const RunResult result = data.drive("--max-passes 3");
    EXPECT_EQ(1, result.status) << result.output;
    expect_in_order(result,
                    {"player 1: turn 1",
                     "Error! Expecting <expr_seq> here: \" }",
                     "then { EndTurn; }",
                     "\"",
                     "player 1: sends ArmyComposition 1 8 4 12",
                     "[King] think() -> Error : ruleset not found!",
                     "[King] think() -> Error : ruleset not found!",
                     "player 1: no EndTurn after 3 passes"});
}

TEST(AgentsLibrary, FourPlayersAtOnceInTheDriver) {
    const DataFolder data;
    // Four players over two turns in one driver run: each must finish turn 2 and move its
    // Vanguard.
    const RunResult result = data.drive("--players 4 --turns 2");
    ASSERT_EQ(0, result.status) << result.output;
    for (int player = 1; player <= 4; ++player) {
        const std::string prefix = "player " + std::to_string(player) + ": ";
        EXPECT_NE(std::string::npos, result.output.find(prefix + "turn 2 ended after"))
            << result.output;
        EXPECT_NE(std::string::npos, result.output.find(prefix + "gets MoveTaskForce Vanguard (13,8)"))
            << result.output;
    }
}

// One computer turn as the program's agent thread plays it; true when EndTurn came.
bool play_turn(int player, std::vector<std::string>& seen) {
    // Called on every turn; the rules are read only by the first call in the process.
    qv_ai_load_rule_libraries();
    // Passing true keeps a player's existing group, so each of its later turns continues with the
    // same agents.
    qv_ai_create_agents(player, true);
    qv_ai_update(player, qv_ai_create_message("ArmyComposition", std::vector<int>{1, 8, 4, 12}));
    qv_ai_update(player, qv_ai_create_message("DiplomaticState",
                                              std::map<std::string, std::string>{{"p", "1;ally;0;alive"}}));
    std::unique_ptr<InfluenceMap> map(new InfluenceMap());
    qv_ai_update(player, qv_ai_create_message("InfluenceMap", *map));
    boost::any next;
    // Each pass sends the pending message (empty on the first pass), then reads the front response
    // and confirms it. An AssignTaskForce is answered on the next pass with NewTaskForce, built
    // from element 0 (the name) and element 2 (the number). The function fails on a move to any
    // point other than (13,8), or after 100 passes without EndTurn.
    for (int pass = 0; pass < 100; ++pass) {
        qv_ai_update(player, next);
        next = boost::any();
        const AgentResponse response = qv_ai_get_response(player);
        qv_ai_confirm_response(player);
        if (!response.first.empty())
            seen.push_back(response.first);
        if (response.first == "EndTurn")
            return true;
        if (response.first == "AssignTaskForce") {
            // any_cast to a reference throws if the payload has another type, so a mismatch ends
            // the test with an exception.
            const auto& task = boost::any_cast<const std::vector<std::string>&>(response.second);
            // std::stoi throws if the number element is not numeric.
            next = qv_ai_create_message("NewTaskForce", std::make_pair(task.at(0), std::stoi(task.at(2))));
        }
        if (response.first == "MoveTaskForce") {
            const auto& move = boost::any_cast<const std::pair<std::string, zul::Point>&>(response.second);
            if (move.second != zul::Point(13, 8))
                return false;
        }
    }
    return false;
}

// Run from the source tree, whose rules the library loads once for this process.
TEST(AgentsLibrary, FourThreadsCallTheExportsAtOnce) {
    // The process's working directory becomes the source tree, so the relative assets path
    // resolves for every thread and later test.
    ASSERT_EQ(0, ::chdir(QV_SOURCE_DIR));
    // Thread t plays as player 1000+t and its update-only player is 1100+t, so no two threads
    // share a player.
    const int base = 1000;
    std::atomic<int> ended{0};
    std::vector<std::vector<std::string> > seen(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &ended, &seen] {
            const int player = base + t;
            // Four threads each ending three turns give 12. Any lost turn, or a non-empty response
            // for the update-only player, which subtracts 100, breaks the check below.
            for (int turn = 0; turn < 3; ++turn)
                ended += play_turn(player, seen[t]);
            // A player that only ever had updates: empty responses, no crash.
            qv_ai_update(player + 100, boost::any());
            const AgentResponse none = qv_ai_get_response(player + 100);
            qv_ai_confirm_response(player + 100);
            if (!none.first.empty() || !none.second.empty())
                ended -= 100;
            // These exports run concurrently only to show the calls do not crash; their results
            // are not checked.
            qv_ai_create_fact_("Idle", {{"a", "1"}, {"A", "2"}});
            boost::shared_array<unsigned char> data;
            unsigned int size = 0;
            qv_ai_save_state(data, size);
            qv_ai_restore_state(data, size);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(12, ended.load());
    // Each thread must see the first turn's five responses, then four for each later turn, without
    // a MoveTaskForce: 13 names in all.
    const std::vector<std::string> first_turn{"ProduceUnits", "AssignTaskForce", "AssignTaskForce",
                                              "MoveTaskForce", "EndTurn"};
    const std::vector<std::string> later_turn{"ProduceUnits", "AssignTaskForce", "AssignTaskForce",
                                              "EndTurn"};
    for (const auto& names : seen) {
        std::vector<std::string> expected = first_turn;
        expected.insert(expected.end(), later_turn.begin(), later_turn.end());
        expected.insert(expected.end(), later_turn.begin(), later_turn.end());
        EXPECT_EQ(expected, names);
    }
}

// The rules load on the first call of the process only: a file that appears later is not read,
// and the King it belongs to keeps finding no rule set. Run in a process of its own.
TEST(AgentsLibrary, RulesLoadOnTheFirstCallOfTheProcessOnly) {
    // In the threadsafe style the child re-executes the test binary, so it starts without rules
    // loaded by earlier tests in the parent process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int code = 3;
            {
                const qvtest::TempDir dir;
                if (::chdir(dir.path().c_str()) == 0) {
                    qv_ai_load_rule_libraries();  // no rules files yet
                    dir.write("assets/ai/default/king.rules", "rule{done}if{Idle}then{EndTurn;}");
                    qv_ai_load_rule_libraries();
                    qv_ai_create_agents(5, true);
                    qv_ai_update(5, boost::any());
                    // 0 means the King produced no response, because the later file was never
                    // read. 1 means it was read, 3 means the chdir into the directory failed, and
                    // 10 is added if the return to / fails.
                    code = qv_ai_get_response(5).first.empty() ? 0 : 1;
                }
                code += ::chdir("/") == 0 ? 0 : 10;
            }
            std::exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AgentsLibrary, MessagesAndFactValues) {
    const boost::any message = qv_ai_create_message("NewTaskForce", std::make_pair(std::string("x"), 2));
    // A message is a pair of name and boost::any, and the payload inside keeps its exact type,
    // pair<string, int>.
    const auto& pair = boost::any_cast<const std::pair<std::string, boost::any>&>(message);
    EXPECT_EQ("NewTaskForce", pair.first);
    EXPECT_EQ(2, (boost::any_cast<std::pair<std::string, int> >(pair.second).second));
    const boost::any fact = qv_ai_create_fact_("Idle", {{"B", "1"}, {"a", "2"}, {"b", "3"}});
    const auto* made = boost::any_cast<boost::shared_ptr<zul::ai::Fact> >(&fact);
    ASSERT_TRUE(made);
    const zul::ai::Fact& idle = **made;
    EXPECT_EQ("Idle", idle.name);
    EXPECT_FALSE(idle.negation);
    EXPECT_EQ(0, idle.value);
    // In the map's own order B, a, b: b is the same key as B and is dropped.
    ASSERT_TRUE(idle.params);
    EXPECT_EQ(2u, idle.params->size());
    // "b" finds the value given under "B", and "A" finds the one under "a", so keys are matched
    // without regard to case and the first of two equal keys keeps its value.
    EXPECT_EQ("1", idle.params->at("b"));
    EXPECT_EQ("2", idle.params->at("A"));
}

}  // namespace
