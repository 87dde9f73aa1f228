// The saved fields of the sites and of the production events (see world/save_archive.h).
//
// Every site writes its StaticMapObj part first. A kind writes its own fields after it, in
// their saved order; the kinds' issues add the fields they bring at their places (a castle's
// taxes after its race, its turn sequences after its buildings, ...).
#ifndef QV_SITES_SITE_ARCHIVE_H
#define QV_SITES_SITE_ARCHIVE_H

#include <cstdint>
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/serialization/utility.hpp>

#include "rules/rule_tables.h"
#include "rules/rules_archive.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/leader_events.h"
#include "sites/pooled_site.h"
#include "sites/production_events.h"
#include "sites/saved_event_classes.h"
#include "sites/settlement_events.h"
#include "sites/static_map_obj.h"
#include "sites/unit_produce_event.h"
#include "sites/unit_produce_manager.h"
#include "sites/village.h"
#include "world/save_archive.h"
#include "world/world_archive.h"
#include "zul/point_archive.h"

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

// A level of a kind with levels (HasLevels): refused as it is read when it names no row of the
// kind's table.
template <class Archive, class Trait, int Levels>
void serialize_level(Archive& ar, HasLevels<Trait, Levels>& site) {
    std::int32_t level = site.level;
    ar & level;
    if constexpr (Archive::is_loading::value) {
        if (level < 0 || level >= Levels)
            throw qvx::SaveFormatError("a site's level " + std::to_string(level) + " (0 to " +
                                       std::to_string(Levels - 1) + ")");
        site.level = level;
    }
}

// The castle: level, wealth, population, race, the two taxes, its villages, food, the
// production choice (weapon, shield, mount, helmet, mail, boots, the cart), its buildings
// (stables, sea port, training ground, Stonehenge), the paces of its batches, knights and
// elders, its record of each player's deeds, and three spare values. A level other than 1 and
// 2 is refused as it is read. A castle read listens to its records again (the listeners are
// not saved).
template <class Archive>
void City::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & level;
    if constexpr (Archive::is_loading::value) {
        if (level != 1 && level != 2)
            throw qvx::SaveFormatError("a castle's level " + std::to_string(level) + " (1 or 2)");
    }
    ar & wealth;
    ar & population;
    ar & race;
    ar & goldTax;
    ar & foodQuitRent;
    ar & villageIds;
    ar & food;
    ar & weaponId;
    ar & shieldId;
    ar & mounted;
    ar & helmetId;
    ar & mailId;
    ar & bootsId;
    ar & cart;
    ar & stablesId;
    ar & seaPortId;
    ar & trainingGroundId;
    ar & stoneHengeId;
    ar & productionSequence;
    ar & knightSequence;
    ar & elderSequence;
    ar & reputations;
    ar & spareFlag1;
    ar & spareFlag2;
    ar & spareValue;
    if constexpr (Archive::is_loading::value)
        registerReputationListeners();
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

// kind, population, wolves, food, production mode, the paces of its batches, trolls and
// commanders, the chance of its wolf packs.
template <class Archive>
void Hut::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & kind;
    ar & population;
    ar & wolves;
    ar & food;
    ar & productionMode;
    ar & productionSequence;
    ar & trollSequence;
    ar & commanderSequence;
    ar & wolfpackSequence;
}

// The ruin: the treasure gold, the mana reward, the gold for the killed creatures, the chance
// of its repopulation.
template <class Archive>
void Site::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & treasureGold;
    ar & energyMana;
    ar & rewardGold;
    ar & repopulation;
}

// level, the creatures it releases, its two chances, its Dark Knight, his resurrections,
// whether he may rise, its quest.
template <class Archive>
void Portal::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    serialize_level(ar, *this);
    ar & releaseMode;
    ar & gargoyleChance;
    ar & darkMageChance;
    ar & darkKnightId;
    ar & resurrections;
    ar & canResurrect;
    ar & questId;
}

// level, the slaves for sale, the extra stock; a stock out of its bounds is refused.
template <class Archive>
void SeaPort::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    serialize_level(ar, *this);
    ar & slavesForSale;
    ar & extraStock;
    if constexpr (Archive::is_loading::value) {
        if (slavesForSale < 0 || slavesForSale > kMaxSlavesForSale || extraStock < 0 || extraStock > kMaxExtraStock)
            throw qvx::SaveFormatError("a sea port's stock out of its bounds");
    }
}

// level, the healers' pace, the blessings left this turn, its quest.
template <class Archive>
void Temple::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    serialize_level(ar, *this);
    ar & healerSequence;
    ar & blessingsLeft;
    ar & questId;
}

// The guard and recruit modes (their icons are made again after a load).
template <class Archive>
void Tower::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & guardMode;
    ar & recruitMode;
}

// level (its two mages' paces are the site's turn sequences).
template <class Archive>
void MageTower::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    serialize_level(ar, *this);
}

// The griffons' pace.
template <class Archive>
void Gnest::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & griffonSequence;
}

// Its quest.
template <class Archive>
void StoneHenge::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & questId;
}

// level.
template <class Archive>
void DwarvenMortar::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    serialize_level(ar, *this);
}

// level, defiled, the defiler, the warriors' and the heroes' bodies.
template <class Archive>
void GraveYard::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    serialize_level(ar, *this);
    ar & defiled;
    ar & defilerId;
    ar & warriors;
    ar & heroes;
}

// The warriors' and the heroes' bodies, the parasite and the player who laid it, the id list.
template <class Archive>
void BattleField::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & warriors;
    ar & heroes;
    ar & parasited;
    ar & parasitePlayerId;
    ar & idList;
}

// The free workers, the slaves.
template <class Archive>
void Mine::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & workers;
    ar & slaves;
}

// The halflings, those hired this cycle, the merchants' food.
template <class Archive>
void HalflingHome::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & population;
    ar & hiredThisTurn;
    ar & foodStock;
}

// The cell's code before the abatis was built.
template <class Archive>
void Abatis::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & previousObjectCode;
}

template <class Archive>
void Mill::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & millValue;
}

// The whole bridge's code.
template <class Archive>
void Bridge::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & intactCode;
}

template <class Archive>
void Trap::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & trapValue;
    ar & trapState;
}

// The spare value, food, arrows.
template <class Archive>
void Dump::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & dumpValue;
    ar & food;
    ar & arrows;
}

// Set up, armed, the mode, the units' invisibility before it, then the cell's earlier code.
template <class Archive>
void Ambush::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & setUp;
    ar & armed;
    ar & mode;
    ar & invisibilityRecords;
    ar & previousObjectCode;
}

// The join and prisoner chances, the stash, the prisoner, the stash's limit, the treaty
// partner, whether the rumour was given.
template <class Archive>
void BanditLair::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & joinChance;
    ar & prisonerChance;
    ar & gold;
    ar & prisonerId;
    ar & goldLimit;
    ar & treatyPlayerId;
    ar & rumourShown;
}

// The turns it stood empty, the guard's orders.
template <class Archive>
void Lair::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<StaticMapObj>(*this);
    ar & emptyTurns;
    ar & orders;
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

// --- Production events -------------------------------------------------------------------------

// The template's numbers, then placed. A record read takes the parts of its template that are
// not saved (names, pictures, alignment, skills and effects) from the rules' template of its
// type, so that the units it makes after a load are those it would have made before.
template <class Archive>
void UnitFactoryTemplateData::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<UnitTemplate>(*this);
    ar & placed;
    if constexpr (Archive::is_loading::value) {
        if (const UnitTemplate* rules = unit_template_record(type)) {
            const UnitTemplate saved = *this;
            static_cast<UnitTemplate&>(*this) = *rules;
            for (std::int32_t UnitTemplate::*number : qvx::kSavedTemplateNumbers)
                this->*number = saved.*number;
        }
    }
}

// Of the zul::Event base only the state.
template <class Archive>
void UnitProduceBaseEvent::serialize(Archive& ar, const unsigned int /*version*/) {
    std::int32_t state = getState();
    ar & state;
    if constexpr (Archive::is_loading::value)
        setState(state);
    ar & ownerId;
    ar & deployCells;
    ar & unitTemplates;
    ar & allTogether;
    ar & joinSiteArmy;
    ar & newArmy;
    ar & countdown;
    ar & sitePosition;
    ar & free;
    ar & canCommand;
    ar & ambush;
    ar & moveKind;
    ar & avoidDanger;
}

// The event classes that add no saved field are saved as their base.
#define QV_EVENT_SAVED_AS(Event, Base)                                  \
    template <class Archive>                                            \
    void Event::serialize(Archive& ar, const unsigned int /*version*/) { \
        ar & boost::serialization::base_object<Base>(*this);            \
    }
QV_EVENT_SAVED_AS(UnitTypeProduceEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(RebelsJoinEvent, UnitTypeProduceEvent)
QV_EVENT_SAVED_AS(LiegemenSummonEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(CityProduceEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(GarrisonFormEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(DarkCastleGuardsFormEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(MilitiaFormEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(HutProduceEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(OrcMilitiaFormEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(WolfpackCallEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(TowerGarrisonEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(TempleGuardsEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(TempleAvengerEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(PortalGuardsFormEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(MineGuardsEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(LocalGuardsEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(DarkCastleProduceBaseEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(BloodDemonSummonEvent, DarkCastleProduceBaseEvent)
QV_EVENT_SAVED_AS(HalflingMerchantSellEvent, UnitTypeProduceEvent)  // the price is not saved
QV_EVENT_SAVED_AS(HalflingJoinEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(RaiseSlavesEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(LongshipProduceEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(BanditRaiseEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(SitePopulateEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(ArmyTemplateProduceEvent, UnitProduceBaseEvent)  // the template is not saved
QV_EVENT_SAVED_AS(KnightEmergeEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(MercinariesEmergeEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(HeroEmergeEvent, UnitProduceBaseEvent)
// A free hero's base part is written as the production event itself (one class level fewer
// than the neutral leader, whose base part is the hero's).
QV_EVENT_SAVED_AS(FreeHeroEmergeEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(NeutralLeaderEmergeEvent, HeroEmergeEvent)
QV_EVENT_SAVED_AS(DwarvenElderEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(DarkLordEmergeEvent, DarkCastleProduceBaseEvent)
QV_EVENT_SAVED_AS(DarkLordRessurectEvent, DarkLordEmergeEvent)
QV_EVENT_SAVED_AS(DarkKnightEmergeEvent, UnitProduceBaseEvent)
QV_EVENT_SAVED_AS(DarkKnightRessurectEvent, UnitProduceBaseEvent)
#undef QV_EVENT_SAVED_AS

// The machine's kind first, then the castle's batch.
template <class Archive>
void CityProduceMachineEvent::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & machineKind;
    ar & boost::serialization::base_object<CityProduceEvent>(*this);
}

// The base, then the kind of site whose bodies rise.
template <class Archive>
void RaiseZombyEvent::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<UnitProduceBaseEvent>(*this);
    ar & corpseSiteKind;
}

#define QV_EVENT_EXPORT_KEY(Event) BOOST_CLASS_EXPORT_KEY2(Event, #Event)
QV_SAVED_EVENT_CLASSES(QV_EVENT_EXPORT_KEY)
#undef QV_EVENT_EXPORT_KEY

#endif
