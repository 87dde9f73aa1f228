// Precondition checks: whether a listener's condition is already decided by the game state
// (0 not yet, 1 failed, 2 succeeded).
#include <gtest/gtest.h>

#include "campaign/campaign_query.h"
#include "campaign/hook_fixture.h"
#include "campaign/hook_preconditions.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using qvx::actionhook::hook_state_checks;

class PreconditionTest : public HookTest {
protected:
    // Wraps the children in HookParams, parses them, and calls the check registered for the type.
    // at() throws for a type with no entry. The result is 0 for not yet, 1 for failed and 2 for
    // succeeded.
    static int check(int type, const std::string& children) {
        return hook_state_checks.at(type)(parse_xml_text("<HookParams>" + children + "</HookParams>"));
    }
    // Creates a unit for the owner and gives it the unit-id skill, so the checks can find it by
    // id.
    Unit* unitWithId(int owner, int id) {
        Unit* unit = newUnit(owner);
        unit->skills.add(unit, eUnitIdSkill, id, false, "");
        return unit;
    }
};

TEST_F(PreconditionTest, EveryTypeHasACheckAndTypesWithoutATestAreNeverDecided) {
    // Eighteen hook types are registered, and each must have a callable check.
    ASSERT_EQ(18u, hook_state_checks.size());
    for (const auto& [type, fn] : hook_state_checks) {
        ASSERT_NE(nullptr, fn) << type;
        // These four types have no test against the game state, so even well-formed parameters
        // leave them at 0.
        if (type == qvx::eActionHook_HoldCastle || type == qvx::eActionHook_SelectArmy ||
            type == qvx::eActionHook_ActivePlayers || type == qvx::eActionHook_ObjectiveForceComplete) {
            EXPECT_EQ(0, check(type, "<pos><x>1</x><y>1</y></pos><turn>1</turn>")) << type;
        }
    }
}

TEST_F(PreconditionTest, NewTurnIsDecidedOnlyOnItsOwnTurn) {
    turn_counter = 3;
    // NewTurn succeeds only while turn_counter equals the listed turn. At turn 4, turn 3 is past
    // but still undecided, not failed.
    EXPECT_EQ(2, check(qvx::eActionHook_NewTurn, "<turn>3</turn>"));
    turn_counter = 4;
    EXPECT_EQ(0, check(qvx::eActionHook_NewTurn, "<turn>3</turn>"));
}

TEST_F(PreconditionTest, UnitKillIsDecidedWhenAllTheUnitsAreGone) {
    unitWithId(3, 4);
    unitWithId(3, 8);
    // The range 5-7 covers ids 5, 6 and 7. Units 4 and 8 fall outside it, so no listed unit exists
    // yet.
    const std::string list = "<unit><id>5-7</id></unit>";
    // With every listed unit gone, survive 0 (they must die) succeeds and survive 1 (they must
    // live) fails.
    EXPECT_EQ(2, check(qvx::eActionHook_UnitKill, list + "<survive>0</survive>"));
    EXPECT_EQ(1, check(qvx::eActionHook_UnitKill, list + "<survive>1</survive>"));

    Unit* six = unitWithId(3, 6);  // another player's unit counts as well
    // One listed unit still alive leaves the check undecided either way.
    EXPECT_EQ(0, check(qvx::eActionHook_UnitKill, list + "<survive>0</survive>"));
    EXPECT_EQ(0, check(qvx::eActionHook_UnitKill, list + "<survive>1</survive>"));
    Unit::delItem(six->id);

    // This unit has no id, only the task force "north", so the force still has a living member.
    six = newUnit(2);
    six->skills.add(six, eTaskforceSkill, 1, false, "north");
    EXPECT_EQ(0, check(qvx::eActionHook_UnitKill, "<taskforce><id>north</id></taskforce><survive>0</survive>"));
    // "south" has no members and the listed units are all gone, so the kill is already decided.
    EXPECT_EQ(2, check(qvx::eActionHook_UnitKill, "<taskforce><id>south</id></taskforce>" + list +
                                                   "<survive>0</survive>"));
    // Naming neither units nor a task force leaves the check undecided.
    EXPECT_EQ(0, check(qvx::eActionHook_UnitKill, "<survive>0</survive>"));  // nothing named
}

TEST_F(PreconditionTest, CaptureObjectOfASiteThePlayerAlreadyHolds) {
    // Player 1 holds the city on (20, 20) and player 2 the one on (30, 30).
    newCity(1, 20, 20, 1);
    newCity(2, 30, 30, 1);
    const struct {
        const char* name;
        std::string params;
        int expected;
    } cases[] = {
        {"the player's site", "<pos><x>20</x><y>20</y></pos>", 2},
        {"the player's site, a unit to take it", "<pos><x>20</x><y>20</y></pos><unit><id>1</id></unit>", 1},
        {"another player's site", "<pos><x>30</x><y>30</y></pos>", 0},
        {"no site", "<pos><x>40</x><y>40</y></pos>", 0},
        {"no pos", "<unit><id>1</id></unit>", 0},
    };
    // A site the player already holds counts as captured, unless a unit is named to take it; then
    // the check fails. Another player's site, an empty cell or no pos stays at 0.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, check(qvx::eActionHook_CaptureObject, c.params)) << c.name;
}

TEST_F(PreconditionTest, ExploreSiteOfAMissingOrSearchedRuin) {
    Site* ruin = Site::createItemAt(6, 6, &player(0));
    const std::string at = "<pos><x>6</x><y>6</y></pos>";
    // An unsearched ruin on the cell leaves exploring undecided.
    EXPECT_EQ(0, check(qvx::eActionHook_ExploreSite, at));
    ruin->state = eAbandoned;  // searched
    // Once the ruin is abandoned, and also where no ruin stands, as on (7, 6), exploring fails.
    // With no pos, the check stays at 0.
    EXPECT_EQ(1, check(qvx::eActionHook_ExploreSite, at));
    EXPECT_EQ(1, check(qvx::eActionHook_ExploreSite, "<pos><x>7</x><y>6</y></pos>"));
    EXPECT_EQ(0, check(qvx::eActionHook_ExploreSite, ""));
}

TEST_F(PreconditionTest, EnterSquareWithTheNamedUnitOrAnyArmyOfThePlayer) {
    // Unit 12 is in player 1's army on (4, 4). Player 1 has another army on (9, 9), and player 2
    // has one on (15, 15).
    Unit* twelve = unitWithId(1, 12);
    newArmy(1, 4, 4, {twelve});
    newArmy(1, 9, 9, {newUnit(1)});
    newArmy(2, 15, 15, {newUnit(2)});
    const struct {
        const char* name;
        std::string params;
        int expected;
    } cases[] = {
        {"the unit's army on a listed cell", "<pos><x>4</x><y>4</y></pos><unit><id>12</id></unit>", 2},
        {"another army of the player is not enough", "<pos><x>9</x><y>9</y></pos><unit><id>12</id></unit>", 0},
        {"a unit the player does not have", "<pos><x>4</x><y>4</y></pos><unit><id>13</id></unit>", 1},
        {"any army of the player on a listed cell", "<pos><x>1</x><y>1</y></pos><pos><x>9</x><y>9</y></pos>", 2},
        {"any army of the player in the area", "<area><x>10</x><y>10</y><rad>1</rad></area>", 2},
        {"only another player's army there", "<area><x>15</x><y>15</y><rad>1</rad></area>", 0},
        {"nowhere to go", "<unit><id>12</id></unit>", 0},
    };
    // A named unit must itself stand on a listed cell, and one the player lacks fails outright.
    // Without a unit, any army of the player on a listed cell or in the area succeeds. No cell at
    // all stays at 0.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, check(qvx::eActionHook_EnterSquare, c.params)) << c.name;
}

TEST_F(PreconditionTest, ObjectiveCompleteAsTheCampaignKnowsIt) {
    // A campaign query whose completed objectives the test sets by hand; the scope object installs
    // it while the test runs.
    struct Ended : qvx::CampaignQuery {
        std::vector<qvx::CompletedObjective> getAllCompletedObjectives() override { return objectives; }
        std::vector<qvx::CompletedObjective> objectives;
    } campaign;
    qvx::ScopedCampaignQuery scope(campaign);
    const std::string wanted = "<id>4</id><success>1</success>";
    EXPECT_EQ(0, check(qvx::eActionHook_ObjectiveComplete, wanted));  // still open
    // Objective 4 ended with success, as wanted, so the check succeeds; objective 2 is ignored.
    campaign.objectives = {{2, false}, {4, true}};
    EXPECT_EQ(2, check(qvx::eActionHook_ObjectiveComplete, wanted));
    campaign.objectives = {{4, false}};
    // Objective 4 ended in failure, so a wanted success can no longer happen and the check fails.
    EXPECT_EQ(1, check(qvx::eActionHook_ObjectiveComplete, wanted));
}

TEST_F(PreconditionTest, RitualFailsWhenItsUnitIsGone) {
    const std::string params = "<unit><id>77</id></unit><ritual><name>sacrifice</name></ritual>";
    // The ritual fails while unit 77 does not exist, and is undecided once it does.
    EXPECT_EQ(1, check(qvx::eActionHook_Ritual, params));
    unitWithId(1, 77);
    EXPECT_EQ(0, check(qvx::eActionHook_Ritual, params));
    // Naming the task force "west", which has no members, makes it fail again.
    EXPECT_EQ(1, check(qvx::eActionHook_Ritual, params + "<taskforce><id>west</id></taskforce>"));
}

TEST_F(PreconditionTest, BrokenParametersAreUndecidedWithAnErrorLine) {
    const struct {
        int type;
        const char* params;
    } cases[] = {
        {qvx::eActionHook_NewTurn, "<turn>abc</turn>"},
        {qvx::eActionHook_UnitKill, "<unit><id>5</id></unit>"},
        {qvx::eActionHook_ObjectiveComplete, "<id>4</id>"},
        {qvx::eActionHook_EnterSquare, "<pos><x>a</x><y>1</y></pos>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        // The capture lives for one case, so each case must write its own error line.
        LogCapture log(zul::eLogError);
        EXPECT_EQ(0, check(c.type, c.params));
        EXPECT_TRUE(log.contains("broken hook parameters")) << log.text();
    }
}

}  // namespace
}  // namespace qvtest
