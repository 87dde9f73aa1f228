// A ruin (class Site, "ruin"): creatures lair in it over a treasure. Only a single hero may go
// in: the creatures may join him (a pegasus for a pegasus master, a necromancer, evil beasts for
// a Dark hero) or must be fought; a hero of another player who finds it standing searches it
// for the treasure, the creatures' reward or, for a Dark hero, a source of mana. Emptied, it
// lies abandoned until it is populated again, with a chance that grows by 5 each neutral turn
// up to 50.
#ifndef QV_SITES_RUIN_H
#define QV_SITES_RUIN_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sites/pooled_site.h"
#include "world/sequence.h"

class Site : public PooledSite<Site> {
public:
    // The picture of a populated ruin and of an abandoned one.
    static constexpr int kPopulatedTileCode = 19;
    static constexpr int kAbandonedTileCode = 127;

    // No treasures, the repopulation chance at 0 (+5 a pass, at most 50), not capturable.
    int reset() override;
    // The base construction, then populate.
    void onConstruction() override;
    std::string getTypeName() const override { return "ruin"; }
    bool isWalkThrough() const override { return false; }
    // An empty ruin not yet abandoned is abandoned; an abandoned one may be populated again.
    void evolve() override;
    // Abandoned with no treasures and no worth; its creatures released; code 127.
    void abandon() override;
    // Shots at a ruin neither hit its creatures nor gain the siege master's bonus.
    void applyDefenceLevel(BombardmentRecord& record) override;
    // Only one hero may enter a guarded ruin; its creatures may join him (the offers), else
    // the player is asked whether to attack them.
    bool askBeforeEnter(const UnitList& units) override;
    // A single hero of another player searches a standing ruin; the ExploreSite hook is posted.
    bool onCapture(const UnitList& units) override;
    // The cells around the ruin (not its own).
    std::vector<zul::Point> getDeployCells() const override;

    virtual bool hasMonsters() const { return getArmy() != nullptr; }
    // New creatures and treasures (made only when the ruin's owner is at play); code 19.
    virtual void populate();

    // The monsters go over to the hero's owner, into his army or around the ruin; when they
    // cannot be placed they stay with the ruin.
    void joinMonsters(const UnitList& monsters, Unit* hero);

    std::int32_t treasureGold = 0;  // found by the searching hero
    std::int32_t rewardGold = 0;    // paid for the killed creatures
    std::int32_t energyMana = 0;    // found by a dark hero
    qvx::ByChanceSequence repopulation;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The units whose race is a beast's and whose template is evil or pure evil, and the rest (both
// in the given order).
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_evil_beasts(const std::vector<Unit*>& units);

#endif
