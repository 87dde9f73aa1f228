// A sea port: a coast site beside a men's castle, whose owner it takes. It hires out longships
// (200 gold), buys slaves from armies (5 gold each) and sells slaves (8 gold each, at most 10
// at a time) out of a stock that grows every turn by its level's gain, up to 50. Its local
// guards come as a mill's do. It costs no upkeep.
#ifndef QV_SITES_SEA_PORT_H
#define QV_SITES_SEA_PORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "zul/point.h"

// The stock gains per turn by level.
struct SeaPortLevels {
    struct Row {
        std::int32_t slaves, extraStock;
    };
    static const Row* rows();
};

class SeaPort : public PooledSite<SeaPort, 174>, public HasLevels<SeaPortLevels>, public HasMoneyMaintenance {
public:
    static constexpr std::int32_t kShipPrice = 200;
    static constexpr std::int32_t kSlaveBuyingPrice = 5;   // paid to an army selling a slave
    static constexpr std::int32_t kSlaveSellingPrice = 8;  // paid by an army buying one
    static constexpr std::int32_t kSlavesPerPurchase = 10;
    static constexpr std::int32_t kMaxSlavesForSale = 50;
    static constexpr std::int32_t kMaxExtraStock = 3;

    // Its own entry cost; the stock sequences (key 0 every second turn, randomized; key 1 every
    // turn); no stock. The level stays.
    int reset() override;
    // The base actions, then "Hire Ship" when the army's owner has 200 gold, "Buy Slaves" while
    // slaves are for sale, and "Sell Slaves".
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;
    bool isClaimable() const override { return true; }
    // The base rows, the slaves for sale (of 50) and the three prices.
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "Sea Port"; }
    bool isWalkThrough() const override { return false; }
    // The local guards, as at a mill.
    void startProduction() override;
    // The stock grows (not for the neutral player).
    void startEmergeEvents() override;

    int getMoneyMaintenance() override { return 0; }
    void onMaintenanceUnpaid() override {}

    // A port of the current player at the position, given to a men's castle within 5 cells that
    // has none (the castles tried in random order).
    static SeaPort* createFromMap(const zul::Point& position);

    // The three actions.
    void hireShip(Army* army);
    void sellSlaves(Army* army);
    void buySlaves(Army* army);

    std::int32_t slavesForSale = 0;  // 0 .. 50
    std::int32_t extraStock = 0;     // 0 .. 3, saved; nothing uses it

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
