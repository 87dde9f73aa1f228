/*
 * Base bookkeeping for pooled objects and for objects placed on the map. It covers the reset of
 * the pool fields, the generation counter that tells successive tenants of one slot apart, and the
 * visibility tests, which compare a cell's seen level against the object's stealth.
 */
#include "world/list_obj.h"

#include <atomic>

#include "world/map_pos.h"
#include "world/player.h"

ListObj::ListObj() { resetListObj(); }

ListObj::~ListObj() = default;

void ListObj::resetListObj() {
    id = -1;
    in_use = 0;
    owner = -1;
    reusable = true;
}

// The -1 mirrors the id the reset leaves behind.
int ListObj::reset() {
    resetListObj();
    return -1;
}

void ListObj::onConstruction() {}

std::uint32_t next_pool_generation() {
    // The counter is atomic, so generations stay distinct even if pools are filled from several
    // threads.
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t generation = ++last;
    // Zero is skipped on wrap-around because 0 marks objects the pool never numbered.
    while (generation == 0)  // after four billion
        generation = ++last;
    return generation;
}

void ListObj::onDestruction() {}

MapObj::MapObj() { resetMapObj(); }

void MapObj::resetMapObj() {
    range = 0;
    detect = 0;
    size = 1;
    is_static = false;
    x = 0;
    y = 0;
    stealth = 0;
}

// The comparison is strict: with stealth 2, level 2 hides the object and level 3 shows it.
bool MapObj::isSeenBy(const Player* viewer, int level) const { return level > getStealthAgainst(viewer); }

bool MapObj::isVisibleIn(const MapPos* cell) const {
    return cell != nullptr && isSeenBy(current_player, cell->visibility);
}

bool MapObj::isVisible() const { return isVisibleIn(getMapPos()); }

bool MapObj::isEnterable() const { return isEnterableAt(getMapPos()); }

MapPos* MapObj::getMapPos() const { return get_map_pos(x, y); }
