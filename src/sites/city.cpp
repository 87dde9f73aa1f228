#include "sites/city.h"

#include <vector>

#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/random.h"

int City::reset() {
    StaticMapObj::reset();
    range = 6;
    detect = 3;
    size = 3;
    useTerrainMoveCost = false;
    canBeRazed = false;
    level = 1;
    type = 0;
    wealth = 0.0f;
    population = 0;
    race = 0;
    villageIds.fill(-1);
    food = 0;
    stablesId = -1;
    seaPortId = -1;
    trainingGroundId = -1;
    stoneHengeId = -1;
    return 0;
}

void City::onConstruction() {
    StaticMapObj::onConstruction();
    if (isDarkCastle())
        return;
    const int first = level == 2 ? 10 : 1;
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            if (MapPos* cell = get_map_pos(x + dx, y + dy))
                cell->overlay_code = first + dy * 3 + dx;
}

bool City::isEnterableAt(const MapPos* cell) const {
    if (cell == nullptr)
        return false;
    const bool cornerX = cell->x == x || cell->x == x + 2;
    const bool cornerY = cell->y == y || cell->y == y + 2;
    return !(cornerX && cornerY);
}

bool City::isGateCell(const MapPos* cell) const {
    if (cell == nullptr)
        return false;
    const int dx = cell->x - x;
    const int dy = cell->y - y;
    return (dx == 1 && (dy == 0 || dy == 2)) || (dy == 1 && (dx == 0 || dx == 2));
}

std::vector<zul::Point> City::getDeployCells() const {
    return {zul::Point(x + 1, y + 1), zul::Point(x + 1, y + 3), zul::Point(x + 3, y + 1),
            zul::Point(x - 1, y + 1), zul::Point(x + 1, y - 1)};
}

bool City::isEnslaved() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    if (player == nullptr || player->isNeutral())
        return false;
    if (player->isDark())
        return !isDarkCastle();
    return player->getSide() != race;
}

void City::setup(std::int32_t cityType, std::int32_t people, float cityWealth, std::int32_t cityRace) {
    type = cityType;
    population = people;
    wealth = cityWealth;
    race = cityRace;
    if (type == 1) {
        range = 6;
        detect = 3;
    } else if (type == 2) {
        range = 7;
        detect = 4;
    }
    onOwnerChange();
}

bool City::isMenCastleOfMenPlayer() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    return race == 0 && player != nullptr && player->isMen();
}

MapPos* City::findBuildCell() const {
    const zul::Point centre = getCenter();
    std::vector<MapPos*> cells;
    for (int cy = centre.y - 3; cy <= centre.y + 3; ++cy)
        for (int cx = centre.x - 3; cx <= centre.x + 3; ++cx) {
            if (cx != centre.x - 3 && cx != centre.x + 3 && cy != centre.y - 3 && cy != centre.y + 3)
                continue;  // only the ring at distance 3
            if (cx < 0 || cy < 0 || cx >= map_width || cy >= map_height)
                continue;
            MapPos* cell = get_map_pos(cx, cy);
            if (cell == nullptr || cell->hasStaticObject() || cell->overlay_code != 0 ||
                cell->getArmy() != nullptr || !(cell->isPlains() || cell->isHills()))
                continue;
            cells.push_back(cell);
        }
    if (cells.empty())
        return nullptr;
    return cells[zul::random_range(0, static_cast<int>(cells.size()) - 1)];
}

Stables* City::buildStables() {
    if (!isMenCastleOfMenPlayer())
        return nullptr;
    MapPos* cell = findBuildCell();
    if (cell == nullptr)
        return nullptr;
    Stables* stables = Stables::createItemAt(cell->x, cell->y, PlayerUtil::getPlayerById(owner));
    if (stables != nullptr) {
        stables->cityId = id;
        stablesId = stables->id;
    }
    return stables;
}

TrainingGround* City::buildTrainingGround() {
    if (!isMenCastleOfMenPlayer())
        return nullptr;
    MapPos* cell = findBuildCell();
    if (cell == nullptr)
        return nullptr;
    TrainingGround* ground = TrainingGround::createItemAt(cell->x, cell->y, PlayerUtil::getPlayerById(owner));
    if (ground != nullptr)
        trainingGroundId = ground->id;
    return ground;
}
