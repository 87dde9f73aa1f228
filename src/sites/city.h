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

class MapPos;
class Stables;
class TrainingGround;

class City : public PooledSite<City> {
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

    bool isDarkCastle() const { return getTileCode() == kDarkCastleCode; }

    // The map's set-up: type 1 gives vision 6 and detection 3, type 2 vision 7 and detection 4.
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
    std::int32_t stablesId = -1;
    std::int32_t seaPortId = -1;
    std::int32_t trainingGroundId = -1;
    std::int32_t stoneHengeId = -1;

private:
    bool isMenCastleOfMenPlayer() const;
};

#endif
