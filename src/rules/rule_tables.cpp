// The weapon-skill, race and unit-template tables, apart from their loaders: code that reads
// the tables links without the loaders and what they call.
#include "rules/rule_tables.h"

#include "rules/race_data.h"
#include "rules/table_loader.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"

UnitTemplate* unit_templates_table = nullptr;
int unit_templates_count = 0;
RaceData* races_table = nullptr;
int races_count = 0;
WeaponSkillData* weapon_skills_table = nullptr;
int weapon_skills_count = 0;

const UnitTemplate* unit_template_record(int id) {
    return xmlloaders::table_record(unit_templates_table, unit_templates_count, id);
}
const RaceData* race_record(int id) {
    return xmlloaders::table_record(races_table, races_count, id);
}
const WeaponSkillData* weapon_skill_record(int id) {
    return xmlloaders::table_record(weapon_skills_table, weapon_skills_count, id);
}

void release_weapon_skills_table() {
    xmlloaders::free_table(&weapon_skills_table, &weapon_skills_count);
}
void release_races_table() { xmlloaders::free_table(&races_table, &races_count); }
void release_unit_templates_table() {
    xmlloaders::free_table(&unit_templates_table, &unit_templates_count);
}
