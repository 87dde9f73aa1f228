// The new-turn upkeep of a player: income, wages, feeding, the units' counters, healing at
// rest, move points and starvation. Player::onNewTurn calls these steps in its fixed order.
//
// A unit may be deleted during a step (starving, poison, an effect's new-turn action, a dark
// lord's death taking his creatures): every per-unit loop works on a list taken before it and
// skips the units that are no longer in use.
#include <string>
#include <vector>

#include "abilities/spell_caster.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_lists.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/player_holdings.h"

// The mana sum is given the player as well as the sites, the money sum only the sites; both come
// back as whole numbers and are added to the float stores.
void Player::collectIncome() {
    const std::vector<StaticMapObj*> sites = get_static_objs_of_player(*this);
    mana_ += static_cast<float>(sum_mana_income(sites, *this));
    gold_ += static_cast<float>(sum_money_income(sites));
}

void Player::clearWagesReceived() {
    // getPlayerUnits already keeps only units in use, so every unit the player owns has its wage
    // set to zero.
    for (Unit* unit : PlayerUtil::getPlayerUnits(*this))
        unit->wage = 0.0f;
}

namespace {

// A portal on the cell pays the mana upkeep of the units standing there.
bool portal_on_cell(const Army& army) {
    // No site on the cell gives a null pointer, and the cast of null is null, so the answer is
    // then false.
    return dynamic_cast<Portal*>(get_static_obj_at(army.x, army.y)) != nullptr;
}

}  // namespace

// Units are paid one by one in army order, and a wage is paid only when the store covers all of
// it; nothing is ever taken in part. With 5 gold, a unit asking 8 goes unpaid and the gold stays
// 5, yet a later unit asking 3 is still paid, leaving 2.
void Player::payWages() {
    std::int32_t paidGold = 0;
    std::int32_t paidMana = 0;
    for (Army* army : PlayerUtil::getPlayerArmies(*this)) {
        bool portalTested = false;
        bool onPortal = false;
        for (Unit* unit : army->getUnits()) {
            if (!unit->isInUse())
                continue;
            const int wage = unit->getUpkeep();
            // Units that do not pay in mana pay in gold; the true flag marks the wage that went
            // unpaid.
            if (!pays_in_mana(*unit)) {
                if (gold_ - static_cast<float>(wage) >= 0.0f) {
                    gold_ -= static_cast<float>(wage);
                    paidGold += wage;
                    unit->receiveWages(false, wage);
                } else {
                    unit->receiveWages(true, wage);
                }
                continue;
            }
            // The portal lookup is made at most once per army, and only when the army holds a unit
            // paying in mana.
            if (!portalTested) {
                onPortal = portal_on_cell(*army);
                portalTested = true;
            }
            if (onPortal) {
                // On a portal the unit counts as paid with nothing taken from the player's mana.
                unit->receiveManaUpkeep(false, 0);
            } else if (mana_ - static_cast<float>(wage) >= 0.0f) {
                mana_ -= static_cast<float>(wage);
                paidMana += wage;
                unit->receiveManaUpkeep(false, wage);
            } else {
                unit->receiveManaUpkeep(true, wage);
            }
        }
    }
    // The message is posted only when something was paid, the gold line before the mana line.
    std::string message = "Paid wages: ";
    if (paidGold > 0)
        message += "\n" + std::to_string(paidGold) + " gold";
    if (paidMana > 0)
        message += "\n" + std::to_string(paidMana) + " mana";
    if (paidGold > 0 || paidMana > 0)
        qvx::Msg::post(message);
}

void Player::feedFromSites() {
    // Every natural unit with a ration loses one point of fedState before any site feeds it.
    for (Unit* unit : PlayerUtil::getPlayerUnits(*this))
        if (unit->isNatural() && unit->ration != 0)
            unit->fedState -= 1;

    for (StaticMapObj* site : get_static_objs_of_player(*this)) {
        auto* store = dynamic_cast<HasFood*>(site);
        if (store == nullptr)
            continue;
        int food = store->getFood();
        if (food < 1)
            continue;
        for (const zul::Point& cell : site->getDeployCells()) {
            const MapPos* pos = get_map_pos(cell);
            Army* army = pos == nullptr ? nullptr : pos->getArmy();
            // Only armies of the site's own owner take food from it; an empty cell or a cell
            // outside the map is skipped.
            if (army == nullptr || army->owner != site->owner)
                continue;
            army->feedHungryUnits(food);
            if (food > 0)
                army->distributeFood(food);
            // The site keeps what is left (earlier cells have already taken their share).
            store->addFood(-(store->getFood() - food));
            // When the store is emptied the remaining deploy cells are not visited.
            if (food == 0)
                break;
        }
    }

    for (Army* army : PlayerUtil::getPlayerArmies(*this))
        if (army->kind == Army::kCart)
            army->feedHungryUnits(army->food);
}

void Player::feedUnits() {
    for (Unit* unit : PlayerUtil::getPlayerUnits(*this))
        if (unit->isInUse())
            unit->eat();
}

void Player::starveUnits() {
    for (Unit* unit : PlayerUtil::getPlayerUnits(*this))
        if (unit->isInUse())
            unit->starve();
}

void Player::newTurnUnits() {
    for (Unit* unit : PlayerUtil::getPlayerUnits(*this)) {
        if (!unit->isInUse())
            continue;
        // The steps run in this order; the effects' new-turn action may delete the unit, so it is
        // tested again before its skills and spells are touched.
        unit->regenerate();
        unit->recover();
        unit->age += 1;
        unit->applyAgeBonuses();
        unit->effects.onNewTurn(*unit);
        if (!unit->isInUse())
            continue;
        unit->skills.onNewTurn();
        if (qvx::SpellCaster* caster = unit->getSpellCaster())
            caster->onNewTurn();
    }
}

namespace {

// The hit points of healing and the number of cures each unit in a resting army receives.
struct RestCare {
    int heal = 0;
    int cures = 0;
};

// What the army's cell offers: a city its level + 1 in both, a lair 3 and 1, a place
// with people 1 and 0, else nothing.
RestCare rest_care(const Army& army) {
    // A city is tested before a lair, and only then is the population of the cell's map object
    // looked at; a level-2 city gives 3 and 3.
    StaticMapObj* site = get_static_obj_at(army.x, army.y);
    if (auto* city = dynamic_cast<City*>(site))
        return {city->level + 1, city->level + 1};
    if (dynamic_cast<Lair*>(site) != nullptr)
        return {3, 1};
    if (auto* people = dynamic_cast<HasPopulation*>(army.getMapPosObject()))
        if (people->getPopulation() > 0)
            return {1, 0};
    return {};
}

}  // namespace

void Player::healArmiesAtRest() {
    for (Army* army : PlayerUtil::getPlayerArmies(*this)) {
        if (!army->isInUse())
            continue;
        const RestCare care = rest_care(*army);
        // Only the units in the first list returned by get_army_units_grouped are healed and
        // cured; each gets the heal before the cure, even when both are zero.
        for (Unit* unit : get_army_units_grouped(*army).first) {
            UnitHeal heal{care.heal, 0};
            heal.apply(*unit);
            UnitCure cure{care.cures};
            cure.apply(*unit);
        }
    }
}

void Player::restoreUnitMoves() {
    for (Army* army : PlayerUtil::getPlayerArmies(*this)) {
        for (Unit* unit : army->getUnits()) {
            // The army is tested before each unit, so once it is no longer in use the rest of its
            // units are skipped.
            if (!army->isInUse())
                break;
            if (unit->isInUse())
                unit->restoreMovesAndEnergy(army);
        }
    }
}

void Player::clearArmyDoneFlags() {
    for (Army* army : PlayerUtil::getPlayerArmies(*this))
        army->done = false;
}

// Only a men player has the increment changed; others keep theirs.
void Player::updateMercenaryChance() {
    if (!isMen())
        return;
    const std::int32_t cities = getCityCount();
    float sum = 0.0f;
    // The k-th city (from 0) adds 4 - 0.1 k, so 3 cities give 4 + 3.9 + 3.8 = 11.7, cut to 11, and
    // no city gives 0. The 41st city adds nothing and later ones lower the sum.
    for (std::int32_t k = 0; k < cities; ++k) {
        const float step = 4.0f - 0.1f * static_cast<float>(k);
        sum = sum + step;
    }
    mercenaryChance_.setIncrement(static_cast<std::int32_t>(sum));
}
