// The armies a scenario map, a cheat or a campaign outcome places on the map, as read from an
// army template file (".wat" beside a map): one qvx::ArmyTemplate per army, with the units it
// is made of. The reader keeps the templates whose difficulty matches and hands each to the
// unit production (produce_army_templates), which creates the army and its units.
#ifndef QV_RULES_ARMY_TEMPLATE_H
#define QV_RULES_ARMY_TEMPLATE_H

#include <cstdint>
#include <string>
#include <vector>

#include "rules/unit_template.h"
#include "zul/point.h"

namespace qvx {

struct ArmyTemplateUnit {
    UnitTemplate unitTemplate;
    std::string name;  // the unit's name; empty: the template's
};

struct ArmyTemplate {
    ArmyTemplate();  // player: the current player's index, 0 without one

    std::int32_t player = 0;
    zul::Point position{0, 0};
    zul::Point home{0, 0};    // the units' birthplace; (0, 0) none
    bool innerArmy = false;   // the site's own army is released, the new army takes its place
    bool transferObj = false; // the site at the position passes to the player
    std::vector<ArmyTemplateUnit> units;
    std::int32_t id = -1;     // scenario id of the first unit, the next ones counting on
    std::string taskForceId;
    bool canCommand = true;
    bool ambush = false;
    std::int32_t kind = 0;    // the army's kind: 1 food cart, 3 siege engine
    std::int32_t crtfood = 0; // the army's food
};

}  // namespace qvx

#endif
