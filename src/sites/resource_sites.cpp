// The wild map's resource sites: gold mines, mills, plants and halfling homes, and the hideout
// that only saved games bring.
#include <algorithm>
#include <memory>

#include "app/common/army_move.h"
#include "app/common/selection.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/effect_template.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// Looks up the player by the army's owner id; a null army gives null without any lookup.
Player* owner_of(const Army* army) { return army != nullptr ? PlayerUtil::getPlayerById(army->owner) : nullptr; }

}  // namespace

// --- Mine ------------------------------------------------------------------------------------

int Mine::reset() {
    StaticMapObj::reset();
    // The base reset runs first so that the values set here replace its defaults.
    range = 2;
    guarded = true;
    // This gives 9, 10 or 11 free workers. Slaves start at zero because they only arrive through
    // "Deploy slaves".
    workers = 9 + zul::rand15() % 3;
    slaves = 0;
    return 0;
}

// The base actions are always listed, and with no army they are the only ones. "Deploy slaves" is
// offered while the workforce is below kCapacity and a selected unit has the slave skill. Only
// when that is not offered can a visitor whose owner is known and not evil see "Free slaves" for
// the slaves already working here.
bool Mine::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    if (army == nullptr)
        return true;
    const UnitList selected = army->getSelectedUnits();
    const bool slaveSelected = std::any_of(selected.begin(), selected.end(),
                                           [](const Unit* unit) { return unit->skills.has(eSlaveSkill); });
    if (getWorkforce() < kCapacity && slaveSelected) {
        actions.push_back("Deploy slaves");
    } else if (slaves > 0) {
        const Player* visitor = owner_of(army);
        if (visitor != nullptr && !visitor->isEvil())
            actions.push_back("Free slaves");
    }
    return true;
}

void Mine::performAction(const std::string& action, Army* army) {
    StaticMapObj::performAction(action, army);
    if (army == nullptr)
        return;
    if (action == "Deploy slaves") {
        // The room left in the workforce limits how many selected units this action looks at.
        const int room = kCapacity - getWorkforce();
        const int before = army->getUnitCount();
        UnitList taken;
        const UnitList selected = army->getSelectedUnits();
        // The bound counts the selected units examined, not the slaves taken. With room 2 and a
        // selection of spearman, slave, slave, only the second unit is looked at and taken.
        for (int i = 0; i < static_cast<int>(selected.size()) && i < room; ++i)
            if (selected[i]->skills.has(eSlaveSkill))
                taken.push_back(selected[i]);
        // The slaves are collected first and deleted afterwards, so the loop above never walks a
        // list that deletion has changed.
        for (Unit* slave : taken)
            real_del_unit(slave->id);
        slaves += static_cast<std::int32_t>(taken.size());
        // When the slaves taken were every unit the army had, the army is gone or must be deleted
        // and the selection is cleared. Otherwise the rest of the army is reselected and redrawn.
        if (!taken.empty() && static_cast<int>(taken.size()) == before) {
            // The last unit's removal took the army from the game already.
            if (army->isInUse())
                del_army(army->id, true);
            clear_selection();
        } else {
            army->selectAll();
            army->updateMapPicture();
        }
    } else if (action == "Free slaves") {
        if (Player* visitor = owner_of(army)) {
            std::shared_ptr<DeedsRegistrator> deeds = visitor->getReputation().makeDeedsRegistrator();
            // Freeing 15 or more slaves counts as a noble deed worth 10, and fewer slaves as one
            // worth 5.
            deeds->setAmount(slaves >= 15 ? 10 : 5);
            deeds->nobleDeed();
        }
        // The slaves are set free even when the visitor's player cannot be found; only the deed
        // needs the player.
        slaves = 0;
        qvx::display().showUserMessage(eMsg_SlavesReleased);
    }
}

void Mine::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    // These rows show the income and the workforce beside its limit.
    table.addNumberRow("Income", getMoneyIncome());
    table.addNumberRow("Free workers", workers);
    table.addNumberRow("Slaves", slaves);
    table.addNumberRow("Max capacity", kCapacity);
}

void Mine::evolve() {
    StaticMapObj::evolve();
    // Each turn at most one slave runs away. The chance grows with the count, since the roll out
    // of 100 must fall below the number of slaves.
    if (slaves > 0 && zul::rand15() % 100 < slaves)
        --slaves;
}

void Mine::startProduction() {
    // Guards are only posted while someone works the mine, so a mine with no workforce produces
    // none.
    if (getWorkforce() >= 1)
        postEvent(new MineGuardsEvent(this));
}

bool Mine::askBeforeEnter(const UnitList& units) {
    // Units of the mine's own owner, or an empty list, always enter without a question.
    if (units.empty() || units.front()->owner == owner)
        return true;
    Army* garrison = getArmy();
    // Surrender is only offered if every one of these holds: there is a garrison, no army stands
    // at the mine's position, no allied army is found for the attackers, and the attackers are at
    // least twice as many. For example, a garrison of 3 needs 6 attackers.
    const bool overwhelmed = garrison != nullptr && getArmyAtPosition() == nullptr &&
                             find_strongest_allied_army(units.front()->getArmy(), this) == nullptr &&
                             static_cast<int>(units.size()) >= 2 * garrison->getUnitCount();
    if (!overwhelmed)
        return StaticMapObj::askBeforeEnter(units);
    // If the surrender is accepted, both the garrison and the mine pass to the attackers' owner.
    // Entry is allowed whatever the answer.
    if (qvx::play_screen().surrenderDialog("Bandits", garrison->getUnits())) {
        garrison->setOwner(PlayerUtil::getPlayerById(units.front()->owner));
        owner = units.front()->owner;
    }
    return true;
}

bool Mine::onCapture(const UnitList& units) {
    // The bandits' message only shows when the base capture reports success.
    const bool taken = StaticMapObj::onCapture(units);
    if (taken)
        launch_board_text_dialog(getTypeName(),
                                 "You captured a mine run by a gang of bandits. They eagerly agreed to "
                                 "protect it in your interests and collect the gold for a small share...");
    return taken;
}

// --- Mill ------------------------------------------------------------------------------------

int Mill::reset() {
    StaticMapObj::reset();
    range = 2;
    guarded = true;
    millValue = 0;
    return 0;
}

void Mill::onConstruction() {
    // A mill whose tile is not a mill tile is made tile 143, which the code below treats as a
    // water mill.
    if (!isMillTileCode(getTileCode()))
        setTileCode(143);
    StaticMapObj::onConstruction();
}

std::string Mill::getTypeName() const {
    const int code = getTileCode();
    // Tile codes 144 and 170 are both wind mills.
    if (code == 144 || code == 170)
        return "wind mill";
    if (code == 143)
        return "water mill";
    return "mill";
}

int Mill::getMoneyIncome() {
    const int code = getTileCode();
    // A wind mill earns 30 and a water mill 10. Any other tile code is logged and earns nothing.
    if (code == 144 || code == 170)
        return 30;
    if (code == 143)
        return 10;
    ZUL_LOG_INFO("Mill::getMoneyIncome") << "ERROR: Mill::getMoneyIncome() -> unknown Mill type: " << getTypeName();
    return 0;
}

void Mill::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow("Income", getMoneyIncome());
}

// Unlike the mine, the mill posts its guards every time with no workforce check.
void Mill::startProduction() { postEvent(new LocalGuardsEvent(this)); }

// --- Plant -----------------------------------------------------------------------------------

int Plant::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 2;
    capturable = false;
    coversArmies = false;
    discoverable = true;
    portions = 1;
    // About half of all plants become red flowers and the rest white mushrooms.
    kind = zul::rand15() % 100 >= 50 ? eRedFlower : eWhiteMushroom;
    return 0;
}

void Plant::onConstruction() {
    StaticMapObj::onConstruction();
    // Tile 148 shows a red flower and tile 149 a white mushroom; any other kind gets tile 0.
    setTileCode(kind == eRedFlower ? 148 : kind == eWhiteMushroom ? 149 : 0);
}

std::string Plant::getTypeName() const {
    switch (kind) {
    case eWhiteMushroom:
        return "white mushroom";
    case eRedFlower:
        return "red flower";
    default:
        return "unknown plant";
    }
}

// -1 stands for no effect, and performAction then does nothing beyond the base action.
int Plant::getEffect() const {
    switch (kind) {
    case eWhiteMushroom:
        return eMushroomPoisonEffect;
    case eRedFlower:
        return eRedFlowerEffect;
    default:
        return -1;
    }
}

bool Plant::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    actions.push_back("Eat plant");
    return true;
}

void Plant::performAction(const std::string& action, Army* army) {
    StaticMapObj::performAction(action, army);
    const int effect = getEffect();
    // Other actions, and plants without an effect, stop here after the base handling.
    if (action != "Eat plant" || effect < 0)
        return;
    qvx::Msg::post("Eating " + getTypeName() + "...");
    const UnitList eaters = army != nullptr ? army->getSelectedUnits() : UnitList();
    // One portion goes to each selected unit, in selection order, until the portions run out. With
    // 3 portions and 2 units selected, both eat and 1 portion is left. With no army nobody eats,
    // but the message is still posted.
    const int n = std::min<int>(portions, static_cast<int>(eaters.size()));
    for (int i = 0; i < n; ++i)
        eaters[i]->addEffect(effect, 1);
    portions -= n;
    // The plant is removed from its cell once every portion is eaten.
    if (portions < 1)
        delItemAt(x, y);
}

void Plant::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow(getTypeName() + "s", portions, 1);
    if (kind == eRedFlower) {
        table.addLabelRow("", 0);
        table.addLabelRow("Can cure poison", 1);
        table.addLabelRow("Can heal wild animals and beasts", 1);
    } else if (kind == eWhiteMushroom) {
        table.addLabelRow("", 0);
        table.addLabelRow("Can turn warrior into berserk", 1);
        table.addLabelRow("Can give stone skin", 1);
        table.addLabelRow("Poisonous", 2);
    }
}

void Plant::evolve() {
    StaticMapObj::evolve();
    // One portion grows each turn, with no limit set here.
    ++portions;
}

// --- Halfling home ---------------------------------------------------------------------------

int HalflingHome::reset() {
    StaticMapObj::reset();
    stealth = 2;
    capturable = false;
    canBeRazed = true;
    discoverable = true;
    population = 0;
    hiredThisTurn = 0;
    foodStock = 0;
    return 0;
}

int HalflingHome::addPopulation(int amount) {
    // Population growth is capped at kPopulationLimit by the shared helper.
    return add_population(*this, population, amount, kPopulationLimit);
}

bool HalflingHome::getContentName(std::string& name) {
    name = "halflings";
    return true;
}

bool HalflingHome::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    // Actions beyond the base ones need an army whose selected units include a thinking unit, and
    // an owner that can be found.
    if (army == nullptr || !units_have_thinking_unit(army->getSelectedUnits()))
        return true;
    const Player* visitor = owner_of(army);
    if (visitor == nullptr)
        return true;
    // Evil visitors are offered only the tribute demand, which is always refused below.
    if (visitor->isEvil()) {
        actions.push_back("Demand tribute");
        return true;
    }
    if (population >= 1 && hiredThisTurn < kHireLimit)
        actions.push_back(visitor->isGood() ? "Enlist halflings" : "Hire halflings");
    // The food cart is only offered once the stock holds a full cart and the visitor can afford
    // its price.
    if (foodStock >= kCartFood && visitor->getGold() >= static_cast<float>(kCartPrice))
        actions.push_back("Buy Food");
    return true;
}

void HalflingHome::performAction(const std::string& action, Army* army) {
    StaticMapObj::performAction(action, army);
    if (action == "Hire halflings" || action == "Enlist halflings") {
        const int before = population;
        offer_halflings(this);
        // The hire count for this turn grows by the number of halflings who left the population
        // during the offer.
        hiredThisTurn += before - population;
    } else if (action == "Buy Food") {
        if (army == nullptr || !ask_buy_food_cart(kCartPrice))
            return;
        // The sale runs at once on the stack through forceExecute, and its produced units show
        // whether a cart was really placed.
        HalflingMerchantSellEvent sale(army, kCartPrice);
        sale.forceExecute();
        // Only a cart that was placed (and paid) takes the merchants' food.
        std::vector<Unit*> made;
        sale.getProducedUnits(made);
        if (!made.empty())
            take_amount(foodStock, kCartFood);
    } else if (action == "Demand tribute") {
        qvx::Msg::post("No way!");
    }
}

void HalflingHome::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow("Brave halflings", population, 0);
    if (population < 1 || hiredThisTurn >= kHireLimit)
        table.addLabelRow("No more hiring this turn", 2);
    else
        table.addLabelRow("Ready for hire", 1);
    if (foodStock >= kCartFood)
        table.addLabelRow("Food cart is available for sale", 1);
}

void HalflingHome::evolve() {
    StaticMapObj::evolve();
    // Each turn two halflings are added, the hiring limit starts over, and food grows by up to 50.
    // A stock 20 below the limit gains only 20.
    addPopulation(2);
    hiredThisTurn = 0;
    if (foodStock < kFoodStockLimit)
        foodStock += std::min(50, kFoodStockLimit - foodStock);
}

void offer_halflings(HalflingHome* home) {
    if (home == nullptr)
        return;
    HalflingJoinEvent event(home);
    // The halflings join only if the event can produce them and the player accepts the offer.
    if (event.isProducible() && qvx::play_screen().offerHalflings(*home, event))
        event.execute(false);
}

// --- Hideout ---------------------------------------------------------------------------------

int Hideout::reset() {
    // A hideout only changes the visibility, detection and capture fields from the defaults.
    StaticMapObj::reset();
    range = 2;
    stealth = 2;
    detect = 1;
    coversArmies = false;
    capturable = false;
    return 0;
}
