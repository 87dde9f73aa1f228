// What a site kind has besides being a site: small interfaces (no data) that a kind derives
// from after StaticMapObj and its pool. The turn code, a player's income and the information
// panel find them by a run-time type test on the site and call them without knowing the kind:
//
//     if (auto* income = dynamic_cast<HasMoneyIncome*>(site)) gold += income->getMoneyIncome();
#ifndef QV_SITES_SITE_MIXINS_H
#define QV_SITES_SITE_MIXINS_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

class InfoTable;
class Player;
class StaticMapObj;

class HasWealth {
public:
    // Changes the wealth by amount, never below 0; returns the change applied.
    virtual float addWealth(float amount) = 0;
    virtual float getWealth() = 0;
    virtual ~HasWealth() = default;
};

class HasFood {
public:
    virtual int getFood() = 0;
    // Changes the food by amount within the kind's limits; returns the change applied.
    virtual int addFood(int amount) = 0;
    virtual ~HasFood() = default;
};

class HasPopulation {
public:
    virtual int getPopulation() = 0;
    // The race id of the population.
    virtual int getPopulationRace() = 0;
    // Changes the population within the kind's limits; returns the change applied.
    virtual int addPopulation(int amount) = 0;
    virtual ~HasPopulation() = default;
};

class HasMoneyIncome {
public:
    virtual ~HasMoneyIncome() = default;
    // Gold per turn.
    virtual int getMoneyIncome() = 0;
};

class HasManaIncome {
public:
    virtual ~HasManaIncome() = default;
    // Mana per turn.
    virtual int getManaIncome() = 0;
};

class HasProduction {
public:
    // The text of what is being produced ("None" when nothing), short or long.
    virtual void getProductionText(std::string& text, bool longForm) = 0;
    virtual ~HasProduction() = default;
};

// A site that may give quests to its owner's heroes.
class QuestLocation {
public:
    virtual bool canOfferQuest() = 0;
    // The site's quest is still held by its owner (a quest no longer held is forgotten).
    virtual bool isQuestActive() = 0;
    // Completes the site's quest when it is active.
    virtual void finishQuest() = 0;
    virtual ~QuestLocation() = default;
};

class HasMoneyMaintenance {
public:
    virtual ~HasMoneyMaintenance() = default;
    // Gold upkeep per turn.
    virtual int getMoneyMaintenance() = 0;
    virtual void onMaintenanceUnpaid() = 0;
};

class HasManaMaintenance {
public:
    virtual ~HasManaMaintenance() = default;
    // Mana upkeep per turn.
    virtual int getManaMaintenance() = 0;
    virtual void onMaintenanceUnpaid() = 0;
};

// The neutral player's sites that meet each player whose turn begins (bandit lairs).
class CanInteractWithPlayerOnNewTurn {
public:
    virtual void interactOnNewTurn(Player* player) = 0;
    virtual ~CanInteractWithPlayerOnNewTurn() = default;
};

// The neutral player's sites that act once after each neutral turn.
class HasNeutralPlayerActiveBehavior {
public:
    virtual void performActiveBehavior() = 0;
    virtual ~HasNeutralPlayerActiveBehavior() = default;
};

// The neutral player's sites that may keep a peace treaty with a player; the treaty partner
// sees around them.
class HasPeaceTreatiesWithPlayers {
public:
    virtual bool hasPeaceTreatyWith(Player* player) = 0;
    virtual void makePeaceTreaty(Player* player) = 0;
    virtual bool breakPeaceTreaty(Player* player) = 0;
    virtual ~HasPeaceTreatiesWithPlayers() = default;
};

// A level from 0 to Levels - 1 (saved as one int) that picks the kind's row of values from a
// table of Levels rows. The trait names the row type and the table:
//
//     struct SeaPortLevels { struct Row { int upkeep; ... }; static const Row* rows(); };
//     class SeaPort : ..., public HasLevels<SeaPortLevels> { ... };
template <class Trait, int Levels = 10>
class HasLevels {
public:
    using Row = typename Trait::Row;
    static constexpr int kLevels = Levels;

    std::int32_t getLevel() const { return level; }
    // Held to 0 .. Levels - 1.
    void setLevel(std::int32_t value) { level = std::clamp<std::int32_t>(value, 0, Levels - 1); }
    bool isTopLevel() const { return level >= Levels - 1; }
    const Row& getLevelRow() const { return Trait::rows()[level]; }

    std::int32_t level = 0;
};

// How a castle or a village grows: four population gains by size band, then the wealth rate
// for each of the three tax levels.
struct GrowthRecord {
    std::array<std::int32_t, 4> gains;
    std::array<float, 3> wealthRates;
};

// value += amount, held to 0 .. limit; returns the new value minus the old.
int add_bounded(std::int32_t& value, int amount, int limit);
// population += amount, held to 0 .. limit; a site emptied of people is abandoned and one
// peopled again is set in order. Returns the change applied.
int add_population(StaticMapObj& site, std::int32_t& population, int amount, int limit);
// The wealth grows by the record's rate for the index (0 for an index other than 0 to 2),
// twice that while the wealth is below 1.0.
void grow_wealth(HasWealth& site, const GrowthRecord& record, int index);
// "Opulent" (4.0 and up), "Wealthy" (3.0), "Average" (2.0), "Poor" (1.0), else "Very poor".
std::string wealthWord(float wealth);
// The row "Wealth" with one decimal, the word in brackets when above 0.0; good colour from
// 3.0, bad below 2.0.
void addWealthRow(InfoTable& table, float wealth);

#endif
