#include "rules/rule_tables.h"

#include "rules/race_data.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"

UnitTemplate* unit_templates_table = nullptr;
int unit_templates_count = 0;
RaceData* races_table = nullptr;
int races_count = 0;
WeaponSkillData* weapon_skills_table = nullptr;
int weapon_skills_count = 0;

namespace {

template <class Record>
const Record* record_of(const Record* table, int count, int id) {
    if (table == nullptr || id < 0 || id >= count)
        return nullptr;
    return &table[id];
}

}  // namespace

const UnitTemplate* unit_template_record(int id) {
    return record_of(unit_templates_table, unit_templates_count, id);
}

const RaceData* race_record(int id) { return record_of(races_table, races_count, id); }

const WeaponSkillData* weapon_skill_record(int id) {
    return record_of(weapon_skills_table, weapon_skills_count, id);
}
