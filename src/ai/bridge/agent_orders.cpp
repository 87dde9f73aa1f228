/*
 * Carries out the agents' three orders for the current player. Each handler first checks the
 * response's name and payload type through payload_of, and where needed the value count through
 * has_size, logging at Error and returning on a mismatch. produce_troops splits huts or cities by
 * a share, assign_taskforce tags free matching units and answers with NewTaskForce, and
 * move_taskforce checks the target before move_armies walks the task force's armies toward it.
 */
#include "ai/bridge/agent_orders.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <boost/algorithm/string/predicate.hpp>

#include "ai/army_moves.h"
#include "ai/bridge/agent_messages.h"
#include "ai/positions.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/equipment_data.h"
#include "rules/skill_enums.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "zul/log.h"
#include "zul/random.h"

namespace ai {
namespace orders {

namespace {

// The response names the order and carries the payload it expects; else the Error line.
template <class Payload>
const Payload* payload_of(const char* function, const char* command, const char* typeText,
                          const AgentResponse& response, const boost::any& payload) {
    // boost::any_cast on a pointer yields null when the held type differs, so a wrong name and a
    // wrong type both end in null and the one Error line.
    const Payload* value = boost::iequals(response.first, command) ? boost::any_cast<Payload>(&payload) : nullptr;
    if (value == nullptr)
        ZUL_LOG_ERROR(function) << "response type is not typeof " << typeText << " (command : " << response.first << ")";
    return value;
}

template <class Values>
bool has_size(const char* function, const AgentResponse& response, const Values& values, std::size_t size) {
    if (values.size() == size)
        return true;
    ZUL_LOG_ERROR(function) << "response size = " << values.size() << " (command : " << response.first << ")";
    return false;
}

// A whole decimal number (an optional sign and digits) that fits an int.
bool read_count(const std::string& text, int& count) {
    // i skips one leading sign; an empty text or a lone sign leaves nothing after it and is
    // refused by the size check below.
    std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    // At most nine digits keep the value under 10^9, inside int, so std::stoi cannot throw:
    // "-999999999" is read and "1000000000" is refused.
    if (i == text.size() || text.size() - i > 9)
        return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    count = std::stoi(text);
    return true;
}

template <class T>
void shuffle(std::vector<T*>& items) {
    // Each item from the second on swaps with the one at zul::random_range(0, i), which randomises
    // which huts or cities the later loops reach first.
    for (std::size_t i = 1; i < items.size(); ++i)
        std::swap(items[i], items[static_cast<std::size_t>(zul::random_range(0, static_cast<int>(i)))]);
}

// Advances a selection while the condition holds, at most once round the city's cycle: a
// cycle without a matching entry leaves the selection where it began.
template <class Condition, class Next>
void select_while(City& city, std::int32_t City::*id, Condition condition, Next next) {
    const std::int32_t start = city.*id;
    while (condition()) {
        next();
        if (city.*id == start)
            return;
    }
}

void melee_setup(City& city) {
    // Melee setup moves off weapons that shoot, then to a shield whose id is not 0, then to mail
    // heavier than 1; a null weapon or mail record stops that search.
    select_while(city, &City::weaponId, [&city] {
        const WeaponData* weapon = city.getWeaponRecord();
        return weapon != nullptr && weapon->shoot != 0;
    }, [&city] { city.selectNextWeapon(); });
    select_while(city, &City::shieldId, [&city] {
        const ShieldData* shield = city.getShieldRecord();
        return shield == nullptr || shield->id == 0;
    }, [&city] { city.selectNextShield(); });
    select_while(city, &City::mailId, [&city] {
        const ArmourData* mail = city.getMailRecord();
        return mail != nullptr && mail->weight <= 1;
    }, [&city] { city.selectNextArmour(); });
}

void shooter_setup(City& city) {
    select_while(city, &City::weaponId, [&city] {
        const WeaponData* weapon = city.getWeaponRecord();
        return weapon != nullptr && weapon->shoot == 0;
    }, [&city] { city.selectNextWeapon(); });
}

std::vector<Hut*> huts_of(const Player& player) {
    std::vector<Hut*> huts;
    for (Hut* hut : Hut::list)
        if (hut != nullptr && hut->isInUse() && hut->owner == player.getId())
            huts.push_back(hut);
    return huts;
}

}  // namespace

bool MatchesUnitType::operator()(const Unit* unit) const {
    if (boost::iequals(word_, "hero"))
        return unit->hero;
    if (boost::iequals(word_, "melee"))
        return !unit->weaponHasType(1);
    if (boost::iequals(word_, "skirm"))
        return unit->weaponHasType(1);
    ZUL_LOG_ERROR("ai::orders::MatchesUnitType") << "uknown unit type = " << word_;
    return false;
}

void produce_troops(const AgentResponse& response, boost::any payload) {
    const char* const where = "ai::orders::produce_troops";
    const auto* values = payload_of<std::vector<int>>(where, "ProduceUnits", "vector<int>", response, payload);
    if (values == nullptr || !has_size(where, response, *values, 4))
        return;
    Player* player = current_player;
    if (player == nullptr)
        return;
    // Only the first of the four values is read, as a percentage of the player's huts or cities.
    const int share = (*values)[0];
    if (player->isDark()) {
        std::vector<Hut*> huts = huts_of(*player);
        const int n = static_cast<int>(huts.size());
        // k counts by the share and m the rest: 5 huts at 50 give round(2.5) = 3 and 2. A share
        // over 100 makes m negative, so the last loop sets nothing.
        int k = static_cast<int>(std::round(n * share / 100.0));
        int m = n - k;
        shuffle(huts);
        for (Hut* hut : huts)
            if (hut->kind == 2) {
                hut->productionMode = zul::random_d3();
                if (k > 0)
                    --k;
            }
        // Each kind-2 hut above took a random_d3 mode and used up one of k. i carries on from the
        // loop that sets mode 1 or 3, so the mode-2 loop starts after it: shuffled kinds [2,1,1,1]
        // at 50 percent leave k = 1, hut 1 gets 1 or 3, huts 2 and 3 get 2.
        std::size_t i = 0;
        for (; i < huts.size() && k > 0; ++i)
            if (huts[i]->kind == 1) {
                huts[i]->productionMode = zul::random_d2() == 1 ? 1 : 3;
                --k;
            }
        for (; i < huts.size() && m > 0; ++i)
            if (huts[i]->kind == 1) {
                huts[i]->productionMode = 2;
                --m;
            }
    } else if (player->isMen() || player->isDwarves()) {
        std::vector<City*> cities = PlayerUtil::getPlayerCities(player);
        const int n = static_cast<int>(cities.size());
        // 3 cities at 40 percent give round(1.2) = 1 melee city and 2 shooter cities; a negative
        // share sends every city to shooter_setup. Players neither dark, men nor dwarves are left
        // as they were.
        int k = static_cast<int>(std::round(n * share / 100.0));
        int m = n - k;
        shuffle(cities);
        std::size_t i = 0;
        for (; i < cities.size() && k > 0; ++i, --k)
            melee_setup(*cities[i]);
        for (; i < cities.size() && m > 0; ++i, --m)
            shooter_setup(*cities[i]);
    }
}

boost::any assign_taskforce(const AgentResponse& response, boost::any payload) {
    const char* const where = "ai::orders::assign_taskforce";
    const auto* values = payload_of<std::vector<std::string>>(where, "AssignTaskForce", "vector<string>", response, payload);
    if (values == nullptr || !has_size(where, response, *values, 3))
        return boost::any();
    const std::string& name = (*values)[0];
    const MatchesUnitType matches((*values)[1]);
    int count = 0;
    // An unreadable count answers with an empty value, so the next update sends the agents no
    // message.
    if (!read_count((*values)[2], count)) {
        ZUL_LOG_ERROR(where) << "the count \"" << (*values)[2] << "\" is not a whole decimal number (command : "
                             << response.first << ")";
        return boost::any();
    }
    if (current_player == nullptr)
        return make_new_task_force_message(name, 0);
    int assigned = 0;
    for (Army* army : PlayerUtil::getPlayerArmies(*current_player)) {
        if (!army->commandable)
            continue;
        for (Unit* unit : army->getUnits()) {
            // A unit of any task force is not free: it stays where its task force has it.
            if (unit->skills.has(eTaskforceSkill) || !matches(unit))
                continue;
            // The skill carries the task force's name, and once set it makes the unit skip the
            // check above on every later assignment.
            unit->addSkill(eTaskforceSkill, 1, false, name);
            if (++assigned == count)
                return make_new_task_force_message(name, assigned);
        }
        if (assigned == count)
            break;
    }
    // Reached when the free matching units run out first: asking for 5 skirmishers with 3 free
    // answers ("name", 3).
    return make_new_task_force_message(name, assigned);
}

void move_taskforce(const AgentResponse& response, boost::any payload) {
    const char* const where = "ai::orders::move_taskforce";
    using Move = std::pair<std::string, zul::Point>;
    const auto* move = payload_of<Move>(where, "MoveTaskForce", "std::pair<std::string, zul::Point>", response, payload);
    if (move == nullptr)
        return;
    // A target must pass is_cell_on_map and lie below map_width and map_height; otherwise nothing
    // moves.
    if (!is_cell_on_map(move->second) || move->second.x >= map_width || move->second.y >= map_height) {
        ZUL_LOG_ERROR(where) << "the target " << move->second.toString() << " of " << move->first
                             << " lies off the map (command : " << response.first << ")";
        return;
    }
    move_armies(move->first, move->second);
}

bool move_armies(const std::string& taskForce, const zul::Point& target) {
    ZUL_LOG_INFO("ai::orders::move_armies") << "moving " << taskForce << " to " << target.toString();
    if (current_player == nullptr)
        return false;
    std::vector<Unit*> units;
    PlayerUtil::getUnitsInTaskForces(*current_player, {taskForce}, units);
    std::vector<Army*> armies;
    armies_of_units(units, armies);
    std::size_t moved = 0;
    for (Army* army : armies) {
        // An army already on the target counts as moved and is neither selected nor walked.
        if (army->getPosition() == target) {
            ++moved;
            continue;
        }
        army->selectUnits(units);
        const zul::Point destination = find_move_destination(army, target);
        // A destination of (0, 0) is taken as none found, and that army then leaves moved short of
        // the army count.
        if (destination != zul::Point(0, 0) && moveArmy(destination, army, -1))
            ++moved;
    }
    // An empty task force gives 0 == 0, so moving nothing counts as success.
    return moved == armies.size();
}

}  // namespace orders
}  // namespace ai
