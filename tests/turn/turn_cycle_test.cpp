// The turn cycle: the end of a turn with its summary, the hand-off order of end_turn, the game
// over without a human player, the defeat test, and the new turn's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <chrono>
#include <thread>

#include "app/common/game_logic.h"
#include "app/common/quorvane_config.h"
#include "campaign/action_hook.h"
#include "rules/effect_state.h"
#include "sites/basic_sites.h"
#include "support/temp_dir.h"
#include "turn/turn_fixture.h"
#include "world/turn_cycle.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

class TurnCycleTest : public TurnTest {
protected:
    // The turn lines of the log in order: "end BEGIN", "end END", "neutral N", "computer N",
    // "new turn <name>", "end of turn".
    static std::vector<std::string> turnLines(const LogCapture& log) {
        std::vector<std::string> lines;
        for (const std::string& line : log.lines()) {
            if (line.find("end_turn() - BEGIN") != std::string::npos)
                lines.push_back("end BEGIN");
            else if (line.find("end_turn() - END") != std::string::npos)
                lines.push_back("end END");
            else if (line.find("NEUTRAL TURN -> ") != std::string::npos)
                lines.push_back("neutral " + line.substr(line.find("-> ") + 3));
            else if (line.find("COMPUTER TURN -> ") != std::string::npos)
                lines.push_back("computer " + line.substr(line.find("-> ") + 3));
            else if (line.find("] Player::onEndOfTurn()") != std::string::npos)
                lines.push_back("end of turn");
            else if (line.find("Player::onNewTurn() - BEGIN") != std::string::npos)
                lines.push_back("new turn");
        }
        return lines;
    }
};

TEST_F(TurnCycleTest, HandOffOrderAndTurnCounter) {
    fourPlayers();
    makeCurrent(1);
    LogCapture log(zul::eLogInfo);
    end_turn(true);
    EXPECT_EQ(&player(3), current_player);
    EXPECT_EQ(1, turn_counter);
    end_turn(true);
    EXPECT_EQ(&player(1), current_player);
    EXPECT_EQ(2, turn_counter);
    const std::vector<std::string> expected{
        "end BEGIN", "end of turn",                      // player 1 leaves
        "new turn",  "end of turn", /* computer 2: */    // its new turn and end
        "new turn",  "end END",                          // player 3
        "end BEGIN", "end of turn",                      // player 3 leaves
        "new turn",  "end of turn",                      // the neutral player, turn 2
        "new turn",  "end END",                          // player 1 again
    };
    std::vector<std::string> lines = turnLines(log);
    std::vector<std::string> plays;
    for (const std::string& line : lines)
        if (line.rfind("computer", 0) == 0 || line.rfind("neutral", 0) == 0)
            plays.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"computer 1, player id 2", "neutral 2, player id 0"}), plays);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) {
                                   return l.rfind("computer", 0) == 0 || l.rfind("neutral", 0) == 0;
                               }),
                lines.end());
    EXPECT_EQ(expected, lines);
    EXPECT_TRUE(player(1).isNewTurnActionDone());
    EXPECT_FALSE(player(3).isNewTurnActionDone());
}

TEST_F(TurnCycleTest, InactiveNeutralPlaysItsTurnButGetsNoEndOfTurn) {
    fourPlayers();
    player(0).setActive(false);
    makeCurrent(3);
    LogCapture log(zul::eLogInfo);
    end_turn(true);
    const std::vector<std::string> lines = turnLines(log);
    EXPECT_EQ((std::vector<std::string>{"end BEGIN", "end of turn", "neutral 2, player id 0",
                                        "new turn", "new turn", "end END"}),
              lines);
    EXPECT_EQ(&player(1), current_player);
}

TEST_F(TurnCycleTest, WithoutAnActiveHumanTheGameEndsAfterOneCycle) {
    fourPlayers();
    player(1).setControl(Player::kComputer);
    player(3).setControl(Player::kComputer);
    makeCurrent(0);
    end_turn(true);
    EXPECT_TRUE(services.logic.over);
    EXPECT_TRUE(services.journal.contains("game over: No active human player is left."));
    EXPECT_EQ(1, services.journal.count("agents: 1"));
    EXPECT_EQ(1, services.journal.count("agents: 3"));

    EXPECT_TRUE(game_over);

    // Another game, in which nobody is active.
    for (Player* p : Player::list)
        p->setActive(false);
    services.logic.over = false;
    game_over = false;
    end_turn(true);
    EXPECT_TRUE(services.journal.contains("game over: No active player is left."));
}

// A game that ends in a turn of the cycle (a mission lost in the computer's turn) ends the cycle
// there: no further player plays, no new turn begins, and a later end of turn does nothing.
TEST_F(TurnCycleTest, AGameThatEndsInTheCycleStopsItThere) {
    fourPlayers();
    makeCurrent(1);
    services.computers.onTurn = [](int) { game_over = true; };
    LogCapture log(zul::eLogInfo);
    end_turn(true);
    EXPECT_EQ((std::vector<std::string>{"end BEGIN", "end of turn", "computer 1, player id 2", "new turn"}),
              turnLines(log))
        << "player 2's own new turn, then nobody's";
    EXPECT_EQ(&player(2), current_player);
    EXPECT_FALSE(player(3).isNewTurnActionDone());

    end_turn(true);
    EXPECT_EQ(&player(2), current_player);
    EXPECT_EQ(1, services.journal.count("end turn dialog: 1")) << "no board once the game is over";
    EXPECT_NE(std::string::npos, log.lines().back().find("the game is over")) << log.lines().back();
}

TEST_F(TurnCycleTest, EndTurnDialogCanLeaveForTheGameMenu) {
    fourPlayers();
    makeCurrent(1);
    services.screen.beginTurn = false;
    end_turn(false);
    EXPECT_EQ(&player(1), current_player);
    EXPECT_TRUE(services.journal.contains("game menu: 0"));
}

TEST_F(TurnCycleTest, DefeatOnlyInAFreeGame) {
    fourPlayers();
    makeCurrent(1);
    City::delItem(player(3).getCapital()->id);
    game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
    end_turn(true);
    EXPECT_EQ(&player(3), current_player);
    EXPECT_TRUE(player(3).isActive());

    makeCurrent(1);
    game::current_game_logic().gameType.mode = game::GameType::kFreeGame;
    end_turn(true);
    EXPECT_TRUE(services.journal.contains("defeat: 3"));
    EXPECT_FALSE(player(3).isActive());
    EXPECT_EQ(&player(1), current_player);

    // A dark player without a capital keeps playing while he owns a portal.
    player(3).setActive(true);
    player(3).setSide(Player::kDark);
    Portal::createItemAt(40, 40, &player(3));
    makeCurrent(1);
    end_turn(true);
    EXPECT_EQ(&player(3), current_player);
}

// Each end-turn board as the player at it sees it: whether it may begin, and the human it names
// (the one whose turn Begin starts and whose password it asks). It answers with the next of
// `answers` (none left: Begin).
class BoardNamingScreen : public FakePlayScreen {
public:
    using FakePlayScreen::FakePlayScreen;
    bool endTurnDialog(bool canBegin) override {
        const Player* next = PlayerUtil::getNextHumanPlayer();
        boards.push_back(std::string(canBegin ? "Begin" : "no Begin") + ", names " +
                         (next ? std::to_string(next->getId()) : std::string("nobody")));
        FakePlayScreen::endTurnDialog(canBegin);
        const bool answer = answers.empty() || answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    std::vector<std::string> boards;
    std::deque<bool> answers;
};

// A human defeated as his turn comes hands the turn on through the next human's board, as any
// turn does: the board comes after the defeat, names that human (his password is asked there)
// and in a network game cannot begin. The defeated player is out: no end-of-turn upkeep, never
// stopped at again.
TEST_F(TurnCycleTest, DefeatHandsOnThroughTheNextHumansBoard) {
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "a network game" : "a hotseat game");
        BoardNamingScreen screen(services.journal);
        qvx::ScopedPlayScreenService scope(screen);
        services.journal.lines.clear();
        turn_counter = 1;
        fourPlayers();  // humans 1 and 3, computer 2
        game::current_game_logic().gameType.network = network;
        City::delItem(player(3).getCapital()->id);
        makeCurrent(1);
        LogCapture log(zul::eLogInfo);
        end_turn(!network);
        const std::string begin = network ? "no Begin" : "Begin";
        EXPECT_EQ((std::vector<std::string>{begin + ", names 3", begin + ", names 1"}), screen.boards);
        // The defeat comes between the two boards.
        std::vector<std::string> order;
        for (const std::string& line : services.journal.lines)
            if (line == "defeat: 3" || line.rfind("end turn dialog: ", 0) == 0)
                order.push_back(line);
        const std::string board = std::string("end turn dialog: ") + (network ? "0" : "1");
        EXPECT_EQ((std::vector<std::string>{board, "defeat: 3", board}), order);
        EXPECT_FALSE(player(3).isActive());
        EXPECT_EQ(&player(1), current_player);
        EXPECT_EQ(2, turn_counter);
        // Player 3 had no end of turn: player 1's, the computer's and the neutral player's only.
        std::vector<std::string> lines = turnLines(log);
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) {
                                       return l.rfind("computer", 0) == 0 || l.rfind("neutral", 0) == 0;
                                   }),
                    lines.end());
        EXPECT_EQ((std::vector<std::string>{"end BEGIN", "end of turn", "new turn", "end of turn", "new turn",
                                            "end of turn", "new turn", "end END"}),
                  lines);

        // The next end of turn goes round to player 1 again, past player 3.
        screen.boards.clear();
        end_turn(!network);
        EXPECT_EQ((std::vector<std::string>{begin + ", names 1"}), screen.boards);
        EXPECT_EQ(&player(1), current_player);
        EXPECT_EQ(3, turn_counter);
        EXPECT_EQ(1, services.journal.count("defeat: 3"));
    }
    game::current_game_logic().gameType.network = false;
}

// Exit at the board after a defeat leaves for the game menu with the turn not begun.
TEST_F(TurnCycleTest, ExitAtTheBoardAfterADefeatLeavesTheTurnUnbegun) {
    BoardNamingScreen screen(services.journal);
    qvx::ScopedPlayScreenService scope(screen);
    fourPlayers();
    City::delItem(player(3).getCapital()->id);
    makeCurrent(1);
    screen.answers = {true, false};
    end_turn(true);
    EXPECT_EQ((std::vector<std::string>{"Begin, names 3", "Begin, names 1"}), screen.boards);
    EXPECT_TRUE(services.journal.contains("game menu: 1"));
    EXPECT_EQ(&player(3), current_player) << "nobody's turn began";
    EXPECT_FALSE(player(1).isNewTurnActionDone());
}

// A defeat that leaves no human player shows no board for nobody: the cycle ends the game.
TEST_F(TurnCycleTest, ADefeatThatLeavesNoHumanEndsTheGame) {
    BoardNamingScreen screen(services.journal);
    qvx::ScopedPlayScreenService scope(screen);
    fourPlayers();
    player(3).setControl(Player::kComputer);
    City::delItem(player(1).getCapital()->id);
    makeCurrent(1);
    end_turn(true);
    EXPECT_EQ((std::vector<std::string>{"Begin, names 1"}), screen.boards);
    EXPECT_TRUE(services.journal.contains("defeat: 1"));
    EXPECT_TRUE(services.journal.contains("game over: No active human player is left."));
}

TEST_F(TurnCycleTest, EndOfTurnSummary) {
    makeCurrent(1);
    tables.unitTemplate(3).typeName = "Archer";
    tables.unitTemplate(5).typeNamePl = "Swordsmen";
    Unit* weak = newUnit(1, 3);
    weak->effects.effects.push_back(qvx::Effect(eDeathWeakness, 1));
    qvx::Effect service(eLimitedServiceEffect, 3);
    service.age = 3;
    weak->effects.effects.push_back(service);  // weakness first, even with service over
    std::vector<Unit*> units{weak};
    for (int i = 0; i < 3; ++i) {
        Unit* deserter = newUnit(1, 5);
        deserter->effects.effects.push_back(qvx::Effect(eUpkeepNotReceivedEffect, 4));
        units.push_back(deserter);
    }
    Unit* stays = newUnit(1, 5);
    qvx::Effect young(eLimitedServiceEffect, 3);
    young.age = 2;
    stays->effects.effects.push_back(young);
    units.push_back(stays);
    newArmy(1, 5, 5, units);
    player(1).onEndOfTurn();
    EXPECT_EQ("Died of weakness: 1 Archer\nDisbanded: -\nDeserted: 3 Swordsmen",
              player(1).getLastTurnStatistics().getReport());
    EXPECT_EQ((std::vector<Unit*>{stays}), PlayerUtil::getPlayerUnits(player(1)));
    EXPECT_EQ(3, stays->effects.find(eLimitedServiceEffect)->age);
    player(1).onEndOfTurn();
    EXPECT_EQ("Died of weakness: -\nDisbanded: 1 Kind5\nDeserted: -",
              player(1).getLastTurnStatistics().getReport());
    player(1).onEndOfTurn();
    EXPECT_EQ("", player(1).getLastTurnStatistics().getReport());
}

TEST_F(TurnCycleTest, DarkLordDyingAtTheEndOfTurnLeavesNoDeletedUnitInTheLoops) {
    makeCurrent(2);
    player(2).setSide(Player::kDark);
    constexpr int kDarkLord = 29;
    Unit* lord = newUnit(2, kDarkLord);
    lord->effects.effects.push_back(qvx::Effect(eDeathWeakness, 1));
    std::vector<Unit*> undead;
    for (int i = 0; i < 3; ++i) {
        Unit* unit = newUnit(2, 6);
        unit->lifeType = 2;
        unit->effects.effects.push_back(qvx::Effect(eDeathWeakness, 1));
        undead.push_back(unit);
    }
    Unit* living = newUnit(2, 7);
    newArmy(2, 5, 5, {lord, undead[0], living});
    newArmy(2, 6, 5, {undead[1], undead[2]});
    ASSERT_NO_THROW(player(2).onEndOfTurn());
    for (const Unit* unit : undead)
        EXPECT_FALSE(unit->isInUse());
    EXPECT_TRUE(living->isInUse());
    EXPECT_EQ("Died of weakness: 1 Kind29\nDisbanded: -\nDeserted: -",
              player(2).getLastTurnStatistics().getReport());
}

// The dark lord starving at the start of a turn takes his summoned creatures along; the
// starvation loop must not starve them again once they are gone.
TEST_F(TurnCycleTest, DarkLordStarvingAtTheNewTurnLeavesNoDeletedUnitInTheLoop) {
    makeCurrent(2);
    player(2).setSide(Player::kDark);
    constexpr int kDarkLord = 29;
    Unit* lord = newUnit(2, kDarkLord);
    Unit* summoned = newUnit(2, 6);
    summoned->summoned = true;
    for (Unit* unit : {lord, summoned}) {
        unit->ration = 1;
        unit->fedState = -2;  // a third turn without food
        unit->hitPoints = 1;
    }
    Unit* living = newUnit(2, 7);
    newArmy(2, 5, 5, {lord, living});
    newArmy(2, 6, 5, {summoned});
    ASSERT_NO_THROW(player(2).starveUnits());
    EXPECT_FALSE(lord->isInUse());
    EXPECT_FALSE(summoned->isInUse());
    EXPECT_TRUE(living->isInUse());
}

TEST_F(TurnCycleTest, NeutralNewTurnSkipsThePlayersSteps) {
    makeCurrent(0);
    player(0).setGold(0.0f);
    TestTreasury* treasury = TestTreasury::createItemAt(12, 12, &player(0));
    treasury->gold = 9;
    player(0).getLastTurnStatistics().setReport("x");
    ASSERT_FALSE(qvx::game_hook_tracker().isExpiryDue());
    player(0).onNewTurn();
    EXPECT_FLOAT_EQ(0.0f, player(0).getGold());
    EXPECT_TRUE(services.screen.messages.empty());
    EXPECT_EQ((std::vector<std::string>{"sites next turn: 0", "production: 0"}),
              services.journal.lines);
    EXPECT_TRUE(qvx::game_hook_tracker().isExpiryDue());  // the hook tracker's new turn ran
}

TEST_F(TurnCycleTest, NextTurnNumberAndCitiesInTurn) {
    fourPlayers();
    makeCurrent(1);
    EXPECT_EQ(1, get_next_turn_number());
    makeCurrent(3);
    EXPECT_EQ(2, get_next_turn_number());
    player(3).setActive(false);
    makeCurrent(1);
    EXPECT_EQ(2, get_next_turn_number());  // the only human comes round again

    City* a = player(1).getCapital();
    EXPECT_EQ(nullptr, next_city_of_player(a, 1));
    City* b = newCity(1, 50, 50, 1);
    EXPECT_EQ(b, next_city_of_player(a, 1));
    EXPECT_EQ(a, next_city_of_player(b, 1));
    EXPECT_EQ(a, next_city_of_player(nullptr, 1));

    // Backwards, going round both ways; another player's castle between them is skipped.
    EXPECT_EQ(b, prev_city_of_player(a, 1));
    newCity(2, 60, 60, 1);
    City* c = newCity(1, 70, 70, 1);
    EXPECT_EQ(b, prev_city_of_player(c, 1));
    EXPECT_EQ(a, prev_city_of_player(b, 1));
    EXPECT_EQ(c, prev_city_of_player(a, 1));
    EXPECT_EQ(c, prev_city_of_player(nullptr, 1));
    EXPECT_EQ(a, next_city_of_player(c, 1));
    EXPECT_EQ(nullptr, prev_city_of_player(a, 4)) << "a player without castles";

    for (Player* p : Player::list)
        p->setActive(false);
    EXPECT_THROW(get_next_turn_number(), std::runtime_error);
}

// The end-turn board shows the turn the next human plays: a new one whenever the hand-off
// passes the neutral player 0, however many computers play before it.
TEST_F(TurnCycleTest, TheTurnBoardNumberIsTheTurnTheNextHumanPlays) {
    struct Case {
        const char* name;
        std::vector<int> humans;
        std::vector<int> computers;
        int current;
        int expected;
    };
    const Case cases[] = {
        {"two humans, then two computers: the round ends", {1, 2}, {3, 4}, 2, 8},
        {"the first of two humans hands on within the round", {1, 2}, {3, 4}, 1, 7},
        {"a computer between the humans", {1, 3}, {2, 4}, 1, 7},
        {"a computer between the humans, the last human", {1, 3}, {2, 4}, 3, 8},
        {"the only human, computers after it", {1}, {2, 3, 4}, 1, 8},
        {"the only human is the last player", {4}, {1, 2, 3}, 4, 8},
        {"humans only", {1, 2, 3, 4}, {}, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id = 1; id < 5; ++id)
            player(id).setActive(false);
        for (int id : c.humans) {
            player(id).setActive(true);
            player(id).setControl(Player::kHuman);
        }
        for (int id : c.computers) {
            player(id).setActive(true);
            player(id).setControl(Player::kComputer);
        }
        turn_counter = 7;
        makeCurrent(c.current);
        EXPECT_EQ(c.expected, get_next_turn_number());
    }
}

TEST_F(TurnCycleTest, MercenaryIncrementByCities) {
    const int expected[] = {0, 4, 7, 11, 15, 19, 22, 25, 29, 32, 35};
    for (int cities = 0; cities <= 10; ++cities) {
        if (cities > 0)
            newCity(1, 5 * cities, 80, 1);
        player(1).updateMercenaryChance();
        EXPECT_EQ(expected[cities], player(1).getMercenaryChance().getIncrement()) << cities;
    }
    player(2).setSide(Player::kDwarves);
    player(2).getMercenaryChance().setIncrement(3);
    newCity(2, 60, 60, 1);
    player(2).updateMercenaryChance();
    EXPECT_EQ(3, player(2).getMercenaryChance().getIncrement());
}

TEST_F(TurnCycleTest, ComputerTurnRunsItsLoopUntilTheAgentsEnd) {
    makeCurrent(2);
    player(2).setControl(Player::kComputer);
    services.computers.passes = 3;
    player(2).computerTurn();
    const auto& lines = services.journal.lines;
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("sites deploy"), at("sites next turn: 2"));
    EXPECT_LT(at("army ai: 2"), at("agents: 2"));
    EXPECT_LT(at("wait cursor: 1"), at("overlay: " + player(2).getName() + " is moving..."));
    EXPECT_LT(at("overlay deleted: 1"), at("wait cursor: 0"));
    EXPECT_FALSE(services.computers.isAiTurnRunning());
}

// The frame door's calls in the journal ("frame"), and a turn start whose steps take a few
// milliseconds each: the deployment, the production pass (the new turn's last step) and the
// army AI.
class FramedScreen : public FakePlayScreen {
public:
    explicit FramedScreen(TurnJournal& journal) : FakePlayScreen(journal), journal_(journal) {}
    void doFrame() override { journal_.add("frame"); }

private:
    TurnJournal& journal_;
};

void take_a_few_ms() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }

class SlowWorldTurn : public FakeWorldTurn {
public:
    using FakeWorldTurn::FakeWorldTurn;
    void deploySitesPerTurn() override {
        FakeWorldTurn::deploySitesPerTurn();
        take_a_few_ms();
    }
    void processProductionEvents(Player& player) override {
        FakeWorldTurn::processProductionEvents(player);
        take_a_few_ms();
    }
};

class SlowComputers : public FakeComputerPlayers {
public:
    using FakeComputerPlayers::FakeComputerPlayers;
    void runPatternsAndCommands(Player& player) override {
        FakeComputerPlayers::runPatternsAndCommands(player);
        take_a_few_ms();
    }
};

// At a frame a millisecond, a computer turn whose start takes a few milliseconds a step draws a
// frame between its steps, and the next computer turn goes on at the same pace: a turn that
// begins after the hand-off took a few milliseconds draws its first frame before its first step.
TEST_F(TurnCycleTest, ComputerTurnStartDrawsTheDueFramesBetweenItsSteps) {
    const std::shared_ptr<QuorvaneConfig> before = configuration;
    TempDir dir;
    configuration = std::make_shared<QuorvaneConfig>(dir.write("config.ini", "FPS = 1000"));
    TurnJournal& journal = services.journal;
    FramedScreen screen(journal);
    SlowWorldTurn world(journal);
    SlowComputers computers(journal);
    qvx::ScopedPlayScreenService screenScope(screen);
    qvx::ScopedWorldTurnService worldScope(world);
    qvx::ScopedComputerPlayerService computersScope(computers);
    for (int id : {2, 3}) {
        player(id).setControl(Player::kComputer);
        makeCurrent(id);
        player(id).computerTurn();
        take_a_few_ms();  // the hand-off
    }
    configuration = before;

    const auto& lines = journal.lines;
    // The first of the line at or after `from`.
    const auto find = [&](const std::string& line, std::size_t from) {
        return static_cast<std::size_t>(std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line) -
                                        lines.begin());
    };
    const std::size_t second = find("wait cursor: 0", 0);
    ASSERT_LT(second, lines.size()) << "the first turn never ended";
    struct Between {
        const char* what;
        std::string after;  // its last line before the frame
        std::string before;  // its first line after the frame
        std::size_t from;
    };
    const Between cases[] = {
        {"the deployment and the new turn", "sites deploy", "drop old battle reports", 0},
        {"the new turn and the army AI", "production: 2", "army ai: 2", 0},
        {"the army AI and the agents", "army ai: 2", "agents: 2", 0},
        {"the hand-off and the next turn's first step", "wait cursor: 0", "sites deploy", second},
        {"the next turn's new turn and its army AI", "production: 3", "army ai: 3", second},
    };
    for (const Between& c : cases) {
        const std::size_t after = find(c.after, c.from);
        const std::size_t next = find(c.before, after);
        ASSERT_LT(next, lines.size()) << c.what;
        EXPECT_LT(find("frame", after), next) << c.what;
    }
}

}  // namespace
}  // namespace qvtest
