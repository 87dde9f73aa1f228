// The production events through which settlements and fortified sites raise units each turn: a
// castle's batches, war machines and garrison, the Dark Castle's guards, a village's militia,
// an orc hut's production, militia and wolf pack, a watch tower's garrison, a temple's guards
// and avenger, a portal's guards, and the guards of mines and mills. The sites post them in
// their owner's sites' step, so they run in the same new-turn pass (unit_produce_manager.h).
//
// Each event reads its site as its own kind (getSite answers only a site of that kind at the
// event's position), so an event that outlives its site never acts on a newcomer there.
//
// The garrison events (GarrisonFormEvent, MilitiaFormEvent, OrcMilitiaFormEvent and the
// temple's, portal's, mine's and mill's guards) join the army kept inside the site, which the
// player cannot command, and are done at once without a site. The Dark Castle's guards and a
// watch tower's garrison join the army standing at the site instead.
#ifndef QV_SITES_SETTLEMENT_EVENTS_H
#define QV_SITES_SETTLEMENT_EVENTS_H

#include <cstdint>

#include "sites/unit_produce_event.h"

class City;
class Hut;
class Mill;
class Mine;
class Portal;
class Temple;
class Tower;
class Village;

// A castle's batch: its production type with its equipment, price and upkeep, one of them a
// champion or a guard by the castle's chances. The units are fed from the castle's store,
// trained by the generals at its centre and may turn berserk with a training ground.
class CityProduceEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    CityProduceEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit CityProduceEvent(City* city);
    StaticMapObj* getSite() const override;
    void doPostAction() override;

protected:
    // The post action's touches without marking the event done.
    void finishUnits();
};

// One war machine of the castle's cart: a new army of the cart's kind.
class CityProduceMachineEvent : public CityProduceEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    CityProduceMachineEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    CityProduceMachineEvent(City* city, int cart);
    void doPostAction() override;

    std::int32_t machineKind = 0;
};

// The castle's garrison: house guards, or squires from a wealthy castle, up to one for every
// five inhabitants; the garrison's people leave the population and never eat.
class GarrisonFormEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    GarrisonFormEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit GarrisonFormEvent(City* city);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// A troll and three uruk pikemen, free, while no army stands at the Dark Castle.
class DarkCastleGuardsFormEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    DarkCastleGuardsFormEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit DarkCastleGuardsFormEvent(City* city);
    StaticMapObj* getSite() const override;
};

// A village's militia of peasants: a quarter of its people, from 16 people on.
class MilitiaFormEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    MilitiaFormEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit MilitiaFormEvent(Village* village);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// An orc hut's batch; some orcs come as pikemen. The people (and the riders' wolves) leave.
class HutProduceEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    HutProduceEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit HutProduceEvent(Hut* hut);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// An orc hut's militia of pikemen or archers, at most five at a time.
class OrcMilitiaFormEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    OrcMilitiaFormEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit OrcMilitiaFormEvent(Hut* hut);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// An orc hut's wolf pack: 14 to 16 wolves and their leader, all together in a new army.
class WolfpackCallEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    WolfpackCallEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit WolfpackCallEvent(Hut* hut);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// Up to two spearmen (bandits for the dark side, dwarven spearmen for dwarves) while fewer
// than ten units stand at the watch tower.
class TowerGarrisonEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    TowerGarrisonEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit TowerGarrisonEvent(Tower* tower);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// The house guards the temple's level wants, free.
class TempleGuardsEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    TempleGuardsEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit TempleGuardsEvent(Temple* temple);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// A knight errant who avenges a destroyed temple.
class TempleAvengerEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    TempleAvengerEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit TempleAvengerEvent(Temple* temple);
};

// One dark mage a run while the portal's guards are fewer than its level wants.
class PortalGuardsFormEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    PortalGuardsFormEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit PortalGuardsFormEvent(Portal* portal);
    StaticMapObj* getSite() const override;
};

// Bandit guards for a third of the mine's workforce, each from a bandit template drawn at
// random with its own pieces of armour, free.
class MineGuardsEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    MineGuardsEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit MineGuardsEvent(Mine* mine);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// Up to three peasants guarding the mill or the sea port, free.
class LocalGuardsEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    LocalGuardsEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit LocalGuardsEvent(StaticMapObj* site);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// How many times a castle's or hut's batch is made: 1, but in the site's first turns (turn
// count at most 1) the game-play setting "ArmyStrength" for a player's site and twice
// "NeutralsStrength" for the neutral player's.
int strength_multiplier(const StaticMapObj& site);

// Appends count records, each of a bandit template drawn at random among every template with
// the bandit builder bit, wearing a helmet, mail and boots each by a coin toss (this record
// only). Nothing when there is no such template.
void add_random_bandits(UnitProduceBaseEvent& event, int count);

#endif
