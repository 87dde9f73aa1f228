// An orc hut (kind 1) or an uruk hut (kind 2): orcs with their wolves and food, who serve
// whoever holds the hut, but willingly only an evil player. A dwarven owner, or a men's owner
// whose name is not bad enough, holds it enslaved: it then makes nothing, grows nothing and
// gathers only half its food. A willing hut grows people (and an orc hut wolves), forms a
// militia when populous and posts batches of orcs, archers, wolf riders, wolves or uruks, with
// an occasional troll and, in uruk huts, an orc commander. Its cell shows code 21 (113 for an
// uruk hut), 146 (147) razed.
#ifndef QV_SITES_HUT_H
#define QV_SITES_HUT_H

#include <cstdint>
#include <string>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "world/sequence.h"

class Hut : public PooledSite<Hut>, public HasFood, public HasProduction, public HasPopulation {
public:
    static constexpr int kPopulationLimit = 40;
    static constexpr int kFoodLimit = 100;

    // Razable, guarded, in need of protection; no kind, people, wolves, food or mode. The
    // sequences stay.
    int reset() override;
    int getMaxHitPoints() const override { return 10; }
    bool isRemovable() const override { return false; }
    bool isClaimable() const override { return state != eRazed; }
    // Title, people, wolves and food; the enslavement and, for men, how to end it.
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "orc hut"; }
    bool isWalkThrough() const override { return false; }
    // The store gains a meal a head (half a head enslaved), up to 100; nothing while razed.
    void evolve() override;
    // Willing and standing: people grow by their band (up to 40), an orc hut gains 1 or 2
    // wolves.
    void growResources() override;
    // Willing and standing: the militia from 6 people; a computer's batch every turn (the modes
    // 1 and 2 in turn), a human's batch or wolf pack call by its sequence.
    void startProduction() override;
    // Willing, standing and not neutral: a troll now and then, and an orc commander in an uruk
    // hut.
    void startEmergeEvents() override;
    // Code 147 for kind 2, else 146; no people, wolves, food or militia.
    void raze() override;
    // The first rebuilding unit's owner takes the hut, which shows its picture again.
    void rebuild(const UnitList& units);
    void rebuild() override;
    // Never for the dark side or the neutral player; for men unless evil; always for others.
    bool isEnslaved() const override;
    // People live there.
    virtual bool hasPeople() const { return population != 0; }

    int getFood() override { return food; }
    // Within 0 .. 100; the change applied.
    int addFood(int amount) override;
    int getPopulation() override { return population; }
    // Uruks (5) in an uruk hut, else orcs (3).
    int getPopulationRace() override { return kind == 2 ? 5 : 3; }
    // Within 0 .. 40: emptied the hut is abandoned, peopled again in order.
    int addPopulation(int amount) override;
    // "None" when nothing would be made (or enslaved); else the batch ("3 " with the count) by
    // the unit type's singular or plural name.
    void getProductionText(std::string& text, bool withCount) override;

    // The map's set-up: kind, population and wolves; production mode 1, a batch every turn, a
    // troll every 10 turns and a commander every 7 (on a random turn of each window), wolf
    // packs by a chance of 75% growing by 25; vision 3, detection 2, and the picture.
    void setup(std::int32_t kind, std::int32_t population, std::int32_t wolves);

    // The unit type of a batch by kind and production mode: orcs 15 / archers 17 / wolf riders
    // 21 (while there is a wolf for every rider, else orcs) / wolves 13; uruks 18 / 19 / 20;
    // 0 otherwise.
    int getProductionUnitType() const;
    // Units of a batch of the type: orcs and archers 3 (5 from 20 people), wolf riders 2 (4),
    // uruks 1 (2), other types 0; one orc always stays at home (at most population - 1).
    int getProductionAmount(int type) const;
    int getBatchSize() const { return getProductionAmount(getProductionUnitType()); }

    // Saved in this order.
    std::int32_t kind = 0;  // 1 orcs, 2 uruks
    std::int32_t population = 0;
    std::int32_t wolves = 0;
    std::int32_t food = 0;
    std::int32_t productionMode = 0;  // 1 .. 4
    qvx::PerTurnsSequence productionSequence;
    qvx::PerTurnsSequence trollSequence;
    qvx::PerTurnsSequence commanderSequence;
    qvx::ByChanceSequence wolfpackSequence;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
