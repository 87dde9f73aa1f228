// Units from the pool and templates, armies around a cell, common tests over units, draining.
#include <gtest/gtest.h>

#include "army/lists_fixture.h"
#include "army/unit_condition.h"
#include "sites/static_map_obj.h"

namespace qvtest {

namespace {

using PoolTest = ArmyListsTest;

// A site kind of its own pool for the area walk.
class Tent : public StaticMapObj, public HasStaticObjectList_MapObj<Tent> {
public:
    void removeFromList() override { delItem(id); }
    std::string getTypeName() const override { return "tent"; }
    bool isWalkThrough() const override { return false; }
};

// Shows the site on the cells (x, y) of the list.
void place(StaticMapObj* site, std::initializer_list<std::pair<int, int>> cells) {
    for (const auto& c : cells) {
        MapPos* cell = get_map_pos(c.first, c.second);
        cell->setStaticObject(site);
        cell->overlay_code = 90;
    }
}

TEST_F(PoolTest, DeletedUnitsFreeTheirIndicesForTheNextUnits) {
    std::vector<Unit*> m = units(4);
    Unit::delItem(m[2]->id);
    Unit::delItem(m[1]->id);
    EXPECT_EQ(Unit::newItem(nullptr)->id, m[1]->id);
    EXPECT_EQ(Unit::newItem(nullptr)->id, m[2]->id);
    EXPECT_EQ(Unit::newItem(nullptr)->id, 4);
}

TEST_F(PoolTest, UnitsFromATemplateBelongToTheOwner) {
    tables.unitTemplate(15).race = 3;
    Unit* made = new_unit_from_template(tables.unitTemplate(15), Player::list.at(kDark));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isInUse());
    EXPECT_EQ(made->owner, kDark);
    EXPECT_EQ(made->type, 15);
    EXPECT_EQ(made->getTemplate(), &tables.unitTemplate(15));
}

TEST_F(PoolTest, ArmiesAroundACellLeaveOutTheCentreAndTheCellsOffTheMap) {
    // Armies on the corner cell and on every cell of the 3 x 3 square around (1, 1).
    std::vector<Army*> around;
    for (int y = 0; y <= 2; ++y)
        for (int x = 0; x <= 2; ++x) {
            Army* a = Army::createItemAt(x, y, Player::list.at(kMen));
            if (!(x == 0 && y == 0))
                around.push_back(a);
        }
    // From the corner: the three neighbours inside the map, in column order.
    const std::vector<Army*> fromCorner = armies_around(0, 0);
    ASSERT_EQ(fromCorner.size(), 3u);
    EXPECT_EQ(fromCorner[0]->getPosition(), zul::Point(0, 1));
    EXPECT_EQ(fromCorner[1]->getPosition(), zul::Point(1, 0));
    EXPECT_EQ(fromCorner[2]->getPosition(), zul::Point(1, 1));

    // From (1, 1): all eight neighbours, never the army on the centre itself.
    const std::vector<Army*> fromCentre = armies_around(1, 1);
    EXPECT_EQ(fromCentre.size(), 8u);
    for (const Army* a : fromCentre)
        EXPECT_NE(a->getPosition(), zul::Point(1, 1));
    EXPECT_TRUE(armies_in_radius(10, 3, 2).empty());
}

TEST_F(PoolTest, SitesInAnAreaDropOnlyNeighbouringRepeats) {
    Tent* big = Tent::newItem(nullptr);
    Tent* small = Tent::newItem(nullptr);
    // The big tent covers two rows around the centre (5, 2); the small one stands between.
    place(big, {{5, 1}, {6, 1}, {5, 2}, {6, 2}});
    place(small, {{4, 2}});
    std::vector<StaticMapObj*> found;
    collect_static_objects_in_area(found, zul::Point(5, 2), 1, false, [](StaticMapObj*) { return true; });
    EXPECT_EQ(found, (std::vector<StaticMapObj*>{big, small, big}));

    found.clear();
    collect_static_objects_in_area(found, zul::Point(5, 2), 1, false,
                                   [small](StaticMapObj* site) { return site != small; });
    EXPECT_EQ(found, (std::vector<StaticMapObj*>{big}));

    found.clear();
    collect_static_objects_in_area(found, zul::Point(15, 3), 1, true, [](StaticMapObj*) { return true; });
    EXPECT_TRUE(found.empty());
    Tent::deinitList();
}

TEST_F(PoolTest, EffectTestsWithAndWithoutALevel) {
    std::vector<Unit*> m = units(2);
    m[1]->addEffect(0, 2);  // blessed at level 2
    EXPECT_TRUE(UnitHasEffect(0, -1)(m[1]));
    EXPECT_TRUE(UnitHasEffect(0, 2)(m[1]));
    EXPECT_FALSE(UnitHasEffect(0, 0)(m[1]));
    EXPECT_FALSE(UnitHasEffect(0, -1)(m[0]));

    Army* a = army(m);
    EXPECT_TRUE(any_unit_has_effect(*a, 0, -1));
    EXPECT_FALSE(any_unit_has_effect(m, 0, 1));
    EXPECT_TRUE(any_unit_has_either_effect(*a, 1, -1, 0, 2));
    EXPECT_FALSE(any_unit_has_either_effect(m, 1, -1, 0, 3));
}

TEST_F(PoolTest, FoodNeedsAndMoveCounts) {
    std::vector<Unit*> m = units(3);
    EXPECT_FALSE(any_unit_needs_food(m));
    m[2]->ration = 1;
    EXPECT_TRUE(any_unit_needs_food(*army(m)));

    m[0]->moves = 4;  // of 4: 100 percent
    m[1]->moves = 2;  // 50 percent
    m[2]->moves = 1;  // 25 percent
    EXPECT_EQ(count_units_with_moves(m, 2, 0), 2);
    EXPECT_EQ(count_units_with_moves(m, 50, 1), 2);
    EXPECT_EQ(count_units_with_moves(m, 26, 1), 2);
    EXPECT_EQ(count_units_with_moves(m, 1, 7), 0);  // an unknown mode counts 0 for every unit
    EXPECT_EQ(count_units_with_moves(m, 0, 7), 3);
    m[2]->maxMoves = 0;  // no maximum: counts as 0 percent instead of dividing by zero
    EXPECT_EQ(count_units_with_moves(m, 1, 1), 2);
}

TEST_F(PoolTest, DrainingManyUnits) {
    std::vector<Unit*> m = units(2);
    UnitDrain drain;
    drain.moveAmount = 3;
    drain.energyAmount = 25;
    drain_units(m, drain);
    for (const Unit* u : m) {
        EXPECT_EQ(u->moves, 1);
        EXPECT_EQ(u->energy, 0);
    }
}

}  // namespace

}  // namespace qvtest
