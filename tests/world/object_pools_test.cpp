// Start-up and tear-down of all pools, and the deletion of units and armies with their links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/spell_caster.h"
#include "app/common/selection.h"
#include "army/army.h"
#include "army/unit.h"
#include "sites/static_map_obj.h"
#include "support/fake_services.h"
#include "support/game_state_fixture.h"
#include "support/rule_tables_fixture.h"
#include "world/exceptions.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

// The index of the first line at or after `from` that holds `piece`, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& piece, int from) {
    // Scans from `from` to the end; a `from` at or past the size returns -1 at once, so a piece
    // looked for after the last line counts as missing.
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].find(piece) != std::string::npos)
            return i;
    return -1;
}

// Every piece is found on a line after the line of the piece before it.
void expect_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& pieces) {
    int at = 0;
    for (const std::string& piece : pieces) {
        const int found = find_line(lines, piece, at);
        // ASSERT only returns from this helper; the failure is still recorded against the calling
        // test.
        ASSERT_GE(found, 0) << "\"" << piece << "\" missing after line " << at;
        at = found + 1;
    }
}

// A site kind of one cell with a pool of its own, to keep an army as a garrison.
class Keep : public StaticMapObj, public HasStaticObjectList_MapObj<Keep> {
public:
    // Removal goes through the Keep pool by this object's id; TearDown empties that pool with
    // Keep::deinitList.
    void removeFromList() override { delItem(id); }
    std::string getTypeName() const override { return "keep"; }
    bool isWalkThrough() const override { return false; }
};

}  // namespace

// Each test starts from init_all_obj_lists over a reset game state, with the fake picture and
// display services installed for the fixture's lifetime.
class ObjectPoolsTest : public qvtest::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // Template 56 must be filled in before init_all_obj_lists, which builds unit 0 from it;
        // the first test expects exactly these values on that unit.
        tables.unitTemplate(56).race = 0;
        tables.unitTemplate(56).offw = 15;
        tables.unitTemplate(56).upkeep = 3;
        tables.unitTemplate(56).typeName = "Fortification";
        // Logging is off only around the set-up init, so the tests' own captures see none of its
        // lines.
        zul::get_log().enabled = false;
        init_all_obj_lists();
        zul::get_log().enabled = true;
    }
    void TearDown() override {
        Keep::deinitList();  // the test's own site kind
        GameStateTest::TearDown();
    }

    // Creates an army at (x, y) for player 1 and fills it with `units` new units of player 1;
    // addUnits must succeed, so `units` has to fit in the army.
    static Army* armyWith(int x, int y, int units) {
        Army* army = Army::createItemAt(x, y, Player::list[1]);
        std::vector<Unit*> list;
        for (int i = 0; i < units; ++i)
            list.push_back(Unit::newItem(Player::list[1]));
        EXPECT_TRUE(army->addUnits(list));
        return army;
    }

    // The fakes come before the scoped services that install them; members are destroyed in
    // reverse order, so the services are removed while the fakes still exist.
    FakePictures pictures;
    FakeDisplay display;
    qvx::ScopedPictureService picture_scope{pictures};
    qvx::ScopedDisplayService display_scope{display};
    RuleTables tables;
};

// Everything made before the call, an army, a unit, a spell caster and a mount relation between
// units 0 and 1, must be gone afterwards, with unit 0 rebuilt for player 0.
TEST_F(ObjectPoolsTest, InitLogsItsStepsInOrderAndLeavesUnitZeroAlone) {
    Army::createItemAt(1, 0, nullptr);
    Unit::newItem(nullptr);
    qvx::SpellCaster::newItem(nullptr);
    qvx::MountRelation::create(Unit::list[0], Unit::list[1]);

    LogCapture log;
    init_all_obj_lists();
    // Only the order of these pieces is checked; other lines may come between them.
    expect_in_order(log.lines(), {
                                     "[init_all_obj_lists] init_all_obj_lists()...",
                                     "Player::initList()",
                                     "Player::initList()  END",
                                     "StaticMapObjectRegister::initAllObjects()",
                                     "StaticMapObjectRegister::clearVisualEvents()",
                                     "[init_castle_def] init_castle_def - done",
                                     "[init_all_obj_lists] init_all_obj_lists()... done",
                                 });

    // Five players and a single unit, whose weapon, upkeep and name come from the template 56
    // fields set in SetUp (offw 15, upkeep 3, "Fortification").
    ASSERT_EQ(Player::list.size(), 5u);
    ASSERT_EQ(Unit::list.size(), 1u);
    const Unit& castle = *Unit::list[0];
    EXPECT_TRUE(castle.isInUse());
    EXPECT_EQ(castle.id, 0);
    EXPECT_EQ(castle.owner, Player::list[0]->getId());
    EXPECT_EQ(castle.type, 56);
    EXPECT_EQ(castle.weapon, 15);
    EXPECT_EQ(castle.upkeep, 3);
    EXPECT_EQ(castle.getDisplayName(), "Fortification");
    EXPECT_EQ(castle.getTemplate(), unit_template_record(56));
    EXPECT_TRUE(Army::list.empty());
    EXPECT_TRUE(qvx::SpellCaster::list.empty());
    EXPECT_TRUE(qvx::MountRelation::list.empty());
}

TEST_F(ObjectPoolsTest, DeinitLogsItsStepsInOrderAndEmptiesEveryPool) {
    // Beside unit 0, the army's two units take ids 1 and 2, which the mount relation then joins.
    armyWith(2, 0, 2);
    qvx::SpellCaster::newItem(nullptr);
    qvx::MountRelation::create(Unit::list[1], Unit::list[2]);

    LogCapture log;
    deinit_all_obj_lists();
    expect_in_order(log.lines(), {
                                     "[deinit_all_obj_lists] deinit_all_obj_lists()...",
                                     "StaticMapObjectRegister::deinitAllObjects()",
                                     "[deinit_all_obj_lists] Army::deinitList()",
                                     "[deinit_all_obj_lists] Unit::deinitList()",
                                     "[deinit_all_obj_lists] SpellCaster::deinitList()",
                                     "[deinit_all_obj_lists] MountRelation::deinitList()",
                                     "[deinit_all_obj_lists] Player::deinitList()",
                                     "Player::deinitList()  END",
                                     "[deinit_all_obj_lists] deinit_all_obj_lists()... done",
                                 });
    EXPECT_TRUE(Army::list.empty());
    EXPECT_TRUE(Unit::list.empty());
    EXPECT_TRUE(qvx::SpellCaster::list.empty());
    EXPECT_TRUE(qvx::MountRelation::list.empty());
    EXPECT_TRUE(Player::list.empty());
    EXPECT_EQ(get_map_pos(2, 0)->first_army, nullptr) << "the cell does not keep a deleted army";
}

TEST_F(ObjectPoolsTest, ADeletedUnitsSlotIsTakenByTheNextUnit) {
    // Unit 0 is the fortification's; three more units get 1, 2 and 3.
    Unit::deinitList();
    for (int i = 0; i < 3; ++i)
        Unit::newItem(nullptr);
    Unit::delItem(1);
    EXPECT_EQ(Unit::newItem(Player::list[2])->id, 1);
    EXPECT_EQ(Unit::list.size(), 3u);
    EXPECT_EQ(Unit::list[1]->owner, 2);
    EXPECT_EQ(Unit::newItem(nullptr)->id, 3);
}

TEST_F(ObjectPoolsTest, DeletingAUnitTwiceThrows) {
    Army* army = armyWith(3, 0, 2);
    // The army's first slot; deleting it must leave the army alive with its other unit.
    const int unit = army->unitSlots[0];

    real_del_unit(unit);
    EXPECT_FALSE(Unit::list[unit]->isInUse());
    EXPECT_EQ(army->getUnitCount(), 1);
    EXPECT_TRUE(army->isInUse());

    LogCapture log;
    // The second delete must throw with this exact text after logging the call with the unit's id;
    // ids -1 and the list size throw the same error type, and none of these throws changes the
    // army.
    try {
        real_del_unit(unit);
        FAIL() << "the second delete must throw";
    } catch (const qvx::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "InvalidOperationError: real_del_unit() - unit already deleted!");
    }
    EXPECT_TRUE(log.contains("[real_del_unit] real_del_unit() - " + std::to_string(unit)));
    EXPECT_THROW(real_del_unit(-1), qvx::InvalidOperationError);
    EXPECT_THROW(real_del_unit(static_cast<int>(Unit::list.size())), qvx::InvalidOperationError);
    EXPECT_EQ(army->getUnitCount(), 1) << "the army keeps its other unit";
}

// A unit in no army is not deleted: the call logs an error naming its id and returns, leaving the
// unit in use.
TEST_F(ObjectPoolsTest, AUnitWithoutArmyIsLoggedAndStays) {
    Unit* unit = Unit::newItem(nullptr);
    LogCapture log;
    real_del_unit(unit->id);
    EXPECT_TRUE(log.contains("[Error] [real_del_unit] [ERROR] Failed to find unit army... (" +
                             std::to_string(unit->id) + ")"));
    EXPECT_TRUE(unit->isInUse());
}

// Deleting an army's only unit goes on to del_army, which must clear the selection
// (selected_stack_entry back to -1), the armyId of the keep the army garrisons, and the army
// picture of its cell.
TEST_F(ObjectPoolsTest, TheLastUnitTakesItsSelectedArmyAndItsGarrisonLinkAlong) {
    Army* army = armyWith(4, 0, 1);
    Unit* unit = army->getUnit(0);
    unit->birthplace = zul::Point(5, 0);
    Keep* keep = Keep::createItemAt(5, 0, Player::list[1]);
    get_map_pos(5, 0)->overlay_code = 101;  // the cell shows the site
    keep->setArmy(army);
    get_map_pos(4, 0)->army_picture = "knight";
    selected_army = army;
    selected_stack_entry = 3;

    LogCapture log;
    real_del_unit(unit->id);
    EXPECT_TRUE(log.contains("real_del_unit() - calling del_army()" + std::to_string(unit->id)));
    EXPECT_FALSE(unit->isInUse());
    EXPECT_FALSE(army->isInUse());
    EXPECT_EQ(selected_army, nullptr);
    EXPECT_EQ(selected_stack_entry, -1);
    EXPECT_EQ(keep->armyId, -1);
    EXPECT_EQ(get_map_pos(4, 0)->army_picture, "") << "the army's picture leaves its cell";
}

// Units are written straight into slots 0, 5 and 19, not added through addUnits; del_army frees
// each unit named in a slot but leaves the slot values as they were, while ids[3], in no slot, and
// unit 0 stay in use.
TEST_F(ObjectPoolsTest, DelArmyFreesTheUnitsOfItsSlotsAndKeepsTheSlots) {
    Army* army = Army::createItemAt(6, 0, nullptr);
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(Unit::newItem(nullptr)->id);
    army->unitSlots[0] = ids[0];
    army->unitSlots[5] = ids[1];
    army->unitSlots[19] = ids[2];

    del_army(army->id, false);
    EXPECT_FALSE(army->isInUse());
    EXPECT_FALSE(Unit::list[ids[0]]->isInUse());
    EXPECT_FALSE(Unit::list[ids[1]]->isInUse());
    EXPECT_FALSE(Unit::list[ids[2]]->isInUse());
    EXPECT_TRUE(Unit::list[ids[3]]->isInUse()) << "a unit outside the army is kept";
    EXPECT_TRUE(Unit::list[0]->isInUse()) << "unit 0 too";
    EXPECT_EQ(army->unitSlots[0], ids[0]);
    EXPECT_EQ(army->unitSlots[5], ids[1]);
    EXPECT_EQ(army->unitSlots[19], ids[2]);
}

// The four armies take ids 0 to 3, so 5 and -1 are out of range; the log prints the bool as 1 or
// 0, and every army stays in use.
TEST_F(ObjectPoolsTest, RelocArmyOutsideThePoolIsLoggedAndChangesNothing) {
    for (int i = 0; i < 4; ++i)
        Army::createItemAt(i, 1, nullptr);
    LogCapture log;
    reloc_army(5, true);
    reloc_army(-1, false);
    EXPECT_TRUE(log.contains("[Info] [reloc_army] reloc_army(5, 1) -> army index out of range!"));
    EXPECT_TRUE(log.contains("reloc_army(-1, 0) -> army index out of range!"));
    for (const Army* army : Army::list)
        EXPECT_TRUE(army->isInUse());
    for (int i = 0; i < 4; ++i)
        get_map_pos(i, 1)->removeArmy(Army::list[i]);
}

// The cargo army is taken off both cells so only the ship stands at (7, 0), and is listed in the
// ship's cargo with the ship as carrier. Relocating it must drop it from that list and clear its
// path, while the ship stays first on the cell with its picture.
TEST_F(ObjectPoolsTest, RelocArmyTakesTheArmyOffItsCellSiteAndTransport) {
    Army* ship = Army::createItemAt(7, 0, nullptr);
    ship->transport = std::make_shared<TransportArmy>();
    Army* cargo = Army::createItemAt(8, 0, nullptr);
    ship->transport->cargo = {cargo->id};
    get_map_pos(7, 0)->removeArmy(cargo);
    get_map_pos(8, 0)->removeArmy(cargo);
    cargo->aboard = true;
    cargo->carrier = ship->id;
    cargo->setPosition(zul::Point(7, 0));
    cargo->path = {zul::Point(7, 1)};
    get_map_pos(7, 0)->army_picture = "ship";

    reloc_army(cargo->id, true);
    EXPECT_FALSE(cargo->isInUse());
    EXPECT_TRUE(cargo->path.empty());
    EXPECT_TRUE(ship->transport->cargo.empty());
    EXPECT_EQ(get_map_pos(7, 0)->army_picture, "ship") << "an army aboard leaves the picture alone";
    EXPECT_EQ(get_map_pos(7, 0)->first_army, ship);

    // A garrison: relocating the guard must clear the keep's armyId, as deleting the last unit
    // does above.
    Army* guard = Army::createItemAt(9, 0, nullptr);
    Keep* keep = Keep::createItemAt(9, 0, nullptr);
    keep->setArmy(guard);
    reloc_army(guard->id, false);
    EXPECT_EQ(keep->armyId, -1);
    EXPECT_FALSE(guard->isInUse());
    // The ship is relocated as well, so each army this test made has been relocated by the end.
    reloc_army(ship->id, false);
}

}  // namespace qvtest
