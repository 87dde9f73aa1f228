// The production event classes that a saved game's production queue may hold, each saved
// through UnitProduceBaseEvent pointers under its class name (the base itself without a key),
// for the code that walks them all (the export keys, the loader's checks): X(class). A new
// event class joins this list in the change that makes it, with its serialize in
// sites/site_archive.h.
#ifndef QV_SITES_SAVED_EVENT_CLASSES_H
#define QV_SITES_SAVED_EVENT_CLASSES_H

#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "sites/unit_produce_event.h"

#define QV_SAVED_EVENT_CLASSES(X)                                                                \
    X(HalflingJoinEvent) X(DarkCastleProduceBaseEvent) X(UnitTypeProduceEvent)                   \
    X(ArmyTemplateProduceEvent) X(CityProduceEvent) X(CityProduceMachineEvent) X(HutProduceEvent) \
    X(KnightEmergeEvent) X(MercinariesEmergeEvent) X(HeroEmergeEvent) X(FreeHeroEmergeEvent)      \
    X(BanditRaiseEvent) X(SitePopulateEvent) X(WolfpackCallEvent) X(BloodDemonSummonEvent)        \
    X(DarkLordEmergeEvent) X(DarkLordRessurectEvent) X(DarkKnightEmergeEvent)                    \
    X(DarkKnightRessurectEvent) X(GarrisonFormEvent) X(TowerGarrisonEvent) X(DwarvenElderEvent)   \
    X(MilitiaFormEvent) X(OrcMilitiaFormEvent) X(PortalGuardsFormEvent) X(TempleAvengerEvent)     \
    X(TempleGuardsEvent) X(NeutralLeaderEmergeEvent) X(LiegemenSummonEvent) X(RaiseZombyEvent)    \
    X(RaiseSlavesEvent) X(MineGuardsEvent) X(LocalGuardsEvent) X(LongshipProduceEvent)            \
    X(DarkCastleGuardsFormEvent) X(RebelsJoinEvent) X(HalflingMerchantSellEvent)

#endif
