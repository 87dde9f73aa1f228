/*
 * Keeps one village's people, wealth, food, evacuees and the pool index of its castle, and moves
 * it between the in-order, abandoned and razed states. Each state change sets the tile code and
 * the vision and detection ranges, then refreshes the current player's fog of war. Each turn,
 * evolve picks a growth record from the castle's race, grows wealth and people while in order,
 * resettles an abandoned village that has no evacuees, and may post a militia event. evacuate and
 * returnVillagers work as a pair through evacuated and storedWealth, and create_from_tile turns a
 * map tile code into a village in the matching state.
 */
#include "sites/village.h"

#include <algorithm>

#include "abilities/skill_logic.h"
#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/city.h"
#include "sites/settlement_events.h"
#include "world/exceptions.h"
#include "world/player.h"
#include "world/test_data_switch.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// How a village grows: people by band (below 10, 15, 20, 24; the last gain below 28 only one
// time in three), wealth by the castle's quit-rent.
const GrowthRecord village_growth_men{{4, 3, 2, 1}, {0.12f, 0.03f, -0.25f}};
const GrowthRecord village_growth_dwarves{{3, 2, 1, 0}, {0.12f, 0.03f, -0.25f}};
// Used when the village has no castle or is held by the dark side; it stops gaining people at 15.
const GrowthRecord village_growth_poor{{2, 1, 0, 0}, {0.08f, 0.02f, -0.25f}};

// Picks the gain for the population band. With the men record, 12 people gain 3 and 22 gain 1. For
// the dwarves record gains[3] is 0, so dwarf villages stop growing at 20.
int growth_of_band(const GrowthRecord& record, int population) {
    if (population < 10)
        return record.gains[0];
    if (population < 15)
        return record.gains[1];
    if (population < 20)
        return record.gains[2];
    if (population < 24)
        return record.gains[3];
    if (population < 28)
        return zul::rand15() % 3 == 0 ? record.gains[3] : 0;
    return 0;
}

// An owner id with no player counts as not dark.
bool dark_owned(int owner) {
    const Player* player = PlayerUtil::getPlayerById(owner);
    return player != nullptr && player->isDark();
}

}  // namespace

// cityId -1 makes getCity return null until setup gives the village a castle.
int Village::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    guarded = true;
    needsProtection = true;
    population = 0;
    wealth = 0.0f;
    cityId = -1;
    evacuated = 0;
    food = 0;
    storedWealth = 0.0f;
    return 0;
}

void Village::onConstruction() {
    StaticMapObj::onConstruction();
    setTileCode(kInOrderCode);
}

void Village::onDestruction() {
    StaticMapObj::onDestruction();
    if (City* city = getCity())
        city->removeVillage(this);
}

// Tests only people and wealth, never whether an army object exists.
bool Village::hasArmy() const { return population >= 1 && wealth > 0.0f; }

bool Village::isEnslaved() const { return dark_owned(owner); }

// --- Mix-ins ---------------------------------------------------------------------------------

float Village::addWealth(float amount) {
    const float old = wealth;
    // The result is the change actually applied: wealth 1.5 plus -2 clamps to 0 and returns -1.5.
    wealth = std::max(wealth + amount, 0.0f);
    return wealth - old;
}

int Village::addFood(int amount) { return add_bounded(food, amount, kFoodLimit); }

int Village::addPopulation(int amount) { return add_population(*this, population, amount, kPopulationLimit); }

City* Village::getCity() const {
    // A negative index or one past the pool gives null, as do an empty slot and a castle not in
    // use.
    if (cityId < 0 || cityId >= static_cast<int>(City::list.size()))
        return nullptr;
    City* city = City::list[cityId];
    return city != nullptr && city->isInUse() ? city : nullptr;
}

float Village::getFoodYield() const {
    const City* city = getCity();
    const float quitRent = city != nullptr ? static_cast<float>(city->foodQuitRent) : 1.0f;
    // Without a castle the multiplier is 1, so wealth 2.0 with 10 people yields 2.0 × 0.5 × 10 × 1
    // = 10.
    return wealth * 0.5f * static_cast<float>(population) * quitRent;
}

// --- States ----------------------------------------------------------------------------------

void Village::setInOrder() {
    StaticMapObj::setInOrder();
    setTileCode(kInOrderCode);
    range = 2;
    detect = 2;
    update_fog_of_war(current_player);
}

void Village::abandon() {
    StaticMapObj::abandon();
    setTileCode(kAbandonedCode);
    StaticMapObj::destroyArmy();
    if (City* city = getCity())
        addFood(-city->addFood(food));
    range = 0;
    detect = 0;
    update_fog_of_war(current_player);
}

void Village::raze() {
    StaticMapObj::raze();
    StaticMapObj::destroyArmy();
    setTileCode(kRazedCode);
    wealth = 0.0f;
    food = 0;
    range = 0;
    detect = 0;
    population = 0;
    update_fog_of_war(current_player);
    releaseArmy();
}

void Village::rebuild() {
    StaticMapObj::rebuild();
    // Whatever state the base rebuild left, the village ends up abandoned.
    state = eAbandoned;
    setTileCode(kAbandonedCode);
}

void Village::onUnitsLeave(const UnitList& units) {
    // Assigned directly rather than through addPopulation: one person per leaving unit, clamped at
    // 0.
    population = std::max(population - static_cast<int>(units.size()), 0);
}

// --- The turn --------------------------------------------------------------------------------

void Village::evolve() {
    StaticMapObj::evolve();
    const City* city = getCity();
    const GrowthRecord* record = &village_growth_poor;
    // An enslaved village with a castle still uses the poor record.
    if (city != nullptr && !isEnslaved()) {
        if (city->race == 0)
            record = &village_growth_men;
        else if (city->race == 1)
            record = &village_growth_dwarves;
        else
            throw qvx::InvalidObjectStateError();
    }
    if (state == eInOrder) {
        // Without a castle the normal rate applies.
        const int quitRent = city != nullptr ? city->foodQuitRent : eTaxNormal;
        grow_wealth(*this, *record, quitRent);
        // Under a double quit-rent the band gain is replaced by a loss of one person every turn.
        if (quitRent != eTaxDouble)
            addPopulation(growth_of_band(*record, population));
        else
            addPopulation(-1);
    } else if (state == eAbandoned && evacuated == 0) {
        // An abandoned village with no evacuees resettles by the first band's gain, for example 4
        // under a men castle or 2 with the poor record.
        addPopulation(record->gains[0]);
    }
    // Checked after growth, in every state, so a new event is posted on each evolve while these
    // conditions hold.
    if (wealth >= 2.0f && (city == nullptr || city->owner == owner) && !dark_owned(owner))
        postEvent(new MilitiaFormEvent(this));
}

// --- Visitors --------------------------------------------------------------------------------

void Village::onEnter(const UnitList& units) {
    // Only a non-empty group led by the owner's unit, entering a free village that has a militia
    // and wealth of at least 2.0, can raise it.
    if (units.empty() || getArmy() == nullptr || wealth < 2.0f || units.front()->owner != owner || isEnslaved())
        return;
    // Only the front unit of the first group from the split uses the skill, with its own army, at
    // the village's position.
    const UnitList raisers = split_units_by_skill(units, eRaiseMilitiaSkill).first;
    if (!raisers.empty())
        use_skill_at_site(eRaiseMilitiaSkill, raisers.front(), raisers.front()->getArmy(), getPosition());
}

bool Village::onCapture(const UnitList& units) {
    const bool taken = StaticMapObj::onCapture(units);
    if (taken && !units.empty()) {
        const Player* captor = PlayerUtil::getPlayerById(units.front()->owner);
        // A computer is never asked: whoever sits at the screen did not take the village.
        if (captor != nullptr && captor->isComputer() && captor->isDark())
            demolishWithArmy(units.front()->getArmy());
    }
    return taken;
}

// --- Information -----------------------------------------------------------------------------

void Village::getInfo(InfoTable& table) {
    table.addLabelRow(getTypeName(), 4);
    table.addNumberRow("Population", population, 0);
    addWealthRow(table, wealth);
    // The food yield, truncated to a whole number.
    table.addNumberRow("Income", static_cast<int>(getFoodYield()), 0);
    table.addNumberRow("Food", food, 0);
    table.addEmptyRow();
    // A dark owner sees no militia advice.
    if (!dark_owned(owner)) {
        const auto lines = [&table](std::initializer_list<const char*> texts) {
            table.setRowStyle(0);
            for (const char* text : texts)
                table.addLabelRow(text, 0);
        };
        if (getArmy() != nullptr) {
            table.setRowStyle(1);
            table.addLabelRow("Militia", 0);
            lines({"Village militia may join your forces", "if you enter village with units that",
                   "possess Raise Militia skill."});
        } else {
            table.setRowStyle(3);
            table.addLabelRow("No militia", 0);
            lines({"Increase wealth of your village", "by lowering taxes, so that population",
                   "could maintain militia garrison."});
        }
    }
    if (!show_test_data)
        return;
    table.addLabelRow("test data", 4);
    table.addNumberRow("id", id, 0);
    table.addRow("position", getPosition().toString(), 0);
    table.addNumberRow("master city", cityId, 0);
}

// --- Set-up, evacuation ----------------------------------------------------------------------

void Village::setup(std::int32_t people, std::int32_t city) {
    // Starting food equals the starting population.
    food = people;
    wealth = 2.0f;
    population = people;
    cityId = city;
    range = 2;
    detect = 2;
    guarded = true;
}

void Village::evacuate() {
    if (population <= 0)
        return;
    // Adds to any earlier evacuees, so repeated evacuations accumulate.
    evacuated += population;
    if (wealth > 0.0f) {
        // Only the half put aside now leaves the village: what an earlier evacuation stored is
        // not in its wealth any more.
        const float half = wealth * 0.5f;
        // Wealth 3.0 stores 1.5 and keeps 1.5.
        storedWealth += half;
        wealth -= half;
    }
    // Empties the village through the population mix-in rather than by assignment.
    addPopulation(-population);
}

void Village::returnVillagers() {
    if (evacuated <= 0)
        return;
    // Stored wealth returns whole, then both counters are cleared so a second call does nothing.
    addPopulation(evacuated);
    wealth += storedWealth;
    evacuated = 0;
    storedWealth = 0.0f;
}

Village* Village::create_from_tile(int code, int x, int y, Player* player) {
    // A village already standing on the tile is reused, and only the abandoned code evacuates it.
    // Other codes return it unchanged.
    if (Village* existing = getItemAt(x, y)) {
        if (code == kAbandonedCode)
            existing->evacuate();
        return existing;
    }
    Village* village = createItemAt(x, y, player);
    if (village == nullptr)
        return nullptr;
    if (code == kInOrderCode) {
        village->setInOrder();
    } else if (code == kAbandonedCode) {
        village->abandon();
    } else if (code == kRazedCode) {
        village->raze();
    } else {
        // An unknown code still leaves a village, in the state it was constructed in.
        ZUL_LOG_WARNING("Village::create_from_tile")
            << zul::Format("Village::create_from_tile(at=(%1%, %2%)) -> created on tile {%3%}") % x % y % code;
    }
    return village;
}
