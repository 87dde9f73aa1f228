/*
 * Base behaviour of every map site: its life from reset through construction, razing, rebuilding
 * and destruction, the cells it covers, its inner army, its stealth for each discovering player,
 * its hit points moved by builder and demolisher levels, and its rows in the information panel. A
 * site covers a size by size square from x,y. onConstruction links each of those cells to the
 * site, and onDestruction or the destructor unlink them. The inner army is held as an index into
 * Army::list and is taken off its map cell once the site holds it.
 */
#include "sites/static_map_obj.h"

#include <algorithm>
#include <cstdlib>

#include "abilities/skill_logic.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "rules/skill.h"
#include "sites/site_mixins.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/visibility.h"
#include "zul/format.h"
#include "zul/log.h"

// Turns a state constant into its panel text; any other value reads as unknown.
std::string stateName(int state) {
    switch (state) {
    case eRazed:
        return "razed";
    case eAbandoned:
        return "abandoned";
    case eInOrder:
        return "in order";
    case eUnderConstruction:
        return "under construction";
    case eUnderDestruction:
        return "under destruction";
    default:
        return "unknown";
    }
}

// Construction applies the same field defaults as reset, without a kind's virtual reset.
StaticMapObj::StaticMapObj() { resetSite(); }

StaticMapObj::~StaticMapObj() {
    // Emptying the pool ends the site without onDestruction: its cells must not keep it.
    for (int cy = y; cy < y + size; ++cy)
        for (int cx = x; cx < x + size; ++cx)
            if (MapPos* cell = get_map_pos(cx, cy))
                if (cell->getStaticObject() == this)
                    cell->setStaticObject(nullptr);
}

// Restores every base field: in order, capturable, covering armies, no inner army (armyId -1),
// discovered by nobody. A kind's reset then changes some of these, as SpiderWeb does.
void StaticMapObj::resetSite() {
    resetListObj();
    resetMapObj();
    is_static = true;
    armyId = -1;
    noDeployOnSite = false;
    productionEnabled = true;
    useTerrainMoveCost = true;
    state = eInOrder;
    hitPoints = 0;
    canBeRazed = false;
    kindValue = 0;
    capturable = true;
    coversArmies = true;
    turnCount = 0;
    discoverable = false;
    discoveredBy.fill(false);
    guarded = false;
    needsProtection = false;
    changedThisTurn = false;
    name.clear();
    perTurnsSequences.clear();
    byChanceSequences.clear();
}

int StaticMapObj::reset() {
    resetSite();
    return 0;
}

void StaticMapObj::onConstruction() {
    state = eInOrder;
    hitPoints = getMaxHitPoints();
    linkCells();
}

void StaticMapObj::onDestruction() {
    for (int cy = y; cy < y + size; ++cy)
        for (int cx = x; cx < x + size; ++cx)
            if (MapPos* cell = get_map_pos(cx, cy)) {
                // Clearing overlay_code alone makes get_static_obj_on report no site on this cell.
                cell->overlay_code = 0;
                cell->setStaticObject(nullptr);
            }
}

void StaticMapObj::linkCells() {
    for (int cy = y; cy < y + size; ++cy)
        for (int cx = x; cx < x + size; ++cx)
            if (MapPos* cell = get_map_pos(cx, cy))
                cell->setStaticObject(this);
}

void StaticMapObj::updateVisibility() {
    if (state == eRazed)
        return;
    // is_static is the close-sight flag of map objects: set for every site after reset.
    mark_seen_cells(*this, range, detect, is_static);
}

void StaticMapObj::setPosition(const zul::Point& position) {
    x = position.x;
    y = position.y;
}

int StaticMapObj::getStealth() const { return getStealthAgainst(current_player); }

// A viewer allied with any player who discovered the site sees stealth 0; with no viewer or no
// allied discoverer, the site's own stealth applies.
int StaticMapObj::getStealthAgainst(const Player* viewer) const {
    if (viewer != nullptr)
        for (int i = 0; i < static_cast<int>(discoveredBy.size()); ++i)
            if (discoveredBy[i] && viewer->isAlliedWithId(i))
                return 0;
    return stealth;
}

bool StaticMapObj::hasArmy() const { return getArmy() != nullptr; }

void StaticMapObj::getHitPointsPerLevel(int& builder, int& demolisher) const {
    builder = 1;
    demolisher = 2;
}

Army* StaticMapObj::getArmy() const {
    // Any index outside Army::list, including -1, means the site has no inner army.
    if (armyId < 0 || armyId >= static_cast<int>(Army::list.size()))
        return nullptr;
    return Army::list[armyId];
}

Army* StaticMapObj::getArmyAtPosition() const { return Army::getItemAt(x, y); }

void StaticMapObj::setArmy(Army* army) {
    if (army == nullptr) {
        armyId = -1;
        return;
    }
    armyId = army->id;
    // Once the site holds the army, it leaves its map cell and is reached only through armyId.
    if (MapPos* cell = army->getMapPos())
        cell->removeArmy(army);
}

void StaticMapObj::releaseArmy() {
    if (const Army* army = getArmy()) {
        // The army is handed to reloc_army before armyId is cleared, so the id still refers to it
        // during the call.
        reloc_army(army->id, false);
        setArmy(nullptr);
    }
}

void StaticMapObj::destroyArmy() {
    if (const Army* army = getArmy()) {
        del_army(army->id, false);
        setArmy(nullptr);
    }
}

bool StaticMapObj::getContentName(std::string&) { return false; }

namespace {

void add_title_row(const StaticMapObj& site, InfoTable& table) {
    table.addLabelRow(site.name.empty() ? site.getTypeName() : site.name, 4);
}

}  // namespace

void StaticMapObj::getInfo(InfoTable& table) {
    add_title_row(*this, table);
    // The row appears only when both range and detect are nonzero.
    if (range != 0 && detect != 0)
        table.addPairRow("Range/Detect", range, detect, 0);
    const int invisibility = getStealth();
    if (invisibility != 0)
        table.addNumberRow("Invisibility", invisibility, 0);
    // A site that cannot be razed shows no state, hit point or repair rows.
    if (!canBeRazed)
        return;
    // Razed, abandoned and under-destruction states show in colour 2, the others in colour 1; hit
    // points below the maximum, such as 7 of 10, also show in colour 2.
    const bool bad = state == eRazed || state == eAbandoned || state == eUnderDestruction;
    table.addRow("State", stateName(state), bad ? 2 : 1);
    const int maximum = getMaxHitPoints();
    table.addRow("HP (Hit points)", (zul::Format("%1% of %2%") % hitPoints % maximum).str(),
                 hitPoints < maximum ? 2 : 1);
    int builder = 0;
    int demolisher = 0;
    getHitPointsPerLevel(builder, demolisher);
    table.addRow("Repaired", (zul::Format("%1% HP(s) per Builder lvl.") % builder).str(), 0);
    table.addRow("Razed", (zul::Format("%1% HP(s) per Demolisher lvl.") % demolisher).str(), 0);
}

void StaticMapObj::getOwnerText(InfoTable& table) {
    add_title_row(*this, table);
    // A site of no player has nobody to test for the neutral side: it reads as neutral too.
    const Player* player = PlayerUtil::getPlayerById(owner);
    if (player == nullptr || player->isNeutral())
        table.addLabelRow("Neutral", 0);
    else
        table.addLabelRow("Player " + std::to_string(owner), 0);
}

void StaticMapObj::getStaticDefenses(battle::StaticDefenses&) const {}

void StaticMapObj::evolve() {
    // turnCount counts the evolve calls since reset; SpiderWeb uses it as the web's age.
    ++turnCount;
    changedThisTurn = false;
}

void StaticMapObj::raze() {
    state = eRazed;
    hitPoints = 0;
    // Razing a site also deletes its inner army.
    destroyArmy();
}

void StaticMapObj::rebuild() {
    // Only a razed, building or demolished site returns to in order with full hit points; an
    // in-order or abandoned site is left as it is.
    if (state != eRazed && state != eUnderConstruction && state != eUnderDestruction)
        return;
    state = eInOrder;
    hitPoints = getMaxHitPoints();
}

void StaticMapObj::abandon() { state = eAbandoned; }

void StaticMapObj::setInOrder() { state = eInOrder; }

bool StaticMapObj::canBeEntered() const {
    // A walk-through site is never entered, and a site under construction cannot be entered until
    // it is built.
    if (isWalkThrough())
        return false;
    return state != eUnderConstruction;
}

void StaticMapObj::tryCapture(Player* player) {
    if (!isCapturable())
        return;
    setOwner(player);
    changedThisTurn = true;
}

// Counts the same cell and every neighbour, diagonals included: 3,3 and 4,4 give true, 3,3 and 5,3
// give false.
bool is_within_one_cell(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) < 2 && std::abs(y1 - y2) < 2; }

std::vector<zul::Point> StaticMapObj::getDeployCells() const {
    std::vector<zul::Point> cells;
    // The site's own cell comes first unless noDeployOnSite is set; only a one-cell site adds the
    // cells around it.
    if (!noDeployOnSite)
        cells.push_back(getPosition());
    if (size == 1)
        collect_cells_around(x, y, cells, false);
    return cells;
}

zul::Point StaticMapObj::getCenter() const {
    // Only a site of size 3 has its centre one cell in from the corner on each axis; other sizes
    // use the corner cell.
    return size == 3 ? zul::Point(x + 1, y + 1) : zul::Point(x, y);
}

std::vector<zul::Point> StaticMapObj::getEntryCells() const { return {getPosition()}; }

void StaticMapObj::setOwner(const Player* player) {
    // A null player leaves everything unchanged. Otherwise the steps run in this order: owner id,
    // the inner army's owner, visual events, visibility, then onOwnerChange.
    if (player == nullptr)
        return;
    owner = player_id_of(*player);
    if (Army* army = getArmy())
        army->setOwner(player);
    clearVisualEvents();
    recreateVisualEvents();
    updateVisibility();
    onOwnerChange();
}

void StaticMapObj::destroy() {
    destroyArmy();
    removeFromList();
}

void StaticMapObj::damage(int n) { hitPoints = std::max(hitPoints - n, 0); }

void StaticMapObj::demolish(int level) {
    int builder = 0;
    int demolisher = 0;
    getHitPointsPerLevel(builder, demolisher);
    // Example: 2 per demolisher level at level 3 takes a site at 10 HP down to 4; hit points never
    // go below 0.
    hitPoints = std::max(hitPoints - demolisher * level, 0);
}

void StaticMapObj::repair(int level) {
    int builder = 0;
    int demolisher = 0;
    getHitPointsPerLevel(builder, demolisher);
    // Example: 1 per builder level at level 4 takes 8 of 10 HP up to 10, because the result is
    // capped at the maximum.
    hitPoints = std::min(hitPoints + builder * level, getMaxHitPoints());
}

void StaticMapObj::revealTo(const UnitList& units) {
    // The first unit's owner is marked as a discoverer when its id fits in discoveredBy;
    // onDiscovered runs even when it does not.
    if (!discoverable || units.empty() || units.front() == nullptr)
        return;
    const int finder = units.front()->owner;
    if (finder >= 0 && finder < static_cast<int>(discoveredBy.size()))
        discoveredBy[finder] = true;
    onDiscovered(units);
}

namespace {

bool owners_allied(int a, int b) {
    const Player* first = PlayerUtil::getPlayerById(a);
    // The first owner's player is the one asked about the alliance; a missing player counts as not
    // allied.
    return first != nullptr && first->isAlliedWithId(b);
}

}  // namespace

bool StaticMapObj::isAlliedWith(const MapObj* other) const {
    return other != nullptr && owners_allied(owner, other->owner);
}

bool StaticMapObj::isAlliedWith(const UnitList& units) const {
    return !units.empty() && units.front() != nullptr && owners_allied(owner, units.front()->owner);
}

qvx::PerTurnsSequence* StaticMapObj::getPerTurnsSequence(int key) {
    auto found = perTurnsSequences.find(key);
    return found == perTurnsSequences.end() ? nullptr : &found->second;
}

void StaticMapObj::setPerTurnsSequence(int key, const qvx::PerTurnsSequence& sequence) {
    perTurnsSequences[key] = sequence;
}

StaticMapObj* get_static_obj_at(int x, int y) { return get_static_obj_on(get_map_pos(x, y)); }

StaticMapObj* get_static_obj_on(const MapPos* cell) {
    // A cell whose overlay_code is 0 holds no site for lookups, whatever pointer it still keeps.
    if (cell == nullptr || cell->overlay_code == 0)
        return nullptr;
    return cell->getStaticObject();
}

void update_player_sites_visibility(int playerId) {
    // Sites that are not in use are skipped.
    for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse() && site->owner == playerId)
            site->updateVisibility();
}

SkillUseInfo use_skill_at_site(int skillId, Unit* unit, Army* army, const zul::Point& cell, int occasion) {
    SkillUseInfo result(2, false, 0);
    const qvx::Skill* skill = find_skill(skillId);
    // When no skill has this id, the default result is returned unchanged.
    if (skill == nullptr)
        return result;
    SkillUseContext context;
    context.unit = unit;
    context.army = army;
    context.position = cell;
    context.occasion = occasion;
    return skill->use(result, context);
}
