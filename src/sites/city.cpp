#include "sites/city.h"

#include <algorithm>
#include <vector>

#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/terrain.h"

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
    // The ring three cells from the centre, in random order; the first cell where units could
    // be placed on plains or on hills.
    std::vector<zul::Point> ring;
    get_cells_in_square(ring, getCenter(), 3, 3);
    std::vector<zul::Point> plains = ring;
    get_deploy_cells(plains, Terrain::kPlains, false);
    std::vector<zul::Point> hills = ring;
    get_deploy_cells(hills, Terrain::kHills, false);
    for (const zul::Point& p : ring)
        if (std::find(plains.begin(), plains.end(), p) != plains.end() ||
            std::find(hills.begin(), hills.end(), p) != hills.end())
            return get_map_pos(p);
    return nullptr;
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
