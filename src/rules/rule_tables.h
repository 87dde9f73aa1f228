// The global rule tables, filled once at start-up and read by id for the rest of the run. A
// table's pointer is null until its loader has run; its count is the number of records.
#ifndef QV_RULES_RULE_TABLES_H
#define QV_RULES_RULE_TABLES_H

struct RaceData;
struct WeaponSkillData;
class UnitTemplate;

extern UnitTemplate* unit_templates_table;
extern int unit_templates_count;
extern RaceData* races_table;
extern int races_count;
extern WeaponSkillData* weapon_skills_table;
extern int weapon_skills_count;

// The record of an id; null when the table is not loaded or the id is outside it.
const UnitTemplate* unit_template_record(int id);
const RaceData* race_record(int id);
const WeaponSkillData* weapon_skill_record(int id);

#endif
