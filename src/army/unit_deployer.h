// Placing units into armies on the map: new units of a production event, militia, freed
// prisoners, the halves of a split or a combine. A deployer is a short-lived value: set its
// target (an army, a site, cells or one cell) and options, deploy, read what went where.
//
//     UnitDeployer deployer(cells);           // tried in order
//     DeployResult result = deployer.deploy(units);
//     deployer.leftoverUnits;                 // those no cell took (the caller decides)
//
// Every join passes the joining rules (checkRoom, then checkCompatibility); a refusal names
// the user message that explains it. The deployer never deletes units and shows nothing.
#ifndef QV_ARMY_UNIT_DEPLOYER_H
#define QV_ARMY_UNIT_DEPLOYER_H

#include <cstdint>
#include <map>
#include <vector>

#include "app/common/user_messages.h"
#include "zul/point.h"

class Army;
class MapPos;
class StaticMapObj;
class Unit;

struct DeployResult {
    DeployResult() = default;
    DeployResult(bool ok_, std::int32_t messageId_) : ok(ok_), messageId(messageId_) {}
    bool ok = false;
    std::int32_t messageId = 0;  // the refusal's user message; 0 none
};

// Orders the per-cell record by the cells' place in the map's cell array.
struct MapPosOrder {
    bool operator()(const MapPos* a, const MapPos* b) const { return a < b; }
};

class UnitDeployer {
public:
    UnitDeployer() = default;
    explicit UnitDeployer(const std::vector<zul::Point>& cells) { setTargetCells(cells); }

    // Empties the record of the last deploy (the stored result stays).
    void reset();
    void clearTarget();
    // Each setter resets the record and clears the other targets first.
    void setTargetCells(const std::vector<zul::Point>& cells);
    void setTargetPosition(const zul::Point& cell);
    void setTargetArmy(Army* army);
    void setTargetSite(StaticMapObj* site);

    // Places the units (see the class comment); then, unless silent, the map reacts: the
    // units' move skills, the terrain, the site on each cell and the sites around it.
    DeployResult deploy(std::vector<Unit*> units);
    DeployResult deploy(Unit* unit) { return deploy(std::vector<Unit*>{unit}); }
    DeployResult addUnitsToArmy(const std::vector<Unit*>& units, Army* army);
    DeployResult deployAtPosition(const std::vector<Unit*>& units, const zul::Point& cell);

    // The joining rules: room, the army's kind, command rights, then the mix of units.
    DeployResult checkRoom(const std::vector<Unit*>& units, const Army* army) const;
    static DeployResult checkCompatibility(const std::vector<Unit*>& newUnits,
                                           const std::vector<Unit*>& armyUnits);

    // Options.
    bool keepTogether = false;
    bool newArmyOnly = false;
    bool commandable = true;
    bool silent = false;
    bool useSiteArmy = false;
    std::int32_t moveMode = 0;  // 0 walk, 1 swim, 2 fly (cells around a target site)
    bool avoidDanger = true;

    // Target.
    std::vector<zul::Point> targetCells;
    Army* targetArmy = nullptr;
    StaticMapObj* targetSite = nullptr;

    // Record of the last deploy.
    std::vector<Unit*> placedUnits;
    std::vector<Unit*> leftoverUnits;
    Army* lastArmy = nullptr;
    DeployResult result;
    std::map<MapPos*, std::vector<Unit*>, MapPosOrder> unitsByCell;
    std::vector<Army*> armies;

private:
    void deployHelper(const std::vector<Unit*>& units);
    void recordPlacement(Army* army, const std::vector<Unit*>& units);
    void issueEvents();
    // A new army of the owner at the cell with the deployer's command flag (null: none).
    Army* newArmyAt(const zul::Point& cell, int owner) const;
};

// The joining rules' list tests: some unit matches.
bool units_have_life_type(const std::vector<Unit*>& units, int lifeType);
bool units_have_life_type_lacking_skill(const std::vector<Unit*>& units, int lifeType, int skill);
bool units_have_undead(const std::vector<Unit*>& units);
bool units_have_skill(const std::vector<Unit*>& units, int skill);

#endif
