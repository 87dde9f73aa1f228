// The base of every site on the map (castles, villages, huts, towers, ...). Each kind derives
// from it and from HasStaticObjectList_MapObj of itself (its pool). Every constructed site,
// in use or not, is listed in zul::HasGlobalArray<StaticMapObj>::array.
//
// A site covers the size x size square of cells from (x, y); while in use it points those
// cells at itself. It may keep an army of its own (garrison, guards, militia) by army id; that
// army stands on the site's cell but not in the cell's army places.
//
// A site posts its unit production events to the game's production queue through its
// EventPoster base (postEvent), which runs them on its owner's coming new turns.
//
// The rest of the game reaches a site only through the virtual operations below (their order
// is the order of the table every kind overrides from: ListObj's four, MapObj's nine, then
// this class's own) or through the register's queries. A kind overrides what it does
// differently and usually runs the base operation first.
#ifndef QV_SITES_STATIC_MAP_OBJ_H
#define QV_SITES_STATIC_MAP_OBJ_H

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sites/unit_produce_manager.h"
#include "world/list_obj.h"
#include "world/move_cost.h"
#include "world/sequence.h"
#include "zul/event_poster.h"
#include "zul/has_global_array.h"

class Army;
class InfoTable;
class Player;
class Unit;
struct BombardmentRecord;
struct SkillUseInfo;
namespace battle {
struct StaticDefenses;
}  // namespace battle

enum SiteState {
    eRazed = 0,
    eAbandoned = 1,
    eInOrder = 2,
    eUnderConstruction = 3,
    eUnderDestruction = 4,
};

// "razed", "abandoned", "in order", "under construction", "under destruction"; any other
// value "unknown".
std::string stateName(int state);

class StaticMapObj : public MapObj,
                     public zul::EventPoster<UnitProduceManager>,
                     public zul::HasGlobalArray<StaticMapObj> {
public:
    using UnitList = std::vector<Unit*>;

    StaticMapObj();

    // --- ListObj's operations ---
    // Every field to its default (close-sight flag set). Returns 0.
    int reset() override;
    ~StaticMapObj() override;
    // In order, full hit points, and every footprint cell pointed at the site.
    void onConstruction() override;
    // Every footprint cell on the map: overlay code 0 and no site.
    void onDestruction() override;

    // --- MapObj's operations ---
    // Marks the cells the site sees with its own ranges and close sight; nothing while razed.
    void updateVisibility() override;
    // Stores x and y only; the cells are linked by onConstruction.
    void setPosition(const zul::Point& position) override;
    // 0 once the current player or a player mutually allied with it has discovered the site,
    // else the site's invisibility.
    int getStealth() const override;
    // 0 once the viewer or a player mutually allied with him has discovered it.
    int getStealthAgainst(const Player* viewer) const override;
    // An army id is set and names an army pool entry.
    bool hasArmy() const override;
    bool isEnterableAt(const MapPos*) const override { return true; }
    bool isGateCell(const MapPos*) const override { return false; }

    // --- The site's own operations ---
    virtual int getMaxHitPoints() const { return 20; }
    // What one level of the builder and of the demolisher skill repairs and removes.
    virtual void getHitPointsPerLevel(int& builder, int& demolisher) const;
    // Ruins may be cleared away (castles, villages and huts answer false).
    virtual bool isRemovable() const { return true; }
    // Builders may repair only a vacant site.
    virtual bool isVacant() const { return true; }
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
    // Appends, in this order, the base actions the army's selected units may take here (see
    // site_actions.cpp): "Raze", "Pillage", "Kill population", "Raise slaves", "Clear ruins",
    // "Take food", "Unload food"; true.
    virtual bool getActions(std::vector<std::string>& actions, Army* army);
    // Carries out one named base action; an unknown name does nothing.
    virtual void performAction(const std::string& action, Army* army);
    // Moving onto a claimable site of another owner runs the interception check first.
    virtual bool isClaimable() const { return false; }
    // Kinds with something to find name it and answer true.
    virtual bool getContentName(std::string& name);
    // The site's rows of the information panel: title, ranges, invisibility, and state and
    // hit points when the site can be razed.
    virtual void getInfo(InfoTable& table);
    // The title row and the owner row ("Neutral" or "Player <id>").
    virtual void getOwnerText(InfoTable& table);
    // The kind's word ("castle", "village" ...).
    virtual std::string getTypeName() const = 0;
    // Armies walk through traps, battlefields, ambushes, bridges and plants; 0 / 1 is also the
    // site's category for the placement of new sites.
    virtual bool isWalkThrough() const = 0;
    // Castles fill the battle's fortification record; other sites leave it alone.
    virtual void getStaticDefenses(battle::StaticDefenses& defenses) const;
    // One turn older (turnCount + 1) and no longer marked as captured this turn.
    virtual void evolve();
    virtual void growResources() {}
    virtual void startProduction() {}
    virtual void startEmergeEvents() {}
    // Razed: state eRazed, no hit points, the site's army destroyed.
    virtual void raze();
    // From razed, under construction or under destruction: in order with full hit points.
    virtual void rebuild();
    // Abandoned: state eAbandoned.
    virtual void abandon();
    // In order again: state eInOrder (hit points unchanged).
    virtual void setInOrder();
    virtual void onUnitsLeave(const UnitList& units) {}
    // Walk-through sites are not entered; a site under construction cannot be.
    virtual bool canBeEntered() const;
    // The castle scales a siege shot's record by its defences; the base leaves it.
    virtual void applyDefenceLevel(BombardmentRecord& record) {}
    // A siege shot's damage to the site by the chances of the record (the fourth of its values
    // for wealth and food, the seventh for people), and to its structures; its lines appended
    // to the report. True when wealth, population or food changed.
    virtual bool pillage(Army* firing, BombardmentRecord& record, std::string& report);

    // --- Visits (site_visits.cpp). A move step onto the site's cell calls, in this order:
    // askBeforeEnter, getEntryCells, onExit of the site left, onMovingAway of the sites no
    // longer near, onCapture when the owners differ, onEnter, onApproach of the sites near. ---
    // Asked before an army steps onto the site; false stops the move. Only a guarded site with
    // an inner army of another player asks (whether to attack it), when no army stands at it;
    // a hidden one is revealed to them first.
    virtual bool askBeforeEnter(const UnitList& units);
    virtual bool isEnslaved() const { return false; }
    // The base only checks its caller: units of the site's owner (a warning otherwise).
    virtual void onEnter(const UnitList& units);
    // The entering units take a capturable site (beasts of small or normal size alone do not),
    // its owner set directly; true when it changed owner. Marauders among them pillage it
    // either way.
    virtual bool onCapture(const UnitList& units);
    // Units of the site's own army leave it (onUnitsLeave).
    virtual void onExit(const UnitList& units);
    virtual void onDiscovered(const UnitList& units) {}
    // A site of stealth 2 is revealed to an army in its row or column; others never.
    virtual void onApproach(Army* army);
    virtual void onMovingAway(Army* army);
    // When capturable: the player takes the site (setOwner), marked as captured this turn.
    virtual void tryCapture(Player* player);
    virtual bool isCapturable() const { return capturable; }
    // Units dismissed on the site: those of its people's race join them; all hand it their food.
    virtual void takeInUnits(const UnitList& units);
    // The cells where units are placed around the site: its own cell unless noDeployOnSite,
    // then, for a one-cell site, the cells around it that lie on the map, row by row.
    virtual std::vector<zul::Point> getDeployCells() const;
    // (x, y); the middle cell of a 3 x 3 footprint.
    virtual zul::Point getCenter() const;
    // The cells an army steps onto when it moves onto the site: the own cell.
    virtual std::vector<zul::Point> getEntryCells() const;
    // What entering the site costs when useTerrainMoveCost is clear.
    virtual MoveCost getMoveCost() const { return MoveCost(2, 2); }
    virtual void clearVisualEvents() {}
    virtual void recreateVisualEvents() {}
    virtual void onOwnerChange() {}
    // Null: nothing. Else the site and its army belong to the player, then the site's visual
    // events are made again, it marks what it sees and onOwnerChange runs.
    virtual void setOwner(const Player* player);

    // --- Actions (site_actions.cpp) ---
    // "Raze": asked first; then as demolishWithArmy. Without a selected sapper, or with none
    // fit to work now, the army is told so and nothing is asked.
    void razeWithArmy(Army* army);
    // The army's selected demolishers work on the site; razed when no hit points are left,
    // else what is left is told.
    void demolishWithArmy(Army* army);
    // The units' demolishers that can (5 move points and 5 energy, or tireless) carry off a
    // tenth of the wealth per skill level: the gold goes half to their owner, half shared among
    // them; an evil deed of 5.
    void pillageByUnits(const UnitList& units);

    // --- Not virtual ---
    std::string getName() const { return name; }
    // The site's own army, or null.
    Army* getArmy() const;
    // The site and its army leave the game.
    void destroy();
    // Hit points down by n, not below 0.
    void damage(int n);
    // Hit points down by the demolisher points per level times level, not below 0.
    void demolish(int level);
    // Hit points up by the builder points per level times level, not above the maximum.
    void repair(int level);
    // A discoverable site becomes known to the owner of the first unit (onDiscovered follows).
    void revealTo(const UnitList& units);
    // The two owners are mutually allied (a player of no id is allied with nobody).
    bool isAlliedWith(const MapObj* other) const;
    // The same with the owner of the first unit; false for an empty list.
    bool isAlliedWith(const UnitList& units) const;
    // The turn sequence stored under the key, or null.
    qvx::PerTurnsSequence* getPerTurnsSequence(int key);
    // Stores a copy of the sequence under the key.
    void setPerTurnsSequence(int key, const qvx::PerTurnsSequence& sequence);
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
    // Turn and chance sequences under keys of the kind's choosing.
    std::map<int, qvx::PerTurnsSequence> perTurnsSequences;
    std::map<int, qvx::ByChanceSequence> byChanceSequences;

    // The saved fields (sites/site_archive.h): the MapObj part, then the fields above in
    // their order.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    void resetSite();
    // The base actions "Kill population", "Raise slaves" and "Take food" (site_actions.cpp).
    void killPopulation(Army* army);
    void raiseSlaves(Army* army);
    void takeFood(Army* army);
};

// Moves up to wanted from source to destination, never past capacity there (nothing when
// either amount is below 1); what does not fit stays in the source.
void transfer_amount(int& source, int& destination, int wanted, int capacity);
// The smaller of available and wanted, taken out of available; 0 when either is below 1.
int take_amount(int& available, int wanted);

// The site on the cell at (x, y): the cell's site when the cell shows a map object (overlay
// code not 0); null otherwise or off the map.
StaticMapObj* get_static_obj_at(int x, int y);
StaticMapObj* get_static_obj_on(const MapPos* cell);
// The two cells are the same or neighbours (diagonals included).
bool is_within_one_cell(int x1, int y1, int x2, int y2);
// One use of the skill (by its id) by the unit of the army at the cell, as a site makes its
// visitors use it (occasion 2; the turn's start is 1): the record's costs and checks, its
// result. Code 2 (refused) and nothing done when the skill has no record.
SkillUseInfo use_skill_at_site(int skillId, Unit* unit, Army* army, const zul::Point& cell, int occasion = 2);
// Some unit is not a beast of small or normal size (such units alone take no site); false for
// none.
bool can_take_sites(const std::vector<Unit*>& units);
// updateVisibility of every site in use that the player owns.
void update_player_sites_visibility(int playerId);

#endif
