/*
 * Skills that act on foreign sites, armies and battlefields within one cell: stealing wealth,
 * counting a city's units, raising rebels, wounding an army and looting bodies. Entering a site
 * goes through infiltration_roll, whose catch chance comes from watchmen_strength and which
 * deletes a caught unit. ThievingLogic and AssasinationLogic keep the picked target in
 * pending_skill_choice under the skill's id. Later uses then reuse it without a dialog, as long as
 * its pool reference still resolves. A dialog pick below 0 means cancelled and ends the use with
 * code 2.
 */
#include "abilities/infiltration_logics.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abilities/scout_report.h"
#include "abilities/skill_logic_data.h"
#include "abilities/skill_routines.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/battle/battle_unit.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/equipment_tables.h"
#include "rules/skill_state.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "sites/site_mixins.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// The radius of every target search in these logics.
constexpr int kTargetRadius = 1;
// A theft takes this much of the site's wealth and brings the owner 2 gold, the thief 1.
constexpr float kStolenWealth = 0.03f;
constexpr int kStolenGold = 2;
constexpr float kThiefShare = 1.0f;
// An assassin's blow.
constexpr int kAssassinWound = 10;
// What a marauder finds: armour records for the empty helmet, body and boots slots, the
// weapons an unarmed one picks up, the shield it takes.
constexpr int kLootedHelmet = 20;
constexpr int kLootedMail = 3;
constexpr int kLootedBoots = 7;
constexpr int kLootedArmourChance = 20;
// Indexed by rand15() % 3, so any of the three may be picked.
constexpr int kLootedWeapons[] = {unit_kinds::kSword, 1 /* battle axe */, unit_kinds::kPike};
constexpr int kLootedShield = 1;  // buckler
constexpr int kLootedShieldChance = 75;

// The rebels' unit type by the race of the settlement's people.
int rebel_type_of_race(int race) {
    // Orcs and uruks share one type; any race not listed gets the default.
    switch (race) {
    case unit_kinds::kHuman:
        return 10;
    case unit_kinds::kDwarf:
        return 53;
    case unit_kinds::kOrc:
    case unit_kinds::kUruk:
        return 16;
    case unit_kinds::kHalfling:
        return 65;
    default:
        return 9;
    }
}

bool is_foreign(const ListObj& object) {
    // With no current player every object counts as foreign; otherwise, anything the current
    // player is not allied with does.
    return current_player == nullptr || !current_player->isAlliedWithId(object.getOwner());
}

std::string direction_to(const zul::Point& from, const StaticMapObj& site) {
    return zul::direction_name(from, site.getCenter());
}

// An id with no player adds nothing.
void add_gold(int playerId, float amount) {
    if (Player* player = PlayerUtil::getPlayerById(playerId))
        player->setGold(player->getGold() + amount);
}

// The units in a uniform random order, drawn from the game's generator.
std::vector<Unit*> shuffled(std::vector<Unit*> units) {
    // Walks from the back, swapping each slot with one drawn by random_range(0, i). Lists of 0 or
    // 1 units come back unchanged.
    for (int i = static_cast<int>(units.size()) - 1; i > 0; --i)
        std::swap(units[i], units[zul::random_range(0, i)]);
    return units;
}

// Tries on the armour piece for an empty slot with the marauder's chance; true when the roll
// found it (whether or not the unit could wear it).
bool try_looted_armour(Unit& unit, const ArmourData* worn, int record) {
    // Only an empty slot is rolled for. The roll counts as found even when armour_record has no
    // piece for the record.
    if (worn != nullptr || zul::rand15() % 100 >= kLootedArmourChance)
        return false;
    if (const ArmourData* piece = armour_record(record))
        unit.equipArmour(piece, false);
    return true;
}

}  // namespace

namespace qvx {

bool infiltration_roll(const StaticMapObj& site, Unit& unit, SkillUseInfo& result) {
    const int chance = watchmen_strength(site.getArmyAtPosition(), site.getArmy());
    // The percent sign is passed as an argument, so the format string holds only placeholders. The
    // chance is posted even when the unit then escapes.
    Msg::post((zul::Format("Infiltrating enemy territory, chance to be caught %1%%2%") % chance % "%").str());
    // Values at or above the chance escape: a chance of 0 never catches, and one of 100 or more
    // always does.
    if (zul::rand15() % 100 >= chance)
        return false;
    result.code = 1;
    result.message = "Your infiltrator was caught...";
    // The unit is deleted here, so every caller returns at once without touching it again.
    real_del_unit(unit.id);
    return true;
}

SkillUseInfo ThievingLogic::use(const SkillUseContext& context, SkillState& state) {
    SkillUseInfo result(2, false, 100);
    result.message = "No target...";
    ThievingLogicData* choice = pending_skill_choice.choiceFor<ThievingLogicData>(state.skillId);
    // A stored site that has left the game (its slot free or taken by another) counts as no
    // choice.
    if (choice != nullptr && choice->site.named() && choice->site.get() == nullptr)
        choice = nullptr;
    if (choice == nullptr) {
        std::vector<PoolRef<StaticMapObj>> candidates;
        for (City* city : find_cities_in_area(context.position, kTargetRadius, false,
                                              [](const City& c) { return is_foreign(c); }))
            candidates.emplace_back(city);
        for (Village* village : find_villages_in_area(context.position, kTargetRadius, false,
                                                      [](const Village& v) { return is_foreign(v); }))
            candidates.emplace_back(village);
        PoolRef<StaticMapObj> site;
        if (!candidates.empty()) {
            std::vector<std::string> entries;
            for (const PoolRef<StaticMapObj>& candidate : candidates)
                entries.push_back(candidate.get()->getTypeName() + " to the " +
                                  direction_to(context.position, *candidate.get()));
            const int pick = launch_list_control_dialog("Where to steel?", entries, false, 0);
            // Cancelling clears the message, so nothing is reported. It keeps code 2 and stores no
            // choice.
            if (pick < 0) {
                result.message.clear();
                return result;
            }
            site = candidates[pick];
        }
        // The choice is stored even when no candidate was found, with the reference left default.
        auto stored = std::make_unique<ThievingLogicData>(site);
        choice = stored.get();
        pending_skill_choice.store(std::move(stored), state.skillId);
    }
    StaticMapObj* site = choice->site.get();
    auto* wealth = dynamic_cast<HasWealth*>(site);
    // A site with wealth below 0.03 cannot pay a theft. It is refused before the roll, so the
    // thief runs no risk there.
    if (wealth == nullptr || wealth->getWealth() < kStolenWealth) {
        result.message = "Nothing to steal here...";
        return result;
    }
    Unit& thief = *context.unit;
    if (infiltration_roll(*site, thief, result))
        return result;
    // The message's 2 gold is kStolenGold written out. The thief also keeps 1 in savings, and the
    // site loses 0.03 of its wealth.
    result.code = 0;
    result.message = "Stolen 2 gold from " + site->getTypeName() + "!";
    thief.savings += kThiefShare;
    add_gold(thief.getOwner(), kStolenGold);
    wealth->addWealth(-kStolenWealth);
    return result;
}

SkillUseInfo InfiltratorLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::InfiltratorLogic::use") << "InfiltratorLogic::use()";
    SkillUseInfo result(2, false, 100);
    // Only cities are searched. No choice is stored, so every use asks again.
    const std::vector<City*> cities =
        find_cities_in_area(context.position, kTargetRadius, false, [](const City& c) { return is_foreign(c); });
    if (cities.empty())
        return result;
    std::vector<std::string> entries;
    for (const City* city : cities)
        entries.push_back(direction_to(context.position, *city));
    const int pick = launch_list_control_dialog("What city?", entries, false, 0);
    if (pick < 0)
        return result;
    const City& city = *cities[pick];
    if (infiltration_roll(city, *context.unit, result))
        return result;
    // The site's army id may name a slot that has been freed since.
    const auto live = [](const Army* army) { return army != nullptr && army->isInUse() ? army->getUnits() : UnitList(); };
    std::vector<Unit*> units = live(city.getArmyAtPosition());
    const std::vector<Unit*> garrison = live(city.getArmy());
    units.insert(units.end(), garrison.begin(), garrison.end());
    // The dialog title reuses the picked direction entry. The units at the site come first, then
    // its garrison.
    launch_scout_info_dialog(census_units(units), entries[pick] + " city");
    result.code = 0;
    return result;
}

SkillUseInfo RebelLeaderLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::RebelLeaderLogic::use") << "RebelLeaderLogic::use()";
    SkillUseInfo result(2, false, 100);
    std::vector<StaticMapObj*> found;
    collect_static_objects_in_area(found, context.position, kTargetRadius, false, is_enslaved_foreign_site);
    // Filled from found keeping one entry per site, in first-seen order, so the dialog lists each
    // site once.
    std::vector<StaticMapObj*> candidates;
    for (StaticMapObj* site : found)
        if (std::find(candidates.begin(), candidates.end(), site) == candidates.end())
            candidates.push_back(site);
    if (candidates.empty())
        return result;
    std::vector<std::string> entries;
    for (const StaticMapObj* site : candidates)
        entries.push_back(site->getName() + " at " + direction_to(context.position, *site));
    const int pick = launch_list_control_dialog("Meet local rebels?", entries, false, 0);
    if (pick < 0)
        return result;
    StaticMapObj& site = *candidates[pick];
    auto* people = dynamic_cast<HasPopulation*>(&site);
    // A site without population answers code 2 without the catching roll. A caught leader ends the
    // use there with code 1.
    if (people == nullptr || infiltration_roll(site, *context.unit, result))
        return result;
    const int population = people->getPopulation();
    // Even after a successful entry, an empty settlement answers code 2.
    if (population < 1)
        return result;
    const int chance = watchmen_strength(site.getArmyAtPosition(), site.getArmy());
    // Level 1 raises 50 percent of the people, and level 4 and above raise all of them. For
    // example, 40 people at level 1 give 20 rebels, each of whom is then slain by the guards with
    // the same chance that catches infiltrators.
    const int percent = std::min(state.level * 20 + 30, 100);
    int rebels = population * percent / 100;
    int slain = 0;
    for (int i = 0; i < rebels; ++i)
        if (zul::rand15() % 100 < chance)
            ++slain;
    if (slain > 0)
        Msg::post((zul::Format("%1% rebels were slain by guards during uprising") % slain).str());
    rebels -= slain;
    // If every rebel was slain, the answer is code 1 and the population is left as it was.
    if (rebels < 1) {
        result.code = 1;
        result.message = "Could not enlist anyone...";
        return result;
    }
    const int type = rebel_type_of_race(people->getPopulationRace());
    // Without an army, no owner is passed to the uprising.
    Player* owner = context.army != nullptr ? PlayerUtil::getPlayerById(context.army->getOwner()) : nullptr;
    RebelsJoinEvent uprising(type, rebels, owner, context.position);
    uprising.execute(true);
    std::vector<Unit*> joined;
    uprising.getProducedUnits(joined);
    const int count = static_cast<int>(joined.size());
    // An event that produced no unit is logged and answers code 2, keeping the population.
    if (count == 0) {
        ZUL_LOG_ERROR("qvx::RebelLeaderLogic::use")
            << zul::Format("Could not enlist rebels (num=%1%, type=%2%)") % rebels % type;
        return result;
    }
    // The population loses the rebels asked for, which may differ from the number of units
    // produced.
    people->addPopulation(-rebels);
    improve_skill_level(state, result, -1);
    result.code = 0;
    // The percent uses the population before the uprising: 10 joined out of 40 prints 25%.
    result.message = (zul::Format("%1% rebels inspired for uprising joined your forces (%2%%3% from population)!") %
                      count % (count * 100 / population) % "%")
                         .str();
    return result;
}

SkillUseInfo AssasinationLogic::use(const SkillUseContext& context, SkillState& state) {
    SkillUseInfo result(2, false, 100);
    result.message = "No enemy around!";
    AssassinationLogicData* choice = pending_skill_choice.choiceFor<AssassinationLogicData>(state.skillId);
    // An army that has left the game (its slot free or taken by another) counts as no choice.
    if (choice != nullptr && choice->target.get() == nullptr)
        choice = nullptr;
    // Also reached when a stored army no longer resolves, so the dialog is offered again.
    if (choice == nullptr) {
        std::vector<Army*> candidates;
        AreaPositionIterator cells(kTargetRadius, context.position, false);
        for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
            const MapPos* cell = get_map_pos(p);
            Army* army = cell != nullptr ? cell->getArmy() : nullptr;
            // Only visible armies that the current player is not allied with qualify.
            if (army != nullptr && army->isVisible() && is_foreign(*army))
                candidates.push_back(army);
        }
        if (candidates.empty())
            return result;
        std::vector<std::string> entries;
        for (const Army* army : candidates)
            entries.push_back(zul::direction_name(context.position, army->getPosition()));
        const int pick = launch_list_control_dialog("What army?", entries, false, 0);
        if (pick < 0) {
            result.message.clear();
            return result;
        }
        auto stored = std::make_unique<AssassinationLogicData>(PoolRef<Army>(candidates[pick]));
        choice = stored.get();
        pending_skill_choice.store(std::move(stored), state.skillId);
    }
    // Shuffling makes the victims a random draw from the army rather than its leading units. The
    // skill's level goes to select_first_units, and the first list it returns is poisoned and
    // wounded by 10.
    const UnitList victims =
        select_first_units(shuffled(choice->target.get()->getUnits()), state.level, eBlessed, -1).first;
    add_effect_to_units(victims, ePoisoned, 1);
    wound_units(victims, kAssassinWound);
    result.code = 0;
    result.message = "Assassination successful!";
    return result;
}

SkillUseInfo MarauderLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::MarauderLogic::use") << "MarauderLogic::use()";
    SkillUseInfo result(2, false, 100);
    result.message = "No corpses around to loot!";
    const MapPos* cell = get_map_pos(context.position);
    BattleField* field = cell != nullptr ? dynamic_cast<BattleField*>(cell->getStaticObject()) : nullptr;
    if (field == nullptr || !field->isInUse())
        return result;
    // A hero's body yields 10 gold and a warrior's 2. With neither, the battlefield is removed if
    // empty, and code 2 keeps the no-corpses message.
    int loot = 0;
    if (field->heroes > 0) {
        --field->heroes;
        loot = 10;
    } else if (field->warriors >= 1) {
        --field->warriors;
        loot = 2;
    } else {
        field->removeIfEmpty();
        return result;
    }
    Unit& unit = *context.unit;
    add_gold(unit.getOwner(), static_cast<float>(loot));

    // Each call sits to the left of ||, so all three slots are rolled even after one already found
    // armour.
    bool armourFound = try_looted_armour(unit, unit.getArmourRecord1(), kLootedHelmet);
    armourFound = try_looted_armour(unit, unit.getArmourRecord2(), kLootedMail) || armourFound;
    armourFound = try_looted_armour(unit, unit.getArmourRecord3(), kLootedBoots) || armourFound;

    // The unit's battle view sets its weapons and shield by the battle's rules.
    battle::BattleUnit view(&unit);
    // An unarmed unit drops any second weapon and takes one of the three looted weapons.
    if (view.isUnarmed()) {
        view.setSecondWeapon(unit_kinds::kNothing);
        view.setWeapon(kLootedWeapons[zul::rand15() % 3]);
    }
    // Only a unit that may bear a shield and has none rolls for the buckler, with a chance of 75
    // percent.
    if (view.canBearShield() && !view.hasShield() && zul::rand15() % 100 < kLootedShieldChance)
        view.setShield(kLootedShield);

    result.code = 0;
    result.message = "Pillaged " + std::to_string(loot) + " gold" + (armourFound ? " and some armour." : ".");
    // Runs after a body was taken, so the battlefield goes as soon as its last body is looted.
    field->removeIfEmpty();
    return result;
}

}  // namespace qvx
