// Dark ways: "Teleport to Dark Castle" carries the casting army to its player's capital;
// "Dark Portal" builds a portal on a place of evil force under the casting army (the Grim
// Steward's version also after the casting unit has moved, and leaves it its move points).
#include "abilities/spells.h"

#include "abilities/spell_caster.h"
#include "app/common/army_services.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/player.h"

namespace qvx {

namespace {

// The mana price is checked in cast and taken only in doActionImpl, once the move has succeeded.
constexpr float kTeleportMana = 50.0f;

// Teleport uses zero mode 0 and Dark Portal uses mode 1.
void zero_moves(Unit& unit, int zeroMode) {
    UnitDrain drain;
    drain.zeroFlag = true;
    drain.zeroMode = zeroMode;
    drain.apply(unit);
}

}  // namespace

// ---- "Teleport to Dark Castle" --------------------------------------------------------------

spells::TeleportToDarkCastleSpell::TeleportToDarkCastleSpell()
    : Spell("Teleport to Dark Castle", 10, 5, 0, 0, 1, 1, 3, eDarkMagic) {}

// The checks run in order: a caster and a current player must exist, mana must be at least 50, a
// capital must exist and the army must not already stand at the capital's position plus (1,1), and
// the caster must have full moves. Any failure returns null, so no event is made.
GlobalSpellEvent* spells::TeleportToDarkCastleSpell::cast(int casterIndex) const {
    const Unit* unit = spell_caster_unit(casterIndex);
    if (unit == nullptr || current_player == nullptr)
        return nullptr;
    if (current_player->getMana() < kTeleportMana) {
        display().showUserMessage(eMsg_NotEnoughMana);
        return nullptr;
    }
    City* castle = current_player->getCapital();
    const Army* army = unit->army;
    const bool there = army != nullptr && castle != nullptr &&
                       army->getPosition() == castle->getPosition() + zul::Point(1, 1);
    if (castle == nullptr || there) {
        Msg::post("Already there!");
        return nullptr;
    }
    if (unit->moves != unit->maxMoves) {
        display().showUserMessage(eMsg_MustHaveFullMpEp);
        return nullptr;
    }
    return new TeleportToDarkCastleSpellEvent(this, zul::Event::eRunning, casterIndex, castle);
}

TeleportToDarkCastleSpellEvent::TeleportToDarkCastleSpellEvent(const Spell* spell_, int state,
                                                               int casterIndex_, City* castle_)
    : GlobalSpellEvent(spell_, state, casterIndex_), castle(castle_) {}

// The army is carried by the ordinary step to the castle's first entry cell; the mana is taken
// only when that step was made.
bool TeleportToDarkCastleSpellEvent::doActionImpl() {
    Unit* unit = getCasterUnit();
    Army* army = unit->army;
    select_map_object(army);
    // The castle may have gone out of use between cast and action. An empty entry list then makes
    // the teleport fail.
    const std::vector<zul::Point> entries =
        castle != nullptr && castle->isInUse() ? castle->getEntryCells() : std::vector<zul::Point>();
    // A failed move leaves the mana untouched and drains no moves.
    if (entries.empty() || !move_army(army, entries.front().x, entries.front().y)) {
        Msg::post("Teleportation failed!");
        return false;
    }
    if (current_player != nullptr)
        current_player->setMana(current_player->getMana() - kTeleportMana);
    zero_moves(*unit, 0);
    // The camera is centred on the castle, not on the entry cell the army reached.
    const zul::Point centre = castle->getCenter();
    play_screen().centerCameraOn(centre.x, centre.y);
    Msg::post("Teleportation successful!");
    return true;
}

// ---- "Dark Portal" --------------------------------------------------------------------------

spells::DarkPortalSpell::DarkPortalSpell() : Spell("Dark Portal", 10, 2, 0, 0, 1, 1, 1, eDarkMagic) {}

// The unit is dereferenced for moves only after the cell check, and a non-null cell is possible
// only with a non-null unit and army. The spot must have a nonzero third_code.
bool spells::DarkPortalSpell::mayBuildPortal(int casterIndex, bool needsFullMoves) const {
    const Unit* unit = spell_caster_unit(casterIndex);
    const MapPos* cell = unit != nullptr && unit->army != nullptr ? unit->army->getMapPos() : nullptr;
    if (cell == nullptr || cell->third_code == 0) {
        Msg::post("Search for place of evil force");
        return false;
    }
    if (needsFullMoves && unit->moves != unit->maxMoves) {
        display().showUserMessage(eMsg_MustHaveFullMpEp);
        return false;
    }
    return true;
}

GlobalSpellEvent* spells::DarkPortalSpell::cast(int casterIndex) const {
    if (!mayBuildPortal(casterIndex, true))
        return nullptr;
    return new DarkPortalSpellEvent(this, zul::Event::eRunning, casterIndex);
}

// Passing false lets a unit that has already moved cast this version.
GlobalSpellEvent* spells::AdvancedDarkPortalSpell::cast(int casterIndex) const {
    if (!mayBuildPortal(casterIndex, false))
        return nullptr;
    return new AdvancedDarkPortalSpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool DarkPortalSpellEvent::doActionImpl() {
    // An existing portal on the cell stops the cast before moves, count or site are touched.
    if (Portal::getItemAt(source) != nullptr) {
        display().showUserMessage(eMsg_DarkPortalIsAlreadyBuilt);
        return false;
    }
    // Moves are zeroed only when drainsCaster() is true.
    if (drainsCaster())
        zero_moves(*getCasterUnit(), 1);
    if (current_player != nullptr)
        current_player->setDarkPortalCount(current_player->getDarkPortalCount() + 1);
    const MapPos* cell = get_map_pos(source);
    // Any static object on the cell is destroyed to make room. Its type name is read first so the
    // message can still use it.
    if (StaticMapObj* site = cell != nullptr ? cell->getStaticObject() : nullptr) {
        const std::string kind = site->getTypeName();
        site->destroy();
        Msg::post(kind + " is destroyed by evil magic");
    }
    // The portal is created for current_player, while the count above was also raised on
    // current_player.
    Portal::createItemAt(source.x, source.y, current_player);
    return true;
}

}  // namespace qvx
