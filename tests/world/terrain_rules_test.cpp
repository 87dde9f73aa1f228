/*
 * Checks movement costs and terrain effects: what each terrain charges for a set of skills, how a
 * map cell combines its terrain code with road overlays and sites, which site queries a cell
 * answers, how reset_map_cells renews cells, how entering a terrain sets concealment, and how
 * often a swamp destroys units. Tests on a map use the MapWorld fixture's cells, players and
 * armies, and several change shared state such as selected_army, the map size, the global log
 * switch and the random seed. MoveCost compares mp and ep as a pair; 0/0 is closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "army/unit.h"
#include "map_world.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "rules/skill_set.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"
#include "world/terrain.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

using qvtest::MapWorld;

struct SkillLevel {
    int skill;
    int level;
};

// Builds a SkillSet from skill and level pairs, added with the same extra arguments the unit tests
// below use.
qvx::SkillSet skills_of(const std::vector<SkillLevel>& list) {
    qvx::SkillSet skills;
    for (const SkillLevel& s : list)
        skills.add(nullptr, s.skill, s.level, false, "");
    return skills;
}

// ---- Terrain costs with skills ----

struct TerrainCostCase {
    const char* name;
    const Terrain* terrain;
    std::vector<SkillLevel> skills;
    MoveCost expected;
};

// Negation turns forest, hills, swamp and marsh into 2/2 but leaves plains, mountains and water
// alone; mountaineering takes its level off the hills' 5 with a floor of 1, so level 2 gives 3 and
// level 9 gives 1; forestry changes forest only, so swamp stays 6/6.
TEST(TerrainCosts, WalkingCostDependsOnTheSkillsAsEachTerrainSays) {
    const SkillLevel negate{eNegateTerrainMoveCostSkill, 1};
    const SkillLevel forestry{eForestrySkill, 1};
    const SkillLevel swimming{eSwimmingSkill, 1};
    const auto mountaineering = [](int level) { return SkillLevel{eMountaineeringSkill, level}; };
    const std::vector<TerrainCostCase> cases = {
        {"plains", &Plains::instance(), {}, {2, 2}},
        {"plains ignore the negation", &Plains::instance(), {negate}, {2, 2}},
        {"mountains are closed on foot", &Mountains::instance(), {negate, mountaineering(9)}, {0, 0}},
        {"deep water stays closed to swimmers", &Water::instance(), {swimming}, {0, 0}},
        {"forest", &Forest::instance(), {}, {4, 4}},
        {"forest with forestry", &Forest::instance(), {forestry}, {3, 3}},
        {"forest negated", &Forest::instance(), {forestry, negate}, {2, 2}},
        {"hills", &Hills::instance(), {}, {5, 5}},
        {"hills, mountaineering 1", &Hills::instance(), {mountaineering(1)}, {4, 4}},
        {"hills, mountaineering 2", &Hills::instance(), {mountaineering(2)}, {3, 3}},
        {"hills, mountaineering 4", &Hills::instance(), {mountaineering(4)}, {1, 1}},
        {"hills, mountaineering 9 stays at 1", &Hills::instance(), {mountaineering(9)}, {1, 1}},
        {"hills negated whatever the level", &Hills::instance(), {mountaineering(4), negate}, {2, 2}},
        {"shallow water without swimming", &ShallowWater::instance(), {}, {0, 0}},
        {"shallow water swimming", &ShallowWater::instance(), {swimming}, {3, 3}},
        {"swamp", &Swamp::instance(), {forestry}, {6, 6}},
        {"swamp negated", &Swamp::instance(), {negate}, {2, 2}},
        {"marsh", &Marsh::instance(), {}, {6, 6}},
        {"marsh negated", &Marsh::instance(), {negate}, {2, 2}},
    };
    for (const TerrainCostCase& c : cases) {
        const MoveCost cost = c.terrain->getMoveCost(skills_of(c.skills));
        // Both parts are printed so a failure shows which one differs.
        EXPECT_EQ(cost, c.expected) << c.name << ": " << cost.mp << "/" << cost.ep;
    }
}

// ---- Cell costs: roads, sites and cells of no terrain ----

class CellCosts : public MapWorld {};

struct CellCostCase {
    const char* name;
    int terrain;
    int overlay;
    std::vector<SkillLevel> skills;
    MoveCost walking;   // getWalkingCost
    MoveCost moving;    // getMovementCost with the skills
};

TEST_F(CellCosts, RoadsReplaceTheTerrainsCostAndNoTerrainIsClosed) {
    const SkillLevel negate{eNegateTerrainMoveCostSkill, 1};
    const SkillLevel mountaineering{eMountaineeringSkill, 4};
    // walking is the bare cost with skills ignored; moving applies the case's skills. A road
    // charges 1/1 whatever lies under it, water included, and skills then change nothing; overlay
    // 80 is no road, so hills keep 5/5; a code of no terrain stays closed, road or not.
    const std::vector<CellCostCase> cases = {
        {"hills", 95, 0, {mountaineering}, {5, 5}, {1, 1}},
        {"hills under a road", 95, 60, {}, {1, 1}, {1, 1}},
        {"hills under a road, negated", 95, 60, {negate}, {1, 1}, {1, 1}},
        {"mountains", 155, 0, {negate}, {0, 0}, {0, 0}},
        {"mountains under a road", 155, 77, {}, {1, 1}, {1, 1}},
        {"shallow water", 30, 0, {{eSwimmingSkill, 1}}, {0, 0}, {3, 3}},
        {"water under a road is plains", 30, 56, {}, {1, 1}, {1, 1}},
        {"swamp", 130, 0, {negate}, {6, 6}, {2, 2}},
        {"an overlay that is not a road", 95, 80, {}, {5, 5}, {5, 5}},
        {"no terrain", 140, 0, {negate}, {0, 0}, {0, 0}},
        {"no terrain under a road", 200, 60, {}, {0, 0}, {0, 0}},
    };
    qvtest::LogCapture quiet;  // codes of no terrain log an Error each time
    for (const CellCostCase& c : cases) {
        // The same cell serves every case; both codes are overwritten each time.
        MapPos& here = cell(10, 10);
        here.terrain_code = c.terrain;
        here.overlay_code = c.overlay;
        EXPECT_EQ(here.getWalkingCost(), c.walking) << c.name;
        EXPECT_EQ(here.getMovementCost(skills_of(c.skills)), c.moving) << c.name;
    }
    // At least one of the no-terrain cases must have logged this exact text.
    EXPECT_TRUE(quiet.contains("FALSE CONDIITON!!!"));
}

TEST_F(CellCosts, MountainsAreClosedOnFootButOpenToFlyers) {
    MapPos& here = cell(3, 3);
    // A mountain cell is closed to walkers and swimmers but costs 6/6 to fly over.
    here.terrain_code = 160;
    EXPECT_TRUE(here.getWalkingCost().isClosed());
    EXPECT_EQ(here.getFlyingCost(), MoveCost(6, 6));
    EXPECT_EQ(here.getSwimmingCost(), MoveCost(0, 0));
}

TEST_F(CellCosts, ASiteDecidesItsCells) {
    // A castle on plains: its own 2/2, corners closed; a village in a forest keeps the forest's
    // cost; a whole bridge over water costs 1/1, a broken one is water again.
    City* city = City::createItemAt(20, 20, &player(kCurrent));
    ASSERT_NE(city, nullptr);
    for (int y = 20; y < 23; ++y)
        for (int x = 20; x < 23; ++x)
            cell(x, y).terrain_code = 95;  // hills under the castle
    // The centre and the gate at (21,20) charge 2/2 though hills lie beneath; the corners stay
    // closed even with negation.
    EXPECT_EQ(cell(21, 21).getWalkingCost(), MoveCost(2, 2));
    EXPECT_EQ(cell(21, 20).getWalkingCost(), MoveCost(2, 2));  // a gate
    EXPECT_TRUE(cell(20, 20).getWalkingCost().isClosed());
    EXPECT_TRUE(cell(22, 22).getMovementCost(skills_of({{eNegateTerrainMoveCostSkill, 1}})).isClosed());

    cell(30, 30).terrain_code = 60;  // forest
    Village* village = Village::createItemAt(30, 30, &player(kCurrent));
    ASSERT_NE(village, nullptr);
    // The village charges its cell's forest cost, and forestry still lowers it.
    EXPECT_EQ(cell(30, 30).getWalkingCost(), MoveCost(4, 4));
    EXPECT_EQ(cell(30, 30).getMovementCost(skills_of({{eForestrySkill, 1}})), MoveCost(3, 3));

    cell(40, 40).terrain_code = 30;  // shallow water
    cell(40, 40).overlay_code = 120;
    Bridge* bridge = Bridge::createItemAt(40, 40, &player(kCurrent));
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(cell(40, 40).getWalkingCost(), MoveCost(1, 1));
    // After raze the cell is water again: closed on foot, 3/3 for a swimmer.
    bridge->raze();
    EXPECT_TRUE(cell(40, 40).getWalkingCost().isClosed());
    EXPECT_EQ(cell(40, 40).getMovementCost(skills_of({{eSwimmingSkill, 1}})), MoveCost(3, 3));
}

TEST_F(CellCosts, ASiteLinkedToACellWithoutAnOverlayCodeIsNotAsked) {
    Village* village = Village::createItemAt(5, 5, &player(kCurrent));
    ASSERT_NE(village, nullptr);
    cell(5, 5).terrain_code = 95;
    cell(5, 5).overlay_code = 0;
    // With overlay_code 0 the village is not consulted and the hills' 5/5 applies.
    EXPECT_EQ(cell(5, 5).getWalkingCost(), MoveCost(5, 5));
}

TEST_F(CellCosts, AUnitPaysTheCostOfItsOwnSkills) {
    Army* army = armyWithUnits(1, 1, kCurrent, 1);
    Unit* unit = army->getUnit(0);
    unit->skills.add(nullptr, eMountaineeringSkill, 2, false, "");
    cell(2, 1).terrain_code = 100;
    // Mountaineering 2 takes this cell's cost from 5 to 3, the same as the Hills terrain gives the
    // unit directly.
    EXPECT_EQ(cell(2, 1).getMovementCostForUnit(*unit), MoveCost(3, 3));
    EXPECT_EQ(Hills::instance().getMoveCostForUnit(*unit), MoveCost(3, 3));
}

// ---- The cell's sites and the reset ----

TEST_F(CellCosts, SiteTestsOfACell) {
    // The castle at (10,10) covers up to (12,12), so (13,10) lies outside; a village is a site but
    // no city, hut or portal; a bridge is only a static object.
    City::createItemAt(10, 10, &player(kCurrent));
    Hut::createItemAt(20, 20, &player(kEnemy));
    Portal::createItemAt(30, 30, &player(kEnemy));
    Village::createItemAt(40, 40, &player(kCurrent));
    cell(50, 50).overlay_code = 120;
    Bridge::createItemAt(50, 50, &player(kCurrent));

    EXPECT_TRUE(cell(12, 12).hasCityHutOrPortal());  // every cell of the castle
    EXPECT_TRUE(cell(20, 20).hasCityHutOrPortal());
    EXPECT_TRUE(cell(30, 30).hasCityHutOrPortal());
    EXPECT_FALSE(cell(40, 40).hasCityHutOrPortal());
    EXPECT_FALSE(cell(13, 10).hasCityHutOrPortal());

    EXPECT_TRUE(cell(40, 40).hasSiteObject());
    EXPECT_TRUE(cell(11, 11).hasSiteObject());
    EXPECT_FALSE(cell(50, 50).hasSiteObject());  // armies walk through a bridge
    EXPECT_TRUE(cell(50, 50).hasStaticObject());
    EXPECT_FALSE(cell(60, 60).hasSiteObject());
}

TEST_F(CellCosts, ResetMapCellsRenewsTheMapsCellsAndKeepsTheirPositions) {
    Army* army = armyWithUnits(3, 4, kCurrent, 1);
    cell(3, 4).terrain_code = 95;
    cell(3, 4).army_picture = "knight";
    cell(60, 70).terrain_code = 130;  // outside the map below
    // Shrinking the map first means only cells inside 50 by 50 are renewed, so (60,70) keeps its
    // code.
    map_width = 50;
    map_height = 50;
    reset_map_cells();
    EXPECT_EQ(cell(3, 4).terrain_code, 0);
    EXPECT_EQ(cell(3, 4).army_picture, "");
    // Cells lose their army link and picture but keep their positions; the army object stays in
    // use.
    EXPECT_EQ(cell(3, 4).getArmy(), nullptr);
    EXPECT_EQ(cell(3, 4).getPosition(), zul::Point(3, 4));
    EXPECT_EQ(cell(49, 49).getPosition(), zul::Point(49, 49));
    EXPECT_EQ(cell(60, 70).terrain_code, 130);
    EXPECT_TRUE(army->isInUse());  // the cells forget the army; the army stays
}

// ---- Concealment on entry ----

class Concealment : public MapWorld {};

TEST_F(Concealment, AUnitWithTheTerrainsSkillHidesTheOthersAreSeen) {
    Army* army = armyWithUnits(5, 5, kCurrent, 2);
    Unit* ranger = army->getUnit(0);
    Unit* soldier = army->getUnit(1);
    ranger->skills.add(nullptr, eForestConcealmentSkill, 1, false, "");
    ranger->effects.push(*ranger, qvx::Effect(eInvisibilityEffect, 3));
    soldier->effects.push(*soldier, qvx::Effect(eInvisibilityEffect, 1));

    EXPECT_EQ(Forest::instance().getConcealment(*ranger), 1);
    EXPECT_EQ(Forest::instance().getConcealment(*soldier), 0);
    EXPECT_EQ(Hills::instance().getConcealment(*ranger), 0);
    EXPECT_EQ(Mountains::instance().getConcealment(*ranger), 0);

    // Mountains hide nobody: nothing changes.
    Mountains::instance().onUnitsEnter(army->getUnits());
    EXPECT_EQ(ranger->effects.getLevel(eInvisibilityEffect), 3);
    EXPECT_EQ(soldier->effects.getLevel(eInvisibilityEffect), 1);

    Forest::instance().onUnitsEnter(army->getUnits());
    // Entering the forest sets each unit's invisibility to its concealment there: the ranger's 3
    // becomes a single effect of level 1, and the soldier's is removed because its concealment is
    // 0.
    EXPECT_EQ(ranger->effects.getLevel(eInvisibilityEffect), 1);
    EXPECT_EQ(ranger->effects.effects.size(), 1u);
    EXPECT_FALSE(soldier->effects.has(eInvisibilityEffect));

    // Out into hills: the forest's skill hides nobody there.
    Hills::instance().onUnitsEnter(army->getUnits());
    EXPECT_FALSE(ranger->effects.has(eInvisibilityEffect));
}

// Twenty big units enter a marsh ten times: none is lost, unlike in a swamp, and each ends with
// invisibility 1 from the swamp concealment skill.
TEST_F(Concealment, AMarshHidesUnitsWithTheSwampSkillAndSwallowsNone) {
    Army* army = armyWithUnits(5, 5, kCurrent, 20);
    for (Unit* unit : army->getUnits()) {
        unit->size = 2;
        unit->skills.add(nullptr, eSwampConcealmentSkill, 1, false, "");
    }
    for (int step = 0; step < 10; ++step)
        Marsh::instance().onUnitsEnter(army->getUnits());
    ASSERT_EQ(army->getUnitCount(), 20);
    for (Unit* unit : army->getUnits())
        EXPECT_EQ(unit->effects.getLevel(eInvisibilityEffect), 1);
}

// ---- The swamp's losses ----

class SwampLosses : public MapWorld {
protected:
    // One unit of the case enters the swamp alone, over and over: the share that perishes.
    double lossRate(int trials, int size, int footing, bool flies) {
        zul::get_log().enabled = false;  // every deletion logs
        int lost = 0;
        for (int i = 0; i < trials; ++i) {
            // A fresh army each trial; clearing the unit's skills leaves only footing and flight
            // to count.
            Army* army = armyWithUnits(7, 7, kCurrent, 1);
            Unit* unit = army->getUnit(0);
            unit->size = size;
            unit->skills.clear(nullptr);
            if (footing > 0)
                unit->skills.add(nullptr, eNegateTerrainDangerSkill, footing, true, "");
            if (flies)
                unit->skills.add(nullptr, eFlightSkill, 1, false, "");
            Swamp::instance().onUnitsEnter({unit});
            // A survivor's army is deleted so armies do not gather at (7,7); a lost unit is only
            // counted.
            if (unit->isInUse())
                del_army(army->id, true);
            else
                ++lost;
        }
        zul::get_log().enabled = true;
        return static_cast<double>(lost) / trials;
    }
};

struct SwampCase {
    const char* name;
    int size;
    int footing;
    bool flies;
    double rate;
};

TEST_F(SwampLosses, EachKindOfUnitPerishesAtItsRate) {
    // Size 0 or 1 loses a quarter, size 2 a half; footing 1 cuts that to a fifth, 0.25 to 0.05 and
    // 0.50 to 0.10; footing 2 or more and flight lose nothing.
    const std::vector<SwampCase> cases = {
        {"light unit", 0, 0, false, 0.25},
        {"normal unit", 1, 0, false, 0.25},
        {"big unit", 2, 0, false, 0.50},
        {"sure footing 1", 1, 1, false, 0.05},
        {"big, sure footing 1", 2, 1, false, 0.10},
        {"sure footing 2", 2, 2, false, 0.0},
        {"sure footing 3", 2, 3, false, 0.0},
        {"flyer", 2, 0, true, 0.0},
    };
    const int trials = 4000;
    // Each seed runs every case in turn from one random stream.
    for (std::uint32_t seed : {1u, 77u, 20261214u}) {
        zul::srand(seed);
        for (const SwampCase& c : cases) {
            const double rate = lossRate(trials, c.size, c.footing, c.flies);
            // Four standard deviations of the count; an exact 0 where nothing may perish.
            const double tolerance = 4.0 * std::sqrt(c.rate * (1.0 - c.rate) / trials);
            EXPECT_NEAR(rate, c.rate, tolerance) << c.name << ", seed " << seed;
        }
    }
}

TEST_F(SwampLosses, ARiderOfAFlyingMountIsSafe) {
    zul::srand(5);
    Army* army = armyWithUnits(7, 7, kCurrent, 2);
    Unit* rider = army->getUnit(0);
    Unit* griffon = army->getUnit(1);
    rider->size = 2;
    griffon->skills.add(nullptr, eFlightSkill, 1, false, "");
    // The rider gets no flight skill here; with the relation set on both units, canFly reports
    // true for it.
    qvx::MountRelation* relation = qvx::MountRelation::create(rider, griffon);
    ASSERT_NE(relation, nullptr);
    rider->setMountRelation(relation);
    griffon->setMountRelation(relation);
    ASSERT_TRUE(rider->canFly());
    qvtest::LogCapture quiet;
    for (int i = 0; i < 50; ++i)
        Swamp::instance().onUnitsEnter(army->getUnits());
    EXPECT_EQ(army->getUnitCount(), 2);
    EXPECT_FALSE(quiet.contains("perished in the swamp"));
}

TEST_F(SwampLosses, LossesAreToldAndTheSurvivorsConcealed) {
    zul::srand(3);
    Army* army = armyWithUnits(7, 7, kCurrent, 20);
    for (Unit* unit : army->getUnits()) {
        unit->size = 2;
        unit->skills.add(nullptr, eSwampConcealmentSkill, 1, false, "");
    }
    // Copied before entry, because the army's list shrinks as units perish and the lost ones are
    // checked afterwards.
    const std::vector<Unit*> units = army->getUnits();
    qvtest::LogCapture log;
    Swamp::instance().onUnitsEnter(units);
    const int left = army->getUnitCount();
    ASSERT_GT(left, 0);
    // Seed 3 must lose some but not all twenty, so both branches below run.
    ASSERT_LT(left, 20);
    EXPECT_TRUE(log.contains("[qvx::Msg::post] " + std::to_string(20 - left) + " unit(s) perished in the swamp!"));
    for (Unit* unit : units) {
        if (unit->isInUse())
            EXPECT_EQ(unit->effects.getLevel(eInvisibilityEffect), 1);
        else
            EXPECT_FALSE(unit->effects.has(eInvisibilityEffect));  // the lost are not touched
    }
}

TEST_F(SwampLosses, TheSelectedArmyGoesWhenTheSwampTakesItAll) {
    zul::get_log().enabled = false;
    // Seeds until the swamp takes the whole selected army of two big units (a quarter of the
    // tries); each try starts afresh.
    bool swallowed = false;
    // At most 199 seeds; the loop stops at the first one that swallows both units.
    for (std::uint32_t seed = 1; seed < 200 && !swallowed; ++seed) {
        zul::srand(seed);
        Army* army = armyWithUnits(7, 7, kCurrent, 2);
        for (Unit* unit : army->getUnits())
            unit->size = 2;
        selected_army = army;
        Swamp::instance().onUnitsEnter(army->getUnits());
        // When every unit is lost the army goes out of use, selected_army is cleared and the cell
        // forgets the army.
        if (army->getUnitCount() == 0) {
            swallowed = true;
            EXPECT_FALSE(army->isInUse());
            EXPECT_EQ(selected_army, nullptr);
            EXPECT_EQ(cell(7, 7).getArmy(), nullptr);
        } else {
            // Otherwise the survivors are deleted and selected_army is reset by hand before the
            // next seed.
            del_army(army->id, true);
            selected_army = nullptr;
        }
    }
    zul::get_log().enabled = true;
    EXPECT_TRUE(swallowed);
}

}  // namespace
