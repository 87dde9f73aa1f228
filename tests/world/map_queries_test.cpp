/*
 * Checks the map query helpers on a MapWorld fixture grid whose last cell is (99, 99). The tests
 * cover neighbour and rectangle lists, free and passable cells filtered by movement mode, deploy
 * cells by terrain kind, squares and shuffling, and the area iterator. They also cover nearby
 * static sites, a player's armies and cities, and the army, cell and site predicates used to pick
 * targets. Unshuffled lists come out in row order, top row first and left to right, with off-grid
 * cells dropped; some helpers append to the list they are given and others replace it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "army/army.h"
#include "map_world.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/terrain.h"
#include "zul/random.h"

namespace {

using P = zul::Point;
using Points = std::vector<zul::Point>;

// Orders points by y, then x, which is the row order the unshuffled queries use, so a shuffled
// result can be compared with an expected list as a set.
Points sorted(Points points) {
    std::sort(points.begin(), points.end(), [](const P& a, const P& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return points;
}

class MapQueries : public qvtest::MapWorld {
protected:
    // A castle of the player with its top-left cell at (x, y).
    City* castle(int x, int y, int owner) { return City::createItemAt(x, y, &player(owner)); }
    // A bridge of the player on shallow water at (x, y).
    Bridge* bridge(int x, int y) {
        // The cell is made shallow water before the bridge is created on it, and the bridge always
        // goes to kCurrent.
        cell(x, y).terrain_code = 30;
        cell(x, y).overlay_code = 120;
        return Bridge::createItemAt(x, y, &player(kCurrent));
    }
};

// ---- Cell lists ----

TEST_F(MapQueries, CellsAroundAPlaceStayOnTheGrid) {
    Points list;
    // With false the centre is left out, and from (0, 0) only the three neighbours inside the grid
    // remain, in row order.
    collect_cells_around(0, 0, list, false);
    EXPECT_EQ(list, (Points{{1, 0}, {0, 1}, {1, 1}}));

    list.assign(1, P(-7, -7));  // appended after what the list holds
    collect_cells_around(5, 5, list, true);
    EXPECT_EQ(list, (Points{{-7, -7}, {4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}));

    list.clear();
    // At the far corner only four of the nine cells lie on the grid.
    collect_cells_around(99, 99, list, true);
    EXPECT_EQ(list, (Points{{98, 98}, {99, 98}, {98, 99}, {99, 99}}));
}

TEST_F(MapQueries, CollectRectPointsGoesRowByRow) {
    Points list;
    // The rect covers x 2 to 4 and y 3 to 4 inclusive, as the expected list shows; the predicate
    // drops x == 3, leaving two cells per row.
    collect_rect_points_if(zul::Rect(2, 3, 4, 4), list, [](const P& p) { return p.x != 3; });
    EXPECT_EQ(list, (Points{{2, 3}, {4, 3}, {2, 4}, {4, 4}}));
}

TEST_F(MapQueries, FreeCellsAroundPutTheCentreFirstAndFollowTheMode) {
    cell(11, 10).terrain_code = 155;  // mountains
    cell(9, 11).terrain_code = 30;    // shallow water
    Points list{P(1, 1)};             // replaced
    // For walking the centre comes first, then the eight neighbours in row order, minus the
    // mountains at (11, 10) and the water at (9, 11).
    get_free_cells_around(list, P(10, 10), move_walking, true);
    EXPECT_EQ(list, (Points{{10, 10}, {9, 9}, {10, 9}, {11, 9}, {9, 10}, {10, 11}, {11, 11}}));

    get_free_cells_around(list, P(10, 10), move_flying, true);
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(list.front(), P(10, 10));

    // Swimming keeps only the water cell, and the dry centre is not put first.
    get_free_cells_around(list, P(10, 10), move_swimming, true);
    EXPECT_EQ(list, (Points{{9, 11}}));

    get_free_cells_around(list, P(10, 10), 3, false);  // no such mode
    EXPECT_TRUE(list.empty());

    // Once the centre is blocked it is dropped, and the first free neighbour leads the list.
    cell(10, 10).terrain_code = 155;
    get_free_cells_around(list, P(10, 10), move_walking, true);
    EXPECT_EQ(list.front(), P(9, 9));
}

TEST_F(MapQueries, StrictFilteringKeepsOutHostileSitesAndDanger) {
    castle(20, 20, kEnemy);   // centre (21, 21) enterable
    castle(30, 30, kAlly);    // centre (31, 31)
    Village::createItemAt(40, 40, &player(kEnemy));
    cell(50, 50).terrain_code = 130;  // swamp
    cell(51, 50).terrain_code = 130;
    cell(51, 50).overlay_code = 60;   // marsh: a road over the swamp
    Bridge* ownBridge = bridge(60, 60);
    ASSERT_NE(ownBridge, nullptr);

    const Points input{{21, 21}, {20, 20}, {31, 31}, {40, 40}, {50, 50}, {51, 50}, {60, 60}, {-1, 3}, {70, 70}};
    Points lenient = input;
    filter_passable_cells(lenient, move_walking, nullptr, false);
    // Lenient filtering drops only the castle's top-left cell (20, 20), which is not its enterable
    // centre, and the off-grid (-1, 3).
    EXPECT_EQ(lenient, (Points{{21, 21}, {31, 31}, {40, 40}, {50, 50}, {51, 50}, {60, 60}, {70, 70}}));

    Points strict = input;
    // Strict filtering further drops the enemy castle centre, the enemy village, the swamp and the
    // marsh, while the allied castle, the own bridge and the plain cell stay.
    filter_passable_cells(strict, move_walking, nullptr, true);
    // The marsh is safe ground to stand on (the road) but keeps the swamp's danger factor.
    EXPECT_EQ(strict, (Points{{31, 31}, {60, 60}, {70, 70}}));

    // The allowed site stays, hostile or not.
    City* hostile = City::getItemAt(20, 20);
    Points allowed = input;
    filter_passable_cells(allowed, move_walking, hostile, true);
    // Passing the enemy castle as the allowed site brings back its centre (21, 21), while the
    // village and the swamp stay out.
    EXPECT_EQ(allowed, (Points{{21, 21}, {31, 31}, {60, 60}, {70, 70}}));
}

TEST_F(MapQueries, FreeCellsAroundACastleAreItsCentreAndGates) {
    City* city = castle(20, 20, kEnemy);
    cell(21, 23).terrain_code = 155;  // the cell before the south gate is mountains
    Points list;
    get_free_cells_around_object(list, city, move_walking, true);
    // The 3 x 3 castle gives its centre, then the cells two steps east, west and north of it; the
    // south one is dropped because it is mountains.
    EXPECT_EQ(list, (Points{{21, 21}, {23, 21}, {19, 21}, {21, 19}}));

    get_free_cells_around_object(list, nullptr, move_walking, true);
    EXPECT_TRUE(list.empty());
}

TEST_F(MapQueries, AOneCellSiteDeploysOnItselfAndAround) {
    Village* village = Village::createItemAt(0, 5, &player(kCurrent));
    // The village on the left edge lists its own cell first, then its neighbours in row order,
    // with the cells at x = -1 left out.
    EXPECT_EQ(village->getDeployCells(), (Points{{0, 5}, {0, 4}, {1, 4}, {1, 5}, {0, 6}, {1, 6}}));
    village->noDeployOnSite = true;
    EXPECT_EQ(village->getDeployCells(), (Points{{0, 4}, {1, 4}, {1, 5}, {0, 6}, {1, 6}}));
}

TEST_F(MapQueries, DeployCellsOfOneKindHoldNoSiteRoadOrArmy) {
    // A row of cells from (10, 10): water, water with a road, water with an army, shallow
    // water, water with a village, water, plains.
    const int codes[] = {35, 35, 35, 30, 35, 46, 1};
    Points row;
    for (int i = 0; i < 7; ++i) {
        cell(10 + i, 10).terrain_code = codes[i];
        row.emplace_back(10 + i, 10);
    }
    cell(11, 10).overlay_code = 60;  // the road makes it plains: not water any more
    armyWithUnits(12, 10, kCurrent, 1);
    Village::createItemAt(14, 10, &player(kCurrent));

    Points water = row;
    get_deploy_cells(water, Terrain::kWater, true);
    // Only the plain water cells pass: the road, the army, the shallow water and the village rule
    // out x = 11 to 14.
    EXPECT_EQ(water, (Points{{10, 10}, {15, 10}}));

    Points shallow = row;
    get_deploy_cells(shallow, Terrain::kShallowWater, true);
    EXPECT_EQ(shallow, (Points{{13, 10}}));

    Points anyGround = row;
    get_deploy_cells(anyGround, 0, true);  // walking, any kind
    // Kind 0 with walking keeps just the plains cell at (16, 10), as every other cell of the row
    // is water of some kind.
    EXPECT_EQ(anyGround, (Points{{16, 10}}));

    Points plains = row;
    get_deploy_cells(plains, Terrain::kPlains, false);
    EXPECT_EQ(plains, (Points{{16, 10}}));
}

TEST_F(MapQueries, SquaresAreRingsOrWholeAndShuffled) {
    zul::srand(11);
    Points ring;
    // A fourth argument of 2 keeps only the cells whose larger axis distance from the centre is
    // exactly 2, the 16 built below, and returns them shuffled.
    get_cells_in_square(ring, P(50, 50), 2, 2);
    Points expected;
    for (int y = 48; y <= 52; ++y)
        for (int x = 48; x <= 52; ++x)
            if (std::max(std::abs(x - 50), std::abs(y - 50)) == 2)
                expected.emplace_back(x, y);
    ASSERT_EQ(expected.size(), 16u);
    EXPECT_EQ(sorted(ring), expected);
    EXPECT_NE(ring, expected);  // shuffled

    Points whole;
    // With 0 the whole 5 x 5 square of 25 cells is returned.
    get_cells_in_square(whole, P(50, 50), 2, 0);
    EXPECT_EQ(whole.size(), 25u);

    Points corner;
    get_cells_in_square(corner, P(0, 0), 2, 2);
    // Around (0, 0) only the five ring cells that lie on the grid survive.
    EXPECT_EQ(sorted(corner), (Points{{2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));

    Points withOld{{-3, -3}};
    // The list is appended to, and radius 0 adds just the centre.
    get_cells_in_square(withOld, P(99, 99), 0, 0);
    EXPECT_EQ(sorted(withOld), (Points{{-3, -3}, {99, 99}}));

    Points none;
    get_cells_in_square(none, P(500, 500), 3, 0);  // wholly off the grid
    EXPECT_TRUE(none.empty());
}

TEST_F(MapQueries, ShufflingGivesEveryOrder) {
    // All six orders of three points show up, in roughly equal numbers.
    zul::srand(2);
    std::vector<Points> orders;
    std::vector<int> counts;
    // Over 6000 shuffles of three points, each of the 6 orders should come up about 1000 times,
    // within 150.
    for (int i = 0; i < 6000; ++i) {
        Points list{{0, 0}, {1, 0}, {2, 0}};
        shuffle_points(list);
        const auto found = std::find(orders.begin(), orders.end(), list);
        if (found == orders.end()) {
            orders.push_back(list);
            counts.push_back(1);
        } else {
            ++counts[found - orders.begin()];
        }
    }
    ASSERT_EQ(orders.size(), 6u);
    for (int count : counts)
        EXPECT_NEAR(count, 1000, 150);
}

// ---- Areas and neighbours ----

TEST_F(MapQueries, AreaIteratorWalksTheDiscOnTheGrid) {
    // Radius 1 covers the full 3 x 3 block in row order, and once the iterator is exhausted next
    // keeps returning invalid_pos.
    AreaPositionIterator block(1, P(5, 5), false);
    Points walked;
    for (P p = block.next(); p != invalid_pos; p = block.next())
        walked.push_back(p);
    EXPECT_EQ(walked, (Points{{4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}));
    EXPECT_EQ(block.next(), invalid_pos);

    AreaPositionIterator corner(1, P(0, 0), false);
    walked.clear();
    for (P p = corner.next(); p != invalid_pos; p = corner.next())
        walked.push_back(p);
    EXPECT_EQ(walked, (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

    // A disc wholly off the grid yields invalid_pos at once, even with shuffling on.
    AreaPositionIterator off(3, P(-50, -50), true);
    EXPECT_EQ(off.next(), invalid_pos);
    EXPECT_EQ(off.next(), invalid_pos);
}

// Discs up to radius 16 are kept as offsets and shifted to their centre; larger ones are worked
// out afresh. Both walk exactly the circle's cells on the grid, in row order.
TEST_F(MapQueries, AreaIteratorOfALargerDiscMatchesTheCircle) {
    const auto on_grid = [](const P& centre, int radius) {
        Points area;
        zul::Circle(centre, radius, true).getArea(area);
        Points kept;
        for (const P& p : area)
            if (map_rect.contains(p))
                kept.push_back(p);
        return kept;
    };
    // Centres on and past the edges, and radii on both sides of 16, compare the iterator with the
    // circle's area clipped to map_rect.
    for (const P centre : {P(97, 50), P(0, 0), P(50, 99), P(-3, 40)})
        for (const int radius : {0, 2, 4, 5, 7, 9, 16, 17, 30}) {
            SCOPED_TRACE(centre.toString() + " radius " + std::to_string(radius));
            AreaPositionIterator ordered(radius, centre, false);
            Points walked;
            for (P p = ordered.next(); p != invalid_pos; p = ordered.next())
                walked.push_back(p);
            EXPECT_EQ(walked, on_grid(centre, radius));
        }
    const Points onGrid = on_grid(P(97, 50), 4);

    zul::srand(9);
    // The shuffled walk visits the same cells as the ordered one, but in another order for this
    // seed.
    AreaPositionIterator shuffled(4, P(97, 50), true);
    Points mixed;
    for (P p = shuffled.next(); p != invalid_pos; p = shuffled.next())
        mixed.push_back(p);
    EXPECT_NE(mixed, onGrid);
    EXPECT_EQ(sorted(mixed), onGrid);
}

TEST_F(MapQueries, NearbySitesAreListedOnceAndNeverTheOneHere) {
    City* city = castle(20, 20, kEnemy);
    Village* village = Village::createItemAt(24, 22, &player(kCurrent));
    Bridge* span = bridge(24, 23);
    Village* here = Village::createItemAt(23, 22, &player(kCurrent));

    // Around (23, 22) the castle touches three neighbours yet is listed once, and the village
    // built on (23, 22) itself is never listed. next gives the same list in order, then nullptr on
    // every call after the end.
    NearbyStaticObjects near(P(23, 22));
    EXPECT_EQ(near.getObjects(), (std::vector<StaticMapObj*>{city, village, span}));
    EXPECT_EQ(near.next(), city);
    EXPECT_EQ(near.next(), village);
    EXPECT_EQ(near.next(), span);
    EXPECT_EQ(near.next(), nullptr);
    EXPECT_EQ(near.next(), nullptr);

    // A second argument of 0 keeps the castle and the village, while 1 keeps only the bridge.
    NearbyStaticObjects proper(P(23, 22), 0);
    EXPECT_EQ(proper.getObjects(), (std::vector<StaticMapObj*>{city, village}));
    NearbyStaticObjects walkThrough(P(23, 22), 1);
    EXPECT_EQ(walkThrough.getObjects(), (std::vector<StaticMapObj*>{span}));

    NearbyStaticObjects onCastle(P(21, 21));  // every neighbour is the castle itself
    EXPECT_TRUE(onCastle.getObjects().empty());

    NearbyStaticObjects corner(P(0, 0));
    EXPECT_EQ(corner.next(), nullptr);
    (void)here;
}

// ---- Objects of a player ----

TEST_F(MapQueries, ArmiesAndCitiesOfAPlayerInPoolOrder) {
    Army* first = armyWithUnits(1, 1, kCurrent, 1);
    armyWithUnits(2, 1, kEnemy, 1);
    Army* gone = armyWithUnits(3, 1, kCurrent, 1);
    Army* last = armyWithUnits(4, 1, kCurrent, 1);
    del_army(gone->id, true);

    std::vector<Army*> armies{first};
    // The list is replaced, not appended to, so the seeded first army appears once; the deleted
    // army and the enemy's army are skipped.
    PlayerUtil::getPlayerArmies(armies, &player(kCurrent));
    EXPECT_EQ(armies, (std::vector<Army*>{first, last}));
    PlayerUtil::getPlayerArmies(armies, nullptr);
    EXPECT_TRUE(armies.empty());

    City* a = castle(10, 10, kCurrent);
    castle(20, 10, kEnemy);
    City* b = castle(30, 10, kCurrent);
    // Cities come back in creation order, skipping the enemy's; no player, or a player without
    // castles, gives an empty list.
    EXPECT_EQ(PlayerUtil::getPlayerCities(&player(kCurrent)), (std::vector<City*>{a, b}));
    EXPECT_TRUE(PlayerUtil::getPlayerCities(nullptr).empty());
    EXPECT_TRUE(PlayerUtil::getPlayerCities(&player(3)).empty());
}

// ---- Target predicates ----

TEST_F(MapQueries, CellPredicates) {
    cell(5, 5).overlay_code = 60;
    Village::createItemAt(6, 6, &player(kCurrent));
    // A free land cell must be on the grid and hold neither a road nor a site.
    EXPECT_TRUE(is_free_land_cell(P(4, 4)));
    EXPECT_FALSE(is_free_land_cell(P(5, 5)));   // road
    EXPECT_FALSE(is_free_land_cell(P(6, 6)));   // site
    EXPECT_FALSE(is_free_land_cell(P(100, 4)));
    EXPECT_TRUE(is_cell_on_map(P(99, 0)));
    EXPECT_FALSE(is_cell_on_map(P(0, -1)));
    EXPECT_FALSE(is_cell_on_map(invalid_pos));
}

TEST_F(MapQueries, ArmyPredicates) {
    Army* own = armyWithUnits(1, 1, kCurrent, 1);
    Army* allied = armyWithUnits(2, 1, kAlly, 1);
    Army* enemy = armyWithUnits(3, 1, kEnemy, 1);
    cell(3, 1).visibility = 1;
    Army* hidden = armyWithUnits(4, 1, kEnemy, 1);  // its cell is not seen (visibility 0)

    struct Row {
        const char* name;
        const Army* army;
        bool own, visibleForeign, kind, ownTransport;
    };
    own->kind = Army::kLongship;
    own->transport = std::make_shared<TransportArmy>();
    enemy->kind = Army::kCart;
    enemy->transport = std::make_shared<TransportArmy>();
    // Only the current player's army is own, so the allied one is not. The enemy counts as visible
    // only because its cell was made visible, and the kind and transport set above decide the last
    // two columns.
    const std::vector<Row> rows = {
        {"own longship", own, true, false, true, true},
        {"allied", allied, false, false, false, false},
        {"enemy cart, seen", enemy, false, true, true, false},
        {"enemy, unseen", hidden, false, false, false, false},
        {"none", nullptr, false, false, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(is_own_army(r.army), r.own) << r.name;
        EXPECT_EQ(is_visible_foreign_army(r.army), r.visibleForeign) << r.name;
        EXPECT_EQ(has_army_kind(r.army), r.kind) << r.name;
        EXPECT_EQ(is_own_transport_army(r.army), r.ownTransport) << r.name;
    }

    current_player = nullptr;  // nothing is own without a current player
    EXPECT_FALSE(is_own_army(own));
    EXPECT_FALSE(is_own_transport_army(own));
}

TEST_F(MapQueries, SitePredicates) {
    ASSERT_TRUE(player(3).isDark());
    City* enemyCastle = castle(10, 10, 3);        // the dark side holds a men's castle: enslaved
    City* ownCastle = castle(20, 10, kCurrent);
    City* alliedCastle = castle(30, 10, kAlly);
    Hut* enemyHut = Hut::createItemAt(40, 10, &player(kEnemy));
    Bridge* ownBridge = bridge(50, 10);
    Portal* enemyPortal = Portal::createItemAt(60, 10, &player(kEnemy));
    Abatis* abatis = Abatis::createItemAt(70, 10, &player(kCurrent));
    cell(10, 10).visibility = 1;  // a site is seen by its top-left cell
    cell(40, 10).visibility = 1;

    alliedCastle->hitPoints = 5;  // short of its 20
    ownBridge->raze();
    enemyPortal->state = eUnderConstruction;
    abatis->state = eUnderConstruction;

    struct Row {
        const char* name;
        const StaticMapObj* site;
        bool passable, foreign, repairable, visibleForeign, enslavedForeign;
    };
    // The enemy castle and the seen hut block passage and are both visible and enslaved foreign
    // targets. Damaged, razed and unfinished sites are repairable whoever owns them, as the enemy
    // portal shows, but the unseen portal is no visible target.
    const std::vector<Row> rows = {
        {"enemy castle", enemyCastle, false, true, false, true, true},
        {"own castle, whole", ownCastle, true, false, false, false, false},
        {"allied castle, damaged", alliedCastle, true, false, true, false, false},
        {"enemy hut, seen (dwarves hold it enslaved)", enemyHut, false, true, false, true, true},
        {"own bridge, razed", ownBridge, true, false, true, false, false},
        {"enemy portal, being built", enemyPortal, true, true, true, false, false},
        {"own abatis, being built", abatis, true, false, true, false, false},
        {"none", nullptr, true, false, false, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(is_site_passable(r.site), r.passable) << r.name;
        EXPECT_EQ(is_foreign_site(r.site), r.foreign) << r.name;
        EXPECT_EQ(is_repairable_site(r.site), r.repairable) << r.name;
        EXPECT_EQ(is_visible_foreign_site(r.site), r.visibleForeign) << r.name;
        EXPECT_EQ(is_enslaved_foreign_site(r.site), r.enslavedForeign) << r.name;
    }

    // An abatis with an army on it is not vacant: no repair.
    armyWithUnits(70, 10, kCurrent, 1);
    EXPECT_FALSE(abatis->isVacant());
    // Repair also needs the site to be vacant.
    EXPECT_FALSE(is_repairable_site(abatis));
    // Enslaved but own is no target.
    ownCastle->race = 1;
    EXPECT_TRUE(ownCastle->isEnslaved());
    EXPECT_FALSE(is_enslaved_foreign_site(ownCastle));
}

}  // namespace
