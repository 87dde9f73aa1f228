// The ambush: an army lying in wait on its cell, invisible, striking the enemies of its orders
// that come near.
#include <algorithm>

#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/battlefield.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/geometry.h"
#include "zul/log.h"

namespace {

// The owner decides by itself: a computer player, the neutral player, or no player at all.
bool decides_alone(const Player* owner) { return owner == nullptr || owner->isComputer() || owner->isNeutral(); }

// The number of live units an army needs for a mode that strikes armies of one size: 1 for the
// scouts, 16 and more for the armies.
constexpr int kLargeArmy = 16;

}  // namespace

const std::vector<std::string>& ambush_mode_texts() {
    static const std::vector<std::string> texts = {"Hide", "Ambush all enemy parties", "Ambush enemy scouts",
                                                   "Ambush enemy armies"};
    return texts;
}

int Ambush::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 2;
    kindValue = 10;
    capturable = false;
    coversArmies = false;
    setUp = false;
    armed = false;
    mode = eAmbushHide;
    invisibilityRecords.clear();
    previousObjectCode = 0;
    iconEventId = -1;
    return 0;
}

void Ambush::onConstruction() {
    // The tile code is saved before the pooled construction runs, and onDestruction writes it back
    // after the base teardown, so the cell shows the object it had before the ambush once the
    // ambush is gone.
    previousObjectCode = getTileCode();
    PooledSite<Ambush, 164>::onConstruction();
}

void Ambush::onDestruction() {
    StaticMapObj::onDestruction();
    setTileCode(previousObjectCode);
}

// Only a non-neutral owner's allied units get the question, and the answer decides whether they
// may enter; anyone else is let in without a dialog.
bool Ambush::askBeforeEnter(const UnitList& units) {
    const Player* keeper = PlayerUtil::getPlayerById(owner);
    if (keeper != nullptr && !keeper->isNeutral() && isAlliedWith(units))
        return launch_large_yes_no_dialog("You are to reveal ambush position! Are you sure?");
    return true;
}

// Each unit's invisibility level is recorded before it is replaced by level 1, so onExit can give
// back what the unit had; onExit finds a unit's record by id with find_if, taking the first one.
void Ambush::hideUnits(const UnitList& units) {
    for (Unit* unit : units) {
        invisibilityRecords.emplace_back(unit->id, unit->effects.getLevel(eInvisibilityEffect));
        unit->removeEffect(eInvisibilityEffect);
        unit->addEffect(eInvisibilityEffect, 1);
    }
}

// The first entry sets the ambush up; any later entry ends it through onExit for the army already
// there. An owner that decides alone gets Ambush all at once, with no dialog and no icon. A human
// who declines ends the ambush before any unit is hidden, so onExit touches no effects and only
// destroys the site. A negative list choice leaves mode as reset set it, Hide.
void Ambush::onEnter(const UnitList& units) {
    StaticMapObj::onEnter(units);
    if (setUp) {
        // Whoever steps onto a set-up ambush ends it.
        if (const Army* there = getArmyAtPosition())
            onExit(there->getUnits());
        return;
    }
    // setUp is set before the dialogs because recreateVisualEvents posts the icon only once the
    // ambush is set up.
    setUp = true;
    if (decides_alone(PlayerUtil::getPlayerById(owner))) {
        hideUnits(units);
        armed = true;
        mode = eAmbushAll;
        return;
    }
    if (!launch_small_yes_no_dialog("Ambush armies?")) {
        onExit(units);
        return;
    }
    recreateVisualEvents();
    for (Unit* unit : units)
        unit->moves = 0;
    hideUnits(units);
    armed = true;
    const int chosen = launch_list_control_dialog("Your orders!", ambush_mode_texts(), true, -1);
    if (chosen >= 0)
        mode = chosen;
}

// Units without a record keep their effects as they are. A recorded level of 0 leaves the unit
// without invisibility. Every call ends with destroy(), so each way out of the ambush removes the
// site.
void Ambush::onExit(const UnitList& units) {
    ZUL_LOG_INFO("Ambush::onExit") << "Ambush::onExit() - start";
    for (Unit* unit : units) {
        const auto record = std::find_if(invisibilityRecords.begin(), invisibilityRecords.end(),
                                         [unit](const auto& entry) { return entry.first == unit->id; });
        if (record == invisibilityRecords.end())
            continue;
        unit->removeEffect(eInvisibilityEffect);
        if (record->second > 0)
            unit->addEffect(eInvisibilityEffect, record->second);
    }
    StaticMapObj::onExit(units);
    clearVisualEvents();
    destroy();
    ZUL_LOG_INFO("Ambush::onExit") << "Ambush::onExit() - end";
}

// std::all_of is true on an empty list, so an army with no units is never struck either. An army
// of 5 units is struck only in Ambush all mode; Scouts needs exactly 1 unit and Armies at least
// kLargeArmy.
bool Ambush::matchesMode(const Army& army) const {
    const UnitList units = army.getUnits();
    if (std::all_of(units.begin(), units.end(), [](const Unit* unit) { return unit->skills.has(eSneakSkill); }))
        return false;
    switch (mode) {
    case eAmbushAll:
        return true;
    case eAmbushScouts:
        return units.size() == 1;
    case eAmbushArmies:
        return static_cast<int>(units.size()) >= kLargeArmy;
    // Hide lands here, so a hiding ambush is armed but never strikes.
    default:
        return false;
    }
}

void Ambush::onApproach(Army* army) {
    StaticMapObj::onApproach(army);
    if (army == nullptr)
        return;
    Army* ambushers = getArmyAtPosition();
    if (ambushers == nullptr)
        return;
    // The icon's visibility to the approaching owner is updated before any strike test, so it
    // follows the ambushers' visibility even when no battle comes.
    if (iconEventId != -1) {
        if (ambushers->isVisible())
            qvx::play_screen().addDisplayEventViewer(iconEventId, army->owner);
        else
            qvx::play_screen().removeDisplayEventViewer(iconEventId, army->owner);
    }
    // A strike needs all four: the ambush armed, its mode matching the army, the army not allied,
    // and the ambushers' isPassable check against the approaching army's cell.
    if (!armed || !matchesMode(*army) || isAlliedWith(army) || !ambushers->isPassable(army->getMapPos(), false))
        return;
    qvx::play_screen().pictureMessage("Ambush!", "You've been ambushed!",
                                      qvx::DialogPicture(qvx::pictures().loadPicture(kAmbushedPicture), false), 0);
    // The ambush goes with onExit: its cell is read first.
    const zul::Point cell = getPosition();
    onExit(ambushers->getUnits());
    battle::Battle fight;
    // The map picture is refreshed only when run_battle returns true and the ambushers are still
    // in use.
    if (fight.run_battle(ambushers, army, nullptr) && ambushers->isInUse())
        ambushers->updateMapPicture();
    // For a cell at (10,7), the battlefield is placed within the rectangle (9,6)-(11,8).
    place_battlefield_near(zul::Rect(cell.x - 1, cell.y - 1, cell.x + 1, cell.y + 1), fight.outcome, true);
}

// A visible ambush keeps its icon for the departing army's owner; only a hidden one takes it away.
void Ambush::onMovingAway(Army* army) {
    StaticMapObj::onMovingAway(army);
    if (army == nullptr || iconEventId == -1)
        return;
    const Army* ambushers = getArmyAtPosition();
    if (ambushers != nullptr && !ambushers->isVisible())
        qvx::play_screen().removeDisplayEventViewer(iconEventId, army->owner);
}

// -1 marks "no icon", the value onApproach, onMovingAway and recreateVisualEvents test.
void Ambush::clearVisualEvents() {
    delete_display_event(iconEventId);
    iconEventId = -1;
}

// The icon is posted only once and only after setup; a failed post leaves -1. It is shown to the
// owner and not during computer turns.
void Ambush::recreateVisualEvents() {
    if (iconEventId != -1 || !setUp)
        return;
    iconEventId = post_pulsing_icon(kIconPicture, getPosition(), 16);
    if (iconEventId == -1)
        return;
    qvx::play_screen().addDisplayEventViewer(iconEventId, owner);
    qvx::play_screen().showDisplayEventInComputerTurns(iconEventId, false);
}
