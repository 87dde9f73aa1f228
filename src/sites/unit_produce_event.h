// A unit production event: the one way in which new units come into the world from a site, an
// ability, a spell, a scenario's army template or an in-game offer. The event carries one
// record per unit to make, an owner, the position of the site it belongs to and its deployment
// settings. A run chooses the records the owner can have now (room, gold or mana), makes those
// units, places them beside or inside the site through the unit deployer, charges the owner
// for each unit actually placed, and ends with a post action, which usually marks it done.
//
// Events reach a run three ways: posted to the production manager (unit_produce_manager.h),
// which counts them down and runs them on their owner's new turns; offered, run by a dialog
// when the player accepts (execute(false)); or built and run at once by their creator:
//
//     UnitTypeProduceEvent event(kGhost, 1, owner, cells, 0, true);
//     event.forceExecute();                 // made and placed now, whoever's turn it is
//
// No event keeps a pointer to its site: the site is looked up at sitePosition whenever it is
// needed (getSite), so a site razed or replaced meanwhile is simply not found. Events that read
// their site as one kind (a castle, a hut ...) override getSite to answer only that kind.
#ifndef QV_SITES_UNIT_PRODUCE_EVENT_H
#define QV_SITES_UNIT_PRODUCE_EVENT_H

#include <cstdint>
#include <string>
#include <vector>

#include "rules/unit_template.h"
#include "zul/event.h"
#include "zul/point.h"

class Army;
class Player;
class StaticMapObj;
class Unit;

// One record of an event: a full copy of the unit's template (which the event may change for
// this unit alone), whether its unit has been made, placed and paid for (a placed record is
// never made again), and the unit made from it in the latest run (not saved).
struct UnitFactoryTemplateData : public UnitTemplate {
    UnitFactoryTemplateData() = default;
    explicit UnitFactoryTemplateData(const UnitTemplate& unitTemplate) : UnitTemplate(unitTemplate) {}

    bool placed = false;
    Unit* unit = nullptr;

    // The saved fields: the template's numbers, then placed (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class UnitProduceBaseEvent : public zul::Event {
public:
    using Records = std::vector<UnitFactoryTemplateData*>;

    // Defaults only, running (a loaded event reads its fields over these).
    UnitProduceBaseEvent();
    // For the owner on the cells given (the event has no site).
    UnitProduceBaseEvent(Player* owner, const std::vector<zul::Point>& cells, int moveKind,
                         bool avoidDanger);
    // For the site's owner at the site's position, on the site's deployment cells that the
    // movement kind and avoidDanger allow. A null site gives the defaults.
    UnitProduceBaseEvent(StaticMapObj* site, int moveKind, bool avoidDanger);
    ~UnitProduceBaseEvent() override;

    // The run proper: choose, make, number, deploy, pay (the base run; three classes replace it).
    void doAction() override;
    // The frame of a run: nothing for another player than the current one unless forced; the
    // run while running, the post action while still running; the run's units and army are
    // forgotten afterwards.
    virtual void execute(bool force);
    virtual void forceExecute() { execute(true); }
    // One of the owner's new turns of waiting: nothing at a countdown below 1; otherwise one
    // less, and running once it reaches 0.
    virtual void countDown();
    // False for an empty choice; with allTogether true only when every record was chosen.
    virtual bool hasEnoughUnits(const Records& chosen) const;
    // The site standing at sitePosition; null without a position or a site there.
    virtual StaticMapObj* getSite() const;
    // The records to make now, in order: unplaced ones that the owner's gold or mana pays
    // (every one for the neutral owner or a free event; an unaffordable one is skipped and
    // the walk goes on), and while joining the site's army only those with room in it.
    virtual void computeUnits(Records& chosen);
    // A unit of the owner for each chosen record, made from the record.
    virtual void produceUnits(const Records& chosen);
    // Places the units (beside the site, into its army, or on the stored cells); those that
    // no cell or army took are appended to leftover.
    virtual void deployUnits(const std::vector<Unit*>& produced, std::vector<Unit*>& leftover);
    // Logs and marks the event done.
    virtual void doPostAction();

    // Appends count records copied from the template (nothing for count below 1).
    void addUnits(const UnitTemplate& unitTemplate, int count);
    // The same with the rules' template of the unit type.
    void addUnitsOfType(int type, int count);
    // Appends the template part of every record (what the offer dialogs show).
    void copyTemplatesTo(std::vector<UnitTemplate>& out) const;
    // Whether a run now would make something (and, all together, everything); changes nothing.
    bool isProducible();
    // Whether the owner holds the whole price of the unplaced records, the gold ones in gold
    // and the mana ones in mana: the price an offer shows (true for a free event and for the
    // neutral owner). A run pays only for the records it can, so an offer asks this first.
    bool canPayInFull() const;
    // Appends the unit of every record made in the latest run, in record order.
    void getProducedUnits(std::vector<Unit*>& units) const;
    int getTemplateCount() const { return static_cast<int>(unitTemplates.size()); }
    int getTotalCost() const;
    int getTotalUpkeep() const;
    // Every record costs nothing and takes no upkeep.
    void makeFree();
    // No record wears a helmet, mail or boots.
    void removeArmour();
    // The units of the current run never eat (their ration becomes 0).
    void clearFoodConsumption();
    // Gives the run's army the kind; a food cart (1) or a siege engine (3) has its units at 12
    // move points and 12 energy. The army's picture follows.
    void setDeployedArmyKind(int kind);
    // A unit of the race is paid in mana (the race's mana-cost flag), else in gold.
    static bool paysInMana(int race);
    // The owner's gold or mana that pays a unit of the race (0 without an owner).
    float getPurse(int race) const;

    // The site of kind T in use at sitePosition, or null (see the header's comment). Read from
    // the cell's site link, which every site sets on construction, whatever its picture.
    template <class T>
    T* siteOfKind() const;

    std::int32_t ownerId = 0;
    std::vector<zul::Point> deployCells;
    std::vector<UnitFactoryTemplateData> unitTemplates;
    bool allTogether = false;
    bool joinSiteArmy = false;
    bool newArmy = false;
    bool ambush = false;
    std::int32_t moveKind = 0;  // 0 walking, 1 swimming, 2 flying
    bool avoidDanger = true;
    std::int32_t countdown = 0;
    zul::Point sitePosition{-1, -1};
    std::vector<Unit*> lastActionProducedUnitVec;
    Army* deployedArmy = nullptr;
    bool free = false;
    std::int32_t unitIdBase = -1;
    bool canCommand = true;

    // Ids of production events: one counter for the run, never saved.
    static std::uint32_t idCounter;

    // The saved fields (sites/site_archive.h): of the zul::Event base only the state, then
    // the owner, the cells, the records, the deployment switches, the countdown, the site's
    // position, the free flag, the command flag, the ambush, the movement kind and the
    // danger switch.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

protected:
    // The site constructor's set-up, for constructors that find their site first.
    void setUpFromSite(StaticMapObj* site, int moveKind, bool avoidDanger);
    // The owner's player, or null.
    Player* getOwner() const;
    // The owner is the neutral player (which pays nothing).
    bool ownerIsNeutral() const;
    // The site linked to the cell at sitePosition (any kind, in use or not), or null.
    StaticMapObj* linkedSite() const;
    // Logs "<name>()" at Info level: the constructor log of the event classes.
    static void logConstruction(const char* function, const char* name);
    // Takes the record's cost from the owner's purse.
    void charge(const UnitFactoryTemplateData& record);
};

// One of the templates drawn at random (equal chances); null for none.
const UnitTemplate* draw_unit_template(const std::vector<const UnitTemplate*>& templates);
// The live units of the army; 0 for none.
int live_unit_count(const Army* army);

template <class T>
T* UnitProduceBaseEvent::siteOfKind() const {
    T* site = dynamic_cast<T*>(linkedSite());
    return site != nullptr && site->isInUse() ? site : nullptr;
}

#endif
