#include "rules/unit_template.h"

#include "army/unit.h"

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
    if (!refreshOnly) {
        unit.age = age;
        unit.kills = kills;
        unit.food = food;
        unit.skills.states.clear();
        unit.effects.effects.clear();
    }
    unit.relinkRecords();
}
