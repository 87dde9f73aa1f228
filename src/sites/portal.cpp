// The portal's turn, offers, actions, capture and dark domain (see sites/portal.h).
#include "sites/portal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/skill_logic.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "world/achievements.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/random.h"

namespace {

const char* const kSacrifice = "Sacrifice";
const char* const kQuest = "Quest";
const char* const kDeclineQuest = "Decline Quest";
constexpr int kLevelThreeCode = 116;
constexpr int kLevelSevenCode = 117;

// Any nonzero value of the "Dark_Lord" achievement counter counts as a Dark Lord on the map;
// startProduction and startEmergeEvents do nothing without one.
bool dark_lord_on_map() { return *get_achievement("Dark_Lord") != 0; }

// A null army holds no hero; otherwise the army's units are scanned and any one unit with the hero
// flag is enough.
bool holds_hero(const Army* army) {
    if (army == nullptr)
        return false;
    const std::vector<Unit*> units = army->getUnits();
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->hero; });
}

// One creature block as info rows: a label row, then its chance, min and max in that order (its
// unit type is not shown).
void add_creature_rows(InfoTable& table, const char* label, const PortalLevels::Creatures& block) {
    table.addLabelRow(label, 5);
    table.addNumberRow("chance", block.chance);
    table.addNumberRow("min", block.min);
    table.addNumberRow("max", block.max);
}

}  // namespace

// Indexed by the portal's level, 0 to 9. For example, row 4 (shown as level 5) yields 40 mana, 6
// to 8 gargoyles at chance 30, 6 to 8 dark mages at chance 25, and a dark domain radius of 3.
const PortalLevels::Row* PortalLevels::rows() {
    constexpr std::int32_t G = 8;   // GARGOYLE
    constexpr std::int32_t M = 41;  // DARK_MAGE
    static const Row table[10] = {
        {20, {G, 4, 6, 0}, {M, 4, 6, 0}, 2},    {25, {G, 5, 6, 15}, {M, 5, 6, 10}, 2},
        {30, {G, 5, 7, 20}, {M, 5, 7, 15}, 2},  {35, {G, 6, 7, 25}, {M, 6, 7, 20}, 2},
        {40, {G, 6, 8, 30}, {M, 6, 8, 25}, 3},  {40, {G, 7, 8, 35}, {M, 7, 8, 30}, 3},
        {45, {G, 7, 9, 35}, {M, 7, 9, 30}, 3},  {50, {G, 8, 9, 35}, {M, 8, 9, 30}, 3},
        {50, {G, 8, 10, 40}, {M, 8, 10, 35}, 4}, {55, {G, 9, 10, 40}, {M, 9, 10, 35}, 4},
    };
    return table;
}

Portal::Portal() : gargoyleChance(0, 0, 100), darkMageChance(0, 0, 100) {}

// Both sequences get initial and current chance 0, so nothing comes through until evolve raises
// the level and loads that row's chances.
int Portal::reset() {
    StaticMapObj::reset();
    guarded = true;
    needsProtection = true;
    level = 0;
    releaseMode = eGargoyles;
    darkKnightId = -1;
    resurrections = 0;
    canResurrect = false;
    for (qvx::ByChanceSequence* chance : {&gargoyleChance, &darkMageChance}) {
        chance->setInitialChance(0);
        chance->setChance(0);
    }
    questId = -1;
    return 0;
}

void Portal::onConstruction() {
    PooledSite<Portal, 23>::onConstruction();
    refreshDarkDomain();
}

// The owner may no longer exist, so the lookup can be null. The Dark Knight is flagged reusable
// and is deleted from the unit pool only while he is in use. The dark domain is renewed last, from
// the portal's level and position.
void Portal::onDestruction() {
    PooledSite<Portal, 23>::onDestruction();
    if (Player* player = PlayerUtil::getPlayerById(owner))
        player->setDarkPortalCount(std::max(0, player->getDarkPortalCount() - 1));
    if (Unit* knight = getDarkKnight()) {
        knight->reusable = true;
        if (knight->isInUse())
            real_del_unit(knight->id);
    }
    refreshDarkDomain();
}

// A negative id or one past the unit pool gives null; otherwise the pool entry is returned as
// stored.
Unit* Portal::getDarkKnight() const {
    if (darkKnightId < 0 || darkKnightId >= static_cast<int>(Unit::list.size()))
        return nullptr;
    return Unit::list[static_cast<std::size_t>(darkKnightId)];
}

// The base call makes the portal one turn older, so the level rises from its second turn on.
// Initial and current chances are both set, restarting each sequence at the new row. Sight follows
// the radius: radius 3 gives range 3 and detect 2. The cell's code is rewritten only on reaching
// level 3 or 7.
void Portal::evolve() {
    StaticMapObj::evolve();
    if (turnCount > 1) {
        setLevel(level + 1);
        const Row& row = getLevelRow();
        gargoyleChance.setInitialChance(row.gargoyles.chance);
        gargoyleChance.setChance(row.gargoyles.chance);
        darkMageChance.setInitialChance(row.darkMages.chance);
        darkMageChance.setChance(row.darkMages.chance);
    }
    range = getLevelRow().darkDomainRadius;
    detect = range - 1;
    if (level == 3)
        setTileCode(kLevelThreeCode);
    else if (level == 7)
        setTileCode(kLevelSevenCode);
}

// Guards form on every call while a Dark Lord lives, whatever the release mode. Only the current
// mode's sequence is drawn from, and eNothing draws from neither. The event's min/max constructor
// draws the head count.
void Portal::startProduction() {
    if (!dark_lord_on_map())
        return;
    postEvent(new PortalGuardsFormEvent(this));
    const PortalLevels::Creatures* block = nullptr;
    if (releaseMode == eGargoyles && gargoyleChance.next())
        block = &getLevelRow().gargoyles;
    else if (releaseMode == eDarkMages && darkMageChance.next())
        block = &getLevelRow().darkMages;
    if (block == nullptr)
        return;
    UnitTypeProduceEvent creatures(block->type, block->min, block->max, this, move_walking, true);
    offer_portal_creatures(this, creatures);
}

// With no knight on record he is offered instead. A fallen knight is resurrected only while
// canResurrect is set; clearing it here limits this to one resurrection until something sets it
// again.
void Portal::startEmergeEvents() {
    if (!dark_lord_on_map())
        return;
    Unit* knight = getDarkKnight();
    if (darkKnightId < 0 || knight == nullptr) {
        offer_dark_knight(this);
        return;
    }
    if (!knight->isInUse() && canResurrect) {
        canResurrect = false;
        ++resurrections;
        postEvent(new DarkKnightRessurectEvent(this, resurrections));
    }
}

bool Portal::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    if (Army::selectedQualify(army))
        actions.push_back(kSacrifice);
    if (canOfferQuest() && holds_hero(army))
        actions.push_back(isQuestActive() ? kDeclineQuest : kQuest);
    return true;
}

// The labels are compared with the same constants getActions offers, so the two must change
// together. Sacrifice is ignored for a null army.
void Portal::performAction(const std::string& action, Army* army) {
    StaticMapObj::performAction(action, army);
    if (action == kSacrifice && army != nullptr)
        Army::sacrificeForMana(army, PlayerUtil::getPlayerById(army->owner));
    else if (action == kQuest)
        startQuest(army);
    else if (action == kDeclineQuest)
        finishQuest();
}

bool Portal::onCapture(const UnitList& units) {
    // The base capture may hand the portal to the capturer, so the old owner is kept first.
    const std::int32_t formerOwner = owner;
    const bool taken = StaticMapObj::onCapture(units);
    if (taken) {
        // The portal leaves its former owner's holdings: his count of portals falls, not the
        // capturer's.
        owner = formerOwner;
        removeFromList();
    }
    return taken;
}

// The iterator yields cells until invalid_pos. Only armies of the portal's owner are touched, and
// within them only units in use that have the dark-domain skill.
void Portal::refreshDarkDomain() {
    AreaPositionIterator area(getLevelRow().darkDomainRadius, getPosition(), false);
    for (zul::Point cell = area.next(); cell != invalid_pos; cell = area.next()) {
        Army* army = Army::getItemAt(cell);
        if (army == nullptr || army->owner != owner)
            continue;
        for (Unit* unit : army->getUnits())
            if (unit->isInUse() && unit->skills.has(eDarkDomainCreatureSkill))
                use_skill_at_site(eDarkDomainCreatureSkill, unit, army, cell);
    }
}

void Portal::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    const Row& row = getLevelRow();
    table.addNumberRow("Level", level + 1);
    table.addNumberRow("Mana income", row.manaIncome);
    table.addNumberRow("Dark domain radius", row.darkDomainRadius);
    add_creature_rows(table, "Gargoyles", row.gargoyles);
    add_creature_rows(table, "Dark Mages", row.darkMages);
}
