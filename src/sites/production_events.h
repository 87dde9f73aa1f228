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

class BanditLair;
class BattleField;
class City;
class GraveYard;
class HalflingHome;
class MapObj;
class SeaPort;
class Site;

namespace qvx {
struct ArmyTemplate;
}

// count units of the type (none for a count below 1); the third form draws the count from
// minCount to maxCount.
class UnitTypeProduceEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    UnitTypeProduceEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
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
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    RebelsJoinEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    RebelsJoinEvent(int type, int count, Player* owner, const zul::Point& point);
    void doPostAction() override;
};

// A halfling merchant's food cart for the buyer's owner beside it: one slinger driving a new
// army of the food-cart kind with 120 food. The buyer pays the price (the unit itself is free).
class HalflingMerchantSellEvent : public UnitTypeProduceEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    HalflingMerchantSellEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    HalflingMerchantSellEvent(MapObj* buyer, int price);
    void doPostAction() override;

    std::int32_t price = 0;
};

// Up to three of a halfling home's people as slingers for the current player, who pays only
// their upkeep when good. They leave the home.
class HalflingJoinEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    HalflingJoinEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit HalflingJoinEvent(HalflingHome* home);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// Two house guards for the owner on the cells given.
class LiegemenSummonEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    LiegemenSummonEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    LiegemenSummonEvent(Player* owner, const std::vector<zul::Point>& cells);
};

// The dead of a battlefield or a graveyard raised for the current player, up to n of them: the
// heroes' bodies as ghosts first, then the warriors' as zombies. The raised are half spent and
// the bodies leave the site; a graveyard's raised lose a third of their race's least hit
// points, and a battlefield left without bodies is removed.
class RaiseZombyEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    RaiseZombyEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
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

// count slaves: of a settlement's people (one slave template of their race), or from a sea port
// (each of a race drawn from dwarves, men and orcs). A settlement's slaves leave its people, are
// fed from its store and may run away; a port's come with a day's food. Its creators run it at
// once and delete it, so the event does not end itself.
class RaiseSlavesEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    RaiseSlavesEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    RaiseSlavesEvent(int count, StaticMapObj* site);
    void doPostAction() override;
};

// A sea port's longship: one spearman crew in a new army on the water beside the port, made a
// longship. The ship's 200 gold is paid by the port; the crew comes with it, free.
class LongshipProduceEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    LongshipProduceEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit LongshipProduceEvent(SeaPort* port);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// count bandits into a bandit lair's army (no more than it has room for), each from a bandit
// template drawn at random with its own pieces of armour.
class BanditRaiseEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    BanditRaiseEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    BanditRaiseEvent(BanditLair* lair, int count);
    StaticMapObj* getSite() const override;
};

// The monsters of a ruin, by a random case (zombies, ghosts, trolls, spiderlings, a necromancer
// with his lich, or a pegasus near a men's castle), and the ruin's treasures by the case and
// the "Rewards" setting.
class SitePopulateEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    SitePopulateEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit SitePopulateEvent(Site* ruin);
    StaticMapObj* getSite() const override;
};

// The army of a scenario's army template: its units, free, with scenario ids counting on from
// the template's id, named, born at the template's home, in its task force; at the site at the
// template's position (into its army for an inner army) or on that cell.
class ArmyTemplateProduceEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    ArmyTemplateProduceEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit ArmyTemplateProduceEvent(const qvx::ArmyTemplate& armyTemplate);
    ArmyTemplateProduceEvent(const qvx::ArmyTemplate& armyTemplate, StaticMapObj* site);
    void doPostAction() override;

    // The template the event was made from (not saved; the event runs at once).
    const qvx::ArmyTemplate* armyTemplate = nullptr;

private:
    void addTemplateUnits();
};

// Makes the army of one army template at once (the scenario loader calls it for every template
// it read, in file order).
void produce_army_template(const qvx::ArmyTemplate& armyTemplate);

// The in-use castle whose centre lies nearest the ruin, at most 15 cells away (the first in
// the pool of equally near ones); null when there is none.
City* find_nearest_city(const Site& ruin);

#endif
