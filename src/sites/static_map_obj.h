// The base of every site on the map (castles, villages, huts, towers, ...). Each kind derives
// from it and from HasStaticObjectList_MapObj of itself (its pool). Every constructed site,
// in use or not, is listed in zul::HasGlobalArray<StaticMapObj>::array.
//
// A site covers the size x size square of cells from (x, y); while in use it points those
// cells at itself. It may keep an army of its own (garrison, guards, militia) by army id; that
// army stands on the site's cell but not in the cell's army places.
#ifndef QV_SITES_STATIC_MAP_OBJ_H
#define QV_SITES_STATIC_MAP_OBJ_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/list_obj.h"
#include "world/move_cost.h"
#include "zul/has_global_array.h"

class Army;
class Player;

enum SiteState {
    eRazed = 0,
    eAbandoned = 1,
    eInOrder = 2,
    eUnderConstruction = 3,
    eUnderDestruction = 4,
};

class StaticMapObj : public MapObj, public zul::HasGlobalArray<StaticMapObj> {
public:
    StaticMapObj();
    ~StaticMapObj() override;

    // Every field to its default (close-sight flag set). Returns 0.
    int reset() override;
    // In order, full hit points, and every footprint cell pointed at the site.
    void onConstruction() override;
    // Every footprint cell on the map: overlay code 0 and no site.
    void onDestruction() override;

    // Marks the cells the site sees; nothing while razed. The marking itself comes with the
    // map's visibility rules.
    void updateVisibility() override;
    // Stores x and y only; the cells are linked by onConstruction.
    void setPosition(const zul::Point& position) override;
    // 0 once the current player or a player mutually allied with it has discovered the site,
    // else the site's invisibility.
    int getStealth() const override;
    // An army id is set and names an army pool entry.
    bool hasArmy() const override;
    bool isEnterableAt(const MapPos*) const override { return true; }
    bool isGateCell(const MapPos*) const override { return false; }

    virtual int getMaxHitPoints() const { return 20; }
    // Deletes the site from its own pool by its id.
    virtual void removeFromList() = 0;
    // The army standing openly at the site's position, or null.
    virtual Army* getArmyAtPosition() const;
    // Null: no army. Else the army becomes the site's own and leaves its cell's army places.
    virtual void setArmy(Army* army);
    // The site's army leaves the map and its pool (its units stay), then no army.
    virtual void releaseArmy();
    // The site's army is deleted with its units, then no army.
    virtual void destroyArmy();
    // The kind's word ("castle", "village" ...).
    virtual std::string getTypeName() const = 0;
    virtual bool isWalkThrough() const = 0;
    // Builders may repair only a vacant site.
    virtual bool isVacant() const { return true; }
    virtual bool isEnslaved() const { return false; }
    virtual bool isCapturable() const { return capturable; }
    // The cells where units are placed around the site: its own cell unless noDeployOnSite,
    // then, for a one-cell site, the cells around it that lie on the map, row by row.
    virtual std::vector<zul::Point> getDeployCells() const;
    // What entering the site costs when useTerrainMoveCost is clear.
    virtual MoveCost getMoveCost() const { return MoveCost(2, 2); }
    virtual void clearVisualEvents() {}
    virtual void recreateVisualEvents() {}

    // Razed: state eRazed, no hit points, the site's army destroyed.
    virtual void raze();
    // Abandoned: state eAbandoned.
    virtual void abandon();
    // In order again: state eInOrder.
    virtual void setInOrder();
    // The site and its army belong to the player (owner -1 for null), then onOwnerChange.
    virtual void setOwner(const Player* player);
    virtual void onOwnerChange() {}

    std::string getName() const { return name; }
    // The site's own army, or null.
    Army* getArmy() const;
    // The site and its army leave the game.
    void destroy();
    // Points every footprint cell on the map at the site.
    void linkCells();

    std::int32_t armyId = -1;
    bool noDeployOnSite = false;
    bool productionEnabled = true;
    bool useTerrainMoveCost = true;
    std::int32_t state = eInOrder;  // SiteState
    std::int32_t hitPoints = 0;
    bool canBeRazed = false;
    std::int32_t kindValue = 0;
    bool capturable = true;
    bool coversArmies = true;
    std::int32_t turnCount = 0;
    bool discoverable = false;
    std::array<bool, 5> discoveredBy{};  // by player id
    bool guarded = false;
    bool needsProtection = false;
    bool changedThisTurn = false;
    std::string name;

private:
    void resetSite();
};

// The site on the cell at (x, y): the cell's site when the cell shows a map object (overlay
// code not 0); null otherwise or off the map.
StaticMapObj* get_static_obj_at(int x, int y);
StaticMapObj* get_static_obj_on(const MapPos* cell);

#endif
