// The 21 map spells and their events. Each spell's `cast` checks the spell's own conditions and
// makes its event; each event's `doActionImpl` performs the effect and answers success.
//
// - On a unit of the casting army (spells_unit.cpp): "Heal" and "Bless" on a unit the player
//   picks, "Haste" and "Dark Haste" on the casting unit, "Restore Magic Armor" on its armour.
// - The dead (spells_necromancy.cpp): "Raise Dead", "Lesser Raise Dead", "Banish Undead",
//   "Defile Ritual", "Purify", and "Plague" on a clicked hostile army.
// - Summoning (spells_summoning.cpp): "Summon Blood Demon", "Summon Spider Queen", "Summon
//   Lich" (a production event fired when the spell acts) and "Summon Crows".
// - Aimed at a clicked cell (spells_cell.cpp): "Magic Vision", "Grow Mountain", "Fire Ball".
// - Ways (spells_portal.cpp): "Teleport to Dark Castle" and the two "Dark Portal" spells.
#ifndef QV_ABILITIES_SPELLS_H
#define QV_ABILITIES_SPELLS_H

#include <memory>
#include <vector>

#include "abilities/spell.h"
#include "abilities/spell_event.h"
#include "zul/point.h"

class City;
class UnitProduceBaseEvent;

namespace qvx {

// ---- Events ---------------------------------------------------------------------------------

class HealSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    Interactive getInteractive() const override { return {0, 2}; }
};

class BlessSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    Interactive getInteractive() const override { return {0, 2}; }
};

class HasteSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    void createSprite() override;
};

class GrimStewardsHasteSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    void createSprite() override;
};

class RestoreMagicArmorSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
};

class RaiseDeadSpellEvent : public GlobalSpellEvent {
public:
    RaiseDeadSpellEvent(const Spell* spell, int state, int casterIndex, int corpseBudget);
    bool doActionImpl() override;

    int corpseBudget;
};

class BanishUndeadSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    ~BanishUndeadSpellEvent() override;
    bool doActionImpl() override;
    void createSprite() override;

    std::vector<zul::Point> positions;  // the cells of the armies struck
};

class DefileSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
};

class PurifySpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
};

class PlagueSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    Interactive getInteractive() const override { return {1, 1}; }
};

class SummonCreatureSpellEvent : public GlobalSpellEvent {
public:
    SummonCreatureSpellEvent(const Spell* spell, int state, int casterIndex,
                             std::shared_ptr<UnitProduceBaseEvent> production);
    ~SummonCreatureSpellEvent() override;
    bool doActionImpl() override;

    std::shared_ptr<UnitProduceBaseEvent> production;
};

class SummonCrowsSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    ~SummonCrowsSpellEvent() override;
    bool doActionImpl() override;
    void createSprite() override;

    std::vector<zul::Point> positions;  // the cells of the armies taken over
};

class VisionSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    void createSprite() override;
    Interactive getInteractive() const override { return {1, 1}; }
};

class GrowMountainSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    Interactive getInteractive() const override { return {1, 1}; }
};

class FireBallSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    Interactive getInteractive() const override { return {1, 1}; }
};

class TeleportToDarkCastleSpellEvent : public GlobalSpellEvent {
public:
    TeleportToDarkCastleSpellEvent(const Spell* spell, int state, int casterIndex, City* castle);
    bool doActionImpl() override;

    City* castle;  // not owned
};

class DarkPortalSpellEvent : public GlobalSpellEvent {
public:
    using GlobalSpellEvent::GlobalSpellEvent;
    bool doActionImpl() override;
    // The casting unit is left without move points.
    virtual bool drainsCaster() const { return true; }
};

class AdvancedDarkPortalSpellEvent : public DarkPortalSpellEvent {
public:
    using DarkPortalSpellEvent::DarkPortalSpellEvent;
    bool drainsCaster() const override { return false; }
};

// ---- Spells ---------------------------------------------------------------------------------

namespace spells {

class BanishUndeadSpell : public Spell {
public:
    BanishUndeadSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class VisionSpell : public Spell {
public:
    VisionSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class RaiseDeadSpell : public Spell {
public:
    RaiseDeadSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
    // The corpses one cast may raise: 40.
    virtual int getCorpseBudget() const { return 40; }
};

class RaiseDeadLesserSpell : public RaiseDeadSpell {
public:
    RaiseDeadLesserSpell();
    int getCorpseBudget() const override { return 10; }
};

class HealSpell : public Spell {
public:
    HealSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class FireBallSpell : public Spell {
public:
    FireBallSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class HasteSpell : public Spell {
public:
    HasteSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class DefileSpell : public Spell {
public:
    DefileSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class PurifySpell : public Spell {
public:
    PurifySpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class PlagueSpell : public Spell {
public:
    PlagueSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class SummonBloodDemonSpell : public Spell {
public:
    SummonBloodDemonSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class SummonSpiderQueenSpell : public Spell {
public:
    SummonSpiderQueenSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class GrimStewardsHasteSpell : public Spell {
public:
    GrimStewardsHasteSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class TeleportToDarkCastleSpell : public Spell {
public:
    TeleportToDarkCastleSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class DarkPortalSpell : public Spell {
public:
    DarkPortalSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;

protected:
    // The place of evil force under the casting army, then the spell's own test.
    bool mayBuildPortal(int casterIndex, bool needsFullMoves) const;
};

class AdvancedDarkPortalSpell : public DarkPortalSpell {
public:
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class SummonCrowsSpell : public Spell {
public:
    SummonCrowsSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class RestoreMagicArmorSpell : public Spell {
public:
    RestoreMagicArmorSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class BlessSpell : public Spell {
public:
    BlessSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class SummonLichSpell : public Spell {
public:
    SummonLichSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

class GrowMountainSpell : public Spell {
public:
    GrowMountainSpell();
    GlobalSpellEvent* cast(int casterIndex) const override;
};

}  // namespace spells

// The one prototype of each spell, built at start-up in this order.
struct SpellPrototypes {
    spells::BanishUndeadSpell banishUndead;
    spells::VisionSpell vision;
    spells::RaiseDeadSpell raiseDead;
    spells::RaiseDeadLesserSpell raiseDeadLesser;
    spells::HealSpell heal;
    spells::FireBallSpell fireBall;
    spells::HasteSpell haste;
    spells::DefileSpell defile;
    spells::PurifySpell purify;
    spells::PlagueSpell plague;
    spells::SummonBloodDemonSpell summonBloodDemon;
    spells::SummonSpiderQueenSpell summonSpiderQueen;
    spells::GrimStewardsHasteSpell darkHaste;
    spells::TeleportToDarkCastleSpell teleport;
    spells::DarkPortalSpell darkPortal;
    spells::AdvancedDarkPortalSpell advancedDarkPortal;
    spells::SummonCrowsSpell summonCrows;
    spells::RestoreMagicArmorSpell restoreMagicArmor;
    spells::BlessSpell bless;
    spells::SummonLichSpell summonLich;
    spells::GrowMountainSpell growMountain;
};

// The prototypes of the run.
SpellPrototypes& spell_prototypes();

}  // namespace qvx

#endif
