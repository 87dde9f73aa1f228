// The battle record: construction and destruction, the fortification, the queries on the
// sides, and the screen and keys of a watched battle.
#include "army/battle/battle.h"

#include <algorithm>

#include "app/common/battle_screen.h"
#include "army/battle/battle_replay.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace battle {

namespace {

// Compares pointers only, so a unit is found just when that exact battle unit is stored in the
// list.
bool contains(const BattleUnitList& units, const BattleUnit* unit) {
    return std::find(units.begin(), units.end(), unit) != units.end();
}

}  // namespace

DeadUnitInfo::DeadUnitInfo(const Unit& unit) : Unit(unit) { army = nullptr; }

int ArmyBattleStatus::countLosses() const {
    return static_cast<int>(losses.killed.size() + losses.otherLosses.size());
}

Battle::Battle() { fieldPicture = qvx::battle_screen().createFieldPicture(); }

// The fortification's unit was made with new in makeFortification, so it is deleted here along
// with its battle unit. Of the units, only that one is deleted; the fighters' units belong to
// their armies.
Battle::~Battle() {
    if (fortification != nullptr) {
        delete fortification->unit;
        delete fortification;
    }
    for (BattleUnit* unit : fighters)
        delete unit;
}

// Calling it again keeps the existing fortification. With no players, the unit keeps its default
// owner, and without the template record it stays uninitialised.
void Battle::makeFortification() {
    if (fortification != nullptr)
        return;
    Unit* unit = new Unit();
    if (!Player::list.empty())
        unit->owner = Player::list.front()->getId();
    if (const UnitTemplate* wall = unit_template_record(unit_kinds::kCastleCrossbowOperator))
        unit->initFromTemplate(*wall);
    fortification = new BattleUnit(unit);
}

bool Battle::isInBattle(const BattleUnit* unit) const {
    return unit != nullptr && (unit == fortification || contains(fighters, unit));
}

bool Battle::isAttacker(const BattleUnit* unit) const { return contains(attackerFighters, unit); }

Player* Battle::getKillerPlayer(const BattleUnit* killer) const {
    if (killer == nullptr)
        return nullptr;
    // Only the fortification's kills are redirected.
    if (killer != fortification)
        return PlayerUtil::getPlayerById(killer->unit->owner);
    // The walls' unit belongs to the first player (the neutral one): its kills are the
    // defending army's.
    if (const Army* army = get_army(defenderArmyId))
        return PlayerUtil::getPlayerById(army->owner);
    // When the defending army is gone, the first unit of the first non-empty defender list
    // decides. If both lists are empty, there is no killer player.
    for (const std::vector<Unit*>* side : {&defenderUnits, &defender2Units})
        if (!side->empty())
            return PlayerUtil::getPlayerById(side->front()->owner);
    return nullptr;
}

// --- Screen and keys ------------------------------------------------------------------------

void Battle::outputb() {
    // An unwatched battle neither draws nor sleeps, so simulations run without the per-tick delay.
    if (!settings.display)
        return;
    qvx::BattleScreenService& screen = qvx::battle_screen();
    screen.composeField(*this);
    screen.sleep(settings.delay);
    screen.showField(*this);
}

void Battle::drawBackground() {
    if (settings.display)
        qvx::battle_screen().drawBackground(*this);
}

int Battle::readKey() {
    if (!settings.display)
        return 0;
    qvx::BattleScreenService& screen = qvx::battle_screen();
    screen.flip();
    const int key = screen.readKey();
    // Example: key 3328 gives (3328 >> 8) & 0xFF = 13, which is kM and switches the detailed mode.
    const int scancode = keys::scancode(key);
    if (scancode == keys::kM || scancode == keys::kT) {
        settings.detailed = !settings.detailed;
    } else if (scancode == keys::kF1) {
        // The mouse is shown only while the screenshot is taken, so it appears in the saved
        // picture.
        screen.setMouseVisible(true);
        screen.saveScreenshot();
        screen.setMouseVisible(false);
    } else {
        // Any other key resets skipMinor, so minor strikes stay skipped only until a key other
        // than Enter is pressed.
        settings.skipMinor = scancode == keys::kEnter;
    }
    return key;
}

void Battle::startPhotoSession() {
    qvx::battle_screen().startPhotos();
    photoSession = true;
}

void Battle::endPhotoSession() {
    // Without a started session this does nothing, so an unmatched call is harmless.
    if (!photoSession)
        return;
    qvx::battle_screen().endPhotos();
    photoSession = false;
}

void Battle::waitForKeyInDetailedMode() {
    if (settings.detailed)
        readKey();
}

void Battle::waitUnlessMinorSkipped() {
    // With skipMinor set, minor strikes never wait, even in detailed mode.
    if (!settings.skipMinor)
        waitForKeyInDetailedMode();
}

void Battle::drawCircleAround(const BattleUnit* unit, int radius, std::int32_t colour) {
    // The middle of the unit's 40 x 40 box on the screen (the field stands at (120, 100)).
    qvx::battle_screen().drawCircle(unit->x + 140, unit->y + 120, radius, colour);
}

}  // namespace battle
