#include "qv_turnsim/wild_sites.h"

#include <algorithm>
#include <ostream>

#include "army/army.h"
#include "sites/basic_sites.h"

namespace turnsim {

void print_wild_sites(std::ostream& out, const char* when) {
    int mines = 0, mineIncome = 0;
    for (Mine* mine : Mine::list)
        if (mine->isInUse()) {
            ++mines;
            mineIncome += mine->getMoneyIncome();
        }
    int mills = 0, water = 0, wind = 0, millIncome = 0;
    for (Mill* mill : Mill::list)
        if (mill->isInUse()) {
            ++mills;
            water += mill->getTypeName() == "water mill" ? 1 : 0;
            wind += mill->getTypeName() == "wind mill" ? 1 : 0;
            millIncome += mill->getMoneyIncome();
        }
    int plants = 0, portions = 0, most = 0;
    for (const Plant* plant : Plant::list)
        if (plant->isInUse()) {
            ++plants;
            portions += plant->portions;
            most = std::max<int>(most, plant->portions);
        }
    int homes = 0, people = 0, food = 0;
    for (const HalflingHome* home : HalflingHome::list)
        if (home->isInUse()) {
            ++homes;
            people += home->population;
            food += home->foodStock;
        }
    int ambushes = 0, armed = 0, allEnemies = 0;
    for (const Ambush* ambush : Ambush::list)
        if (ambush->isInUse()) {
            ++ambushes;
            armed += ambush->armed ? 1 : 0;
            allEnemies += ambush->mode == eAmbushAll ? 1 : 0;
        }
    int bridges = 0, razed = 0;
    for (const Bridge* bridge : Bridge::list)
        if (bridge->isInUse()) {
            ++bridges;
            razed += bridge->state == eRazed ? 1 : 0;
        }
    const auto inUse = [](const auto& pool) {
        return std::count_if(pool.begin(), pool.end(), [](const auto* site) { return site->isInUse(); });
    };
    int banditLairs = 0, bandits = 0, stash = 0;
    for (const BanditLair* lair : BanditLair::list)
        if (lair->isInUse()) {
            ++banditLairs;
            const Army* band = lair->getArmy();
            bandits += band != nullptr ? band->getUnitCount() : 0;
            stash += lair->gold;
        }
    int lairs = 0, held = 0;
    for (const Lair* lair : Lair::list)
        if (lair->isInUse()) {
            ++lairs;
            held += lair->armyId != -1 ? 1 : 0;
        }
    out << "wild sites at " << when << ": mines " << mines << " income " << mineIncome << ", mills " << mills
        << " (water " << water << ", wind " << wind << ") income " << millIncome << ", plants " << plants
        << " portions " << portions << " (most " << most << "), halfling homes " << homes << " people " << people
        << " food " << food << ", ambushes " << ambushes << " armed " << armed << " mode 1 " << allEnemies
        << ", bridges " << bridges << " razed " << razed << ", abatis " << inUse(Abatis::list) << ", traps "
        << inUse(Trap::list) << ", dumps " << inUse(Dump::list) << ", lairs " << lairs << " held " << held << ", bandit lairs " << banditLairs << " bandits " << bandits
        << " stash " << stash << "\n";
}

}  // namespace turnsim
