/*
 * Copies unit templates into units, validates them and finds them in the loaded template table.
 * applyTo writes the fixed fields and, on a full apply, clears skills and effects, so
 * applySkillSet and applyEffectSet have to run after it. get_unit_template returns copies, while
 * find_unit_templates returns pointers into the table itself.
 */
#include "rules/unit_template.h"

#include "app/common/services.h"
#include "army/unit.h"
#include "rules/alignment.h"
#include "rules/rule_tables.h"
#include "world/exceptions.h"
#include "zul/log.h"

UnitTemplate::UnitTemplate() : alignment(&qvx::NeutralAlignment::instance()) {}

void UnitTemplate::validate() const {
    if (type != -1 && race != -1 && offw != -1)
        return;
    ZUL_LOG_ERROR("UnitTemplate::validate")
        << "Unit template contains uninitialized values (type: " << type
        << ", name: " << typeName;
    throw qvx::QuorvaneExceptionBase("Error initializing unit...");
}

void UnitTemplate::applyTo(Unit& unit, bool refreshOnly) const {
    unit.type = type;
    unit.race = race;
    unit.hero = hero > 0;
    unit.weapon = offw;
    unit.secondWeapon = offw2;
    unit.shield = defw;
    unit.mount = mount;
    unit.attackExp = attexp;
    unit.weaponDefenceExp = wdefexp;
    unit.shieldDefenceExp = sdefexp;
    unit.upkeep = upkeep;
    // A refresh keeps what the unit gained in play: its age, kills, food, skills and effects.
    if (!refreshOnly) {
        unit.age = age;
        unit.kills = kills;
        unit.food = food;
        unit.skills.states.clear();
        unit.effects.effects.clear();
    }
    // This runs on refreshes too, since weapons, shield and mount are rewritten either way.
    unit.relinkRecords();
}

void UnitTemplate::applySkillSet(Unit& unit) const {
    for (const qvx::SkillStateData& entry : skillSets) {
        // Entries apply in list order, so a level-0 entry removes a skill that an earlier entry,
        // or the race's operations before this call, gave the unit.
        if (entry.level != 0)
            unit.addSkill(entry.skillId, entry.level, false, "");
        else
            unit.removeSkill(entry.skillId);
    }
}

void UnitTemplate::applyEffectSet(Unit& unit) const { unit.applyEffectSet(effectSets); }

std::string UnitTemplate::battlePictureName(bool front, bool dismounted) const {
    // Example: a battlepicV1 of "knight" gives "knight_front" from the front, and
    // "knight_rear_dismounted" from the rear when dismounted.
    return battlepicV1 + (front ? "_front" : "_rear") + (dismounted ? "_dismounted" : "");
}

std::shared_ptr<alw::albitmap> UnitTemplate::getBattlePicture(bool front, bool dismounted) const {
    return qvx::pictures().getResourcePicture("units_v1", battlePictureName(front, dismounted));
}

UnitTemplate get_unit_template(int id) {
    // Ids run 0 to 78; a negative id counts as a very large one.
    if (static_cast<unsigned>(id) > 78u)
        return UnitTemplate();
    const UnitTemplate* record = unit_template_record(id);
    return record == nullptr ? UnitTemplate() : *record;
}

namespace {

std::vector<const UnitTemplate*> templates_with_bits(int builderBits, bool anyRace, int race) {
    std::vector<const UnitTemplate*> found;
    for (int i = 0; i < unit_templates_count; ++i) {
        const UnitTemplate& record = unit_templates_table[i];
        // Every requested bit must be set, so a builderBits of 0 matches each template. Example:
        // CITY_BLD|HERO_BLD (3) matches a builderId of 7 but not 1.
        if ((record.builderId & builderBits) == builderBits && (anyRace || record.race == race))
            found.push_back(&record);
    }
    return found;
}

}  // namespace

std::vector<const UnitTemplate*> find_unit_templates(int builderBits, int race) {
    return templates_with_bits(builderBits, false, race);
}

std::vector<const UnitTemplate*> find_unit_templates(int builderBits) {
    // The race argument is ignored when anyRace is true, so 0 is only a placeholder.
    return templates_with_bits(builderBits, true, 0);
}
