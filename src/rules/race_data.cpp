/*
 * Hands a race record to a unit: its resistances and body values, its skill list and its effect
 * list, each through the unit's own setters. It also fills the fixed 32-character name arrays.
 */
#include "rules/race_data.h"

#include <cstring>

#include "army/unit.h"

void RaceData::applyTo(Unit& unit) const {
    unit.resistances = {magic, fire, poison, disease, crHit, stun, morale, slavery, weapon};
    unit.skin = skin;
    unit.size = size;
    unit.maxFood = food;
    unit.ration = ration;
    unit.summoned = summoned;
    unit.racist = isRacist;
    unit.lifeType = lifeType;
}

void RaceData::applySkillSet(Unit& unit) const {
    for (const qvx::SkillStateData& entry : skillSets)
        unit.addSkill(entry.skillId, entry.level, false, "");
}

void RaceData::applyEffectSet(Unit& unit) const { unit.applyEffectSet(effectSets); }

void RaceData::copyName(char (&field)[32], const std::string& text) {
    std::memset(field, 0, sizeof field);
    // copy writes at most 31 characters and adds no terminator; the memset above leaves the last
    // byte zero, so the name is always terminated.
    text.copy(field, sizeof field - 1);
}
