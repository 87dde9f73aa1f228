// What a player holds and what it earns and pays per turn: its units, armies, cities and
// sites, the capital, the economy figures of the information panel and the players' scores.
// Everything here reads the pools and changes nothing.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "army/army.h"
#include "army/unit.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/site_mixins.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/player_holdings.h"

// Walks the whole global site array on every call, skipping empty slots and sites not in use, and
// keeps those whose owner equals the player's id. The result follows the array order. The template
// overload in the header narrows this same list by dynamic_cast, so it scans the array once per
// call as well.
std::vector<StaticMapObj*> get_static_objs_of_player(const Player& player) {
    std::vector<StaticMapObj*> sites;
    for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site != nullptr && site->isInUse() && site->owner == player.getId())
            sites.push_back(site);
    return sites;
}

// Only sites with the HasMoneyIncome mix-in add to the sum; the rest add nothing, and an empty
// list gives 0.
std::int32_t sum_money_income(const std::vector<StaticMapObj*>& sites) {
    std::int32_t sum = 0;
    for (StaticMapObj* site : sites)
        if (auto* income = dynamic_cast<HasMoneyIncome*>(site))
            sum += income->getMoneyIncome();
    return sum;
}

std::int32_t sum_mana_income(const std::vector<StaticMapObj*>& sites, const Player& player) {
    std::int32_t sum = 0;
    for (StaticMapObj* site : sites)
        if (auto* income = dynamic_cast<HasManaIncome*>(site))
            sum += income->getManaIncome();
    // The dark side's flat 50 is added even with no sites. For example, a dark player with two
    // sites of 10 mana gets 70, and the same player with no sites gets 50.
    if (player.isDark())
        sum += 50;
    return sum;
}

// A unit without the task-force skill never matches. Otherwise the skill's text must equal one of
// the names exactly, case included, and the first match ends the search.
bool TaskForceList::containsUnit(const Unit& unit) const {
    if (!unit.skills.has(eTaskforceSkill))
        return false;
    const std::string& text = unit.skills.get(eTaskforceSkill).text;
    for (const std::string& name : names)
        if (text == name)
            return true;
    return false;
}

// Each unit goes into exactly one of the two lists, with members first and the rest second, and
// each list keeps the input order. Every pointer in units is dereferenced, so none may be null.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_by_taskforce(
    const TaskForceList& taskForces, const std::vector<Unit*>& units) {
    std::pair<std::vector<Unit*>, std::vector<Unit*>> parts;
    for (Unit* unit : units)
        (taskForces.containsUnit(*unit) ? parts.first : parts.second).push_back(unit);
    return parts;
}

namespace PlayerUtil {

// Overwrites units with the player's units rather than appending to it.
void fillPlayerUnits(const Player& player, std::vector<Unit*>& units) {
    units = getPlayerUnits(player);
}

std::vector<Army*> getPlayerArmies(const Player& player) {
    std::vector<Army*> armies;
    getPlayerArmies(armies, &player);
    return armies;
}

// Keeps only the members half of the split; whatever units held before is replaced.
void getUnitsInTaskForces(const Player& player, const std::vector<std::string>& names,
                          std::vector<Unit*>& units) {
    units = split_units_by_taskforce(TaskForceList{names}, getPlayerUnits(player)).first;
}

// Index 0, the neutral player, is never scored. Null and inactive players get no entry at all
// rather than 0. A score is the sum of unit levels over the field armies only, truncated to an
// integer: armies with units of levels 3, 2 and 4 give 9.
std::map<std::int32_t, std::int32_t> computeScores() {
    std::map<std::int32_t, std::int32_t> scores;
    if (player_count < 2)
        return scores;
    // Bounded by both player_count and the list size, so a list shorter than player_count is never
    // read past its end.
    for (std::int32_t i = 1; i < player_count && i < static_cast<std::int32_t>(Player::list.size()); ++i) {
        const Player* player = Player::list[i];
        if (player == nullptr || !player->isActive())
            continue;
        float score = 0.0f;
        for (Army* army : player->getFieldArmies())
            for (Unit* unit : army->getUnits())
                score = score + static_cast<float>(unit->getLevel());
        scores[i] = static_cast<std::int32_t>(score);
    }
    return scores;
}

}  // namespace PlayerUtil

std::vector<Army*> Player::getFieldArmies() const {
    // Garrisons and guards cannot be commanded: they are no field armies.
    std::vector<Army*> armies = PlayerUtil::getPlayerArmies(*this);
    armies.erase(std::remove_if(armies.begin(), armies.end(),
                                [](const Army* army) { return !army->commandable; }),
                 armies.end());
    return armies;
}

std::int32_t Player::countUnitsOfType(std::int32_t templateId) const {
    std::int32_t count = 0;
    for (Unit* unit : PlayerUtil::getPlayerUnits(*this))
        if (unit->type == templateId)
            ++count;
    return count;
}

std::int32_t Player::getCityCount() const {
    return static_cast<std::int32_t>(PlayerUtil::getPlayerCities(this).size());
}

// Picks the city with the highest population. The comparison is strict, so on a tie the first such
// city in getPlayerCities order wins. Returns null when the player has no city.
City* Player::getMainCity() const {
    City* best = nullptr;
    for (City* city : PlayerUtil::getPlayerCities(this))
        if (best == nullptr || city->population > best->population)
            best = city;
    return best;
}

// A dark player's capital is the first Dark Castle it owns, never its largest city. With no Dark
// Castle it gets null even while other cities remain; checkDarkLord and showWelcome rely on this.
City* Player::getCapital() const {
    if (!isDark())
        return getMainCity();
    for (City* city : PlayerUtil::getPlayerCities(this))
        if (city->isDarkCastle())
            return city;
    return nullptr;
}

// Scans MageTower::list directly rather than the player's site list, with the same null, in-use
// and owner tests.
bool Player::hasMageTower() const {
    for (MageTower* tower : MageTower::list)
        if (tower != nullptr && tower->isInUse() && tower->owner == id_)
            return true;
    return false;
}

std::int32_t Player::getMoneyIncome() const {
    return sum_money_income(get_static_objs_of_player(*this));
}

std::int32_t Player::getManaIncome() const {
    return sum_mana_income(get_static_objs_of_player(*this), *this);
}

namespace {

// Upkeep of the player's units that pay in mana (or in gold when manaCost is false).
std::int32_t units_upkeep(const Player& player, bool manaCost) {
    // Each unit is counted in exactly one of the two sums, so gold upkeep plus mana upkeep is the
    // total unit upkeep.
    std::int32_t sum = 0;
    for (Unit* unit : PlayerUtil::getPlayerUnits(player))
        if (pays_in_mana(*unit) == manaCost)
            sum += unit->getUpkeep();
    return sum;
}

}  // namespace

// A unit with no race data counts as paying in gold.
bool pays_in_mana(const Unit& unit) {
    const RaceData* race = unit.getRace();
    return race != nullptr && race->isManaCost;
}

std::int32_t Player::getMoneyUpkeep() const { return units_upkeep(*this, false); }

std::int32_t Player::getManaUpkeep() const { return units_upkeep(*this, true); }

namespace {

// The sum of a mix-in's figure over the player's sites that have the mix-in.
template <class MixIn>
std::int32_t sum_over_sites(const Player& player, int (MixIn::*figure)()) {
    // The figure is a member pointer of the mix-in, so one loop serves both maintenance kinds.
    // Sites lacking the mix-in are skipped.
    std::int32_t sum = 0;
    for (StaticMapObj* site : get_static_objs_of_player(player))
        if (auto* mixIn = dynamic_cast<MixIn*>(site))
            sum += (mixIn->*figure)();
    return sum;
}

}  // namespace

std::int32_t Player::getSitesMoneyMaintenance() const {
    return sum_over_sites(*this, &HasMoneyMaintenance::getMoneyMaintenance);
}

std::int32_t Player::getSitesManaMaintenance() const {
    return sum_over_sites(*this, &HasManaMaintenance::getManaMaintenance);
}

// Sums one batch per castle, whatever each castle is actually producing.
std::int32_t Player::getCitiesProduction() const {
    std::int32_t sum = 0;
    for (const City* city : PlayerUtil::getPlayerCities(this))
        sum += city->getBatchCost();
    return sum;
}

std::int32_t Player::getFieldArmyUnitCount() const {
    std::int32_t count = 0;
    for (Army* army : getFieldArmies())
        count += army->getUnitCount();
    return count;
}
