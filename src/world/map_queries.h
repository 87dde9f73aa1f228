// Questions many rules ask of the map: the cells around a place where units may be put or an
// army may step, the positions of a square or a disc, the sites next to a cell, a player's
// armies and cities, and the predicates that pick targets near the current player. Every
// query stays inside the 100 x 100 grid, whatever the loaded map's size, and changes nothing
// but the lists it is given.
//
//     std::vector<zul::Point> cells;
//     get_free_cells_around(cells, army->getPosition(), move_walking, true);
//     for (NearbyStaticObjects near(position); StaticMapObj* site = near.next();) ...
#ifndef QV_WORLD_MAP_QUERIES_H
#define QV_WORLD_MAP_QUERIES_H

#include <cstdint>
#include <vector>

#include "zul/geometry.h"
#include "zul/point.h"

class Army;
class City;
class Player;
class StaticMapObj;

// Movement modes of the cell filters.
constexpr int move_walking = 0;
constexpr int move_swimming = 1;
constexpr int move_flying = 2;

// ---- Cell lists ----------------------------------------------------------------------------

// Appends the positions of the rectangle (corners included), row by row from the top and
// left to right within a row, for which the predicate on a zul::Point is true.
template <class Predicate>
void collect_rect_points_if(const zul::Rect& rect, std::vector<zul::Point>& list, Predicate predicate) {
    for (int y = rect.y1; y <= rect.y2; ++y)
        for (int x = rect.x1; x <= rect.x2; ++x) {
            const zul::Point p(x, y);
            if (predicate(p))
                list.push_back(p);
        }
}

// Appends the positions of the 3 x 3 block around (x, y) that lie on the map, row by row;
// the centre only when includeCentre is set.
void collect_cells_around(int x, int y, std::vector<zul::Point>& list, bool includeCentre);
// list := the centre and its up to eight neighbours, then filter_passable_cells (no site
// allowed).
void get_free_cells_around(std::vector<zul::Point>& list, const zul::Point& centre, int mode,
                           bool strict);
// list := the site's deployment cells, then filter_passable_cells with the site allowed.
void get_free_cells_around_object(std::vector<zul::Point>& list, const StaticMapObj* site,
                                  int mode, bool strict);
// Keeps, in order, the positions whose cell can be entered in the mode (walking by the cell's
// walking cost, swimming, flying; any other mode keeps nothing). With strict set, cells of
// dangerous terrain go, and so do cells of a site other than the allowed one that
// is_site_passable refuses.
void filter_passable_cells(std::vector<zul::Point>& list, int mode, const StaticMapObj* allowedSite,
                           bool strict);
// Keeps the positions where new units may be placed: passable for walking (swimming for the
// water kinds 1 and 128), no site, no road, no army, and of the terrain kind unless it is 0.
void get_deploy_cells(std::vector<zul::Point>& list, std::int32_t terrainKind, bool strict);
// Appends the positions of the square of the radius around the centre that lie on the grid
// and are at least innerDistance away (the larger of |dx| and |dy|), then shuffles the whole
// list.
void get_cells_in_square(std::vector<zul::Point>& list, const zul::Point& centre, int radius,
                         int innerDistance);
// A uniform random order of the list, drawn from the game's generator.
void shuffle_points(std::vector<zul::Point>& list);

// ---- Areas and neighbours ------------------------------------------------------------------

// Walks the positions of the disc of the radius around a centre (radius 1: the 3 x 3 block)
// that lie on the grid, in row order or shuffled.
class AreaPositionIterator {
public:
    AreaPositionIterator(int radius, const zul::Point& centre, bool shuffle);
    ~AreaPositionIterator();

    // The next position, or invalid_pos once none is left (and on every later call).
    zul::Point next();

private:
    std::int32_t nextIndex_ = 0;
    std::vector<zul::Point> positions_;
};

// The distinct sites on the eight cells around a position (never the one on the position
// itself), in the order found row by row; optionally only those whose walk-through category
// (StaticMapObj::isWalkThrough: 0 proper sites, 1 the ones armies walk through) is the one
// asked for.
class NearbyStaticObjects {
public:
    explicit NearbyStaticObjects(const zul::Point& position);
    NearbyStaticObjects(const zul::Point& position, std::int32_t category);

    // The next site, null once the list is exhausted.
    StaticMapObj* next();
    const std::vector<StaticMapObj*>& getObjects() const { return objects_; }

private:
    void collect(const zul::Point& position);

    std::int32_t nextIndex_ = 0;
    std::int32_t category_ = 0;
    bool filterByCategory_ = false;
    std::vector<StaticMapObj*> objects_;
};

// ---- Objects of a player -------------------------------------------------------------------

namespace PlayerUtil {

// list := every army in use that the player owns, in pool order (empty for a null player).
void getPlayerArmies(std::vector<Army*>& list, const Player* player);
// Every city in use that the player owns, in pool order (empty for a null player).
std::vector<City*> getPlayerCities(const Player* player);

}  // namespace PlayerUtil

// ---- Target predicates ---------------------------------------------------------------------
// "The current player" is current_player; with none, nothing is own or allied. "Allied" is
// Player::isAlliedWithId of the current player with the object's owner.

// On the map, no site and no road.
bool is_free_land_cell(const zul::Point& position);
// get_map_pos finds a cell.
bool is_cell_on_map(const zul::Point& position);
// No site, a site that cannot be captured, or one of an ally.
bool is_site_passable(const StaticMapObj* site);
bool is_own_army(const Army* army);
// Its owner is not mutually allied with the current player and it is visible.
bool is_visible_foreign_army(const Army* army);
// Not an ordinary army (a cart, a siege engine, a longship ...).
bool has_army_kind(const Army* army);
// Owned by the current player and able to carry others.
bool is_own_transport_army(const Army* army);
bool is_foreign_site(const StaticMapObj* site);
// Allied or not capturable, vacant, and razed, under construction or short of hit points.
bool is_repairable_site(const StaticMapObj* site);
bool is_visible_foreign_site(const StaticMapObj* site);
// Foreign, with a population, and enslaved.
bool is_enslaved_foreign_site(const StaticMapObj* site);

#endif
