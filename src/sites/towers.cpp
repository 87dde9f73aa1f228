// Watch towers (garrison, modes and their icons, the sally) and mage towers (see
// sites/towers.h).
#include "sites/towers.h"

#include <string>
#include <vector>

#include "abilities/skill_logic.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/battlefield.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/point.h"

namespace {

// performAction compares against these strings; each pair toggles one mode.
const char* const kGuardArea = "Guard Area";
const char* const kDismissGuard = "Dismiss Guard";
const char* const kRecruitGarrison = "Recruit Garrison";
const char* const kCancelRecruitment = "Cancel Recruitment";
const char* const kGuardIcon = "assets/images/white-shield.bmp";
const char* const kRecruitIcon = "assets/images/recruit.tga";
constexpr int kIconSize = 16;
// Only cities within this distance, 10.0 included, can name a tower.
constexpr double kNamingDistance = 10.0;

// Setting the id back to -1 is what allows the create methods to post a new icon later.
void forget_display_event(int& id) {
    delete_display_event(id);
    id = -1;
}

}  // namespace

// --- Watch towers ----------------------------------------------------------------------------

int Tower::reset() {
    StaticMapObj::reset();
    range = 7;
    detect = 2;
    canBeRazed = true;
    guardMode = false;
    recruitMode = false;
    // An id of -1 means no icon is posted.
    guardSpriteId = -1;
    recruitSpriteId = -1;
    return 0;
}

// Dark is checked before men and dwarves. An owner that cannot be found, or has no listed side,
// gets 110.
int Tower::tileCodeOf(const Player* player) {
    if (player == nullptr)
        return 110;
    if (player->isDark())
        return 120;
    if (player->isMen())
        return 121;
    if (player->isDwarves())
        return 122;
    return 110;
}

void Tower::onConstruction() {
    PooledSite<Tower>::onConstruction();
    const int code = getTileCode();
    // Any code other than 110 or 120 to 122 is reset to 110.
    if (code != 110 && (code < 120 || code > 122))
        setTileCode(110);
    // The nearest castle names the tower; of castles at the same distance the first in the pool.
    const City* nearest = nullptr;
    double best = kNamingDistance;
    for (const City* city : City::list) {
        if (city == nullptr || !city->isInUse())
            continue;
        const double d = zul::distance(city->getPosition(), getPosition());
        // The first city at 10.0 or less is taken; after that only a strictly closer one replaces
        // it. With two cities at distance 6, the first in the pool names the tower.
        if (d <= best && (nearest == nullptr || d < best)) {
            nearest = city;
            best = d;
        }
    }
    if (nearest != nullptr)
        name = getTypeName() + " of " + nearest->getName();
}

bool Tower::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    // A razed tower offers only the base actions.
    if (state != eRazed) {
        actions.push_back(guardMode ? kDismissGuard : kGuardArea);
        actions.push_back(recruitMode ? kCancelRecruitment : kRecruitGarrison);
    }
    return true;
}

// The tower's four actions are handled here and never reach the base; every other action goes to
// the base.
void Tower::performAction(const std::string& action, Army* army) {
    if (action == kGuardArea) {
        guardMode = true;
        createGuardModeSprite();
    } else if (action == kDismissGuard) {
        guardMode = false;
        removeGuardSprite();
    } else if (action == kRecruitGarrison) {
        recruitMode = true;
        createRecruitModeSprite();
    } else if (action == kCancelRecruitment) {
        recruitMode = false;
        removeRecruitSprite();
    } else {
        StaticMapObj::performAction(action, army);
    }
}

void Tower::createGuardModeSprite() {
    // Returns at once if an icon is already posted or guard mode is off, so repeated calls post at
    // most one icon.
    if (guardSpriteId != -1 || !guardMode)
        return;
    ZUL_LOG_INFO("Tower::createGuardModeSprite") << "Tower::createGuardModeSprite()";
    guardSpriteId = post_pulsing_icon(kGuardIcon, getPosition(), kIconSize);
    ZUL_LOG_INFO("Tower::createGuardModeSprite") << "Tower sprite id = " << guardSpriteId;
}

void Tower::createRecruitModeSprite() {
    if (recruitSpriteId != -1 || !recruitMode)
        return;
    ZUL_LOG_INFO("Tower::createRecruitModeSprite") << "Tower::createRecruitModeSprite()";
    recruitSpriteId = post_pulsing_icon(kRecruitIcon, getPosition(), kIconSize);
    ZUL_LOG_INFO("Tower::createRecruitModeSprite") << "Tower sprite id = " << recruitSpriteId;
}

void Tower::removeGuardSprite() {
    if (guardSpriteId != -1)
        forget_display_event(guardSpriteId);
}

void Tower::removeRecruitSprite() {
    if (recruitSpriteId != -1)
        forget_display_event(recruitSpriteId);
}

// Sight drops only if no army is present. Recruit mode is cleared, but guard mode stays on, so
// onEnter or recreateVisualEvents can post its icon again.
void Tower::standDown() {
    if (getArmy() == nullptr) {
        range = 1;
        detect = 0;
    }
    removeGuardSprite();
    removeRecruitSprite();
    recruitMode = false;
}

void Tower::garrisonSight() {
    range = 7;
    detect = 2;
}

void Tower::evolve() {
    StaticMapObj::evolve();
    Army* garrison = getArmyAtPosition();
    // Runs every turn the tower stands empty.
    if (garrison == nullptr) {
        standDown();
        return;
    }
    const std::vector<Unit*> units = garrison->getUnits();
    // The step is skipped if the skill is not defined, or if the first unit already has it, so a
    // unit's own skill is never removed.
    if (units.empty() || find_skill(eFindFoodSkill) == nullptr || units.front()->skills.has(eFindFoodSkill))
        return;
    Unit* first = units.front();
    // The first unit gets the skill only for this use. It is removed afterwards if the unit is
    // still in use.
    first->addSkill(eFindFoodSkill, 1, false, "");
    use_skill_at_site(eFindFoodSkill, first, garrison, garrison->getPosition());
    if (first->isInUse())
        first->removeSkill(eFindFoodSkill);
}

void Tower::startEmergeEvents() {
    // A garrison event is posted on every emerge phase while recruit mode is on.
    if (recruitMode)
        postEvent(new TowerGarrisonEvent(this));
}

void Tower::raze() {
    StaticMapObj::raze();
    // Both modes are turned off and their icons removed, so a razed tower shows neither.
    setTileCode(kRazedCode);
    guardMode = false;
    recruitMode = false;
    removeGuardSprite();
    removeRecruitSprite();
}

void Tower::rebuild() {
    StaticMapObj::rebuild();
    setTileCode(tileCodeOf(PlayerUtil::getPlayerById(owner)));
}

void Tower::rebuild(const UnitList& units) {
    if (units.empty())
        return;
    // The rebuilder's owner takes the tower before the tile code is chosen from it. An empty list
    // changes nothing.
    owner = units.front()->owner;
    rebuild();
}

void Tower::onEnter(const UnitList& units) {
    StaticMapObj::onEnter(units);
    // Sight and icons are restored only when the first unit belongs to the tower's owner. The
    // garrison effect goes to every unit that enters.
    if (!units.empty() && units.front()->owner == owner) {
        garrisonSight();
        createGuardModeSprite();
        createRecruitModeSprite();
    }
    for (Unit* unit : units)
        unit->addEffect(eInGarrisonEffect, 1);
}

void Tower::onExit(const UnitList& units) {
    StaticMapObj::onExit(units);
    const Army* garrison = getArmyAtPosition();
    // The tower stands down when the exiting list is as large as the army still found at the
    // position, that is when the whole garrison leaves.
    if (garrison != nullptr && garrison->getUnitCount() == static_cast<int>(units.size()))
        standDown();
    for (Unit* unit : units)
        unit->removeEffect(eInGarrisonEffect);
}

bool Tower::onCapture(const UnitList& units) {
    const bool taken = StaticMapObj::onCapture(units);
    if (taken && !units.empty()) {
        removeGuardSprite();
        removeRecruitSprite();
        // The new owner is set after the old icons are removed. Both modes start off, so the new
        // owner's icons appear only when it turns a mode on again.
        owner = units.front()->owner;
        guardMode = false;
        recruitMode = false;
        if (state != eRazed)
            setTileCode(tileCodeOf(PlayerUtil::getPlayerById(owner)));
    }
    return taken;
}

void Tower::onApproach(Army* army) {
    StaticMapObj::onApproach(army);
    Army* garrison = getArmyAtPosition();
    // The garrison sallies only in guard mode, only against a foreign army in use that is not
    // allied, and only if the garrison can pass to that army's cell.
    if (!guardMode || garrison == nullptr || army == nullptr || army == garrison || !army->isInUse() ||
        army->owner == owner || isAlliedWith(army) || !garrison->isPassable(army->getMapPos(), false))
        return;
    launch_small_ok_dialog("Tower guards attack you!");
    const UnitList sallying = garrison->getUnits();
    // The garrison leaves first, which removes its garrison effect and runs the stand-down check.
    // Winning while still in use sends it back in and restores sight and icons.
    onExit(sallying);
    garrison->selectAll();
    battle::Battle fight;
    const bool won = fight.run_battle(garrison, army, nullptr);
    if (won && garrison->isInUse()) {
        garrison->updateMapPicture();
        onEnter(garrison->getUnits());
    }
    // A battlefield is placed in the 3 x 3 square around the tower whatever the outcome.
    place_battlefield_near(zul::Rect(x - 1, y - 1, x + 1, y + 1), fight.outcome, true);
}

void Tower::clearVisualEvents() {
    ZUL_LOG_INFO("Tower::clearVisualEvents") << "Tower::clearVisualEvents()";
    removeGuardSprite();
    removeRecruitSprite();
}

void Tower::recreateVisualEvents() {
    ZUL_LOG_INFO("Tower::recreateVisualEvents") << "Tower::recreateVisualEvents()";
    // Icons are posted only if an army stands in the tower; each create method still checks its
    // own mode.
    if (getArmyAtPosition() != nullptr) {
        createGuardModeSprite();
        createRecruitModeSprite();
    }
}

// --- Mage towers -----------------------------------------------------------------------------

const MageTowerLevels::Row* MageTowerLevels::rows() {
    // Each row holds mana income and vision range, by level 0 to 9: level 0 gives 50 mana and
    // range 7, level 9 gives 100 mana and range 12.
    static const Row table[10] = {{50, 7},  {55, 7},  {60, 8},  {65, 8},  {70, 9},
                                  {75, 9},  {80, 10}, {85, 10}, {90, 11}, {100, 12}};
    return table;
}

int MageTower::reset() {
    StaticMapObj::reset();
    range = 7;
    detect = 1;
    level = 0;
    qvx::PerTurnsSequence mages(3, false);
    mages.setCounter(1);
    mages.setCountdown(0);
    // Both keys get the same starting sequence values.
    setPerTurnsSequence(kWhiteMageKey, mages);
    setPerTurnsSequence(kNecromancerKey, mages);
    return 0;
}

int MageTower::getManaIncome() {
    const Player* player = PlayerUtil::getPlayerById(owner);
    const int mana = getLevelRow().manaIncome;
    // A dark owner gets a quarter of the income, rounded down: 50 / 4 = 12 at level 0, 100 / 4 =
    // 25 at level 9.
    return player != nullptr && player->isDark() ? mana / 4 : mana;
}

bool MageTower::hasMagician() const {
    const Army* army = getArmyAtPosition();
    if (army == nullptr)
        return false;
    // A unit counts as a magician when its spellCaster value is 0 or more.
    for (const Unit* unit : army->getUnits())
        if (unit->spellCaster >= 0)
            return true;
    return false;
}

void MageTower::evolve() {
    StaticMapObj::evolve();
    const Player* player = PlayerUtil::getPlayerById(owner);
    // Levels up only for an owner that is found and not neutral, from the second turn on, and only
    // with a magician inside.
    if (player != nullptr && !player->isNeutral() && turnCount >= 2 && hasMagician())
        setLevel(level + 1);
    if (getArmyAtPosition() != nullptr) {
        range = getLevelRow().visionRange;
        detect = 1;
    } else {
        range = 1;
        detect = 0;
    }
}

void MageTower::startEmergeEvents() {
    const Player* player = PlayerUtil::getPlayerById(owner);
    if (player == nullptr || player->isNeutral())
        return;
    // Good and evil are checked separately, and each sequence advances only when its check passes.
    if (player->isGood()) {
        qvx::PerTurnsSequence* white = getPerTurnsSequence(kWhiteMageKey);
        if (white != nullptr && white->next())
            postEvent(new UnitTypeProduceEvent(unit_kinds::kWhiteMage, 1, this, move_walking, true));
    }
    if (player->isEvil()) {
        qvx::PerTurnsSequence* necromancer = getPerTurnsSequence(kNecromancerKey);
        if (necromancer != nullptr && necromancer->next())
            postEvent(new UnitTypeProduceEvent(unit_kinds::kNecromancer, 1, this, move_walking, true));
    }
}

void MageTower::onEnter(const UnitList& units) {
    StaticMapObj::onEnter(units);
    if (!units.empty() && units.front()->owner == owner) {
        range = getLevelRow().visionRange;
        detect = 1;
    }
}

void MageTower::onExit(const UnitList& units) {
    StaticMapObj::onExit(units);
    const Army* army = getArmyAtPosition();
    // Sight drops to 1 when the whole army leaves; the test is the same one Tower::onExit uses.
    if (army != nullptr && army->getUnitCount() == static_cast<int>(units.size())) {
        range = 1;
        detect = 0;
    }
}

void MageTower::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow("Mana Income", getManaIncome());
    // Shown whenever no magician is inside, even for a neutral owner, whose tower never levels up.
    if (!hasMagician())
        table.addLabelRow("Needs magician to level up!", 3);
}
