/*
 * Answers map questions by reading cells through get_map_pos and sites through the site lookups,
 * and writes only into the vectors it is handed. Cell lists are built in row order, then filtered
 * by entry cost in a movement mode, dangerous terrain and site ownership, or shuffled. Disc shapes
 * up to radius 16 are computed once and shifted to each centre. The two iterator classes fill
 * their lists in the constructor and hand them out through next(). The predicates compare owners
 * with current_player.
 */
#include "world/map_queries.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "army/army.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_obj.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/terrain.h"
#include "zul/random.h"

namespace {

// The cost pair of entering the cell in the mode; closed for a mode that is none of the three.
MoveCost cost_in_mode(const MapPos& cell, int mode) {
    // filter_passable_cells treats a pair with mp of 0 or below as closed, so an unknown mode
    // drops every cell.
    switch (mode) {
        case move_walking:
            return cell.getWalkingCost();
        case move_swimming:
            return cell.getSwimmingCost();
        case move_flying:
            return cell.getFlyingCost();
        default:
            return MoveCost();
    }
}

bool is_dangerous(const MapPos& cell) {
    const Terrain* terrain = cell.getTerrain();
    // A cell of no terrain is not dangerous; its closed costs remove it anyway.
    return terrain != nullptr && terrain->getDangerFactor() != 0;
}

// The part on the grid of the square of the radius around the centre (empty rectangles have
// a corner past the other).
zul::Rect square_on_grid(const zul::Point& centre, int radius) {
    // Example: centre (1, 1) with radius 3 gives (0, 0)-(4, 4). A negative radius leaves x1 past
    // x2, so the row loops run zero times.
    return zul::Rect(std::max(centre.x - radius, map_rect.x1), std::max(centre.y - radius, map_rect.y1),
                     std::min(centre.x + radius, map_rect.x2), std::min(centre.y + radius, map_rect.y2));
}

// The cells of a disc of radius 0 to 16 as offsets from its centre, row by row. A disc's shape
// does not depend on where it lies, so each is worked out once (testing a cell against the rim
// walks the whole rim) and shifted to the centre asked for; larger discs are worked out afresh.
constexpr int kLargestKeptDisc = 16;
const std::vector<zul::Point>* kept_disc(int radius) {
    // Built once on the first call. The entries are offsets from (0, 0), so a caller adds its
    // centre.
    static const std::vector<std::vector<zul::Point>> discs = [] {
        std::vector<std::vector<zul::Point>> all(kLargestKeptDisc + 1);
        for (int r = 0; r <= kLargestKeptDisc; ++r)
            zul::Circle(zul::Point(0, 0), r, true).getArea(all[r]);
        return all;
    }();
    // A negative or larger radius gets null, which sends the caller to the per-point circle test.
    return radius >= 0 && radius <= kLargestKeptDisc ? &discs[radius] : nullptr;
}

// The current player is allied with the object's owner.
bool allied_with_owner(const ListObj& object) {
    // With no current player nothing is allied, so every object counts as foreign.
    return current_player != nullptr && current_player->isAlliedWithId(object.getOwner());
}

// The sites with people: castles, villages, huts and halfling homes.
bool has_population(const StaticMapObj& site) {
    // Decided by runtime type: a site counts only when it derives from HasPopulation.
    return dynamic_cast<const HasPopulation*>(&site) != nullptr;
}

}  // namespace

// ---- Cell lists ----------------------------------------------------------------------------

void collect_cells_around(int x, int y, std::vector<zul::Point>& list, bool includeCentre) {
    const zul::Point centre(x, y);
    collect_rect_points_if(zul::Rect(x - 1, y - 1, x + 1, y + 1), list,
                           [&centre, includeCentre](const zul::Point& p) {
                               // Example: at (0, 0) without the centre, only (1, 0), (0, 1) and
                               // (1, 1) remain; the other five lie off the grid.
                               return (includeCentre || p != centre) && is_cell_on_map(p);
                           });
}

void get_free_cells_around(std::vector<zul::Point>& list, const zul::Point& centre, int mode,
                           bool strict) {
    list.clear();
    // The centre goes first, so a passable centre leads the result, followed by its neighbours in
    // row order.
    list.push_back(centre);
    collect_cells_around(centre.x, centre.y, list, false);
    filter_passable_cells(list, mode, nullptr, strict);
}

void get_free_cells_around_object(std::vector<zul::Point>& list, const StaticMapObj* site,
                                  int mode, bool strict) {
    list.clear();
    if (site == nullptr)
        return;
    // This replaces anything the list held. The site is passed as allowed, so the strict site test
    // never drops a cell for holding this site.
    list = site->getDeployCells();
    filter_passable_cells(list, mode, site, strict);
}

void filter_passable_cells(std::vector<zul::Point>& list, int mode, const StaticMapObj* allowedSite,
                           bool strict) {
    // Survivors go into a new vector that is moved in at the end, keeping their order. Without
    // strict, only the grid and the entry cost are checked.
    std::vector<zul::Point> kept;
    kept.reserve(list.size());
    for (const zul::Point& p : list) {
        const MapPos* cell = get_map_pos(p);
        if (cell == nullptr || cost_in_mode(*cell, mode).mp <= 0)
            continue;
        if (strict && is_dangerous(*cell))
            continue;
        const StaticMapObj* site = get_static_obj_on(cell);
        // The allowed site passes whatever its owner, and every site passes when strict is off.
        if (site != nullptr && site != allowedSite && strict && !is_site_passable(site))
            continue;
        kept.push_back(cell->getPosition());
    }
    list = std::move(kept);
}

void get_deploy_cells(std::vector<zul::Point>& list, std::int32_t terrainKind, bool strict) {
    // Water kinds test entry by swimming, every other kind by walking, before the occupancy tests.
    const bool water = terrainKind == Terrain::kWater || terrainKind == Terrain::kShallowWater;
    filter_passable_cells(list, water ? move_swimming : move_walking, nullptr, strict);
    // Erase-remove: the lambda returns true for positions to drop. Kind 0 keeps any terrain;
    // otherwise a cell of no terrain is dropped.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [terrainKind](const zul::Point& p) {
                                  const MapPos* cell = get_map_pos(p);
                                  if (cell == nullptr || cell->hasStaticObject() || cell->hasRoad() ||
                                      cell->getArmy() != nullptr)
                                      return true;
                                  if (terrainKind == 0)
                                      return false;
                                  const Terrain* terrain = cell->getTerrain();
                                  return terrain == nullptr || terrain->getKind() != terrainKind;
                              }),
               list.end());
}

void get_cells_in_square(std::vector<zul::Point>& list, const zul::Point& centre, int radius,
                         int innerDistance) {
    collect_rect_points_if(square_on_grid(centre, radius), list, [&centre, innerDistance](const zul::Point& p) {
        // Chebyshev distance: centre (5, 5), radius 2 and innerDistance 2 keep the outer ring, 16
        // of the 25 cells. innerDistance 0 keeps all of them.
        return std::max(std::abs(p.x - centre.x), std::abs(p.y - centre.y)) >= innerDistance;
    });
    // The shuffle covers the whole list, including positions that were in it before this call.
    shuffle_points(list);
}

void shuffle_points(std::vector<zul::Point>& list) {
    // Walks from the back, swapping slot i with a slot drawn by random_range(0, i). Lists of 0 or
    // 1 entries skip the loop and stay as they are.
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
        std::swap(list[i], list[zul::random_range(0, i)]);
}

// ---- Areas and neighbours ------------------------------------------------------------------

AreaPositionIterator::AreaPositionIterator(int radius, const zul::Point& centre, bool shuffle) {
    // The disc's positions that lie on the grid; those off it would be skipped anyway.
    if (const std::vector<zul::Point>* disc = kept_disc(radius)) {
        positions_.reserve(disc->size());
        for (const zul::Point& offset : *disc) {
            // Example: radius 1 at (0, 5) drops the offsets whose x becomes -1.
            const zul::Point p(centre.x + offset.x, centre.y + offset.y);
            if (map_rect.contains(p))
                positions_.push_back(p);
        }
    } else {
        const zul::Circle circle(centre, radius, true);
        // Only points of the clipped square are tested, so off-grid points never reach
        // circle.contains.
        collect_rect_points_if(square_on_grid(centre, radius), positions_,
                               [&circle](const zul::Point& p) { return circle.contains(p); });
    }
    if (shuffle)
        shuffle_points(positions_);
}

AreaPositionIterator::~AreaPositionIterator() = default;

zul::Point AreaPositionIterator::next() {
    // nextIndex_ stops growing at the end, so every later call keeps returning invalid_pos.
    if (nextIndex_ < static_cast<int>(positions_.size()))
        return positions_[nextIndex_++];
    return invalid_pos;
}

NearbyStaticObjects::NearbyStaticObjects(const zul::Point& position) { collect(position); }

NearbyStaticObjects::NearbyStaticObjects(const zul::Point& position, std::int32_t category)
    : category_(category), filterByCategory_(true) {
    collect(position);
}

void NearbyStaticObjects::collect(const zul::Point& position) {
    // The site on the position itself is excluded from every neighbour, so a site covering both
    // the centre and its neighbours never appears.
    const StaticMapObj* here = get_static_obj_at(position.x, position.y);
    for (int y = position.y - 1; y <= position.y + 1; ++y)
        for (int x = position.x - 1; x <= position.x + 1; ++x) {
            StaticMapObj* site = get_static_obj_at(x, y);  // null off the grid
            // A site spanning several neighbour cells is met on each of them; the linear find
            // keeps only its first sighting.
            if (site == nullptr || site == here ||
                std::find(objects_.begin(), objects_.end(), site) != objects_.end())
                continue;
            // The walk-through flag, as 0 or 1, is compared with the category, so any other
            // category value keeps nothing.
            if (filterByCategory_ && (site->isWalkThrough() ? 1 : 0) != category_)
                continue;
            objects_.push_back(site);
        }
}

StaticMapObj* NearbyStaticObjects::next() {
    if (nextIndex_ >= static_cast<int>(objects_.size()))
        return nullptr;
    return objects_[nextIndex_++];
}

// ---- Objects of a player -------------------------------------------------------------------

namespace PlayerUtil {

void getPlayerArmies(std::vector<Army*>& list, const Player* player) {
    list.clear();
    if (player == nullptr)
        return;
    // Walks the whole pool, skipping empty slots and objects not in use; ownership is matched by
    // player id.
    for (Army* army : Army::list)
        if (army != nullptr && army->isInUse() && army->getOwner() == player->getId())
            list.push_back(army);
}

std::vector<City*> getPlayerCities(const Player* player) {
    std::vector<City*> cities;
    if (player == nullptr)
        return cities;
    for (City* city : City::list)
        if (city != nullptr && city->isInUse() && city->getOwner() == player->getId())
            cities.push_back(city);
    return cities;
}

}  // namespace PlayerUtil

// ---- Target predicates ---------------------------------------------------------------------

bool is_free_land_cell(const zul::Point& position) {
    const MapPos* cell = get_map_pos(position);
    return cell != nullptr && !cell->hasStaticObject() && !cell->hasRoad();
}

bool is_cell_on_map(const zul::Point& position) { return get_map_pos(position) != nullptr; }

bool is_site_passable(const StaticMapObj* site) {
    // Example: an enemy's capturable site refuses passage, while a site that cannot be captured
    // lets anyone through.
    return site == nullptr || !site->isCapturable() || allied_with_owner(*site);
}

bool is_own_army(const Army* army) {
    return army != nullptr && current_player != nullptr && current_player->isOwnerOf(army);
}

bool is_visible_foreign_army(const Army* army) {
    // With no current player, every visible army counts as foreign.
    return army != nullptr && (current_player == nullptr || !current_player->isAlliedOwnerOf(army)) &&
           army->isVisible();
}

bool has_army_kind(const Army* army) { return army != nullptr && army->kind != 0; }

bool is_own_transport_army(const Army* army) { return is_own_army(army) && army->transport != nullptr; }

bool is_foreign_site(const StaticMapObj* site) { return site != nullptr && !allied_with_owner(*site); }

bool is_repairable_site(const StaticMapObj* site) {
    if (site == nullptr)
        return false;
    // A capturable site of a non-ally, or one that is not vacant, is never repairable. Past that
    // test, razed sites and sites under construction qualify whatever their hit points.
    if (!(allied_with_owner(*site) || !site->isCapturable()) || !site->isVacant())
        return false;
    return site->state == eRazed || site->state == eUnderConstruction ||
           site->getMaxHitPoints() > site->hitPoints;
}

bool is_visible_foreign_site(const StaticMapObj* site) { return is_foreign_site(site) && site->isVisible(); }

bool is_enslaved_foreign_site(const StaticMapObj* site) {
    // has_population is tested before isEnslaved, so only sites with a population are asked.
    return is_foreign_site(site) && has_population(*site) && site->isEnslaved();
}
