// A weapon-skill record of "assets/balance/skills.xml": what experience with one weapon gives.
// The weapon-skill table holds one record per weapon id; a unit finds its record by the id of
// its first weapon. Each skill value and its increment pair with the weapon's battle value of
// the same stem (secatt, secdef, ddam, stun, crhit).
#ifndef QV_RULES_WEAPON_SKILL_DATA_H
#define QV_RULES_WEAPON_SKILL_DATA_H

#include <cstdint>

struct WeaponSkillData {
    // The weapon id the record belongs to: its slot in the table (the loader writes it; the
    // file's "weapon" text only names the record for the reader).
    std::int32_t weapon = 0;
    std::int32_t secattsk = 0;
    std::int32_t secattsk_inc = 0;
    std::int32_t secdefsk = 0;
    std::int32_t secdefsk_inc = 0;
    std::int32_t ddamsk = 0;
    std::int32_t ddamsk_inc = 0;
    std::int32_t stunsk = 0;
    std::int32_t stunsk_inc = 0;
    std::int32_t crhitsk = 0;
    std::int32_t crhitsk_inc = 0;
    std::int32_t level_1 = 0;
    std::int32_t addshld = 0;
};

#endif
