// The agents' orders on a small world (production choices of castles and orc huts, task forces
// assigned and marched), their refusals of broken responses, the messages, and a whole agent
// turn on its own thread with the agents library.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

#include "ai/ai_fixture.h"
#include "ai/bridge/agent_bridge.h"
#include "ai/bridge/agent_messages.h"
#include "ai/bridge/agent_orders.h"
#include "ai_bridge/agent_rules.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// The King assigns two melee units of an army of melee units to "Guard", marches the guard to
// (9,4) once it exists, and ends the turn when idle.
const char* const kKingRules =
    "rule { Guard } if { ArmyBalance(melee=very_high) } then { AssignTaskForce(name=Guard, type=melee, num=2); }\n"
    "rule { March } if { TaskForce(name=Guard) } then { MoveTaskForce(name=Guard, target=9_4); }\n"
    "rule { Done } if { Idle } then { EndTurn; }\n";

// Registering through a namespace-scope constant runs at static initialisation, so the King's
// rules are written and loaded before any test of this program starts.
const ::testing::Environment* const rules =
    ::testing::AddGlobalTestEnvironment(new AgentRulesEnvironment(kKingRules));

class AgentOrdersTest : public AiTest {
protected:
    // Pairs a command name with its payload in the AgentResponse shape the order functions take.
    static AgentResponse response(const std::string& name, const boost::any& payload) { return {name, payload}; }

    // The castles' chosen weapons that shoot.
    static int shooters(const std::vector<City*>& cities) {
        // Counts the cities whose chosen weapon record exists and has a nonzero shoot field; a
        // city without a record counts as no shooter.
        int n = 0;
        for (const City* city : cities) {
            const WeaponData* weapon = city->getWeaponRecord();
            n += weapon != nullptr && weapon->shoot != 0 ? 1 : 0;
        }
        return n;
    }
    // Makes count Men castles on row 1, four cells apart starting at (1,1), each set up with the
    // same arguments, so their choices differ only by the order they are handled in.
    std::vector<City*> castles(int count) {
        std::vector<City*> made;
        for (int i = 0; i < count; ++i) {
            City* city = City::createItemAt(1 + 4 * i, 1, player(kMen));
            city->setup(1, 20, 2.0f, 0);
            made.push_back(city);
        }
        return made;
    }
};

// The first share is melee and the second shooters: 0 % melee turns all four castles to shooting
// weapons, 100 % turns none, and 50 % of three gives 1.5 melee castles, rounded up to 2, leaving 1
// shooter.
TEST_F(AgentOrdersTest, TheMeleeShareSetsWhatTheCastlesMake) {
    struct Case {
        const char* name;
        int cities;
        int share;
        int shooters;
    };
    for (const Case& c : {Case{"0 % of four", 4, 0, 4}, Case{"100 % of four", 4, 100, 0},
                          Case{"50 % of three: 1.5 is 2 melee", 3, 50, 1}}) {
        SCOPED_TRACE(c.name);
        // Clearing every registered object before each case drops the castles of the previous
        // case, so only the new ones receive orders.
        StaticMapObjectRegister::instance().deinitAllObjects();
        const std::vector<City*> cities = castles(c.cities);
        // The same vector goes in the response and as the separate payload argument, the two forms
        // produce_troops receives.
        ai::orders::produce_troops(response("ProduceUnits", std::vector<int>{c.share, 100 - c.share, 0, 0}),
                                   std::vector<int>{c.share, 100 - c.share, 0, 0});
        EXPECT_EQ(shooters(cities), c.shooters);
    }
}

// Six level-2 huts of the Dark player start on production mode 0; after each run every hut's mode
// is tallied.
TEST_F(AgentOrdersTest, LevelTwoHutsTakeRandomKindsAndNoArcherSetting) {
    // The huts' owner is made current and computer-controlled before any order runs.
    makeCurrent(kDark);
    player(kDark)->setControl(Player::kComputer);
    std::vector<Hut*> huts;
    for (int i = 0; i < 6; ++i) {
        Hut* hut = Hut::createItemAt(2 + 2 * i, 8, player(kDark));
        hut->kind = 2;
        hut->productionMode = 0;
        huts.push_back(hut);
    }
    std::map<int, int> kinds;
    // Ten runs over six huts make 60 draws; the test expects every kind from 1 to 3 among them and
    // never 0.
    for (int run = 0; run < 10; ++run) {
        ai::orders::produce_troops(response("ProduceUnits", std::vector<int>{0, 100, 0, 0}),
                                   std::vector<int>{0, 100, 0, 0});
        for (const Hut* hut : huts)
            ++kinds[hut->productionMode];
    }
    EXPECT_EQ(kinds.count(0), 0u);
    EXPECT_EQ(kinds.size(), 3u);  // 1, 2 and 3 all drawn
    EXPECT_EQ(kinds.begin()->first, 1);
    EXPECT_EQ(kinds.rbegin()->first, 3);
    // A level-1 hut beside them gets the archers' setting from the shooter share.
    Hut* small = Hut::createItemAt(2, 11, player(kDark));
    small->kind = 1;
    ai::orders::produce_troops(response("ProduceUnits", std::vector<int>{0, 100, 0, 0}), std::vector<int>{0, 100, 0, 0});
    // With a shooter share of 100 the level-1 hut ends on mode 2.
    EXPECT_EQ(small->productionMode, 2);
}

// Of three free walkers in one army, the first two in army order join Guard and the third gets no
// task-force skill; the answer is a ("NewTaskForce", (name, count)) pair.
TEST_F(AgentOrdersTest, AssignTaskForceTakesTheFirstFreeMatchingUnits) {
    const std::vector<Unit*> units = walkers(3, kMen);
    armyAt(3, 4, units, kMen);
    const boost::any answer = ai::orders::assign_taskforce(
        response("AssignTaskForce", std::vector<std::string>{"Guard", "melee", "2"}),
        std::vector<std::string>{"Guard", "melee", "2"});
    EXPECT_EQ(units[0]->getTaskforceName(), "Guard");
    EXPECT_EQ(units[1]->getTaskforceName(), "Guard");
    EXPECT_FALSE(units[2]->skills.has(eTaskforceSkill));
    // any_cast on a pointer yields nullptr for a different stored type, so the assertion stops the
    // test before the result is dereferenced.
    const auto* message = boost::any_cast<std::pair<std::string, boost::any>>(&answer);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->first, "NewTaskForce");
    const auto* added = boost::any_cast<std::pair<std::string, int>>(&message->second);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(*added, std::make_pair(std::string("Guard"), 2));
    // Units of a task force are not free for another.
    const boost::any second = ai::orders::assign_taskforce(
        response("AssignTaskForce", std::vector<std::string>{"Scouts", "melee", "5"}),
        std::vector<std::string>{"Scouts", "melee", "5"});
    // Asking five Scouts when only one unit is free gives that one unit to Scouts and leaves the
    // Guard members where they were.
    EXPECT_EQ(units[0]->getTaskforceName(), "Guard");
    EXPECT_EQ(units[2]->getTaskforceName(), "Scouts");
}

// Two of the three units carry the Guard skill; marching Guard to (9,4) leaves both in one army on
// the neighbouring cell (8,4), the third stays at (3,4), and ai_busy is cleared afterwards.
TEST_F(AgentOrdersTest, MoveTaskForceLeavesTheArmiesNextToTheTarget) {
    const std::vector<Unit*> units = walkers(3, kMen);
    armyAt(3, 4, units, kMen);
    for (Unit* unit : {units[0], units[1]})
        unit->addSkill(eTaskforceSkill, 1, false, "Guard");
    ai::orders::move_taskforce(response("MoveTaskForce", std::make_pair(std::string("Guard"), zul::Point(9, 4))),
                               std::make_pair(std::string("Guard"), zul::Point(9, 4)));
    EXPECT_EQ(units[0]->army->getPosition(), zul::Point(8, 4));
    EXPECT_EQ(units[1]->army, units[0]->army);
    EXPECT_EQ(units[2]->army->getPosition(), zul::Point(3, 4));
    EXPECT_FALSE(ai_busy);
}

// Every malformed response must log its own error line, return an empty answer and leave the
// army's cell and size and the first castle's weapon unchanged.
TEST_F(AgentOrdersTest, BrokenResponsesAreLoggedAndChangeNothing) {
    const std::vector<Unit*> units = walkers(3, kMen);
    Army* army = armyAt(3, 4, units, kMen);
    const std::vector<City*> cities = castles(2);
    const int weaponBefore = cities[0]->weaponId;
    struct Case {
        const char* name;
        AgentResponse response;
        const char* line;
    };
    // The cases cover a wrong payload type, a wrong vector size, a non-numeric or empty count, and
    // off-map targets on both the negative and the far side.
    const std::vector<Case> cases{
        {"produce with strings", {"ProduceUnits", std::vector<std::string>{"50"}},
         "response type is not typeof vector<int> (command : ProduceUnits)"},
        {"produce with 3 values", {"ProduceUnits", std::vector<int>{0, 100, 0}},
         "response size = 3 (command : ProduceUnits)"},
        {"assign with numbers", {"AssignTaskForce", std::vector<int>{1, 2, 3}},
         "response type is not typeof vector<string> (command : AssignTaskForce)"},
        {"assign with 2 values", {"AssignTaskForce", std::vector<std::string>{"Guard", "melee"}},
         "response size = 2 (command : AssignTaskForce)"},
        {"count abc", {"AssignTaskForce", std::vector<std::string>{"Guard", "melee", "abc"}},
         "the count \"abc\" is not a whole decimal number (command : AssignTaskForce)"},
        {"empty count", {"AssignTaskForce", std::vector<std::string>{"Guard", "melee", ""}},
         "the count \"\" is not a whole decimal number (command : AssignTaskForce)"},
        {"move without a cell", {"MoveTaskForce", std::string("Guard")},
         "response type is not typeof std::pair<std::string, zul::Point> (command : MoveTaskForce)"},
        {"move to (-1,-1)", {"MoveTaskForce", std::make_pair(std::string("Guard"), zul::Point(-1, -1))},
         "the target (-1,-1) of Guard lies off the map (command : MoveTaskForce)"},
        {"move to (150,3)", {"MoveTaskForce", std::make_pair(std::string("Guard"), zul::Point(150, 3))},
         "the target (150,3) of Guard lies off the map (command : MoveTaskForce)"},
    };
    // All three units join Guard first, so the move cases have a task force to move and only the
    // target check can stop them.
    for (Unit* unit : units)
        unit->addSkill(eTaskforceSkill, 1, false, "Guard");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture lives inside the loop body, so each case sees only the error lines it
        // caused.
        LogCapture log(zul::eLogError);
        boost::any answer;
        if (c.response.first == "ProduceUnits")
            ai::orders::produce_troops(c.response, c.response.second);
        else if (c.response.first == "AssignTaskForce")
            answer = ai::orders::assign_taskforce(c.response, c.response.second);
        else
            ai::orders::move_taskforce(c.response, c.response.second);
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        // Only the assign cases store a result in answer; for the other commands it stays empty by
        // construction.
        EXPECT_TRUE(answer.empty());
        EXPECT_EQ(army->getPosition(), zul::Point(3, 4));
        EXPECT_EQ(army->getUnitCount(), 3);
        EXPECT_EQ(cities[0]->weaponId, weaponBefore);
    }
}

TEST_F(AgentOrdersTest, TheOpeningMessages) {
    // With no armies yet, all four composition counts are 0.
    EXPECT_EQ(army_composition_of(kMen), (std::vector<int>{0, 0, 0, 0}));
    Unit* hero = walker(kMen, weapons::kBow);
    hero->hero = true;
    std::vector<Unit*> members{hero, walker(kMen), walker(kMen), walker(kMen, weapons::kBow)};
    members[3]->weapon = weapons::kBow;
    armyAt(3, 4, members, kMen);
    armyAt(5, 4, walkers(2, kMen), kMen)->commandable = false;
    // The bow's type is changed in the global table before the second count, so the count reads
    // the changed type.
    weapons_table[weapons::kBow].type = 1;  // throws: a skirmisher's weapon
    EXPECT_EQ(army_composition_of(kMen), (std::vector<int>{1, 2, 1, 3}));

    Site* ruin = Site::createItemAt(7, 7, player(kNeutral));
    Site::createItemAt(8, 7, player(kNeutral))->state = eRazed;
    // The intact neutral ruin at (7,7) gets 1, the razed one at (8,7) gets 0, a plain cell gets
    // -1, and every cell's first value is -1.
    std::unique_ptr<InfluenceMap> map(new InfluenceMap);
    fill_influence_map(*map);
    EXPECT_EQ(map->at(7, 7).second, 1);
    EXPECT_EQ(map->at(8, 7).second, 0);
    EXPECT_EQ(map->at(6, 7).second, -1);
    for (const InfluenceCell& cell : map->cells)
        ASSERT_EQ(cell.first, -1);
    (void)ruin;

    const boost::any message = make_diplomatic_state_message(kMen);
    // any_cast to a reference throws on a different stored type, which fails the test instead of
    // reading bad data.
    const auto& named = boost::any_cast<const std::pair<std::string, boost::any>&>(message);
    EXPECT_EQ(named.first, "DiplomaticState");
    const auto& states = boost::any_cast<const std::map<std::string, std::string>&>(named.second);
    // Each player's name maps to one semicolon-separated string; the player's entry about itself
    // reads as an ally.
    EXPECT_EQ(states.at(player(kMen)->getName()), "1;ally;0;alive");
    EXPECT_EQ(states.at(player(kDwarves)->getName()), "2;enemy;1;alive");
}

// The agents run on their own thread while this thread executes their queued orders until the turn
// flag drops; the rules assign Guard, march it to (8,4) and end the turn.
TEST_F(AgentOrdersTest, AComputerTurnOfTheAgentsAssignsMarchesAndEnds) {
    const std::vector<Unit*> units = walkers(3, kMen);
    armyAt(3, 4, units, kMen);
    start_agent_thread(kMen);
    while (is_ai_turn_running())
        run_next_ai_order();
    // One more call after the turn has ended must do nothing harmful on an empty queue.
    run_next_ai_order();  // nothing is left
    EXPECT_EQ(units[0]->getTaskforceName(), "Guard");
    EXPECT_EQ(units[1]->getTaskforceName(), "Guard");
    EXPECT_EQ(units[0]->army->getPosition(), zul::Point(8, 4));
    EXPECT_EQ(units[2]->army->getPosition(), zul::Point(3, 4));
    // A second turn reuses the player's thread; the agents know their guard and end at once.
    start_agent_thread(kMen);
    while (is_ai_turn_running())
        run_next_ai_order();
    // In the second turn the guard already exists and stays on (8,4).
    EXPECT_EQ(units[0]->army->getPosition(), zul::Point(8, 4));
}

// The render thread begins the next player's turn as soon as the agents answered "EndTurn";
// the ended turn's thread may leave its body (and end its turn once more) only afterwards, on
// a loaded machine. That late end must not end the next turn: it did, and a seeded game then
// played differently (or hung) under load.
TEST(AgentTurnFlagTest, ATurnEndsOnlyItselfEvenWhenItsThreadEndsLate) {
    // begin() hands out a token per turn, and end(token) stops the flag only when the token is the
    // latest one handed out.
    ai::AgentTurnFlag flag;
    EXPECT_FALSE(flag.running());
    const std::uint64_t first = flag.begin();
    EXPECT_TRUE(flag.running());
    flag.end(first);  // "EndTurn"
    EXPECT_FALSE(flag.running());
    const std::uint64_t second = flag.begin();
    EXPECT_NE(second, first);
    flag.end(first);  // the first turn's thread leaves its body now
    EXPECT_TRUE(flag.running());
    // A turn begun while another runs takes over; the older one cannot end it either.
    const std::uint64_t third = flag.begin();
    // The superseded second token no longer ends anything; only the third, the latest, does.
    flag.end(second);
    EXPECT_TRUE(flag.running());
    flag.end(third);
    EXPECT_FALSE(flag.running());
    flag.end(third);  // ending twice changes nothing
    EXPECT_FALSE(flag.running());
}

}  // namespace
}  // namespace qvtest
