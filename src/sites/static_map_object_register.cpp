#include "sites/static_map_object_register.h"

#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_obj.h"
#include "sites/village.h"
#include "zul/log.h"

StaticMapObjectRegister& StaticMapObjectRegister::instance() {
    static StaticMapObjectRegister the_register;
    return the_register;
}

StaticMapObjectRegister::StaticMapObjectRegister() {
    ZUL_LOG_INFO("StaticMapObjectRegister::StaticMapObjectRegister") << "StaticMapObjectRegister";
    // The table's order is fixed: walks over the kinds (emptying the pools) follow it.
    add<Tower>();
    add<Gnest>();
    add<Portal>();
    add<Temple>();
    add<Village>();
    add<City>();
    add<Site>();
    add<Lair>();
    add<Hut>();
    add<MageTower>();
    add<Trap>();
    add<GraveYard>();
    add<Dump>();
    add<BattleField>();
    add<SpiderWeb>();
    add<Ambush>();
    add<StoneHenge>();
    add<Abatis>();
    add<Mine>();
    add<Mill>();
    add<Hideout>();
    add<HalflingHome>();
    add<MilitaryCamp>();
    add<Plant>();
    add<BanditLair>();
    add<Stables>();
    add<TrainingGround>();
    add<Bridge>();
    add<DwarvenMortar>();
    add<SeaPort>();
}

StaticMapObjectRegister::~StaticMapObjectRegister() {
    ZUL_LOG_INFO("StaticMapObjectRegister::~StaticMapObjectRegister") << "~StaticMapObjectRegister()";
}

void StaticMapObjectRegister::initAllObjects() {
    ZUL_LOG_INFO("StaticMapObjectRegister::initAllObjects") << "StaticMapObjectRegister::initAllObjects()";
    clearVisualEvents();
    for (const TypeEntry& entry : entries_)
        entry.allocate(0);
}

void StaticMapObjectRegister::deinitAllObjects() {
    ZUL_LOG_INFO("StaticMapObjectRegister::deinitAllObjects") << "StaticMapObjectRegister::deinitAllObjects()";
    for (const TypeEntry& entry : entries_)
        entry.clear();
}

void StaticMapObjectRegister::clearVisualEvents() {
    ZUL_LOG_INFO("StaticMapObjectRegister::clearVisualEvents") << "StaticMapObjectRegister::clearVisualEvents()";
    for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse())
            site->clearVisualEvents();
}

void StaticMapObjectRegister::recreateVisualEvents() {
    ZUL_LOG_INFO("StaticMapObjectRegister::recreateVisualEvents")
        << "StaticMapObjectRegister::recreateVisualEvents()";
    for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse())
            site->recreateVisualEvents();
}
