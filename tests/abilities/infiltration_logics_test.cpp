// Thieves, infiltrators, rebel leaders, assassins and marauders against the watchmen of their
// targets, with the list dialogs scripted through the fake play screen.
#include <string>
#include <vector>

#include "abilities/infiltration_logics.h"
#include "abilities/logic_world.h"
#include "abilities/scout_report.h"
#include "abilities/skill_routines.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/village.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Tests the thieving, infiltrator, rebel leader, assassination and marauder skills through the
// LogicWorld fixture. Skills are run either by logic name with run or through their skill record
// with find_skill(...)->use. The tests check the result code and message, the dialogs and scout
// reports recorded by the fake screen, and changes to gold, wealth, population and units. List
// dialogs answer from screen.listPicks; with no pick the dialog answers nothing, and the tests
// expect code 2. A chosen target stays in pending_skill_choice under its skill's id, so later uses
// act on it without asking until it is cleared, replaced for another skill, or its pool slot holds
// another object.
class InfiltrationLogics : public LogicWorld {
protected:
    // An army of the owner at (x, y) of n units holding the watchman skill.
    Army* watchmen(int n, int x, int y, int owner = kDwarves) {
        std::vector<Unit*> members;
        for (int i = 0; i < n; ++i) {
            Unit* u = soldier(owner);
            learn(u, eWatchmanSkill, 1);
            members.push_back(u);
        }
        return armyAt(x, y, members, owner);
    }
    // The site keeps an army of n watchmen of its owner.
    void guard(StaticMapObj& site, int n) { site.setArmy(watchmen(n, site.x, site.y, site.getOwner())); }
    static float gold(int player) { return Player::list.at(player)->getGold(); }
};

TEST_F(InfiltrationLogics, TheWatchmenOfTheSiteAndOfTheArmyAtItsCellCount) {
    City* city = City::createItemAt(4, 2, Player::list.at(kDwarves));
    city->wealth = 1.0f;
    guard(*city, 2);
    // Traced: the site's 2 watchmen plus this 1 make 3. The posted chance of 9% fits 3 per
    // watchman, and the 34 watchmen of the caught-thief test give 102%.
    watchmen(1, 5, 3);  // at the castle's centre
    Unit* thief = holder(eThievingSkill, 1, 3, 3);
    screen.listPicks = {0};
    zul::RandomScript rolls({9});  // not below 9: not caught

    const SkillUseInfo info = run("ThievingLogic", thief, eThievingSkill);

    EXPECT_TRUE(posted("Infiltrating enemy territory, chance to be caught 9%"));
    ASSERT_EQ(screen.lists.size(), 1u);
    EXPECT_EQ(screen.lists[0].title, "Where to steel?");
    EXPECT_FALSE(screen.lists[0].cancellable);
    EXPECT_EQ(screen.lists[0].entries, std::vector<std::string>{"castle to the East"});
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Stolen 2 gold from castle!");
    // Called with null arguments, the strength comes out as 0.
    EXPECT_EQ(qvx::watchmen_strength(nullptr, nullptr), 0);
}

TEST_F(InfiltrationLogics, AThiefStealsFromAVillageUntilItsWealthIsGone) {
    Village* village = Village::createItemAt(5, 3, Player::list.at(kDwarves));
    // Traced: with wealth 0.05 the first theft brings the owner 2 gold and the thief's savings
    // 1.0, and leaves 0.02. The second use finds this too little to steal.
    village->wealth = 0.05f;
    Unit* thief = holder(eThievingSkill, 1, 4, 3);
    screen.listPicks = {0};
    const float ownerGold = gold(kMen);

    const SkillUseInfo first = run("ThievingLogic", thief, eThievingSkill);
    // No site or army here holds watchmen, so the chance of being caught is 0%.
    EXPECT_TRUE(posted("Infiltrating enemy territory, chance to be caught 0%"));
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.message, "Stolen 2 gold from village!");
    EXPECT_FLOAT_EQ(thief->savings, 1.0f);
    EXPECT_FLOAT_EQ(gold(kMen), ownerGold + 2);
    EXPECT_NEAR(village->wealth, 0.02f, 1e-6);

    // The stored village is not asked for again, and it has too little left.
    const SkillUseInfo second = run("ThievingLogic", thief, eThievingSkill);
    EXPECT_EQ(screen.lists.size(), 1u);
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(second.message, "Nothing to steal here...");
    EXPECT_FLOAT_EQ(gold(kMen), ownerGold + 2);
}

TEST_F(InfiltrationLogics, ACaughtThiefIsGoneAndNothingIsCharged) {
    Village* village = Village::createItemAt(5, 3, Player::list.at(kDwarves));
    village->wealth = 2.0f;
    guard(*village, 20);
    watchmen(14, 5, 3);
    Unit* thief = holder(eThievingSkill, 1, 4, 3);
    Army* band = thief->army;
    screen.listPicks = {0};
    const float ownerGold = gold(kMen);

    // The skill is used through its record, so the SkillUseInfo built here is the one read back
    // afterwards.
    SkillUseInfo info(2, false, 100);
    find_skill(eThievingSkill)->use(info, contextOf(thief, 4));

    EXPECT_TRUE(posted("Infiltrating enemy territory, chance to be caught 102%"));
    EXPECT_EQ(info.code, 1);
    EXPECT_EQ(info.message, "Your infiltrator was caught...");
    // A caught thief leaves the game. Since it was its army's only unit, the army goes too, and
    // neither gold nor wealth changes.
    EXPECT_FALSE(thief->isInUse());
    EXPECT_FALSE(band->isInUse()) << "its army was the thief alone";
    EXPECT_FLOAT_EQ(gold(kMen), ownerGold);
    EXPECT_FLOAT_EQ(village->wealth, 2.0f);
}

TEST_F(InfiltrationLogics, AThiefWithoutAForeignSiteKeepsFindingNothing) {
    // The only village belongs to the thief's own player. Both uses find nothing and show no list,
    // yet a choice is still left stored under the thieving skill.
    Village::createItemAt(5, 3, Player::list.at(kMen));  // its own
    Unit* thief = holder(eThievingSkill, 1, 4, 3);
    for (int use = 0; use < 2; ++use) {
        const SkillUseInfo info = run("ThievingLogic", thief, eThievingSkill);
        EXPECT_EQ(info.code, 2);
        EXPECT_EQ(info.message, "Nothing to steal here...");
    }
    EXPECT_TRUE(screen.lists.empty());
    EXPECT_TRUE(pending_skill_choice.holdsFor(eThievingSkill));
}

TEST_F(InfiltrationLogics, AStoredVillageWhoseSlotANewcomerTookIsNoLongerThere) {
    Village* village = Village::createItemAt(5, 3, Player::list.at(kDwarves));
    village->wealth = 2.0f;
    Unit* thief = holder(eThievingSkill, 1, 4, 3);
    screen.listPicks = {0};
    EXPECT_EQ(run("ThievingLogic", thief, eThievingSkill).code, 0);
    // The slot id is kept so the test can check that the newcomer lands in the same pool slot.
    const int slot = village->id;

    // The village leaves the game and a village out of the thief's reach takes its slot.
    Village::delItem(slot);
    Village* newcomer = Village::createItemAt(10, 7, Player::list.at(kDwarves));
    ASSERT_EQ(newcomer->id, slot);
    newcomer->wealth = 2.0f;
    const float ownerGold = gold(kMen);

    // A stored choice that points at a reused slot is not followed to the newcomer at (10, 7). The
    // use ends as if no village were near, and nothing is taken.
    const SkillUseInfo info = run("ThievingLogic", thief, eThievingSkill);
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(info.message, "Nothing to steal here...") << "as for a gone village: none around";
    EXPECT_FLOAT_EQ(newcomer->wealth, 2.0f);
    EXPECT_FLOAT_EQ(gold(kMen), ownerGold);
}

TEST_F(InfiltrationLogics, AnInfiltratorReportsTheForcesInAndAtTheCastle) {
    City* city = City::createItemAt(4, 2, Player::list.at(kDwarves));
    guard(*city, 2);
    Unit* spy = holder(eInfiltratorSkill, 1, 3, 3);
    // With no pick scripted the list answers nothing, so the first use ends with code 2.
    EXPECT_EQ(run("InfiltratorLogic", spy, eInfiltratorSkill).code, 2) << "the list answered nothing";

    screen.listPicks = {0};
    // Roll 99 lets the spy in. Its report of the castle to the east counts the 2 guarding watchmen
    // as light infantry.
    zul::RandomScript rolls({99});
    const SkillUseInfo info = run("InfiltratorLogic", spy, eInfiltratorSkill);
    EXPECT_EQ(info.code, 0);
    ASSERT_EQ(screen.scoutReports.size(), 1u);
    EXPECT_EQ(screen.scoutReports[0].direction, "East city");
    EXPECT_EQ(screen.scoutReports[0].report.counts[ScoutReport::eLightInfantry], 2);

    // At (10, 7) no castle is in reach, so the use ends with code 2 and an empty message.
    Unit* lonely = holder(eInfiltratorSkill, 1, 10, 7);
    const SkillUseInfo none = run("InfiltratorLogic", lonely, eInfiltratorSkill);
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.message, "");
}

// A men's castle held by the dwarves is enslaved; its people rise by the leader's level.
TEST_F(InfiltrationLogics, RebelsRiseByTheLeadersLevelAndLeaveThePopulation) {
    // Traced: a level 4 leader raises all 10 of the population and a level 1 leader raises half,
    // 5. The population drops by the same number, and that many units of type 10 appear for the
    // men.
    const struct {
        const char* name;
        int level;
        int raised;
        const char* message;
    } rows[] = {{"level 4: all", 4, 10, "10 rebels inspired for uprising joined your forces (100% from population)!"},
                {"level 1: half", 1, 5, "5 rebels inspired for uprising joined your forces (50% from population)!"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty map, so rebels from the earlier row are not counted again.
        clearArmies();
        StaticMapObjectRegister::instance().deinitAllObjects();
        City* city = City::createItemAt(4, 2, Player::list.at(kDwarves));
        city->setup(1, 10, 1.0f, 0);
        city->name = "Oakford";
        Unit* leader = holder(eRebelLeaderSkill, row.level, 3, 3);
        screen.listPicks = {0};

        const SkillUseInfo info = run("RebelLeaderLogic", leader, eRebelLeaderSkill);

        EXPECT_EQ(screen.lists.back().title, "Meet local rebels?");
        EXPECT_EQ(screen.lists.back().entries, std::vector<std::string>{"Oakford at East"});
        EXPECT_EQ(info.code, 0);
        EXPECT_EQ(info.message, row.message);
        EXPECT_EQ(city->population, 10 - row.raised);
        int rebels = 0;
        for (const Unit* u : Unit::list)
            rebels += u != nullptr && u->isInUse() && u->type == 10 && u->getOwner() == kMen ? 1 : 0;
        EXPECT_EQ(rebels, row.raised);
    }
}

TEST_F(InfiltrationLogics, RebelsAllSlainByTheGuardsEnlistNobody) {
    City* city = City::createItemAt(4, 2, Player::list.at(kDwarves));
    city->setup(1, 2, 1.0f, 0);
    // Traced: 20 watchmen give a chance of 60. Roll 99 lets the leader in, and the two rolls of 0
    // slay both rebels. Nobody joins, and the population stays at 2.
    guard(*city, 20);  // chance 60
    Unit* leader = holder(eRebelLeaderSkill, 4, 3, 3);
    screen.listPicks = {0};
    zul::RandomScript rolls({99, 0, 0});  // the leader slips in; both rebels are slain

    const SkillUseInfo info = run("RebelLeaderLogic", leader, eRebelLeaderSkill);
    EXPECT_TRUE(posted("2 rebels were slain by guards during uprising"));
    EXPECT_EQ(info.code, 1);
    EXPECT_EQ(info.message, "Could not enlist anyone...");
    EXPECT_EQ(city->population, 2);
}

// Five dwarf soldiers with 20 hit points stand at (4, 3): the first three are blessed and the last
// is hurt down to 5. The level 4 assassin stands beside them at (3, 3).
class Assassins : public InfiltrationLogics {
protected:
    void SetUp() override {
        InfiltrationLogics::SetUp();
        for (int i = 0; i < 5; ++i) {
            Unit* u = soldier(kDwarves, 20);
            u->maxHitPoints = 20;
            if (i < 3)
                u->addEffect(eBlessed, 1);
            victims.push_back(u);
        }
        victims[4]->hitPoints = 5;
        target = armyAt(4, 3, victims, kDwarves);
        seen(4, 3);
        assassin = holder(eAssasinationSkill, 4, 3, 3);
    }
    // A use through the skill record, as on a new turn (the cooldown and the day's use over).
    SkillUseInfo strike() {
        assassin->skills.lookup(eAssasinationSkill).onNewTurn();
        assassin->skills.lookup(eAssasinationSkill).cooldown = 0;
        assassin->moves = assassin->maxMoves = 20;
        assassin->energy = assassin->maxEnergy = 40;
        SkillUseInfo info(2, false, 100);
        return find_skill(eAssasinationSkill)->use(info, contextOf(assassin, 4));
    }

    std::vector<Unit*> victims;
    Army* target = nullptr;
    Unit* assassin = nullptr;
};

// With nothing picked, no choice is stored and the assassin's moves, energy and cooldown stay
// untouched.
TEST_F(Assassins, NoChoiceStoresAndChargesNothing) {
    const SkillUseInfo info = strike();
    ASSERT_EQ(screen.lists.size(), 1u);
    EXPECT_EQ(screen.lists[0].title, "What army?");
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(pending_skill_choice.get(), nullptr);
    EXPECT_EQ(assassin->moves, 20);
    EXPECT_EQ(assassin->energy, 40);
    EXPECT_EQ(assassin->skills.getCooldown(eAssasinationSkill), 0);
}

// Only victims 3 and 4 are poisoned. Victim 3 drops from 20 to 10 hit points, while victim 4, at
// 5, is left with 1 rather than killed.
TEST_F(Assassins, OnlyTheUnblessedArePoisonedAndWoundedButNeverKilled) {
    screen.listPicks = {0};
    const SkillUseInfo info = strike();
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Assassination successful!");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool struck = i >= 3;
        EXPECT_EQ(victims[i]->effects.has(ePoisoned), struck);
    }
    EXPECT_EQ(victims[0]->hitPoints, 20);
    EXPECT_EQ(victims[3]->hitPoints, 10);
    EXPECT_EQ(victims[4]->hitPoints, 1);
}

// Each case that forces a new question adds one list, so the count rises 1, 2, 3, 4 across the
// stored use, the clear, another skill's choice and the deleted target.
TEST_F(Assassins, TheStoredArmyIsStruckUnaskedUntilClearedOrGone) {
    screen.listPicks = {0};
    strike();
    victims[3]->hitPoints = 20;
    EXPECT_EQ(strike().code, 0);
    EXPECT_EQ(screen.lists.size(), 1u) << "a second use acts on the stored army";
    EXPECT_EQ(victims[3]->hitPoints, 10);

    pending_skill_choice.clear();
    screen.listPicks = {0};
    strike();
    EXPECT_EQ(screen.lists.size(), 2u) << "asked again after the clear";

    // Another skill's choice is not the assassin's.
    pending_skill_choice.store(std::make_unique<qvx::JumpLogicData>(0, 0), eLongJumpSkill);
    screen.listPicks = {0};
    strike();
    EXPECT_EQ(screen.lists.size(), 3u);

    // A second dwarf army is placed and seen, so the dialog still has an army to offer once the
    // stored target is deleted.
    armyAt(4, 4, {soldier(kDwarves)}, kDwarves);
    seen(4, 4);
    del_army(target->id, true);
    screen.listPicks = {0};
    strike();
    EXPECT_EQ(screen.lists.size(), 4u) << "the stored army left the game";
}

TEST_F(Assassins, AStoredArmyWhoseSlotANewcomerTookIsNoLongerThere) {
    // Armies out of the assassin's reach until one takes army slot 12; the choice names it.
    Army* named = nullptr;
    // Armies are placed on cells out of the assassin's reach until the pool hands one slot 12; the
    // loop stops at 16 tries.
    for (int i = 0; named == nullptr && i < 16; ++i) {
        Army* army = armyAt(8 + i % 4, i / 4, {soldier(kDwarves, 20)}, kDwarves);
        if (army->id == 12)
            named = army;
    }
    ASSERT_NE(named, nullptr);
    pending_skill_choice.store(std::make_unique<qvx::AssassinationLogicData>(PoolRef<Army>(named)),
                               eAssasinationSkill);
    Unit* first = named->getUnits().front();
    EXPECT_EQ(strike().code, 0) << "the stored army is struck wherever it stands";
    EXPECT_TRUE(first->effects.has(ePoisoned));
    EXPECT_TRUE(screen.lists.empty());

    // The army leaves the game and a new one beside the assassin takes slot 12.
    del_army(12, true);
    Unit* fresh = soldier(kDwarves, 20);
    Army* newcomer = armyAt(4, 4, {fresh}, kDwarves);
    seen(4, 4);
    ASSERT_EQ(newcomer->id, 12);
    const SkillUseInfo info = strike();
    ASSERT_EQ(screen.lists.size(), 1u) << "asked afresh, as for a gone army";
    EXPECT_EQ(screen.lists[0].title, "What army?");
    EXPECT_EQ(info.code, 2) << "nothing picked";
    EXPECT_FALSE(fresh->effects.has(ePoisoned));
    EXPECT_EQ(fresh->hitPoints, 20);
}

TEST_F(InfiltrationLogics, MaraudersLootHeroesFirstAndLeaveAnEmptyBattlefield) {
    BattleField* field = BattleField::createItemAt(4, 3, Player::list.at(kNeutral));
    field->heroes = 1;
    field->warriors = 1;
    Unit* marauder = holder(eMarauderSkill, 1, 4, 3);
    // With no weapons and a shield-bearing flag, the marauder can equip loot; the test expects
    // weapon 1 and shield 1 afterwards.
    marauder->weapon = unit_kinds::kNothing;
    marauder->secondWeapon = unit_kinds::kNothing;
    marauder->bearShield = 1;
    const float ownerGold = gold(kMen);

    // Each armour roll below 20 finds something; the weapon draw 1 picks the axe; the shield
    // roll below 75 takes the buckler.
    {
        zul::RandomScript rolls({0, 99, 99, 1, 0});
        const SkillUseInfo info = run("MarauderLogic", marauder, eMarauderSkill);
        EXPECT_EQ(info.code, 0);
        EXPECT_EQ(info.message, "Pillaged 10 gold and some armour.");
    }
    // The hero is looted first for 10 gold. The second use takes the last warrior for 2 gold,
    // after which the battlefield is gone.
    EXPECT_FLOAT_EQ(gold(kMen), ownerGold + 10);
    EXPECT_EQ(marauder->weapon, 1);
    EXPECT_EQ(marauder->shield, 1);
    {
        zul::RandomScript rolls({99, 99, 99, 99});
        EXPECT_EQ(run("MarauderLogic", marauder, eMarauderSkill).message, "Pillaged 2 gold.");
    }
    EXPECT_FALSE(field->isInUse()) << "the last body was taken";

    const SkillUseInfo nothing = run("MarauderLogic", marauder, eMarauderSkill);
    EXPECT_EQ(nothing.code, 2);
    EXPECT_EQ(nothing.message, "No corpses around to loot!");

    // A battlefield with no bodies yields code 2, and the test expects it to be off the map after
    // that use.
    BattleField* bare = BattleField::createItemAt(6, 3, Player::list.at(kNeutral));
    Unit* late = holder(eMarauderSkill, 1, 6, 3);
    EXPECT_EQ(run("MarauderLogic", late, eMarauderSkill).code, 2);
    EXPECT_FALSE(bare->isInUse());
}

}  // namespace
}  // namespace qvtest
