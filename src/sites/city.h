// The castle: a 3 x 3 site with four gates, the seat of men or dwarves. Its nine cells show
// codes 1 to 9 row by row (10 to 18 at level 2); code 129 in the top-left cell marks the Dark
// Castle, which the castle never draws over.
#ifndef QV_SITES_CITY_H
#define QV_SITES_CITY_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"

class Army;
class MapPos;
class SeaPort;
class Stables;
class StoneHenge;
class TrainingGround;

// The war machine a castle makes instead of soldiers (City::cart).
enum CartKind : std::int32_t {
    eSupplyCart = 1,
    eGoldCart = 2,
    eCatapult = 3,
    eSlaveCart = 6,
    eNoCart = 7,
};

class City : public PooledSite<City>, public HasWealth, public HasPopulation {
public:
    static constexpr int kDarkCastleCode = 129;

    int reset() override;
    // Base, then the castle's picture codes in its nine cells.
    void onConstruction() override;
    std::string getTypeName() const override { return isDarkCastle() ? "Dark Castle" : "castle"; }
    bool isWalkThrough() const override { return false; }
    // Not the four corner cells.
    bool isEnterableAt(const MapPos* cell) const override;
    // The middle cell of each side.
    bool isGateCell(const MapPos* cell) const override;
    // Every castle but the Dark Castle.
    bool isCapturable() const override { return !isDarkCastle(); }
    // The centre, then the cells before the gates: below, right, left, above.
    std::vector<zul::Point> getDeployCells() const override;
    // Held by the dark side (the Dark Castle excepted), or by men or dwarves of the other
    // race than the castle's people; never by the neutral player.
    bool isEnslaved() const override;
    // The army standing at the centre.
    Army* getArmyAtPosition() const override;

    // Wealth never falls below 0, and a neutral castle keeps at most 2.0; the change applied.
    float addWealth(float amount) override;
    float getWealth() override { return wealth; }
    // The castle's people are of its race; at most 50 of them, 20 under the neutral player.
    int getPopulation() override { return population; }
    int getPopulationRace() override { return race; }
    int addPopulation(int amount) override;

    bool isDarkCastle() const { return getTileCode() == kDarkCastleCode; }
    bool isMen() const { return race == 0; }
    bool isDwarven() const { return race == 1; }

    // --- Production numbers (what the production events read) ---
    // Units of a batch: 0 with production off; under the neutral player 4 (2 in heavy mail)
    // within the room the army at the centre leaves (17 units for men, 14 for others); else 0
    // without a weapon, one machine (two beside a siege master) while a cart is chosen, or
    // 2 / 4 soldiers (1 / 2 in heavy mail) below / from 20 people, more with an infantry
    // general at the centre on foot; mounted no more than the horses; never more than the
    // people.
    int getProductionAmount() const;
    // The unit type of a batch: pikemen (or trained guardsmen in heavy mail with a training
    // ground) for a men's castle with pikes on foot, else the first castle-built template of
    // the castle's race with its weapon and mount; 0 with production off or none matching.
    int getProductionUnitType() const;
    // The price of one unit (of the batch with perBatch): the equipment, plus 20 for a supply
    // cart and 100 for a catapult; 0 under the neutral player, without people or weapon.
    int getUnitCost(bool perBatch) const;
    int getBatchCost() const { return getUnitCost(true); }
    // 1, 3 in heavy mail; 2 more mounted.
    int getUnitUpkeep() const;
    // The chosen mail weighs more than light.
    bool isHeavyArmour() const;
    // Dwarven castles' chances (percent) that one unit of a batch becomes a champion (heavy
    // mail, no crossbow) or a guard (crossbows); more with an infantry general at the centre
    // and with a Stonehenge; 0 elsewhere, enslaved, neutral, or while a cart is chosen.
    int getChampionChance(bool infantryGeneral) const;
    int getGuardChance(bool infantryGeneral) const;
    // A unit with the siege master skill stands within one cell of (x, y).
    bool hasSiegeMaster() const;
    // The castle's buildings; null without one or when it is not in use.
    Stables* getStables() const;
    TrainingGround* getTrainingGround() const;
    StoneHenge* getStoneHenge() const;
    SeaPort* getSeaPort() const;
    // The horses of the stables, 0 without them.
    int getHorses() const;

    // The map's set-up: type 1 gives vision 6 and detection 3, type 2 vision 7 and detection 4;
    // the race's equipment (dwarves: axes, strong shields, dwarven helmets and lamellar plate;
    // men: swords, bucklers, helmets and leather armour) with boots.
    void setup(std::int32_t cityType, std::int32_t people, float cityWealth, std::int32_t cityRace);
    // Stables / a training ground for the owner on a free cell three cells from the centre;
    // only for a men's castle of a men's player. Null, and nothing changed, without a cell.
    Stables* buildStables();
    TrainingGround* buildTrainingGround();
    // A random cell at distance 3 from the centre where units could be placed on plains or on
    // hills (no site, road or army); null when there is none.
    MapPos* findBuildCell() const;

    std::int32_t level = 1;
    std::int32_t type = 0;
    float wealth = 0.0f;
    std::int32_t population = 0;
    std::int32_t race = 0;  // 0 men, 1 dwarves
    std::array<std::int32_t, 4> villageIds{};
    std::int32_t food = 0;
    // The equipment of the units made here (rule table ids; 0 none) and the war machine.
    std::int32_t weaponId = 0;
    std::int32_t shieldId = 0;
    std::int32_t mounted = 0;
    std::int32_t helmetId = 0;
    std::int32_t mailId = 0;
    std::int32_t bootsId = 0;
    std::int32_t cart = eNoCart;  // CartKind
    std::int32_t stablesId = -1;
    std::int32_t seaPortId = -1;
    std::int32_t trainingGroundId = -1;
    std::int32_t stoneHengeId = -1;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    bool isMenCastleOfMenPlayer() const;
    bool isNeutralOwned() const;
    // A unit with the infantry general skill stands in the army at the centre.
    bool hasInfantryGeneral() const;
};

#endif
