/*
 * Runs a sea port's trade and its turn-by-turn slave stock. getActions offers the actions by name
 * and performAction routes the same names to hireShip, sellSlaves and buySlaves. Each of the three
 * first resolves the army's owner and does nothing without one. startEmergeEvents grows
 * slavesForSale from the level row on turns that the second sequence allows, and buySlaves draws
 * it down by the units actually raised. createFromMap places a new port and hands it to a nearby
 * castle.
 */
#include "sites/sea_port.h"

#include <algorithm>

#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit_lists.h"
#include "rules/skill_enums.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/format.h"
#include "zul/random.h"

namespace {

// These strings are both offered by getActions and matched in performAction, so both sides stay in
// step through the shared constants.
const char* const kHireShip = "Hire Ship";
const char* const kBuySlaves = "Buy Slaves";
const char* const kSellSlaves = "Sell Slaves";

// Null when there is no army or no player has that id; every action stops on null.
Player* owner_of(const Army* army) { return army != nullptr ? PlayerUtil::getPlayerById(army->owner) : nullptr; }

// Trading slaves either way records an evil deed of amount 5 on the player's reputation.
void evil_deed_of(Player& player) {
    std::shared_ptr<DeedsRegistrator> deeds = player.getReputation().makeDeedsRegistrator();
    deeds->setAmount(5);
    deeds->evilDeed();
}

}  // namespace

// The rows read through getLevelRow in startEmergeEvents: the slaves and extra stock gained on
// each growth turn, ten rows in all.
const SeaPortLevels::Row* SeaPortLevels::rows() {
    static const Row table[10] = {{10, 1}, {10, 1}, {12, 1}, {12, 1}, {15, 2},
                                  {15, 2}, {18, 2}, {18, 3}, {20, 3}, {20, 3}};
    return table;
}

int SeaPort::reset() {
    StaticMapObj::reset();
    // Entry uses the port's own cost rather than the terrain's.
    useTerrainMoveCost = false;
    // Key 0 runs per two turns with the randomizing flag set; key 1 runs every turn and gates the
    // stock growth.
    qvx::PerTurnsSequence stock(2, true);
    setPerTurnsSequence(0, stock);
    qvx::PerTurnsSequence growth(1, false);
    setPerTurnsSequence(1, growth);
    // The stock starts empty; the level is left untouched.
    slavesForSale = 0;
    extraStock = 0;
    return 0;
}

bool SeaPort::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    const Player* player = owner_of(army);
    if (player == nullptr)
        return true;
    // Gold is a float, so the price is cast before comparing. Hiring is offered only when it is
    // affordable, and hireShip charges only after a ship deploys.
    if (player->getGold() >= static_cast<float>(kShipPrice))
        actions.push_back(kHireShip);
    if (slavesForSale > 0)
        actions.push_back(kBuySlaves);
    // Selling is always offered; sellSlaves checks the selection itself.
    actions.push_back(kSellSlaves);
    return true;
}

void SeaPort::performAction(const std::string& action, Army* army) {
    // The base actions it offers (raze, pillage ...) work here as anywhere.
    StaticMapObj::performAction(action, army);
    // The base actions run even without an army; the port's own actions need one to charge or pay.
    if (army == nullptr)
        return;
    if (action == kHireShip)
        hireShip(army);
    else if (action == kSellSlaves)
        sellSlaves(army);
    else if (action == kBuySlaves)
        buySlaves(army);
}

void SeaPort::hireShip(Army* army) {
    Player* player = owner_of(army);
    if (player == nullptr)
        return;
    LongshipProduceEvent ship(this);
    // The ship deploys at once, and gold is taken only when the event is done, so a failed
    // deployment costs nothing.
    ship.execute(true);
    if (ship.isDone())
        player->setGold(player->getGold() - static_cast<float>(kShipPrice));
    else
        qvx::Msg::post("Unable to deploy ship!");
}

void SeaPort::sellSlaves(Army* army) {
    Player* player = owner_of(army);
    if (player == nullptr)
        return;
    const std::vector<Unit*> selected = army->getSelectedUnits();
    // Every selected unit must have the slave skill. For example, 3 selected of which 2 are slaves
    // is refused. An empty selection is refused too, although 0 would equal 0.
    const int slaves = static_cast<int>(split_units_by_skill(selected, eSlaveSkill).first.size());
    if (selected.empty() || slaves != army->getSelectedUnitCount()) {
        qvx::Msg::post("Not all selected units are slaves or no slaves selected!");
        return;
    }
    // For example, 4 slaves fetch 5 × 4 = 20 gold.
    const int price = kSlaveBuyingPrice * slaves;
    // The player confirms the deal; true marks the port as the buyer.
    if (!slave_market_question(slaves, price, true))
        return;
    player->setGold(player->getGold() + static_cast<float>(price));
    // The units are removed only after the player is paid.
    Army::destroySelectedUnits(army);
    evil_deed_of(*player);
}

void SeaPort::buySlaves(Army* army) {
    Player* player = owner_of(army);
    if (player == nullptr)
        return;
    // At most 10 per purchase. With 23 for sale, n is 10 and the price is 80, checked against gold
    // before asking.
    const int n = std::min(slavesForSale, kSlavesPerPurchase);
    const int price = kSlaveSellingPrice * n;
    if (static_cast<float>(price) > player->getGold()) {
        qvx::display().showUserMessage(eMsg_NotEnoughGold);
        return;
    }
    if (!slave_market_question(n, price, false))
        return;
    RaiseSlavesEvent slaves(n, this);
    // When the slaves cannot be produced, nothing is raised, p is 0 and nothing is charged.
    if (slaves.isProducible())
        slaves.execute(false);
    std::vector<Unit*> produced;
    slaves.getProducedUnits(produced);
    const int p = static_cast<int>(produced.size());
    if (p == 0)
        return;
    evil_deed_of(*player);
    // The charge is for the units actually raised, not n. If 10 are asked and 7 placed, 56 gold is
    // taken and the stock drops by 7.
    player->setGold(player->getGold() - static_cast<float>(kSlaveSellingPrice * p));
    slavesForSale -= p;
}

void SeaPort::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addPairRow("Slaves for sale", slavesForSale, kMaxSlavesForSale);
    table.addLabelRow("");
    table.addLabelRow((zul::Format("Hire ship for %1% gold") % kShipPrice).str());
    table.addLabelRow((zul::Format("Sell slave for %1% gold") % kSlaveBuyingPrice).str());
    table.addLabelRow((zul::Format("Buy slave for %1% gold") % kSlaveSellingPrice).str());
}

// Production only tops up the local guards; slaves come from startEmergeEvents.
void SeaPort::startProduction() { postEvent(new LocalGuardsEvent(this)); }

void SeaPort::startEmergeEvents() {
    const Player* player = PlayerUtil::getPlayerById(owner);
    // Ports of the neutral player, or of no known player, never grow their stock.
    if (player == nullptr || player->isNeutral())
        return;
    // Key 0 advances on each call; only key 1's result decides whether the stock grows.
    if (qvx::PerTurnsSequence* stock = getPerTurnsSequence(0))
        stock->next();
    qvx::PerTurnsSequence* growth = getPerTurnsSequence(1);
    if (growth == nullptr || !growth->next())
        return;
    const Row& gains = getLevelRow();
    // Both are capped. For example, 45 plus a gain of 10 gives 50, not 55.
    slavesForSale = std::min(slavesForSale + gains.slaves, kMaxSlavesForSale);
    extraStock = std::min(extraStock + gains.extraStock, kMaxExtraStock);
}

SeaPort* SeaPort::createFromMap(const zul::Point& position) {
    // When no port can be made there, nothing is attached.
    SeaPort* port = createItemAtPoint(position, current_player);
    if (port == nullptr)
        return nullptr;
    std::vector<City*> near;
    // Only castles in use within a distance of 5.0 of the position are gathered.
    for (City* city : City::list)
        if (city->isInUse() && zul::distance(zul::Point(city->x, city->y), position) <= 5.0)
            near.push_back(city);
    // A Fisher–Yates shuffle, so the castles are tried in random order rather than list order.
    for (int i = static_cast<int>(near.size()) - 1; i > 0; --i)
        std::swap(near[i], near[zul::random_range(0, i)]);
    // The first castle that accepts the port keeps it. If none accepts, the port is still
    // returned, attached to no castle.
    for (City* city : near)
        if (city->attachSeaPort(port))
            break;
    return port;
}
