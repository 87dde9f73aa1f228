// The saved fields of the sites and of the production events (see world/save_archive.h).
//
// Every site writes its StaticMapObj part first. A kind writes its own fields after it, in
// their saved order; the kinds' issues add the fields they bring at their places (a castle's
// taxes after its race, its production choice after its food, ...).
#ifndef QV_SITES_SITE_ARCHIVE_H
#define QV_SITES_SITE_ARCHIVE_H

#include <cstdint>

#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/pooled_site.h"
#include "sites/static_map_obj.h"
#include "sites/unit_produce.h"
#include "sites/village.h"
#include "world/save_archive.h"
#include "world/world_archive.h"

template <class Archive>
void StaticMapObj::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<MapObj>(*this);
    ar & armyId;
    ar & noDeployOnSite;
    ar & productionEnabled;
    ar & useTerrainMoveCost;
    ar & state;
    ar & hitPoints;
    ar & canBeRazed;
    ar & kindValue;
    ar & capturable;
    ar & coversArmies;
    ar & turnCount;
    ar & discoverable;
    ar & discoveredBy;
    ar & guarded;
    ar & needsProtection;
    ar & changedThisTurn;
    ar & name;
    ar & perTurnsSequences;
    ar & byChanceSequences;
}

template <class T, int Code>
template <class Archive>
void PooledSite<T, Code>::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
}

// The castle: level, wealth, population, race, its villages, food, then its buildings
// (stables, sea port, training ground, Stonehenge).
template <class Archive>
void City::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & level;
    ar & wealth;
    ar & population;
    ar & race;
    ar & villageIds;
    ar & food;
    ar & stablesId;
    ar & seaPortId;
    ar & trainingGroundId;
    ar & stoneHengeId;
}

// population, income, the castle, evacuated population, food, evacuated income.
template <class Archive>
void Village::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & population;
    ar & wealth;
    ar & cityId;
    ar & evacuated;
    ar & food;
    ar & storedWealth;
}

// kind, population, wolves, food, production phase.
template <class Archive>
void Hut::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & kind;
    ar & population;
    ar & wolves;
    ar & food;
    ar & productionMode;
}

template <class Archive>
void BattleField::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & warriors;
    ar & heroes;
}

// The cell's road code before the abatis was built.
template <class Archive>
void Abatis::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & roadCode;
}

// horses, the castle the stables belong to.
template <class Archive>
void Stables::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & horses;
    ar & cityId;
}

// kind, portions.
template <class Archive>
void Plant::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & kind;
    ar & portions;
}

// Of the zul::Event base only the state.
template <class Archive>
void UnitProduceBaseEvent::serialize(Archive& ar, const unsigned int /*version*/) {
    std::int32_t state = getState();
    ar & state;
    if constexpr (Archive::is_loading::value)
        setState(state);
}

#endif
