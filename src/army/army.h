// A stack of up to 20 units on one map cell, pooled in Army::list (id = pool index). The army
// holds its units by unit pool id in 20 slots, packed from slot 0 (the play screen shows them
// as two rows of ten), with a selected flag per slot. It registers itself in one of the two
// army places of its cell while it is on the map, and not while it is aboard a transport.
//
//     Army* army = Army::createItemAt(10, 12, owner);
//     army->addUnits({a, b});               // slots 0 and 1, both selected
//     army->setPosition(zul::Point(11, 12)); // leaves (10, 12), registers at (11, 12)
//     del_army(army->id, true);             // army and units leave their pools
#ifndef QV_ARMY_ARMY_H
#define QV_ARMY_ARMY_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "army/transport_army.h"
#include "world/list_obj.h"
#include "world/map_obj_list.h"
#include "zul/point.h"

class City;
class InfoTable;
class MapPos;
class SkillUserFilter;
class StaticMapObj;
class Unit;
struct SkillUseInfo;

class Army : public MapObj, public HasStaticObjectList_MapObj<Army> {
public:
    static constexpr int kMaxUnits = 20;

    // Army kinds.
    static constexpr int kOrdinary = 0;
    static constexpr int kCart = 1;
    static constexpr int kSiegeEngine = 3;
    static constexpr int kLongship = 4;
    static constexpr int kSecondCart = 6;

    Army();
    ~Army() override;

    // Every field to its value after reset; the path is erased, the transport released.
    int reset() override;
    // Leaves the army places of its cell.
    void onDestruction() override;

    // Marks the cells the army sees: the largest vision and detection ranges of its live units
    // (army_movement.cpp).
    void updateVisibility() override;
    // Leaves the cell at the old position, stores the new one and registers in its cell
    // (unless aboard; a cell already holding two armies does not register a third).
    void setPosition(const zul::Point& position) override;
    // Concealment on the army's own cell (getStealthAt).
    int getStealth() const override;
    int getStealthAgainst(const Player* viewer) const override;
    // As for every map object (the level above the army's stealth), with the units read only
    // where they can decide it.
    bool isSeenBy(const Player* viewer, int level) const override;
    bool hasArmy() const override { return true; }
    bool isEnterableAt(const MapPos*) const override { return true; }
    bool isGateCell(const MapPos*) const override { return false; }

    // The pools' lookup by position finds an army only on its own cell, and only when it is
    // neither aboard a transport nor the garrison of the site on its cell.
    bool coversCell(int cx, int cy) const;

    // --- Movement (army_movement.cpp, path_planning.cpp) ----------------------------------

    // Whether the army (its selected live units, or all) may step into the cell now: every
    // unit has the move points and, unless tireless, the energy the step costs it. A ship
    // judges by its first live unit's swimming cost (no live unit: false); another transport
    // always may.
    bool canEnter(const MapPos* cell, bool selectedOnly) const;
    // Whether the cell lets the units in at all, points left aside.
    bool isPassable(const MapPos* cell, bool selectedOnly) const;
    // Every unit at full energy and at full move points (12 for an army that is no ordinary
    // army); true without units.
    bool isFullyRested() const;
    // Some unit has spent move points (or holds more than its maximum).
    bool hasMovedUnits() const;
    // Plans the path to the target over the whole map and stores it (gate and bridge cells
    // left out); no path: user message 36 and the old path stays. A target equal to the
    // army's cell or invalid_pos plans nothing.
    void planPath(const zul::Point& target);
    // planPath to the end of the stored path, when there is one.
    void replanPath();
    // The army's concealment were it on that cell: the lowest terrain concealment of its
    // units, unless an ambush or the site there decides (0 for an army that is no ordinary
    // army).
    int getStealthAt(const MapPos* cell) const;
    // The same against the viewer (a site's stealth depends on who discovered it).
    int getStealthAt(const MapPos* cell, const Player* viewer) const;

    // --- Units -----------------------------------------------------------------------------

    // The unit in slot i; null for i outside 0..19, an empty slot or a unit not in use.
    Unit* getUnit(int i) const;
    // The live units in slot order.
    std::vector<Unit*> getUnits() const;
    int getUnitCount() const;
    // Every live unit's army := this army.
    void linkUnits();
    // Slots := the units' ids in list order (the selected flags stay), then linkUnits.
    void setUnits(const std::vector<Unit*>& units);
    // Appends the units after the last one and selects them; false (nothing changed) when
    // they do not fit.
    bool addUnits(std::vector<Unit*> units);
    // Clears the slots of the listed units found in the army (others are ignored), then packs.
    void removeUnits(std::vector<Unit*> units);
    void removeUnit(Unit* unit);
    // Live units to slots 0.. in their order, each selected; the slots behind become empty.
    void pack();
    // Deletes every mount relation of a live unit whose partner is not a live unit here.
    void breakForeignMountRelations();
    bool hasUnitOfRace(int race) const;

    // --- Selection -------------------------------------------------------------------------

    void unselectAll();
    // Flags of slots 0 .. count-1 set, the others clear.
    void selectAll();
    // Sets the flag of each listed unit found here; other flags unchanged.
    void selectUnitList(const std::vector<Unit*>& units);
    // Clears all flags, then selectUnitList.
    void selectUnits(std::vector<Unit*> units);
    // Sets the flag of each live unit of the unit type; other flags unchanged.
    void selectUnitsOfType(int type);
    std::vector<int> getSelectedFlags() const;

    // --- Unit lists, stack order, food, skill use and stack effects ----------------------
    // Lists keep slot order and skip empty slots and units no longer in use.
    std::vector<Unit*> getSelectedUnits() const;
    std::vector<Unit*> getUnselectedUnits() const;
    int getSelectedUnitCount() const;
    std::vector<Unit*> getUnitsOfType(int type) const;
    std::vector<int> getUnitIndices() const;
    bool contains(const Unit* unit) const;
    // The lowest moves of the selected units; 0 when none is selected.
    int getMinSelectedMoves() const;
    // The lowest energy of the selected units whose maximum energy is below 65535; 65535 when
    // there is none.
    int getMinSelectedEnergy() const;
    bool hasHero() const;
    bool hasUnitOfType(int type) const;
    bool hasUndeadOrSummoned() const;
    // A live unit is of the placeholder type NONE_UNIT (76).
    bool hasNoneUnit() const;
    std::pair<std::vector<Unit*>, std::vector<Unit*>> splitUnitsBySkill(int skillId) const;
    std::pair<std::vector<Unit*>, std::vector<Unit*>> splitUnitsByUndead() const;
    std::pair<std::vector<Unit*>, std::vector<Unit*>> splitUnitsByHero() const;
    std::vector<Unit*> getUnitsWithSkill(int skillId) const;
    std::pair<std::vector<Unit*>, std::vector<Unit*>> splitSelectedSkillUsers(
        const SkillUserFilter& filter) const;
    // Unit::recordBattleState of every live unit: phase 0 at a battle's start, 1 at its end.
    void recordBattleState(int phase);
    // Size class of the unit count (size_class_of_count).
    int getSizeClass() const;
    // The information panel's rows for one of the current player's armies (over its selected
    // units), and the short rows for another player's army.
    void describe(InfoTable& table) const;
    void describeForeign(InfoTable& table) const;
    // The map picture by what the army is made of (type 0..20) and how big it is; an empty
    // name for an unknown type.
    int getPictureType() const;
    std::string getPictureName() const;
    // The picture of a type (0..20) and a size class (0..4); empty for a type without one.
    static std::string pictureNameOf(int type, int sizeClass);
    // Writes the picture name into the army's cell, unless the army is the garrison of the
    // site there or aboard a transport, or the name is empty.
    void updateMapPicture();

    // Whether the player may order the stack by hand (dark armies with a hero or a dark lord
    // yes, neutral armies and dwarven armies with a griffon no).
    bool allowsStackOrders() const;
    // Armies without stack orders are ordered after every change: mounts before their riders
    // when a griffon is present, else by value. The selection follows the units.
    void autoArrange();
    void applyAutoFormation();
    void mountRiderAutoStack();
    void shiftSelectedToFront();
    void shiftSelectedToBack();
    // The selected block (one unbroken run) one slot forward or backward.
    void moveSelectedForward();
    void moveSelectedBackward();

    // Feeds the hungry units from the food while their rations fit; returns the food used.
    int feedHungryUnits(int& food);
    std::vector<Unit*> getHungryUnits() const;
    // distribute_food_to_units over all live units: the hungry first.
    int distributeFood(int& food);
    // The selected units that may use the skill now use it; one result each.
    void useSkillWithSelectedUnits(int skillId, int a, int b, std::vector<SkillUseInfo>& results);
    static void useUnitsWithSkill(const std::vector<Unit*>& units, int skillId, int a, int b,
                                  std::vector<SkillUseInfo>& results);
    // Renews the effects of the company a unit keeps: Inspired by Hero and Aliens in stack.
    void updateStackEffects();
    void removeEffectFromUnits(int effectId);
    void addEffectToLivingUnits(int skillId, int effectId, int level);
    void addEffectToAlienCandidates(int effectId, int level);
    // Sets (never clears) the flags when a unit of the army is an infantry or cavalry general.
    static void flagUnitSkills(const Army* army, bool& infantry, bool& cavalry);

    // --- Removing units (army_removal.cpp) ------------------------------------------------

    // Disbands the army's selected units: the site on its cell (unless razed) takes them in and
    // sees them leave, then they are deleted. An army left empty leaves the game; otherwise its
    // remaining units close ranks, all selected. The number deleted (0 for null).
    static int deleteSelectedUnits(Army* army);
    // deleteSelectedUnits, for a transport first on the selected units of the army it carries;
    // a transport that leaves the game takes what it still carried with it. The selection is
    // cleared when the selected army is gone; the current player's fog of war is renewed.
    static void destroySelectedUnits(Army* army);
    // Asks the player whether to sacrifice the selected units for the mana their races are
    // worth; on yes the player gets the mana, the "sacrifice" ritual hook is posted and the
    // units are destroyed.
    static void sacrificeForMana(Army* army, Player* player);
    // No selected unit is a mercenary, the dark hero, undead or summoned (false for null).
    static bool selectedQualify(const Army* army);

    // --- Ownership, site, transport, path --------------------------------------------------

    // The army and every live unit belong to the player (its id; nothing for null).
    void setOwner(const Player* player);
    std::shared_ptr<TransportArmy> getTransport() const { return transport; }
    // The site registered in the army's cell, or null.
    StaticMapObj* getMapPosObject() const;
    // The site on the army's cell keeps this army as its own.
    bool isGarrisonHere() const;
    // --- Castle here ---
    // The castle covering the army's cell, or null.
    City* getCityHere() const;
    void clearPath() { path.clear(); }
    // The last point of the path; (0, 0) when there is none.
    zul::Point getPathEnd() const;

    std::int32_t kind = kOrdinary;
    std::array<std::int32_t, kMaxUnits> unitSlots;  // unit pool ids, -1 empty
    std::array<std::int32_t, kMaxUnits> selected;   // 1 selected
    std::int32_t food = 0;
    bool commandable = true;
    std::int32_t screenValue = 0;        // the play screen's; not saved
    std::int32_t savedScreenValue = -1;  // the play screen's; saved
    bool done = false;
    bool openMoveDialog = false;
    std::int32_t carrier = -1;  // army whose transport carries this one
    bool aboard = false;
    bool disembarking = false;
    std::shared_ptr<TransportArmy> transport;
    std::vector<zul::Point> path;  // planned path, first step first

    // The saved fields (army/army_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    // Slot of the unit among the live units, or -1.
    int positionOf(const Unit* unit) const;
};

// True when a unit of the list is of the race.
bool has_unit_of_race(const std::vector<Unit*>& units, int race);

// The army selected on the play screen (null for none) and the one remembered while another
// is selected for a while.
extern Army* selected_army;
extern Army* saved_selected_army;
// Both selections to null (when a game is prepared).
void reset_army_selection();
// Remembers the selected army and selects the army (null: clears the selection); pop selects
// the remembered army again (none remembered: clears the selection) and forgets it.
void push_army_selection(Army* army);
void pop_army_selection();

#endif
