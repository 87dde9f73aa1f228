#include "sites/city.h"

#include <algorithm>
#include <vector>

#include "army/army.h"
#include "army/battle/indirect_fire.h"
#include "army/unit_equipment.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/terrain.h"

using namespace unit_kinds;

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
    weaponId = 0;
    shieldId = 0;
    mounted = 0;
    helmetId = 0;
    mailId = 0;
    bootsId = 0;
    cart = eNoCart;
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

float City::addWealth(float amount) {
    const float old = wealth;
    wealth = std::max(wealth + amount, 0.0f);
    const Player* player = PlayerUtil::getPlayerById(owner);
    if (player != nullptr && player->isNeutral() && wealth > 2.0f)
        wealth = 2.0f;
    return wealth - old;
}

int City::addPopulation(int amount) {
    const Player* player = PlayerUtil::getPlayerById(owner);
    return add_population(*this, population, amount, player != nullptr && player->isNeutral() ? 20 : 50);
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
    if (race == 1) {
        weaponId = kAxe;
        shieldId = kDwarfStrongShield;
        helmetId = kDwarfHelmet;
        mailId = kDwarfLamellarPlate;
    } else if (race == 0) {
        weaponId = kSword;
        shieldId = kHumanBuckler;
        helmetId = id % 2 != 0 ? kHumanHelmet2 : kHumanHelmet;
        mailId = kLeatherArmour;
    }
    if (race == 0 || race == 1)
        bootsId = kHumanBoots;
    onOwnerChange();
}

Army* City::getArmyAtPosition() const { return Army::getItemAt(x + 1, y + 1); }

bool City::isNeutralOwned() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    return player != nullptr && player->isNeutral();
}

bool City::hasInfantryGeneral() const {
    bool infantry = false;
    bool cavalry = false;
    Army::flagUnitSkills(getArmyAtPosition(), infantry, cavalry);
    return infantry;
}

bool City::isHeavyArmour() const {
    if (mailId == 0)
        return false;
    const ArmourData* mail = armour_record(mailId);
    return mail != nullptr && mail->weight > 1;
}

int City::getProductionAmount() const {
    if (!productionEnabled)
        return 0;
    const bool heavy = isHeavyArmour();
    if (isNeutralOwned()) {
        const int amount = heavy ? 2 : 4;
        int cap = isMen() ? 17 : 14;
        if (const Army* army = getArmyAtPosition())
            cap -= army->getUnitCount();
        return std::min(amount, cap);
    }
    if (weaponId == 0)
        return 0;
    int amount = 0;
    if (cart != eNoCart) {
        amount = hasSiegeMaster() ? 2 : 1;
    } else {
        amount = population >= 20 ? (heavy ? 2 : 4) : (heavy ? 1 : 2);
        if (mounted == 0) {
            int bonus = hasInfantryGeneral() ? 1 : 0;
            if (!heavy)
                bonus *= 2;
            amount += bonus;
        }
    }
    if (mounted != 0)
        amount = std::min(amount, getHorses());
    return std::min(amount, population);
}

int City::getProductionUnitType() const {
    if (!productionEnabled)
        return 0;
    if (isMen() && weaponId == kPike && mounted == 0) {
        const TrainingGround* ground = getTrainingGround();
        const bool trained = isHeavyArmour() && ground != nullptr && ground->state == eInOrder &&
                             ground->owner == owner;
        return trained ? kKneht : kPikeman;
    }
    for (const UnitTemplate* record : find_unit_templates(CITY_BLD, race))
        if (record->offw == weaponId && record->mount == mounted)
            return record->type;
    return 0;
}

int City::getUnitCost(bool perBatch) const {
    if (isNeutralOwned() || population == 0 || weaponId == 0)
        return 0;
    int cost = equipment_cost(weaponId, shieldId, mounted != 0, helmetId, mailId, bootsId);
    if (cart == eSupplyCart)
        cost += 20;
    else if (cart == eCatapult)
        cost += 100;
    return perBatch ? cost * getProductionAmount() : cost;
}

int City::getUnitUpkeep() const { return (isHeavyArmour() ? 3 : 1) + (mounted != 0 ? 2 : 0); }

int City::getChampionChance(bool infantryGeneral) const {
    if (!isDwarven() || isEnslaved() || isNeutralOwned() || cart != eNoCart)
        return 0;
    if (!isHeavyArmour() || weaponId == kCrossbow)
        return 0;
    return (infantryGeneral ? 40 : 20) + (getStoneHenge() != nullptr ? 25 : 0);
}

int City::getGuardChance(bool infantryGeneral) const {
    if (!isDwarven() || isEnslaved() || isNeutralOwned() || cart != eNoCart)
        return 0;
    if (weaponId != kCrossbow)
        return 0;
    return (infantryGeneral ? 50 : 25) + (getStoneHenge() != nullptr ? 25 : 0);
}

bool City::hasSiegeMaster() const { return find_adjacent_skill66_unit(x, y).second != nullptr; }

namespace {

// The castle's building of pool index id, when it is in use.
template <class T>
T* building(std::int32_t id) {
    return T::getItem(id);
}

}  // namespace

Stables* City::getStables() const { return building<Stables>(stablesId); }
TrainingGround* City::getTrainingGround() const { return building<TrainingGround>(trainingGroundId); }
StoneHenge* City::getStoneHenge() const { return building<StoneHenge>(stoneHengeId); }
SeaPort* City::getSeaPort() const { return building<SeaPort>(seaPortId); }

int City::getHorses() const {
    const Stables* stables = getStables();
    return stables != nullptr ? stables->horses : 0;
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
