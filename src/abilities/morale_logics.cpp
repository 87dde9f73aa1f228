/*
 * Skill logics that change a unit's morale effects, its skills or its hit points according to
 * where it stands and to chance. Each use reads the context's unit and position, tests the
 * homeland, the sites or the portals around it, and adds or removes effects so that each one is
 * held at most once. PatriotOnMoveLogic acts only on units already marked by PatriotLogic, and
 * CountryDefenderLogic lifts the away mark that UltraPatriotLogic may leave. RenownLogic shares
 * state with the owner's hero chance, and BardLogic with its own skill level, which it can raise.
 */
#include "abilities/morale_logics.h"

#include <algorithm>
#include <string>

#include "abilities/skill_routines.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "rules/skill_state.h"
#include "sites/basic_sites.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvx {

namespace {

// Morale below this is low enough for the bard's song.
constexpr int kLowMorale = 3;
// Home guards look this far for a site of their side.
constexpr int kCountryRadius = 7;
// Portals are looked for this far; each one's own domain may reach less far.
constexpr int kPortalSearchRadius = 5;

// A result that carries a message; the flag stays false and the third value stays 100, as in every
// answer built here.
SkillUseInfo answer(int code, const char* message) {
    SkillUseInfo result(code, false, 100);
    result.message = message;
    return result;
}

// The remainder by 100 is compared with the percent, so 25 passes on the 25 remainders 0 to 24,
// and 100 or more always passes.
bool roll_below(int percent) { return zul::rand15() % 100 < percent; }

// The owner's hero chance gains the unit's battles as a bonus for its next roll.
Player* add_battles_to_hero_chance(const Unit& unit) {
    // An unknown owner adds nothing and returns null, which RenownLogic::use turns into code 2.
    Player* owner = PlayerUtil::getPlayerById(unit.owner);
    if (owner != nullptr) {
        ByChanceSequence& heroChance = owner->getHeroChance();
        // The bonus accumulates over calls: a bonus of 3 and 5 battles gives 8.
        heroChance.setBonus(heroChance.getBonus() + unit.battles);
    }
    return owner;
}

// A portal of the owner within its dark-domain radius of the position (whole cells).
bool in_dark_domain(const zul::Point& position, int owner) {
    // The disc keeps the search to 5 cells; the lambda then applies each portal's own radius. The
    // distance is truncated, so 3.9 counts as 3 and lies inside a radius of 3.
    return find_site_in_disc(position, kPortalSearchRadius, [&position, owner](const StaticMapObj& site) {
               const auto* portal = dynamic_cast<const Portal*>(&site);
               return portal != nullptr && portal->owner == owner &&
                      static_cast<int>(zul::distance(position, portal->getPosition())) <=
                          portal->getLevelRow().darkDomainRadius;
           }) != nullptr;
}

}  // namespace

SkillUseInfo PatriotLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::PatriotLogic::use") << "PatriotLogic use!";
    Unit& unit = *context.unit;
    // The chance is 25 times the level: 25% at level 1 and certain from level 4 on. A lost roll
    // leaves the unit unchanged.
    if (!roll_below(state.level * 25))
        return SkillUseInfo(2, false, 100);
    // The mark is set before the homeland test, so a unit that rolls abroad is still marked and
    // PatriotOnMoveLogic can hearten it later.
    unit.addEffect(ePatriotEffect, 1);
    if (!unit.isInHomeland())
        return answer(1, "Morale does not change!");
    unit.addEffect(eFightingInHomelandEffect, 1);
    return answer(0, "Morale increased!");
}

SkillUseInfo PatriotOnMoveLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::PatriotOnMoveLogic::use") << "PatriotOnMoveLogic use!";
    Unit& unit = *context.unit;
    // The four cases: heart added on being in the homeland without it, removed on being away with
    // it, and code 2 when the heart already matches the place.
    if (!unit.effects.has(ePatriotEffect))
        return SkillUseInfo(2, false, 100);
    const bool heartened = unit.effects.has(eFightingInHomelandEffect);
    if (unit.isInHomeland()) {
        if (heartened)
            return SkillUseInfo(2, false, 100);
        unit.addEffect(eFightingInHomelandEffect, 1);
        return answer(0, "Morale increased!");
    }
    if (!heartened)
        return SkillUseInfo(2, false, 100);
    unit.removeEffect(eFightingInHomelandEffect);
    return answer(0, "Morale decreased!");
}

SkillUseInfo UltraPatriotLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::UltraPatriotLogic::use") << "UltraPatriotLogic use!";
    Unit& unit = *context.unit;
    if (unit.isInHomeland()) {
        unit.addEffect(ePatriotEffect, 1);
        return answer(0, "Morale increased!");
    }
    // Abroad the away mark is added with 40% chance; CountryDefenderLogic is what lifts it in this
    // file.
    if (roll_below(40)) {
        unit.addEffect(eNotOnFriendlyTerritoryEffect, 1);
        return answer(1, "Morale decreased!");
    }
    return answer(0, "Morale does not change!");
}

SkillUseInfo CountryDefenderLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::CountryDefenderLogic::use") << "CountryDefenderLogic use!";
    Unit& unit = *context.unit;
    const int owner = unit.owner;
    // Only sites armies cannot walk through and owned by the unit's owner count, within 7 cells of
    // the context's position.
    const bool nearOwnSite = find_site_in_disc(context.position, kCountryRadius, [owner](const StaticMapObj& site) {
                                 return !site.isWalkThrough() && site.owner == owner;
                             }) != nullptr;
    const bool disheartened = unit.effects.has(eNotOnFriendlyTerritoryEffect);
    // Near such a site the away mark is lifted; far from all of them it is added unless the unit
    // is in its homeland. In the homeland with no site near, nothing changes.
    if (nearOwnSite) {
        if (disheartened)
            unit.removeEffect(eNotOnFriendlyTerritoryEffect);
    } else if (!disheartened && !unit.isInHomeland()) {
        unit.addEffect(eNotOnFriendlyTerritoryEffect, 1);
    }
    return SkillUseInfo(0, false, 100);
}

SkillUseInfo BardLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::BardLogic::use") << "BardLogic use!";
    Unit& bard = *context.unit;
    const int level = state.level;
    // Level 1 gives 30%, level 5 gives 70%, and level 7 or higher is held at 90%.
    const int chance = std::min((level + 2) * 10, 90);
    add_effect_by_chance(split_units_below_morale(units_of(context.army), kLowMorale, &bard).first,
                         eBardSongEffect, 1, chance);
    // The tune follows the level before any rise below: levels 1 and 2 a melody, 3 and 4 a poem, 5
    // and above a ballad.
    const char* tune = level <= 2   ? " plays a beautiful melody..."
                       : level <= 4 ? " recites a heroic poem..."
                                    : " sings an epic ballad...";
    SkillUseInfo result(0, false, 100);
    result.message = bard.name + tune;
    // One chance in six raises the level by one; the flag is set only then.
    if (zul::rand15() % 6 == 0) {
        ++state.level;
        result.flag = true;
    }
    return result;
}

void RenownLogic::learn(Unit* unit) {
    ZUL_LOG_INFO("qvx::RenownLogic::learn") << "RenownLogic learn!";
    // A null unit is ignored, so learning without a unit adds nothing.
    if (unit != nullptr)
        add_battles_to_hero_chance(*unit);
}

SkillUseInfo RenownLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::RenownLogic::use") << "RenownLogic use!";
    Player* owner = add_battles_to_hero_chance(*context.unit);
    if (owner == nullptr)
        return SkillUseInfo(2, false, 100);
    SkillUseInfo result(0, false, 100);
    // The chance is read after this use's battles were added to the bonus.
    result.message = "Hero come chance : " + std::to_string(owner->getHeroChance().getChance());
    return result;
}

SkillUseInfo HumanMilitiaContextSkillsLogic::use(const SkillUseContext& context, SkillState&) {
    Unit& unit = *context.unit;
    // The ambush is added on every use in the homeland and removed on every use abroad; the answer
    // is always done.
    if (unit.isInHomeland())
        unit.addSkill(eAmbusherSkill, 1, false, "");
    else
        unit.removeSkill(eAmbusherSkill);
    return SkillUseInfo(0, false, 100);
}

SkillUseInfo DarkDomainCreatureLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::DarkDomainCreatureLogic::use") << "DarkDomainCreatureLogic use!";
    Unit& unit = *context.unit;
    // The bonus is read before any change, so the amount added on entering is the amount taken
    // back on leaving as long as the bonus itself stays the same.
    const int bonus = unit.darkDomainBonus();
    const bool marked = unit.effects.has(eDarkDomainEffect);
    const bool inside = in_dark_domain(context.position, unit.owner);
    // The mark keeps the bonus from being added twice: with bonus 5, hit points 3 of 10 become 8
    // of 15 inside and 3 of 10 again outside.
    if (inside && !marked) {
        unit.addEffect(eDarkDomainEffect, 1);
        unit.hitPoints += bonus;
        unit.maxHitPoints += bonus;
    } else if (!inside && marked) {
        unit.removeEffect(eDarkDomainEffect);
        unit.hitPoints -= bonus;
        unit.maxHitPoints -= bonus;
        // Only negative hit points kill: 4 hit points with bonus 5 leave -1 and the unit is
        // deleted, while exactly 0 survives. The unit is not touched after the deletion.
        if (unit.hitPoints < 0)
            real_del_unit(unit.id);
    }
    return SkillUseInfo(0, false, 100);
}

}  // namespace qvx
