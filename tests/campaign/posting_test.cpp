// The hooks game events post: the records' fields from the units and armies concerned, and
// which events post nothing.
#include <gtest/gtest.h>

#include "campaign/hook_fixture.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"

namespace qvtest {
namespace {

class PostingTest : public HookTest {
protected:
    // Adds the unit-id skill with the id as its value and returns the unit, so the calls can be
    // nested.
    Unit* withId(Unit* unit, int id) {
        unit->skills.add(unit, eUnitIdSkill, id, false, "");
        return unit;
    }
    // Adds the task-force skill at level 1, with the force's name as the skill's string.
    Unit* inTaskForce(Unit* unit, const std::string& name) {
        unit->skills.add(unit, eTaskforceSkill, 1, false, name);
        return unit;
    }
    // Returns the i-th posted record cast to Record and checks that its type field matches the key
    // it was queued under. at() makes an index past the end throw instead of reading outside the
    // queue.
    template <class Record>
    const Record& posted(std::size_t i) {
        const auto& queue = hooks.getPostedQueue();
        EXPECT_LT(i, queue.size());
        const auto* record = dynamic_cast<const Record*>(queue.at(i).second.get());
        EXPECT_NE(nullptr, record);
        EXPECT_EQ(record->type, queue.at(i).first);
        return *record;
    }
};

TEST_F(PostingTest, KillHookCarriesTheUnitsIdAndTaskForce) {
    Unit* plain = newUnit(1);
    Unit* marked = withId(newUnit(1), 12);
    Unit* taskForce = inTaskForce(newUnit(1), "north");

    // A unit with neither an id nor a task force posts no kill, and neither does a null unit.
    qvx::actionhook::post_unit_kill(plain);
    qvx::actionhook::post_unit_kill(nullptr);
    EXPECT_TRUE(hooks.getPostedQueue().empty());

    qvx::actionhook::post_unit_kill(marked);
    qvx::actionhook::post_unit_kill(taskForce);
    ASSERT_EQ(2u, hooks.getPostedQueue().size());
    // A missing id is posted as -1, and a missing task force as an empty string.
    const struct {
        int unitId;
        const char* taskForce;
    } expected[] = {{12, ""}, {-1, "north"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& kill = posted<qvx::ActionHookParams_KillUnit>(i);
        EXPECT_EQ(qvx::eActionHook_UnitKill, kill.type);
        EXPECT_EQ(expected[i].unitId, kill.unitId);
        EXPECT_EQ(expected[i].taskForce, kill.taskForce);
    }
}

// Only the selected units count, in selection order; units without an id or a task force add
// nothing, so the two lists need not line up.
TEST_F(PostingTest, MoveAndCaptureHooksListTheSelectedUnitsIdsAndTaskForces) {
    Unit* first = inTaskForce(withId(newUnit(1), 5), "west");
    Unit* plain = newUnit(1);
    Unit* second = withId(newUnit(1), 8);
    Unit* unselected = withId(newUnit(1), 9);
    // The army on (6, 7) holds four units, but only three are selected. The city on the same cell
    // belongs to player 2.
    Army* army = newArmy(1, 6, 7, {first, plain, second, unselected});
    army->selectUnits({first, plain, second});
    City* city = newCity(2, 6, 7, 1);

    qvx::actionhook::post_enter_square(6, 7, army);
    qvx::actionhook::post_capture_object(city, army);
    ASSERT_EQ(2u, hooks.getPostedQueue().size());
    const auto& enter = posted<qvx::ActionHookParams_EnterSquare>(0);
    EXPECT_EQ(qvx::eActionHook_EnterSquare, enter.type);
    const auto& capture = posted<qvx::ActionHookParams_CaptureObject>(1);
    EXPECT_EQ(qvx::eActionHook_CaptureObject, capture.type);
    // The capture record is read as an EnterSquare through its base, so one loop checks both
    // records' shared fields. Ids 5 and 8 come from first and second, plain adds nothing, and
    // unselected is skipped.
    for (const qvx::ActionHookParams_EnterSquare* record : {&enter, &static_cast<const qvx::ActionHookParams_EnterSquare&>(capture)}) {
        EXPECT_EQ(6, record->x);
        EXPECT_EQ(7, record->y);
        EXPECT_EQ((std::vector<std::int32_t>{5, 8}), record->units);
        EXPECT_EQ((std::vector<std::string>{"west"}), record->taskForces);
    }

    Army::delItem(army->id);  // an army gone on its way posts nothing
    qvx::actionhook::post_enter_square(6, 7, army);
    qvx::actionhook::post_capture_object(city, army);
    // The queue is still at two after the army is deleted.
    EXPECT_EQ(2u, hooks.getPostedQueue().size());
}

TEST_F(PostingTest, RuinSearchListsTheUnitsItWasGiven) {
    Site* ruin = Site::createItemAt(3, 4, &player(0));
    // The site's position gives x and y. The second unit has no id, so only id 2 is listed.
    qvx::actionhook::post_explore_site(ruin, {withId(newUnit(1), 2), newUnit(1)});
    const auto& explore = posted<qvx::ActionHookParams_ExploreSite>(0);
    EXPECT_EQ(qvx::eActionHook_ExploreSite, explore.type);
    EXPECT_EQ(3, explore.x);
    EXPECT_EQ(4, explore.y);
    EXPECT_EQ((std::vector<std::int32_t>{2}), explore.units);
    EXPECT_TRUE(explore.taskForces.empty());
}

TEST_F(PostingTest, SacrificeTextListsTheTemplatesInOrder) {
    const struct {
        const char* name;
        std::vector<int> templates;
        const char* text;
    } cases[] = {
        {"two units", {12, 40}, "<ritual><units>12 40</units></ritual>"},
        {"one unit", {7}, "<ritual><units>7</units></ritual>"},
        {"empty selection", {}, "<ritual><units></units></ritual>"},
    };
    // The queue is cleared for each case, so each ritual record is at index 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.clearPostedQueue();
        std::vector<Unit*> units;
        for (int type : c.templates)
            units.push_back(newUnit(1, type));
        // The params text lists the units' templates in the given order, separated by spaces. An
        // empty list still writes an empty units element.
        qvx::actionhook::post_sacrifice(9, 10, units);
        const auto& ritual = posted<qvx::ActionHookParams_Ritual>(0);
        EXPECT_EQ(qvx::eActionHook_Ritual, ritual.type);
        EXPECT_EQ("sacrifice", ritual.ritual);
        EXPECT_EQ(c.text, ritual.params);
        EXPECT_EQ(9, ritual.x);
        EXPECT_EQ(10, ritual.y);
        // matched starts false on a freshly posted ritual.
        EXPECT_FALSE(ritual.matched);
    }
}

// At the start of a human player's turn end_turn posts NewTurn and then ActivePlayers (the
// active human players); the computer's and the neutral player's turns post neither.
TEST_F(PostingTest, HumanTurnStartPostsNewTurnThenActivePlayers) {
    fourPlayers();
    makeCurrent(3);
    end_turn(true);  // the computer and the neutral player play, then player 1 begins turn 2
    ASSERT_EQ(&player(1), current_player);
    // Exactly two records are posted, even though the computer's and the neutral player's turns
    // ran inside this call.
    ASSERT_EQ(2u, hooks.getPostedQueue().size());
    EXPECT_EQ(2, posted<qvx::ActionHookParams_NewTurn>(0).turn);
    std::vector<std::int32_t> humans;
    for (const Player* p : PlayerUtil::getActiveHumanPlayers())
        humans.push_back(p->getId());
    EXPECT_EQ(humans, posted<qvx::ActionHookParams_ActivePlayers>(1).players);
    // Player 3 is among the active humans and player 2 is not; this matches the turn order the
    // fixture sets up.
    EXPECT_NE(humans.end(), std::find(humans.begin(), humans.end(), 3));
    EXPECT_EQ(humans.end(), std::find(humans.begin(), humans.end(), 2));
}

}  // namespace
}  // namespace qvtest
