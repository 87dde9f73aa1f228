// The AI command register: commands read from campaign data, run in the computer turn's
// priority windows around the patterns, finished for good, saved, and run with hook
// processing halted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ai/ai_fixture.h"
#include "ai/command_logics.h"
#include "ai/command_register.h"
#include "ai/patterns.h"
#include "campaign/mission_file.h"
#include "app/common/xml_util.h"
#include "world/exceptions.h"
#include "world/saved_game.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using ai::Command;
using ai::CommandRegister;

// commands() is the register singleton, read() parses XML text and hands the root element to
// readFrom, and states() lists each command's state in register order.
class CommandRegisterTest : public AiTest {
protected:
    static CommandRegister& commands() { return CommandRegister::instance(); }
    static void read(const std::string& xml) { commands().readFrom(parse_xml_text(xml)); }
    static std::vector<int> states() {
        std::vector<int> result;
        for (const Command* command : commands().getCommands())
            result.push_back(command->state);
        return result;
    }
};

// Notes the commands' states each time it is applied.
class StateRecorder : public ai::Pattern {
public:
    // Holds a reference to the caller's vector, so the vector has to outlive the registry that
    // owns this pattern.
    explicit StateRecorder(std::vector<std::vector<int>>& seen) : seen_(seen) {}
    // Takes a snapshot of every command's state at the moment the registry reaches this pattern,
    // which shows which priority windows have already run.
    void apply(Player*) override {
        std::vector<int> now;
        for (const Command* command : CommandRegister::instance().getCommands())
            now.push_back(command->state);
        seen_.push_back(now);
    }

private:
    std::vector<std::vector<int>>& seen_;
};

// Four eMove commands for player 1 at priorities 19, 20, 90 and 100, placed on both sides of the
// pattern priorities 20 and 90 used below.
const char* const kFourPriorities =
    "<commands>"
    "<command><objective>eMove</objective><player>1</player><priority>19</priority></command>"
    "<command><objective>eMove</objective><player>1</player><priority>20</priority></command>"
    "<command><objective>eMove</objective><player>1</player><priority>90</priority></command>"
    "<command><objective>eMove</objective><player>1</player><priority>100</priority></command>"
    "</commands>";

TEST_F(CommandRegisterTest, CommandsRunInTheWindowsAroundThePatterns) {
    read(kFourPriorities);
    ASSERT_EQ(commands().getCommands().size(), 4u);
    std::vector<std::vector<int>> seen;
    ai::PatternRegistry registry(true);
    registry.add(20, std::make_unique<StateRecorder>(seen));
    registry.add(90, std::make_unique<StateRecorder>(seen));
    // Worked example: before the pattern at 20 only the command at 19 has run, giving {2,0,0,0};
    // before the pattern at 90 the command at 20 has run too; after the patterns the command at 90
    // runs, while the one at 100 lies outside [0, 100) and keeps state 0.
    ai::run_patterns_and_commands(registry, player(kMen));
    // Commands without units are done as soon as they run.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{2, 0, 0, 0}, {2, 2, 0, 0}}));
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 2, 0}));
}

TEST_F(CommandRegisterTest, TheComputerTurnsPatternsStandBetweenTheWindows) {
    read(kFourPriorities);
    // PatternRegistry(false) carries the computer turn's own patterns, and the trace names the two
    // that run between the windows.
    ai::run_patterns_and_commands(ai::PatternRegistry(false), player(kMen));
    EXPECT_EQ(traced("AI "), (std::vector<std::string>{"AI DefendObjectsThatNeedProtection",
                                                        "AI MoveUnitsWithOutCommandsToHomePositions"}));
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 2, 0}));
    // Without patterns every unfinished command of the player runs, whatever its priority.
    ai::run_patterns_and_commands(ai::PatternRegistry(true), player(kMen));
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(CommandRegisterTest, AnAttackWithoutParametersIsDoneAndNeverRunsAgainAlsoAfterASave) {
    auto* attack = new Command(Command::eAttack);
    attack->player = kMen;
    commands().add(attack);
    // An attack with no params traces "invalid command params" and is marked finished; the second
    // call does not run it again, so the trace count stays at 1.
    commands().executeForPlayer(player(kMen));
    EXPECT_EQ(traced("AI AttackCommandLogic"), std::vector<std::string>{"AI AttackCommandLogic: invalid command params"});
    EXPECT_EQ(states(), std::vector<int>{Command::eFinished});
    commands().executeForPlayer(player(kMen));
    EXPECT_EQ(traced("AI AttackCommandLogic").size(), 1u);

    // Round trip through a saved game: the finished state and the null params both survive, and
    // the command still does not run after reading.
    const std::string saved = write_game_archive();
    commands().clear();
    read_game_archive(saved.data(), saved.size(), "round trip");
    ASSERT_EQ(states(), std::vector<int>{Command::eFinished});
    EXPECT_EQ(commands().getCommands()[0]->objective, Command::eAttack);
    EXPECT_EQ(commands().getCommands()[0]->params, nullptr);
    commands().executeForPlayer(player(kMen));
    EXPECT_EQ(traced("AI AttackCommandLogic").size(), 1u);
}

TEST_F(CommandRegisterTest, ACommandWithoutPlayerStopsTheReadingAndKeepsTheEarlierOnes) {
    // Reading stops by throwing at the command without <player>; the command already added stays,
    // and the third is never read.
    EXPECT_THROW(read("<commands>"
                      "<command><objective>eDefend</objective><player>2</player></command>"
                      "<command><objective>eDefend</objective></command>"
                      "<command><objective>eDefend</objective><player>3</player></command>"
                      "</commands>"),
                 qvx::XmlTagNoFoundException);
    ASSERT_EQ(commands().getCommands().size(), 1u);
    EXPECT_EQ(commands().getCommands()[0]->player, 2);
}

TEST_F(CommandRegisterTest, FieldsAndTheirDefaults) {
    // Collects warnings so the range messages for dispositionRadius can be checked.
    LogCapture log(zul::eLogWarning);
    // The first command sets every field, and "3 5-7" expands the range to 3, 5, 6, 7. The next
    // two carry bad values: priority "xx" gives 30, radii -1 and 100000 fall outside 0..20 and
    // become 6 with a warning, and "abc" and "nan" give factor 1.4. Of the six commands five are
    // kept; eFly is not among them.
    read("<commands>"
         "<command><objective>eAttack</objective><player>1</player>"
         "<pos><x>7</x><y>8</y></pos><unit><id>3 5-7</id></unit><taskForceId>north</taskForceId>"
         "<dispositionRadius>9</dispositionRadius><enoughToAttackScoreK>1.6</enoughToAttackScoreK></command>"
         "<command><objective>eAttack</objective><player>1</player><priority>xx</priority>"
         "<dispositionRadius>-1</dispositionRadius><enoughToAttackScoreK>abc</enoughToAttackScoreK></command>"
         "<command><objective>eAttack</objective><player>1</player>"
         "<dispositionRadius>100000</dispositionRadius><enoughToAttackScoreK>nan</enoughToAttackScoreK></command>"
         "<command><objective>eMove</objective><player>1</player><dispositionRadius>9</dispositionRadius></command>"
         "<command><objective>eFly</objective><player>1</player></command>"
         "<command><player>1</player></command>"
         "</commands>");
    const auto& read = commands().getCommands();
    ASSERT_EQ(read.size(), 5u);
    const auto* first = dynamic_cast<const ai::AttackCommandParams*>(read[0]->params);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dispositionRadius, 9);
    EXPECT_FLOAT_EQ(first->enoughToAttackScoreK, 1.6f);
    EXPECT_EQ(read[0]->pos, zul::Point(7, 8));
    EXPECT_EQ(read[0]->unitIds, (std::vector<std::int32_t>{3, 5, 6, 7}));
    EXPECT_EQ(read[0]->taskForceId, "north");
    // With no <priority> a command gets 30, the same value that "xx" gives.
    EXPECT_EQ(read[0]->priority, 30);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        const auto* params = dynamic_cast<const ai::AttackCommandParams*>(read[i]->params);
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(params->dispositionRadius, 6);
        EXPECT_FLOAT_EQ(params->enoughToAttackScoreK, 1.4f);
        EXPECT_EQ(read[i]->pos, zul::Point(0, 0));
    }
    EXPECT_EQ(read[1]->priority, 30);
    EXPECT_TRUE(log.contains("dispositionRadius -1 lies outside 0..20, 6 is used"));
    EXPECT_TRUE(log.contains("dispositionRadius 100000 lies outside 0..20, 6 is used"));
    // eMove reads no attack params, even though a dispositionRadius was given.
    EXPECT_EQ(read[3]->params, nullptr);
    EXPECT_EQ(read[4]->objective, Command::eNone);
    // A command of no known objective starts and never finishes.
    commands().executeCommand(read[4]);
    EXPECT_EQ(read[4]->state, Command::eStarted);
}

// The commands our missions give their computer players lie in the windows a computer turn runs
// ([0, 100)): the dark side's order to defend its castle in Border Wars' first mission had
// priority 100 and was never carried out.
TEST_F(CommandRegisterTest, OurMissionsCommandsForComputersRunInTheirTurns) {
    int missions = 0;
    // Scans every XML file under the source's campaign directory and keeps only those whose text
    // begins with <Campaign>.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QV_SOURCE_DIR) + "/campaign")) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.rfind("<Campaign>", 0) != 0)
            continue;
        ++missions;
        const qvx::campaign::MissionFile mission = qvx::campaign::read_mission_file(entry.path().string());
        // Depth-first search with an explicit stack; every aicommands element found anywhere in
        // the file is read into the register.
        std::vector<zul::xml::XmlElementPtr> open{parse_xml_text(text)};
        while (!open.empty()) {
            const zul::xml::XmlElementPtr element = open.back();
            open.pop_back();
            if (element == nullptr)
                continue;
            if (element->getTagName() == "aicommands")
                commands().readFrom(element);
            std::vector<zul::xml::XmlElementPtr> children;
            element->getChildren(children);
            open.insert(open.end(), children.begin(), children.end());
        }
        for (const Command* command : commands().getCommands()) {
            const auto& players = mission.players.entries;
            // The bounds check skips player indices the mission does not list; only players of
            // type 1 are held to the window.
            if (command->player >= 0 && command->player < static_cast<int>(players.size()) &&
                players[command->player].type == 1) {
                EXPECT_TRUE(command->priority >= 0 && command->priority < 100)
                    << entry.path() << ": player " << command->player << ", priority " << command->priority;
            }
        }
        // Cleared so that each mission's commands are checked on their own.
        commands().clear();
    }
    // At least six missions have to be found, so an empty or moved directory fails the test
    // instead of passing with no checks.
    EXPECT_GE(missions, 6);
}

TEST_F(CommandRegisterTest, TheUnitsOfACommand) {
    Army* army = armyAt(3, 3, walkers(4, kMen), kMen);
    const std::vector<Unit*> units = army->getUnits();
    units[0]->addSkill(eUnitIdSkill, 5, false, "");
    units[1]->addSkill(eTaskforceSkill, 1, false, "north");
    units[2]->addSkill(eTaskforceSkill, 1, false, "");
    Command byId(Command::eMove);
    byId.player = kMen;
    byId.unitIds = {5};
    byId.taskForceId = "north";
    std::vector<Unit*> found;
    // Matching is by the id skill's value (unit 0, value 5) and by task-force name (unit 1,
    // "north"); unit 3 has neither and is left out.
    byId.getUnits(found);
    EXPECT_EQ(found, (std::vector<Unit*>{units[0], units[1]}));
    Command emptyTaskForce(Command::eMove);
    emptyTaskForce.player = kMen;
    found.clear();
    // An empty taskForceId matches unit 2, whose task-force skill holds an empty name, and not
    // unit 3, which has no such skill.
    emptyTaskForce.getUnits(found);
    EXPECT_EQ(found, std::vector<Unit*>{units[2]});
    Command byIndex(Command::eMove);
    // These are unit ids; 999 and -1 match no unit and are skipped, leaving only units[3].
    byIndex.units = {units[3]->id, 999, -1};
    found.clear();
    byIndex.getUnits(found);
    EXPECT_EQ(found, std::vector<Unit*>{units[3]});
}

// Hands the queued hooks to the listeners after every step, as the play state's tick would
// while a walk draws its frames.
class TickingMover : public qvx::ArmyMover {
public:
    // Runs the normal move and then empties the hook queue at once, so any hook that gets through
    // during a command's walk reaches the listeners straight away.
    bool moveArmy(Army& army, int x, int y) override {
        const bool moved = qvx::ArmyMover::moveArmy(army, x, y);
        qvx::game_hook_tracker().processQueue(current_player_index);
        return moved;
    }
};

// Bound to player 1, never expires and only counts the hooks it receives.
class CountingListener : public qvx::ActionHookListener {
public:
    std::string toString() const override { return "counter"; }
    int getPlayer() const override { return 1; }
    bool isExpired(int) override { return false; }
    void handleActionHook(const std::shared_ptr<qvx::ActionHookParams>&) override { ++hooks; }
    void handleExpiration() override {}
    int hooks = 0;
};

TEST_F(CommandRegisterTest, HooksOfTheCommandsMovesWaitUntilTheCommandsAreDone) {
    TickingMover ticking;
    qvx::ScopedArmyOrderService installed(ticking);
    CountingListener counter;
    counter.setKeepListening(true);
    qvx::game_hook_tracker().addListener(qvx::eActionHook_EnterSquare, &counter);
    Army* army = armyAt(2, 3, walkers(2, kMen), kMen);
    auto* move = new Command(Command::eMove);
    move->player = kMen;
    move->pos = zul::Point(8, 3);
    for (const Unit* unit : army->getUnits())
        move->units.push_back(unit->id);
    commands().add(move);
    // Worked number: the army walks from (2,3) to (7,3), 5 steps. Although TickingMover processes
    // the queue after every step, the counter sees nothing until the command is done; the explicit
    // processQueue afterwards then delivers 5 enter-square hooks.
    commands().executeForPlayer(player(kMen));
    EXPECT_EQ(army->getPosition(), zul::Point(7, 3));
    EXPECT_EQ(move->state, Command::eFinished);
    EXPECT_EQ(counter.hooks, 0);
    EXPECT_FALSE(qvx::game_hook_tracker().isStopped());
    qvx::game_hook_tracker().processQueue(kMen);
    EXPECT_EQ(counter.hooks, 5);
    // Removed so that the tracker keeps no pointer to this stack object after the test ends.
    qvx::game_hook_tracker().removeListener(&counter);
    qvx::game_hook_tracker().eraseRemovedListeners();
}

}  // namespace
}  // namespace qvtest
