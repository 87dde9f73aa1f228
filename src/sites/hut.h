// An orc hut (kind 2: an uruk hut). Its cell shows code 21, or 113 for kind 2.
#ifndef QV_SITES_HUT_H
#define QV_SITES_HUT_H

#include <cstdint>
#include <string>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"

class Hut : public PooledSite<Hut>, public HasPopulation {
public:
    static constexpr int kPopulationLimit = 40;

    int reset() override;
    std::string getTypeName() const override { return "orc hut"; }
    bool isWalkThrough() const override { return false; }
    // Code 147 for kind 2, else 146; no people, wolves or food.
    void raze() override;

    // The map's set-up: kind, population and wolves; vision 3, detection 2, and the picture.
    void setup(std::int32_t kind, std::int32_t population, std::int32_t wolves);

    int getPopulation() override { return population; }
    // Uruks (5) in an uruk hut, else orcs (3).
    int getPopulationRace() override { return kind == 2 ? 5 : 3; }
    // Within 0 .. 40: emptied the hut is abandoned, peopled again in order.
    int addPopulation(int amount) override;

    // The unit type of a batch by kind and production mode: orcs 15 / archers 17 / wolf riders
    // 21 (while there is a wolf for every rider, else orcs) / wolves 13; uruks 18 / 19 / 20;
    // 0 otherwise.
    int getProductionUnitType() const;
    // Units of a batch of the type: orcs and archers 3 (5 from 20 people), wolf riders 2 (4),
    // uruks 1 (2), other types 0; one orc always stays at home (at most population - 1).
    int getProductionAmount(int type) const;
    int getBatchSize() const { return getProductionAmount(getProductionUnitType()); }

    std::int32_t kind = 0;
    std::int32_t population = 0;
    std::int32_t wolves = 0;
    std::int32_t food = 0;
    std::int32_t productionMode = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
