// A cast that its spell accepted: queued in the spell force until it acts. When it runs it
// performs the spell's effect (doActionImpl, one subclass per spell, spells.h) and, on
// success, charges its caster, records the cast, draws the cast animation on the map and
// counts the cast as a good or evil deed of the caster's owner; a failed effect is reported.
// Either way the event is then done and leaves the queue.
//
// Pools reuse a freed slot at once, so the event notes its caster (its unit and its
// generation) when it is made and acts only while that caster is still in use by that unit;
// otherwise it fails without effect and without charge.
#ifndef QV_ABILITIES_SPELL_EVENT_H
#define QV_ABILITIES_SPELL_EVENT_H

#include <cstdint>
#include <string>

#include "zul/event.h"
#include "zul/point.h"

class Army;
class Player;
class Unit;

namespace qvx {

class Spell;
class SpellCaster;

// How an event takes its target.
struct Interactive {
    int waitsForClick = 0;  // 1: waits for a click on a map cell, which becomes the target
    int targetKind = 0;     // 0 none, 1 a map cell, 2 a unit of the casting army
};

class GlobalSpellEvent : public zul::Event {
public:
    // The source is the selected army's cell (the casting army), or, without a selected army,
    // the cell of the casting unit's army.
    GlobalSpellEvent(const Spell* spell, int state, int casterIndex);
    ~GlobalSpellEvent() override;

    // "GlobalSpellEvent( " + the spell's display name + " )".
    std::string getName() const override;
    // The effect, then the charge, record, sprite and deed on success, or "Failed to cast
    // <name>!"; the event is done afterwards.
    void doAction() override;
    virtual bool doActionImpl() = 0;
    // One animation by the school (heal or dark wind) at the source cell.
    virtual void createSprite();
    // A deed of 2 for the caster's owner: good for white magic, evil for dark magic.
    virtual void registerDeed();
    virtual Interactive getInteractive() const { return Interactive(); }

    // The caster while it is still the one that cast (in use by the same unit), else null.
    SpellCaster* getCaster() const;
    // The unit owning the caster while the caster is valid, else null.
    Unit* getCasterUnit() const;
    // The casting unit's owner; null without one.
    Player* getCasterOwner() const;
    // The army the effect works with: the selected army, else the casting unit's army.
    Army* getCastingArmy() const;
    // The target lies within the spell's range of the source (rim included); shows the user
    // message 19 when it does, 18 when it does not.
    bool isTargetInRange() const;

    const Spell* spell;
    zul::Point source;
    zul::Point target{-1, -1};
    int casterIndex;
    bool succeeded = false;
    int casterUnitId = -1;  // the caster's unit when the event was made
    std::uint32_t casterGeneration = 0;

    // Ids of spell events, shared by all of them, counted for the run.
    static std::uint32_t idCounter;

protected:
    // The cast animation at a cell: a grid of columns x rows frames, played once.
    static void postSprite(const char* file, const zul::Point& grid, const zul::Point& cell);
};

// What a spell's cast asks of the caster of a pool index: the unit owning it, and the army the
// cast comes from (the selected army, else the unit's army); null when there is none.
Unit* spell_caster_unit(int casterIndex);
Army* spell_casting_army(int casterIndex);

// The drain of a casting unit: move points and energy of M are required (energy not for a
// tireless unit), else the user message 21 is shown and false returned.
bool caster_has_moves_and_energy(const Unit& unit, int amount);
// Takes amount move points and energy, each not below 0.
void drain_caster(Unit& unit, int amount);

}  // namespace qvx

#endif
