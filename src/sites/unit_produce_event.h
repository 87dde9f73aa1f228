// A unit production event: the one way in which new units come into the world from a site, an
// ability, a spell or an offer. The event carries unit template records, an owner, the
// position of its site and deployment settings. When it runs it chooses the records its owner
// can pay now (computeUnits), makes those units (produceUnits), places them beside or inside
// the site through the unit deployer (deployUnits), charges the owner for each unit actually
// placed, and runs its post action, after which it is done.
//
//     UnitTypeProduceEvent event(LICH, 1, owner, cells, move_walking, true);
//     if (event.isProducible()) event.execute(true);   // made and placed now
//
// Here are the event's records, its run and the frame of a run; the production manager that
// counts posted events down and runs them on their owner's new turns comes with the unit
// production.
#ifndef QV_SITES_UNIT_PRODUCE_EVENT_H
#define QV_SITES_UNIT_PRODUCE_EVENT_H

#include <cstdint>
#include <vector>

#include "rules/unit_template.h"
#include "zul/event.h"
#include "zul/point.h"

class Army;
class Player;
class StaticMapObj;
class Unit;

// One record of an event: a copy of the unit's template, whether its unit has been made,
// placed and paid for (it is never made again), and the unit made in the current run.
struct UnitFactoryTemplateData : public UnitTemplate {
    UnitFactoryTemplateData() = default;
    explicit UnitFactoryTemplateData(const UnitTemplate& unitTemplate) : UnitTemplate(unitTemplate) {}

    bool placed = false;
    Unit* unit = nullptr;
};

class UnitProduceBaseEvent : public zul::Event {
public:
    using Records = std::vector<UnitFactoryTemplateData*>;

    // Defaults only (running, no owner cells, no site).
    UnitProduceBaseEvent();
    // For the owner on the cells given.
    UnitProduceBaseEvent(Player* owner, const std::vector<zul::Point>& cells, int moveKind,
                         bool avoidDanger);
    // For the site's owner on the site's deployment cells.
    UnitProduceBaseEvent(StaticMapObj* site, int moveKind, bool avoidDanger);
    ~UnitProduceBaseEvent() override;

    // The run proper: choose, make, deploy, pay.
    void doAction() override;
    // The frame of a run: only for the current player unless forced; the post action when the
    // run left the event running; the run's records emptied after.
    virtual void execute(bool force);
    virtual void forceExecute() { execute(true); }
    // One of the owner's turns of waiting: at 0 the event becomes running.
    virtual void countDown();
    // False for no choice; with allTogether only a choice of every record.
    virtual bool hasEnoughUnits(const Records& chosen) const;
    // The site at sitePosition, or null.
    virtual StaticMapObj* getSite() const;
    // The records to make now: unplaced ones the owner's gold or mana pays (all for the
    // neutral owner or a free event), bounded by the room in the site's army when joining it.
    virtual void computeUnits(Records& chosen);
    virtual void produceUnits(const Records& chosen);
    // Places the units; those no cell took go to leftover.
    virtual void deployUnits(const std::vector<Unit*>& produced, std::vector<Unit*>& leftover);
    // Logs and marks the event done.
    virtual void doPostAction();

    // Appends count records of the template (none for count below 1).
    void addUnits(const UnitTemplate& unitTemplate, int count);
    void addUnitsOfType(int type, int count);
    // computeUnits and hasEnoughUnits on a scratch list; changes nothing.
    bool isProducible();
    // The units made in the current run, in record order.
    void getProducedUnits(std::vector<Unit*>& units) const;
    int getTemplateCount() const { return static_cast<int>(unitTemplates.size()); }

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

    // Ids of production events, counted for the run.
    static std::uint32_t idCounter;

protected:
    // The site constructor's set-up, for constructors that find their site first.
    void setUpFromSite(StaticMapObj* site, int moveKind, bool avoidDanger);
    // The owner's purse for the record: mana for a race that costs mana, else gold.
    bool paysInMana(const UnitTemplate& record) const;
};

#endif
