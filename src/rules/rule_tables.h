// The rule tables of weapon skills, races and unit templates, filled once at start-up from
// "assets/balance/skills.xml", "race_stats.xml" and "unit_templates.xml" and read by id for
// the rest of the run. A table's pointer is null until its loader has filled it; its count is
// its number of records. Slot n holds the n-th record element of the file, which is the
// record of id n.
#ifndef QV_RULES_RULE_TABLES_H
#define QV_RULES_RULE_TABLES_H

#include <string>
#include <vector>

#include "zul/xml.h"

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

// Frees a table (nothing when it is not set) and sets it back to null and no records.
void release_weapon_skills_table();
void release_races_table();
void release_unit_templates_table();

// A named skill set or effect set that a race or unit template of the loaded files refers to:
// the loaders note every reference, so that the load-time check can name those that the set
// files do not define (which add nothing).
struct SetReference {
    const char* file;    // "assets/balance/race_stats.xml" or "unit_templates.xml"
    int record;          // the record's slot
    bool skillSet;       // true: a "skillset", false: an "effectset"
    std::string name;    // the reference's text, whole
};
// The references of the races, then of the unit templates, as last loaded.
const std::vector<SetReference>& set_references();

namespace xmlloaders {

// Each reads its file into *table and *count (replacing and freeing an array they held) in
// the shared loader frame (table_loader.h): a missing file or one without a root leaves the
// table as it was after "root... not ok!"; a root without records gives a set, empty table.
//
// LoadSkills: every "skill" element's twelve numbers, read leniently; all are required (a
// missing one throws qvx::XmlTagNoFoundException).
void LoadSkills(WeaponSkillData** table, int* count);
// LoadRaces: every "race" element; numbers read leniently, every tag required but "skillsets"
// and "effectsets", which take their named sets from the two set roots (either may be empty).
void LoadRaces(RaceData** table, int* count, const zul::xml::XmlElementPtr& skillsets_root,
               const zul::xml::XmlElementPtr& effectsets_root);
// LoadUnitTemplates: every "UnitTemplate" element through read_unit_template, each validated
// before the next is read: a template without type, race or offw throws
// qvx::QuorvaneExceptionBase "Error initializing unit...".
void LoadUnitTemplates(UnitTemplate** table, int* count,
                       const zul::xml::XmlElementPtr& skillsets_root,
                       const zul::xml::XmlElementPtr& effectsets_root);

}  // namespace xmlloaders

#endif
