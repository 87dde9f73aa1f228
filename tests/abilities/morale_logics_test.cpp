// The logics of morale and place: patriots, home guards, bards, renown, the militia's ambush and
// the dark domain around a portal.
#include <string>

#include "abilities/skill_logic_fixture.h"
#include "rules/effect_template.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Its holder also sets the unit's birthplace, which the homeland checks in these logics compare
// with the cell the army stands on.
class MoraleLogics : public SkillLogicTest {
protected:
    // A unit of the owner with the skill at the level, alone in an army at (x, y); born there
    // (in its homeland) or far away.
    Unit* holder(int skillId, int level, int x, int y, bool atHome, int owner = kMen) {
        Unit* u = soldier(owner);
        learn(u, skillId, level);
        armyAt(x, y, {u}, owner);
        // (-1, -1) lies off the map, so no cell the army stands on can match it; a birthplace
        // equal to (x, y) makes the army's own cell the homeland.
        u->birthplace = atHome ? zul::Point(x, y) : zul::Point(-1, -1);
        return u;
    }
};

TEST_F(MoraleLogics, PatriotsAreMarkedByTheirLevelsRollAndHeartenedAtHome) {
    // A fixed seed and twenty repeats show that level 4 succeeds on every roll drawn here and
    // level 0 fails on every one, so neither outcome rests on luck.
    zul::srand(21);
    for (int i = 0; i < 20; ++i) {
        Unit* sure = holder(ePatriotSkill, 4, 3, 3, true);
        const SkillUseInfo info = run("PatriotLogic", sure, ePatriotSkill);
        EXPECT_EQ(info.code, 0);
        EXPECT_EQ(info.message, "Morale increased!");
        EXPECT_TRUE(sure->effects.has(ePatriotEffect));
        EXPECT_TRUE(sure->effects.has(eFightingInHomelandEffect));

        // Level 0 gives code 2 and no mark at all, even while standing at home.
        Unit* never = holder(ePatriotSkill, 0, 3, 3, true);
        EXPECT_EQ(run("PatriotLogic", never, ePatriotSkill).code, 2);
        EXPECT_FALSE(never->effects.has(ePatriotEffect));
        // Cleared each round so the next holder stands alone at (3, 3).
        clearArmies();
    }

    // Abroad, level 4 still marks the unit, but away from its birthplace the answer is code 1 and
    // no homeland effect is given.
    Unit* abroad = holder(ePatriotSkill, 4, 3, 3, false);
    const SkillUseInfo info = run("PatriotLogic", abroad, ePatriotSkill);
    EXPECT_EQ(info.code, 1);
    EXPECT_EQ(info.message, "Morale does not change!");
    EXPECT_TRUE(abroad->effects.has(ePatriotEffect)) << "the mark stays";
    EXPECT_FALSE(abroad->effects.has(eFightingInHomelandEffect));
}

TEST_F(MoraleLogics, AMarchingPatriotTakesAndLosesHeartOnlyWithTheMark) {
    // Each row sets the starting mark, the starting homeland effect and whether the unit is at
    // home. Only a marked unit whose home state disagrees with its effect changes: coming home
    // gains it and leaving home loses it, both with code 0. Every other row, including an unmarked
    // unit abroad that still holds the effect, returns code 2 with an empty message.
    const struct {
        const char* name;
        bool marked;
        bool heartened;
        bool atHome;
        int code;
        const char* message;
        bool heartenedAfter;
    } rows[] = {
        {"unmarked at home", false, false, true, 2, "", false},
        {"unmarked abroad, heartened", false, true, false, 2, "", true},
        {"marked, coming home", true, false, true, 0, "Morale increased!", true},
        {"marked, at home already", true, true, true, 2, "", true},
        {"marked, leaving home", true, true, false, 0, "Morale decreased!", false},
        {"marked, abroad already", true, false, false, 2, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearArmies();
        Unit* u = holder(ePatriotOnMoveSkill, 1, 3, 3, row.atHome);
        if (row.marked)
            u->addEffect(ePatriotEffect, 1);
        if (row.heartened)
            u->addEffect(eFightingInHomelandEffect, 1);
        const SkillUseInfo info = run("PatriotOnMoveLogic", u, ePatriotOnMoveSkill);
        EXPECT_EQ(info.code, row.code);
        EXPECT_EQ(info.message, row.message);
        EXPECT_EQ(u->effects.has(eFightingInHomelandEffect), row.heartenedAfter);
        // The on-move logic never adds or removes the mark itself.
        EXPECT_EQ(u->effects.has(ePatriotEffect), row.marked);
    }
}

TEST_F(MoraleLogics, ZealotsAreMarkedAtHomeAndMayLoseHeartAbroad) {
    // Each row scripts one roll. Abroad, the cut-off lies between 39 and 40: 39 loses heart with
    // code 1, while 40 changes nothing and still returns code 0.
    const struct {
        const char* name;
        bool atHome;
        int roll;
        int code;
        const char* message;
        int effect;
    } rows[] = {
        {"at home", true, 0, 0, "Morale increased!", ePatriotEffect},
        {"abroad, roll under 40", false, 39, 1, "Morale decreased!", eNotOnFriendlyTerritoryEffect},
        {"abroad, roll of 40", false, 40, 0, "Morale does not change!", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearArmies();
        Unit* u = holder(eUltraPatriotSkill, 1, 3, 3, row.atHome);
        zul::RandomScript roll({row.roll});
        const SkillUseInfo info = run("UltraPatriotLogic", u, eUltraPatriotSkill);
        EXPECT_EQ(info.code, row.code);
        EXPECT_EQ(info.message, row.message);
        // Counting every effect shows that exactly one was added, or none, rather than only that
        // the expected one is present.
        EXPECT_EQ(u->effects.effects.size(), row.effect != 0 ? 1u : 0u);
        if (row.effect != 0) {
            EXPECT_TRUE(u->effects.has(row.effect));
        }
    }
}

TEST_F(MoraleLogics, HomeGuardsLoseHeartFarFromTheirSidesSites) {
    // The guard at (2, 2) has no homeland. Its own side's trap at (3, 3) does not count as a
    // friendly site, and the tower at (4, 4) belongs to the dwarves, so the first run marks it as
    // off friendly ground with morale 0.
    Unit* guard = holder(eCountryDefenderSkill, 1, 2, 2, false);
    Trap::createItemAt(3, 3, Player::list.at(kMen));           // walked through: no help
    Tower::createItemAt(4, 4, Player::list.at(kDwarves));      // another side's
    EXPECT_EQ(run("CountryDefenderLogic", guard, eCountryDefenderSkill).code, 0);
    EXPECT_TRUE(guard->effects.has(eNotOnFriendlyTerritoryEffect));
    EXPECT_EQ(guard->getMorale(), 0);

    // A tower of its own side on the same row is near enough that the next run takes the effect
    // off again.
    Tower::createItemAt(9, 2, Player::list.at(kMen));  // 7 cells away
    run("CountryDefenderLogic", guard, eCountryDefenderSkill);
    EXPECT_FALSE(guard->effects.has(eNotOnFriendlyTerritoryEffect));

    // A dwarf standing at its birthplace, with no dwarf site nearby, is still not marked.
    Unit* atHome = holder(eCountryDefenderSkill, 1, 2, 6, true, kDwarves);
    run("CountryDefenderLogic", atHome, eCountryDefenderSkill);
    EXPECT_FALSE(atHome->effects.has(eNotOnFriendlyTerritoryEffect)) << "the homeland is friendly ground";
}

// A bard of level 9 gives each low-spirited comrade the song with a chance of 90 in 100 (not
// 110): over ten uses about nine in ten hear it; beasts and the high-spirited never do.
TEST_F(MoraleLogics, ABardLiftsAboutNineInTenLowSpiritedComrades) {
    // Twenty members: the bard, 17 plain soldiers, a beast and one already inspired. Only the 17
    // soldiers can hear the song, so ten uses offer 170 chances, and 90 in 100 expects about 153.
    Unit* bard = soldier();
    std::vector<Unit*> members{bard};
    for (int i = 0; i < 17; ++i)
        members.push_back(soldier());
    Unit* beast = unit(15, 6);
    // Race 6 is marked as beasts, which makes the unit built on it a beast.
    tables.race(6).beast = true;
    Unit* proud = soldier();
    // An inspired effect already held keeps this unit out of the song.
    proud->addEffect(eInspiredByHeroEffect, 2);
    members.push_back(beast);
    members.push_back(proud);
    armyAt(3, 3, members);
    ASSERT_EQ(members.size(), 20u);
    // The state is kept so the level can be set back after each use.
    qvx::SkillState& state = learn(bard, eBardSkill, 9);

    zul::srand(77);
    int lifted = 0;
    for (int use = 0; use < 10; ++use) {
        const SkillUseInfo info = run("BardLogic", bard, eBardSkill);
        EXPECT_EQ(info.code, 0);
        EXPECT_EQ(info.message, " sings an epic ballad...");
        for (Unit* u : members) {
            lifted += u->effects.has(eBardSongEffect) ? 1 : 0;
            // Removing the song once it has been counted lets the next use add it afresh to the
            // same units.
            u->removeEffect(eBardSongEffect);
        }
        EXPECT_FALSE(beast->effects.has(eBardSongEffect));
        // A successful use can raise the bard's level, as the next test shows; setting it back
        // keeps all ten uses at level 9.
        state.level = 9;
    }
    // The range 140 to 169 brackets the expected 153.
    EXPECT_GE(lifted, 140);
    EXPECT_LT(lifted, 170) << "never every one of 17 x 10";
    // The bard ends without the song itself.
    EXPECT_FALSE(bard->effects.has(eBardSongEffect));
}

TEST_F(MoraleLogics, TheBardsTuneFollowsItsLevel) {
    // Levels 0 to 2 play a melody, 3 and 4 recite a poem and 5 sings a ballad. The unit's name,
    // empty or not, is put in front of the text.
    const struct {
        int level;
        const char* name;
        const char* message;
    } rows[] = {
        {0, "Taliesin", "Taliesin plays a beautiful melody..."}, {2, "", " plays a beautiful melody..."},
        {3, "", " recites a heroic poem..."},                     {4, "Aneirin", "Aneirin recites a heroic poem..."},
        {5, "", " sings an epic ballad..."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        clearArmies();
        Unit* bard = holder(eBardSkill, row.level, 3, 3, false);
        bard->name = row.name;
        // A scripted roll of 1 keeps the level from rising, so the flag stays false.
        zul::RandomScript noRise({1});
        const SkillUseInfo info = run("BardLogic", bard, eBardSkill);
        EXPECT_EQ(info.message, row.message);
        EXPECT_FALSE(info.flag);
    }
    Unit* bard = holder(eBardSkill, 1, 3, 3, false);
    // A roll of 0 raises the level from 1 to 2 and sets the flag.
    zul::RandomScript rise({0});
    EXPECT_TRUE(run("BardLogic", bard, eBardSkill).flag);
    EXPECT_EQ(bard->skills.getLevel(eBardSkill), 2);
}

TEST_F(MoraleLogics, RenownAddsTheBattlesToTheHeroChanceOnLearningAndOnUse) {
    // The unit's 7 battles are added to the side's hero-chance bonus twice: once when the skill is
    // added (1 + 7 = 8) and again on use (8 + 7 = 15). The chance itself stays at 12, as the
    // message shows.
    Player& men = *Player::list.at(kMen);
    qvx::ByChanceSequence& heroChance = men.getHeroChance();
    heroChance.setChance(12);
    heroChance.setBonus(1);
    Unit* hero = soldier();
    hero->battles = 7;
    armyAt(3, 3, {hero});
    hero->skills.add(hero, eRenownSkill, 1, false, "");
    EXPECT_EQ(heroChance.getBonus(), 8);

    const SkillUseInfo info = use(hero, eRenownSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Hero come chance : 12");
    EXPECT_EQ(heroChance.getBonus(), 15);
}

TEST_F(MoraleLogics, MilitiaKnowTheAmbushAtHomeOnly) {
    // At home the context skill grants the ambush skill at level 1. Once the birthplace is moved
    // off the map, the same logic takes it away, still with code 0.
    Unit* peasant = holder(eHumanMilitiaContextSkill, 1, 3, 3, true);
    EXPECT_EQ(run("HumanMilitiaContextSkillsLogic", peasant, eHumanMilitiaContextSkill).code, 0);
    EXPECT_EQ(peasant->skills.getLevel(eAmbusherSkill), 1);
    peasant->birthplace = zul::Point(-1, -1);
    EXPECT_EQ(run("HumanMilitiaContextSkillsLogic", peasant, eHumanMilitiaContextSkill).code, 0);
    EXPECT_FALSE(peasant->skills.has(eAmbusherSkill));
}

class DarkDomain : public MoraleLogics {
protected:
    // kBonus, 6, equals the sum 2 + 3 + 1 of the three race values that SetUp gives this race.
    static constexpr int kRace = 14;
    static constexpr int kBonus = 6;

    void SetUp() override {
        MoraleLogics::SetUp();
        tables.race(kRace).trainingb = 2;
        tables.race(kRace).armourb = 3;
        tables.race(kRace).superb = 1;
        // The dark side's portal stands on the same row as every creature, so a creature at (x, 4)
        // is x - 2 cells from it.
        portal = Portal::createItemAt(2, 4, Player::list.at(kDark));
    }
    // A creature of the dark side at (x, 4) with the hit points.
    Unit* creature(int x, int hitPoints) {
        // Each creature knows the skill, belongs to the dark side and stands alone at (x, 4) with
        // a maximum of 20.
        Unit* u = unit(40, kRace, kDark);
        u->maxHitPoints = 20;
        u->hitPoints = hitPoints;
        learn(u, eDarkDomainCreatureSkill, 1);
        armyAt(x, 4, {u}, kDark);
        return u;
    }

    Portal* portal = nullptr;
};

TEST_F(DarkDomain, ACreatureGainsTheBonusOnceInsideItsPortalsDomain) {
    // At x = 4 the creature is 2 cells from the level-0 portal and inside its domain. Two runs add
    // the bonus once, to both current and maximum hit points.
    Unit* inside = creature(4, 10);
    for (int use = 0; use < 2; ++use)
        EXPECT_EQ(run("DarkDomainCreatureLogic", inside, eDarkDomainCreatureSkill).code, 0);
    EXPECT_TRUE(inside->effects.has(eDarkDomainEffect));
    EXPECT_EQ(inside->hitPoints, 10 + kBonus);
    EXPECT_EQ(inside->maxHitPoints, 20 + kBonus);

    // At x = 5 the creature is 3 cells away: outside while the portal is at level 0, inside once
    // the portal is set to level 4.
    Unit* beyond = creature(5, 10);
    run("DarkDomainCreatureLogic", beyond, eDarkDomainCreatureSkill);
    EXPECT_FALSE(beyond->effects.has(eDarkDomainEffect)) << "3 cells from a level-0 portal";
    portal->setLevel(4);
    run("DarkDomainCreatureLogic", beyond, eDarkDomainCreatureSkill);
    EXPECT_TRUE(beyond->effects.has(eDarkDomainEffect)) << "a level-4 portal reaches 3";

    // Once the portal is handed to another side, even a creature at x = 3, next to it, gains
    // nothing.
    portal->owner = kMen;
    Unit* stranger = creature(3, 10);
    run("DarkDomainCreatureLogic", stranger, eDarkDomainCreatureSkill);
    EXPECT_FALSE(stranger->effects.has(eDarkDomainEffect)) << "another side's portal";
}

// Leaving the domain takes the bonus back: a unit left at exactly 0 stays (and its use is a
// success that counts the skill's evil deed); one below 0 dies and counts nothing.
TEST_F(DarkDomain, LeavingTheDomainTakesTheBonusBack) {
    Player& dark = *Player::list.at(kDark);
    // Both creatures stand outside the level-0 portal's reach (3 and 4 cells away) carrying the
    // effect and a raised maximum. spent has exactly the bonus in hit points; dying has one less.
    Unit* spent = creature(5, kBonus);
    Unit* dying = creature(6, kBonus - 1);
    for (Unit* u : {spent, dying}) {
        u->addEffect(eDarkDomainEffect, 1);
        u->maxHitPoints += kBonus;
    }
    const int evil = dark.getReputation().getEvilDeeds();
    // Taking back 6 leaves spent at 0, which keeps it in use. Its maximum returns to 20, the
    // effect is dropped and the dark side gains one evil deed.
    EXPECT_EQ(use(spent, eDarkDomainCreatureSkill).code, 0);
    EXPECT_TRUE(spent->isInUse());
    EXPECT_EQ(spent->hitPoints, 0);
    EXPECT_EQ(spent->maxHitPoints, 20);
    EXPECT_FALSE(spent->effects.has(eDarkDomainEffect));
    EXPECT_EQ(dark.getReputation().getEvilDeeds(), evil + 1);

    // Falling to -1 takes the unit out of use, so it is looked up again by its id. The evil deeds
    // stay at evil + 1: the death counts none.
    const int dyingId = dying->id;
    EXPECT_EQ(use(dying, eDarkDomainCreatureSkill).code, 0);
    EXPECT_FALSE(Unit::list.at(dyingId)->isInUse());
    EXPECT_EQ(dark.getReputation().getEvilDeeds(), evil + 1);
}

// The maximum as each new turn works it out again (base and kills) keeps the bonus while the
// creature stands in the domain; stepping out takes it off again, down to the creature's own.
TEST_F(DarkDomain, DarkDomainHitPointsKeepTheBonusInTheMaximumThroughANewTurn) {
    // The knight's own maximum is 17, from its base. updateMaxHitPoints works the maximum out
    // again from base and kills, as a new turn would.
    Unit* knight = creature(4, 17);
    knight->baseHitPoints = 17;
    knight->updateMaxHitPoints();
    ASSERT_EQ(knight->maxHitPoints, 17) << "the creature's own maximum";
    const auto expectHitPoints = [knight](int hitPoints, int maxHitPoints, const char* when) {
        EXPECT_EQ(knight->hitPoints, hitPoints) << when;
        EXPECT_EQ(knight->maxHitPoints, maxHitPoints) << when;
    };

    run("DarkDomainCreatureLogic", knight, eDarkDomainCreatureSkill);
    expectHitPoints(17 + kBonus, 17 + kBonus, "stepped in");
    // Recomputing the maximum before each run, as a new turn does, must neither double nor lose
    // the bonus: both values stay at 17 + 6 = 23.
    for (int turn = 0; turn < 2; ++turn) {
        knight->updateMaxHitPoints();
        run("DarkDomainCreatureLogic", knight, eDarkDomainCreatureSkill);
        expectHitPoints(17 + kBonus, 17 + kBonus, "a new turn inside");
    }

    // At x = 9 the knight is 7 cells from the portal. One run there takes the values back to
    // 17/17, and a later recomputation keeps 17.
    knight->army->setPosition(zul::Point(9, 4));
    run("DarkDomainCreatureLogic", knight, eDarkDomainCreatureSkill);
    expectHitPoints(17, 17, "stepped out");
    knight->updateMaxHitPoints();
    expectHitPoints(17, 17, "a new turn outside");
}

}  // namespace
}  // namespace qvtest
