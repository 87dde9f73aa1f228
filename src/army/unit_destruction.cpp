// A unit's end: what it owned is released when the pool deletes it, and the dark lord's death
// takes his side's dark creatures and mana with him. Also the unit's fear roll.
#include <iomanip>
#include <sstream>

#include "abilities/spell_caster.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "campaign/action_hook.h"
#include "rules/skill_enums.h"
#include "world/achievements.h"
#include "world/message_log.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/random.h"

namespace {

using unit_kinds::kDarkHero;

// The shortest decimal form with up to 9 significant digits (2.5, 120, 1e+10).
std::string format_mana(float mana) {
    std::ostringstream text;
    text << std::setprecision(9) << mana;
    return text.str();
}

}  // namespace

void carry_out_dark_lord_death(int owner) {
    achievements["Dark_Lord"] = 0;
    achievements["Dark_Lord_Killed_Dialog"] = 0;
    Player* side = PlayerUtil::getPlayerById(owner);
    UnitList units;
    if (side != nullptr)
        units = PlayerUtil::getPlayerUnits(*side);
    const int killed = kill_dark_creatures(split_units_by_darkness(units).first);
    qvx::Msg::post(std::to_string(killed) + " dark creatures died!");
    if (side != nullptr) {
        qvx::Msg::post(format_mana(side->getMana()) + " mana burned!");
        side->setMana(0.0f);
    }
}

bool Unit::resistsFear() const {
    int chance = (attackExp + weaponDefenceExp + shieldDefenceExp) / 10 + 10;
    const int armourLevel = skills.getLevel(eWearArmourSkill);
    if (armourLevel > 1)
        chance += 10 * (armourLevel - 1);
    if (mount != 0)
        chance += 10;
    if (hero)
        chance += 50;
    chance += resistances[6];
    return zul::rand15() % 100 < chance;
}

void Unit::onDestruction() {
    if (type == kDarkHero && !darkLordDeathKept)
        carry_out_dark_lord_death(owner);
    darkLordDeathKept = false;
    qvx::actionhook::post_unit_kill(this);
    if (reusable) {
        if (spellCaster >= 0)
            qvx::SpellCaster::delItem(spellCaster);
        skills.clear(this);
        effects.effects.clear();
    }
    if (mountRelation >= 0 && qvx::MountRelation::getItem(mountRelation) != nullptr)
        qvx::MountRelation::delItem(mountRelation);
}

void UnitKiller::operator()(Unit* unit) {
    if (unit == nullptr || !unit->isInUse())
        return;
    real_del_unit(unit->id);
    // real_del_unit leaves a unit outside any army in use (with an error line): not a death.
    if (!unit->isInUse())
        ++count;
}

int kill_units(const UnitList& units) {
    UnitKiller killer;
    for (Unit* unit : units)
        killer(unit);
    return killer.count;
}

int kill_dark_creatures(const UnitList& units) { return kill_units(units); }
