// Riders and their flying mounts, the long jump's choice, the dark wind, runaway slaves, and
// the fighting states: berserk, poisoned blades, the soul eater and parasites.
#include <memory>
#include <string>
#include <vector>

#include "abilities/logic_world.h"
#include "app/common/selection.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/mount_relation.h"
#include "world/player.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Unit templates used as mounts. The griffon rider prefers kGriffon and falls back to
// kGreatGriffon.
constexpr int kPegasus = 62;
constexpr int kGriffon = 30;
constexpr int kGreatGriffon = 77;

class MovementLogics : public LogicWorld {
protected:
    // The runaway tests set the global selected army and entry, so the selection is cleared before
    // the base teardown to keep it from reaching the next test.
    void TearDown() override {
        clear_selection();
        LogicWorld::TearDown();
    }
    static Unit* partnerOf(const Unit* u) { return u->getMountPartner(); }
};

TEST_F(MovementLogics, APegasusMasterMountsTheFreePegasus) {
    Unit* master = soldier();
    learn(master, ePegasusMasterSkill, 1);
    Unit* otherRider = soldier();
    Unit* ridden = unit(kPegasus, 11);
    Unit* free = unit(kPegasus, 11);
    armyAt(4, 3, {master, otherRider, ridden, free});
    // The relation is set on both units: otherRider rides ridden, which leaves only free for the
    // master.
    const qvx::MountRelation* taken = qvx::MountRelation::create(otherRider, ridden);
    otherRider->setMountRelation(taken);
    ridden->setMountRelation(taken);

    // The master takes the free pegasus and leaves the existing pair alone. A second run returns 2
    // because the master already rides.
    EXPECT_EQ(run("PegasusMasterLogic", master, ePegasusMasterSkill).code, 0);
    EXPECT_EQ(partnerOf(master), free);
    EXPECT_TRUE(master->isRider());
    EXPECT_EQ(partnerOf(free), master);
    EXPECT_EQ(partnerOf(ridden), otherRider);
    EXPECT_EQ(run("PegasusMasterLogic", master, ePegasusMasterSkill).code, 2) << "already mounted";
}

TEST_F(MovementLogics, AGriffonRiderTakesTheGreatGriffonWhenNoOtherIsThere) {
    // Each row lists the mounts in the army. A kGriffon is chosen even when listed after a
    // kGreatGriffon, and the great one only when it is alone. With no mount the code is 2 and the
    // rider has no partner.
    const struct {
        const char* name;
        std::vector<int> mounts;
        int code;
        int mounted;  // template, -1 none
    } rows[] = {{"both kinds", {kGreatGriffon, kGriffon}, 0, kGriffon},
                {"only template 77", {kGreatGriffon}, 0, kGreatGriffon},
                {"none", {}, 2, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearArmies();
        Unit* rider = soldier();
        learn(rider, eGriffonRiderSkill, 1);
        std::vector<Unit*> members{rider};
        for (int type : row.mounts)
            members.push_back(unit(type, 11));
        armyAt(4, 3, members);
        EXPECT_EQ(run("GriffonRiderLogic", rider, eGriffonRiderSkill).code, row.code);
        const Unit* mount = partnerOf(rider);
        EXPECT_EQ(mount != nullptr ? mount->type : -1, row.mounted);
    }
}

TEST_F(MovementLogics, APegasusTakesItsMasterFromItsOwnSideOnce) {
    // FlightLogic works from the mount's side: the pegasus finds the pegasus master and mounts
    // him. A second run finds the pair already made and returns 2.
    Unit* master = soldier();
    learn(master, ePegasusMasterSkill, 1);
    Unit* pegasus = unit(kPegasus, 11);
    learn(pegasus, eFlightSkill, 1);
    Unit* stranger = unit(15, 3);
    learn(stranger, eFlightSkill, 1);
    armyAt(4, 3, {pegasus, master, stranger});

    EXPECT_EQ(run("FlightLogic", pegasus, eFlightSkill).code, 0);
    EXPECT_EQ(partnerOf(pegasus), master);
    EXPECT_TRUE(master->isRider());
    EXPECT_EQ(run("FlightLogic", pegasus, eFlightSkill).code, 2);
    EXPECT_EQ(run("FlightLogic", stranger, eFlightSkill).code, 2) << "neither a pegasus nor a griffon";
}

TEST_F(MovementLogics, ALongJumpRecordsTheChoiceAndIsAlwaysTried) {
    // Each row scripts the list picks. No pick cancels at the direction list, one pick cancels at
    // the distance list, and two picks store direction 2 and distance 2.
    Unit* jumper = holder(eLongJumpSkill, 1, 4, 3);
    const struct {
        const char* name;
        std::vector<int> picks;
        bool stored;
    } rows[] = {{"no direction", {}, false}, {"no distance", {2}, false}, {"east by three", {2, 2}, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The pending choice is cleared so each row shows whether this run alone stored one.
        pending_skill_choice.clear();
        screen.listPicks.assign(row.picks.begin(), row.picks.end());
        // Moves, energy and the cooldown are reset in every row so the record's checks let the use
        // through each time.
        jumper->moves = jumper->maxMoves = 20;
        jumper->energy = jumper->maxEnergy = 40;
        // Starting the answer at code 2 shows that the use really wrote it: every row ends with
        // code 1, whether or not a jump was stored.
        SkillUseInfo info(2, false, 100);
        jumper->skills.lookup(eLongJumpSkill).onNewTurn();
        jumper->skills.lookup(eLongJumpSkill).cooldown = 0;
        // Goes through the skill record found by find_skill rather than through the named logic
        // alone.
        find_skill(eLongJumpSkill)->use(info, contextOf(jumper, 4));
        EXPECT_EQ(info.code, 1);
        EXPECT_EQ(pending_skill_choice.holdsFor(eLongJumpSkill), row.stored);
    }
    const auto* jump = pending_skill_choice.choiceFor<qvx::JumpLogicData>(eLongJumpSkill);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->direction, 2);
    EXPECT_EQ(jump->distance, 2);
    // Recording the choice moves no army.
    EXPECT_EQ(jumper->getArmy()->getPosition(), zul::Point(4, 3)) << "nobody moves";
    EXPECT_EQ(screen.lists[0].title, "Where to jump?");
    EXPECT_TRUE(screen.lists[0].cancellable);
    EXPECT_EQ(screen.lists.back().title, "How far?");

    // A second call, with a jump already stored, runs without opening another list.
    const std::size_t asked = screen.lists.size();
    EXPECT_EQ(run("LongJumpLogic", jumper, eLongJumpSkill).code, 1);
    EXPECT_EQ(screen.lists.size(), asked) << "a stored jump asks nothing";
}

TEST_F(MovementLogics, TheDarkWindPlaysOnceOverTheCell) {
    // The sprite is played once, on a 5 by 5 grid, at the runner's cell and without looping.
    Unit* runner = holder(eDarkHastePathSkill, 1, 4, 3);
    EXPECT_EQ(run("DarkHastePathLogic", runner, eDarkHastePathSkill).code, 0);
    ASSERT_EQ(screen.sprites.size(), 1u);
    EXPECT_EQ(screen.sprites[0].file, "assets/sprites/magic/dark_wind_magic.bmp");
    EXPECT_EQ(screen.sprites[0].grid, zul::Point(5, 5));
    EXPECT_EQ(screen.sprites[0].cell, zul::Point(4, 3));
    EXPECT_FALSE(screen.sprites[0].loop);
}

class Runaways : public MovementLogics {
protected:
    Unit* slave() {
        Unit* u = soldier();
        learn(u, eSlaveSkill, 1);
        return u;
    }
};

TEST_F(Runaways, ThreeSlavesNeverRun) {
    // Even in a forest, with the lowest roll of 0 on all hundred tries, a group of three slaves
    // does not run once.
    cell(4, 3).terrain_code = kForestCode;
    std::vector<Unit*> slaves{slave(), slave(), slave()};
    Army* gang = armyAt(4, 3, slaves);
    zul::RandomScript rolls(std::vector<std::int32_t>(100, 0));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(run("RunawayLogic", slaves[i % 3], eRunawaySkill).code, 2);
    EXPECT_EQ(gang->getUnitCount(), 3);
}

TEST_F(Runaways, TheChanceByForestAndCompany) {
    // Each row gives the first roll that fails for its terrain and company. Alone in a forest,
    // rolls of 5 and below run and 6 stays. A second slave halves the chance (6 to 3, 2 to 1), and
    // plains leave a third of the forest's chance (6 to 2).
    const struct {
        const char* name;
        bool forest;
        int slaves;
        int chance;
    } rows[] = {{"alone in a forest", true, 1, 6}, {"in pairs in a forest", true, 2, 3},
                {"alone elsewhere", false, 1, 2}, {"in pairs elsewhere", false, 2, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearArmies();
        cell(4, 3).terrain_code = row.forest ? kForestCode : kPlainsCode;
        std::vector<Unit*> members{slave()};
        if (row.slaves == 2)
            members.push_back(slave());
        armyAt(4, 3, members);
        {
            zul::RandomScript rolls({row.chance});
            EXPECT_EQ(run("RunawayLogic", members[0], eRunawaySkill).code, 2);
        }
        zul::RandomScript rolls({row.chance - 1});
        EXPECT_EQ(run("RunawayLogic", members[0], eRunawaySkill).code, 0);
    }
}

TEST_F(Runaways, ALoneSlaveTakesItsArmyAndTheSelection) {
    cell(4, 3).terrain_code = kForestCode;
    // The template's type name starts the escape message.
    tables.unitTemplate(15).typeName = "Thrall";
    Unit* lone = slave();
    Army* army = armyAt(4, 3, {lone});
    // Selecting the lone army shows that losing it also drops the selection and its planned walk.
    selected_army = army;
    selected_stack_entry = 0;
    // 5 is below the forest chance of 6 for a lone slave, so the slave runs.
    zul::RandomScript rolls({5});

    const SkillUseInfo info = run("RunawayLogic", lone, eRunawaySkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Thrall escaped!");
    EXPECT_TRUE(posted("Thrall escaped!"));
    EXPECT_FALSE(army->isInUse());
    EXPECT_FALSE(lone->isInUse());
    EXPECT_EQ(selected_army, nullptr);
    EXPECT_EQ(selected_stack_entry, -1);
    EXPECT_TRUE(services.journal.contains("walk cleared"));
}

TEST_F(Runaways, InASelectedArmyOfTwoTheOtherUnitIsSelected) {
    Unit* runner = slave();
    Unit* other = soldier();
    Army* army = armyAt(4, 3, {runner, other});
    // Roll 0 is below every chance in the table above. With another unit left, the army stays
    // selected, the entry is reset, and the selection moves to the remaining unit.
    select(*army, {0});
    selected_army = army;
    selected_stack_entry = 0;
    zul::RandomScript rolls({0});

    EXPECT_EQ(run("RunawayLogic", runner, eRunawaySkill).code, 0);
    EXPECT_FALSE(runner->isInUse());
    EXPECT_TRUE(army->isInUse());
    EXPECT_EQ(selected_army, army);
    EXPECT_EQ(selected_stack_entry, -1);
    EXPECT_EQ(army->getSelectedUnits(), std::vector<Unit*>{other});
}

using CombatLogics = LogicWorld;

TEST_F(CombatLogics, BerserkNeedsLowHitPointsAndLuck) {
    // With a maximum of 30, the logic needs fewer than 10 hit points. At 10 it refuses with code 2
    // and names both numbers; at 9 the roll decides, 60 failing and 59 succeeding.
    Unit* fighter = holder(eBerserkSkill, 1, 4, 3);
    fighter->maxHitPoints = 30;
    fighter->hitPoints = 10;
    SkillUseInfo info = run("BerserkLogic", fighter, eBerserkSkill);
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(info.message, "Not so low on hp! Left (hp): 10 needed:10");

    fighter->hitPoints = 9;
    {
        zul::RandomScript rolls({60});
        info = run("BerserkLogic", fighter, eBerserkSkill);
        EXPECT_EQ(info.code, 2);
        EXPECT_EQ(info.message, "Failed to go mad!");
    }
    zul::RandomScript rolls({59});
    info = run("BerserkLogic", fighter, eBerserkSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_TRUE(fighter->effects.has(3));
    EXPECT_EQ(info.message, "Go mad!!! " + std::to_string(fighter->hitPoints) + " hp left.")
        << "the hit points after the madness took hold";
}

TEST_F(CombatLogics, PoisonedBladesAreOneEffect) {
    Unit* fighter = holder(ePoisonBladeSkill, 1, 4, 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(run("PoisonBladeLogic", fighter, ePoisonBladeSkill).message, "Poisoned the blades!");
    // Two uses must leave a single effect with id 32, not two stacked copies.
    int held = 0;
    for (const qvx::Effect& effect : fighter->effects.effects)
        held += effect.effectId == 32 ? 1 : 0;
    EXPECT_EQ(held, 1);
}

TEST_F(CombatLogics, ASoulEaterGrowsUpToAFifthPerLevel) {
    // From a base of 20, each run adds one to the maximum, up to 24, a fifth of 20 at level 1. The
    // fifth run returns 2, and the current hit points stay at 12 throughout.
    Unit* eater = holder(eSoulEaterSkill, 1, 4, 3);
    eater->baseHitPoints = eater->maxHitPoints = 20;
    eater->hitPoints = 12;
    for (int expected = 21; expected <= 24; ++expected) {
        EXPECT_EQ(run("SoulEaterLogic", eater, eSoulEaterSkill).code, 0);
        EXPECT_EQ(eater->maxHitPoints, expected);
    }
    EXPECT_EQ(run("SoulEaterLogic", eater, eSoulEaterSkill).code, 2);
    EXPECT_EQ(eater->maxHitPoints, 24);
    EXPECT_EQ(eater->hitPoints, 12);

    // At level 0 there is no room to grow, even from the base maximum.
    eater->skills.lookup(eSoulEaterSkill).level = 0;
    eater->maxHitPoints = 20;
    EXPECT_EQ(run("SoulEaterLogic", eater, eSoulEaterSkill).code, 2);
}

TEST_F(CombatLogics, AParasiteIsLaidOnceForTheFirstOwner) {
    // There is no battlefield at (2, 2) to lay the parasite on.
    Unit* nowhere = holder(eParasiteSkill, 1, 2, 2, kDark);
    EXPECT_EQ(run("ParasiteLogic", nowhere, eParasiteSkill).message, "Parasite what?");

    // A neutral battlefield under the army at (4, 3).
    BattleField* field = BattleField::createItemAt(4, 3, Player::list.at(kNeutral));
    Unit* layer = holder(eParasiteSkill, 1, 4, 3, kDark);
    const SkillUseInfo info = run("ParasiteLogic", layer, eParasiteSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "With pleasure, master!");
    EXPECT_TRUE(field->isParasited());
    EXPECT_EQ(field->parasitePlayerId, kDark);

    // A unit of another side that joins the same army finds the field already taken, and the first
    // owner, kDark, is kept.
    Unit* late = soldier(kMen);
    learn(late, eParasiteSkill, 1);
    layer->army->addUnits({late});
    const SkillUseInfo again = run("ParasiteLogic", late, eParasiteSkill);
    EXPECT_EQ(again.code, 2);
    EXPECT_EQ(again.message, "Already done!");
    EXPECT_EQ(field->parasitePlayerId, kDark);
}

}  // namespace
}  // namespace qvtest
