// Placement conditions and the random deployment of mines, mills, plants, bandit lairs,
// halfling homes and ghost ambushes on a fixture map.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sites/basic_sites.h"
#include "sites/placement_conditions.h"
#include "sites/static_object_deployer.h"
#include "sites/village.h"
#include "army/unit_kinds.h"
#include "world/object_pools.h"
#include "rules/skill_enums.h"
#include "support/rule_tables_fixture.h"
#include "world/game_play_settings.h"
#include "world/map_world.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {

namespace {

using namespace stobj::algo;

// Terrain codes written straight into the cells of the fixture map. The MapPos tile tests classify
// them; the mine test below relies on kGoldHills passing isMineTile. kGhostRace is the race given
// to the ambush ghost in SetUp.
constexpr int kWater = 30;
constexpr int kWoods = 60;
constexpr int kPlantWoods = 67;
constexpr int kHills = 90;
constexpr int kGoldHills = 93;
constexpr int kGoldHills2 = 99;
constexpr int kRoad = 56;
constexpr int kSwamp = 122;
constexpr int kGhostRace = 13;

// The game-play settings and the count of destroyed lairs start at a new game's values
// (MapWorld's reset).
class DeploymentTest : public MapWorld {
protected:
    // MapWorld::SetUp runs first so the rule tables are reset before the ghost template and its
    // race are edited.
    void SetUp() override {
        MapWorld::SetUp();
        // The ghost of an ambush flies, as its race does in our rules: the swamp keeps it.
        UnitTemplate& ghost = tables.unitTemplate(unit_kinds::kGhost);
        ghost.race = kGhostRace;
        ghost.offw = 0;
        // The flight skill set is appended to race 13, which the ghost template now uses.
        tables.race(kGhostRace).skillSets.emplace_back(1, 0, eFlightSkill, 0, true, "");
    }

    // Sets the terrain of every cell in the inclusive rectangle (x1, y1) to (x2, y2), row by row.
    static void fill(int x1, int y1, int x2, int y2, int code) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                cell(x, y).terrain_code = code;
    }
    // Plains everywhere; a river down column 10; woods from (20, 20) to (45, 60) with the
    // plant tile on every other cell; hills from (60, 60) to (85, 85) with gold tiles on
    // their upper rows; a swamp from (60, 10) to (80, 30). With plantWoods false the woods have
    // no plant tile at all.
    static void buildFixture(bool plantWoods) {
        fill(10, 0, 10, 99, kWater);
        fill(60, 10, 80, 30, kSwamp);
        fill(20, 20, 45, 60, kWoods);
        if (plantWoods)
            for (int y = 20; y <= 60; ++y)
                for (int x = 20 + y % 2; x <= 45; x += 2)
                    cell(x, y).terrain_code = kPlantWoods;
        fill(60, 60, 85, 85, kHills);
        for (int x = 60; x <= 85; ++x) {
            // Row 60 alternates between the two gold codes by column parity. Row 62 uses
            // kGoldHills throughout, and row 61 stays plain hills.
            cell(x, 60).terrain_code = x % 2 == 0 ? kGoldHills : kGoldHills2;
            cell(x, 62).terrain_code = kGoldHills;
        }
    }

    // Walks the global array of every static map object and keeps only those in use, whatever
    // their kind.
    static std::vector<StaticMapObj*> sitesInUse() {
        std::vector<StaticMapObj*> sites;
        for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
            if (site->isInUse())
                sites.push_back(site);
        return sites;
    }
    // True if any other site in the 3 x 3 block around the site (its own cell included) is not
    // walk-through. The site itself is skipped.
    static bool solidSiteAround(const StaticMapObj& site) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const StaticMapObj* other = get_static_obj_at(site.x + dx, site.y + dy);
                if (other != nullptr && other != &site && !other->isWalkThrough())
                    return true;
            }
        return false;
    }
    RuleTables tables;

    // Calls the given MapPos member test on each cell of the 3 x 3 block, centre included.
    // get_map_pos returning null is treated as no neighbour, so it never matches.
    static bool nearTile(const StaticMapObj& site, TileTest test) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (const MapPos* other = get_map_pos(site.x + dx, site.y + dy))
                    if ((other->*test)())
                        return true;
        return false;
    }

    // A condition asked of one cell and the answer it should give.
    struct Case {
        const char* name;
        // Held by reference, so the conditions have to outlive the cases array that names them.
        const ConditionBase& condition;
        int x, y;
        bool satisfied;
    };
    template <std::size_t N>
    static void expectAnswers(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.condition.isSatisfied(cell(c.x, c.y)), c.satisfied);
        }
    }
};

}  // namespace

TEST_F(DeploymentTest, ConditionsOnSingleCells) {
    // Water at (50, 50) and a road at (51, 50). The village is built and shown in order (solid),
    // the trap shows a walk-through code, a mine stands at (80, 40) and an army at (30, 30).
    fill(50, 50, 50, 50, kWater);
    cell(51, 50).overlay_code = kRoad;
    Village::createItemAt(60, 40, nullptr)->onConstruction();
    cell(60, 40).overlay_code = Village::kInOrderCode;
    Trap::createItemAt(70, 40, nullptr);
    cell(70, 40).overlay_code = 1;  // a walk-through object the cell shows
    Mine::createItemAt(80, 40, nullptr);
    armyWithUnits(30, 30, kCurrent, 1);

    const zul::Rect area(1, 1, 98, 98);
    const NearTerrainCondition plainsByWater(1, area, nullptr, &MapPos::isPlains, &MapPos::isWaterTile);
    const TerrainCondition plains(1, area, nullptr, &MapPos::isPlains);
    const ArmyCondition noArmy(1, area, nullptr, false);
    const ArmyCondition army(1, area, nullptr, true);
    // The two nearby-object conditions differ only in their two flags. The cases show that the
    // first refuses a solid site around a cell, while the second asks for any site at all.
    const WithStaticMapObjectsNearby noSolidAround(1, area, nullptr, false, true, 0);
    const WithStaticMapObjectsNearby anyAround(1, area, nullptr, true, false, 0);
    const ConditionCollection nothing(1, area, nullptr);

    const Case cases[] = {
        {"plains beside water", plainsByWater, 51, 51, true},
        {"plains two cells from water", plainsByWater, 52, 52, false},
        {"the water cell itself", plainsByWater, 50, 50, false},
        {"a road beside water", plainsByWater, 51, 50, false},
        {"a road on plains", plains, 51, 50, false},
        {"a site on the cell", plains, 80, 40, false},
        {"no army on the cell", noArmy, 31, 30, true},
        {"an army on the cell", noArmy, 30, 30, false},
        {"wanting an army", army, 30, 30, true},
        {"a village beside it", noSolidAround, 61, 41, false},
        {"a trap beside it", noSolidAround, 71, 41, true},
        {"the cell's own site does not count", noSolidAround, 80, 40, true},
        {"any site beside it", anyAround, 71, 41, true},
        {"nothing around", anyAround, 5, 5, false},
        {"an empty collection", nothing, 80, 40, true},
        {"the grid's corner", plainsByWater, 0, 0, false},
    };
    expectAnswers(cases);
}

// A 16 x 12 map in the grid's top-left part: the grid's cells beyond its right and bottom
// edges are blank (tile 0, water to the tile tests) and are no cell's neighbours. The map's own
// water on its edge still counts; a dry map gets no mill at all.
TEST_F(DeploymentTest, CellsOffASmallMapAreNobodysNeighbours) {
    map_width = 16;
    map_height = 12;
    // Everything right of and below the 16 x 12 map is blanked to tile 0.
    fill(16, 0, 99, 99, 0);
    fill(0, 12, 15, 99, 0);
    // The village stands just off the map, so it must not count as a neighbour of edge cells.
    Village::createItemAt(16, 7, nullptr);
    cell(16, 7).overlay_code = Village::kInOrderCode;

    // Requests 15 mills. Seeding first makes the candidate order repeatable. On the dry map no
    // cell qualifies, so the run ends out of cells.
    ConditionCollection dry = mill_conditions(15, deploy_rect, nullptr);
    zul::srand(5);
    EXPECT_EQ(DeployObject<Mill>(dry).state, ConditionBase::kOutOfCells);
    // The streamed message is evaluated only when the check fails, that is only when the list is
    // not empty, so front() is safe to call there.
    EXPECT_TRUE(Mill::list.empty()) << "a mill at " << Mill::list.front()->x << "," << Mill::list.front()->y;

    // Water on the map's own right edge, at (15, 3), beside cells (15, 4) and (14, 2).
    fill(15, 3, 15, 3, kWater);
    const NearTerrainCondition plainsByWater(1, deploy_rect, nullptr, &MapPos::isPlains, &MapPos::isWaterTile);
    const NearTerrainCondition hillsByPlains(1, deploy_rect, nullptr, &MapPos::isHills, &MapPos::isPlains);
    const WithStaticMapObjectsNearby anyAround(1, deploy_rect, nullptr, true, false, 0);
    const WithStaticMapObjectsNearby noSolidAround(1, deploy_rect, nullptr, false, true, 0);
    const Case cases[] = {
        {"plains on the right edge", plainsByWater, 15, 7, false},
        {"plains on the bottom edge", plainsByWater, 7, 11, false},
        {"plains in the map's corner", plainsByWater, 15, 11, false},
        {"beside the map's own water on its edge", plainsByWater, 15, 4, true},
        {"beside it from inside", plainsByWater, 14, 2, true},
        {"a site off the map beside the edge", anyAround, 15, 7, false},
        {"nothing solid on the map around", noSolidAround, 15, 7, true},
    };
    expectAnswers(cases);
    // Hills on the edge with the map's plains beside them still take a halfling home.
    fill(15, 8, 15, 8, kHills);
    EXPECT_TRUE(hillsByPlains.isSatisfied(cell(15, 8)));

    // The whole grid's map again: the same cells are its own.
    map_width = map_grid_width;
    map_height = map_grid_height;
    EXPECT_TRUE(plainsByWater.isSatisfied(cell(15, 11)));
    EXPECT_TRUE(anyAround.isSatisfied(cell(15, 7)));
}

TEST_F(DeploymentTest, CollectionsAskEveryMemberAndShareThemWhenCopied) {
    armyWithUnits(30, 30, kCurrent, 1);
    ConditionCollection both(1, zul::Rect(1, 1, 98, 98), nullptr);
    // The collection takes ownership of each added condition. A cell passes only if every member
    // accepts it, so the army cell and the flooded cell both fail.
    both.add(new ArmyCondition(1, both.rect, nullptr, false));
    both.add(new TerrainCondition(1, both.rect, nullptr, &MapPos::isPlains));
    EXPECT_TRUE(both.isSatisfied(cell(31, 30)));
    EXPECT_FALSE(both.isSatisfied(cell(30, 30)));
    fill(31, 30, 31, 30, kWater);
    EXPECT_FALSE(both.isSatisfied(cell(31, 30)));

    const ConditionCollection copy = both;
    // Copying a collection shares its member condition objects rather than duplicating them.
    EXPECT_EQ(copy.conditions[0].get(), both.conditions[0].get());

    ConditionCollection single(1, zul::Rect(7, 8, 7, 8), nullptr);
    // The member's own rect (0, 0, 5, 5) does not include (7, 8). After collectCandidates it has
    // been replaced by the collection's rect, and (7, 8) is the only candidate.
    single.add(new TerrainCondition(1, zul::Rect(0, 0, 5, 5), nullptr, &MapPos::isPlains));
    single.collectCandidates();
    EXPECT_EQ(single.cells, std::vector<zul::Point>{zul::Point(7, 8)});
    EXPECT_EQ(single.conditions[0]->rect.x1, 7);  // the members take the collection's area
    EXPECT_EQ(single.conditions[0]->rect.y2, 8);
}

TEST_F(DeploymentTest, NewGameDeploymentMeetsEveryConditionAndAsksForTheFactorsNumbers) {
    buildFixture(true);
    // Armies on a gold tile, beside the river and in the woods and hills.
    armyWithUnits(60, 60, kCurrent, 1);
    armyWithUnits(61, 60, kCurrent, 1);
    // Armies on both banks of the river every third row, and on the first plant tile of every
    // second woods row. These cells are candidates that must not take a mill, plant or lair while
    // an army stands on them.
    for (int y = 1; y <= 98; y += 3) {
        armyWithUnits(9, y, kEnemy, 1);
        armyWithUnits(11, y + 1, kEnemy, 1);
    }
    for (int y = 20; y <= 60; y += 2)
        armyWithUnits(20 + y % 2, y, kEnemy, 1);
    // These settings produce the counts the log is expected to show: 15 mines, 15 mills, 30
    // plants, 5 lairs, 16 halfling homes and 20 ambushes.
    qvx::GamePlaySettings::instance.creatures = 2;
    qvx::GamePlaySettings::instance.resources = 1;
    qvx::GamePlaySettings::instance.plants = 1;
    zul::srand(7);
    LogCapture log(zul::eLogInfo);
    StaticObjectDeployer::deployAll();

    for (const char* line : {"Deploying 15 mines.", "Deploying 15 mills.", "Deploying 30 plants.",
                             "Deploying 5 bandit lairs.", "Deploying 16 halfling homes.",
                             "Deploying 20 ambushes."})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("abnormal termination"));
    EXPECT_EQ(Mine::list.size(), 15u);
    EXPECT_EQ(Mill::list.size(), 15u);
    EXPECT_EQ(StaticObjectDeployer::countPlants(), 30);
    EXPECT_EQ(StaticObjectDeployer::countBanditLairs(), 5);
    EXPECT_EQ(StaticObjectDeployer::countHalflingHomes(), 16);
    EXPECT_EQ(StaticObjectDeployer::countGhostAmbushes(), 20);

    // Counts the sites on each cell, so that two sites sharing a cell fail the check.
    std::map<std::pair<int, int>, int> perCell;
    for (StaticMapObj* site : sitesInUse()) {
        SCOPED_TRACE(site->getTypeName() + " at " + std::to_string(site->x) + "," + std::to_string(site->y));
        EXPECT_EQ(site->owner, 0);
        EXPECT_EQ(get_static_obj_at(site->x, site->y), site);  // its picture is on the cell
        EXPECT_EQ(++perCell[std::make_pair(site->x, site->y)], 1);
        EXPECT_TRUE(site->x >= 1 && site->x <= 98 && site->y >= 1 && site->y <= 98);
        const MapPos& here = cell(site->x, site->y);
        const bool armyHere = here.getArmy() != nullptr;
        EXPECT_FALSE(here.hasRoad());
        // Mines are checked only for their tile. They may share a cell with an army, so the army
        // checks below are skipped for them.
        if (dynamic_cast<Mine*>(site) != nullptr) {
            EXPECT_TRUE(here.isMineTile());  // an army may stand there
            continue;
        }
        // The ambush's ghost is an army of one unit owned by player 0, placed on the swamp cell
        // with the ambush.
        if (dynamic_cast<Ambush*>(site) != nullptr) {
            EXPECT_TRUE(here.isSwampTile());
            EXPECT_FALSE(solidSiteAround(*site));
            ASSERT_TRUE(armyHere);  // its ghost, placed after the conditions were met
            const std::vector<Unit*> held = here.getArmy()->getUnits();
            ASSERT_EQ(held.size(), 1u);
            EXPECT_EQ(held.front()->type, unit_kinds::kGhost);
            EXPECT_EQ(held.front()->owner, 0);
            continue;
        }
        // Every other kind of site must be on a cell with no army.
        EXPECT_FALSE(armyHere);
        if (dynamic_cast<Mill*>(site) != nullptr) {
            EXPECT_TRUE(here.isPlains());
            EXPECT_TRUE(nearTile(*site, &MapPos::isWaterTile));
        } else if (dynamic_cast<Plant*>(site) != nullptr) {
            EXPECT_TRUE(here.isPlantTile());
        } else if (dynamic_cast<BanditLair*>(site) != nullptr) {
            EXPECT_TRUE(here.isPlantTile());
            EXPECT_FALSE(solidSiteAround(*site));
        } else if (dynamic_cast<HalflingHome*>(site) != nullptr) {
            EXPECT_TRUE(here.isHills());
            EXPECT_TRUE(nearTile(*site, &MapPos::isPlains));
            EXPECT_FALSE(solidSiteAround(*site));
        } else {
            ADD_FAILURE() << "a site of no deployed kind";
        }
    }
}

TEST_F(DeploymentTest, MinesMayStandUnderAnArmyOtherKindsNever) {
    // One candidate cell of each kind, an army on it.
    fill(50, 50, 50, 50, kGoldHills);
    armyWithUnits(50, 50, kCurrent, 1);
    DeployObject<Mine>(TerrainCondition(1, zul::Rect(50, 50, 50, 50), nullptr, &MapPos::isMineTile));
    EXPECT_NE(Mine::getItemAt(50, 50), nullptr);

    fill(60, 50, 60, 50, kPlantWoods);
    armyWithUnits(60, 50, kCurrent, 1);
    ConditionCollection plants(1, zul::Rect(60, 50, 60, 50), nullptr);
    plants.add(new ArmyCondition(1, plants.rect, nullptr, false));
    plants.add(new TerrainCondition(1, plants.rect, nullptr, &MapPos::isPlantTile));
    const ConditionCollection done = DeployObject<Plant>(plants);
    EXPECT_EQ(Plant::getItemAt(60, 50), nullptr);
    EXPECT_EQ(done.state, ConditionBase::kOutOfCells);
}

TEST_F(DeploymentTest, WithoutThePlantTileNoPlantsNorLairs) {
    // Nothing here sets the game-play settings, so the counts follow the defaults from MapWorld's
    // reset: 30 plants, 2 lairs and 8 halfling homes are requested.
    buildFixture(false);
    LogCapture log(zul::eLogInfo);
    StaticObjectDeployer::deployAll();
    EXPECT_EQ(StaticObjectDeployer::countPlants(), 0);
    EXPECT_EQ(StaticObjectDeployer::countBanditLairs(), 0);
    EXPECT_EQ(StaticObjectDeployer::countHalflingHomes(), 8);
    const std::vector<std::string> lines = log.lines();
    // Returns the log line that follows the first line containing the piece, or an empty string if
    // there is none or the match is the last line.
    auto after = [&](const std::string& piece) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].find(piece) != std::string::npos)
                return lines[i + 1];
        return std::string();
    };
    EXPECT_NE(after("Deploying 30 plants.").find("[stobj::algo::DeployObject<class Plant>] WARNING: DeployObject() abnormal termination!"),
              std::string::npos);
    EXPECT_NE(after("Deploying 2 bandit lairs.").find("WARNING: DeployObject() abnormal termination!"),
              std::string::npos);
    EXPECT_NE(after("Deploying 8 halfling homes.").find("DeployObject() complete ok!"), std::string::npos);

    log.clear();
    // The per-turn top-up asks again for one plant and one lair, the kinds still short. Halfling
    // homes are already at 8, so they are not asked for.
    StaticObjectDeployer::deployPerTurn();  // tries again every turn
    EXPECT_TRUE(log.contains("Deploying 1 plants."));
    EXPECT_TRUE(log.contains("Deploying 1 bandit lairs."));
    EXPECT_FALSE(log.contains("halfling homes"));  // already 8
}

TEST_F(DeploymentTest, TopUpReplacesWhatWasTaken) {
    buildFixture(true);
    // The log is turned off during the setup deployment, so the capture below sees only the
    // top-up.
    zul::srand(3);
    zul::get_log().enabled = false;
    StaticObjectDeployer::deployAll();
    zul::get_log().enabled = true;
    ASSERT_EQ(StaticObjectDeployer::countPlants(), 30);
    ASSERT_EQ(StaticObjectDeployer::countBanditLairs(), 2);
    const Plant* eaten = nullptr;
    // The last plant in use in the list is the one removed.
    for (const Plant* plant : Plant::list)
        if (plant->isInUse())
            eaten = plant;
    Plant::delItemAt(eaten->x, eaten->y);
    LogCapture log(zul::eLogInfo);
    StaticObjectDeployer::deployPerTurn();
    EXPECT_EQ(StaticObjectDeployer::countPlants(), 30);
    EXPECT_TRUE(log.contains("Deploying 1 plants."));
    EXPECT_TRUE(log.contains("Deploying 1 bandit lairs."));  // the wild target is 8, not 8 / 3
    EXPECT_FALSE(log.contains("halfling homes"));
    EXPECT_FALSE(log.contains("ambushes")) << "each ambush keeps its ghost";
    // This top-up places both the missing plant and one more lair, taking the lairs from 2 to 3.
    EXPECT_EQ(StaticObjectDeployer::countBanditLairs(), 3);

    // An ambush whose ghost is gone, or that another player holds, no longer counts: the
    // top-up places a new one.
    std::vector<Ambush*> ambushes;
    for (Ambush* ambush : Ambush::list)
        if (ambush->isInUse())
            ambushes.push_back(ambush);
    ASSERT_EQ(ambushes.size(), 10u);
    // Deleting the first ambush's ghost army and giving the second ambush to kCurrent leave 8 of
    // the 10 ambushes counted.
    del_army(cell(ambushes[0]->x, ambushes[0]->y).getArmy()->id, true);
    ambushes[1]->owner = kCurrent;
    EXPECT_EQ(StaticObjectDeployer::countGhostAmbushes(), 8);
    log.clear();
    StaticObjectDeployer::deployPerTurn();
    StaticObjectDeployer::deployPerTurn();
    EXPECT_EQ(StaticObjectDeployer::countGhostAmbushes(), 10);
    // Two top-up turns bring the count back to 10, and the log shows an ambush request of 1.
    EXPECT_TRUE(log.contains("Deploying 1 ambushes."));
    EXPECT_TRUE(log.contains("Deploying ambush complete at x = "));

    // Captured lairs lower the target: 8 - 4 / 2 = 6 lairs.
    destroyed_bandit_lairs = 4;
    // With 4 lairs destroyed the target is 6. Six turns are enough to raise the count from 3 to 6.
    for (int turn = 0; turn < 6; ++turn)
        StaticObjectDeployer::deployPerTurn();
    EXPECT_EQ(StaticObjectDeployer::countBanditLairs(), 6);
}

TEST_F(DeploymentTest, ARunTakesAtLeastOneStepAndRefusesAnAreaOffTheGrid) {
    const zul::Rect one(40, 40, 40, 40);
    // A request of 0 still places a mine on the single cell and reports the run complete.
    const TerrainCondition none = DeployObject<Mine>(TerrainCondition(0, one, nullptr, &MapPos::isPlains));
    EXPECT_NE(Mine::getItemAt(40, 40), nullptr);  // a request of 0 still places on the first cell
    EXPECT_EQ(none.state, ConditionBase::kComplete);

    struct Case {
        const char* name;
        zul::Rect rect;
    };
    const Case cases[] = {{"left of the grid", zul::Rect(-1, 5, 10, 10)},
                          {"below the grid", zul::Rect(5, 5, 10, 100)},
                          {"right of the grid", zul::Rect(90, 5, 100, 10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(zul::eLogInfo);
        const TerrainCondition result =
            DeployObject<Mine>(TerrainCondition(5, c.rect, nullptr, &MapPos::isPlains));
        // An area that reaches past the grid is refused before any placement: the state stays
        // kRunning, the count stays at 5, and only the mine from the first run remains.
        EXPECT_TRUE(log.contains("ERROR: DeployObject() invalid map rect!"));
        EXPECT_FALSE(log.contains("complete ok"));
        EXPECT_EQ(result.state, ConditionBase::kRunning);
        EXPECT_EQ(result.count, 5);
        EXPECT_EQ(StaticObjectDeployer::countPlants() + static_cast<int>(Mine::list.size()), 1);
    }
}

}  // namespace qvtest
