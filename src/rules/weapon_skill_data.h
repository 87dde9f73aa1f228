// A weapon-skill record: what experience with one weapon gives. The weapon-skill table holds
// one record per weapon id.
#ifndef QV_RULES_WEAPON_SKILL_DATA_H
#define QV_RULES_WEAPON_SKILL_DATA_H

struct WeaponSkillData {
    int weapon = 0;
};

#endif
