// A farming village, usually one of a castle's four: it grows food for its castle, pays it the
// surplus and follows its food quit-rent; while wealthy (2.0) it keeps a militia (the army kept
// inside), which units with the Raise Militia skill take along. Its cell shows code 79 while in
// order, 118 razed and 119 abandoned. Everything it does in a turn happens in its evolution.
#ifndef QV_SITES_VILLAGE_H
#define QV_SITES_VILLAGE_H

#include <cstdint>
#include <string>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"

class City;
class Player;

class Village : public PooledSite<Village>, public HasWealth, public HasFood, public HasPopulation {
public:
    static constexpr int kInOrderCode = 79;
    static constexpr int kRazedCode = 118;
    static constexpr int kAbandonedCode = 119;
    static constexpr int kPopulationLimit = 30;
    static constexpr int kFoodLimit = 100;

    // Razable, guarded, in need of protection; no people, wealth, castle, evacuees or food.
    int reset() override;
    // Base, then code 79.
    void onConstruction() override;
    // Base, then the village leaves its castle's places.
    void onDestruction() override;
    // People live there and own something: the people, not the militia (getArmy).
    bool hasArmy() const override;
    int getMaxHitPoints() const override { return 10; }
    bool isRemovable() const override { return false; }
    bool isClaimable() const override { return state != eRazed; }
    // Title, people, wealth, income, food; the militia (or how to get one) unless held by the
    // dark side; the test rows while the test data switch is on.
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "village"; }
    bool isWalkThrough() const override { return false; }
    // People and wealth grow by the castle's record and quit-rent (Double drives one away a
    // turn); an abandoned village without evacuees resettles; a wealthy village of its castle's
    // owner (not the dark side) forms its militia. A castle of neither men nor dwarves throws
    // qvx::InvalidObjectStateError.
    void evolve() override;
    // Code 118: the militia, people, wealth and food gone, blind.
    void raze() override;
    // Rebuilt, it stands abandoned (119) until people come.
    void rebuild() override;
    // Code 119: the militia gone, the castle takes the food, blind.
    void abandon() override;
    // Code 79, vision and detection range 2.
    void setInOrder() override;
    // The people lose one for each unit that leaves (not below 0): a militia leaving takes its
    // villagers along.
    void onUnitsLeave(const UnitList& units) override;
    // Held by the dark side.
    bool isEnslaved() const override;
    // The owner's units bring a unit with Raise Militia: it takes the militia along (while the
    // village is wealthy and free). The base's check is not made.
    void onEnter(const UnitList& units) override;
    // The base capture; a dark computer razes the village it took at once, unasked.
    bool onCapture(const UnitList& units) override;

    // Wealth never falls below 0; the change applied.
    float addWealth(float amount) override;
    float getWealth() override { return wealth; }
    int getFood() override { return food; }
    // Within 0 .. 100; the change applied.
    int addFood(int amount) override;
    // Villagers are men; at most 30 of them (an emptied village is abandoned, a peopled one
    // in order again).
    int getPopulation() override { return population; }
    int getPopulationRace() override { return 0; }
    int addPopulation(int amount) override;

    // The castle the village belongs to (cityId), when that castle is in use; else null.
    City* getCity() const;
    // wealth x 0.5 x people x the castle's quit-rent (1 without a castle).
    float getFoodYield() const;
    // The map's set-up: population, its food, wealth 2.0, the castle's pool index, ranges 2.
    void setup(std::int32_t population, std::int32_t city);
    // The people move out (kept as evacuated, half of the wealth stored with them) and the
    // village is abandoned; nothing when nobody lives there.
    void evacuate();
    // The evacuees come back with the stored wealth; nothing without evacuees.
    void returnVillagers();
    // The village standing at (x, y) (evacuated on code 119), or a new one for the player,
    // set in order (79), abandoned (119) or razed (118) by the code.
    static Village* create_from_tile(int code, int x, int y, Player* player);
    static bool is_village_tile(int code) {
        return code == kInOrderCode || code == kRazedCode || code == kAbandonedCode;
    }

    // Saved in this order.
    std::int32_t population = 0;
    float wealth = 0.0f;
    std::int32_t cityId = -1;  // the castle's pool index, -1 for none
    std::int32_t evacuated = 0;
    std::int32_t food = 0;
    float storedWealth = 0.0f;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
