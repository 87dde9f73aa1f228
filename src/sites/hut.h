// An orc hut (kind 2: an uruk hut). Its cell shows code 21, or 113 for kind 2.
#ifndef QV_SITES_HUT_H
#define QV_SITES_HUT_H

#include <cstdint>
#include <string>

#include "sites/pooled_site.h"

class Hut : public PooledSite<Hut> {
public:
    int reset() override;
    std::string getTypeName() const override { return "orc hut"; }
    bool isWalkThrough() const override { return false; }
    // Code 147 for kind 2, else 146; no people, wolves or food.
    void raze() override;

    // The map's set-up: kind, population and wolves; vision 3, detection 2, and the picture.
    void setup(std::int32_t kind, std::int32_t population, std::int32_t wolves);

    std::int32_t kind = 0;
    std::int32_t population = 0;
    std::int32_t wolves = 0;
    std::int32_t food = 0;
    std::int32_t productionMode = 0;
};

#endif
