// The 34 object pools of a saved game, in the order the file holds them, for the code that
// walks them all (the saved game's reader and writer, its checks): X(class, log name).
#ifndef QV_WORLD_SAVED_POOLS_H
#define QV_WORLD_SAVED_POOLS_H

#include "abilities/spell_caster.h"
#include "army/army.h"
#include "army/unit.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/village.h"
#include "world/mount_relation.h"

// The pools of the units' parts and of the armies and units.
#define QV_SAVED_UNIT_POOLS(X)                       \
    X(qvx::SpellCaster, "SpellCaster::list")         \
    X(qvx::MountRelation, "MountRelation::list")     \
    X(Unit, "Unit::list")                            \
    X(Army, "Army::list")

// The 30 site pools.
#define QV_SAVED_SITE_POOLS(X)                       \
    X(Village, "Village::list")                      \
    X(City, "City::list")                            \
    X(Hut, "Hut::list")                              \
    X(Tower, "Tower::list")                          \
    X(Site, "Site::list")                            \
    X(Lair, "Lair::list")                            \
    X(Gnest, "Gnest::list")                          \
    X(Portal, "Portal::list")                        \
    X(Temple, "Temple::list")                        \
    X(MageTower, "MageTower::list")                  \
    X(Trap, "Trap::list")                            \
    X(GraveYard, "GraveYard::list")                  \
    X(Dump, "Dump::list")                            \
    X(BattleField, "BattleField::list")              \
    X(SpiderWeb, "SpiderWeb::list")                  \
    X(Ambush, "Ambush::list")                        \
    X(StoneHenge, "StoneHenge::list")                \
    X(Abatis, "Abatis::list")                        \
    X(Mine, "Mine::list")                            \
    X(Mill, "Mill::list")                            \
    X(Hideout, "Hideout::list")                      \
    X(HalflingHome, "HalflingHome::list")            \
    X(MilitaryCamp, "MilitaryCamp::list")            \
    X(Plant, "Plant::list")                          \
    X(BanditLair, "BanditLair::list")                \
    X(Stables, "Stables::list")                      \
    X(TrainingGround, "TrainingGround::list")        \
    X(Bridge, "Bridge::list")                        \
    X(DwarvenMortar, "DwarvenMortar::list")          \
    X(SeaPort, "SeaPort::list")

#define QV_SAVED_POOLS(X) QV_SAVED_UNIT_POOLS(X) QV_SAVED_SITE_POOLS(X)

#endif
