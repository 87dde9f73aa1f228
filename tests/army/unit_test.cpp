// The unit record: construction values, cached rule records, and the small accessors.
#include <gtest/gtest.h>

#include "abilities/spell_caster.h"
#include "army/army_fixture.h"
#include "rules/unit_template.h"
#include "support/fake_services.h"
#include "support/rule_tables_fixture.h"
#include "zul/log_capture.h"

namespace qvtest {

using UnitTest = ArmyTest;

// A default-constructed unit sits outside the pool: id -1, not in use, no owner. Every link that
// goes through an index (template, mount relation, spell caster) resolves to null because nothing
// has been linked or assigned yet.
TEST_F(UnitTest, AFreshUnitHasItsConstructionValues) {
    Unit unit;
    EXPECT_EQ(unit.id, -1);
    EXPECT_FALSE(unit.isInUse());
    EXPECT_EQ(unit.owner, -1);
    EXPECT_TRUE(unit.reusable);
    EXPECT_EQ(unit.fedState, 1);
    EXPECT_EQ(unit.range, 3);
    EXPECT_EQ(unit.detect, 1);
    EXPECT_EQ(unit.birthplace, zul::Point(-1, -1));
    EXPECT_EQ(unit.mountRelation, -1);
    EXPECT_EQ(unit.spellCaster, -1);
    EXPECT_EQ(unit.name, "");
    EXPECT_EQ(unit.getTemplate(), nullptr);
    EXPECT_EQ(unit.getMountRelation(), nullptr);
    EXPECT_EQ(unit.getSpellCaster(), nullptr);
}

// Deleting a unit and asking the pool again hands back the same slot. The reset clears name, kills
// and armour, but hit points and weapon keep the old values, so whatever creates a unit has to
// write those itself.
TEST_F(UnitTest, AReusedSlotIsResetButKeepsWhatResetDoesNotName) {
    Unit* unit = Unit::newItem(nullptr);
    unit->name = "Aldo";
    unit->kills = 4;
    unit->armour[3] = 2;
    unit->hitPoints = 17;
    unit->weapon = 3;
    unit->skills.states.emplace_back(1, 0, 24, 0, false, "");
    Unit::delItem(unit->id);
    Unit* again = Unit::newItem(nullptr);
    // The check is an ASSERT because the field checks below only mean something if the same slot
    // came back.
    ASSERT_EQ(again, unit);
    EXPECT_EQ(again->name, "");
    EXPECT_EQ(again->kills, 0);
    EXPECT_EQ(again->getArmourTotal(), 0);
    EXPECT_EQ(again->hitPoints, 17) << "hit points are written by the unit's creation";
    EXPECT_EQ(again->weapon, 3);
}

// relinkRecords looks up template, race and weapon skill from whatever rule tables exist at that
// moment. Before any RuleTables object is built, every lookup gives null and the picture index
// stays -1.
TEST_F(UnitTest, RecordsAreLinkedFromTheTablesAndNullWithoutThem) {
    Unit* unit = Unit::newItem(nullptr);
    unit->type = 5;
    unit->race = 2;
    unit->weapon = 8;
    unit->relinkRecords();
    EXPECT_EQ(unit->getTemplate(), nullptr);
    EXPECT_EQ(unit->getRace(), nullptr);
    EXPECT_EQ(unit->getWeaponSkill(), nullptr);
    EXPECT_EQ(unit->pictureIndex, -1);

    // Once this RuleTables exists, the same relink finds records. The template's despicV2 "archer"
    // is looked up as "units_v2/archer", which the fake picture service maps to 12.
    RuleTables tables;
    tables.unitTemplate(5).typeName = "Archer";
    tables.unitTemplate(5).despicV2 = "archer";
    FakePictures pictures;
    pictures.indices["units_v2/archer"] = 12;
    qvx::ScopedPictureService scope(pictures);
    unit->relinkRecords();
    EXPECT_EQ(unit->getTemplate(), &tables.unitTemplate(5));
    EXPECT_EQ(unit->getRace(), &tables.race(2));
    ASSERT_NE(unit->getWeaponSkill(), nullptr);
    EXPECT_EQ(unit->getWeaponSkill()->weapon, 8);
    EXPECT_EQ(unit->pictureIndex, 12);
    // The display name falls back to the template's type name until the unit has a name of its
    // own.
    EXPECT_EQ(unit->getDisplayName(), "Archer");
    unit->name = "Tamsin";
    EXPECT_EQ(unit->getDisplayName(), "Tamsin");

    // A type outside the table yields null on relink instead of keeping the earlier template link.
    unit->type = 79;  // past the table
    unit->relinkRecords();
    EXPECT_EQ(unit->getTemplate(), nullptr);
}

TEST_F(UnitTest, ATemplateIsWrittenIntoTheUnit) {
    RuleTables tables;
    UnitTemplate& knight = tables.unitTemplate(0);
    knight.race = 0;
    knight.hero = 1;
    knight.offw = 29;
    knight.offw2 = 1;
    knight.defw = 4;
    knight.mount = 1;
    knight.attexp = 5;
    knight.wdefexp = 6;
    knight.sdefexp = 7;
    knight.upkeep = 9;
    knight.age = 20;
    knight.kills = 2;
    knight.food = 3;

    Unit* unit = Unit::newItem(nullptr);
    unit->age = 40;
    unit->effects.effects.push_back(qvx::Effect{});
    // With true as the second argument, applyTo copies fields such as offw into weapon and the
    // hero flag. It leaves the unit's age of 40 and its one existing effect untouched.
    knight.applyTo(*unit, true);
    EXPECT_EQ(unit->weapon, 29);
    EXPECT_TRUE(unit->hero);
    EXPECT_EQ(unit->age, 40) << "refreshing keeps the age";
    EXPECT_EQ(unit->effects.effects.size(), 1u);

    // initFromTemplate is the full write. It sets type to the template's index 0 and maps offw2 to
    // secondWeapon, defw to shield and the three exp fields to their experience values. It takes
    // age and kills from the template, fills food to its maximum and rebuilds the effect list.
    unit->initFromTemplate(knight);
    EXPECT_EQ(unit->type, 0);
    EXPECT_EQ(unit->secondWeapon, 1);
    EXPECT_EQ(unit->shield, 4);
    EXPECT_EQ(unit->mount, 1);
    EXPECT_EQ(unit->attackExp, 5);
    EXPECT_EQ(unit->weaponDefenceExp, 6);
    EXPECT_EQ(unit->shieldDefenceExp, 7);
    EXPECT_EQ(unit->upkeep, 9);
    EXPECT_EQ(unit->age, 20);
    EXPECT_EQ(unit->kills, 2);
    EXPECT_EQ(unit->food, unit->maxFood) << "a unit not built by a city is filled up";
    ASSERT_EQ(unit->effects.effects.size(), 1u) << "the old effects went, Mounted came";
    EXPECT_EQ(unit->effects.effects[0].effectId, eMountedEffect);
    EXPECT_EQ(unit->getTemplate(), &knight);
}

// Armour parts are indexed 1 to 6, and indices 0 and 7 read as 0. The total sums parts 1 to 6:
// 10+20+30+40+50+60 = 210.
TEST_F(UnitTest, ArmourPartsAndTotal) {
    Unit unit;
    for (int part = 1; part <= 6; ++part)
        unit.armour[part] = part * 10;
    EXPECT_EQ(unit.getArmourPart(0), 0);
    EXPECT_EQ(unit.getArmourPart(7), 0);
    EXPECT_EQ(unit.getArmourPart(3), 30);
    EXPECT_EQ(unit.getArmourTotal(), 210);
}

// Life type 0 is natural, and types 1 to 3 are unliving, with 2 and 3 also undead. A natural unit
// is tireless only at max energy 65535, not at 65534, and is hungry at fed state 0 or -2 but not
// at 1. The unliving rows are tireless and not hungry at fed states 0 and 1 alike.
TEST_F(UnitTest, LifeEnergyAndHunger) {
    struct Case {
        int lifeType;
        int maxEnergy;
        int fedState;
        bool natural, undead, unliving, tireless, hungry;
    };
    const Case cases[] = {
        {0, 100, 1, true, false, false, false, false},
        {0, 65535, 0, true, false, false, true, true},
        {0, 65534, -2, true, false, false, false, true},
        {1, 0, 0, false, false, true, true, false},
        {2, 0, 1, false, true, true, true, false},
        {3, 0, 0, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        Unit unit;
        unit.lifeType = c.lifeType;
        unit.maxEnergy = c.maxEnergy;
        unit.fedState = c.fedState;
        EXPECT_EQ(unit.isNatural(), c.natural) << c.lifeType;
        EXPECT_EQ(unit.isUndead(), c.undead) << c.lifeType;
        EXPECT_EQ(unit.isUnliving(), c.unliving) << c.lifeType;
        EXPECT_EQ(unit.isTireless(), c.tireless) << c.lifeType << " " << c.maxEnergy;
        EXPECT_EQ(unit.isHungry(), c.hungry) << c.lifeType << " " << c.fedState;
    }
}

// Flying comes from a skill state with 24 as its third value. The griffon has one, and once rider
// and griffon share a mount relation the rider flies as well. A swimmer (25) that also gets 24
// stops counting as a swimmer.
TEST_F(UnitTest, FlyingAndSwimming) {
    std::vector<Unit*> units = newUnits(3);
    Unit* rider = units[0];
    Unit* griffon = units[1];
    Unit* swimmer = units[2];
    griffon->skills.states.emplace_back(1, 0, 24, 0, false, "");
    EXPECT_FALSE(rider->canFly()) << "on foot";
    // Each side is given the relation separately, and the rider's canFly follows it to its mount.
    qvx::MountRelation* pair = qvx::MountRelation::create(rider, griffon);
    rider->setMountRelation(pair);
    griffon->setMountRelation(pair);
    EXPECT_TRUE(rider->canFly()) << "on a flying mount";
    EXPECT_TRUE(griffon->canFly());

    swimmer->skills.states.emplace_back(1, 0, 25, 0, false, "");
    EXPECT_TRUE(swimmer->isSwimmer());
    swimmer->skills.states.emplace_back(1, 0, 24, 0, false, "");
    EXPECT_FALSE(swimmer->isSwimmer()) << "a swimmer that flies is no swimmer";
}

// Before any skills or effects, the queries give 0, an empty name and false. Afterwards the unit
// id comes from the first field of the 89 entry (14), and the taskforce name from the string of
// the 97 entry. The only effect, id 48 at level 1, makes the unit dismounted.
TEST_F(UnitTest, SkillAndEffectQueries) {
    Unit unit;
    EXPECT_EQ(unit.getUnitId(), 0);
    EXPECT_EQ(unit.getTaskforceName(), "");
    EXPECT_FALSE(unit.canWearHeavyArmour());
    EXPECT_FALSE(unit.isDismounted());
    unit.skills.states.emplace_back(14, 0, 89, 0, false, "");
    unit.skills.states.emplace_back(1, 0, 97, 0, false, "north");
    unit.skills.states.emplace_back(2, 0, 59, 0, false, "");
    qvx::Effect dismounted;
    dismounted.effectId = 48;
    dismounted.level = 1;
    unit.effects.effects.push_back(dismounted);
    EXPECT_EQ(unit.getUnitId(), 14);
    EXPECT_EQ(unit.getTaskforceName(), "north");
    EXPECT_TRUE(unit.canWearHeavyArmour());
    EXPECT_TRUE(unit.isDismounted());
}

// Each entry carries level, effect id and a flag. A true flag gives the effect at that level;
// false takes it away, so the earlier Diseased is removed.
TEST_F(UnitTest, AnEffectListGivesAndTakesEffects) {
    Unit unit;
    unit.addEffect(10, 1);  // Diseased
    qvx::EffectStateList list;
    list.emplace_back(2, 23, true);   // Hungry at level 2
    list.emplace_back(1, 10, false);  // no Diseased
    unit.applyEffectSet(list);
    EXPECT_EQ(unit.effects.getLevel(23), 2);
    EXPECT_FALSE(unit.effects.has(10));
}

// The picture name is "units_v1/" plus battlepicV1 plus "_rear" when the first argument is false
// or "_front" when true, then "_dismounted". Only the rear one is available in the fake, so the
// front request gives null. The fake records each requested name.
TEST_F(UnitTest, BattlePictureOfTheTemplate) {
    FakePictures pictures;
    qvx::ScopedPictureService installed(pictures);
    pictures.available["units_v1/archer_rear_dismounted"] = {40, 40};
    RuleTables tables;
    tables.unitTemplate(5).battlepicV1 = "archer";
    Unit unit;
    unit.type = 5;
    EXPECT_EQ(unit.getBattlePicture(false, true), nullptr) << "no template linked yet";
    unit.relinkRecords();
    EXPECT_NE(unit.getBattlePicture(false, true), nullptr);
    EXPECT_EQ(unit.getBattlePicture(true, true), nullptr);
    EXPECT_EQ(pictures.resources.back(), "units_v1/archer_front_dismounted");
}

// Each pair is (weapon, expected parry experience). For example, weapons 0 and 16 give 4, 19 and
// 25 give 15, and 1 and 30 give 10.
TEST_F(UnitTest, ParryExperienceByWeapon) {
    const std::pair<int, int> cases[] = {{0, 4},   {16, 4},  {20, 6},  {5, 8},   {9, 8},  {3, 11},
                                         {8, 11},  {15, 11}, {28, 11}, {7, 12},  {2, 13}, {24, 13},
                                         {29, 13}, {19, 15}, {25, 15}, {1, 10},  {30, 10}};
    for (const auto& c : cases) {
        Unit unit;
        unit.weapon = c.first;
        EXPECT_EQ(unit.getParryExperience(), c.second) << "weapon " << c.first;
    }
}

// Flags read false until the template is linked. After that, a query holds only when every asked
// bit is set: CITY|SLAVE matches, while CITY|HERO fails on the missing HERO bit.
TEST_F(UnitTest, TemplateFlagsNeedATemplate) {
    RuleTables tables;
    tables.unitTemplate(9).builderId = CITY_BLD | SLAVE_BLD;
    Unit unit;
    unit.type = 9;
    EXPECT_FALSE(unit.hasTemplateFlags(CITY_BLD));
    unit.relinkRecords();
    EXPECT_TRUE(unit.hasTemplateFlags(CITY_BLD | SLAVE_BLD));
    EXPECT_FALSE(unit.hasTemplateFlags(CITY_BLD | HERO_BLD));
}

// Without an army, getArmy returns null and logs an Info line naming the unit's id. Homeland needs
// both an army and a birthplace. From an army at (15, 4), a birthplace 9 cells away counts, but
// one 10 cells away does not.
TEST_F(UnitTest, ArmyLinkAndHomeland) {
    Unit* unit = Unit::newItem(nullptr);
    {
        // The capture is scoped to the block so it sees only the getArmy message.
        LogCapture log;
        EXPECT_EQ(unit->getArmy(), nullptr);
        EXPECT_TRUE(log.contains("[Info] [Unit::getArmy] Army not set in unit '" + std::to_string(unit->id) + "'"));
    }
    EXPECT_FALSE(unit->isInHomeland());

    Army* army = Army::createItemAt(15, 4, nullptr);
    army->addUnits({unit});
    EXPECT_EQ(unit->getArmy(), army);
    EXPECT_FALSE(unit->isInHomeland()) << "no birthplace";
    unit->birthplace = zul::Point(6, 4);
    EXPECT_TRUE(unit->isInHomeland()) << "nine cells away";
    unit->birthplace = zul::Point(5, 4);
    EXPECT_FALSE(unit->isInHomeland()) << "ten cells away";
}

// A caster fresh from the pool has power 0 and its three links set to -1, and a unit reaches it
// through its spellCaster index. Power names cover 0 to 6; 7 and -1 read "undefined".
TEST_F(UnitTest, SpellCasterOfAUnit) {
    qvx::SpellCaster* caster = qvx::SpellCaster::newItem(nullptr);
    EXPECT_EQ(caster->power, 0);
    EXPECT_EQ(caster->unitId, -1);
    EXPECT_EQ(caster->bookSerial, -1);
    EXPECT_EQ(caster->spareId, -1);
    Unit unit;
    unit.spellCaster = caster->id;
    EXPECT_EQ(unit.getSpellCaster(), caster);

    const char* names[] = {"helpless", "weak", "normal", "above average", "strong", "very strong", "ultimate"};
    for (int power = 0; power <= 6; ++power)
        EXPECT_EQ(qvx::SpellCaster::getPowerName(power), names[power]);
    EXPECT_EQ(qvx::SpellCaster::getPowerName(7), "undefined");
    EXPECT_EQ(qvx::SpellCaster::getPowerName(-1), "undefined");
}

}  // namespace qvtest
