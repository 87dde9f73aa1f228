// The army AI's picture of the area around one cell for one player: the units there that the
// player can command, its allies' units, the enemy units it can see, and the foreign sites that
// stand unguarded. The command logics, the attack planner and the bandit lairs build one, scan
// it, ask it questions and scan it again after every move or battle.
//
//     ai::Disposition around(army, 6);
//     around.scan();
//     if (around.hasTargets() && around.getBalance(ai::kOwnUnits, 1) >= 5) ...
//
// A scan first recomputes the player's fog of war (the map's visibility then describes that
// player), then walks the cells of the circle around the centre that lie on the map. An army
// whose units pass neither the own nor the allied test and that the enemy test accepts is an
// enemy when the player can see it (its concealment is 0 or below the visibility of its cell)
// and it is not the guard of a ruin on its own cell.
#ifndef QV_AI_DISPOSITION_H
#define QV_AI_DISPOSITION_H

#include <functional>
#include <vector>

#include "zul/point.h"

class Army;
class Player;
class StaticMapObj;
class Unit;

namespace ai {

// The kinds of units a disposition answers for.
enum UnitKind { kEnemyUnits = 0, kOwnUnits = 1, kAlliedUnits = 2, kOwnAndAlliedUnits = 3 };

using ArmyUnitTest = std::function<bool(const Army*, const Unit*)>;
using ArmyTest = std::function<bool(const Army*)>;

// The standard tests of a disposition for a player. Own: the army can be commanded, is not on
// standby and belongs to the player. Allied: commandable, not on standby, and its owner and the
// player are allied. Enemy: the player is the neutral player, or the army's owner and the
// player are not allied.
struct IsPlayerCanCommandNotStandbyArmyAndUnitFunction {
    explicit IsPlayerCanCommandNotStandbyArmyAndUnitFunction(const Player* player) : player(player) {}
    bool operator()(const Army* army, const Unit* unit) const;
    const Player* player;
};
struct IsAlliedPlayerCanCommandNotStandbyArmyAndUnitFunction {
    explicit IsAlliedPlayerCanCommandNotStandbyArmyAndUnitFunction(const Player* player) : player(player) {}
    bool operator()(const Army* army, const Unit* unit) const;
    const Player* player;
};
struct IsNotAlliedPlayerArmyFunction {
    explicit IsNotAlliedPlayerArmyFunction(const Player* player) : player(player) {}
    bool operator()(const Army* army) const;
    const Player* player;
};

class Disposition {
public:
    Disposition(const zul::Point& centre, int radius, Player* player);
    // Around the army's cell, for the army's owner.
    Disposition(const Army* army, int radius);

    void setRadius(int radius) { radius_ = radius; }
    void setOwnTest(ArmyUnitTest test) { ownTest_ = std::move(test); }
    void setAlliedTest(ArmyUnitTest test) { alliedTest_ = std::move(test); }
    void setEnemyTest(ArmyTest test) { enemyTest_ = std::move(test); }

    // Refills the lists from the map.
    void scan();

    // out := the units of the kind (kOwnAndAlliedUnits: the own ones, then the allied ones).
    void getUnits(std::vector<Unit*>& out, int kind) const;
    // out := the distinct armies of those units, each once: in the order their units were
    // found, and for kOwnAndAlliedUnits both lists' armies by pool id.
    void getArmies(std::vector<Army*>& out, int kind) const;
    int getUnitCount(int kind) const;
    // The summed strength scores of the kind's units.
    int getStrength(int kind) const;
    // Enemy units or foreign unguarded sites in the area.
    bool hasTargets() const { return !enemy_.empty() || !sites_.empty(); }
    // One side against the others, 0 (three times weaker or worse) to 7 (three times stronger or
    // better), by unit counts (mode 0) or summed strength scores (mode 1): kOwnUnits own against
    // allied + enemy, kAlliedUnits allied against own + enemy, kOwnAndAlliedUnits own + allied
    // against enemy, kEnemyUnits enemy against own + allied.
    int getBalance(int kind, int mode) const;

    const zul::Point& getCentre() const { return centre_; }
    int getRadius() const { return radius_; }
    Player* getPlayer() const { return player_; }
    const std::vector<StaticMapObj*>& getSites() const { return sites_; }

private:
    void installStandardTests();
    const std::vector<Unit*>& list(int kind) const;

    zul::Point centre_;
    int radius_;
    Player* player_;
    std::vector<Unit*> own_;
    std::vector<Unit*> allied_;
    std::vector<Unit*> enemy_;
    std::vector<StaticMapObj*> sites_;
    ArmyUnitTest ownTest_;
    ArmyUnitTest alliedTest_;
    ArmyTest enemyTest_;
};

// The class of x against y (Disposition::getBalance).
int balance_class(float x, float y);

// The cells of the circle (centre, radius, neighbours) as zul::Circle::getArea lists them, in
// that order, kept inside the map; the shape of each radius is worked out once.
void circle_cells_on_map(const zul::Point& centre, int radius, std::vector<zul::Point>& out);

}  // namespace ai

#endif
