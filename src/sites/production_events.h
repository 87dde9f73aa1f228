// The production events of abilities, spells, wild places and scenarios: n units of one type,
// rebels, summoned liegemen, the dead raised from a battlefield or a graveyard, a halfling home's
// slingers and food cart, slaves, a sea port's longship, a bandit lair's bandits, a ruin's
// monsters and the armies of a scenario's army templates. Each is a UnitProduceBaseEvent with
// its own records and post action (unit_produce_event.h).
#ifndef QV_SITES_PRODUCTION_EVENTS_H
#define QV_SITES_PRODUCTION_EVENTS_H

#include <cstdint>
#include <vector>

#include "sites/unit_produce_event.h"

class BattleField;
class GraveYard;
class MapObj;

// count units of the type (none for a count below 1); the third form draws the count from
// minCount to maxCount.
class UnitTypeProduceEvent : public UnitProduceBaseEvent {
public:
    UnitTypeProduceEvent(int type, int count, Player* owner, const std::vector<zul::Point>& cells,
                         int moveKind, bool avoidDanger);
    UnitTypeProduceEvent(int type, int count, StaticMapObj* site, int moveKind, bool avoidDanger);
    UnitTypeProduceEvent(int type, int minCount, int maxCount, StaticMapObj* site, int moveKind,
                         bool avoidDanger);
};

// Rebels rallying to a leader: count units of the type for the owner on the free cells around
// the point, free and without armour; each becomes an ultra patriot.
class RebelsJoinEvent : public UnitTypeProduceEvent {
public:
    RebelsJoinEvent(int type, int count, Player* owner, const zul::Point& point);
    void doPostAction() override;
};

// Two house guards for the owner on the cells given.
class LiegemenSummonEvent : public UnitProduceBaseEvent {
public:
    LiegemenSummonEvent(Player* owner, const std::vector<zul::Point>& cells);
};

// The dead of a battlefield or a graveyard raised for the current player, up to n of them: the
// heroes' bodies as ghosts first, then the warriors' as zombies. The raised are half spent and
// the bodies leave the site; a graveyard's raised lose a third of their race's least hit
// points, and a battlefield left without bodies is removed.
class RaiseZombyEvent : public UnitProduceBaseEvent {
public:
    enum CorpseSiteKind : std::int32_t { kGraveYard = 0, kBattleField = 1 };

    RaiseZombyEvent(BattleField* battleField, int n);
    RaiseZombyEvent(GraveYard* graveYard, int n);

    // The graveyard (kind 0) or battlefield (kind 1) at the site position, else null.
    StaticMapObj* getSite() const override;
    void doPostAction() override;

    std::int32_t corpseSiteKind = kGraveYard;

private:
    void addCorpses(int heroes, int warriors, int n);
};

#endif
