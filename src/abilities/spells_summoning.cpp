// Summoning: "Summon Blood Demon", "Summon Spider Queen" and "Summon Lich" prepare a unit
// production event when cast and fire it when their event acts; "Summon Crows" takes over the
// crow armies around the casting army.
#include "abilities/spells.h"

#include "abilities/spell_caster.h"
#include "app/common/services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "sites/city.h"
#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"

namespace qvx {

namespace {

// kShelobType serves both as the type counted for the one-at-a-time check and as the type
// produced. kCrowType is the type sought in nearby armies. kLichType is the type produced by
// Summon Lich.
constexpr int kShelobType = 43;
constexpr int kCrowType = 66;
constexpr int kLichType = 72;

// The event of a creature summons when its production can be paid now; else the user
// message 14 and null.
GlobalSpellEvent* summon_event(const Spell* spell, int casterIndex,
                               std::shared_ptr<UnitProduceBaseEvent> production) {
    if (!production->isProducible()) {
        display().showUserMessage(eMsg_NotEnoughMana);
        return nullptr;
    }
    return new SummonCreatureSpellEvent(spell, zul::Event::eRunning, casterIndex,
                                        std::move(production));
}

}  // namespace

// The production is shared with the caller and kept until the event acts; nothing is produced at
// construction.
SummonCreatureSpellEvent::SummonCreatureSpellEvent(const Spell* spell_, int state, int casterIndex_,
                                                   std::shared_ptr<UnitProduceBaseEvent> production_)
    : GlobalSpellEvent(spell_, state, casterIndex_), production(std::move(production_)) {}

SummonCreatureSpellEvent::~SummonCreatureSpellEvent() = default;

// The summoned come half spent: half of their move points and energy are gone.
bool SummonCreatureSpellEvent::doActionImpl() {
    // Payment is checked again at action time, because it was checked at cast and resources may
    // have changed since. A null or unpayable production fails without producing anything.
    if (production == nullptr || !production->isProducible())
        return false;
    production->execute(true);
    std::vector<Unit*> produced;
    // The units made by execute are collected so that only they are drained.
    production->getProducedUnits(produced);
    UnitDrain drain;
    drain.moveAmount = 50;
    drain.energyAmount = 50;
    // Only units still in use after production are drained.
    drain.kind = 1;
    for (Unit* unit : produced)
        if (unit->isInUse())
            drain.apply(*unit);
    return true;
}

spells::SummonBloodDemonSpell::SummonBloodDemonSpell()
    : Spell("Summon Blood Demon", 10, 5, 0, 0, 1, 1, 1, eDarkMagic) {}

GlobalSpellEvent* spells::SummonBloodDemonSpell::cast(int casterIndex) const {
    // Only a dark current player may summon the demon; others get null without a message.
    if (current_player == nullptr || !current_player->isDark())
        return nullptr;
    return summon_event(this, casterIndex, std::make_shared<BloodDemonSummonEvent>(current_player));
}

spells::SummonSpiderQueenSpell::SummonSpiderQueenSpell()
    : Spell("Summon Spider Queen", 10, 5, 0, 0, 1, 1, 1, eDarkMagic) {}

GlobalSpellEvent* spells::SummonSpiderQueenSpell::cast(int casterIndex) const {
    if (current_player == nullptr || !current_player->isDark())
        return nullptr;
    // The spider queen is produced at the capital, and only one may exist per player at a time.
    City* capital = current_player->getCapital();
    if (capital == nullptr)
        return nullptr;
    if (current_player->countUnitsOfType(kShelobType) > 0) {
        Msg::post("Shelob is already summoned");
        return nullptr;
    }
    return summon_event(this, casterIndex,
                        std::make_shared<UnitTypeProduceEvent>(kShelobType, 1, capital, move_walking, true));
}

spells::SummonLichSpell::SummonLichSpell()
    : Spell("Summon Lich", 20, 4, 0, 0, 1, 1, 4, eDarkMagic) {}

GlobalSpellEvent* spells::SummonLichSpell::cast(int casterIndex) const {
    const Army* army = spell_casting_army(casterIndex);
    if (army == nullptr)
        return nullptr;
    std::vector<zul::Point> cells;
    // When the casting army stands on a static object, the free cells come from around that
    // object; otherwise from around the army's own position.
    if (const StaticMapObj* site = army->getMapPosObject())
        get_free_cells_around_object(cells, site, move_walking, true);
    else
        get_free_cells_around(cells, army->getPosition(), move_walking, true);
    return summon_event(this, casterIndex,
                        std::make_shared<UnitTypeProduceEvent>(kLichType, 1, current_player, cells,
                                                               move_walking, true));
}

// ---- "Summon Crows" -------------------------------------------------------------------------

spells::SummonCrowsSpell::SummonCrowsSpell()
    : Spell("Summon Crows", 10, 2, 1, 0, 1, 1, 1, eDarkMagic) {}

GlobalSpellEvent* spells::SummonCrowsSpell::cast(int casterIndex) const {
    return new SummonCrowsSpellEvent(this, zul::Event::eRunning, casterIndex);
}

SummonCrowsSpellEvent::~SummonCrowsSpellEvent() = default;

bool SummonCrowsSpellEvent::doActionImpl() {
    // Every army in the area that has at least one crow unit passes wholly to the caster's owner,
    // non-crow units included, and so may the casting army itself.
    const Player* owner = getCasterOwner();
    AreaPositionIterator area(spell->area, source, false);
    for (zul::Point p = area.next(); p != invalid_pos; p = area.next()) {
        Army* army = Army::getItemAt(p);
        if (army == nullptr || !army->hasUnitOfType(kCrowType))
            continue;
        army->setOwner(owner);
        positions.push_back(p);
    }
    // The cast fails when no army was taken, judged by whether positions holds any entry.
    return !positions.empty();
}

// One dark-wind sprite is posted on each recorded position.
void SummonCrowsSpellEvent::createSprite() {
    for (const zul::Point& cell : positions)
        postSprite("assets/sprites/magic/dark_wind_magic.bmp", zul::Point(5, 5), cell);
}

}  // namespace qvx
