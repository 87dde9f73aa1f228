// An ambush striking an enemy that comes near: the ambushers attack, the ambush goes, and the
// fallen lie on a battlefield beside it; allies and sneakers pass unharmed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "army/army.h"
#include "army/battle_map_fixture.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"

namespace {

class AmbushStrike : public qvtest::BattleMapTest {
protected:
    // The dwarves' strong army lying in wait at (4, 4), armed to strike every enemy.
    Ambush* ambushAt44() {
        // The ambushers stand on the ambush's own cell; the pointer is kept only in the army pool,
        // and the tests find it again with Army::getItemAt(4, 4).
        Army* ambushers = armyAt(4, 4, sideOf(4, kDwarves, 30), kDwarves);
        Ambush* ambush = Ambush::createItemAt(4, 4, Player::list.at(kDwarves));
        ambush->setUp = true;
        ambush->armed = true;
        ambush->mode = eAmbushAll;
        (void)ambushers;
        return ambush;
    }
    // Returns the first battlefield in use within one cell of (4, 4) on each axis, or nullptr when
    // there is none; the battle's field may lie on any neighbouring cell.
    static const BattleField* fieldNear44() {
        for (const BattleField* field : BattleField::list)
            if (field->isInUse() && std::abs(field->x - 4) <= 1 && std::abs(field->y - 4) <= 1)
                return field;
        return nullptr;
    }
};

TEST_F(AmbushStrike, TheAmbushersAttackAndLeaveABattlefieldBeside) {
    Ambush* ambush = ambushAt44();
    Army* ambushers = Army::getItemAt(4, 4);
    Army* passing = armyAt(5, 4, sideOf(2, kMen, 1), kMen);
    qvtest::LogCapture log(zul::eLogInfo);
    // The enemy steps beside the ambush at (5, 4), and the whole strike runs inside this call.
    ambush->onApproach(passing);
    EXPECT_TRUE(log.contains("Ambush::onExit() - start"));
    EXPECT_TRUE(log.contains("Ambush::onExit() - end"));
    EXPECT_TRUE(journal.contains("dialog: Ambush!"));
    EXPECT_FALSE(ambush->isInUse());
    EXPECT_FALSE(passing->isInUse()) << "the ambushers won";
    EXPECT_TRUE(ambushers->isInUse());
    const BattleField* field = fieldNear44();
    ASSERT_NE(field, nullptr);
    // The count of 2 matches the passing side that sideOf(2, kMen, 1) built, all of whom fell.
    EXPECT_EQ(field->warriors, 2);
    EXPECT_TRUE(everyUnitInUseIsInAnArmy());
}

TEST_F(AmbushStrike, AlliesSneakersAndAnAmbushWithoutItsArmyStrikeNobody) {
    struct Row {
        const char* name;
        int owner;
        bool sneak;
        bool ambushersGone;
    };
    const Row rows[] = {
        {"the owner's own army", kDwarves, false, false},
        {"enemy sneakers", kMen, true, false},
        {"the ambushers are gone", kMen, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from an empty map: the previous row's armies, ambush and battlefield are
        // cleared so that fieldNear44 and Army::getItemAt see only this row's objects.
        clearArmies();
        StaticMapObjectRegister::instance().deinitAllObjects();
        Ambush* ambush = ambushAt44();
        if (r.ambushersGone)
            del_army(Army::getItemAt(4, 4)->id, true);
        std::vector<Unit*> members = sideOf(2, r.owner, 1);
        if (r.sneak)
            for (Unit* u : members)
                u->skills.add(u, eSneakSkill, 1, true, "");
        Army* passing = armyAt(5, 4, members, r.owner);
        // This empties the journal so that the dialog check below sees only this row's approach.
        journal.lines.clear();
        ambush->onApproach(passing);
        EXPECT_TRUE(ambush->isInUse());
        EXPECT_TRUE(passing->isInUse());
        EXPECT_FALSE(journal.contains("dialog: Ambush!"));
        EXPECT_EQ(fieldNear44(), nullptr);
    }
}

}  // namespace
