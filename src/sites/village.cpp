#include "sites/village.h"

#include <algorithm>

#include "sites/city.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

int Village::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    guarded = true;
    needsProtection = true;
    population = 0;
    wealth = 0.0f;
    food = 0;
    evacuated = 0;
    storedWealth = 0.0f;
    cityId = -1;
    return 0;
}

void Village::onConstruction() {
    StaticMapObj::onConstruction();
    setTileCode(kInOrderCode);
}

void Village::setInOrder() {
    StaticMapObj::setInOrder();
    setTileCode(kInOrderCode);
    range = 2;
    detect = 2;
}

void Village::abandon() {
    StaticMapObj::abandon();
    setTileCode(kAbandonedCode);
    destroyArmy();
    range = 0;
    detect = 0;
}

void Village::raze() {
    StaticMapObj::raze();
    setTileCode(kRazedCode);
    wealth = 0.0f;
    food = 0;
    range = 0;
    detect = 0;
    population = 0;
}

bool Village::isEnslaved() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    return player != nullptr && player->isDark();
}

City* Village::getCity() const {
    if (cityId < 0 || cityId >= static_cast<int>(City::list.size()))
        return nullptr;
    City* city = City::list[cityId];
    return city != nullptr && city->isInUse() ? city : nullptr;
}

float Village::addWealth(float amount) {
    const float old = wealth;
    wealth = std::max(wealth + amount, 0.0f);
    return wealth - old;
}

int Village::addPopulation(int amount) { return add_population(*this, population, amount, 30); }

void Village::setup(std::int32_t people, std::int32_t city) {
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
    evacuated += population;
    if (wealth > 0.0f) {
        storedWealth += wealth * 0.5f;
        wealth -= storedWealth;
    }
    population = 0;
    abandon();
}

Village* Village::create_from_tile(int code, int x, int y, Player* player) {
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
        ZUL_LOG_WARNING("Village::create_from_tile")
            << zul::Format("Village::create_from_tile(at=(%1%, %2%)) -> created on tile {%3%}") % x % y % code;
    }
    return village;
}
