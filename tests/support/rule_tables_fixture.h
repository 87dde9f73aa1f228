// Rule tables for engine tests: installs small template, race and weapon-skill tables for the
// lifetime of the object and restores the previous ones after. Template n has type n; the
// fortification's template 56 and the others get only what a test writes into them.
#ifndef QV_TESTS_SUPPORT_RULE_TABLES_FIXTURE_H
#define QV_TESTS_SUPPORT_RULE_TABLES_FIXTURE_H

#include <vector>

#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"

namespace qvtest {

class RuleTables {
public:
    explicit RuleTables(int templates = 79, int races = 22, int weapons = 33)
        : templates_(templates), races_(races), weapon_skills_(weapons),
          old_templates_(unit_templates_table), old_template_count_(unit_templates_count),
          old_races_(races_table), old_race_count_(races_count),
          old_weapon_skills_(weapon_skills_table), old_weapon_skill_count_(weapon_skills_count) {
        for (int i = 0; i < templates; ++i)
            templates_[i].type = i;
        for (int i = 0; i < weapons; ++i)
            weapon_skills_[i].weapon = i;
        unit_templates_table = templates_.data();
        unit_templates_count = templates;
        races_table = races_.data();
        races_count = races;
        weapon_skills_table = weapon_skills_.data();
        weapon_skills_count = weapons;
    }
    ~RuleTables() {
        unit_templates_table = old_templates_;
        unit_templates_count = old_template_count_;
        races_table = old_races_;
        races_count = old_race_count_;
        weapon_skills_table = old_weapon_skills_;
        weapon_skills_count = old_weapon_skill_count_;
    }
    RuleTables(const RuleTables&) = delete;
    RuleTables& operator=(const RuleTables&) = delete;

    UnitTemplate& unitTemplate(int id) { return templates_.at(id); }
    RaceData& race(int id) { return races_.at(id); }

private:
    std::vector<UnitTemplate> templates_;
    std::vector<RaceData> races_;
    std::vector<WeaponSkillData> weapon_skills_;
    UnitTemplate* old_templates_;
    int old_template_count_;
    RaceData* old_races_;
    int old_race_count_;
    WeaponSkillData* old_weapon_skills_;
    int old_weapon_skill_count_;
};

}  // namespace qvtest

#endif
