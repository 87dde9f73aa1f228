/*
 * Holds the effect kinds: one table row per kind, giving its rules and the functions that run when
 * an effect is pushed, purged or a new turn starts. At start-up the rows are collected into
 * effect_templates in table order, and find_effect_template looks an id up there for the effect
 * set. The action functions change the unit directly (hit points, energy, skin, skills) or push
 * and purge other effects through the unit's effect set, so one push can set off others. Random
 * outcomes come from chance, one draw per call.
 */
#include "rules/effect_template.h"

#include <algorithm>

#include "army/army.h"
#include "army/unit.h"
#include "rules/effect_set.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "world/object_pools.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvx {

// Logs, then runs the kind's purge action when it has one. EffectSet::purge calls this once before
// erasing the entries, so the action still finds the effect held.
void EffectTemplate::onPurge(Unit& unit) const {
    ZUL_LOG_INFO("qvx::EffectTemplate::onPurge") << "Purge: " << name;
    if (purgeAction != nullptr)
        purgeAction(unit);
}

}  // namespace qvx

namespace {

// --- What the actions do to a unit ---------------------------------------------------------

// True with a chance of percent in a hundred.
bool chance(int percent) { return zul::rand15() % 100 < percent; }

// Pushes a fresh entry of level 1 under the kind's own stacking rule, so an effect already held
// may be refused or raised instead of added; the result is not used.
void add_effect(Unit& unit, int effectId) { unit.effects.push(unit, qvx::Effect(effectId, 1)); }
void remove_effect(Unit& unit, int effectId) { unit.effects.purge(unit, effectId); }
void add_skill(Unit& unit, int skillId) { unit.skills.add(&unit, skillId, 1, false, ""); }
void remove_skill(Unit& unit, int skillId) { unit.skills.remove(&unit, skillId); }

// The unit's race is a beast race (a unit without a race record is none).
bool is_beast(const Unit& unit) { return unit.getRace() != nullptr && unit.getRace()->beast; }

// Adds the maximum hit points on top of the current ones: a unit at 30 of 40 goes to 70. Energy
// goes to twice the maximum and shield to 0.
void berserk_rage_push(Unit& unit) {
    ZUL_LOG_INFO("berserkRage_Push") << "berserkRage_Push";
    unit.hitPoints += unit.maxHitPoints;
    unit.energy = 2 * unit.maxEnergy;
    unit.shield = 0;
}

// Takes back what the push gave: 70 returns to 30. A unit wounded to 15 during the rage falls to
// -25, gains death weakness and is held at 1 hit point. Energy ends at minus twice the maximum.
void berserk_rage_purge(Unit& unit) {
    ZUL_LOG_INFO("berserkRage_Purge") << "berserkRage_Purge";
    unit.hitPoints -= unit.maxHitPoints;
    unit.energy = -2 * unit.maxEnergy;
    if (unit.hitPoints < 1) {
        add_effect(unit, eDeathWeakness);
        unit.hitPoints = 1;
    }
}

// The skill is lent only while the effect is held; the purge takes it back when the entry expires.
void dark_haste_push(Unit& unit) { add_skill(unit, eDarkHastePathSkill); }
void dark_haste_purge(Unit& unit) { remove_skill(unit, eDarkHastePathSkill); }

// Refuses undead, summoned and beast units, and any unit that already has berserk. The test runs
// on every push, so a unit made berserk by an earlier mushroom refuses later ones.
bool mushroom_test(Unit& unit) {
    if (unit.isUndead() || unit.summoned || is_beast(unit))
        return false;
    return !unit.skills.has(eBerserkSkill);
}

// Makes three separate draws of 50 percent each: poison, stone skin and berserk. The poison draw
// is skipped for blessed units and costs 10 hit points without going below 1, so a unit with 8 hit
// points ends with 1.
void mushroom_push(Unit& unit) {
    if (!unit.effects.has(eBlessed) && chance(50)) {
        add_effect(unit, ePoisoned);
        unit.hitPoints = std::max(unit.hitPoints - 10, 1);
    }
    if (chance(50))
        add_effect(unit, eStoneSkinEffect);
    if (chance(50))
        add_skill(unit, eBerserkSkill);
}

// Only the berserk skill is taken back; poison and stone skin stay as entries of their own.
void mushroom_purge(Unit& unit) { remove_skill(unit, eBerserkSkill); }

bool red_flower_test(Unit& unit) { return !unit.isUndead() && !unit.summoned; }

// Beasts lose poison and disease for certain and heal 5; other units lose each with its own 50
// percent draw. The test above keeps undead and summoned units out.
void red_flower_push(Unit& unit) {
    const int percent = is_beast(unit) ? 100 : 50;
    if (chance(percent))
        remove_effect(unit, ePoisoned);
    if (chance(percent))
        remove_effect(unit, eDiseased);
    if (is_beast(unit))
        unit.heal(5);
}

// Only trained soldiers that are neither mercenaries nor of noble birth pass.
bool garrison_test(Unit& unit) {
    return unit.skills.has(eSoldierTrainingSkill) && !unit.skills.has(eMercenarySkill) &&
           !unit.skills.has(eNobleBirthSkill);
}

// Mounted and dismounted push each other out, so pushing one takes the other away.
void mounted_push(Unit& unit) { remove_effect(unit, eDismountedEffect); }
void dismounted_push(Unit& unit) { remove_effect(unit, eMountedEffect); }

void venom_blades_push(Unit& unit) { add_skill(unit, eAssasinationSkill); }
void venom_blades_purge(Unit& unit) { remove_skill(unit, eAssasinationSkill); }

// The purge subtracts exactly what the push added, so the skin returns to its earlier value when
// the effect ends.
void stone_skin_push(Unit& unit) { unit.skin += 2; }
void stone_skin_purge(Unit& unit) { unit.skin -= 2; }

// The unit decays by a share of its maximum hit points that grows with the effect's level,
// unless its army holds an undead will or it stands in the dark domain, which restores it.
void rotten_flesh_new_turn(Unit& unit) {
    Army* army = unit.getArmy();
    // Without an army the unit is left as it is and an Error line names its id.
    if (army == nullptr) {
        ZUL_LOG_ERROR("rottenFleshEffect_NewTurn")
            << zul::Format("rottenFleshEffect_NewTurn() failed new army not found for unit id "
                           "[%1%]!") %
                   unit.id;
        return;
    }
    const bool darkDomain = unit.effects.has(eDarkDomainEffect);
    bool undeadWill = false;
    // A single member with undead will anywhere in the army spares the unit.
    for (const Unit* member : army->getUnits())
        undeadWill = undeadWill || member->skills.has(eUndeadWillSkill);
    if (!undeadWill && !darkDomain) {
        // Capping the level at 4 keeps the divisor at 2 or more. With 60 maximum hit points, level
        // 1 loses 12 a turn and level 4 loses 30. Units of age 1 or less lose nothing.
        const int level = std::min(unit.effects.getLevel(eRottenFleshEffect), 4);
        if (unit.age > 1) {
            unit.hitPoints -= unit.maxHitPoints / (6 - level);
            if (unit.hitPoints <= 0) {
                // The unit is deleted and the function returns at once without touching it again;
                // EffectSet::onNewTurn then sees the unit out of use and stops.
                real_del_unit(unit.id);
                return;
            }
        }
    }
    // In the dark domain the unit is restored to full hit points every turn, even after a loss
    // above.
    if (darkDomain)
        unit.hitPoints = unit.maxHitPoints;
}

// --- The templates, in registration order --------------------------------------------------

using qvx::EffectTemplate;
// Short names for the table below.
constexpr int kGood = EffectTemplate::kBeneficial;
constexpr int kBad = EffectTemplate::kHarmful;
constexpr int kNeutral = EffectTemplate::kNeutral;
constexpr int kAdd = EffectTemplate::kAddEntry;
constexpr int kRefuse = EffectTemplate::kRefuse;
constexpr int kRaise = EffectTemplate::kRaiseLevel;

// Each row gives the id, a 0 or 1 value, kGood, kBad or kNeutral, the stacking rule
// EffectSet::push follows, the name and description, then the push test, push, purge and new-turn
// functions (null for none), and last the duration in turns, -1 for never expiring.
const EffectTemplate templates[] = {
    {eBlessed, 1, kGood, kRefuse, "Blessed",
     "Unit has been blessed. Protects from death magic. E.g.: unit can not be cursed.", nullptr,
     nullptr, nullptr, nullptr, 3},
    {eCursed, 1, kBad, kRefuse, "Cursed", "Unit has been cursed.", nullptr, nullptr, nullptr,
     nullptr, -1},
    {ePoisoned, 1, kBad, kRefuse, "Poisoned", "Unit has been poisoned.", nullptr, nullptr,
     nullptr, nullptr, -1},
    {eDiseased, 1, kBad, kRefuse, "Diseased", "Unit has been diseased.", nullptr, nullptr,
     nullptr, nullptr, -1},
    {eBerserkRageEffect, 0, kGood, kRefuse, "Berserk Rage", "Unit is in berserk mode.", nullptr,
     berserk_rage_push, berserk_rage_purge, nullptr, -1},
    {eDeathWeakness, 1, kBad, kRefuse, "Death weakness", "Unit will die at end of turn.",
     nullptr, nullptr, nullptr, nullptr, -1},
    {eLimitedServiceEffect, 1, kNeutral, kRefuse, "Limited service",
     "Unit will leave military service after several turns.", nullptr, nullptr, nullptr, nullptr,
     -1},
    {eRetreatOnAttackEffect, 1, kNeutral, kRefuse, "Retreat on attack",
     "Unit will be disbanded on attack.", nullptr, nullptr, nullptr, nullptr, -1},
    {eMovedEffect, 1, kNeutral, kAdd, "Moved", "Unit already moved this turn.", nullptr, nullptr,
     nullptr, nullptr, -1},
    {eDarkHasteEffect, 1, kNeutral, kRefuse, "Dark Haste",
     "Unit has been hasted using dark magic.", nullptr, dark_haste_push, dark_haste_purge,
     nullptr, 1},
    {eMushroomPoisonEffect, 1, kNeutral, kRaise, "Mushroom poison", "Unit ate poison mushroom.",
     mushroom_test, mushroom_push, mushroom_purge, nullptr, 5},
    {eRedFlowerEffect, 1, kGood, kRaise, "Red flower effect", "Unit ate red flower.",
     red_flower_test, red_flower_push, nullptr, nullptr, 1},
    {eHealedEffect, 1, kNeutral, kRefuse, "Healed", "Unit has been healed.", nullptr, nullptr,
     nullptr, nullptr, 1},
    {eCuredEffect, 1, kNeutral, kRefuse, "Cured", "Unit has been cured from poison.", nullptr,
     nullptr, nullptr, nullptr, 1},
    {eInGarrisonEffect, 1, kGood, kRefuse, "In garrison",
     "Unit is garrisoned. Regular troops receive wages reduced by 1.", garrison_test, nullptr,
     nullptr, nullptr, -1},
    {eImprisonedEffect, 1, kBad, kRefuse, "Imprisoned", "Unit is confined to prison.", nullptr,
     nullptr, nullptr, nullptr, -1},
    {eServesForIdeaEffect, 1, kGood, kRefuse, "Serves for idea",
     "Unit is not taking money for the service.", nullptr, nullptr, nullptr, nullptr, -1},
    {eInvisibilityEffect, 1, kGood, kRefuse, "Invisible", "Unit is harder to detect.", nullptr,
     nullptr, nullptr, nullptr, -1},
    {eMountedEffect, 1, kNeutral, kRefuse, "Mounted", "Unit is mounted.", nullptr, mounted_push,
     nullptr, nullptr, -1},
    {eDismountedEffect, 1, kNeutral, kRefuse, "Dismounted", "Unit is dismounted.", nullptr,
     dismounted_push, nullptr, nullptr, -1},
    {eInspiredByHeroEffect, 1, kGood, kRaise, "Inspired by Hero", "Unit is inspired by a Hero.",
     nullptr, nullptr, nullptr, nullptr, -1},
    {eTerrifiedEffect, 0, kBad, kRaise, "Terrified", "Unit is terrified.", nullptr, nullptr,
     nullptr, nullptr, -1},
    {eBardSongEffect, 1, kGood, kRefuse, "Bard Song", "Unit is inspired by a bard.", nullptr,
     nullptr, nullptr, nullptr, 1},
    {eHungryEffect, 1, kBad, kRaise, "Hungry", "Unit wants to eat.", nullptr, nullptr, nullptr,
     nullptr, 1},
    {eManaUpkeepNotReceivedEffect, 1, kBad, kRaise, "Mana upkeep not received",
     "Unit has not received his mana upkeep.", nullptr, nullptr, nullptr, nullptr, -1},
    {eUpkeepNotReceivedEffect, 1, kBad, kRaise, "Upkeep not received",
     "Unit has not received his upkeep.", nullptr, nullptr, nullptr, nullptr, 1},
    {eAliensInStackEffect, 1, kBad, kRefuse, "Aliens in stack",
     "Unit is not willing to be in same stack with some of the units.", nullptr, nullptr, nullptr,
     nullptr, -1},
    {eFoodSharingProtestEffect, 1, kBad, kRefuse, "Food sharing protest",
     "Unit protests against sharing his food.", nullptr, nullptr, nullptr, nullptr, 1},
    {ePatriotEffect, 1, kNeutral, kRefuse, "Patriot",
     "Unit may have bonused when fighting in Homeland", nullptr, nullptr, nullptr, nullptr, 1},
    {eNotOnFriendlyTerritoryEffect, 1, kBad, kRefuse, "Not on friendly territory",
     "Unit looses morale when not in range of friendly structures.", nullptr, nullptr, nullptr,
     nullptr, -1},
    {eVenomBladesEffect, 1, kGood, kRefuse, "Venom blades effect",
     "Unit prepared for assassination.", nullptr, venom_blades_push, venom_blades_purge, nullptr,
     4},
    {eStoneSkinEffect, 1, kGood, kRefuse, "Stone skin", "Unit's skin became harder.", nullptr,
     stone_skin_push, stone_skin_purge, nullptr, 5},
    {eDarkDomainEffect, 1, kGood, kRefuse, "Dark Domain effect",
     "Create is boosted in range of dark domain", nullptr, nullptr, nullptr, nullptr, -1},
    {eFightingInHomelandEffect, 1, kGood, kRefuse, "Fighting in Homeland",
     "Unit is inspired fighting in Homeland", nullptr, nullptr, nullptr, nullptr, 1},
    {eRottenFleshEffect, 1, kBad, kRaise, "Rotten flesh",
     "Flesh of this unit is rotten. It slowly decays with time.", nullptr, nullptr, nullptr,
     rotten_flesh_new_turn, -1},
};

// Pointers into the static table, in table order; the table lives for the whole run, so the
// pointers stay valid.
std::vector<const EffectTemplate*> register_templates() {
    std::vector<const EffectTemplate*> registry;
    for (const EffectTemplate& effect : templates)
        registry.push_back(&effect);
    return registry;
}

}  // namespace

// Built once during static initialisation from the table above.
const std::vector<const qvx::EffectTemplate*> effect_templates = register_templates();

// Linear search by id, where the first row with that id wins; an id with no row throws
// qvx::InvalidEffectIdException.
const qvx::EffectTemplate& find_effect_template(int id) {
    for (const qvx::EffectTemplate* effect : effect_templates)
        if (effect->id == id)
            return *effect;
    throw qvx::InvalidEffectIdException();
}
