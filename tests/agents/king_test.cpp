/*
 * Tests lords::King through an Agent wrapper. Each KingTest stores a rule set under a path of its
 * own, feeds messages as name and payload pairs through agent_.update, and inspects the King's
 * response queue and the "thinks" and error lines it prints. Two free tests check
 * army_balance_fact's bands and parse_target's reading of "x_y" targets. The last test runs a
 * Diplomat on the same rules to show that advisors receive no facts.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "agents/stdout_capture.h"
#include "lords.h"
#include "rule_libraries.h"
#include "rules_grammar.h"

namespace {

using zul::ParsedData;
using zul::ai::agent::Agent;

// The shape the King recognises as a message; any other content in the boost::any is treated like
// an empty update.
typedef std::pair<std::string, boost::any> Message;

// A King whose rule set is the given text, stored under a path of its own.
class KingTest : public ::testing::Test {
protected:
    // It may be called after updates have run; it replaces whatever set is stored under path_.
    void useRules(const std::string& text) {
        zul::RuleSet rules;
        ASSERT_TRUE(zul::parse_rules(text, rules)) << text;
        zul::ai::store_rule_set(path_, rules);
    }

    void update(const boost::any& message = boost::any()) { agent_.update(message); }

    static boost::any message(const std::string& name, const boost::any& payload) {
        return Message(name, payload);
    }

    std::vector<std::string> responseNames() const {
        std::vector<std::string> names;
        for (const AgentResponse& r : king_->responses())
            names.push_back(r.first);
        return names;
    }

    const AgentResponse& response(std::size_t i) const { return king_->responses().at(i); }

    template <class T>
    const T& payload(std::size_t i) const {
        return boost::any_cast<const T&>(response(i).second);
    }

    // The test's name keeps every test's rule set under its own key in the store.
    const std::string path_ = "test/king/" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                              ".rules";
    // king_ is shared with agent_, so the test reads the queue directly while the Agent drives
    // each update. path_ is declared before agent_ and is initialised first.
    const boost::shared_ptr<lords::King> king_ = boost::make_shared<lords::King>();
    Agent agent_{king_, "King", path_};
    qvtest::StdoutCapture out_;
};

// The band follows the melee share of melee plus skirmishers. For example, 60/40 is still equal,
// 61/39 and 70/30 are melee tiny, 71/29 is melee average, and 90/10 is melee high. Skirmishers
// mirror this: 70% is tiny, 80% average and 81% high. Two counts of 2147483647 would overflow an
// int sum, yet they still give equal.
TEST(ArmyBalance, BandsOfTheMeleeShare) {
    struct Case {
        int melee, skirm;
        const char* key;
        const char* value;
    } cases[] = {
        {30, 70, "skirm", "tiny"},  {90, 10, "melee", "high"},       {95, 5, "melee", "very_high"},
        {50, 50, "all", "equal"},   {0, 0, "all", "equal"},          {60, 40, "all", "equal"},
        {61, 39, "melee", "tiny"},  {70, 30, "melee", "tiny"},       {71, 29, "melee", "average"},
        {20, 80, "skirm", "average"}, {19, 81, "skirm", "high"},
        {0, 3, "skirm", "very_high"}, {3, 0, "melee", "very_high"},
        // Counts near the int range: their sum does not wrap.
        {2147483647, 2147483647, "all", "equal"}, {2147483647, 1, "melee", "very_high"},
    };
    for (const Case& c : cases) {
        const ParsedData fact = lords::army_balance_fact(c.melee, c.skirm);
        EXPECT_EQ("ArmyBalance", fact.name);
        EXPECT_FALSE(fact.negation);
        ASSERT_TRUE(fact.params);
        ASSERT_EQ(1u, fact.params->size()) << c.melee << "/" << c.skirm;
        EXPECT_EQ(c.key, fact.params->begin()->first) << c.melee << "/" << c.skirm;
        EXPECT_EQ(c.value, fact.params->begin()->second) << c.melee << "/" << c.skirm;
    }
}

// Only digits, an underscore, then digits are accepted, and leading zeros are allowed, so "7_007"
// gives (7,7). Signs, decimals, a second underscore, an empty part, or a number beyond int range
// all give (-1,-1).
TEST(MoveTarget, ReadsXUnderscoreY) {
    struct Case {
        const char* text;
        zul::Point point;
    } cases[] = {
        {"12_34", {12, 34}}, {"0_99", {0, 99}},  {"7_007", {7, 7}},   {"", {-1, -1}},
        {"12-34", {-1, -1}}, {"_3", {-1, -1}},   {"3_", {-1, -1}},    {"a_b", {-1, -1}},
        {"1_2_3", {-1, -1}}, {"-1_5", {-1, -1}}, {"1.5_2", {-1, -1}}, {"99999999999_1", {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.point, lords::parse_target(c.text)) << c.text;
}

TEST_F(KingTest, ArmyCompositionReadsOnlyTheMeleeAndSkirmisherCounts) {
    useRules("rule{tiny}if{ArmyBalance(skirm=tiny)}then{A;}"
             "rule{equal}if{ArmyBalance(all=equal)}then{B;}");
    // The message name matches in any case. Only the second and third numbers count, so 30/70
    // gives skirm=tiny. Then 0/0 gives equal, and three numbers are enough for the 50/50 case that
    // follows.
    update(message("armycomposition", std::vector<int>{2, 30, 70, 100}));
    update(message("ArmyComposition", std::vector<int>{3, 0, 0, 0}));
    update(message("ArmyComposition", std::vector<int>{9, 50, 50}));
    // Too few numbers or another payload type: no fact.
    update(message("ArmyComposition", std::vector<int>{1, 2}));
    update(message("ArmyComposition", std::vector<long long>{2, 30, 70, 100}));
    EXPECT_EQ("King thinks -> tiny\nKing thinks -> equal\nKing thinks -> equal\n", out_.text());
}

TEST_F(KingTest, IdleOnlyWithAnEmptyQueue) {
    useRules("rule{wait}if{Idle}then{EndTurn;}");
    update();
    EXPECT_EQ(std::vector<std::string>{"EndTurn"}, responseNames());
    EXPECT_TRUE(response(0).second.empty());
    // EndTurn is still queued, so no Idle fact is added. The ready-made Idle fact on the next line
    // is not a message and concludes nothing either.
    update();  // a response waits: no Idle
    update(qv_ai_create_fact_("Idle", {}));
    EXPECT_EQ(1u, king_->responses().size());
    king_->confirmResponse();
    // Confirming emptied the queue, so this update adds Idle and the rule queues EndTurn again,
    // giving the second "wait" line.
    update(boost::any(42));  // not a message: as empty
    EXPECT_EQ(1u, king_->responses().size());
    EXPECT_EQ("King thinks -> wait\nKing thinks -> wait\n", out_.text());
}

TEST_F(KingTest, MessagesAddNoIdle) {
    useRules("rule{wait}if{Idle}then{EndTurn;}");
    update(message("DiplomaticState", std::map<std::string, std::string>{{"a", "1;ally;0;alive"}}));
    // Neither message adds a fact the rule needs, and a message never brings Idle, so nothing is
    // queued.
    update(message("Unknown", boost::any()));
    EXPECT_TRUE(king_->responses().empty());
}

TEST_F(KingTest, NewTaskForceAddsAFactOncePerName) {
    useRules("rule{move}if{TaskForce(name=Vanguard)}then{MoveTaskForce(name=Vanguard,target=12_34);}"
             "rule{other}if{TaskForce(name=vanguard)}then{MoveTaskForce(NAME=vanguard);}");
    update(message("NewTaskForce", std::make_pair(std::string("Vanguard"), 0)));
    // A repeated name adds no second fact, whatever the count, and a count of 0 still adds one.
    // "vanguard" differs from "Vanguard" by case and gets its own fact. A payload that is not
    // pair<string, int> is ignored.
    update(message("NewTaskForce", std::make_pair(std::string("Vanguard"), 3)));
    update(message("NewTaskForce", std::make_pair(std::string("Vanguard"), 5)));
    update(message("NewTaskForce", std::make_pair(std::string("vanguard"), 1)));
    update(message("NewTaskForce", std::string("Vanguard")));
    EXPECT_EQ((std::vector<std::string>{"Vanguard", "vanguard"}), king_->knownTaskForces());
    ASSERT_EQ(2u, king_->responses().size());
    typedef std::pair<std::string, zul::Point> Move;
    EXPECT_EQ("Vanguard", (payload<Move>(0).first));
    EXPECT_EQ(zul::Point(12, 34), (payload<Move>(0).second));
    EXPECT_EQ("vanguard", (payload<Move>(1).first));
    // The key NAME is read as name, and with no target the move carries g_invalid_point.
    EXPECT_EQ(zul::g_invalid_point, (payload<Move>(1).second));
}

TEST_F(KingTest, InfluenceMapAddsItsFact) {
    useRules("rule{seen}if{InfluenceMap}then{E;}");
    std::unique_ptr<InfluenceMap> map(new InfluenceMap);
    update(message("InfluenceMap", *map));
    // Only a payload of type InfluenceMap adds the fact, so the vector adds nothing and "seen"
    // prints once.
    update(message("InfluenceMap", std::vector<int>{}));
    EXPECT_EQ("King thinks -> seen\n", out_.text());
}

TEST_F(KingTest, ProduceUnitsCompletesTheShares) {
    useRules("rule{r}if{Idle}then{"
             "ProduceUnits; ProduceUnits(melee=30); ProduceUnits(skirm=120); ProduceUnits(skirm=-5);"
             "ProduceUnits(MELEE=10, skirm=20, quality=3, plan=4); ProduceUnits(melee=-1, skirm=-1);"
             "ProduceUnits(skirm=-2147483648);}");
    update();
    // A missing share is 100 minus the given one: melee=30 gives 30/70 and skirm=120 gives
    // -20/120. A negative given share leaves the other at 100, as skirm=-5 gives 100/-5, even for
    // INT_MIN. Both negative falls back to 50/50. Keys match in any case, and quality and plan
    // default to 0.
    const std::vector<std::vector<int> > expected{
        {50, 50, 0, 0}, {30, 70, 0, 0}, {-20, 120, 0, 0}, {100, -5, 0, 0},
        {10, 20, 3, 4}, {50, 50, 0, 0}, {100, -2147483647 - 1, 0, 0}};
    ASSERT_EQ(expected.size(), king_->responses().size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ("ProduceUnits", response(i).first);
        EXPECT_EQ(expected[i], payload<std::vector<int> >(i)) << i;
    }
}

TEST_F(KingTest, ANumberThatIsNotOneDropsOnlyItsConclusion) {
    useRules("rule{first}if{Idle}then{EndTurn; ProduceUnits(melee=5.0); ProduceUnits(melee=7);}"
             "rule{second}if{Idle}then{ProduceUnits(plan=many); endturn;}");
    update();
    EXPECT_EQ((std::vector<std::string>{"EndTurn", "ProduceUnits", "endturn"}), responseNames());
    // melee=7 leaves skirmishers at 93. The conclusion holding 5.0 is dropped while the other
    // conclusions of its rule, and the later rule, are still queued.
    EXPECT_EQ((std::vector<int>{7, 93, 0, 0}), payload<std::vector<int> >(1));
    EXPECT_EQ("King thinks -> first\nKing thinks -> second\n"
              "[King] act() -> Error : ProduceUnits(melee=5.0) dropped, a number is not a whole "
              "decimal number!\n"
              "[King] act() -> Error : ProduceUnits(plan=many) dropped, a number is not a whole "
              "decimal number!\n",
              out_.text());
    // Nothing is left pending for the next update.
    out_.clear();
    // Only EndTurn leaves the queue. The next update queues nothing and prints no error again, so
    // no dropped conclusion was kept back.
    king_->confirmResponse();
    update(message("Nothing", boost::any()));
    EXPECT_EQ(2u, king_->responses().size());
    EXPECT_EQ("", out_.text());
}

TEST_F(KingTest, AssignTaskForceAndTheOtherConclusions) {
    useRules("rule{r}if{Idle}then{AssignTaskForce(name=Guard, Type=hero, num=2); AssignTaskForce;"
             "DiplomaticAction(kind=peace); Attack(x=1); !EndTurn;}");
    update();
    // DiplomaticAction and Attack queue nothing, and the negated !EndTurn still queues EndTurn.
    EXPECT_EQ((std::vector<std::string>{"AssignTaskForce", "AssignTaskForce", "EndTurn"}),
              responseNames());
    // The payload holds name, type and number in that order, and the key Type matches type. An
    // AssignTaskForce with no parameters carries three empty strings.
    EXPECT_EQ((std::vector<std::string>{"Guard", "hero", "2"}),
              payload<std::vector<std::string> >(0));
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), payload<std::vector<std::string> >(1));
    EXPECT_EQ("King thinks -> r\n", out_.text());
}

TEST_F(KingTest, WithoutARuleSetNothingIsConcludedAndTheFactsAreDropped) {
    update(message("NewTaskForce", std::make_pair(std::string("Vanguard"), 3)));
    // With no set under path_, the King prints this error and the TaskForce fact is lost.
    EXPECT_EQ("[King] think() -> Error : ruleset not found!\n", out_.text());
    useRules("rule{r}if{TaskForce(name=Vanguard)}then{EndTurn;}");
    update(message("Nothing", boost::any()));
    // The rule needs the TaskForce fact that was lost, so storing rules afterwards concludes
    // nothing.
    EXPECT_TRUE(king_->responses().empty());
}

TEST_F(KingTest, AdvisorsSeeNoFacts) {
    // Only a fact-free state satisfies both rules: "always" needs no Idle and no equal
    // ArmyBalance, while "never" needs Idle.
    useRules("rule{always}if{!Idle && !ArmyBalance(all=equal)}then{EndTurn;}"
             "rule{never}if{Idle}then{EndTurn;}");
    Agent diplomat(boost::make_shared<lords::Diplomat>(), "Diplomat", path_);
    diplomat.update(boost::any());
    // Even with an empty queue and a composition that gives all=equal for a King, the Diplomat
    // still matches "always", so it received no Idle or ArmyBalance fact.
    diplomat.update(message("ArmyComposition", std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ("Diplomat thinks -> always\nDiplomat thinks -> always\n", out_.text());
}

}  // namespace
