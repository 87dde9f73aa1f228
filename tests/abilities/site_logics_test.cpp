// The logics that build, bury, demolish, buy and set sites: builders, sappers, the tower and the
// temple, traps, webs, dumps, and the carrion feeder on a battlefield.
#include <cstdlib>
#include <string>

#include "abilities/skill_logic_fixture.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/random.h"

namespace qvtest {
namespace {

class SiteLogics : public SkillLogicTest {
protected:
    static constexpr int kForestCode = 60;

    // A unit of the owner with the skill at the level, alone in an army at (x, y).
    Unit* holder(int skillId, int level, int x, int y, int owner = kMen) {
        Unit* u = soldier(owner);
        learn(u, skillId, level);
        armyAt(x, y, {u}, owner);
        return u;
    }
    // Counts the traps in the pool whose isInUse is true, rather than the pool's size.
    static int sitesInUse(const std::vector<Trap*>& pool) {
        int n = 0;
        for (const Trap* site : pool)
            n += site->isInUse() ? 1 : 0;
        return n;
    }
};

// The builder works only on a vacant site that is razed or below its full hit points; a refused
// use costs neither moves nor energy.
TEST_F(SiteLogics, BuilderRepairsOnlyAVacantSiteThatNeedsIt) {
    // A razed tower at full hit points, a worn one, one in order, and an abatis held by an army.
    Tower* razed = Tower::createItemAt(3, 3, Player::list.at(kMen));
    razed->state = eRazed;
    Tower* worn = Tower::createItemAt(5, 3, Player::list.at(kMen));
    worn->hitPoints = 5;
    Tower::createItemAt(7, 3, Player::list.at(kMen));
    Abatis* held = Abatis::createItemAt(9, 3, Player::list.at(kMen));
    held->hitPoints = 5;

    Unit* atRazed = holder(eBuilderSkill, 3, 3, 3);
    // use goes through the skill record's checks and costs, so the builder's moves drop to 0 when
    // it works.
    const SkillUseInfo info = use(atRazed, eBuilderSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(razed->hitPoints, razed->getMaxHitPoints());
    EXPECT_EQ(atRazed->moves, 0) << "the builder's day";

    // The worn tower goes from 5 to 8 hit points at level 3.
    EXPECT_EQ(run("BuilderLogic", holder(eBuilderSkill, 3, 5, 3), eBuilderSkill).code, 0);
    EXPECT_EQ(worn->hitPoints, 8) << "one point a level";

    // An undamaged tower, the abatis at (9, 3) where the builder's army now stands, and a cell
    // without any site each return code 2 and leave the unit's 4 moves and 20 energy untouched.
    for (const zul::Point at : {zul::Point(7, 3), zul::Point(9, 3), zul::Point(1, 1)}) {
        SCOPED_TRACE(at.toString());
        Unit* builder = holder(eBuilderSkill, 3, at.x, at.y);
        const SkillUseInfo refused = use(builder, eBuilderSkill);
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(builder->moves, 4);
        EXPECT_EQ(builder->energy, 20);
    }
    // The held abatis keeps its 5 hit points after the refusal.
    EXPECT_EQ(held->hitPoints, 5);
}

// A battlefield of 5 warriors and 1 hero gives the hero and 2 warriors to a graveyard of the
// square around it: the one standing there, else a new neutral one on a free cell; with no
// free cell the bodies are lost.
TEST_F(SiteLogics, BuilderBuriesUpToThreeBodiesHeroesFirst) {
    const struct {
        const char* name;
        bool graveyard;
        bool freeCells;
    } rows[] = {{"beside a graveyard", true, true}, {"a new graveyard", false, true}, {"nowhere to bury", false, false}};
    // Each row starts from all plains with no overlays and no armies or sites, so graveyards from
    // an earlier row do not remain.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearArmies();
        StaticMapObjectRegister::instance().deinitAllObjects();
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                cell(x, y).terrain_code = kPlainsCode;
                cell(x, y).overlay_code = 0;
            }
        BattleField* field = BattleField::createItemAt(5, 4, PlayerUtil::getNeutralPlayer());
        field->warriors = 5;
        field->heroes = 1;
        GraveYard* existing = nullptr;
        if (row.graveyard) {
            existing = GraveYard::createItemAt(6, 5, PlayerUtil::getNeutralPlayer());
            // With 4 warriors already buried there, the 2 added warriors give the 6 checked below.
            existing->warriors = 4;
        }
        // Turns the eight cells around the battlefield into deep water and leaves the field's own
        // cell as plains, so no free cell remains for a new graveyard.
        if (!row.freeCells)
            for (int y = 3; y <= 5; ++y)
                for (int x = 4; x <= 6; ++x)
                    if (!(x == 5 && y == 4))
                        cell(x, y).terrain_code = kDeepWaterCode;

        Unit* builder = holder(eBuilderSkill, 1, 5, 4);
        EXPECT_EQ(run("BuilderLogic", builder, eBuilderSkill).code, 0);
        // Three bodies leave the field in every row, the hero first and then two warriors, even
        // when no graveyard can take them.
        EXPECT_EQ(field->warriors, 3);
        EXPECT_EQ(field->heroes, 0);

        std::vector<GraveYard*> graveyards;
        // Only graveyards still in use are collected, since the list can hold entries that are no
        // longer in use.
        for (GraveYard* g : GraveYard::list)
            if (g->isInUse())
                graveyards.push_back(g);
        if (!row.freeCells) {
            EXPECT_TRUE(graveyards.empty());
            continue;
        }
        ASSERT_EQ(graveyards.size(), 1u);
        GraveYard* graveyard = graveyards.front();
        if (existing != nullptr) {
            EXPECT_EQ(graveyard, existing);
        }
        EXPECT_EQ(graveyard->warriors, row.graveyard ? 6 : 2);
        EXPECT_EQ(graveyard->heroes, 1);
        EXPECT_EQ(graveyard->owner, PlayerUtil::getNeutralPlayer()->getId());
        EXPECT_LE(std::abs(graveyard->x - 5), 1);
        EXPECT_LE(std::abs(graveyard->y - 4), 1);
        // The graveyard must also be on the map at its cell, not only in the list.
        EXPECT_EQ(get_static_obj_at(graveyard->x, graveyard->y), graveyard);
    }
}

TEST_F(SiteLogics, SapperDamagesASiteStillStandingAndNothingElse) {
    Tower* standing = Tower::createItemAt(3, 3, Player::list.at(kDwarves));
    Tower* razed = Tower::createItemAt(5, 3, Player::list.at(kDwarves));
    razed->raze();

    // A level 2 sapper with 10 moves, so the cost of 4 shows as 10 to 6 rather than stopping at 0.
    Unit* sapper = holder(eDemolisherSkill, 2, 3, 3);
    sapper->moves = sapper->maxMoves = 10;
    EXPECT_EQ(use(sapper, eDemolisherSkill).code, 0);
    // At level 2 the standing tower loses 4 hit points, and the skill then has a cooldown of 1.
    EXPECT_EQ(standing->hitPoints, standing->getMaxHitPoints() - 4) << "two points a level";
    EXPECT_EQ(sapper->moves, 6);
    EXPECT_EQ(sapper->skills.getCooldown(eDemolisherSkill), 1);

    // On the razed tower the use is refused with code 2: no moves or energy are spent and no
    // cooldown starts.
    Unit* idle = holder(eDemolisherSkill, 2, 5, 3);
    const SkillUseInfo info = use(idle, eDemolisherSkill);
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(idle->moves, 4);
    EXPECT_EQ(idle->energy, 20);
    EXPECT_EQ(idle->skills.getCooldown(eDemolisherSkill), 0);
}

TEST_F(SiteLogics, TheTempleIsBoughtForItsPriceAndCountsAsAGoodDeed) {
    Player& men = *Player::list.at(kMen);
    Unit* priest = holder(eBuildTempleSkill, 1, 3, 3);
    // Half a coin short of the 300 price: the use is refused, the message names the price, no
    // temple appears and the moves stay at 4.
    men.setGold(299.5f);
    SkillUseInfo info = use(priest, eBuildTempleSkill);
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(info.message, "Not enough money! (300 gold coins needed)");
    EXPECT_EQ(Temple::getItemAt(3, 3), nullptr);
    EXPECT_EQ(priest->moves, 4);

    // With exactly 300 the price is paid in full, leaving 0 gold.
    men.setGold(300.0f);
    const int good = men.getReputation().getGoodDeeds();
    const int noble = men.getReputation().getNobleDeeds();
    info = use(priest, eBuildTempleSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Temple is ready!");
    EXPECT_EQ(men.getGold(), 0.0f);
    const Temple* temple = Temple::getItemAt(3, 3);
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(temple->owner, kMen);
    EXPECT_EQ(get_static_obj_at(3, 3), temple);
    // Good deeds rise by 11 and noble deeds by 1.
    EXPECT_EQ(men.getReputation().getGoodDeeds(), good + 11) << "the temple's 10 and the skill's 1";
    EXPECT_EQ(men.getReputation().getNobleDeeds(), noble + 1);
}

TEST_F(SiteLogics, TowersAndTemplesNeedAClearCell) {
    Player::list.at(kMen)->setGold(1000.0f);
    // A road on the cell blocks the temple; at (5, 3) a dwarven tower already on the cell blocks
    // the scout tower.
    cell(3, 3).overlay_code = kRoadOverlay;
    EXPECT_EQ(run("BuildTempleLogic", holder(eBuildTempleSkill, 1, 3, 3), eBuildTempleSkill).message,
              "Find a clear place to build a temple.");
    Tower::createItemAt(5, 3, Player::list.at(kDwarves));
    EXPECT_EQ(run("BuildScoutTowerLogic", holder(eBuildScoutTowerSkill, 1, 5, 3), eBuildScoutTowerSkill).message,
              "Find a clear place to build a scout tower.");

    // At the clear cell (7, 3) the tower is built for 100 of the 1000 gold, and overlay 110 is
    // written on its cell.
    const SkillUseInfo info = run("BuildScoutTowerLogic", holder(eBuildScoutTowerSkill, 1, 7, 3), eBuildScoutTowerSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Scout tower is ready!");
    EXPECT_EQ(Player::list.at(kMen)->getGold(), 900.0f);
    ASSERT_NE(Tower::getItemAt(7, 3), nullptr);
    EXPECT_EQ(cell(7, 3).overlay_code, 110);
}

// Traps and dumps go to the player whose turn it is, whoever owns the unit.
TEST_F(SiteLogics, TrapsAreSetOnTheFreeCellsAroundForTheCurrentPlayer) {
    // Roads on every cell except (6, 4) and (5, 6) leave exactly two places where a trap can go.
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x)
            cell(x, y).overlay_code = kRoadOverlay;
    for (const zul::Point p : {zul::Point(6, 4), zul::Point(5, 6)})
        cell(p.x, p.y).overlay_code = 0;
    Unit* trapper = holder(eMakeTrapSkill, 3, 5, 4, kDwarves);
    // The seed fixes the random choices, yet the check accepts both orders of the two traps in the
    // list.
    zul::srand(9);
    const SkillUseInfo info = run("MakeTrapLogic", trapper, eMakeTrapSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(sitesInUse(Trap::list), 2);
    const Trap* first = Trap::list.at(0);
    const Trap* second = Trap::list.at(1);
    EXPECT_TRUE((first->getPosition() == zul::Point(6, 4) && second->getPosition() == zul::Point(5, 6)) ||
                (first->getPosition() == zul::Point(5, 6) && second->getPosition() == zul::Point(6, 4)));
    // The message names the position of the second trap in the list.
    EXPECT_EQ(info.message, "Trap is set at " + second->getPosition().toString());
    // Both traps belong to the men, whose turn it is, though the trapper is a dwarf.
    EXPECT_EQ(first->owner, kMen);
    EXPECT_EQ(second->owner, kMen);
    EXPECT_EQ(trapper->skills.getLevel(eMakeTrapSkill), 3);

    // With both clear cells now holding traps, a second run sets none and returns code 2.
    const SkillUseInfo none = run("MakeTrapLogic", trapper, eMakeTrapSkill);
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(sitesInUse(Trap::list), 2);
}

TEST_F(SiteLogics, AForagerLaysOutADumpNearby) {
    Unit* forager = holder(eForagerSkill, 1, 5, 4, kDwarves);
    // With seed 3, the dump lands within a distance of 3.5 of the forager, not on the army's own
    // cell, and belongs to the current player, the men.
    zul::srand(3);
    const SkillUseInfo info = run("ForageLogic", forager, eForagerSkill);
    ASSERT_EQ(info.code, 0);
    const Dump* dump = Dump::list.at(0);
    ASSERT_TRUE(dump->isInUse());
    EXPECT_EQ(info.message, "New dump at " + dump->getPosition().toString());
    EXPECT_LE(zul::distance(dump->getPosition(), zul::Point(5, 4)), 3.5);
    EXPECT_NE(dump->getPosition(), zul::Point(5, 4)) << "the army's own cell is taken";
    EXPECT_EQ(dump->owner, kMen);
}

TEST_F(SiteLogics, WebsAreSpunInForestsAndHills) {
    Unit* spider = holder(eSpinSpiderWebSkill, 1, 3, 3, kDark);
    // Plains are refused, and so is a forest cell with a road.
    EXPECT_EQ(run("SpinSpiderWebLogic", spider, eSpinSpiderWebSkill).code, 2);
    cell(5, 3).terrain_code = kForestCode;
    cell(5, 3).overlay_code = kRoadOverlay;
    EXPECT_EQ(run("SpinSpiderWebLogic", holder(eSpinSpiderWebSkill, 1, 5, 3, kDark), eSpinSpiderWebSkill).code, 2);

    // Hills are accepted; the web belongs to the men, though the spider is dark; a second web on
    // the same cell is refused.
    cell(7, 3).terrain_code = kHillsCode;
    const SkillUseInfo info = run("SpinSpiderWebLogic", holder(eSpinSpiderWebSkill, 1, 7, 3, kDark), eSpinSpiderWebSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Web!");
    const SpiderWeb* web = SpiderWeb::getItemAt(7, 3);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->owner, kMen) << "the current player's";
    EXPECT_EQ(run("SpinSpiderWebLogic", holder(eSpinSpiderWebSkill, 1, 7, 3, kDark), eSpinSpiderWebSkill).code, 2);
}

TEST_F(SiteLogics, CarrionFeedersEatOneBodyAndLeaveNoEmptyBattlefield) {
    BattleField* field = BattleField::createItemAt(3, 3, PlayerUtil::getNeutralPlayer());
    field->warriors = 2;
    Unit* troll = holder(eCorpseEaterSkill, 1, 3, 3, kDark);
    troll->maxHitPoints = 30;
    troll->hitPoints = 5;
    // One of the field's two bodies is eaten and heals the troll from 5 by a random 10 or 11 hit
    // points, which the message repeats.
    SkillUseInfo info = run("CorpseEaterLogic", troll, eCorpseEaterSkill);
    EXPECT_EQ(info.code, 0);
    const int healed = troll->hitPoints - 5;
    EXPECT_TRUE(healed == 10 || healed == 11) << healed;
    EXPECT_EQ(info.message, "Fresh corpses!.. (Healed " + std::to_string(healed) + " hp!)");
    EXPECT_EQ(field->warriors, 1);

    troll->hitPoints = troll->maxHitPoints;
    // At full health the troll does not eat, and the field keeps its body.
    EXPECT_EQ(run("CorpseEaterLogic", troll, eCorpseEaterSkill).message, "Unit is at full health. No need to eat!");
    EXPECT_EQ(field->warriors, 1);

    troll->hitPoints = 29;
    // The scripted roll of 0 heals 11; the hit points stop at the maximum of 30, and the message
    // still reports 11.
    zul::RandomScript meal({0});
    info = run("CorpseEaterLogic", troll, eCorpseEaterSkill);
    EXPECT_EQ(info.message, "Fresh corpses!.. (Healed 11 hp!)") << "the unit needed only 1";
    EXPECT_EQ(troll->hitPoints, 30);
    EXPECT_EQ(field->warriors, 0);
    // The last body eaten, the battlefield is taken out of use and off its cell.
    EXPECT_FALSE(field->isInUse()) << "eaten empty, the battlefield goes";
    EXPECT_EQ(get_static_obj_at(3, 3), nullptr);

    // A battlefield without bodies: the run returns code 2 with "Nothing to eat!" and removes the
    // field, so the next run finds no corpses around.
    BattleField* empty = BattleField::createItemAt(5, 3, PlayerUtil::getNeutralPlayer());
    Unit* hungry = holder(eCorpseEaterSkill, 1, 5, 3, kDark);
    hungry->hitPoints = 1;
    info = run("CorpseEaterLogic", hungry, eCorpseEaterSkill);
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(info.message, "Nothing to eat!");
    EXPECT_FALSE(empty->isInUse());
    EXPECT_EQ(run("CorpseEaterLogic", hungry, eCorpseEaterSkill).message, "No corpses around!");
}

}  // namespace
}  // namespace qvtest
