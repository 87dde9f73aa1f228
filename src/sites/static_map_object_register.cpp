#include "sites/static_map_object_register.h"

#include "sites/static_map_obj.h"
#include "zul/log.h"

StaticMapObjectRegister& StaticMapObjectRegister::instance() {
    static StaticMapObjectRegister the_register;
    return the_register;
}

StaticMapObjectRegister::StaticMapObjectRegister() {
    ZUL_LOG_INFO("StaticMapObjectRegister::StaticMapObjectRegister") << "StaticMapObjectRegister";
    // The site kinds join here, in this order: Tower, Gnest, Portal, Temple, Village, City,
    // Site, Lair, Hut, MageTower, Trap, GraveYard, Dump, BattleField, SpiderWeb, Ambush,
    // StoneHenge, Abatis, Mine, Mill, Hideout, HalflingHome, MilitaryCamp, Plant, BanditLair,
    // Stables, TrainingGround, Bridge, DwarvenMortar, SeaPort (add<Tower>() ...).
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
