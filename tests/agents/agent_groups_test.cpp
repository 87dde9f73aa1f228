/*
 * Tests AgentGroups, which keeps a group of agents for each player number and builds each group's
 * agents from rules files in the folder it was given. The fixture parses and stores a rule set for
 * each of the four files before any group exists. Tests then drive create, update, response and
 * confirm, and compare the captured standard output. The last test loads rule files from a
 * temporary directory and looks them up by path.
 */
#include <gtest/gtest.h>

#include "agent_groups.h"
#include "agents/stdout_capture.h"
#include "lords.h"
#include "rule_libraries.h"
#include "rules_grammar.h"
#include "support/temp_dir.h"

namespace {

using zul::ai::agent::AgentGroups;

// Groups reading rule sets stored under a folder of the test's own.
class AgentGroupsTest : public ::testing::Test {
protected:
    // Every rules file is stored before a test creates a group. The empty texts must still parse,
    // and they yield sets with no rules, so the Treasurer and Warlord never print a thought.
    void SetUp() override {
        // The King queues EndTurn when idle; the Diplomat's only rule fires on no facts.
        store("king.rules", "rule{done}if{Idle}then{EndTurn;}");
        store("diplomat.rules", "rule{talk}if{!Idle}then{DiplomaticAction;}");
        store("treasurer.rules", "");
        store("warlord.rules", "");
    }

    // ASSERT_TRUE in this void helper ends only the helper, not the test. The key is folder_ plus
    // the file name, which must match the paths the groups build, as the first test checks.
    void store(const std::string& file, const std::string& text) {
        zul::RuleSet rules;
        ASSERT_TRUE(zul::parse_rules(text, rules));
        zul::ai::store_rule_set(folder_ + file, rules);
    }

    // The test's name makes every test's keys distinct, so sets stored by one test are not found
    // under another's paths. folder_ is declared before groups_, so it is initialised first and is
    // ready when groups_ reads it.
    const std::string folder_ = "test/groups/" +
                                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                "/";
    AgentGroups groups_{folder_};
    // Captures standard output for the fixture's lifetime, so the "thinks" lines agents print can
    // be compared.
    qvtest::StdoutCapture out_;
};

TEST_F(AgentGroupsTest, AGroupIsFourAgentsWithTheKingLast) {
    groups_.create(1, true);
    const auto* group = groups_.group(1);
    ASSERT_TRUE(group);
    std::vector<std::string> names;
    std::vector<std::string> paths;
    // A group iterates its agents in creation order, which is the order the names are checked in.
    for (const auto& agent : *group) {
        names.push_back(agent->name());
        paths.push_back(agent->rulesPath());
    }
    EXPECT_EQ((std::vector<std::string>{"Diplomat", "Treasurer", "Warlord", "King"}), names);
    EXPECT_EQ((std::vector<std::string>{folder_ + "diplomat.rules", folder_ + "treasurer.rules",
                                        folder_ + "warlord.rules", folder_ + "king.rules"}),
              paths);
    // impl() of the last agent must really be a lords::King; dynamic_cast yields null for any
    // other type.
    EXPECT_TRUE(dynamic_cast<lords::King*>(&group->back()->impl()));
}

TEST_F(AgentGroupsTest, ResponsesAreReadThenConfirmed) {
    groups_.create(1, true);
    // With nothing queued, the response equals a default-constructed AgentResponse.
    EXPECT_EQ(AgentResponse().first, groups_.response(1).first);
    EXPECT_TRUE(groups_.response(1).second.empty());
    groups_.confirm(1);  // nothing queued: nothing happens

    groups_.update(1, boost::any());
    // The Diplomat's rule fires too, yet the next line shows the group's response is the King's
    // EndTurn.
    EXPECT_EQ("Diplomat thinks -> talk\nKing thinks -> done\n", out_.text());
    EXPECT_EQ("EndTurn", groups_.response(1).first);
    EXPECT_EQ("EndTurn", groups_.response(1).first);  // reading does not remove
    // Confirming removes the response that reading returned, leaving the queue empty.
    groups_.confirm(1);
    EXPECT_EQ("", groups_.response(1).first);
}

TEST_F(AgentGroupsTest, KeepExistingKeepsTheQueueAndReplacingEmptiesIt) {
    groups_.create(1, true);
    groups_.update(1, boost::any());
    // Passing true for an existing group keeps its agents, so the queued EndTurn survives. Passing
    // false two lines on builds fresh agents with an empty queue.
    groups_.create(1, true);
    EXPECT_EQ("EndTurn", groups_.response(1).first);
    groups_.create(1, false);
    EXPECT_EQ("", groups_.response(1).first);
}

TEST_F(AgentGroupsTest, PlayersHaveTheirOwnAgents) {
    groups_.create(1, true);
    groups_.create(2, true);
    groups_.update(2, boost::any());
    EXPECT_EQ("", groups_.response(1).first);
    EXPECT_EQ("EndTurn", groups_.response(2).first);
}

TEST_F(AgentGroupsTest, UnknownPlayers) {
    // Reading or confirming for a player without agents does nothing and records nothing.
    EXPECT_EQ("", groups_.response(7).first);
    groups_.confirm(7);
    // group() returns null for a player that was never created or updated.
    EXPECT_FALSE(groups_.group(7));

    // An update records an empty group, which keepExisting then keeps.
    groups_.update(7, boost::any());
    ASSERT_TRUE(groups_.group(7));
    EXPECT_TRUE(groups_.group(7)->empty());
    EXPECT_EQ("", groups_.response(7).first);
    groups_.create(7, true);
    EXPECT_TRUE(groups_.group(7)->empty());
    groups_.create(7, false);
    // Passing false replaces the empty group with the usual four agents.
    EXPECT_EQ(4u, groups_.group(7)->size());
    // The empty group had no agents to think, and the new group was never updated, so nothing was
    // printed.
    EXPECT_EQ("", out_.text());
}

// Loads the four fixed file names from the folder. CRLF line ends still parse (king gets two
// rules), and whitespace only gives an empty set. A parse error prints one message and stores
// nothing. The missing file stores nothing and prints nothing, since the output holds only one
// line.
TEST(RuleLibraries, LoadingFiles) {
    qvtest::TempDir dir;
    const std::string folder = dir.path() + "/";
    dir.write("king.rules", "rule{a}if{Idle}then{EndTurn;}\r\nrule{b}if{X}then{Y;}\r\n");
    dir.write("treasurer.rules", " \n\t");
    dir.write("warlord.rules", "rule{w}if{}then{E;}");
    // diplomat.rules is missing.
    qvtest::StdoutCapture out;
    zul::ai::load_rule_libraries(folder);
    EXPECT_EQ("Error! Expecting <expr_seq> here: \"}then{E;}\"\n", out.text());

    const zul::RuleSet* king = zul::ai::find_rule_set(folder + "king.rules");
    ASSERT_TRUE(king);
    EXPECT_EQ(2u, king->size());
    const zul::RuleSet* treasurer = zul::ai::find_rule_set(folder + "treasurer.rules");
    ASSERT_TRUE(treasurer);
    EXPECT_TRUE(treasurer->empty());
    // The empty condition in warlord.rules fails to parse, so no set exists under its path.
    EXPECT_FALSE(zul::ai::find_rule_set(folder + "warlord.rules"));
    EXPECT_FALSE(zul::ai::find_rule_set(folder + "diplomat.rules"));
    EXPECT_FALSE(zul::ai::find_rule_set(folder + "King.rules"));  // paths keep their case

    // A broken file leaves the set already stored under its path alone.
    dir.write("king.rules", "rule{a}if{Idle}");
    out.clear();
    // load_rule_file returns false on a parse error. The message quotes the rest of the text,
    // which is empty here.
    EXPECT_FALSE(zul::ai::load_rule_file(folder + "king.rules"));
    EXPECT_EQ("Error! Expecting \"then\" here: \"\"\n", out.text());
    EXPECT_EQ(2u, zul::ai::find_rule_set(folder + "king.rules")->size());
}

}  // namespace
