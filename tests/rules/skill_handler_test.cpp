/*
 * Tests qvx::skill_handler's two entry points, on_new_global_map_turn and on_global_map_move, on
 * top of the SkillWorld fixture. In that fixture the scripted skill logic writes one journal line
 * per use and answers each unit with the code set for it in ScriptedLogic::codes(). armyOf builds
 * an army of new units at a cell, give hands a unit a level-1 skill without naming the unit, and
 * use spells out the line a use leaves. The tests check which armies and skills take part and in
 * what order, the once-per-army rule for non-stackable skills, costs and cooldowns, the map
 * picture and the log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/army.h"
#include "army/unit.h"
#include "rules/skill_handler.h"
#include "rules/skill_world.h"
#include "world/map_pos.h"
#include "zul/log_capture.h"

namespace {

using Journal = std::vector<std::string>;

class SkillHandler : public qvtest::SkillWorld {
protected:
    // An army of the player at (x, y) with n units.
    Army* armyOf(int owner, int n, int x = 2, int y = 3) {
        // The owner indexes Player::list through at, so an owner with no player throws instead of
        // reading past the list.
        Army* army = Army::createItemAt(x, y, Player::list.at(owner));
        std::vector<Unit*> units;
        for (int i = 0; i < n; ++i)
            units.push_back(newUnit(owner));
        EXPECT_TRUE(army->addUnits(units));
        return army;
    }
    // With a null unit the set stores the state but runs no learn logic, so the journal holds only
    // use lines.
    static void give(Unit* unit, int skillId) { unit->skills.add(nullptr, skillId, 1, false, ""); }
    static std::string use(int skillId, const Unit* unit) {
        return "use " + std::to_string(skillId) + " unit " + std::to_string(unit->id);
    }
};

// Two units of one army hold the same non-stackable new-turn skill: the first uses it, unless
// its use fails, and then the second does. A stackable skill is used by both.
TEST_F(SkillHandler, NonStackableSkillOncePerArmy) {
    struct Row {
        const char* what;
        int stacking;
        int firstCode;  // what the first unit's use answers
        bool secondUses;
    };
    const Row rows[] = {
        {"first succeeds", eNonStackableSkill, 0, false},
        {"first tries in vain", eNonStackableSkill, 1, true},
        {"first is refused", eNonStackableSkill, 2, true},
        {"stackable", eStackableSkill, 0, true},
    };
    for (const Row& row : rows) {
        // Each row starts from an empty world and an unloaded skill table, so the previous row's
        // armies and its Scrounger record with another stacking value cannot leak in.
        clearWorld();
        qvx::UnloadUnitSkills(&unit_skills);
        define(eFindFoodSkill, "Scrounger").stackable = row.stacking;
        Army* army = armyOf(0, 2);
        Unit* first = army->getUnit(0);
        Unit* second = army->getUnit(1);
        give(first, eFindFoodSkill);
        give(second, eFindFoodSkill);
        // Codes are keyed by unit id and only the first unit gets the row's code: code 0 ends the
        // skill for the army, while 1 (tried) and 2 (refused) both let the second unit try.
        qvtest::ScriptedLogic::codes()[first->id] = row.firstCode;
        journal().clear();

        qvx::skill_handler::on_new_global_map_turn();
        Journal expected = {use(eFindFoodSkill, first)};
        if (row.secondUses)
            expected.push_back(use(eFindFoodSkill, second));
        EXPECT_EQ(journal(), expected) << row.what;
    }
}

TEST_F(SkillHandler, NewTurnRunsThePlayersOrdinaryArmiesInPriorityOrder) {
    // Of these seven records only Scrounger, Field Medic and Scout reach the journal. Bard's
    // new-turn-and-move use, Thief's move use, Pillager's priority 12 and Renown's user activation
    // keep the others out of the new-turn run.
    define(eFindFoodSkill, "Scrounger").priority = foodCatDefPriority;
    define(eHealingSkill, "Field Medic").priority = restCatDefPriority;
    define(eScoutSkill, "Scout");  // default priority
    define(eBardSkill, "Bard").globalUse = eOnNewGlobalTurnAndMove;
    define(eThievingSkill, "Thief").globalUse = eOnGlobalMove;
    define(ePillageSkill, "Pillager").priority = 12;  // outside 0..9
    define(eRenownSkill, "Renown").useType = eUserActivatedSkill;

    Army* army = armyOf(0, 2);
    Unit* a = army->getUnit(0);
    Unit* b = army->getUnit(1);
    for (int id : {eScoutSkill, eHealingSkill, eBardSkill, eThievingSkill, ePillageSkill,
                   eRenownSkill})
        give(a, id);
    give(b, eFindFoodSkill);
    give(b, eScoutSkill);

    // Armies that do not take part.
    give(armyOf(1, 1)->getUnit(0), eScoutSkill);  // another player's
    // A cart of player 0 and an army with in_use cleared are skipped just like the other player's
    // army, so only `army` ends up in the journal.
    Army* cart = armyOf(0, 1);
    cart->kind = Army::kCart;
    give(cart->getUnit(0), eScoutSkill);
    Army* gone = armyOf(0, 1);
    give(gone->getUnit(0), eScoutSkill);
    gone->in_use = 0;

    qvtest::LogCapture log;
    qvx::skill_handler::on_new_global_map_turn();
    // Food first (b), then rest (a), then the default ones unit by unit.
    EXPECT_EQ(journal(), (Journal{use(eFindFoodSkill, b), use(eHealingSkill, a),
                                  use(eScoutSkill, a), use(eScoutSkill, b)}));
    EXPECT_TRUE(log.contains("[Info] [qvx::skill_handler::on_new_global_map_turn] "
                             "[ eOnNewGlobalTurn ]"));
    EXPECT_TRUE(log.contains("[Info] [qvx::skill_handler::on_new_global_map_turn] Army[" +
                             std::to_string(army->id) + "]"));
    // The cart never shows up in the log at all.
    EXPECT_FALSE(log.contains("Army[" + std::to_string(cart->id) + "]"));

    // The first context belongs to the first use, b's Scrounger. It carries b's army, that army's
    // cell (2, 3) from armyOf's defaults, and occasion 1, whereas move uses carry 2.
    const SkillUseContext& context = qvtest::ScriptedLogic::contexts().front();
    EXPECT_EQ(context.army, army);
    EXPECT_EQ(context.position, zul::Point(2, 3));
    EXPECT_EQ(context.occasion, 1);
    EXPECT_EQ(context.unit, b);
}

// The skills may change what an army is made of: after its new-turn skills the army's cell
// shows the army's picture again.
TEST_F(SkillHandler, NewTurnRefreshesTheArmysMapPicture) {
    define(eScoutSkill, "Scout");
    Army* army = armyOf(0, 2);
    give(army->getUnit(0), eScoutSkill);
    const std::string picture = army->getPictureName();
    ASSERT_FALSE(picture.empty());
    // Overwrites the cell's picture, so the check below can only pass if the handler writes the
    // picture again.
    get_map_pos(2, 3)->army_picture = "stale";
    qvx::skill_handler::on_new_global_map_turn();
    EXPECT_EQ(get_map_pos(2, 3)->army_picture, picture);
}

TEST_F(SkillHandler, UsesAreChargedAndCooledDown) {
    qvx::Skill& scout = define(eScoutSkill, "Scout");
    scout.cooldown = 2;
    scout.mpCost = 3;
    Army* army = armyOf(0, 1);
    Unit* unit = army->getUnit(0);
    give(unit, eScoutSkill);
    qvx::skill_handler::on_new_global_map_turn();
    // The first call pays 3 moves and starts a cooldown of 2. The second call finds the cooldown
    // running and leaves no journal line.
    qvx::skill_handler::on_new_global_map_turn();  // still cooling down
    EXPECT_EQ(journal(), Journal{use(eScoutSkill, unit)});
    EXPECT_EQ(unit->moves, 7);
    // The count is still 2 after both calls, so these calls do not count cooldowns down
    // themselves.
    EXPECT_EQ(unit->skills.getCooldown(eScoutSkill), 2);
}

TEST_F(SkillHandler, MoveRunsTheListedUnitsAsTheFirstUnitsArmy) {
    define(eThievingSkill, "Thief").globalUse = eOnGlobalMove;
    qvx::Skill& sneak = define(eSneakSkill, "Sneak");
    sneak.globalUse = eOnGlobalMove;
    sneak.stackable = eNonStackableSkill;
    define(eScoutSkill, "Scout");  // a new-turn skill
    Army* first = armyOf(0, 1);
    // b's own army stands elsewhere, at (5, 5), yet every context below gets the first army and
    // the cell passed to the call.
    Army* other = armyOf(0, 1, 5, 5);
    Unit* a = first->getUnit(0);
    Unit* b = other->getUnit(0);
    for (Unit* unit : {a, b}) {
        give(unit, eThievingSkill);
        give(unit, eSneakSkill);
        give(unit, eScoutSkill);
    }

    qvtest::LogCapture log;
    // Scout is a new-turn skill, so the move leaves no line for it.
    qvx::skill_handler::on_global_map_move(7, 8, {a, b});
    // One used list for both: the non-stackable Sneak runs once.
    EXPECT_EQ(journal(), (Journal{use(eSneakSkill, a), use(eThievingSkill, a),
                                  use(eThievingSkill, b)}));
    for (const SkillUseContext& context : qvtest::ScriptedLogic::contexts()) {
        EXPECT_EQ(context.army, first);
        EXPECT_EQ(context.position, zul::Point(7, 8));
        EXPECT_EQ(context.occasion, 2);
    }
    EXPECT_TRUE(log.contains("[Info] [qvx::skill_handler::on_global_map_move] Army [" +
                             std::to_string(first->id) + "] [ eOnGlobalMove ]"));
    EXPECT_TRUE(log.contains("[Debug] [qvx::skill_handler::on_global_map_move] Skill priority: 9"));
}

TEST_F(SkillHandler, MoveWithoutAnOrdinaryArmyRunsNothing) {
    define(eThievingSkill, "Thief").globalUse = eOnGlobalMove;
    Unit* loose = newUnit();
    give(loose, eThievingSkill);
    Army* cart = armyOf(0, 1);
    cart->kind = Army::kCart;
    give(cart->getUnit(0), eThievingSkill);

    qvtest::LogCapture log;
    // An empty list and a list whose first unit sits in a cart are both dropped, with no log line
    // and no use.
    qvx::skill_handler::on_global_map_move(1, 1, {});
    qvx::skill_handler::on_global_map_move(1, 1, {cart->getUnit(0)});
    EXPECT_EQ(log.text(), "");
    // A unit with no army is the one case that is logged, as an Error; nothing runs for it either.
    qvx::skill_handler::on_global_map_move(1, 1, {loose});
    EXPECT_TRUE(log.contains("[Error] [qvx::skill_handler::on_global_map_move] unit [" +
                             std::to_string(loose->id) + "] has no army set!"));
    EXPECT_TRUE(journal().empty());
}

}  // namespace
