// The site base: the register's table of kinds, the pools' lookups and reuse, the states and
// hit points, ownership and capture, and the information rows every site shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "army/info_table.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_object_register.h"
#include "sites/village.h"
#include "world/map_world.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

class SiteBaseTest : public MapWorld {};

// Flattens each row into "label|value|colour", so a whole table can be checked with one EXPECT_EQ
// against a list of strings; a row labelled State, valued "in order", with colour 1 becomes
// "State|in order|1".
std::vector<std::string> row_texts(const InfoTable& table) {
    std::vector<std::string> rows;
    for (const InfoRow& row : table.getRows())
        rows.push_back(row.label + "|" + row.value + "|" + std::to_string(row.colour));
    return rows;
}

}  // namespace

// The register's entries must come in exactly the order of the expected list. Each entry's
// allocate(2) must add free objects whose dynamic type matches that position. Afterwards
// init_all_obj_lists must leave no objects, no castles and no cell lookups behind.
TEST_F(SiteBaseTest, RegisterHoldsTheThirtyKindsInOrderAndInitEmptiesEveryPool) {
    const std::vector<std::type_index> expected = {
        typeid(Tower),     typeid(Gnest),        typeid(Portal),     typeid(Temple),
        typeid(Village),   typeid(City),         typeid(Site),       typeid(Lair),
        typeid(Hut),       typeid(MageTower),    typeid(Trap),       typeid(GraveYard),
        typeid(Dump),      typeid(BattleField),  typeid(SpiderWeb),  typeid(Ambush),
        typeid(StoneHenge), typeid(Abatis),      typeid(Mine),       typeid(Mill),
        typeid(Hideout),   typeid(HalflingHome), typeid(MilitaryCamp), typeid(Plant),
        typeid(BanditLair), typeid(Stables),     typeid(TrainingGround), typeid(Bridge),
        typeid(DwarvenMortar), typeid(SeaPort)};
    const auto& entries = StaticMapObjectRegister::instance().getEntries();
    ASSERT_EQ(entries.size(), expected.size());
    // The global array holds the static map objects of every kind, so after each allocate call its
    // last element is one of the two objects that call just added.
    auto& all = zul::HasGlobalArray<StaticMapObj>::array;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        entries[i].allocate(2);  // two free objects of the entry's kind join the global array
        ASSERT_FALSE(all.empty());
        const StaticMapObj& newest = *all.back();
        EXPECT_EQ(std::type_index(typeid(newest)), expected[i]);
        EXPECT_FALSE(all.back()->isInUse());
    }
    // With 30 entries the array must hold 60 objects, which shows that every allocate call added
    // exactly two.
    EXPECT_EQ(all.size(), 2 * expected.size());

    // A castle placed before the init shows that init also clears the lookup from map cells, not
    // only the pools.
    City::createItemAt(10, 20, &player(kCurrent));
    // Logging is off only for the init call and is switched back on at once, so the rest of the
    // test and later tests keep their log.
    zul::get_log().enabled = false;
    init_all_obj_lists();
    zul::get_log().enabled = true;
    EXPECT_TRUE(all.empty());
    EXPECT_TRUE(City::list.empty());
    EXPECT_EQ(get_static_obj_at(10, 20), nullptr);
}

// A castle made at (10, 20) covers the three by three block up to (12, 22). getItemAt finds it
// from the corners of that block but not from the cells just right of, left of or below it. A mine
// is found only from its own cell.
TEST_F(SiteBaseTest, CastleIsFoundFromItsNineCellsOtherSitesFromTheirOwn) {
    City::createItemAt(10, 20, nullptr);
    Mine::createItemAt(30, 20, nullptr);
    struct Case {
        const char* name;
        int x, y;
        bool castle;
    };
    const Case cases[] = {{"top-left", 10, 20, true},     {"bottom-right", 12, 22, true},
                          {"right of it", 13, 20, false}, {"left of it", 9, 20, false},
                          {"below it", 10, 23, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(City::getItemAt(c.x, c.y) != nullptr, c.castle);
    }
    EXPECT_NE(Mine::getItemAt(30, 20), nullptr);
    EXPECT_EQ(Mine::getItemAt(31, 20), nullptr);
    EXPECT_EQ(Mine::getItemAt(30, 21), nullptr);
}

// Deleting slot 3 frees the mine with id 3. The next creation hands back that same object with its
// id kept and its name cleared, so the list stays at five. Only the creation after it appends id
// 5.
TEST_F(SiteBaseTest, DeletedEntryIsReusedWithItsIdAndTheNextCreationAppends) {
    std::vector<Mine*> mines;
    for (int i = 0; i < 5; ++i)
        mines.push_back(Mine::createItemAt(10 + i, 10, nullptr));
    Mine* third = mines[3];
    third->name = "old";
    Mine::delItem(3);
    EXPECT_EQ(Mine::getItemAt(13, 10), nullptr);
    EXPECT_EQ(get_static_obj_at(13, 10), nullptr);

    Mine* again = Mine::createItemAt(40, 40, &player(kCurrent));
    EXPECT_EQ(again, third);
    EXPECT_EQ(again->id, 3);
    EXPECT_TRUE(again->name.empty());  // reset on reuse
    EXPECT_EQ(Mine::list.size(), 5u);
    Mine* next = Mine::createItemAt(41, 40, nullptr);
    EXPECT_EQ(next->id, 5);
    // A site created with a null player gets owner -1.
    EXPECT_EQ(next->owner, -1);
    EXPECT_EQ(Mine::list.size(), 6u);
}

// The mine stays in its pool throughout. Only the cell's overlay code decides whether the cell
// lookup finds it: a nonzero code does, zero hides it, and a cell off the map gives null.
TEST_F(SiteBaseTest, LookupOnACellWithoutObjectCodeFindsNothing) {
    Mine* mine = Mine::createItemAt(5, 5, nullptr);
    cell(5, 5).overlay_code = 140;
    EXPECT_EQ(get_static_obj_at(5, 5), mine);
    cell(5, 5).overlay_code = 0;
    EXPECT_EQ(get_static_obj_at(5, 5), nullptr);
    EXPECT_EQ(get_static_obj_at(-1, 5), nullptr);
}

// Sites that abilities and spells make mark their own cells, so that the cell gives them (a
// tower keeps the side's picture a map gave it).
TEST_F(SiteBaseTest, KindsMadeDuringPlayMarkTheirCells) {
    // shownBefore is the overlay code put on the cell before the site is made, and code is what
    // the cell must show afterwards. A tower keeps 122 but has 119 replaced by 110, just as a
    // blank cell gets 110.
    const struct {
        const char* name;
        std::function<StaticMapObj*(int x)> make;
        int shownBefore;
        int code;
    } rows[] = {
        {"temple", [](int x) { return Temple::createItemAt(x, 5, nullptr); }, 0, 78},
        {"watch tower", [](int x) { return Tower::createItemAt(x, 5, nullptr); }, 0, 110},
        {"dwarven watch tower", [](int x) { return Tower::createItemAt(x, 5, nullptr); }, 122, 122},
        {"tower on another code", [](int x) { return Tower::createItemAt(x, 5, nullptr); }, 119, 110},
        {"battlefield", [](int x) { return BattleField::createItemAt(x, 5, nullptr); }, 0, 124},
        {"dump", [](int x) { return Dump::createItemAt(x, 5, nullptr); }, 0, 126},
        {"trap", [](int x) { return Trap::createItemAt(x, 5, nullptr); }, 0, 125},
        {"spider web", [](int x) { return SpiderWeb::createItemAt(x, 5, nullptr); }, 0, 128},
        {"graveyard", [](int x) { return GraveYard::createItemAt(x, 5, nullptr); }, 0, 123},
        {"portal", [](int x) { return Portal::createItemAt(x, 5, nullptr); }, 0, 23},
    };
    // x is raised before each row, so the rows sit on cells 11 to 20 of row 5 and never share a
    // cell.
    int x = 10;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        cell(++x, 5).overlay_code = row.shownBefore;
        StaticMapObj* site = row.make(x);
        EXPECT_EQ(cell(x, 5).overlay_code, row.code);
        EXPECT_EQ(get_static_obj_at(x, 5), site);
    }
    // The table makes exactly one trap, so entry 0 of the trap list is that trap.
    const Trap* trap = Trap::list.at(0);
    EXPECT_EQ(trap->stealth, 3);
    EXPECT_FALSE(trap->isCapturable());
}

// stateName maps 0 to 4 to words and anything else, -1 included, to "unknown". A new camp is in
// order with 20 hit points. rebuild does nothing from abandoned but restores in order and 20 hit
// points from razed, under construction and under destruction. setInOrder changes only the state.
TEST_F(SiteBaseTest, StateWordsAndTransitions) {
    const std::pair<int, const char*> words[] = {{0, "razed"},
                                                 {1, "abandoned"},
                                                 {2, "in order"},
                                                 {3, "under construction"},
                                                 {4, "under destruction"},
                                                 {5, "unknown"},
                                                 {-1, "unknown"}};
    for (const auto& w : words)
        EXPECT_EQ(stateName(w.first), w.second) << w.first;

    MilitaryCamp* camp = MilitaryCamp::createItemAt(3, 3, nullptr);
    EXPECT_EQ(camp->state, eInOrder);
    EXPECT_EQ(camp->hitPoints, 20);

    camp->abandon();
    camp->hitPoints = 7;
    camp->rebuild();  // not from abandoned
    EXPECT_EQ(camp->state, eAbandoned);
    EXPECT_EQ(camp->hitPoints, 7);

    camp->raze();
    camp->setInOrder();  // in order, hit points left at 0
    EXPECT_EQ(camp->state, eInOrder);
    EXPECT_EQ(camp->hitPoints, 0);

    for (int from : {eRazed, eUnderConstruction, eUnderDestruction}) {
        camp->state = from;
        // Starting from 1 hit point shows that rebuild sets the maximum rather than adding to what
        // is left.
        camp->hitPoints = 1;
        camp->rebuild();
        EXPECT_EQ(camp->state, eInOrder) << from;
        EXPECT_EQ(camp->hitPoints, 20) << from;
    }
}

// Traced from a full 20: demolish(3) at 2 per level gives 20 - 6 = 14. damage(20) stops at 0, not
// -6. repair(5) at 1 per level gives 5. repair(100) is capped at 20. demolish(11) would take off
// 22 and also stops at 0.
TEST_F(SiteBaseTest, HitPointsStayBetweenZeroAndTheMaximum) {
    MilitaryCamp* camp = MilitaryCamp::createItemAt(3, 3, nullptr);
    camp->demolish(3);  // 2 per level
    EXPECT_EQ(camp->hitPoints, 14);
    camp->damage(20);
    EXPECT_EQ(camp->hitPoints, 0);
    camp->repair(5);  // 1 per level
    EXPECT_EQ(camp->hitPoints, 5);
    camp->repair(100);
    EXPECT_EQ(camp->hitPoints, 20);
    camp->demolish(11);
    EXPECT_EQ(camp->hitPoints, 0);
}

// A castle made at (10, 20) is centred on (11, 21), the middle of its block. A mine's centre and
// only entry cell is its own cell. Entering fails while a site is under construction, and always
// fails for a trap.
TEST_F(SiteBaseTest, CentreEntryCellsAndEntering) {
    City* city = City::createItemAt(10, 20, nullptr);
    Mine* mine = Mine::createItemAt(30, 20, nullptr);
    EXPECT_EQ(city->getCenter(), zul::Point(11, 21));
    EXPECT_EQ(mine->getCenter(), zul::Point(30, 20));
    EXPECT_EQ(mine->getEntryCells(), std::vector<zul::Point>{zul::Point(30, 20)});

    EXPECT_TRUE(mine->canBeEntered());
    mine->state = eUnderConstruction;
    EXPECT_FALSE(mine->canBeEntered());
    EXPECT_FALSE(Trap::createItemAt(31, 20, nullptr)->canBeEntered());  // walked through
}

// setOwner(nullptr) leaves the owner as it was. A successful capture sets the new owner and the
// changedThisTurn flag. evolve clears the flag and counts one turn. Once capturable is false, a
// capture attempt changes neither the owner nor the flag.
TEST_F(SiteBaseTest, OwnershipCaptureAndEvolution) {
    Mine* mine = Mine::createItemAt(30, 20, &player(kEnemy));
    mine->setOwner(nullptr);  // nothing, not "no owner"
    EXPECT_EQ(mine->owner, kEnemy);

    mine->tryCapture(&player(kCurrent));
    EXPECT_EQ(mine->owner, kCurrent);
    EXPECT_TRUE(mine->changedThisTurn);
    mine->evolve();
    EXPECT_FALSE(mine->changedThisTurn);
    EXPECT_EQ(mine->turnCount, 1);

    mine->capturable = false;
    mine->tryCapture(&player(kEnemy));
    EXPECT_EQ(mine->owner, kCurrent);
    EXPECT_FALSE(mine->changedThisTurn);
}

// The abatis starts at stealth 2. After one allied unit sees it, discoveredBy[kAlly] is set and
// the reported stealth depends on who is current: 0 for kCurrent and kAlly, 2 again for kEnemy.
// isAlliedWith is true for a friendly unit list, false for an empty list and false for the enemy's
// abatis. A mine without an owner is not marked as discovered.
TEST_F(SiteBaseTest, DiscoveryAndAlliance) {
    Abatis* abatis = Abatis::createItemAt(6, 6, &player(kEnemy));  // invisibility 2
    EXPECT_EQ(abatis->getStealth(), 2);
    std::vector<Unit*> units = {Unit::newItem(&player(kAlly))};
    abatis->revealTo(units);
    EXPECT_TRUE(abatis->discoveredBy[kAlly]);
    EXPECT_EQ(abatis->getStealth(), 0);  // current player 1, mutually allied with 4
    makeCurrent(kAlly);
    EXPECT_EQ(abatis->getStealth(), 0);
    makeCurrent(kEnemy);
    EXPECT_EQ(abatis->getStealth(), 2);

    Mine* mine = Mine::createItemAt(7, 7, &player(kCurrent));
    EXPECT_TRUE(mine->isAlliedWith(units));
    EXPECT_FALSE(mine->isAlliedWith(std::vector<Unit*>()));
    EXPECT_FALSE(mine->isAlliedWith(abatis));
    Mine* plain = Mine::createItemAt(8, 7, nullptr);
    plain->revealTo(units);  // not discoverable
    EXPECT_FALSE(plain->discoveredBy[kAlly]);
}

// armyId points at a pool slot that holds null. hasArmy must be false, and releasing or destroying
// must not touch the slot or the id.
TEST_F(SiteBaseTest, ArmyOfAPoolSlotWithoutObjectIsNoArmy) {
    Mine* mine = Mine::createItemAt(7, 7, nullptr);
    Army::list.push_back(nullptr);
    mine->armyId = static_cast<int>(Army::list.size()) - 1;
    EXPECT_FALSE(mine->hasArmy());
    mine->releaseArmy();
    mine->destroyArmy();
    EXPECT_EQ(mine->armyId, static_cast<int>(Army::list.size()) - 1);
    // The null slot is removed and the id reset, so no later test or teardown meets the null army.
    Army::list.pop_back();
    mine->armyId = -1;
}

// setPerTurnsSequence keeps a copy. After one next() on the stored sequence it reads 3 while the
// caller's object still reads 0. A slot never set gives null.
TEST_F(SiteBaseTest, SequencesAreStoredByValue) {
    Mine* mine = Mine::createItemAt(7, 7, nullptr);
    EXPECT_EQ(mine->getPerTurnsSequence(1), nullptr);
    qvx::PerTurnsSequence sequence(3, false);
    mine->setPerTurnsSequence(1, sequence);
    ASSERT_NE(mine->getPerTurnsSequence(1), nullptr);
    mine->getPerTurnsSequence(1)->next();
    EXPECT_EQ(sequence.getCounter(), 0);  // the stored copy moved on, not the original
    EXPECT_EQ(mine->getPerTurnsSequence(1)->getCounter(), 3);
}

// The abatis table starts with the name row (empty label, colour 4), then the invisibility, state,
// hit point and repair and raze rows. The range row is left out when there is no detection. The
// camp, with both range and detect set, shows only its name row and "Range/Detect|4/2".
TEST_F(SiteBaseTest, InformationRows) {
    Abatis* abatis = Abatis::createItemAt(6, 6, &player(kEnemy));
    abatis->name = "";
    abatis->range = 3;  // no detection: no range row
    abatis->hitPoints = 15;
    InfoTable table;
    abatis->getInfo(table);
    EXPECT_EQ(row_texts(table),
              (std::vector<std::string>{"abatis||4", "Invisibility|2|0", "State|in order|1",
                                        "HP (Hit points)|15 of 30|2", "Repaired|1 HP(s) per Builder lvl.|0",
                                        "Razed|3 HP(s) per Demolisher lvl.|0"}));

    MilitaryCamp* camp = MilitaryCamp::createItemAt(3, 3, &player(kCurrent));
    camp->name = "Greywatch";
    camp->range = 4;
    camp->detect = 2;
    InfoTable campRows;
    camp->getInfo(campRows);
    EXPECT_EQ(row_texts(campRows), (std::vector<std::string>{"Greywatch||4", "Range/Detect|4/2|0"}));

    abatis->hitPoints = 30;
    InfoTable full;
    abatis->getInfo(full);
    // Row 3 is the hit point row: colour 2 at 15 of 30 becomes colour 1 at full hit points.
    EXPECT_EQ(full.getRows()[3].colour, 1);

    struct Case {
        const char* name;
        int owner;
        const char* row;
    };
    // Owner 0 and owner -1 both read "Neutral", and any other player reads as "Player" and its
    // number.
    const Case owners[] = {{"a player", kEnemy, "Player 2"},
                           {"the neutral player", 0, "Neutral"},
                           {"no player", -1, "Neutral"}};
    for (const Case& c : owners) {
        SCOPED_TRACE(c.name);
        camp->owner = c.owner;
        InfoTable rows;
        camp->getOwnerText(rows);
        EXPECT_EQ(row_texts(rows), (std::vector<std::string>{"Greywatch||4", std::string(c.row) + "||0"}));
    }
}

}  // namespace qvtest
