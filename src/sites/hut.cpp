/*
 * Keeps an orc or uruk hut's people, wolves and food, and turns them into posted events each turn.
 * setup gives a map hut its kind, numbers, sequences and picture. evolve, growResources,
 * startProduction and startEmergeEvents then check the owner through owner_of and isEnslaved, so a
 * razed or enslaved hut does little or nothing. The batch's unit type and size come from kind,
 * productionMode, population and wolves, and getProductionText puts them into words. raze empties
 * the hut, and rebuild shows its picture again.
 */
#include "sites/hut.h"

#include <algorithm>

#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "world/player.h"
#include "zul/random.h"

using namespace unit_kinds;

namespace {

// The gains of a hut's people by band (below 10, 20, 30, 40), each with a random 0 or 1 (0 to
// 2 in the last band) on top.
constexpr int hut_growth[4] = {6, 5, 5, 4};

// Looks the owner up by id on every call and gives null when no player has that id; every caller
// here checks for null before using it.
const Player* owner_of(const Hut& hut) { return PlayerUtil::getPlayerById(hut.owner); }

}  // namespace

// The base reset runs first, then the hut's own fields; the result is always 0.
int Hut::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    guarded = true;
    needsProtection = true;
    kind = 0;
    population = 0;
    wolves = 0;
    food = 0;
    productionMode = 0;
    return 0;
}

// Mode 1 starts an orc hut on orcs and an uruk hut on uruks (see getProductionUnitType). The
// picture is the same pair rebuild restores: 113 for kind 2, else 21.
void Hut::setup(std::int32_t hutKind, std::int32_t people, std::int32_t wolfCount) {
    kind = hutKind;
    population = people;
    wolves = wolfCount;
    productionMode = 1;
    productionSequence = qvx::PerTurnsSequence(1, false);
    trollSequence = qvx::PerTurnsSequence(10, true);
    commanderSequence = qvx::PerTurnsSequence(7, true);
    wolfpackSequence.setInitialChance(75);
    wolfpackSequence.setIncrement(25);
    wolfpackSequence.setChance(75);
    range = 3;
    detect = 2;
    setTileCode(kind == 2 ? 113 : 21);
}

bool Hut::isEnslaved() const {
    const Player* player = owner_of(*this);
    // A hut without an owner counts as willing, so it still grows and produces.
    if (player == nullptr || player->isDark() || player->isNeutral())
        return false;
    if (player->isMen())
        return !player->isEvil();
    return true;
}

int Hut::addFood(int amount) { return add_bounded(food, amount, kFoodLimit); }

int Hut::addPopulation(int amount) { return add_population(*this, population, amount, kPopulationLimit); }

// --- States ----------------------------------------------------------------------------------

void Hut::raze() {
    StaticMapObj::raze();
    setTileCode(kind == 2 ? 147 : 146);
    population = 0;
    wolves = 0;
    food = 0;
    StaticMapObj::destroyArmy();
}

// With no units, or a null first unit, neither the owner nor the hut changes.
void Hut::rebuild(const UnitList& units) {
    if (units.empty() || units.front() == nullptr)
        return;
    // The owner is set first, so the rebuild below runs with the new holder already in place.
    owner = units.front()->owner;
    rebuild();
}

void Hut::rebuild() {
    // Read before the base rebuild, so the picture is chosen from the state the hut had on entry.
    const bool razed = state == eRazed;
    StaticMapObj::rebuild();
    // A standing hut shows its picture again (a razed cell shows the ruin).
    if (razed)
        setTileCode(kind == 2 ? 113 : 21);
}

// --- The turn --------------------------------------------------------------------------------

void Hut::evolve() {
    StaticMapObj::evolve();
    // A razed hut still runs the base evolve, but its store stays as it is.
    if (state == eRazed)
        return;
    // The halving is integer division: 25 enslaved people add 12, and 25 willing ones add 25.
    food += isEnslaved() ? population / 2 : population;
    // Only the top is capped: food 90 plus 25 becomes 100.
    food = std::min<std::int32_t>(food, kFoodLimit);
}

void Hut::growResources() {
    if (state == eRazed || isEnslaved())
        return;
    // Example gains: population 15 gains 5 or 6, and 35 gains 4 to 6. From 40 up the gain stays 0,
    // yet an orc hut still gains wolves below.
    int gain = 0;
    if (population < 10)
        gain = hut_growth[0] + zul::rand15() % 2;
    else if (population < 20)
        gain = hut_growth[1] + zul::rand15() % 2;
    else if (population < 30)
        gain = hut_growth[2] + zul::rand15() % 2;
    else if (population < 40)
        gain = hut_growth[3] + zul::rand15() % 3;
    addPopulation(gain);
    // Wolves have no bound here; each turn adds 1 or 2, whatever the population did.
    if (kind == 1)
        wolves += zul::rand15() % 2 == 1 ? 2 : 1;
}

void Hut::startProduction() {
    if (state == eRazed || isEnslaved())
        return;
    // The militia test comes before the owner checks, so an ownerless or neutral hut with 6 or
    // more people still forms one.
    if (population >= 6)
        postEvent(new OrcMilitiaFormEvent(this));
    const Player* player = owner_of(*this);
    if (player == nullptr || player->isNeutral())
        return;
    // A computer owner gets a batch every turn, and the mode flips: 1 becomes 2, while 2 or any
    // other mode becomes 1. An orc hut therefore alternates orcs and archers.
    if (player->isComputer()) {
        postEvent(new HutProduceEvent(this));
        productionMode = productionMode == 1 ? 2 : 1;
    } else if (kind == 1 && productionMode == 4) {
        if (wolfpackSequence.next())
            postEvent(new WolfpackCallEvent(this));
    } else if (productionSequence.next()) {
        postEvent(new HutProduceEvent(this));
    }
}

void Hut::startEmergeEvents() {
    const Player* player = owner_of(*this);
    // A null owner does not stop these events, since isEnslaved is false for it and the neutral
    // test needs a player.
    if (state == eRazed || isEnslaved() || (player != nullptr && player->isNeutral()))
        return;
    if (trollSequence.next())
        postEvent(new UnitTypeProduceEvent(kTrollUnit, 1, this, 0, true));
    if (kind == 2 && commanderSequence.next())
        postEvent(new UnitTypeProduceEvent(kOrcCommander, 1, this, 0, true));
}

// --- Production numbers ----------------------------------------------------------------------

int Hut::getProductionUnitType() const {
    if (kind == 1) {
        switch (productionMode) {
        case 1: return kOrcUnit;
        case 2: return kOrcArcher;
        case 3: {
            // A wolf for every rider of the batch.
            const int needed = std::min(population < 20 ? 2 : 4, population - 1);
            return wolves >= needed ? kWolfRider : kOrcUnit;
        }
        case 4: return kWolf;
        default: return 0;
        }
    }
    if (kind == 2) {
        switch (productionMode) {
        case 1: return kUrukUnit;
        case 2: return kUrukSh;
        case 3: return kUrukPikeman;
        default: return 0;
        }
    }
    return 0;
}

int Hut::getProductionAmount(int type) const {
    const bool small = population < 20;
    int amount = 0;
    switch (type) {
    case kOrcUnit:
    case kOrcArcher: amount = small ? 3 : 5; break;
    case kWolfRider: amount = small ? 2 : 4; break;
    case kUrukUnit:
    case kUrukSh:
    case kUrukPikeman: amount = small ? 1 : 2; break;
    default: return 0;
    }
    // Example: an orc batch from 3 people is min(3, 2) = 2. An empty hut gives -1, which
    // getProductionText shows as None.
    return std::min(amount, population - 1);
}

void Hut::getProductionText(std::string& text, bool withCount) {
    const int amount = getBatchSize();
    // An enslaved hut always reads None, whatever its numbers are.
    if (amount <= 0 || isEnslaved()) {
        text = "None";
        return;
    }
    const UnitTemplate record = get_unit_template(getProductionUnitType());
    // With withCount, a batch of 1 reads as "1 " and the singular name, and a batch of 5 as "5 "
    // and the plural.
    text = (withCount ? std::to_string(amount) + " " : "") + (amount == 1 ? record.typeName : record.typeNamePl);
}

// --- Information -----------------------------------------------------------------------------

void Hut::getInfo(InfoTable& table) {
    table.addLabelRow(getTypeName(), 4);
    table.addNumberRow("pop", population, 0);
    table.addNumberRow("wolves", wolves, 0);
    table.addNumberRow("food", food, 0);
    if (!isEnslaved())
        return;
    table.addEmptyRow();
    // Style 2 marks the enslaved line, and style 0 is set back before the rows that follow.
    table.setRowStyle(2);
    table.addLabelRow("Enslaved (no production!)", 0);
    table.setRowStyle(0);
    const Player* player = owner_of(*this);
    if (player != nullptr && player->isMen()) {
        table.addLabelRow("Mar your reputation down to -50.", 0);
        table.addLabelRow("Orcs are joining only evil players!", 0);
    }
}
