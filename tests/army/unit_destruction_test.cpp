// A unit's destruction through real_del_unit: what it owned is released, the KillUnit hook,
// and the dark lord's death with his side's dark creatures and mana. Also the fear roll.
#include <gtest/gtest.h>

#include "army/lists_fixture.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

using DestructionTest = ArmyListsTest;

// Checks unit deletion through real_del_unit and del_army, using the ArmyListsTest helpers that
// create units, group them into armies and register skills. Deleting a unit releases its mount
// relation on both sides, along with its spell caster, skills and effects unless the unit is not
// reusable. It posts a KillUnit hook only for units with a campaign id or a task force. Deleting
// the type-kDarkLord unit also deletes his side's dark creatures, burns the side's mana and clears
// two achievements, and kill_dark_creatures and UnitKiller count only units still in use. The last
// test samples resistsFear 200 times per case against bounds on the chance.
constexpr int kDarkLord = 29;

TEST_F(DestructionTest, DeletingAUnitFreesItsMountRelationSpellCasterSkillsAndEffects) {
    // Skill 12 must be in the table before rider->skills.add refers to it.
    defineSkill(12);
    Unit* rider = unit();
    Unit* mount = unit(30, 11);
    Unit* other = unit();
    qvx::MountRelation* pair = qvx::MountRelation::create(rider, mount);
    rider->setMountRelation(pair);
    mount->setMountRelation(pair);
    qvx::SpellCaster* caster = qvx::SpellCaster::newItem(nullptr);
    rider->spellCaster = caster->id;
    rider->skills.add(rider, 12, 1, false, "");
    rider->addEffect(0, 1);
    // The third member, other, shows that the deletion reaches only the rider and what it owned.
    army({rider, mount, other});

    real_del_unit(rider->id);

    EXPECT_FALSE(rider->isInUse());
    EXPECT_FALSE(pair->isInUse());
    EXPECT_EQ(mount->mountRelation, -1);
    EXPECT_EQ(rider->mountRelation, -1);
    EXPECT_FALSE(caster->isInUse());
    EXPECT_TRUE(rider->skills.states.empty());
    // The rider's skills are unlearnt through the fixture's logic, which records the unit it was
    // called for.
    EXPECT_EQ(logic.unlearnt, (std::vector<Unit*>{rider}));
    EXPECT_TRUE(rider->effects.effects.empty());
    EXPECT_TRUE(mount->isInUse());
    EXPECT_TRUE(other->isInUse());

    // The mount's own deletion finds no relation left to free.
    LogCapture log;
    // The mount's mountRelation is already -1, so its deletion tries to free nothing and logs no
    // "not in use" error.
    real_del_unit(mount->id);
    EXPECT_FALSE(log.contains("not in use"));
}

TEST_F(DestructionTest, AUnitThatIsNotReusableKeepsItsSkillsAndCaster) {
    Unit* u = unit();
    qvx::SpellCaster* caster = qvx::SpellCaster::newItem(nullptr);
    u->spellCaster = caster->id;
    u->skills.add(u, 12, 1, false, "");
    u->reusable = false;
    // The second unit keeps u from being the army's last member.
    army({u, unit()});
    real_del_unit(u->id);
    EXPECT_TRUE(caster->isInUse());
    EXPECT_TRUE(u->skills.has(12));
}

TEST_F(DestructionTest, ABadSpellCasterIndexIsLoggedAndTheDestructionGoesOn) {
    Unit* u = unit();
    // Index 40 names no caster. Freeing it logs an error, but the mount relation is still released
    // afterwards.
    u->spellCaster = 40;
    Unit* mount = unit();
    qvx::MountRelation* pair = qvx::MountRelation::create(u, mount);
    u->setMountRelation(pair);
    mount->setMountRelation(pair);
    army({u, mount});
    LogCapture log;
    real_del_unit(u->id);
    EXPECT_TRUE(log.contains("ERROR: delItem(int i) -> i >- list.size()"));
    EXPECT_FALSE(pair->isInUse());
}

TEST_F(DestructionTest, KillUnitHookForUnitsWithACampaignIdOrATaskForce) {
    Unit* plain = unit();
    Unit* known = unit();
    // Skill 89's level, 7, is what the hook reports as unitId.
    known->skills.add(known, 89, 7, false, "");
    Unit* taskForce = unit();
    // Skill 97's text becomes the hook's taskForce, with unitId -1.
    taskForce->skills.add(taskForce, 97, 1, false, "Vanguard");
    army({plain, known, taskForce});

    for (Unit* u : {plain, known, taskForce})
        real_del_unit(u->id);

    const auto& posted = qvx::game_hook_tracker().getPostedQueue();
    // The plain unit posts nothing, so only two hooks are queued, in deletion order.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].first, qvx::eActionHook_UnitKill);
    const auto* first = dynamic_cast<const qvx::ActionHookParams_KillUnit*>(posted[0].second.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->unitId, 7);
    EXPECT_EQ(first->taskForce, "");
    const auto* second = dynamic_cast<const qvx::ActionHookParams_KillUnit*>(posted[1].second.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->unitId, -1);
    EXPECT_EQ(second->taskForce, "Vanguard");
}

TEST_F(DestructionTest, TheDarkLordsDeathTakesHisSidesDarkCreaturesAndMana) {
    Player* dark = Player::list.at(kDark);
    dark->setMana(1234.5f);
    achievements["Dark_Lord"] = 1;
    achievements["Dark_Lord_Killed_Dialog"] = 1;

    Unit* lord = unit(kDarkLord, 3, kDark);
    Unit* orc = unit(15, 3, kDark);
    Unit* zombie = unit(22, 7, kDark);
    // The dark creatures here are the zombie (lifeType 2), the lich (lifeType 3) and the summoned
    // demon. The orc (lifeType 0), the corpse (lifeType 1) and the zombie on kMen's side stay,
    // which gives the count of 3.
    zombie->lifeType = 2;
    Unit* lich = unit(72, 21, kDark);
    lich->lifeType = 3;
    Unit* demon = unit(7, 8, kDark);
    demon->summoned = true;
    Unit* corpse = unit(15, 3, kDark);
    corpse->lifeType = 1;  // dead but not a dark creature
    Unit* enemyZombie = unit(22, 7, kMen);
    enemyZombie->lifeType = 2;

    army({lord, orc, zombie}, kDark, 1);
    // Holding only the lich and the demon, this army is deleted once both are gone.
    Army* undeadOnly = army({lich, demon}, kDark, 2);
    army({corpse}, kDark, 3);
    army({enemyZombie}, kMen, 4);

    LogCapture log(zul::eLogInfo);
    real_del_unit(lord->id);

    for (Unit* gone : {lord, zombie, lich, demon})
        EXPECT_FALSE(gone->isInUse()) << gone->id;
    for (Unit* kept : {orc, corpse, enemyZombie})
        EXPECT_TRUE(kept->isInUse()) << kept->id;
    EXPECT_FALSE(undeadOnly->isInUse());  // the army went with its last unit
    EXPECT_TRUE(log.contains("3 dark creatures died!"));
    EXPECT_TRUE(log.contains("1234.5 mana burned!"));
    // All the mana is burned, not just a share of it.
    EXPECT_EQ(dark->getMana(), 0.0f);
    EXPECT_EQ(achievements["Dark_Lord"], 0);
    EXPECT_EQ(achievements["Dark_Lord_Killed_Dialog"], 0);
}

TEST_F(DestructionTest, ADarkLordWithoutDarkCreaturesStillBurnsTheMana) {
    Player* dark = Player::list.at(kDark);
    dark->setMana(80.0f);
    Unit* lord = unit(kDarkLord, 3, kDark);
    Unit* guard = unit(15, 3, kDark);
    army({lord, guard}, kDark);
    LogCapture log(zul::eLogInfo);
    real_del_unit(lord->id);
    EXPECT_TRUE(log.contains("0 dark creatures died!"));
    EXPECT_TRUE(log.contains("80 mana burned!"));
    EXPECT_EQ(dark->getMana(), 0.0f);
    EXPECT_TRUE(guard->isInUse());
}

TEST_F(DestructionTest, ADarkLordDyingWithHisWholeArmyLeavesNoUnitBehind) {
    // del_army deletes the army's units one after another; the lord's death deletes the dark
    // creatures among them in the middle of it. Every unit must end free.
    Unit* lord = unit(kDarkLord, 3, kDark);
    std::vector<Unit*> members = {lord};
    for (int i = 0; i < 6; ++i) {
        Unit* u = unit(15, 3, kDark);
        // Even i gives lifeType 2, so three of the six members die through the lord's death while
        // del_army is still walking the list.
        u->lifeType = i % 2 == 0 ? 2 : 0;
        members.push_back(u);
    }
    Army* a = army(members, kDark);
    del_army(a->id, true);
    for (const Unit* u : members)
        EXPECT_FALSE(u->isInUse()) << u->id;
}

TEST_F(DestructionTest, KillingUnitsCountsOnlyThoseStillInUse) {
    std::vector<Unit*> m = units(3);
    army(m);
    // Deleted beforehand, m[1] is not counted, leaving 2 of the 3.
    Unit::delItem(m[1]->id);
    EXPECT_EQ(kill_dark_creatures(m), 2);
    UnitKiller killer;
    // m[0] was already deleted by kill_dark_creatures, so the killer counts nothing.
    killer(m[0]);
    EXPECT_EQ(killer.count, 0);

    // A unit outside any army cannot be deleted (real_del_unit refuses it): it did not die.
    Unit* loose = unit();
    EXPECT_EQ(kill_dark_creatures({loose}), 0);
    EXPECT_TRUE(loose->isInUse());
}

TEST_F(DestructionTest, FearRollChances) {
    // Chance = expSum / 10 + 10, + 10 per armour level above 1, + 10 with a mount, + 50 for a
    // hero, + the morale resistance; rolled 200 times.
    struct Case {
        int exp;
        int armour;
        int mount;
        bool hero;
        int morale;
        // Bounds on how many of the 200 rolls resisted.
        int minResisted;
        int maxResisted;
    };
    // Worked examples: 10 - 10 = 0 never resists, and a hero alone gets 10 + 50 = 60, about 120 of
    // 200, checked between 100 and 150.
    const Case cases[] = {
        {0, 0, 0, false, -10, 0, 0},     // chance 0
        {0, 0, 0, true, 40, 200, 200},   // a hero with 40: 100
        {900, 0, 0, false, 0, 200, 200}, // 90 + 10
        {0, 3, 1, false, 60, 200, 200},  // 10 + 20 + 10 + 60
        {0, 0, 0, true, 0, 100, 150},    // a hero alone: 60
    };
    for (const Case& c : cases) {
        Unit* u = unit();
        u->attackExp = c.exp;
        if (c.armour > 0)
            u->skills.add(u, 59, c.armour, false, "");
        u->mount = c.mount;
        u->hero = c.hero;
        // Index 6 is the morale resistance added to the chance.
        u->resistances[6] = c.morale;
        int resisted = 0;
        for (int i = 0; i < 200; ++i)
            resisted += u->resistsFear() ? 1 : 0;
        EXPECT_GE(resisted, c.minResisted) << "exp " << c.exp << " hero " << c.hero;
        EXPECT_LE(resisted, c.maxResisted) << "exp " << c.exp << " hero " << c.hero;
    }
}

}  // namespace

}  // namespace qvtest
