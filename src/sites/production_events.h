// Production events of abilities and spells: n units of one type, the dark side's blood demon,
// and the dead raised from a battlefield or a graveyard. Each is a UnitProduceBaseEvent with
// its own records and post action.
#ifndef QV_SITES_PRODUCTION_EVENTS_H
#define QV_SITES_PRODUCTION_EVENTS_H

#include <vector>

#include "sites/unit_produce_event.h"

class BattleField;
class GraveYard;

// Unit types the events make.
enum ProducedUnitType : int {
    kBloodGuardType = 14,
    kZombyType = 22,
    kGhostType = 24,
};

// count units of the type (none for count below 1).
class UnitTypeProduceEvent : public UnitProduceBaseEvent {
public:
    UnitTypeProduceEvent(int type, int count, Player* owner, const std::vector<zul::Point>& cells,
                         int moveKind, bool avoidDanger);
    UnitTypeProduceEvent(int type, int count, StaticMapObj* site, int moveKind, bool avoidDanger);
};

// An event at the player's capital, which must be the dark side's; otherwise done at once.
class DarkCastleProduceBaseEvent : public UnitProduceBaseEvent {
public:
    explicit DarkCastleProduceBaseEvent(Player* player);
};

// One BLOODGUARD for the dark player, dearer with every one the player has: (count + 1) times
// the template's cost, upkeep a tenth of that.
class BloodDemonSummonEvent : public DarkCastleProduceBaseEvent {
public:
    explicit BloodDemonSummonEvent(Player* player);
};

// The dead of a battlefield or a graveyard raised for the current player, up to n of them:
// the heroes' bodies as GHOST first, then the warriors' as ZOMBY. The raised are half spent;
// the bodies leave the site, a graveyard's raised lose a third of their race's least hit
// points, and an emptied battlefield is removed.
class RaiseZombyEvent : public UnitProduceBaseEvent {
public:
    enum CorpseSiteKind : int { kGraveYard = 0, kBattleField = 1 };

    RaiseZombyEvent(BattleField* battleField, int n);
    RaiseZombyEvent(GraveYard* graveYard, int n);

    // The graveyard or battlefield at the site position (by kind), or null.
    StaticMapObj* getSite() const override;
    void doPostAction() override;

    std::int32_t corpseSiteKind = kGraveYard;

private:
    void addCorpses(int heroes, int warriors, int n);
};

#endif
