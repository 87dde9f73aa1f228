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

#define QV_SAVED_EVENT_CLASSES(X)                                                               \
    X(UnitTypeProduceEvent) X(RebelsJoinEvent) X(LiegemenSummonEvent) X(RaiseZombyEvent)         \
    X(CityProduceEvent) X(CityProduceMachineEvent) X(GarrisonFormEvent)                         \
    X(DarkCastleGuardsFormEvent) X(MilitiaFormEvent) X(HutProduceEvent) X(OrcMilitiaFormEvent)  \
    X(WolfpackCallEvent) X(TowerGarrisonEvent) X(TempleGuardsEvent) X(TempleAvengerEvent)       \
    X(PortalGuardsFormEvent) X(MineGuardsEvent) X(LocalGuardsEvent) X(DarkCastleProduceBaseEvent) \
    X(BloodDemonSummonEvent)

#endif
