// Spells aimed at a clicked map cell within range: "Magic Vision" reveals the map around it,
// "Grow Mountain" raises hills on it, "Fire Ball" changes nothing.
#include "abilities/spells.h"

#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "zul/log.h"

namespace qvx {

namespace {
// The visibility level that a vision range gives, and the hills tile a mountain grows as.
constexpr int kVisionLevel = 1;
constexpr int kGrownHillsTile = 99;
}  // namespace

spells::VisionSpell::VisionSpell() : Spell("Magic Vision", 10, 2, 4, 12, 1, 1, 1, eNeutralMagic) {}

GlobalSpellEvent* spells::VisionSpell::cast(int casterIndex) const {
    return new VisionSpellEvent(this, zul::Event::eRunning, casterIndex);
}

// The next recomputation of the fog of war sets the cells anew.
bool VisionSpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::VisionSpellEvent::doActionImpl") << "Vision spell event!";
    AreaPositionIterator area(spell->area, target, false);
    for (zul::Point p = area.next(); p != invalid_pos; p = area.next())
        if (MapPos* cell = get_map_pos(p))
            cell->visibility = kVisionLevel;
    return true;
}

void VisionSpellEvent::createSprite() {
    postSprite("assets/sprites/magic/white_wind_magic.bmp", zul::Point(5, 5), target);
}

spells::GrowMountainSpell::GrowMountainSpell()
    : Spell("Grow Mountain", 10, 2, 0, 4, 1, 1, 1, eNeutralMagic) {}

GlobalSpellEvent* spells::GrowMountainSpell::cast(int casterIndex) const {
    return new GrowMountainSpellEvent(this, zul::Event::eRunning, casterIndex);
}

// Armies on the cell stay where they are.
bool GrowMountainSpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::GrowMountainSpellEvent::doActionImpl") << "Grow Mountain spell event!";
    bool changed = false;
    AreaPositionIterator area(spell->area, target, false);
    for (zul::Point p = area.next(); p != invalid_pos; p = area.next()) {
        MapPos* cell = get_map_pos(p);
        if (cell == nullptr || cell->getStaticObject() != nullptr)
            continue;
        cell->terrain_code = kGrownHillsTile;
        changed = true;
    }
    if (!changed)
        Msg::post("Cast on clean terrain!");
    return changed;
}

spells::FireBallSpell::FireBallSpell() : Spell("Fire Ball", 10, 2, 0, 3, 0, 1, 1, eNeutralMagic) {}

GlobalSpellEvent* spells::FireBallSpell::cast(int casterIndex) const {
    return new FireBallSpellEvent(this, zul::Event::eRunning, casterIndex);
}

bool FireBallSpellEvent::doActionImpl() {
    ZUL_LOG_INFO("qvx::FireBallSpellEvent::doActionImpl") << "Fireball spell event!";
    return true;
}

}  // namespace qvx
