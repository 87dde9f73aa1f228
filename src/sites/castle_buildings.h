// Small sites that do little by themselves: the griffon's nest an army builds in the field, the
// stables, training ground and Stonehenge a castle puts up beside itself (the castle keeps their
// ids and reads them for its production and information), and the Ancient Dwarven Mortar, a
// scenario ornament of the map with a level that nothing changes.
#ifndef QV_SITES_CASTLE_BUILDINGS_H
#define QV_SITES_CASTLE_BUILDINGS_H

#include <cstdint>
#include <string>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "world/sequence.h"

class City;

// A griffon's nest: 50 gold of upkeep a turn; once in every three turns, on a random turn of
// each window, a royal griffon and 5 to 8 griffons hatch. Unpaid upkeep makes the griffons
// leave it; a captured nest is destroyed. Its cell shows code 114, written by the army that
// builds it.
class Gnest : public PooledSite<Gnest>, public HasMoneyMaintenance {
public:
    static constexpr int kNestTileCode = 114;
    static constexpr int kUpkeep = 50;

    // The hatching window of three turns starts anew.
    Gnest();
    // Vision 2, detection 1, invisibility 2, the armies on it in the open.
    int reset() override;
    bool isClaimable() const override { return true; }
    // The nest's word.
    bool getContentName(std::string& name) override;
    std::string getTypeName() const override { return "griffon's nest"; }
    bool isWalkThrough() const override { return false; }
    // A hatching in each window of three turns.
    void startEmergeEvents() override;
    // Base; a nest taken leaves the game.
    bool onCapture(const UnitList& units) override;

    int getMoneyMaintenance() override { return kUpkeep; }
    // The view on the nest, the notice, and the nest leaves the game.
    void onMaintenanceUnpaid() override;

    // A player keeps at most one nest for every two castles: true when the player's nests in
    // use are at least half the castles it owns (whole-number division). True for null.
    static bool isNestLimitReached(const Player* player);

    qvx::PerTurnsSequence griffonSequence;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Stables breed horses for their men's castle's cavalry: two a turn up to six, while the
// castle is in use and of the stables' owner. Razed they lose their horses. Code 152, 153 razed.
class Stables : public PooledSite<Stables, 152> {
public:
    static constexpr int kMaxHorses = 6;
    static constexpr int kRazedCode = 153;

    int reset() override;
    int getMaxHitPoints() const override { return 10; }
    bool isClaimable() const override { return state != eRazed; }
    // The base rows, then "horses".
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "stables"; }
    bool isWalkThrough() const override { return false; }
    // Two horses more (at most six) unless enslaved or the castle is not a men's castle.
    void growResources() override;
    // Base, no horses, code 153.
    void raze() override;
    // Base, code 152.
    void rebuild() override;
    // The castle is gone or another player's.
    bool isEnslaved() const override;
    // Base; taken: the castle's mounted production is switched off.
    bool onCapture(const UnitList& units) override;

    int getHorses() const { return horses; }
    // Horses down by n, not below 0.
    void takeHorses(int n);
    // The castle the stables belong to, when in use.
    City* getCity() const;

    std::int32_t horses = 0;
    std::int32_t cityId = -1;  // the castle the stables belong to

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Lets its men's castle train guardsmen. Code 154, 155 razed.
class TrainingGround : public PooledSite<TrainingGround, 154> {
public:
    static constexpr int kRazedCode = 155;

    int reset() override;
    int getMaxHitPoints() const override { return 10; }
    bool isClaimable() const override { return state != eRazed; }
    std::string getTypeName() const override { return "Guardsmen training ground"; }
    bool isWalkThrough() const override { return false; }
    void raze() override;
    void rebuild() override;
};

// Raises its dwarven castle's berserk chance; a quest location without a quest action. Code 173.
class StoneHenge : public PooledSite<StoneHenge, 173>, public QuestLocation {
public:
    // Seen by nobody from afar, never hidden, no quest.
    int reset() override;
    std::string getTypeName() const override { return "Stonehenge"; }
    bool isWalkThrough() const override { return false; }

    bool canOfferQuest() override { return true; }
    bool isQuestActive() override;
    void finishQuest() override;

    std::int32_t questId = -1;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The mortar's level: kept and saved; nothing reads a value of it.
struct DwarvenMortarLevels {
    struct Row {};
    static const Row* rows();
};

// Costs nothing to keep and is never abandoned. Code 171.
class DwarvenMortar : public PooledSite<DwarvenMortar, 171>, public HasLevels<DwarvenMortarLevels>,
                      public HasMoneyMaintenance {
public:
    bool isClaimable() const override { return true; }
    std::string getTypeName() const override { return "Ancient Dwarven Mortar"; }
    bool isWalkThrough() const override { return false; }

    int getMoneyMaintenance() override { return 0; }
    void onMaintenanceUnpaid() override {}

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
