// A spider web: a one-cell hiding place in forests and hills. Spiders (race 15) in it are
// invisible and visible again once they leave; an army led by anything else may only raze it.
// An empty web decays by chance as it ages (6 % a turn of age); one that spiders stay in is
// renewed, and the brood mother makes it young again.
#ifndef QV_SITES_SPIDER_WEB_H
#define QV_SITES_SPIDER_WEB_H

#include <string>
#include <utility>
#include <vector>

#include "sites/pooled_site.h"

// Its cell shows code 128.
class SpiderWeb : public PooledSite<SpiderWeb, 128> {
public:
    // Seen from one cell away, razable, not capturable; its own cost applies.
    int reset() override;
    int getMaxHitPoints() const override { return 10; }
    // Builders mend 2 a level, demolishers take 1.
    void getHitPointsPerLevel(int& builder, int& demolisher) const override;
    std::string getTypeName() const override { return "spider web"; }
    bool isWalkThrough() const override { return false; }
    // Renewed while an army stands on it, else it may decay.
    void evolve() override;
    // A razed web vanishes.
    void raze() override;
    // Spiders may enter; any other leader is asked whether to raze the web instead.
    bool askBeforeEnter(const UnitList& units) override;
    // Hides the spiders; the brood mother renews the web.
    void onEnter(const UnitList& units) override;
    // The spiders leaving are visible again.
    void onExit(const UnitList& units) override;
    // Entering the web costs 1/1 instead of the terrain's cost.
    MoveCost getMoveCost() const override { return MoveCost(1, 1); }
};

// The units of the race, and the rest (both in the given order).
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_of_race(const std::vector<Unit*>& units,
                                                                       int race);
// Each unit's invisibility set to the level (0: visible).
void make_invisibility_change(const std::vector<Unit*>& units, int level);

#endif
