// The unit panel's pages: the rows, their order, words and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "abilities/spell_caster.h"
#include "abilities/spell_caster_recipes.h"
#include "army/army_fixture.h"
#include "army/info_table.h"
#include "rules/alignment.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "support/equipment_tables_fixture.h"
#include "support/rule_tables_fixture.h"
#include "world/test_data_switch.h"

namespace qvtest {
namespace {

// Builds a wounded, hungry human swordsman and checks the rows that Unit::describe writes into an
// InfoTable for each page: 0 main, 1 experience, 2 skills, 3 effects and 4 spell caster, while
// pages 5 and -1 stay empty. rows_of flattens each row into one label|value|colour string, so a
// whole page compares as one vector, and has_row_labelled matches a label exactly. The fixture
// saves and clears the global skill table in SetUp, lets tests register skills through
// defineSkill, and restores the saved table in TearDown. Several expectations change with
// show_test_data, which adds birthplace, status and hidden-skill rows.
constexpr int kSwordsmanType = 5;
// Index into the weapon table. It shares the value 1 with kDescHeavyMail, which indexes the armour
// table instead.
constexpr int kDescSword = 1;
// The bow's length of 9 is still not shown on the experience page, which is what ExperiencePage
// checks.
constexpr int kBow = 3;
constexpr int kDescHeavyMail = 1;

std::vector<WeaponData> weapons() {
    // Twenty-three default records make every weapon index up to 22 valid. ExperiencePage uses the
    // unnamed record 22 as a unit with no weapon of its own.
    std::vector<WeaponData> records(23);
    WeaponData& sword = records[kDescSword];
    sword.name = "Sword";
    sword.type = 2 | 4;  // thrusting, slashing
    sword.based = 6;
    sword.length = 3;
    // The experience page adds each of these to the unit's own value. Accuracy 50 + 5 shows 55 %,
    // secatt 10 + 1 shows 11 %, ddam 5 + 3 shows 8 %, stun 4 + 1 and crhit 3 + 2 both show 5 %.
    sword.accuracy = 50;
    sword.secatt = 10;
    sword.secdef = 20;
    sword.ddam = 5;
    sword.stun = 4;
    sword.crhit = 3;
    WeaponData& bow = records[kBow];
    bow.name = "Bow";
    bow.shoot = 1;
    bow.type = 1;
    bow.length = 9;
    return records;
}

std::vector<ArmourData> armour() {
    // Record 0 stays empty, so mail 0 gives the plain "Armour:|5/0" label. Record 1 is the heavy
    // mail whose maximum shows as 12 on the main page.
    return {ArmourData(), EquipmentTables::piece(2, 2, {0, 0, 4, 4, 4, 0}, 20)};
}

// "label|value|colour" per row.
std::vector<std::string> rows_of(const Unit& unit, int page) {
    InfoTable table;
    unit.describe(table, page);
    std::vector<std::string> rows;
    for (const InfoRow& row : table.getRows())
        rows.push_back(row.label + "|" + row.value + "|" + std::to_string(row.colour));
    return rows;
}

bool has_row_labelled(const std::vector<std::string>& rows, const std::string& label) {
    // Matches the label plus its separator at the start of the row, so a label is not found inside
    // a longer one that merely begins with it.
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.rfind(label + "|", 0) == 0; });
}

class UnitDescriptionTest : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        // unit_skills is global. Saving it here and restoring it in TearDown keeps skills defined
        // by one test out of the others, and clearing it leaves only what defineSkill adds.
        saved_skills_ = unit_skills;
        unit_skills.clear();
        RaceData::copyName(rules.race(0).name, "Human");
        rules.unitTemplate(kSwordsmanType).typeName = "Swordsman";

        // A wounded, hungry swordsman in heavy mail, with some gold and a natural skin.
        unit.type = kSwordsmanType;
        unit.race = 0;
        unit.weapon = kDescSword;
        unit.relinkRecords();
        unit.id = 7;
        unit.name = "Aldric";
        unit.size = 1;
        unit.hitPoints = 4;
        unit.maxHitPoints = 20;
        unit.moves = 8;
        unit.maxMoves = 10;
        unit.energy = 12;
        unit.maxEnergy = 30;
        unit.ration = 1;
        unit.food = 1;
        unit.maxFood = 4;
        unit.wage = 2.5f;
        unit.savings = 1.0f;
        unit.upkeep = 2;
        unit.mail = kDescHeavyMail;
        // Pieces 2 + 2 + 1 give the 5 in "Armour (Heavy):|5/12|2". Five is not above half of 12,
        // so the row takes colour 2.
        unit.armour[3] = 2;
        unit.armour[4] = 2;
        unit.armour[5] = 1;
        unit.skin = 2;
        unit.bearShield = 1;
        // At level 3 the main page offers "Can wear heavier armour!". The variant that sets the
        // level to 2 loses that row.
        unit.skills.add(&unit, eWearArmourSkill, 3, false, "");
    }
    void TearDown() override {
        unit_skills = saved_skills_;
        ArmyTest::TearDown();
    }

    qvx::Skill& defineSkill(int id, const std::string& name, bool visible) {
        // The table keeps shared ownership of the skill, so the returned reference stays valid for
        // the rest of the test.
        auto skill = std::make_shared<qvx::Skill>();
        skill->id = id;
        skill->name = name;
        skill->visible = visible;
        unit_skills.push_back(skill);
        return *skill;
    }

    RuleTables rules;
    EquipmentTables equipment{weapons(), std::vector<ShieldData>(2), armour()};
    Unit unit;

private:
    qvx::SkillTable saved_skills_;
};

TEST_F(UnitDescriptionTest, MainPage) {
    // Taken from the unit rather than written out, so the title row follows however getLevel
    // derives it.
    const std::string level = std::to_string(unit.getLevel());
    const std::vector<std::string> expected = {
        "Aldric||3",
        "Swordsman (lvl " + level + ")||0",
        "Race/Size:|Human/Normal|0",
        "Hit points:|4/20|2",
        "Morale:|Normal|0",
        "Moves:|8/10|0",
        "Energy:|12/30|0",
        "Food:|1/4|2",
        "Gold/Upkeep[gold]:|3/2|0",
        "Range/Detect:|3/1|0",
        "Armour (Heavy):|5/12|2",
        "Skin:|2|0",
        "Can wear heavier armour!||1",
        "Can bear shield!||1",
    };
    EXPECT_EQ(rows_of(unit, 0), expected);

    // With the test data: alignment, birthplace, index, status, score and task force follow the
    // skin row.
    show_test_data = true;
    const std::vector<std::string> rows = rows_of(unit, 0);
    // The first twelve rows, through "Skin:", do not change. The six test-data rows take indices
    // 12 to 17, ahead of the two "Can ..." rows.
    const std::vector<std::string> testRows(rows.begin() + 12, rows.begin() + 18);
    const std::vector<std::string> expectedTestRows = {
        qvx::NeutralAlignment::instance().getName() + "||0",
        "Born at:|(-1,-1)|0",
        "Index:|7|0",
        "Status:|0|0",
        "Current Score:|" + std::to_string(unit.getStrengthScore()) + "|0",
        "Taskforce: ||0",
    };
    EXPECT_EQ(testRows, expectedTestRows);
}

TEST_F(UnitDescriptionTest, MainPageVariants) {
    struct Case {
        const char* name;
        void (*change)(Unit&);
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each case changes its own copy of the fixture unit, so the cases cannot affect each other.
    // Present rows must match in full, absent ones only by label. Raising armour[5] to 4 gives 2 +
    // 2 + 4 = 8 of 12, which is above half, so the colour drops to 0.
    const Case cases[] = {
        {"a tireless unit has no energy row", [](Unit& u) { u.maxEnergy = 65535; }, {}, {"Energy:"}},
        {"a tired unit shows its fatigue",
         [](Unit& u) {
             // Negative energy is shown as "Tired" in colour 2 instead of as a fraction.
             u.energy = -3;
             u.maxEnergy = 10;
         },
         {"Energy:|Tired|2"},
         {}},
        {"a unit that needs no food has no food row", [](Unit& u) { u.ration = 0; }, {}, {"Food:"}},
        {"an archer shows its arrows",
         [](Unit& u) {
             u.maxArrows = 12;
             u.arrows = 0;
         },
         {"Arrows:|0/12|2"},
         {}},
        {"without mail the label is plain",
         [](Unit& u) { u.mail = 0; },
         {"Armour:|5/0|0", "Can wear heavier armour!||1"},
         {}},
        {"armour above half its maximum is plain", [](Unit& u) { u.armour[5] = 4; },
         {"Armour (Heavy):|8/12|0"}, {}},
        {"armour skill at the mail's weight: nothing heavier",
         [](Unit& u) { u.skills.add(&u, eWearArmourSkill, 2, true, ""); },
         {},
         {"Can wear heavier armour!"}},
        {"a unit with a shield", [](Unit& u) { u.shield = 1; }, {}, {"Can bear shield!"}},
        {"mana upkeep, high morale, no name, healthy",
         [](Unit& u) {
             u.name.clear();
             // Five of 20 hit points shows colour 0, where the fixture's 4 of 20 shows colour 2.
             u.hitPoints = 5;
             // The inspired effect lifts morale to "High" in colour 1, and the cleared name
             // removes the first row.
             u.effects.push(u, qvx::Effect(eInspiredByHeroEffect, 1));
         },
         {"Hit points:|5/20|0", "Morale:|High|1"},
         {"Aldric"}},
        {"panic",
         [](Unit& u) { u.effects.push(u, qvx::Effect(eTerrifiedEffect, 2)); },
         {"Morale:|Panic|2"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit variant = unit;
        c.change(variant);
        const std::vector<std::string> rows = rows_of(variant, 0);
        for (const std::string& row : c.present)
            EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
        for (const std::string& label : c.absent)
            EXPECT_FALSE(has_row_labelled(rows, label)) << label;
        // show_test_data is not set here, so no variant may carry the birthplace row.
        EXPECT_FALSE(has_row_labelled(rows, "Born at:"));
    }

    // Paid in mana, and at home: a human standing within 9 cells of his birthplace.
    rules.race(0).isManaCost = true;
    // From (3,2) to the army at (5,2) is 2 cells, within the 9 that count as home.
    unit.birthplace = zul::Point(3, 2);
    Army* army = Army::createItemAt(5, 2, nullptr);
    unit.army = army;
    const std::vector<std::string> rows = rows_of(unit, 0);
    EXPECT_TRUE(has_row_labelled(rows, "Gold/Upkeep[mana]:"));
    // Third from last: the homeland row comes just before the two "Can ..." rows.
    EXPECT_EQ(rows.at(rows.size() - 3), "Is in Homeland!||1");
}

TEST_F(UnitDescriptionTest, ExperiencePage) {
    unit.age = 3;
    unit.kills = 2;
    unit.battles = 4;
    unit.attackExp = 30;
    unit.weaponDefenceExp = 20;
    unit.shieldDefenceExp = 10;
    unit.accuracy = 5;
    unit.secondAttack = 1;
    unit.secondWeaponDefence = 2;
    // Shown as 7 %. The sword's secdef of 20 goes only to the 2nd weapon defense row, 20 + 2 = 22
    // %.
    unit.secondShieldDefence = 7;
    unit.doubleDamage = 3;
    unit.stun = 1;
    unit.criticalHit = 2;
    const std::vector<std::string> expected = {
        "Experience:||4",
        "Age:|3|0",
        "Kills:|2|0",
        "Battles:|4|0",
        "Attack:|30|0",
        "Weapon defence:|20|0",
        "Shield defence:|10|0",
        "Weapon and battle skills:||4",
        "Name: |Sword|0",
        "Weapon type: |Thrusting,Slashing|0",
        "Base damage: |6|0",
        "Length: |3|0",
        "Accuracy:|55 %|0",
        "2nd attack:|11 %|0",
        "2nd weapon defense:|22 %|0",
        "2nd shield defense:|7 %|0",
        "Double damage:|8 %|0",
        "Stun:|5 %|0",
        "Critical hit:|5 %|0",
    };
    EXPECT_EQ(rows_of(unit, 1), expected);

    unit.trample = 30;
    // Trample is appended after the critical-hit row only once it is set.
    EXPECT_EQ(rows_of(unit, 1).back(), "Trample:|30 %|0");

    // A bow has no length; the undead and the dead have no experience rows; a unit with no
    // weapon of its own no weapon rows.
    unit.weapon = kBow;
    // lifeType 2 removes the experience rows such as Attack, but the weapon rows stay.
    unit.lifeType = 2;
    std::vector<std::string> rows = rows_of(unit, 1);
    EXPECT_FALSE(has_row_labelled(rows, "Length: "));
    EXPECT_TRUE(has_row_labelled(rows, "Weapon type: "));
    EXPECT_FALSE(has_row_labelled(rows, "Attack:"));
    unit.lifeType = 1;
    // lifeType 1 also loses the experience rows, while lifeType 3 below keeps them.
    EXPECT_FALSE(has_row_labelled(rows_of(unit, 1), "Shield defence:"));
    unit.lifeType = 3;
    EXPECT_TRUE(has_row_labelled(rows_of(unit, 1), "Shield defence:"));
    unit.weapon = 22;
    // The 7 rows are the Experience header and the six rows from Age to Shield defence. No weapon
    // rows, skill header or trample row follow.
    EXPECT_EQ(rows_of(unit, 1).size(), 7u);
}

TEST_F(UnitDescriptionTest, SkillsPageShowsHiddenSkillsOnlyWithTheTestData) {
    defineSkill(eScoutSkill, "Scout", true);
    defineSkill(eTaskforceSkill, "Task force", false);
    defineSkill(eWearArmourSkill, "Armour", true);
    // Replaces the fixture's skill set, so only the three skills added below appear.
    unit.skills = qvx::SkillSet();
    unit.skills.add(&unit, eScoutSkill, 2, false, "");
    unit.skills.add(&unit, eTaskforceSkill, 1, false, "north");
    unit.skills.add(&unit, eWearArmourSkill, 3, false, "");
    unit.skills.lookup(eScoutSkill).cooldown = 2;
    unit.spearWontBreak = 1;
    unit.poison = 4;
    unit.ration = 0;
    // Rows from the unit's own fields come before the skills. Armour comes before Scout even
    // though Scout was added first, and the hidden Task force is left out.
    const std::vector<std::string> expected = {
        "Skills:||4",          "Spear won't break||0", "Bear shield||0", "Poison:|4|0",
        "Doesn't need food||0", "Armour|lvl:3|0",        "Scout|lvl:2,coold:2|0",
    };
    EXPECT_EQ(rows_of(unit, 2), expected);
    show_test_data = true;
    // With test data the hidden skill appears last, its text "north" not shown.
    EXPECT_EQ(rows_of(unit, 2).back(), "Task force|lvl:1|0");
    // A ration of 0 also removes the Food row from the main page.
    EXPECT_FALSE(has_row_labelled(rows_of(unit, 0), "Food:"));
}

TEST_F(UnitDescriptionTest, EffectsPage) {
    unit.effects.push(unit, qvx::Effect(eBlessed, 1));  // good, lasts 3 turns
    // A 3-turn effect at age 1 reports expire:2.
    unit.effects.effects.back().age = 1;
    unit.effects.push(unit, qvx::Effect(ePoisoned, 1));  // bad, lasts
    unit.effects.push(unit, qvx::Effect(eMountedEffect, 1));  // neither
    unit.effects.push(unit, qvx::Effect(eHungryEffect, 2));  // bad, one turn
    const std::vector<std::string> expected = {
        "Effects:||4",
        "Blessed|lvl:1, expire:2|1",
        "Poisoned|lvl:1|2",
        "Mounted|lvl:1|0",
        "Hungry|lvl:2|2",
    };
    // Colour 1 marks a good effect, 2 a bad one and 0 neither. Only Blessed carries an expiry.
    EXPECT_EQ(rows_of(unit, 3), expected);
}

TEST_F(UnitDescriptionTest, SpellCasterPageAndOtherPages) {
    EXPECT_TRUE(rows_of(unit, 4).empty()) << "no spell caster";
    qvx::SpellCaster* caster = qvx::SpellCaster::newItem(nullptr);
    // Power 3 is rendered as "above average".
    caster->power = 3;
    caster->castingPoints = 4;
    caster->maxCastingPoints = 10;
    unit.spellCaster = caster->id;
    const std::vector<std::string> expected = {
        "Spell caster:||4", "Power|above average|0", "Casting Points|4/10|0",
        "Unknown spellbook||0", "||0", "Known spells:||4",
    };
    EXPECT_EQ(rows_of(unit, 4), expected);
    caster->bookSerial = 8;  // names no book
    // A serial that names no book renders the same rows as having no book at all.
    EXPECT_EQ(rows_of(unit, 4), expected);

    // A known book: its name, then each of its spells, not ready while the caster's record of it
    // keeps it from being cast.
    caster->bookSerial = qvx::eBlackSpellBook;
    caster->castedMagic.push_back({"Raise Dead", {0, 0}});
    caster->castedMagic.push_back({"Defile Ritual", {1, 1}});  // recharged: ready
    // The book's four spells are listed in name order. Only Raise Dead, whose record holds {0, 0},
    // is "not ready" in colour 2.
    const std::vector<std::string> known = {
        "Spell caster:||4", "Power|above average|0", "Casting Points|4/10|0",
        "Black Spellbook||0", "||0", "Known spells:||4",
        "Dark Portal|ready|1", "Defile Ritual|ready|1", "Raise Dead|not ready|2",
        "Restore Magic Armor|ready|1",
    };
    EXPECT_EQ(rows_of(unit, 4), known);
    EXPECT_TRUE(rows_of(unit, 5).empty());
    // Pages past 4, and negative pages, write no rows.
    EXPECT_TRUE(rows_of(unit, -1).empty());
}

}  // namespace
}  // namespace qvtest
