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
#include "zul/xml.h"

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

class GameDifficulty;

// Reads one "army" (or a batch's "template") element over the record: its tags ("player",
// "x", "y", "id", "taskForceId", "homex", "homey", "crtfood", "transferObj", "innerArmy",
// "canCommand", "ambush", "type"), then its "unit" children appended after the units it holds.
// A number or truth value that does not read throws; a unit of no known type is skipped with an
// Info line, and so is one without a "type"; a "num" above 20 counts as 20 (Info line).
void load_army_template_from_node(const zul::xml::XmlElementPtr& element, ArmyTemplate& record,
                                  const zul::xml::XmlElementPtr& skillsets,
                                  const zul::xml::XmlElementPtr& effectsets);

// Reads every "army" and "batch" below the root whose difficulty matches (null: any) and
// hands the templates, single armies first, to produce_army_templates one by one. A file that
// fails to read hands on nothing: an Error line names the fault and the answer is false. No
// root: nothing, true.
bool load_army_templates_from_root(const zul::xml::XmlElementPtr& root,
                                   const GameDifficulty* difficulty);
// The army template file at the path (a missing or broken file is logged by the parser).
bool load_army_templates_from_xml(const std::string& path, const GameDifficulty* difficulty);
bool load_army_templates_from_string(const std::string& path, const GameDifficulty* difficulty);
// The armies of a scenario map: the map file name up to its first "." with ".wat", any
// difficulty.
bool load_army_templates_for_map(const std::string& mapFile);
// That path.
std::string army_template_path_for_map(const std::string& mapFile);

}  // namespace qvx

#endif
