// The weapons' magic handlers, the slayer bonus with its line in the battle's text, learning a
// slayer skill by a kill, and the favoured foes the computer players look for. Our skill
// records give the slayer skills their category and names.
#include <string>
#include <vector>

#include "abilities/weapon_handlers.h"
#include "army/battle/battle_unit.h"
#include "army/battle_fixture.h"
#include "rules/rules_enums.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Battle fixture with the unit skill records loaded, so each slayer skill has a category and a
// name. Detailed battle messages are on, so a slayer match writes the skill's name to
// screen.lines.
class WeaponHandlers : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        qvx::LoadUnitSkills(&unit_skills);
        battle.settings.detailed = true;
        battle.messages.place(20, 405, &battle.settings);
    }
    void TearDown() override {
        // The skill records loaded in SetUp are unloaded before the base teardown runs.
        qvx::UnloadUnitSkills(&unit_skills);
        BattleTest::TearDown();
    }
    // A unit of the race holding the slayer skill at the level (none for level -1).
    Unit* slayer(int skillId, int level, int weapon) {
        Unit* u = fighter(kMen, weapon);
        if (level >= 0)
            u->skills.add(u, skillId, level, true, "");
        return u;
    }
    // A kMen fighter's target: a dwarf-side fighter with a sword, given any race, lifeType and
    // unit type.
    Unit* ofRace(int race, int lifeType = 0, int type = 32) {
        Unit* u = fighter(kDwarves, weapons::kSword, type, race);
        u->lifeType = lifeType;
        return u;
    }

    battle::Battle battle;
};

TEST_F(WeaponHandlers, TheSlayerBonusByLevelForeAndWeapon) {
    // The bow throws in this table (weapon type bit 1).
    const_cast<WeaponData&>(*weapon_record(weapons::kBow)).type = eThrowing;
    struct Row {
        const char* name;
        int skill;
        int level;
        int weapon;
        int race;
        int lifeType;
        int type;
        bool matched;
        int bonus;
    };
    // With a sword, levels 1, 2 and 3 add 6, 8 and 10. A throwing weapon adds less: 5 at level 3,
    // 4 at level 2. Race 12 with lifeType 3 and type 29 is not matched by the undead slayer. Level
    // 0 matches but adds nothing.
    const Row rows[] = {
        {"orc slayer 3, thrown, race 5", eOrcSlayerSkill, 3, weapons::kBow, 5, 0, 32, true, 5},
        {"orc slayer 3, sword, race 3", eOrcSlayerSkill, 3, weapons::kSword, 3, 0, 32, true, 10},
        {"orc slayer 3 against race 1", eOrcSlayerSkill, 3, weapons::kBow, 1, 0, 32, false, 0},
        {"dwarf slayer 1", eDwarfSlayerSkill, 1, weapons::kSword, 1, 0, 32, true, 6},
        {"elf slayer 2", eElfSlayerSkill, 2, weapons::kSword, 2, 0, 32, true, 8},
        {"human slayer 2, thrown", eHumanSlayerSkill, 2, weapons::kBow, 0, 0, 32, true, 4},
        {"demon slayer, race 10", eDemonSlayerSkill, 1, weapons::kSword, 10, 0, 32, true, 6},
        {"undead slayer, undead", eUndeadSlayerSkill, 1, weapons::kSword, 7, 2, 32, true, 6},
        {"undead slayer, the Grim Steward", eUndeadSlayerSkill, 1, weapons::kSword, 12, 3, 29, false, 0},
        {"level 0 matches and adds nothing", eOrcSlayerSkill, 0, weapons::kSword, 3, 0, 32, true, 0},
        {"no slayer skill", eOrcSlayerSkill, -1, weapons::kSword, 3, 0, 32, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen.lines.clear();
        battle::BattleUnit striker(slayer(row.skill, row.level, row.weapon));
        battle::BattleUnit target(ofRace(row.race, row.lifeType, row.type));
        // The bonus starts at 7, which shows the slayer bonus is added to it rather than replacing
        // it.
        int bonus = 7;
        EXPECT_EQ(yb::slayer_bonus(&target, &striker, &battle, bonus), row.matched);
        EXPECT_EQ(bonus, 7 + row.bonus);
        // A match writes exactly one line, the skill's name; no match writes nothing.
        if (row.matched)
            EXPECT_EQ(screen.lines, std::vector<std::string>{find_skill(row.skill)->name});
        else
            EXPECT_TRUE(screen.lines.empty());
    }
}

TEST_F(WeaponHandlers, TheFirstMatchingSlayerSkillInTheSetCounts) {
    Unit* u = slayer(eDwarfSlayerSkill, 1, weapons::kSword);
    // Dwarf slayer is added first and does not match an orc, so the orc slayer's level 3 sword
    // bonus of 10 is used. A null battle is accepted here.
    u->skills.add(u, eOrcSlayerSkill, 3, true, "");
    battle::BattleUnit striker(u);
    battle::BattleUnit orc(ofRace(3));
    int bonus = 0;
    EXPECT_TRUE(yb::slayer_bonus(&orc, &striker, nullptr, bonus));
    EXPECT_EQ(bonus, 10) << "the dwarf slayer does not hunt orcs";
}

TEST_F(WeaponHandlers, TheWhiteHandBanishesTheUndeadAndHalvesTheGrimStewardsWound) {
    int damage = 7;
    // Against race 12 with lifeType 3, a damage of 7 is halved to 3 with integer division, and
    // both lines are said.
    EXPECT_TRUE(yb::white_hand_power(ofRace(12, 3), nullptr, &battle, damage));
    EXPECT_EQ(damage, 3);
    const std::vector<std::string> lines = {"Says: \"Arggh!! Grim Steward, I've been waiting for you!\" ",
                                            "Says: \"Be gone undead! You'll be banished!\" "};
    EXPECT_EQ(screen.lines, lines);

    screen.lines.clear();
    damage = 7;
    // Against other undead (race 7, lifeType 2), the handler still returns true and says the
    // banishing line, but the damage stays 7.
    EXPECT_TRUE(yb::white_hand_power(ofRace(7, 2), nullptr, &battle, damage));
    EXPECT_EQ(damage, 7);
    EXPECT_EQ(screen.lines, std::vector<std::string>{lines[1]});

    screen.lines.clear();
    // A living unit of race 0 is not affected at all: false, no change, no line.
    EXPECT_FALSE(yb::white_hand_power(ofRace(0), nullptr, &battle, damage));
    EXPECT_EQ(damage, 7);
    EXPECT_TRUE(screen.lines.empty());
}

TEST_F(WeaponHandlers, TheDarkHandDrainsOnlyTheLiving) {
    Unit* living = ofRace(0);
    int damage = 5;
    {
        // With a scripted roll of 1, the living target's energy drops from 40 to 38. The undead
        // below keeps its 40, says nothing, and the damage of 5 is not changed.
        zul::RandomScript rolls({1});
        EXPECT_TRUE(yb::dark_hand_power(living, nullptr, &battle, damage));
    }
    EXPECT_EQ(living->energy, 38);
    EXPECT_EQ(screen.lines, std::vector<std::string>{"Says: \"You are mine! I'll drain you to death!\" "});

    screen.lines.clear();
    Unit* undead = ofRace(7, 2);
    EXPECT_TRUE(yb::dark_hand_power(undead, nullptr, &battle, damage));
    EXPECT_EQ(undead->energy, 40);
    EXPECT_TRUE(screen.lines.empty());
    EXPECT_EQ(damage, 5);
}

TEST_F(WeaponHandlers, KillsTeachSlayerSkillsUpToLevelThree) {
    struct Row {
        const char* name;
        int race;
        int held;  // level of the orc slayer held, 0 none
        int roll;
        int level;
    };
    // Race 3 with a roll of 4 teaches level 1, and a roll of 5 teaches nothing. Race 5 with a roll
    // of 0 raises level 2 to 3. Level 3 never rises further.
    const Row rows[] = {
        {"a lucky first kill", 3, 0, 4, 1},
        {"an unlucky kill", 3, 0, 5, 0},
        {"from 2 to 3", 5, 2, 0, 3},
        {"never past 3", 3, 3, 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A held level of 0 maps to -1, so the killer has no orc slayer skill at all.
        Unit* killer = slayer(eOrcSlayerSkill, row.held > 0 ? row.held : -1, weapons::kSword);
        zul::RandomScript rolls({row.roll});
        yb::learn_slayer_skill(killer, ofRace(row.race));
        EXPECT_EQ(killer->skills.getLevel(eOrcSlayerSkill), row.level);
    }
    Unit* killer = fighter(kMen);
    zul::RandomScript rolls({0});
    yb::learn_slayer_skill(killer, ofRace(4));
    // Race 4 has no slayer skill, so the one scripted roll is left unused.
    EXPECT_EQ(rolls.remaining(), 1u) << "a race no slayer hunts draws nothing";
    // A null killer is only required not to fail.
    yb::learn_slayer_skill(nullptr, ofRace(3));
}

TEST_F(WeaponHandlers, FavouredTargetsOfTheComputerPlayers) {
    struct Row {
        int skill;
        int race;
        int lifeType;
        int type;
        bool favoured;
    };
    // Orc slayer favours race 3 but not race 5, even though its bonus matches race 5. Elf slayer
    // favours nothing here. Skill ids 27 and 34 favour no one.
    const Row rows[] = {
        {eDwarfSlayerSkill, 1, 0, 32, true},   {eUndeadSlayerSkill, 7, 2, 32, true},
        {eUndeadSlayerSkill, 12, 3, 29, false}, {eDemonSlayerSkill, 9, 0, 32, true},
        {eElfSlayerSkill, 2, 0, 32, false},    {eOrcSlayerSkill, 3, 0, 32, true},
        {eOrcSlayerSkill, 5, 0, 32, false},    {eHumanSlayerSkill, 0, 0, 32, true},
        {27, 0, 0, 32, false},                 {34, 0, 0, 32, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.skill) + " against race " + std::to_string(row.race));
        EXPECT_EQ(yb::is_favoured_target(row.skill, ofRace(row.race, row.lifeType, row.type)), row.favoured);
    }
    // A null target is never favoured.
    EXPECT_FALSE(yb::is_favoured_target(eHumanSlayerSkill, nullptr));
    EXPECT_TRUE(yb::is_demon_race(ofRace(10)));
    EXPECT_FALSE(yb::is_demon_race(ofRace(8)));
    // The race table maps race 21 to the undead slayer and has no entry for race 4.
    EXPECT_EQ(yb::slayer_skill_by_race().at(21), eUndeadSlayerSkill);
    EXPECT_EQ(yb::slayer_skill_by_race().count(4), 0u);
}

}  // namespace
}  // namespace qvtest
