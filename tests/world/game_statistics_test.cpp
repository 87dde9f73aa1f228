#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "army/unit.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "world/game_statistics.h"
#include "world/player_fixture.h"

namespace {

using Pair = GameStatistics::Pair;

// Captures what is written straight to the standard output.
class StdoutCapture {
public:
    StdoutCapture() : old_(std::cout.rdbuf(out_.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(old_); }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::streambuf* old_;
};

class GameStatisticsTest : public qvtest::PlayersTest {
protected:
    // A unit of the player whose level (power / 30, without equipment records) is `level`:
    // power = maximum hit points for a skinless unit without energy.
    Unit* unitOf(int owner, int level) {
        Unit* unit = Unit::newItem(owner < 0 ? nullptr : &player(owner));
        unit->maxHitPoints = level * 30;
        unit->weapon = unit->shield = unit->helmet = unit->mail = unit->boots = -1;
        EXPECT_EQ(unit->getLevel(), level);
        return unit;
    }
    // One death as the battle engine records it: in the dead unit's owner's tally against the
    // killer's owner, and in the killer's owner's tally.
    void death(Unit* dead, int killerOwner) {
        player(dead->owner).getStatistics().recordLoss(*dead, player(killerOwner));
        player(killerOwner).getStatistics().recordKill(*dead);
    }
};

TEST_F(GameStatisticsTest, FreshTalliesAreZero) {
    GameStatistics& stats = player(1).getStatistics();
    ASSERT_EQ(stats.getRecords().size(), 5u);
    for (int id = 0; id < 5; ++id) {
        EXPECT_EQ(stats.getRecords()[id].opponentId, id);
        EXPECT_EQ(stats.getVersus(player(id)), Pair(0, 0));
    }
    EXPECT_EQ(stats.getTotals(), Pair(0, 0));
    EXPECT_EQ(stats.getTotalKills(), Pair(0, 0));
}

TEST_F(GameStatisticsTest, TalliesPerOpponentAddUp) {
    // Player 1 loses units of level 3 and 5 to player 2, and one of level 4 to the neutral
    // player; it kills a level 7 unit of player 2 and a level 2 unit of player 3.
    death(unitOf(1, 3), 2);
    death(unitOf(1, 5), 2);
    death(unitOf(1, 4), 0);
    death(unitOf(2, 7), 1);
    death(unitOf(3, 2), 1);

    GameStatistics& men = player(1).getStatistics();
    const GameStatisticsVersusPlayer* vsDwarves = men.find(player(2));
    ASSERT_NE(vsDwarves, nullptr);
    EXPECT_EQ(vsDwarves->unitsLost, 2);
    EXPECT_EQ(vsDwarves->scoreLost, 8);
    EXPECT_EQ(vsDwarves->unitsKilled, 1);
    EXPECT_EQ(vsDwarves->scoreKilled, 7);
    EXPECT_EQ(men.getVersus(player(2)), Pair(1, 7));
    EXPECT_EQ(men.getVersus(player(3)), Pair(1, 2));
    EXPECT_EQ(men.getVersus(player(0)), Pair(0, 0));
    EXPECT_EQ(men.find(player(0))->unitsLost, 1);
    EXPECT_EQ(men.getTotals(), Pair(3, 12));
    EXPECT_EQ(men.getTotalKills(), Pair(2, 9));

    // The other sides of the same deaths.
    GameStatistics& dwarves = player(2).getStatistics();
    EXPECT_EQ(dwarves.getVersus(player(1)), Pair(2, 8));
    EXPECT_EQ(dwarves.getTotals(), Pair(1, 7));
    EXPECT_EQ(player(0).getStatistics().getTotalKills(), Pair(1, 4));
    EXPECT_EQ(player(3).getStatistics().getTotals(), Pair(1, 2));
    EXPECT_EQ(player(4).getStatistics().getTotals(), Pair(0, 0));
}

TEST_F(GameStatisticsTest, UnitWithoutOwnerIsNotCounted) {
    Unit* stray = unitOf(-1, 6);
    StdoutCapture out;
    player(1).getStatistics().recordKill(*stray);
    EXPECT_EQ(player(1).getStatistics().getTotalKills(), Pair(0, 0));
    EXPECT_EQ(out.text(), "");
}

TEST_F(GameStatisticsTest, PlayerWithoutRecordIsReportedAndChangesNothing) {
    Player stranger;
    stranger.init(7);  // an id outside the set-up table and the tallies
    GameStatistics& stats = player(1).getStatistics();
    Unit* unit = unitOf(1, 2);
    StdoutCapture out;
    EXPECT_EQ(stats.find(stranger), nullptr);
    stats.recordLoss(*unit, stranger);
    unit->owner = 7;
    stats.recordKill(*unit);
    const std::string line = "Failed to find GameStatisticsVersusPlayer for player 7\n";
    EXPECT_EQ(out.text(), line + line + line);
    EXPECT_EQ(stats.getTotals(), Pair(0, 0));
    EXPECT_EQ(stats.getTotalKills(), Pair(0, 0));
}

// --- A unit's power and level ----------------------------------------------------------------

// Points a rule table at local records for the lifetime of the object.
template <class Record>
class ScopedTable {
public:
    ScopedTable(Record*& table, int& count, Record* records, int size)
        : table_(table), count_(count), old_table_(table), old_count_(count) {
        table = records;
        count = size;
    }
    ~ScopedTable() {
        table_ = old_table_;
        count_ = old_count_;
    }

private:
    Record*& table_;
    int& count_;
    Record* old_table_;
    int old_count_;
};

class UnitPowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        weapons[1].based = 12;
        shields[1].strength = -0.5;
        armour[1].body = {0, 0, 0, 0, 0, 6};
        armour[2].body = {0, 0, 4, 4, 4, 0};

        unit.weapon = 1;
        unit.shield = 1;
        unit.helmet = 1;
        unit.mail = 2;
        unit.boots = 0;
        unit.doubleDamage = 50;
        unit.secondAttack = 100;
        unit.secondShieldDefence = 9;
        unit.stun = 8;
        unit.secondWeaponDefence = 20;
        unit.skin = 2;
        unit.maxHitPoints = 25;
        unit.maxEnergy = 40;
    }

    WeaponData weapons[2];
    ShieldData shields[2];
    ArmourData armour[3];
    ScopedTable<WeaponData> weapon_scope{weapons_table, weapons_count, weapons, 2};
    ScopedTable<ShieldData> shield_scope{shields_table, shields_count, shields, 2};
    ScopedTable<ArmourData> armour_scope{armour_table, armour_count, armour, 3};
    Unit unit;
};

TEST_F(UnitPowerTest, PowerSumsWeaponEnergyArmourSkinAndHitPoints) {
    // Weapon: x = 150 * 12 / 100 = 18, doubled by the second attack to 36; 36 + (4 * 36 - 40)
    // + 9 / 3 + 8 / 4 - (-0.5 * -10) + 20 / 4 = 145. Energy 40 / 2 = 20. Armour 5 * (6 + 12)
    // = 90. Skin (25 / 10) * 2 = 4. Hit points 25. Power 284, level 9.
    EXPECT_EQ(unit.getPower(), 284);
    EXPECT_EQ(unit.getLevel(), 9);

    unit.veteran = 1;  // + 284 * 20 / 100 = 56
    EXPECT_EQ(unit.getPower(), 340);
    unit.hero = true;  // then + 340 * 50 / 100 = 170
    EXPECT_EQ(unit.getPower(), 510);
    EXPECT_EQ(unit.getLevel(), 17);
}

TEST_F(UnitPowerTest, ThrowingWeaponsTirelessUnitsAndThickSkins) {
    weapons[1].type = 1;  // thrown: no second attack, the damage counts twice
    // x = 18; 36 + 32 + 3 + 2 - 5 + 5 = 73.
    EXPECT_EQ(unit.getPower(), 73 + 20 + 90 + 4 + 25);
    unit.lifeType = 2;  // undead: energy counts 20 whatever its maximum
    unit.maxEnergy = 400;
    EXPECT_EQ(unit.getPower(), 73 + 20 + 90 + 4 + 25);
    unit.skin = 14;  // divisor at least 1: (25 / 1) * 14
    EXPECT_EQ(unit.getPower(), 73 + 20 + 90 + 350 + 25);
}

}  // namespace
