// A race record of the race table (one per race id).
#ifndef QV_RULES_RACE_DATA_H
#define QV_RULES_RACE_DATA_H

#include <string>

struct RaceData {
    std::string name;
};

#endif
