// The production events that bring single leaders and small bands into play: knights at a men's
// castle, mercenaries, heroes with their allies, a neutral castle's leader, a dwarven elder,
// the dark side's lord (the Grim Steward) and its blood demons, and a portal's Dark Knight with
// his resurrection. Most are offered through the hire-units dialog, which asks isProducible,
// shows the units and runs the event (execute, not forced) when the player accepts; the offer
// owns the event and destroys it afterwards, so their post actions need not end them.
#ifndef QV_SITES_LEADER_EVENTS_H
#define QV_SITES_LEADER_EVENTS_H

#include "sites/unit_produce_event.h"

class City;
class Portal;

// A knight with two house guards (knight true), or a knight errant; all together.
class KnightEmergeEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    KnightEmergeEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    KnightEmergeEvent(City* city, bool knight);
};

// Five or six mercenaries of the owner's race, all together, each from a mercenary template
// drawn at random with its own age, experience, kills, price and upkeep. Those who come are
// veterans of two battles without a homeland.
class MercinariesEmergeEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    MercinariesEmergeEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit MercinariesEmergeEvent(StaticMapObj* site);
    void doPostAction() override;
};

// A hero of the owner's race drawn at random, and allies units of one ally template of that
// race (the offer gives 0 or 1).
class HeroEmergeEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    HeroEmergeEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    HeroEmergeEvent(StaticMapObj* site, int allies);
};

// The hero event, free.
class FreeHeroEmergeEvent : public HeroEmergeEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    FreeHeroEmergeEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    FreeHeroEmergeEvent(StaticMapObj* site, int allies);
};

// A neutral castle's leader: the hero event of its owner (whose side has no hero templates:
// no hero) and, one time in five, a knight errant (men's castle) or a champion with an axe
// (dwarven castle) while none stands at the castle.
class NeutralLeaderEmergeEvent : public HeroEmergeEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    NeutralLeaderEmergeEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit NeutralLeaderEmergeEvent(City* city);
};

// A clan elder who takes a dwarven castle without an army as its own, free.
class DwarvenElderEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    DwarvenElderEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit DwarvenElderEvent(City* city);
    StaticMapObj* getSite() const override;
    void doPostAction() override;
};

// An event at the player's capital, which must be the dark side's; otherwise done at once.
class DarkCastleProduceBaseEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    DarkCastleProduceBaseEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit DarkCastleProduceBaseEvent(Player* player);
};

// The Grim Steward at the dark capital. Once he came, the game knows a Dark Lord is on the map
// (the "Dark_Lord" achievement); until then the event is not done.
class DarkLordEmergeEvent : public DarkCastleProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    DarkLordEmergeEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit DarkLordEmergeEvent(Player* player);
    void doPostAction() override;
};

// The Grim Steward again, for 500.
class DarkLordRessurectEvent : public DarkLordEmergeEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    DarkLordRessurectEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit DarkLordRessurectEvent(Player* player);
};

// One blood guard for the dark player, dearer with every one the player has: (count + 1) times
// the template's cost, upkeep a tenth of that.
class BloodDemonSummonEvent : public DarkCastleProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    BloodDemonSummonEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit BloodDemonSummonEvent(Player* player);
};

// The portal's Dark Knight, who becomes the portal's own (kept in the unit pool when he falls,
// so that the portal may resurrect him).
class DarkKnightEmergeEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    DarkKnightEmergeEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    explicit DarkKnightEmergeEvent(Portal* portal);
    StaticMapObj* getSite() const override;
    // Nothing without the portal: the event is done.
    void doAction() override;
    void doPostAction() override;
};

// The portal's fallen Dark Knight brought back after turns of the owner's new turns: revived
// whole and placed beside the portal.
class DarkKnightRessurectEvent : public UnitProduceBaseEvent {
public:
    // Loading a saved game makes the event so, then reads its fields (sites/site_archive.h).
    DarkKnightRessurectEvent() = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    DarkKnightRessurectEvent(Portal* portal, int turns);
    StaticMapObj* getSite() const override;
    void doAction() override;
};

#endif
