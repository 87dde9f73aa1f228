// A farming village, usually one of a castle's four. Its cell shows code 79 while in order,
// 118 razed and 119 abandoned.
#ifndef QV_SITES_VILLAGE_H
#define QV_SITES_VILLAGE_H

#include <cstdint>
#include <string>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"

class City;
class Player;

class Village : public PooledSite<Village>, public HasWealth, public HasPopulation {
public:
    static constexpr int kInOrderCode = 79;
    static constexpr int kRazedCode = 118;
    static constexpr int kAbandonedCode = 119;

    int reset() override;
    // Base, then code 79.
    void onConstruction() override;
    std::string getTypeName() const override { return "village"; }
    bool isWalkThrough() const override { return false; }
    // Code 79, vision and detection range 2.
    void setInOrder() override;
    // Code 119, the militia gone, vision and detection range 0.
    void abandon() override;
    // Code 118, nothing left: people, wealth, food, militia.
    void raze() override;
    // Held by the dark side.
    bool isEnslaved() const override;

    // The map's set-up: population, its food, wealth 2.0, the castle's pool index.
    void setup(std::int32_t population, std::int32_t city);
    // The people move out (kept as evacuated, half of the wealth stored with them) and the
    // village is abandoned; nothing when nobody lives there.
    void evacuate();
    // The village standing at (x, y) (evacuated on code 119), or a new one for the player,
    // set in order (79), abandoned (119) or razed (118) by the code.
    static Village* create_from_tile(int code, int x, int y, Player* player);
    static bool is_village_tile(int code) {
        return code == kInOrderCode || code == kRazedCode || code == kAbandonedCode;
    }

    // The castle the village belongs to (cityId), when that castle is in use; else null.
    City* getCity() const;

    // Wealth never falls below 0; the change applied.
    float addWealth(float amount) override;
    float getWealth() override { return wealth; }
    // Villagers are men; at most 30 of them (an emptied village is abandoned, a peopled one
    // in order again).
    int getPopulation() override { return population; }
    int getPopulationRace() override { return 0; }
    int addPopulation(int amount) override;

    std::int32_t population = 0;
    float wealth = 0.0f;
    std::int32_t food = 0;
    std::int32_t evacuated = 0;
    float storedWealth = 0.0f;
    std::int32_t cityId = -1;  // the castle's pool index, -1 for none

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
