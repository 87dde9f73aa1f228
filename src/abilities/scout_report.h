// What a scout or an infiltrator saw of an army: its units counted by kind. Each unit counts
// once, in the first kind that fits: heroes, flyers, beasts, cavalry (cavalry skirmishers when
// the first weapon is thrown or shot), mages, skirmishers, heavy infantry (armour skill above
// 1), light infantry. The scout report dialog shows the nine counters in this order.
#ifndef QV_ABILITIES_SCOUT_REPORT_H
#define QV_ABILITIES_SCOUT_REPORT_H

#include <array>
#include <cstdint>
#include <vector>

class Unit;

struct ScoutReport {
    enum Kind {
        eLightInfantry = 0,
        eHeavyInfantry,
        eSkirmishers,
        eCavalry,
        eCavalrySkirmishers,
        eHeroes,
        eMages,
        eFlyers,
        eBeasts,
        kKinds
    };
    std::array<std::int32_t, kKinds> counts{};
};

// The report over the units; every counter starts at 0.
ScoutReport census_units(const std::vector<Unit*>& units);

#endif
