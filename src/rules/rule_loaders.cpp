// The loaders of "assets/balance/skills.xml", "race_stats.xml" and "unit_templates.xml".
#include <utility>

#include "app/common/xml_util.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/table_loader.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"
#include "rules/xml_readers.h"
#include "rules/xmlloaders.h"

namespace {

const char* const races_path = "assets/balance/race_stats.xml";
const char* const unit_templates_path = "assets/balance/unit_templates.xml";

// Shared across loads: one entry per set name a race or unit template names, with its file, its
// record slot and whether it is a skill set. Each loader clears its own file's entries first, so
// loading a file again replaces its entries instead of adding to them.
std::vector<SetReference> references;

// Forgets the references of one file's records.
void forget_references(const char* file) {
    // Builds a new list of the entries of other files, moved in their old order, and swaps it in.
    // Files are compared by text, so any pointer to the same path matches.
    std::vector<SetReference> kept;
    for (SetReference& reference : references)
        if (std::string(reference.file) != file)
            kept.push_back(std::move(reference));
    references.swap(kept);
}

// Notes the set names of a record's "skillsets" and "effectsets" children.
void note_references(const char* file, int record, const zul::xml::XmlElementPtr& element) {
    // The first pass reads "skillsets"/"skillset", the second "effectsets"/"effectset". A record
    // without the container adds nothing, and repeated names are all kept.
    for (const bool skill : {true, false}) {
        const zul::xml::XmlElementPtr sets = element->findChild(skill ? "skillsets" : "effectsets");
        if (!sets)
            continue;
        for (const zul::xml::XmlElementPtr& set : sets->find_children(skill ? "skillset" : "effectset"))
            references.push_back({file, record, skill, set->getText()});
    }
}

}  // namespace

// The list as the last race or template load left it; a later load changes what the reference
// shows.
const std::vector<SetReference>& set_references() { return references; }

namespace xmlloaders {

namespace {

using zul::xml::XmlElementPtr;

// All twelve tags are required and read leniently. The record's weapon field is not set here;
// LoadSkills sets it from the slot.
void read_weapon_skill(const XmlElementPtr& element, WeaponSkillData& record) {
    const auto number = [&](const char* tag) { return read_lenient_int(element, tag); };
    record.secattsk = number("secattsk");
    record.secattsk_inc = number("secattsk_inc");
    record.secdefsk = number("secdefsk");
    record.secdefsk_inc = number("secdefsk_inc");
    record.ddamsk = number("ddamsk");
    record.ddamsk_inc = number("ddamsk_inc");
    record.stunsk = number("stunsk");
    record.stunsk_inc = number("stunsk_inc");
    record.crhitsk = number("crhitsk");
    record.crhitsk_inc = number("crhitsk_inc");
    record.level_1 = number("level_1");
    record.addshld = number("addshld");
}

void read_race(const XmlElementPtr& element, RaceData& race,
               const XmlElementPtr& skillsets_root, const XmlElementPtr& effectsets_root) {
    const auto number = [&](const char* tag) { return read_lenient_int(element, tag); };
    // Booleans come from StringToBool on required text, so a missing tag throws rather than
    // reading as false.
    const auto truth = [&](const char* tag) { return StringToBool(required_text(element, tag)); };

    race.minhp = number("minhp");
    race.maxhp = number("maxhp");
    race.regeneration = number("regeneration");
    race.moves = number("moves");
    race.ep = number("ep");
    race.maxep = number("maxep");
    race.food = number("food");
    race.ration = number("ration");
    race.intel = number("intel");
    race.size = UnitSizeToInt(required_text(element, "size"));
    race.skin = number("skin");
    race.trainingb = number("trainingb");
    race.armourb = number("armourb");
    race.superb = number("superb");
    race.fastb = number("fastb");
    race.canFindFood = truth("canFindFood");
    race.canRepair = truth("canRepair");
    race.canWearArmour = truth("canWearArmour");
    race.lifeType = StringToLifeType(required_text(element, "lifeType"));
    race.summoned = truth("summoned");
    race.beast = truth("beast");
    race.sacrificeCost = number("sacrificeCost");
    race.isManaCost = truth("isManaCost");
    race.isRacist = truth("isRacist");

    // The eight resistances live in the nested "resistance" child, but "weapon" is read from the
    // race element itself.
    const XmlElementPtr resistance = get_required_xml_child(element, "resistance");
    race.magic = read_lenient_int(resistance, "magic");
    race.fire = read_lenient_int(resistance, "fire");
    race.poison = read_lenient_int(resistance, "poison");
    race.disease = read_lenient_int(resistance, "disease");
    race.crHit = read_lenient_int(resistance, "crHit");
    race.stun = read_lenient_int(resistance, "stun");
    race.morale = read_lenient_int(resistance, "morale");
    race.slavery = read_lenient_int(resistance, "slavery");
    race.weapon = number("weapon");

    // The set containers are looked up with findChild, not the required reader, and passed as
    // found, together with the roots of the set files.
    load_skillsets(element->findChild("skillsets"), skillsets_root, race.skillSets);
    load_effectsets(element->findChild("effectsets"), effectsets_root, race.effectSets);
    // copyName keeps at most 31 characters of each name.
    RaceData::copyName(race.name, required_text(element, "name"));
    RaceData::copyName(race.namePl, required_text(element, "namePl"));

    const XmlElementPtr expf = get_required_xml_child(element, "expf");
    race.base = read_lenient_int(expf, "base");
    race.bonus = read_lenient_int(expf, "bonus");
    race.skill = read_lenient_int(expf, "skill");
}

// Stores convert(text) into field when the element has the child.
template <class Field, class Convert>
void convert_child(const XmlElementPtr& element, const char* tag, Field& field, Convert convert) {
    // An absent child leaves the field with the value it already held.
    if (const XmlElementPtr child = element->findChild(tag))
        field = convert(child->getText());
}

}  // namespace

// Every field is optional: absent tags keep the record's existing values, and converted words go
// through their converters' fallbacks.
void read_unit_template(UnitTemplate& record, const XmlElementPtr& element,
                        const XmlElementPtr& skillsets_root,
                        const XmlElementPtr& effectsets_root) {
    convert_child(element, "type", record.type, StringToUnitType);
    convert_child(element, "race", record.race, StringToRace);
    convert_child(element, "builderId", record.builderId, StringToBuilderMask);
    convert_child(element, "hero", record.hero, StringToYESNO);
    convert_child(element, "offw", record.offw, StringToWeapon);
    convert_child(element, "offw2", record.offw2, StringToWeapon);
    convert_child(element, "defw", record.defw, StringToShield);
    convert_child(element, "mount", record.mount, StringToYESNO);
    convert_child(element, "helmet", record.helmet, ArmourIdStringToIntId);
    convert_child(element, "mail", record.mail, ArmourIdStringToIntId);
    convert_child(element, "boots", record.boots, ArmourIdStringToIntId);
    convert_child(element, "alignment", record.alignment, StringToAlignment);

    try_read_child_int(element, "food", record.food);
    try_read_child_int(element, "age", record.age);
    try_read_child_int(element, "attexp", record.attexp);
    try_read_child_int(element, "wdefexp", record.wdefexp);
    try_read_child_int(element, "sdefexp", record.sdefexp);
    try_read_child_int(element, "kills", record.kills);
    try_read_child_int(element, "cost", record.cost);
    try_read_child_int(element, "upkeep", record.upkeep);

    try_read_child_string(element, "typeName", record.typeName);
    try_read_child_string(element, "typeNamePl", record.typeNamePl);
    try_read_child_string(element, "despicV2", record.despicV2);
    // despicV2 is read first so that it can stand in for a missing battlepicV1; if both are
    // absent, battlepicV1 takes whatever despicV2 held.
    if (!try_read_child_string(element, "battlepicV1", record.battlepicV1))
        record.battlepicV1 = record.despicV2;

    load_skillsets(element->findChild("skillsets"), skillsets_root, record.skillSets);
    load_effectsets(element->findChild("effectsets"), effectsets_root, record.effectSets);
}

// Each record's weapon is its slot: the record's distance from the start of *table. For the third
// "skill" element that is 2. This relies on *table already pointing at the new array when the
// reader runs.
void LoadSkills(WeaponSkillData** table, int* count) {
    load_table("xmlloaders::LoadSkills", "LoadSkills", "assets/balance/skills.xml", "skill",
               "weapon", table, count, [table](const XmlElementPtr& element, WeaponSkillData& record) {
                   record.weapon = static_cast<int>(&record - *table);
                   read_weapon_skill(element, record);
               });
}

void LoadRaces(RaceData** table, int* count, const XmlElementPtr& skillsets_root,
               const XmlElementPtr& effectsets_root) {
    // Clearing first makes the references show only this load. Each record's references are noted
    // before read_race, so a record whose read throws still has its set names listed, under its
    // slot.
    forget_references(races_path);
    load_table("xmlloaders::LoadRaces", "LoadRaces", races_path, "race", "name", table, count,
               [&](const XmlElementPtr& element, RaceData& race) {
                   note_references(races_path, static_cast<int>(&race - *table), element);
                   read_race(element, race, skillsets_root, effectsets_root);
               });
}

void LoadUnitTemplates(UnitTemplate** table, int* count, const XmlElementPtr& skillsets_root,
                       const XmlElementPtr& effectsets_root) {
    // Same order as LoadRaces: this file's references are cleared, then each record's names are
    // noted and the record is read.
    forget_references(unit_templates_path);
    load_table("xmlloaders::LoadUnitTemplates", "LoadUnitTemplates", unit_templates_path,
               "UnitTemplate", "type", table, count,
               [&](const XmlElementPtr& element, UnitTemplate& record) {
                   note_references(unit_templates_path, static_cast<int>(&record - *table),
                                   element);
                   read_unit_template(record, element, skillsets_root, effectsets_root);
                   // Runs once per record, right after it is read, so each template is checked
                   // before the next element is loaded.
                   record.validate();
               });
}

}  // namespace xmlloaders
