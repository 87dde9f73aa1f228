// What a site kind has besides being a site: small interfaces (no data) that a kind derives
// from after StaticMapObj and its pool. The turn code, a player's income and the information
// panel find them by a run-time type test on the site and call them without knowing the kind:
//
//     if (auto* income = dynamic_cast<HasMoneyIncome*>(site)) gold += income->getMoneyIncome();
#ifndef QV_SITES_SITE_MIXINS_H
#define QV_SITES_SITE_MIXINS_H

class Player;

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

#endif
