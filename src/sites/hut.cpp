#include "sites/hut.h"

#include <algorithm>

#include "army/unit_kinds.h"

using namespace unit_kinds;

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

void Hut::raze() {
    StaticMapObj::raze();
    setTileCode(kind == 2 ? 147 : 146);
    population = 0;
    wolves = 0;
    food = 0;
}

void Hut::setup(std::int32_t hutKind, std::int32_t people, std::int32_t wolfCount) {
    kind = hutKind;
    population = people;
    wolves = wolfCount;
    productionMode = 1;
    range = 3;
    detect = 2;
    setTileCode(kind == 2 ? 113 : 21);
}

int Hut::addPopulation(int amount) { return add_population(*this, population, amount, kPopulationLimit); }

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
    return std::min(amount, population - 1);
}
