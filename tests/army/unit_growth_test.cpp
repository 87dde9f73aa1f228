// Units made from templates and their growth: creation's ordered rules with a seeded
// generator, recalculation, kill levels, combat values, learnt skills, morale and age bonuses,
// and the strength figures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <regex>
#include <vector>

#include "abilities/spell_caster.h"
#include "army/army_fixture.h"
#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"
#include "support/equipment_tables_fixture.h"
#include "support/fake_services.h"
#include "support/rule_tables_fixture.h"
#include "world/player.h"
#include "world/random_names.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Weapon ids index fixture_weapons(), which has 31 entries so that id 29 is in range.
enum : int { kAxe = 1, kPike = 2, kBow = 3, kSword = 4, kCastleCrossbow = 15, kLance = 29 };
// Armour ids index fixture_armour(), whose entry 0 protects nothing.
enum : int { kHelmet = 1, kHeavyMail = 2, kBoots = 3 };

// Only the fields the tests depend on are set. The axe's msecatt, mddam and mcrhit cap
// secondAttack, doubleDamage and criticalHit, as the worked cases show (50 held to 40, 20 held to
// 15, 7 held to 5). based feeds the weapon score, and shoot marks the bow and the castle crossbow.
std::vector<WeaponData> fixture_weapons() {
    std::vector<WeaponData> weapons(31);
    WeaponData& axe = weapons[kAxe];
    axe.type = 4;
    axe.based = 8;
    axe.msecatt = 40;
    axe.msecdef = 50;
    axe.mddam = 15;
    axe.mstun = 10;
    axe.mcrhit = 5;
    weapons[kPike].type = 2;
    weapons[kPike].twohanded = 1;
    weapons[kPike].based = 6;
    weapons[kBow].type = 1;
    weapons[kBow].shoot = 1;
    weapons[kBow].based = 5;
    weapons[kSword].type = 4;
    weapons[kCastleCrossbow].type = 1;
    weapons[kCastleCrossbow].shoot = 1;
    weapons[kLance].type = 2;
    weapons[kLance].msecatt = 100;
    return weapons;
}

// Shield 1 of strength 1.5.
std::vector<ShieldData> fixture_shields() {
    std::vector<ShieldData> shields(2);
    shields[1].id = 1;
    shields[1].strength = 1.5;
    return shields;
}

// Entry 0 is an empty piece. The helmet gives part 6 2 points, heavy mail 3 on parts 3 to 5, and
// boots 1 on parts 1 and 2, so a unit wearing all three has the armour array {0, 1, 1, 3, 3, 3,
// 2}.
std::vector<ArmourData> fixture_armour() {
    return {EquipmentTables::piece(0, 0, {0, 0, 0, 0, 0, 0}, 0),
            EquipmentTables::piece(1, 1, {0, 0, 0, 0, 0, 2}, 10),
            EquipmentTables::piece(2, 2, {0, 0, 3, 3, 3, 0}, 30),
            EquipmentTables::piece(3, 1, {1, 1, 0, 0, 0, 0}, 8)};
}

// Rule tables of a small world: race 0 stands for men, 1 dwarves, 3 orcs; a plain template
// 20 of men with an axe, built by a city.
class UnitGrowthTest : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        // The name lists are globals; TearDown empties them again, so later tests start without
        // these names.
        men_common_names = {"Abel", "Bram", "Cobb"};
        men_noble_names = {"Sir Aubrey"};
        men_hero_names = {"Aldren"};
        dwarf_hero_names = {"Borgrim"};
        dwarf_clan_names = {"Ironhelm"};

        // Races 0, 1, 3, 4 and 5 share the same numbers, so results differ only by the race rules;
        // only 0 and 1 may wear armour.
        for (int id : {0, 1, 3, 4, 5}) {
            RaceData& r = rules.race(id);
            r.minhp = 10;
            r.maxhp = 14;
            r.moves = 4;
            r.ep = 10;
            r.maxep = 20;
            r.food = 6;
            r.ration = 1;
            r.intel = 2;
            r.size = 1;
            r.skin = 1;
            r.trainingb = 3;
            r.armourb = 5;
            r.superb = 4;
            r.fastb = 3;
            r.canWearArmour = id == 0 || id == 1;
            r.magic = 5;
            r.crHit = 7;
            r.base = 2;
            r.bonus = 1;
        }
        human().skillSets = {qvx::SkillStateData(1, 0, eForagerSkill, 0, false, ""),
                             qvx::SkillStateData(1, 0, eSwimmingSkill, 0, false, "")};

        // Each secattsk of attack experience adds secattsk_inc, so 100 experience gives 100 / 50 x
        // 10 = 20 second attack; level_1 300 is the experience that makes a veteran.
        WeaponSkillData& axeSkill = weapon_skills_table[kAxe];
        axeSkill.secattsk = 50;
        axeSkill.secattsk_inc = 10;
        axeSkill.secdefsk = 40;
        axeSkill.secdefsk_inc = 5;
        axeSkill.ddamsk = 100;
        axeSkill.ddamsk_inc = 10;
        axeSkill.crhitsk = 200;
        axeSkill.crhitsk_inc = 7;
        axeSkill.level_1 = 300;

        // Template 20 is the plain recruit: a city-built man with an axe, upkeep 3 and 2 food.
        UnitTemplate& t = plain();
        t.builderId = CITY_BLD;
        t.race = 0;
        t.offw = kAxe;
        t.upkeep = 3;
        t.food = 2;
        t.typeName = "Axeman";
    }
    // Clears the global name lists, including the halfling ones a test sets, before the base
    // fixture is torn down.
    void TearDown() override {
        for (auto* list : {&men_common_names, &men_noble_names, &men_hero_names, &dwarf_hero_names,
                           &dwarf_clan_names, &halfling_first_names, &halfling_last_names})
            list->clear();
        ArmyTest::TearDown();
    }

    // The five players of a new game (player 0 the neutral one), player 1 current.
    void startPlayers() {
        // Logging is switched off while the players are created, so creating them writes nothing
        // to the log.
        zul::get_log().enabled = false;
        Player::initList();
        zul::get_log().enabled = true;
        // Player 1 becomes the current player; the messages test relies on this to hear of player
        // 1's units and not of player 2's.
        current_player_index = 1;
        current_player = Player::list.at(1);
    }

    RaceData& human() { return rules.race(0); }
    UnitTemplate& plain() { return rules.unitTemplate(20); }
    // A template of the given type, race and first weapon, built by a city unless said.
    UnitTemplate& kind(int type, int race, int weapon, int builder = CITY_BLD) {
        UnitTemplate& t = rules.unitTemplate(type);
        t.race = race;
        t.offw = weapon;
        t.builderId = builder;
        return t;
    }
    // Seeding just before creation makes every random draw of initFromTemplate repeatable; seed 1
    // gives the hit point roll and the name of the first worked test.
    Unit* make(const UnitTemplate& t, int owner = -1, std::uint32_t seed = 1) {
        zul::srand(seed);
        Unit* unit = Unit::newItem(nullptr);
        unit->owner = owner;
        unit->initFromTemplate(t);
        return unit;
    }
    // A skill listed twice keeps the level of its last state.
    static std::map<int, int> skillLevels(const Unit& unit) {
        std::map<int, int> levels;
        for (const qvx::SkillState& state : unit.skills.states)
            levels[state.skillId] = state.level;
        return levels;
    }

    // The scoped members below take references to these fakes, so the fakes must be declared, and
    // thus constructed, before them.
    FakePictures pictures;
    FakeDisplay display;
    qvx::ScopedPictureService picture_scope{pictures};
    qvx::ScopedDisplayService display_scope{display};
    RuleTables rules;
    EquipmentTables equipment{fixture_weapons(), fixture_shields(), fixture_armour()};
};

// Seed 1 draws 41, 18467, 6334 ... Worked out by hand from the rules:
// hit points 10 + 41 % 5 = 11, + 5 for heavy armour, + 3 training = 19; the name is
// men_common_names[18467 % 3] = "Cobb".
TEST_F(UnitGrowthTest, ANewUnitWithoutExperienceHasTheHandWorkedValues) {
    UnitTemplate& t = plain();
    t.helmet = kHelmet;
    t.mail = kHeavyMail;
    t.boots = kBoots;
    t.skillSets = {qvx::SkillStateData(0, 0, eForagerSkill, 0, false, ""),
                   qvx::SkillStateData(1, 0, eGoodNoseSkill, 0, false, "")};
    const Unit& unit = *make(t);

    EXPECT_EQ(unit.type, 20);
    EXPECT_EQ(unit.baseHitPoints, 19);
    EXPECT_EQ(unit.maxHitPoints, 19);
    EXPECT_EQ(unit.hitPoints, 19);
    // Heavy armour takes the extra step of men: the race's 4 moves and 10 energy.
    EXPECT_EQ(unit.maxMoves, 4);
    EXPECT_EQ(unit.moves, 4);
    EXPECT_EQ(unit.maxEnergy, 10);
    EXPECT_EQ(unit.energy, 10);
    // The race's swimming went with the heavy mail, its foraging with the template's noskill.
    const std::map<int, int> expectedSkills = {
        {eGoodNoseSkill, 1}, {eDemolisherSkill, 1},      {ePatriotSkill, 1},
        {eSoldierTrainingSkill, 1}, {eWearArmourSkill, 2}, {ePatriotOnMoveSkill, 1}};
    EXPECT_EQ(skillLevels(unit), expectedSkills);
    EXPECT_EQ(unit.helmet, kHelmet);
    EXPECT_EQ(unit.mail, kHeavyMail);
    EXPECT_EQ(unit.boots, kBoots);
    // The array starts at index 0, which no part uses; parts 1 to 6 hold the three pieces at full
    // value.
    EXPECT_EQ(unit.armour, (std::array<std::int32_t, 7>{0, 1, 1, 3, 3, 3, 2}));
    EXPECT_EQ(unit.upkeep, 3) << "the template's armour does not raise the upkeep";
    EXPECT_EQ(unit.maxFood, 6);
    EXPECT_EQ(unit.food, 2) << "a city's recruit carries only the template's food";
    EXPECT_EQ(unit.size, 1);
    EXPECT_EQ(unit.skin, 1);
    // These take the race's magic 5 and crHit 7.
    EXPECT_EQ(unit.resistances[0], 5);
    EXPECT_EQ(unit.resistances[4], 7);
    EXPECT_EQ(unit.arrows, 0);
    EXPECT_EQ(unit.range, 3);
    EXPECT_EQ(unit.detect, 1);
    EXPECT_EQ(unit.spellCaster, -1);
    EXPECT_EQ(unit.veteran, 0);
    EXPECT_EQ(unit.secondAttack, 0);
    EXPECT_EQ(unit.secondShieldDefence, 0);
    EXPECT_EQ(unit.name, "Cobb");
    EXPECT_EQ(zul::rand15(), 6334) << "exactly two draws: hit points and name";
}

// The same recruit with experience and kills: hit points 10 + 1 + 3 training (no heavy
// armour) + 5 x kill level 2 = 24; moves and energy with the light armour step of men.
TEST_F(UnitGrowthTest, ANewUnitWithExperienceAndKillsHasTheRecalculatedValues) {
    UnitTemplate& t = plain();
    t.attexp = 250;
    t.wdefexp = 80;
    t.sdefexp = 45;
    t.kills = 7;
    t.age = 5;
    const Unit& unit = *make(t);

    // Seven kills fall between the 3 kills of level 1 and the 11 of level 3, hence kill level 2
    // and 5 x 2 extra hit points.
    EXPECT_EQ(unit.baseHitPoints, 14);
    EXPECT_EQ(unit.maxHitPoints, 24);
    EXPECT_EQ(unit.hitPoints, 24);
    // base energy 11 (+1 for men in light armour), + 375 / 40 = 20, within the race's 20;
    // moves 5 + (20 - 11) / 3 = 8.
    EXPECT_EQ(unit.maxEnergy, 20);
    EXPECT_EQ(unit.energy, 20);
    EXPECT_EQ(unit.maxMoves, 8);
    EXPECT_EQ(unit.moves, 8);
    EXPECT_EQ(unit.secondAttack, 40) << "250 / 50 x 10 = 50, held to the axe's 40";
    // 80 weapon defence experience, at 40 per step of 5, gives 10.
    EXPECT_EQ(unit.secondWeaponDefence, 10);
    EXPECT_EQ(unit.doubleDamage, 15) << "250 / 100 x 10 = 20, held to 15";
    EXPECT_EQ(unit.stun, 0);
    EXPECT_EQ(unit.criticalHit, 5) << "250 / 200 x 7 = 7, held to 5";
    EXPECT_EQ(unit.secondShieldDefence, 20);
    // The three experiences are summed: 250 + 80 + 45 = 375.
    EXPECT_EQ(unit.veteran, 1) << "375 experience reaches the axe's 300";
    // Reaching veteran raised the template's upkeep of 3 to 6.
    EXPECT_EQ(unit.upkeep, 6);
    const std::map<int, int> skills = skillLevels(unit);
    EXPECT_EQ(skills.at(eWearArmourSkill), 1);
    for (int light : {eNegateTerrainMoveCostSkill, eNegateTerrainDangerSkill, eBuilderSkill, eSwimmingSkill})
        EXPECT_EQ(skills.count(light), 1u) << light;
}

TEST_F(UnitGrowthTest, CreationRulesByRaceTypeAndWeapon) {
    {  // A peasant: food for 4, no training, no soldier skill.
        // Type 9 with builder 0: base hit points 10 + 41 % 5 = 11, with no training bonus.
        const Unit& peasant = *make(kind(9, 0, kAxe, 0));
        EXPECT_EQ(peasant.maxFood, 4);
        EXPECT_FALSE(peasant.skills.has(eSoldierTrainingSkill));
        EXPECT_FALSE(peasant.skills.has(ePatriotSkill));
        EXPECT_EQ(peasant.baseHitPoints, 11) << "not trained";
    }
    {  // An orc archer.
        const Unit& orc = *make(kind(21, 3, kBow, 0));
        EXPECT_TRUE(orc.skills.has(eFletcherSkill));
        EXPECT_EQ(orc.poison, 90);
        EXPECT_EQ(orc.arrows, 30);
        EXPECT_EQ(orc.maxArrows, 30);
        EXPECT_EQ(orc.detect, 2);
        EXPECT_EQ(orc.skills.getLevel(eForestHunterSkill), 2);
        EXPECT_EQ(orc.skills.getLevel(eForestHunterPassiveSkill), 2);
        // Only the shape of the orc name is checked, since its letters depend on the draws.
        EXPECT_TRUE(std::regex_match(orc.name, std::regex("[WGK][rhd]a[kgz][hz]"))) << orc.name;
    }
    {  // A mounted man: big, twice the food, Mounted, the mount's speed and hit points.
        UnitTemplate& rider = kind(23, 0, kLance);
        rider.mount = 1;
        const Unit& unit = *make(rider);
        EXPECT_EQ(unit.size, 2);
        EXPECT_EQ(unit.maxFood, 12);
        EXPECT_TRUE(unit.effects.has(eMountedEffect));
        // Against the plain recruit, the mount adds 3 moves, 3 + 1 energy and 4 hit points. Men's
        // trample is 40, with 0 for no attack experience and armour level 1, so 40 + 0 + 30 - 30.
        EXPECT_EQ(unit.maxMoves, 4 + 3);
        EXPECT_EQ(unit.maxEnergy, 10 + 3 + 1);
        EXPECT_EQ(unit.baseHitPoints, 11 + 4 + 3);
        EXPECT_FALSE(unit.skills.has(eNegateTerrainMoveCostSkill)) << "riders do not get it";
        EXPECT_EQ(unit.trample, 40 + 0 + 30 - 30);
    }
    // Neither the castle crossbow, though it shoots, nor the sword gives race 4 any arrows.
    for (int weapon : {kCastleCrossbow, kSword}) {
        const Unit& unit = *make(kind(21, 4, weapon, 0));
        EXPECT_EQ(unit.arrows, 0) << weapon;
        EXPECT_EQ(unit.maxArrows, 0) << weapon;
    }
    {  // Owner 3's men are no patriots, and their pikes keep no watch.
        const Unit& unit = *make(kind(21, 0, kPike), 3);
        EXPECT_FALSE(unit.skills.has(ePatriotSkill));
        EXPECT_FALSE(unit.skills.has(ePatriotOnMoveSkill));
        EXPECT_FALSE(unit.skills.has(eWatchmanSkill));
        const Unit& other = *make(kind(21, 0, kPike), 1);
        EXPECT_EQ(other.skills.getLevel(eWatchmanSkill), 1);
    }
}

// Who built a unit decides its food, its armour skill, its soldier training and whether it is
// trained (3 more hit points on the roll of 11).
TEST_F(UnitGrowthTest, BuildersDecideFoodArmourAndTraining) {
    struct Case {
        int type;
        int builder;
        int maxFood;
        int food;
        bool wearsArmour;
        bool soldier;
        int baseHitPoints;
    };
    // Rows read type, builder, maximum food, carried food, wear-armour skill, soldier training and
    // base hit points; 14 is the roll's 11 plus 3 training. Slave-built units get half the food
    // room, no armour skill and no training, while bandit-built ones keep the training but not the
    // soldier skill.
    const Case cases[] = {
        {21, CITY_BLD, 6, 2, true, true, 14},  {21, MERC_BLD, 6, 6, true, true, 14},
        {21, 0, 6, 6, true, true, 14},         {21, SLAVE_BLD, 3, 2, false, false, 11},
        {21, BANDIT_BLD, 6, 6, true, false, 14}, {10, 0, 6, 6, true, true, 14},
        {10, SLAVE_BLD | NEUTR_BLD, 3, 2, false, true, 11}, {12, 0, 6, 2, true, true, 14 + 4},
    };
    for (const Case& c : cases) {
        // A template food of 2 shows which rows carry only that and which start full at 6.
        UnitTemplate& t = kind(c.type, 0, kAxe, c.builder);
        t.food = 2;
        const Unit& unit = *make(t);
        const std::string row = std::to_string(c.type) + "/" + std::to_string(c.builder);
        EXPECT_EQ(unit.maxFood, c.maxFood) << row;
        EXPECT_EQ(unit.food, c.food) << row;
        EXPECT_EQ(unit.skills.has(eWearArmourSkill), c.wearsArmour) << row;
        EXPECT_EQ(unit.skills.has(eSoldierTrainingSkill), c.soldier) << row;
        EXPECT_EQ(unit.baseHitPoints, c.baseHitPoints) << row;
    }

    // The repair armour check needs the player list, so the players are created first; only player
    // 0's unit gets the skill.
    startPlayers();
    EXPECT_TRUE(make(plain(), 0)->skills.has(eRepairArmourSkill)) << "the neutral player's";
    EXPECT_FALSE(make(plain(), 1)->skills.has(eRepairArmourSkill));

    // Race 19 copies men's numbers, so only its naming differs.
    rules.race(19) = human();
    const Unit& halfling = *make(kind(21, 19, kAxe));
    halfling_first_names = {"Pip"};
    halfling_last_names = {"Burrowes"};
    // The first halfling was named while both lists were empty, giving just the joining space;
    // filling the lists afterwards does not rename it.
    EXPECT_EQ(halfling.name, " ") << "lists empty at the time";
    EXPECT_EQ(make(kind(21, 19, kAxe))->name, "Pip Burrowes");
}

TEST_F(UnitGrowthTest, HeroesKnightErrantsAndTheirNames) {
    UnitTemplate& dwarfHero = kind(27, 1, kAxe, HERO_BLD);
    dwarfHero.hero = 1;
    int siegeMasters = 0;
    // Forty seeds show which dwarf hero skills are fixed and which are rolled: griffon rider and
    // clairvoyance come every time, siege master only on some seeds.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const Unit& unit = *make(dwarfHero, -1, seed);
        EXPECT_TRUE(unit.skills.has(eGriffonRiderSkill));
        EXPECT_TRUE(unit.skills.has(eClairvoyanceSkill));
        EXPECT_EQ(unit.name, "Borgrim Ironhelm");
        siegeMasters += unit.skills.has(eSiegeMasterSkill) ? 1 : 0;
    }
    // The bounds only ask that siege master is given neither on nearly all seeds nor on nearly
    // none.
    EXPECT_GT(siegeMasters, 5);
    EXPECT_LT(siegeMasters, 35);

    UnitTemplate& humanHero = kind(26, 0, kAxe, HERO_BLD);
    humanHero.hero = 1;
    const Unit& hero = *make(humanHero);
    EXPECT_EQ(hero.skills.getLevel(eRaiseMilitiaSkill), 2);
    EXPECT_TRUE(hero.skills.has(eInfantryGeneralSkill));
    EXPECT_FALSE(hero.skills.has(eClairvoyanceSkill));
    EXPECT_EQ(hero.name, "Aldren");

    UnitTemplate& errant = kind(69, 0, kAxe);
    errant.hero = 1;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const Unit& unit = *make(errant, -1, seed);
        EXPECT_EQ(unit.bearShield, 1);
        // Each knight errant gets exactly one of the bard and siege master skills.
        EXPECT_NE(unit.skills.has(eBardSkill), unit.skills.has(eSiegeMasterSkill));
        EXPECT_EQ(unit.name, "Sir Aubrey") << "knights errant always take noble names";
    }
}

TEST_F(UnitGrowthTest, MagicUsersGetTheirBooksCaster) {
    struct Case {
        int type;
        int race;
        int builder;
        int book;  // -1: no caster
        int power;
        int points;
    };
    // Rows read type, race, builder, expected book, power and casting points; type 72 of race 21
    // gets no caster when bandit-built, although with builder 0 it does.
    const Case cases[] = {
        {78, 0, CITY_BLD, 1, 2, 10}, {29, 14, 0, 4, 5, 50}, {6, 5, 0, 1, 2, 10},
        {72, 21, 0, 5, 4, 20},       {72, 21, BANDIT_BLD, -1, 0, 0}, {71, 5, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const Unit& unit = *make(kind(c.type, c.race, kAxe, c.builder));
        const qvx::SpellCaster* caster = unit.getSpellCaster();
        if (c.book < 0) {
            EXPECT_EQ(caster, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(caster, nullptr) << c.type;
        EXPECT_EQ(caster->bookSerial, c.book);
        EXPECT_EQ(caster->power, c.power);
        EXPECT_EQ(caster->castingPoints, c.points);
        EXPECT_EQ(caster->maxCastingPoints, c.points);
        // The caster records the id of the unit it belongs to.
        EXPECT_EQ(caster->unitId, unit.id);
    }
}

TEST_F(UnitGrowthTest, KillLevelsRaiseTheMaximumHitPoints) {
    struct Case {
        int kills;
        bool hero;
        int level;
    };
    // The rows mark the boundaries: for others, 3, 11, 17 and 18 kills give levels 1, 3, 4 and 5,
    // and 35 stays at 5; heroes reach 6 at 25 and 7 at 35.
    const Case cases[] = {{2, false, 0}, {3, false, 1},  {11, false, 3}, {17, false, 4},
                          {18, false, 5}, {35, false, 5}, {24, true, 5},  {25, true, 6},
                          {34, true, 6},  {35, true, 7}};
    Unit* unit = make(plain());
    for (const Case& c : cases) {
        unit->kills = c.kills;
        unit->hero = c.hero;
        unit->recalculate(false);
        // Each kill level adds 5 to the maximum hit points.
        EXPECT_EQ(unit->maxHitPoints, unit->baseHitPoints + 5 * c.level) << c.kills << " " << c.hero;
    }
    // A thrower keeps its maximum; so does a race that does not think.
    unit->maxHitPoints = 3;
    unit->weapon = kBow;
    unit->relinkRecords();
    // Relinking after the weapon change lets recalculate see the bow; the maximum of 3 is left as
    // it was.
    unit->recalculate(false);
    EXPECT_EQ(unit->maxHitPoints, 3);
}

TEST_F(UnitGrowthTest, IntelligenceDecidesWhatIsRecalculated) {
    Unit* unit = make(plain());
    unit->kills = 6;
    unit->attackExp = 100;
    unit->maxHitPoints = 1;
    unit->secondAttack = 3;

    // Race intelligence is read at each recalculation. At 0 nothing changes; at 1 hit points
    // follow the kills (6 kills, level 2, +10) but not combat values; at 2 the second attack is
    // also worked out, 100 / 50 x 10 = 20.
    human().intel = 0;
    unit->recalculate(false);
    EXPECT_EQ(unit->maxHitPoints, 1);
    EXPECT_EQ(unit->secondAttack, 3);

    human().intel = 1;
    unit->recalculate(false);
    EXPECT_EQ(unit->maxHitPoints, unit->baseHitPoints + 10);
    EXPECT_EQ(unit->secondAttack, 3);

    human().intel = 2;
    unit->recalculate(false);
    EXPECT_EQ(unit->secondAttack, 20);
}

TEST_F(UnitGrowthTest, WithoutRefillTheConditionStaysBelowTheNewMaxima) {
    Unit* unit = make(plain());
    unit->hitPoints = 5;
    unit->moves = 1;
    unit->energy = 2;
    unit->kills = 9;
    unit->attackExp = 400;
    // Without refill, the raised maxima leave hit points, moves and energy where they were;
    // recalculate(true) fills all three.
    unit->recalculate(false);
    EXPECT_GT(unit->maxHitPoints, 5);
    EXPECT_EQ(unit->hitPoints, 5);
    EXPECT_EQ(unit->moves, 1);
    EXPECT_EQ(unit->energy, 2);
    unit->recalculate(true);
    EXPECT_EQ(unit->hitPoints, unit->maxHitPoints);
    EXPECT_EQ(unit->moves, unit->maxMoves);
    EXPECT_EQ(unit->energy, unit->maxEnergy);
}

// Trample starts at 40 for men, 30 for orcs and uruks and 0 for other riders, every time.
TEST_F(UnitGrowthTest, TrampleIsWorkedOutAfreshEachTime) {
    const std::pair<int, int> cases[] = {{0, 40}, {3, 30}, {5, 30}, {4, 0}};
    for (const auto& [race, start] : cases) {
        UnitTemplate& rider = kind(23, race, kAxe, 0);
        rider.mount = 1;
        rider.attexp = 500;
        Unit* unit = make(rider);
        const int armourLevel = unit->skills.getLevel(eWearArmourSkill);
        // Attack experience 500 adds 50 and each armour level adds 30, less 30, and the result
        // never goes below 0.
        const int expected = std::max(0, start + 50 + 30 * armourLevel - 30);
        EXPECT_EQ(unit->trample, expected) << race;
        // Two more recalculations must give the same value, so trample is not added to what the
        // unit already had.
        unit->recalculate(false);
        unit->recalculate(false);
        EXPECT_EQ(unit->trample, expected) << race;
    }
}

TEST_F(UnitGrowthTest, MoraleBonusIsAddedToTheTrainedValuesAndClamped) {
    Unit* unit = make(plain());
    unit->attackExp = 100;
    unit->recalculate(false);
    ASSERT_EQ(unit->secondAttack, 20);
    // Worked through: second attack 20 + 30 = 50, held to 40; weapon defence 0 + 30; double damage
    // held to the axe's 15; accuracy rises by 30 from 0.
    unit->effects.effects.push_back(qvx::Effect(eInspiredByHeroEffect, 3));  // morale 4: +30
    unit->applyMoraleToCombatValues();
    EXPECT_EQ(unit->secondAttack, 40) << "held to the axe's 40";
    EXPECT_EQ(unit->secondWeaponDefence, 30);
    EXPECT_EQ(unit->doubleDamage, 15);
    EXPECT_EQ(unit->stun, 0) << "the axe teaches no stun";
    EXPECT_EQ(unit->secondShieldDefence, 0) << "no shield";
    EXPECT_EQ(unit->accuracy, 30);

    unit->effects.effects.clear();
    unit->effects.effects.push_back(qvx::Effect(eHungryEffect, 3));  // morale -2: -30
    unit->recalculate(false);
    // Accuracy is reset before the second call, which then lowers it to -30.
    unit->accuracy = 0;
    unit->applyMoraleToCombatValues();
    // 20 - 30 is held at 0.
    EXPECT_EQ(unit->secondAttack, 0);
    EXPECT_EQ(unit->accuracy, -30) << "accuracy is not clamped";
}

TEST_F(UnitGrowthTest, ExperienceTeachesMenArmourAndMakesVeterans) {
    Unit* unit = make(plain());
    ASSERT_EQ(unit->skills.getLevel(eWearArmourSkill), 1);
    // Battles and age together raise the armour skill: 2 battles at age 4 give level 2, and 5
    // battles at age 8 give 3.
    unit->battles = 2;
    unit->age = 4;
    unit->recalculate(false);
    EXPECT_EQ(unit->skills.getLevel(eWearArmourSkill), 2);
    unit->battles = 5;
    unit->age = 8;
    unit->recalculate(false);
    EXPECT_EQ(unit->skills.getLevel(eWearArmourSkill), 3);

    // 300 attack experience reaches the axe's level_1, making the unit a veteran and raising
    // upkeep once, from 3 to 6.
    unit->attackExp = 300;
    unit->recalculate(false);
    EXPECT_EQ(unit->veteran, 1);
    EXPECT_EQ(unit->upkeep, 6);
    unit->recalculate(false);
    EXPECT_EQ(unit->upkeep, 6) << "only once";

    // A hero template with enough experience to be a veteran keeps its own upkeep of 5.
    UnitTemplate& hero = kind(27, 0, kAxe, HERO_BLD);
    hero.hero = 1;
    hero.upkeep = 5;
    hero.attexp = 300;
    EXPECT_EQ(make(hero)->upkeep, 5) << "heroes keep their upkeep";
}

TEST_F(UnitGrowthTest, TheCurrentPlayerHearsOfVeteransAndNewSkills) {
    startPlayers();

    {
        // Veterans made at creation are not announced.
        LogCapture log;
        UnitTemplate& t = plain();
        t.attexp = 300;
        make(t, 1);
        EXPECT_FALSE(log.contains("has become a veteran!")) << "not when it is made";
    }
    UnitTemplate& archer = kind(21, 0, kBow);
    archer.typeName = "Bowman";
    // Gives the bow the same veteran threshold as the axe.
    weapon_skills_table[kBow].level_1 = 300;
    // Owner 1 is the current player set by startPlayers, so this unit's changes are announced.
    Unit* unit = make(archer, 1);
    unit->battles = 1;
    unit->age = 3;
    unit->attackExp = 300;
    {
        LogCapture log;
        unit->recalculate(false);
        ASSERT_FALSE(unit->name.empty());
        // Messages name the unit as its template's typeName followed by its name in single quotes.
        const std::string who = "Bowman '" + unit->name + "'";
        EXPECT_TRUE(log.contains(who + " has learned new skill(s)!")) << log.text();
        EXPECT_TRUE(log.contains(who + " has become a veteran!")) << log.text();
        EXPECT_EQ(unit->accuracy, 30);
        EXPECT_TRUE(unit->skills.has(eSwimmingSkill));
        EXPECT_EQ(unit->skills.getLevel(eForestHunterSkill), 3);
    }
    // Owner 2 is not the current player, so the further growth, a sword as second weapon and range
    // 4, comes without a message.
    unit->owner = 2;
    unit->age = 6;
    unit->battles = 2;
    {
        LogCapture log;
        unit->recalculate(false);
        EXPECT_EQ(unit->secondWeapon, kSword);
        EXPECT_EQ(unit->range, 4);
        EXPECT_FALSE(log.contains("has learned")) << "another player's unit";
    }
}

TEST_F(UnitGrowthTest, AWolfWithKillsMayBecomeAWolfLeader) {
    UnitTemplate& wolf = kind(13, 4, kAxe, 0);
    wolf.typeName = "Wolf";
    UnitTemplate& leader = kind(55, 4, kSword, 0);
    leader.skillSets = {qvx::SkillStateData(2, 0, eSummonWolfSkill, 0, false, "")};
    int leaders = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Unit* unit = make(wolf);
        unit->kills = 2;
        unit->age = 4;
        unit->name = "Greyfang";
        // The same seed is set twice: once to read the draw the test predicts (below 20 of 100
        // means promotion), and again so that recalculate makes that same draw.
        zul::srand(seed);
        const bool expected = zul::rand15() % 100 < 20;
        zul::srand(seed);
        unit->recalculate(false);
        // A promoted wolf becomes type 55, with the leader template's weapon and skill, but keeps
        // its kills, age and name.
        EXPECT_EQ(unit->type, expected ? 55 : 13) << seed;
        if (expected) {
            ++leaders;
            EXPECT_EQ(unit->weapon, kSword);
            EXPECT_EQ(unit->skills.getLevel(eSummonWolfSkill), 2);
            EXPECT_EQ(unit->kills, 2);
            EXPECT_EQ(unit->age, 4);
            EXPECT_EQ(unit->name, "Greyfang");
        }
    }
    // At least one of the sixty seeds must promote.
    EXPECT_GT(leaders, 0);
}

TEST_F(UnitGrowthTest, AgeBonuses) {
    struct Case {
        int race;
        int type;
        int age;
        int maxHitPoints;  // added
        int skin;          // added
        int crHit;         // added
        int curing;        // level after
        int healing;       // level after
    };
    // Rows read race, type and age, then what is added to hit points, skin and resistances[4], and
    // the curing and healing levels after. Race 9 gains at ages 1 and 11 but not 12; race 4 at
    // ages 3 and 9 but not 4; type 6 gets both skills at age 4, only curing at 8 and nothing at 5.
    const Case cases[] = {
        {9, 20, 1, 2, 0, 2, 0, 0},  {9, 20, 11, 2, 0, 2, 0, 0}, {9, 20, 12, 0, 0, 0, 0, 0},
        {4, 20, 3, 0, 1, 10, 0, 0}, {4, 20, 9, 0, 1, 10, 0, 0}, {4, 20, 4, 0, 0, 0, 0, 0},
        {0, 6, 4, 0, 0, 0, 1, 1},   {0, 6, 8, 0, 0, 0, 1, 0},   {0, 6, 5, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A bare Unit, not one from make, so only applyAgeBonuses changes it; resistances[4] stays
        // 0 without a bonus.
        Unit unit;
        unit.race = c.race;
        unit.type = c.type;
        unit.age = c.age;
        unit.maxHitPoints = 30;
        unit.skin = 2;
        unit.applyAgeBonuses();
        EXPECT_EQ(unit.maxHitPoints, 30 + c.maxHitPoints) << c.race << "/" << c.age;
        EXPECT_EQ(unit.skin, 2 + c.skin) << c.race << "/" << c.age;
        EXPECT_EQ(unit.resistances[4], c.crHit) << c.race << "/" << c.age;
        EXPECT_EQ(unit.skills.getLevel(eCuringSkill), c.curing) << c.age;
        EXPECT_EQ(unit.skills.getLevel(eHealingSkill), c.healing) << c.age;
    }
}

TEST_F(UnitGrowthTest, StrengthScoreWeighsArrowsMoraleAndSkin) {
    Unit* archer = make(kind(21, 4, kBow, 0));
    // Energy is set to its maximum so that the full score is taken at full strength.
    archer->energy = archer->maxEnergy;
    const int full = archer->getStrengthScore();
    ASSERT_GT(full, 0);
    archer->arrows = archer->maxArrows / 2;
    // Half the arrows takes 16 percent off the score.
    EXPECT_EQ(archer->getStrengthScore(), full - 16 * full / 100);
    archer->arrows = archer->maxArrows;

    archer->effects.effects.push_back(qvx::Effect(eHungryEffect, 1));  // morale 0
    // Morale 0 halves the score, and morale 3 adds 40 percent.
    EXPECT_EQ(archer->getStrengthScore(), full - full * 50 / 100);
    archer->effects.effects.clear();
    archer->effects.effects.push_back(qvx::Effect(eInspiredByHeroEffect, 2));  // morale 3
    EXPECT_EQ(archer->getStrengthScore(), full + 40 * full / 100);
    archer->effects.effects.clear();

    // Skin of 12 or more divides by 1: the whole hit points count once per point of skin.
    Unit* unit = make(plain());
    unit->skin = 12;
    const int withSkin12 = unit->getPower();
    unit->skin = 13;
    EXPECT_EQ(unit->getPower() - withSkin12, unit->maxHitPoints);
}

// Weapon score, power and level worked out by hand.
TEST_F(UnitGrowthTest, WeaponScorePowerAndLevel) {
    Unit unit;
    unit.weapon = kAxe;  // based 8
    unit.doubleDamage = 50;
    unit.criticalHit = 5;
    unit.secondAttack = 20;
    unit.secondShieldDefence = 30;
    unit.stun = 8;
    unit.secondWeaponDefence = 12;
    // x = 150 * 8 / 100 = 12, 12 * 105 / 100 = 12, 12 * 120 / 100 = 14; y = 14, z = 4 * 14 - 40 = 16;
    // 14 + 16 + 30 / 3 + 8 / 4 + 12 / 4 = 45
    EXPECT_EQ(unit.getWeaponScore(), 45);
    unit.shield = 1;  // strength 1.5: s = -15, taken away
    EXPECT_EQ(unit.getWeaponScore(), 60);
    unit.shield = 0;

    // A thrown weapon counts twice and ignores the second attack: x = 5, y = 10, z = 0.
    Unit archer;
    archer.weapon = kBow;
    archer.secondAttack = 50;
    EXPECT_EQ(archer.getWeaponScore(), 10);

    unit.maxEnergy = 20;
    unit.maxHitPoints = 30;
    unit.skin = 2;
    unit.helmet = kHelmet;  // protection 2
    // 45 + 20 / 2 + 5 * 2 + (30 / 10) * 2 + 30 = 101
    EXPECT_EQ(unit.getPower(), 101);
    // Power 101 gives level 3, and 181 gives level 6.
    EXPECT_EQ(unit.getLevel(), 3);
    unit.veteran = 1;
    unit.hero = true;
    // 101 + 20 = 121, + 60 = 181
    EXPECT_EQ(unit.getPower(), 181);
    EXPECT_EQ(unit.getLevel(), 6);

    unit.veteran = 0;
    unit.hero = false;
    unit.maxEnergy = 65535;  // tireless: 20 for the energy
    // The energy term becomes a flat 20 instead of 20 / 2 = 10, so power rises by 10.
    EXPECT_EQ(unit.getPower(), 101 - 10 + 20);
    unit.maxEnergy = 20;
    unit.lifeType = 2;  // undead: 20 as well
    EXPECT_EQ(unit.getPower(), 101 - 10 + 20);
}

TEST_F(UnitGrowthTest, ExperienceFactorCountsMountHeroArmourAndTraining) {
    Unit* unit = make(plain());
    // The base factor is 2, and the trained race adds 1.
    EXPECT_EQ(unit->getExperienceFactor(), 2 + 1);  // trained race
    unit->mount = 1;
    unit->hero = true;
    unit->skills.add(unit, eWearArmourSkill, 2, false, "");
    // Mount, hero and armour level 2 together bring the extra to 4 while training still counts.
    EXPECT_EQ(unit->getExperienceFactor(), 2 + 4);
    // Setting the race's trainingb to 0 drops the training part, leaving 3.
    human().trainingb = 0;
    EXPECT_EQ(unit->getExperienceFactor(), 2 + 3);
}

}  // namespace
}  // namespace qvtest
