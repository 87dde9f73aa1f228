// Unit lists of an army, partitions, list tests, sums and counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "army/lists_fixture.h"
#include "rules/alignment.h"

namespace qvtest {

namespace {

using ListsTest = ArmyListsTest;

// The army holds four units with 0 and 2 selected, then unit 2 is freed while its slot still names
// it. Every list, count and membership test after that skips unit 2. Only unit 0 is left selected,
// and units 1 and 3 are left unselected.
TEST_F(ListsTest, ListsSkipUnitsNoLongerInUseAndFollowTheSelection) {
    const std::vector<Unit*> members = units(4);
    Army* a = army(members);
    select(*a, {0, 2});
    // A slot still naming a freed unit: the lists leave it out.
    Unit::delItem(members[2]->id);

    EXPECT_EQ(a->getUnits(), (UnitList{members[0], members[1], members[3]}));
    EXPECT_EQ(a->getSelectedUnits(), (UnitList{members[0]}));
    EXPECT_EQ(a->getUnselectedUnits(), (UnitList{members[1], members[3]}));
    EXPECT_EQ(a->getSelectedUnitCount(), 1);
    // getUnitIndices gives the ids of the same live units in slot order, built here with the
    // fixture's ids helper.
    EXPECT_EQ(a->getUnitIndices(), ids({members[0], members[1], members[3]}));
    EXPECT_TRUE(a->contains(members[3]));
    EXPECT_FALSE(a->contains(members[2]));

    // The unselected list is captured once, when it is built; contains looks only at that captured
    // list.
    const ArmyUnitList unselected(false, a);
    EXPECT_EQ(unselected.units, (UnitList{members[1], members[3]}));
    EXPECT_TRUE(unselected.contains(members[1]));
    EXPECT_FALSE(unselected.contains(members[0]));
    // A snapshot: later changes to the army do not reach it.
    a->selectAll();
    EXPECT_EQ(unselected.units.size(), 2u);
    // A null army gives an empty list.
    EXPECT_TRUE(ArmyUnitList(true, nullptr).units.empty());
}

// The minimums are taken over the selected units only.
TEST_F(ListsTest, LowestMovesAndEnergyOfTheSelection) {
    const std::vector<Unit*> members = units(3);
    members[0]->moves = 3;
    members[1]->moves = 1;
    members[2]->moves = 0;
    members[0]->energy = 12;
    members[1]->energy = 5;
    members[1]->maxEnergy = 65535;  // tireless: not counted
    Army* a = army(members);
    select(*a, {0, 1});
    // With units 0 and 1 selected, moves are 3 and 1, so the minimum is 1. Unit 1's energy of 5 is
    // skipped because its maxEnergy is 65535, which leaves 12 from unit 0.
    EXPECT_EQ(a->getMinSelectedMoves(), 1);
    EXPECT_EQ(a->getMinSelectedEnergy(), 12);

    select(*a, {1});
    // When the only selected unit is skipped, or nothing is selected, energy comes out as 65535
    // and moves as 0.
    EXPECT_EQ(a->getMinSelectedEnergy(), 65535);
    select(*a, {});
    EXPECT_EQ(a->getMinSelectedMoves(), 0);
    EXPECT_EQ(a->getMinSelectedEnergy(), 65535);
}

// units(3, 15) gives three units of type 15, so the type check finds 15 but not 16.
TEST_F(ListsTest, ArmyTestsOfHeroesTypesUndeadAndThePlaceholderUnit) {
    const std::vector<Unit*> members = units(3, 15);
    Army* a = army(members);
    EXPECT_FALSE(a->hasHero());
    EXPECT_FALSE(a->hasUndeadOrSummoned());
    EXPECT_FALSE(a->hasNoneUnit());
    EXPECT_TRUE(a->hasUnitOfType(15));
    EXPECT_FALSE(a->hasUnitOfType(16));

    members[1]->hero = true;
    members[2]->summoned = true;
    // Setting type 76 on unit 0 is what turns hasNoneUnit true, and getUnitsOfType(76) then finds
    // exactly that unit.
    members[0]->type = 76;
    EXPECT_TRUE(a->hasHero());
    EXPECT_TRUE(a->hasUndeadOrSummoned());
    EXPECT_TRUE(a->hasNoneUnit());
    EXPECT_EQ(a->getUnitsOfType(76), (UnitList{members[0]}));
    EXPECT_EQ(a->splitUnitsByHero().first, (UnitList{members[1]}));

    members[2]->summoned = false;
    members[2]->lifeType = 1;  // dead, not undead
    EXPECT_FALSE(a->hasUndeadOrSummoned());
    // lifeType 3 counts as undead for these checks, while lifeType 1 does not.
    members[2]->lifeType = 3;
    EXPECT_TRUE(a->hasUndeadOrSummoned());
    EXPECT_EQ(a->splitUnitsByUndead().first, (UnitList{members[2]}));

    // Once every slot holds -1 the army has no units, so hasHero is false even though members[1]
    // still has hero set.
    a->unitSlots.fill(-1);
    EXPECT_FALSE(a->hasHero());
    EXPECT_FALSE(units_include_racist({}));
}

// FirstUnits keeps a count across calls: it answers true for the first two units it sees and false
// for every one after.
TEST_F(ListsTest, FirstUnitsAcceptsOnlyTheFirstCount) {
    armyfun::FirstUnits first(2);
    const std::vector<Unit*> members = units(4);
    std::vector<bool> answers;
    for (Unit* u : members)
        answers.push_back(first(u));
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false}));
}

// FirstUnitsOfRace(1, wolf) takes a unit of race 6 only while it leads the list. In the first list
// the leading wolf goes to the first part, and the later wolf stays in the second because the
// count of 1 is used up. In the second list an orc leads, so nothing is taken.
TEST_F(ListsTest, FirstUnitOfRaceIsTakenOnlyWhenTheListStartsWithIt) {
    const int wolf = 6;
    Unit* orc = unit(15, 3);
    Unit* wolfUnit = unit(13, wolf);
    armyfun::FirstUnitsOfRace led(1, wolf);
    const UnitListPair ledByWolf = split_first_units_of_race({wolfUnit, orc, unit(13, wolf)}, led);
    EXPECT_EQ(ledByWolf.first, (UnitList{wolfUnit}));
    EXPECT_EQ(ledByWolf.second.size(), 2u);

    armyfun::FirstUnitsOfRace notLed(1, wolf);
    const UnitListPair ledByOrc = split_first_units_of_race({orc, wolfUnit}, notLed);
    EXPECT_TRUE(ledByOrc.first.empty());
    EXPECT_EQ(ledByOrc.second, (UnitList{orc, wolfUnit}));
}

// Each partition given an empty list returns two empty parts. The index is streamed into the
// failure message to show which entry failed.
TEST_F(ListsTest, EveryPartitionOfAnEmptyListIsTwoEmptyLists) {
    armyfun::FirstUnitsOfRace counter(1, 6);
    const std::vector<UnitListPair> results = {
        split_units({}),
        split_units_by_usable_skill({}, 12),
        split_units_by_hunger({}),
        split_units_by_skill({}, 12),
        split_listed_skill_users({}, SkillUserFilter(ArmyUnitList(true, nullptr), 12)),
        split_units_by_gold_upkeep({}),
        split_units_by_mana_upkeep({}),
        split_units_by_heavy_armour({}),
        split_units_by_wounds({}),
        split_units_by_armour_upgrade({}),
        split_units_by_undead({}),
        split_units_by_hero({}),
        split_living_units_without_skill({}, 78),
        split_units_for_alien_effect({}),
        split_first_units_of_race({}, counter),
        split_units_by_darkness({}),
    };
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_TRUE(results[i].first.empty()) << i;
        EXPECT_TRUE(results[i].second.empty()) << i;
    }
}

// One partition over four units: which land in the first part, in order.
struct PartitionCase {
    const char* name;
    // The split under test. prepare changes fresh units so that exactly the positions in first
    // belong to the first part.
    std::function<UnitListPair(const UnitList&)> split;
    std::function<void(UnitList&)> prepare;
    std::vector<int> first;  // positions in the list
};

TEST_F(ListsTest, PartitionsKeepOrderAndPutEveryUnitInOnePart) {
    // Race 20 is marked as paying in mana, so moving a unit to race 20 moves it from the
    // gold-upkeep side to the mana-upkeep side.
    tables.race(20).isManaCost = true;
    const std::vector<PartitionCase> cases = {
        {"hunger", split_units_by_hunger,
         [](UnitList& u) {
             // Both fedState 0 and -2 count as hungry. Unit 2 also gets 0 but is kept out by its
             // lifeType.
             u[1]->fedState = 0;
             u[3]->fedState = -2;
             u[2]->fedState = 0;
             u[2]->lifeType = 2;  // the undead are never hungry
         },
         {1, 3}},
        {"skill", [](const UnitList& u) { return split_units_by_skill(u, 12); },
         [](UnitList& u) {
             // Skill 12 at level 1 or 3 both put the unit in the first part, so any level of the
             // skill counts.
             u[0]->skills.add(u[0], 12, 1, false, "");
             u[2]->skills.add(u[2], 12, 3, false, "");
         },
         {0, 2}},
        {"mana upkeep", split_units_by_mana_upkeep,
         [](UnitList& u) {
             // relinkRecords follows the race change, as in the upkeep test below. This puts unit
             // 2 alone on the mana side and leaves the other three on the gold side.
             u[2]->race = 20;
             u[2]->relinkRecords();
         },
         {2}},
        {"gold upkeep", split_units_by_gold_upkeep,
         [](UnitList& u) {
             u[2]->race = 20;
             u[2]->relinkRecords();
         },
         {0, 1, 3}},
        {"heavy armour", split_units_by_heavy_armour,
         [](UnitList& u) {
             // Skill 59 at level 2 counts as heavy armour; level 1 does not.
             u[1]->skills.add(u[1], 59, 2, false, "");
             u[3]->skills.add(u[3], 59, 1, false, "");
         },
         {1}},
        {"wounds", split_units_by_wounds, [](UnitList& u) { u[3]->hitPoints = 9; }, {3}},
        {"living without the slave skill", [](const UnitList& u) { return split_living_units_without_skill(u, 78); },
         [](UnitList& u) {
             // Unit 0 has skill 78 and unit 1 is summoned, so both stay out. Unit 2, with lifeType
             // 1, still counts as living.
             u[0]->skills.add(u[0], 78, 1, false, "");
             u[1]->summoned = true;
             u[2]->lifeType = 1;  // dead but neither undead nor summoned
         },
         {2, 3}},
        {"alien candidates", split_units_for_alien_effect,
         [](UnitList& u) {
             // A hero, a unit with skill 85 and an undead are each left out, which leaves only
             // unit 2 as a candidate.
             u[0]->hero = true;
             u[1]->skills.add(u[1], 85, 1, false, "");
             u[3]->lifeType = 2;
         },
         {2}},
        {"darkness", split_units_by_darkness,
         [](UnitList& u) {
             // lifeType 2, lifeType 3 and summoned units go to the darkness side; lifeType 1 does
             // not.
             u[0]->lifeType = 1;
             u[1]->lifeType = 2;
             u[2]->lifeType = 3;
             u[3]->summoned = true;
         },
         {1, 2, 3}},
        {"everything", split_units, [](UnitList&) {}, {0, 1, 2, 3}},
    };
    for (const PartitionCase& c : cases) {
        // The unit pool is emptied in each case, so every case starts from four fresh units.
        Unit::deinitList();
        UnitList list = units(4);
        c.prepare(list);
        const UnitListPair parts = c.split(list);
        UnitList expectedFirst;
        UnitList expectedSecond;
        // The expected parts are built from positions in list order, so the check covers both the
        // order and that each unit lands in exactly one part.
        for (int i = 0; i < 4; ++i)
            (std::find(c.first.begin(), c.first.end(), i) != c.first.end() ? expectedFirst : expectedSecond)
                .push_back(list[i]);
        EXPECT_EQ(parts.first, expectedFirst) << c.name;
        EXPECT_EQ(parts.second, expectedSecond) << c.name;
    }
}

TEST_F(ListsTest, ArmourUpgradesNeedSkillTwoAboveTheMailsWeightClass) {
    // No mail record is loaded here: the weight class counts as 0.
    UnitList list = units(3);
    list[0]->skills.add(list[0], 59, 2, false, "");
    list[1]->skills.add(list[1], 59, 1, false, "");
    list[2]->skills.add(list[2], 59, 3, false, "");
    // With a weight class of 0, skill 59 levels 2 and 3 qualify and level 1 does not.
    EXPECT_EQ(split_units_by_armour_upgrade(list).first, (UnitList{list[0], list[2]}));
    // As with the other counts here, the last argument is a starting total: 5 plus the two
    // qualifying units gives 7.
    EXPECT_EQ(count_armour_upgrades(list, 5), 7);
}

// Sums and counts take a starting total as their last argument and add each unit's value to it.
TEST_F(ListsTest, SumsAndCountsOverAList) {
    UnitList list = units(3);
    // Stats 0 to 4 read food, arrows, hit points, energy and moves.
    for (int stat = 0; stat <= 4; ++stat) {
        for (int i = 0; i < 3; ++i) {
            Unit& u = *list[i];
            std::int32_t* fields[] = {&u.food, &u.arrows, &u.hitPoints, &u.energy, &u.moves};
            *fields[stat] = i + 1;
        }
        // For each of stats 0 to 4 the units hold 1, 2 and 3, so 10 + 1 + 2 + 3 = 16.
        EXPECT_EQ(sum_unit_stat(list, stat, 10), 16) << "stat " << stat;
    }
    // Stat 5 adds every armour entry whatever its index: 2 + 3 = 5.
    list[0]->armour[1] = 2;
    list[2]->armour[6] = 3;
    EXPECT_EQ(sum_unit_stat(list, 5, 0), 5);
    tables.unitTemplate(15).cost = 40;
    // All three units use template 15, so stat 6 gives 3 × 40 = 120.
    EXPECT_EQ(sum_unit_stat(list, 6, 0), 120);
    list[1]->upkeep = 3;
    // Stats 7 and 8 are checked against each unit's own getUpkeep and getStrengthScore rather than
    // fixed numbers.
    EXPECT_EQ(sum_unit_stat(list, 7, 0), list[0]->getUpkeep() + list[1]->getUpkeep() + list[2]->getUpkeep());
    EXPECT_EQ(sum_unit_stat(list, 8, 0),
              list[0]->getStrengthScore() + list[1]->getStrengthScore() + list[2]->getStrengthScore());
    // An unknown selector adds nothing.
    EXPECT_EQ(sum_units_stat(list, SumUnitStat(9, 4)).sum, 4);

    // Hit points are restored first so that only unit 1 is wounded: starting at 1, one wounded
    // unit gives 2.
    for (Unit* u : list)
        u->hitPoints = u->maxHitPoints;
    list[1]->hitPoints = 1;
    EXPECT_EQ(count_wounded_units(list, 1), 2);
    list[2]->skills.add(list[2], 59, 2, false, "");
    // One unit with skill 59 at level 2, starting from 0, gives 1.
    EXPECT_EQ(count_heavy_armour_units(list, 0), 1);
}

// Food is 10, 20 and 30, and stat 0 reads food. Gold upkeep takes the two units not of race 20, 10
// + 30 = 40. Mana takes unit 1, 1 + 20 = 21.
TEST_F(ListsTest, UpkeepSumsByTheCurrencyOfTheRace) {
    tables.race(20).isManaCost = true;
    UnitList list = units(3);
    list[1]->race = 20;
    list[1]->relinkRecords();
    for (int i = 0; i < 3; ++i)
        list[i]->food = 10 * (i + 1);
    EXPECT_EQ(sum_gold_upkeep_stat(list, 0, 0), 40);
    EXPECT_EQ(sum_mana_upkeep_stat(list, 0, 1), 21);
}

TEST_F(ListsTest, PredicatesOfRaceAlignmentAndMagicResistance) {
    Unit* u = unit(15, 3);
    EXPECT_TRUE(UnitOfRace(3)(u));
    EXPECT_FALSE(UnitOfRace(6)(u));

    // The unit's alignment comes from its template 15, so setting the template's alignment changes
    // what UnitOfAlignment sees.
    tables.unitTemplate(15).alignment = &qvx::EvilAlignment::instance();
    EXPECT_TRUE(UnitOfAlignment(qvx::EvilAlignment::instance().getType())(u));
    EXPECT_FALSE(UnitOfAlignment(qvx::GoodAlignment::instance().getType())(u));

    // With resistances[0] at 100, ResistsMagic(false) matches and ResistsMagic(true) does not; at
    // 0, ResistsMagic(false) does not match.
    u->resistances[0] = 100;
    EXPECT_TRUE(ResistsMagic(false)(u));
    EXPECT_FALSE(ResistsMagic(true)(u));
    u->resistances[0] = 0;
    EXPECT_FALSE(ResistsMagic(false)(u));

    // A chance of 100 out of 100 is expected to pass and 0 out of 100 to fail.
    EXPECT_TRUE(random_chance(100, 100));
    EXPECT_FALSE(random_chance(0, 100));
}

TEST_F(ListsTest, SizeClassesAndTypesByCount) {
    // Counts 2 to 5 give class 1, 6 to 10 class 2, 11 to 15 class 3 and 16 to 20 class 4.
    const std::pair<int, int> classes[] = {{0, 1}, {1, 0}, {2, 1}, {5, 1}, {6, 2}, {10, 2},
                                           {11, 3}, {15, 3}, {16, 4}, {20, 4}};
    for (const auto& c : classes)
        EXPECT_EQ(size_class_of_count(c.first), c.second) << c.first;

    Army* a = army(units(12));
    // Twelve units fall in the 11 to 15 band, so the army's class is 3.
    EXPECT_EQ(a->getSizeClass(), 3);

    // Distinct type ids come back ordered from least to most frequent: 1 and 9 once, 3 twice, 5
    // three times. The tie between 1 and 9 comes out 1 first.
    EXPECT_EQ(unit_types_by_count({5, 3, 5, 9, 3, 5, 1}), (std::vector<int>{1, 9, 3, 5}));
    std::vector<int> collected = {7};
    // collect_unit_type_ids appends to what the vector already holds, so 7 stays in front.
    collect_unit_type_ids({unit(4), unit(2)}, collected);
    EXPECT_EQ(collected, (std::vector<int>{7, 4, 2}));
}

}  // namespace

}  // namespace qvtest
