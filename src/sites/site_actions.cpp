// The actions that every site offers an army standing on it, against its buildings, wealth,
// people and food ("Raze" to "Unload food"), the marauders' pillage, and what a siege shot does
// to a site. Kinds add their own names and call these for the rest.
//
// An action that cannot go on says why ("Too tired...", user messages 21 and 37); a "no" to a
// question changes nothing.
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/common/end_turn.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/battle/indirect_fire.h"
#include "army/movement.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "abilities/skill_logic.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/format.h"
#include "zul/random.h"

namespace {

// What a food cart holds.
constexpr int kCartCapacity = 120;

// True when at least one unit in the list has the demolisher skill; an empty list gives false, so
// every action that needs a sapper disappears for it.
bool has_demolisher(const UnitList& units) {
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->skills.has(eDemolisherSkill); });
}

// A unit is fit for a 5-move, 5-energy deed: at least 5 moves, and at least 5 energy unless
// tireless. This matches the units_spend_moves_and_energy(…, 5, 5) calls that follow it.
bool is_rested(const Unit* unit) { return unit->moves >= 5 && (unit->energy >= 5 || unit->isTireless()); }

// Registers an evil deed of amount 5 in the player's reputation; an id with no player records
// nothing.
void evil_deed(int playerId) {
    if (Player* player = PlayerUtil::getPlayerById(playerId)) {
        std::shared_ptr<DeedsRegistrator> deeds = player->getReputation().makeDeedsRegistrator();
        deeds->setAmount(5);
        deeds->evilDeed();
    }
}

// A site kind without HasWealth counts as 0 wealth, so its "Pillage" entry never appears.
float wealth_of(StaticMapObj& site) {
    auto* wealth = dynamic_cast<HasWealth*>(&site);
    return wealth != nullptr ? wealth->getWealth() : 0.0f;
}

int population_of(StaticMapObj& site) {
    auto* people = dynamic_cast<HasPopulation*>(&site);
    return people != nullptr ? people->getPopulation() : 0;
}

// Null when the site has no population or race_record knows no record for its race.
const RaceData* population_race(StaticMapObj& site) {
    auto* people = dynamic_cast<HasPopulation*>(&site);
    return people != nullptr ? race_record(people->getPopulationRace()) : nullptr;
}

}  // namespace

// Moves up to wanted from source into destination, capped by capacity; whatever does not fit goes
// back to source. Example: source 200, destination 30, wanted and capacity 120: moving 120, fits
// 90, destination 120, source 110. A destination already at capacity takes nothing.
void transfer_amount(int& source, int& destination, int wanted, int capacity) {
    if (source < 1 || wanted < 1)
        return;
    const int moving = std::min(source, wanted);
    source -= moving;
    int fits = 0;
    if (destination < capacity)
        fits = std::min(moving, capacity - destination);
    destination += fits;
    source += moving - fits;
}

// Removes and returns min(available, wanted); either one below 1 returns 0 and changes nothing.
int take_amount(int& available, int wanted) {
    if (available < 1 || wanted < 1)
        return 0;
    const int taken = std::min(available, wanted);
    available -= taken;
    return taken;
}

// Builds the names performAction understands from the selected units and the site's mixins. It
// always returns true, and a null army leaves the list untouched.
bool StaticMapObj::getActions(std::vector<std::string>& actions, Army* army) {
    if (army == nullptr)
        return true;
    const UnitList units = army->getSelectedUnits();
    const bool demolisher = has_demolisher(units);
    if (canBeRazed && state != eRazed && demolisher)
        actions.push_back("Raze");
    if (wealth_of(*this) > 0.0f && demolisher)
        actions.push_back("Pillage");
    const int people = population_of(*this);
    if (people > 0 && demolisher)
        actions.push_back("Kill population");
    if (people > 0 && units_have_thinking_unit(units)) {
        const Player* player = PlayerUtil::getPlayerById(army->owner);
        // Not null here, because population_of gave a positive count only through HasPopulation. A
        // race whose slavery is 100 is left out, since raiseSlaves would then kill every captive.
        auto* population = dynamic_cast<HasPopulation*>(this);
        const int race = population->getPopulationRace();
        const RaceData* record = race_record(race);
        if (player != nullptr && player->isEvil() && (race == 0 || race == 1) && record != nullptr &&
            record->slavery < 100)
            actions.push_back("Raise slaves");
    }
    if (state == eRazed && isRemovable() &&
        std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->skills.has(eBuilderSkill); }))
        actions.push_back("Clear ruins");
    auto* store = dynamic_cast<HasFood*>(this);
    if (store != nullptr && store->getFood() > 0 && any_unit_needs_food(units))
        actions.push_back("Take food");
    // Only a cart with nonzero food may unload, even into a store that is full.
    if (store != nullptr && army->kind == Army::kCart && army->food != 0)
        actions.push_back("Unload food");
    return true;
}

// Action names must match getActions exactly; an unknown name does nothing. "Unload food" takes
// off the cart whatever amount addFood reports as added.
void StaticMapObj::performAction(const std::string& action, Army* army) {
    if (army == nullptr)
        return;
    if (action == "Raze") {
        razeWithArmy(army);
    } else if (action == "Pillage") {
        if (launch_large_yes_no_dialog("Pillage " + getTypeName() + "?"))
            pillageByUnits(army->getSelectedUnits());
    } else if (action == "Raise slaves") {
        raiseSlaves(army);
    } else if (action == "Clear ruins") {
        destroyArmy();
        removeFromList();
    } else if (action == "Take food") {
        takeFood(army);
    } else if (action == "Unload food") {
        if (auto* store = dynamic_cast<HasFood*>(this))
            if (army->kind == Army::kCart)
                army->food -= store->addFood(army->food);
    } else if (action == "Kill population") {
        killPopulation(army);
    }
}

void StaticMapObj::razeWithArmy(Army* army) {
    if (army == nullptr)
        return;
    // Only the selected sappers fit for work (the skill's moves and energy, not used this turn)
    // raze anything. A web or an abatis asks every army that walks into it, and a yes from
    // an army without one told "10 of 10 hitpoits(s) left." and did nothing.
    if (!has_demolisher(army->getSelectedUnits())) {
        qvx::Msg::post("Only sappers can raze the " + getTypeName() + ".");
        return;
    }
    // Stops when the split yields no selected demolisher fit to use the skill now.
    if (army->splitSelectedSkillUsers(SkillUserFilter(ArmyUnitList(true, army), eDemolisherSkill)).first.empty()) {
        qvx::Msg::post("Too tired...");
        return;
    }
    if (!launch_large_yes_no_dialog("Raze " + getTypeName() + "?"))
        return;
    demolishWithArmy(army);
}

// Used with no confirmation asked. Hit points below 1 after the skill raze the site and refresh
// the current player's fog, since the site's look changes.
void StaticMapObj::demolishWithArmy(Army* army) {
    if (army == nullptr)
        return;
    std::vector<SkillUseInfo> results;
    army->useSkillWithSelectedUnits(eDemolisherSkill, x, y, results);
    if (hitPoints < 1) {
        qvx::Msg::post("Razed!");
        raze();
        update_fog_of_war(current_player);
    } else {
        qvx::Msg::post((zul::Format("%1% of %2% hitpoits(s) left.") % hitPoints % getMaxHitPoints()).str());
    }
}

// Each rested demolisher adds 0.1 per skill level, so levels 2 and 3 ask for 0.5 wealth. The gold
// actually paid comes from what addWealth reports as removed, not from the amount asked.
void StaticMapObj::pillageByUnits(const UnitList& units) {
    auto* wealth = dynamic_cast<HasWealth*>(this);
    if (wealth == nullptr || wealth->getWealth() <= 0.0f || !has_demolisher(units))
        return;
    UnitList able;
    for (Unit* unit : units)
        if (unit->skills.has(eDemolisherSkill) && is_rested(unit))
            able.push_back(unit);
    if (able.empty()) {
        qvx::Msg::post("Too tired...");
        return;
    }
    float amount = 0.0f;
    for (const Unit* unit : able)
        amount += 0.1f * static_cast<float>(unit->skills.getLevel(eDemolisherSkill));
    // The wealth moves in tenths: the change is read to four places, so that the float steps
    // of 3.2 - 0.5 still make 25 gold and not 24.
    const double taken = std::round(std::fabs(static_cast<double>(wealth->addWealth(-amount))) * 1.0e4) / 1.0e4;
    // With no wealth removed there is no deed, no gold and no moves spent.
    if (taken <= 0.0)
        return;
    // Half of the wealth taken, times 100: 0.5 wealth gives 25 gold to the owner of the first able
    // unit. The same gold is also split evenly into the able units' savings (12.5 each for two).
    // The message truncates to whole gold.
    const double gold = taken * 100.0 * 0.5;
    const int pillager = able.front()->owner;
    evil_deed(pillager);
    if (Player* player = PlayerUtil::getPlayerById(pillager))
        player->setGold(player->getGold() + static_cast<float>(gold));
    for (Unit* unit : able)
        unit->savings += static_cast<float>(gold / static_cast<double>(able.size()));
    qvx::Msg::post(std::to_string(static_cast<int>(gold)) + " gold pillaged!");
    units_spend_moves_and_energy(able, 5, 5);
}

// There is no null check on army; performAction supplies one. Every selected unit must be able to
// act, but only units with a demolisher level spend moves and energy. The kills are the sum of
// levels capped by the population: levels 2 and 3 against 4 people kill 4. The deed is registered
// even when nobody dies.
void StaticMapObj::killPopulation(Army* army) {
    auto* people = dynamic_cast<HasPopulation*>(this);
    if (people == nullptr)
        return;
    const UnitList units = army->getSelectedUnits();
    if (!units_can_act(units, 5, 5)) {
        qvx::Msg::post("Too tired to do the killing...");
        return;
    }
    int killed = 0;
    UnitList killers;
    for (Unit* unit : units) {
        const int level = unit->skills.getLevel(eDemolisherSkill);
        killed += level;
        if (level > 0)
            killers.push_back(unit);
    }
    units_spend_moves_and_energy(killers, 5, 5);
    killed = std::min(killed, people->getPopulation());
    qvx::Msg::post("Kill them all!!! Killed: " + std::to_string(killed));
    GraveYard::addDead(army->x, army->y, size, killed, 0, true);
    people->addPopulation(-killed);
    evil_deed(army->owner);
    update_fog_of_war(current_player);
}

// Only units with a race, not a beast and of a lifeType other than 2 can take slaves, and only the
// rested ones count. At most 20 people are treated, one per able unit.
void StaticMapObj::raiseSlaves(Army* army) {
    auto* people = dynamic_cast<HasPopulation*>(this);
    if (people == nullptr)
        return;
    UnitList capable;
    for (Unit* unit : army->getSelectedUnits()) {
        const RaceData* race = unit->getRace();
        if (race != nullptr && !race->beast && unit->lifeType != 2)
            capable.push_back(unit);
    }
    if (capable.empty()) {
        qvx::display().showUserMessage(eMsg_UnitsCanNotRaiseSlaves);
        return;
    }
    UnitList able;
    std::copy_if(capable.begin(), capable.end(), std::back_inserter(able), is_rested);
    if (able.empty()) {
        qvx::display().showUserMessage(eMsg_NotEnoughMovesOrEnergy);
        return;
    }
    const int treated = std::min({people->getPopulation(), 20, static_cast<int>(able.size())});
    const RaceData* race = population_race(*this);
    const int slavery = race != nullptr ? race->slavery : 0;
    int killed = 0;
    // Each treated person dies with the population race's slavery percentage as chance. For
    // example, with 3 treated and slavery 30, each of the 3 rolls separately against 30.
    for (int i = 0; i < treated; ++i)
        if (zul::rand15() % 100 < slavery)
            ++killed;
    if (killed > 0) {
        GraveYard::addDead(army->x, army->y, size, killed, 0, true);
        people->addPopulation(-killed);
        qvx::Msg::post("Some population (" + std::to_string(killed) + ") resisted and was killed!");
    }
    // The survivors become slaves through the event, and the takers pay moves and energy only if
    // the event can produce them. The deed is registered whatever the outcome.
    if (treated - killed > 0) {
        RaiseSlavesEvent slaves(treated - killed, this);
        if (slaves.isProducible()) {
            slaves.execute(false);
            units_spend_moves_and_energy(able, 5, 5);
        }
    }
    evil_deed(army->owner);
}

// The store's food is copied into left and the store is lowered only by what left lost. A cart
// fills toward 120 (store 200 with cart 30 takes 90); other armies feed their selected units
// through distribute_food_to_units.
void StaticMapObj::takeFood(Army* army) {
    auto* store = dynamic_cast<HasFood*>(this);
    if (store == nullptr || store->getFood() <= 0) {
        qvx::Msg::post("No food here, my Lord.");
        return;
    }
    int left = store->getFood();
    if (army->kind == Army::kCart)
        transfer_amount(left, army->food, kCartCapacity, kCartCapacity);
    else
        distribute_food_to_units(army->getSelectedUnits(), left);
    const int taken = store->getFood() - left;
    store->addFood(-taken);
    qvx::Msg::post("Food taken: " + std::to_string(taken));
}

// What a siege shot does: siteDamage[0] is the percent chance for wealth and for food, and
// siteDamage[3] for people. Wealth drops 0.1.
bool StaticMapObj::pillage(Army*, BombardmentRecord& record, std::string& report) {
    const int wealthAndFoodChance = record.siteDamage[0];
    const int peopleChance = record.siteDamage[3];
    bool changed = false;
    if (auto* wealth = dynamic_cast<HasWealth*>(this))
        if (zul::rand15() % 100 < wealthAndFoodChance) {
            const float before = wealth->getWealth();
            if (wealth->addWealth(-0.1f) != 0.0f) {
                report += (zul::Format("Diminished wealth from %1% to %2%\n") % before % wealth->getWealth()).str();
                changed = true;
            }
        }
    if (auto* people = dynamic_cast<HasPopulation*>(this))
        if (zul::rand15() % 100 < peopleChance) {
            const int before = people->getPopulation();
            const int r = zul::random_d3();
            // Loses a tenth of the people times a d3 roll, truncated: 45 people with a roll of 2
            // lose 9.
            if (people->addPopulation(-static_cast<int>(before / 10.0 * r)) != 0) {
                report += (zul::Format("Diminished population from %1% to %2%\n") % before % people->getPopulation()).str();
                changed = true;
            }
        }
    if (auto* store = dynamic_cast<HasFood*>(this))
        if (zul::rand15() % 100 < wealthAndFoodChance) {
            const int r = zul::random_d3();
            // Burns the tenth of the food rounded up, times a d3 roll: 25 food with a roll of 3
            // burns 9. The report uses what addFood reports.
            const int burned = -store->addFood(-static_cast<int>(std::ceil(store->getFood() / 10.0)) * r);
            if (burned != 0) {
                report += (zul::Format("Burned %1% sacks of food\n") % burned).str();
                changed = true;
            }
        }
    // A standing razable site takes a d3 roll plus one of damage and is razed at exactly 0 hit
    // points. Structure damage alone leaves the result false.
    if (canBeRazed && state != eRazed) {
        const int before = hitPoints;
        demolish(zul::random_d3() + 1);
        report += (zul::Format("Delivered %1% damage to structures (%2% of %3% left)\n") % (before - hitPoints) %
                   hitPoints % getMaxHitPoints())
                      .str();
        if (hitPoints == 0)
            raze();
    }
    return changed;
}
