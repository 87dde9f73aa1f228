// The unit panel's five pages: main values, experience and weapon, skills, effects and the
// spell caster, as rows of an info table.
#include <string>
#include <vector>

#include "abilities/spell_book.h"
#include "abilities/spell_caster.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_kinds.h"
#include "rules/alignment.h"
#include "rules/effect_template.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/race_data.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "world/test_data_switch.h"

namespace {

// Row colours of the info table.
constexpr int kPlain = 0;
constexpr int kGood = 1;
constexpr int kBad = 2;
constexpr int kName = 3;
constexpr int kHeader = 4;

using namespace unit_kinds;

// Sizes 0 to 3 pick one of the four names, and any other size gives an empty string. For example,
// size 1 gives "Normal", while size 4 or -1 leaves only the race in the row.
std::string size_name(int size) {
    static const char* const names[] = {"Small", "Normal", "Big", "ARMY"};
    return size >= 0 && size <= 3 ? names[size] : "";
}

// The words of the weapon's type bits, joined by ",".
std::string weapon_type_words(const WeaponData& weapon) {
    static const char* const words[] = {"Throwing", "Thrusting", "Slashing", "Bashing", "Magic"};
    std::string text;
    // Bit n of weapon.type selects words[n], and only the low five bits are read. For example,
    // type 6 (bits 1 and 2) gives "Thrusting,Slashing". Type 0 gives an empty string, which
    // describe_experience uses to skip the weapon type row.
    for (int bit = 0; bit < 5; ++bit) {
        if ((weapon.type & (1 << bit)) == 0)
            continue;
        if (!text.empty())
            text += ",";
        text += words[bit];
    }
    return text;
}

void describe_main(const Unit& unit, InfoTable& table) {
    const UnitTemplate* unitTemplate = unit.getTemplate();
    const RaceData* race = unit.getRace();
    if (!unit.name.empty())
        table.addLabelRow(unit.name, kName);
    // A unit without a template still gets its level row, with an empty type name, such as " (lvl
    // 3)".
    const std::string typeName = unitTemplate != nullptr ? unitTemplate->typeName : "";
    table.addLabelRow(typeName + " (lvl " + std::to_string(unit.getLevel()) + ")");
    table.addTextPairRow("Race/Size:", race != nullptr ? std::string(race->name) : "",
                         size_name(unit.size));
    // Hit points turn red below a quarter of the maximum, using integer division. With a maximum
    // of 30, 30/4 is 7, so 6 hit points is bad and 7 is plain.
    table.addPairRow("Hit points:", unit.hitPoints, unit.maxHitPoints,
                     unit.hitPoints < unit.maxHitPoints / 4 ? kBad : kPlain);
    const int morale = unit.getMorale();
    // Morale exactly 1 is plain, below 1 is bad and above 1 is good.
    table.addTextRow("Morale:", morale_name(morale),
                     morale < 1 ? kBad : (morale > 1 ? kGood : kPlain));
    table.addPairRow("Moves:", unit.moves, unit.maxMoves);
    // Only units whose maximum energy is below kTirelessEnergy get an energy row. At 0 or less
    // energy the fatigue name replaces the number pair.
    if (unit.maxEnergy < kTirelessEnergy) {
        if (unit.energy < 1)
            table.addTextRow("Energy:", unit.getFatigueName(), kBad);
        else
            table.addPairRow("Energy:", unit.energy, unit.maxEnergy);
    }
    // Units with ration 0 get no food row; the skills page lists them as not needing food. Food
    // below 2 is flagged bad.
    if (unit.ration != 0)
        table.addPairRow("Food:", unit.food, unit.maxFood, unit.food < 2 ? kBad : kPlain);
    // A race without data counts as paid in gold.
    const bool paidInMana = race != nullptr && race->isManaCost;
    // The first number is wage plus savings, cast to int; the second is the upkeep.
    table.addPairRow(std::string("Gold/Upkeep") + (paidInMana ? "[mana]" : "[gold]") + ":",
                     static_cast<int>(unit.wage + unit.savings), unit.getUpkeep());
    if (unit.maxArrows != 0)
        table.addPairRow("Arrows:", unit.arrows, unit.maxArrows, unit.arrows == 0 ? kBad : kPlain);
    table.addPairRow("Range/Detect:", unit.range, unit.detect);

    const ArmourData* mail = unit.mail != 0 ? armour_record(unit.mail) : nullptr;
    const int total = unit.getArmourTotal();
    const int maximum = unit.getMaxArmourTotal();
    // Armour is flagged bad when the current total is at most half of the worn maximum. With
    // maximum 10, a total of 5 is bad and 6 is plain. With nothing worn the maximum is 0, so the
    // row is never flagged.
    table.addPairRow(mail != nullptr ? "Armour (" + mail->getWeightName() + "):" : "Armour:", total,
                     maximum, maximum != 0 && 2 * total <= maximum ? kBad : kPlain);
    if (unit.skin > 0)
        table.addNumberRow("Skin:", unit.skin);

    // These rows appear only while the test data switch is on.
    if (show_test_data) {
        const qvx::Alignment* alignment =
            unitTemplate != nullptr ? unitTemplate->alignment : nullptr;
        table.addLabelRow(alignment != nullptr ? alignment->getName() : "");
        table.addTextRow("Born at:", unit.birthplace.toString());
        table.addNumberRow("Index:", unit.id);
        table.addNumberRow("Status:", unit.in_use);
        table.addNumberRow("Current Score:", unit.getStrengthScore());
        table.addTextRow("Taskforce: ", unit.getTaskforceName());
    }

    // The homeland line is shown only for units of the human or dwarf race.
    if (unit.isInHomeland() && (unit.race == kHuman || unit.race == kDwarf))
        table.addLabelRow("Is in Homeland!", kGood);
    const int armourLevel = unit.skills.getLevel(eWearArmourSkill);
    // The hint needs a wear-armour skill level above 1 and above the worn mail's weight, which is
    // 0 without mail. Level 2 with weight-1 mail shows it; level 2 with weight-2 mail does not.
    if (armourLevel > 1 && armourLevel > (mail != nullptr ? mail->weight : 0))
        table.addLabelRow("Can wear heavier armour!", kGood);
    // The shield hint needs a shield-bearing unit whose shield counts as none. That is judged by
    // the record's id when a record exists, and otherwise by the raw shield id.
    const ShieldData* shield = shield_record(unit.shield);
    if (unit.bearShield != 0 && (shield != nullptr ? shield->id : unit.shield) == 0)
        table.addLabelRow("Can bear shield!", kGood);
}

void describe_experience(const Unit& unit, InfoTable& table) {
    table.addLabelRow("Experience:", kHeader);
    table.addNumberRow("Age:", unit.age);
    table.addNumberRow("Kills:", unit.kills);
    table.addNumberRow("Battles:", unit.battles);
    // The three combat-experience rows appear only for life types 0 and 3.
    if (unit.lifeType == 0 || unit.lifeType == 3) {
        table.addNumberRow("Attack:", unit.attackExp);
        table.addNumberRow("Weapon defence:", unit.weaponDefenceExp);
        table.addNumberRow("Shield defence:", unit.shieldDefenceExp);
    }
    const WeaponData* weapon = weapon_record(unit.weapon);
    // With no weapon (kNothing), or no record for its id, the page ends after the experience rows.
    if (unit.weapon == kNothing || weapon == nullptr)
        return;
    table.addLabelRow("Weapon and battle skills:", kHeader);
    table.addTextRow("Name: ", weapon->name);
    const std::string types = weapon_type_words(*weapon);
    if (!types.empty())
        table.addTextRow("Weapon type: ", types);
    table.addNumberRow("Base damage: ", weapon->based);
    // Length is shown only for weapons that do not shoot.
    if (weapon->shoot == 0)
        table.addNumberRow("Length: ", weapon->length);
    const std::string suffix = table.getSuffix();
    // Every number row until the suffix is set back to "" reads as a percentage. Each value is the
    // weapon's value plus the unit's own bonus: accuracy 60 plus 5 shows 65 %. The second shield
    // defence comes from the unit alone.
    table.setSuffix(" %");
    table.addNumberRow("Accuracy:", weapon->accuracy + unit.accuracy);
    table.addNumberRow("2nd attack:", weapon->secatt + unit.secondAttack);
    table.addNumberRow("2nd weapon defense:", weapon->secdef + unit.secondWeaponDefence);
    table.addNumberRow("2nd shield defense:", unit.secondShieldDefence);
    table.addNumberRow("Double damage:", weapon->ddam + unit.doubleDamage);
    table.addNumberRow("Stun:", weapon->stun + unit.stun);
    table.addNumberRow("Critical hit:", weapon->crhit + unit.criticalHit);
    // Trample is shown only when it is non-zero.
    if (unit.trample != 0)
        table.addNumberRow("Trample:", unit.trample);
    table.setSuffix("");
}

void describe_skills(const Unit& unit, InfoTable& table) {
    table.addLabelRow("Skills:", kHeader);
    // The flag-based lines come first, then the skill states in their stored order.
    if (unit.spearWontBreak != 0)
        table.addLabelRow("Spear won't break");
    if (unit.bearShield != 0)
        table.addLabelRow("Bear shield");
    if (unit.poison != 0)
        table.addNumberRow("Poison:", unit.poison);
    if (unit.ration == 0)
        table.addLabelRow("Doesn't need food");
    for (const qvx::SkillState& state : unit.skills.states) {
        const qvx::Skill* skill = find_skill(state.skillId);
        // States whose id finds no skill are skipped. Hidden skills appear only with the test data
        // switch on.
        if (skill == nullptr || !(skill->visible || show_test_data))
            continue;
        // The value reads "lvl:2", or "lvl:2,coold:3" while a cooldown above 0 remains.
        std::string value = "lvl:" + std::to_string(state.level);
        if (state.cooldown > 0)
            value += ",coold:" + std::to_string(state.cooldown);
        table.addRow(skill->name, value);
    }
}

void describe_effects(const Unit& unit, InfoTable& table) {
    table.addLabelRow("Effects:", kHeader);
    for (const qvx::Effect& effect : unit.effects.effects) {
        const qvx::EffectTemplate& kind = effect.getTemplate();
        std::string value = "lvl:" + std::to_string(effect.level);
        // Only effects lasting more than 1 show what is left, duration minus age: duration 5 at
        // age 2 gives "expire:3".
        if (kind.duration > 1)
            value += ", expire:" + std::to_string(kind.duration - effect.age);
        // The colour follows the template's kind: good for beneficial, bad for harmful, plain for
        // any other kind.
        int colour = kPlain;
        if (kind.kind == qvx::EffectTemplate::kBeneficial)
            colour = kGood;
        else if (kind.kind == qvx::EffectTemplate::kHarmful)
            colour = kBad;
        table.addRow(kind.name, value, colour);
    }
}

// The caster's power and points, its book, and each spell of the book, "not ready" while the
// caster's record of it keeps it from being cast.
void describe_spell_caster(const Unit& unit, InfoTable& table) {
    const qvx::SpellCaster* caster = unit.getSpellCaster();
    // Units without a caster leave this page empty.
    if (caster == nullptr)
        return;
    table.addLabelRow("Spell caster:", kHeader);
    table.addTextRow("Power", caster->getPowerName());
    table.addPairRow("Casting Points", caster->castingPoints, caster->maxCastingPoints);
    const qvx::SpellBook* book = caster->getBook();
    table.addLabelRow(book != nullptr ? book->getDisplayName() : "Unknown spellbook");
    table.addEmptyRow();
    table.addLabelRow("Known spells:", kHeader);
    // Without a book, the "Known spells:" header stays with nothing under it.
    if (book == nullptr)
        return;
    for (const auto& entry : book->getSpells()) {
        const qvx::CastedMagicState* record = caster->findRecord(entry.first);
        // A spell with no record in the caster counts as ready. When a record exists,
        // CastedMagicState::isNotReady decides against the book's entry.
        const bool notReady =
            record != nullptr && qvx::CastedMagicState::isNotReady(*record, *entry.second);
        table.addTextRow(entry.first, notReady ? "not ready" : "ready", notReady ? kBad : kGood);
    }
}

}  // namespace

// Pages 0 to 4 pick a describer; any other page adds nothing to the table.
void Unit::describe(InfoTable& table, int page) const {
    switch (page) {
    case 0:
        describe_main(*this, table);
        break;
    case 1:
        describe_experience(*this, table);
        break;
    case 2:
        describe_skills(*this, table);
        break;
    case 3:
        describe_effects(*this, table);
        break;
    case 4:
        describe_spell_caster(*this, table);
        break;
    default:
        break;
    }
}
