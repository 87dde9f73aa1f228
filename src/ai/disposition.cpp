/*
 * Builds and queries a Disposition: the own, allied and enemy units, and the unguarded foreign
 * sites, within a circle around a centre, as one player sees them. The constructors install the
 * standard own, allied and enemy tests, which a caller may replace before scanning. scan clears
 * all four lists and refills them from the map, and every query reads only those lists. Strengths
 * are summed unit scores, and getBalance sorts one side against the others into eight classes by
 * their ratio.
 */
#include "ai/disposition.h"

#include <algorithm>
#include <map>

#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/geometry.h"

namespace ai {

namespace {

// An army counts as ready when it is commandable and its done flag is not set.
bool commandable_and_ready(const Army* army) { return army->commandable && !army->done; }

}  // namespace

bool IsPlayerCanCommandNotStandbyArmyAndUnitFunction::operator()(const Army* army, const Unit*) const {
    // A null player owns no army.
    return player != nullptr && commandable_and_ready(army) && army->owner == player->getId();
}

bool IsAlliedPlayerCanCommandNotStandbyArmyAndUnitFunction::operator()(const Army* army, const Unit*) const {
    const Player* owner = PlayerUtil::getPlayerById(army->owner);
    return player != nullptr && owner != nullptr && commandable_and_ready(army) &&
           owner->isAlliedWith(*player);
}

bool IsNotAlliedPlayerArmyFunction::operator()(const Army* army) const {
    if (player == nullptr)
        return false;
    // For the neutral player every army passes, allied or not.
    if (player->isNeutral())
        return true;
    const Player* owner = PlayerUtil::getPlayerById(army->owner);
    // An army whose owner is not found counts as an enemy.
    return owner == nullptr || !owner->isAlliedWith(*player);
}

void circle_cells_on_map(const zul::Point& centre, int radius, std::vector<zul::Point>& out) {
    // The circle's shape does not depend on where it stands: its offsets are worked out once
    // per radius (the shape's own test walks the whole rim for each point of the square).
    static std::map<int, std::vector<zul::Point>> shapes;
    // The cache grows by one entry for each distinct radius asked for and lives until the process
    // ends.
    auto found = shapes.find(radius);
    if (found == shapes.end()) {
        std::vector<zul::Point> offsets;
        zul::Circle(zul::Point(0, 0), radius, true).getArea(offsets);
        found = shapes.emplace(radius, std::move(offsets)).first;
    }
    for (const zul::Point& offset : found->second) {
        const zul::Point cell(centre.x + offset.x, centre.y + offset.y);
        // Cells off the map are dropped: around (0,0) with radius 1, only the offsets with no
        // negative coordinate remain.
        if (map_rect.contains(cell))
            out.push_back(cell);
    }
}

Disposition::Disposition(const zul::Point& centre, int radius, Player* player)
    : centre_(centre), radius_(radius), player_(player) {
    installStandardTests();
}

Disposition::Disposition(const Army* army, int radius)
    : centre_(army->getPosition()), radius_(radius), player_(PlayerUtil::getPlayerById(army->owner)) {
    installStandardTests();
}

void Disposition::installStandardTests() {
    ownTest_ = IsPlayerCanCommandNotStandbyArmyAndUnitFunction(player_);
    alliedTest_ = IsAlliedPlayerCanCommandNotStandbyArmyAndUnitFunction(player_);
    enemyTest_ = IsNotAlliedPlayerArmyFunction(player_);
}

void Disposition::scan() {
    own_.clear();
    allied_.clear();
    enemy_.clear();
    sites_.clear();
    // The fog is recomputed first because the visibility test below reads the cell visibility that
    // it sets for this player.
    update_fog_of_war(player_);
    std::vector<zul::Point> cells;
    circle_cells_on_map(centre_, radius_, cells);
    std::vector<Army*> armies;
    for (const zul::Point& p : cells) {
        const MapPos* cell = get_map_pos(p);
        if (cell == nullptr)
            continue;
        if (Army* army = cell->getAnyArmy()) {
            // A site's garrison answers for every cell of the site: it is noted once.
            if (std::find(armies.begin(), armies.end(), army) == armies.end())
                armies.push_back(army);
        } else if (StaticMapObj* site = cell->getStaticObject()) {
            // A site is listed only when no army stands on its cell. The player's own sites are
            // left out, and with no player every such site is listed.
            if (player_ == nullptr || site->owner != player_->getId())
                sites_.push_back(site);
        }
    }
    // Armies are handled in the order of the first cell where each was found, which sets the order
    // of the unit lists.
    for (Army* army : armies) {
        bool listed = false;
        const std::vector<Unit*> units = army->getUnits();
        // Each unit is tested on its own, so one army can supply both own and allied units. Any
        // unit listed this way keeps the whole army out of the enemies.
        for (Unit* unit : units) {
            if (ownTest_ && ownTest_(army, unit)) {
                own_.push_back(unit);
                listed = true;
            } else if (alliedTest_ && alliedTest_(army, unit)) {
                allied_.push_back(unit);
                listed = true;
            }
        }
        if (listed || !enemyTest_ || !enemyTest_(army))
            continue;
        const int stealth = army->getStealth();
        const MapPos* cell = army->getMapPos();
        // A stealth of 0 is always seen. Otherwise the army is seen only when its stealth is below
        // its cell's visibility: stealth 2 on a cell of visibility 3 is seen, on visibility 2 it
        // is not. With no cell it is not seen.
        if (stealth != 0 && (cell == nullptr || stealth >= cell->visibility))
            continue;  // not seen
        if (const Site* ruin = Site::getItemAt(army->getPosition()); ruin != nullptr && ruin->getArmy() == army)
            continue;  // a ruin's guards keep to their ruin
        // An enemy army adds all of its units, without a test for each unit.
        enemy_.insert(enemy_.end(), units.begin(), units.end());
    }
}

const std::vector<Unit*>& Disposition::list(int kind) const {
    // An unknown kind gives a shared empty list. kOwnAndAlliedUnits also falls to it here, which
    // is why the callers handle that kind before calling list.
    static const std::vector<Unit*> none;
    switch (kind) {
    case kEnemyUnits: return enemy_;
    case kOwnUnits: return own_;
    case kAlliedUnits: return allied_;
    default: return none;
    }
}

void Disposition::getUnits(std::vector<Unit*>& out, int kind) const {
    out.clear();
    if (kind == kOwnAndAlliedUnits) {
        out = own_;
        out.insert(out.end(), allied_.begin(), allied_.end());
        return;
    }
    out = list(kind);
}

void Disposition::getArmies(std::vector<Army*>& out, int kind) const {
    out.clear();
    if (kind != kOwnAndAlliedUnits) {
        armies_of_units(list(kind), out);
        return;
    }
    armies_of_units(own_, out);
    armies_of_units(allied_, out);
    // Sorting by id puts an army found in both lists next to itself, so unique leaves it once.
    std::sort(out.begin(), out.end(), [](const Army* a, const Army* b) { return a->id < b->id; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

int Disposition::getUnitCount(int kind) const {
    if (kind == kOwnAndAlliedUnits)
        return static_cast<int>(own_.size() + allied_.size());
    return static_cast<int>(list(kind).size());
}

int Disposition::getStrength(int kind) const {
    std::vector<Unit*> units;
    getUnits(units, kind);
    int sum = 0;
    for (const Unit* unit : units)
        sum += unit->getStrengthScore();
    return sum;
}

// When x is larger the class is 4 to 7 by x/y, otherwise 0 to 3 by y/x. For example, 30 against 10
// gives 3.0 and class 7, 10 against 15 gives 1.5 and class 2, and equal sides give 3. By float
// rules, 0 against 0 is NaN and gives 3, 5 against 0 gives 7, and 0 against 5 gives 0.
int balance_class(float x, float y) {
    if (x > y) {
        const float r = x / y;
        return r >= 3.0f ? 7 : r >= 2.0f ? 6 : r >= 1.5f ? 5 : 4;
    }
    const float r = y / x;
    return r >= 3.0f ? 0 : r >= 2.0f ? 1 : r >= 1.5f ? 2 : 3;
}

int Disposition::getBalance(int kind, int mode) const {
    float own = 0.0f;
    float allied = 0.0f;
    float enemy = 0.0f;
    // A mode other than 0 or 1 leaves all sides at zero, which gives class 3.
    if (mode == 0) {
        own = static_cast<float>(own_.size());
        allied = static_cast<float>(allied_.size());
        enemy = static_cast<float>(enemy_.size());
    } else if (mode == 1) {
        own = static_cast<float>(getStrength(kOwnUnits));
        allied = static_cast<float>(getStrength(kAlliedUnits));
        enemy = static_cast<float>(getStrength(kEnemyUnits));
    }
    switch (kind) {
    case kOwnUnits: return balance_class(own, allied + enemy);
    case kAlliedUnits: return balance_class(allied, own + enemy);
    case kOwnAndAlliedUnits: return balance_class(own + allied, enemy);
    // Covers kEnemyUnits and any unknown kind.
    default: return balance_class(enemy, own + allied);
    }
}

}  // namespace ai
