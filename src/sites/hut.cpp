#include "sites/hut.h"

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
