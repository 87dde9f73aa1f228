/*
 * Reckons the sight the map drawings read: once per play-screen frame, or once per drawing outside
 * a frame. The outermost SightForTheFrame reckons into g_frame_sight over the reused
 * g_frame_levels grid, and drawn_sight hands that back while the depth is above zero; otherwise it
 * reckons afresh into g_loose_levels. A Sight only points into its grid, so the next reckoning
 * into the same grid changes what earlier Sights read. The observer, when set, sees every sight
 * given out.
 */
#include "app/common/screen_sight.h"

#include <utility>

#include "app/common/end_turn.h"
#include "world/list_obj.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/visibility.h"

namespace qvx {

namespace {

// The frame's reckoning, kept between frames so that its grid is not allocated anew.
std::vector<std::int32_t> g_frame_levels;
Sight g_frame_sight;
int g_frame_depth = 0;
// A drawing outside any frame (the minimap redrawn by a turn's step, the hover box).
std::vector<std::int32_t> g_loose_levels;

SightObserver& observer() {
    static SightObserver* watching = new SightObserver;
    return *watching;
}

Sight reckon(std::vector<std::int32_t>& levels) {
    Player* viewer = screen_viewer();
    if (viewer == nullptr || viewer == current_player)
        return Sight(current_player, nullptr);
    return sight_apart(viewer, levels);
}

}  // namespace

int Sight::level(const MapPos& cell) const {
    // The grid holds rows of map_grid_width entries: on a grid 100 wide, cell (3, 2) reads entry 2
    // * 100 + 3 = 203.
    return levels_ != nullptr ? levels_[cell.y * map_grid_width + cell.x] : cell.visibility;
}

bool Sight::shows(const MapObj& object) const {
    const MapPos* cell = object.getMapPos();
    return cell != nullptr && shows(object, *cell);
}

bool Sight::shows(const MapObj& object, const MapPos& cell) const { return object.isSeenBy(viewer_, level(cell)); }

Sight sight_apart(Player* viewer, std::vector<std::int32_t>& levels) {
    levels.assign(map_cell_count, 0);
    const SightApart apart(levels.data());
    update_fog_of_war(viewer);
    return Sight(viewer, levels.data());
}

Sight drawn_sight(SightReader reader) {
    const Sight sight = g_frame_depth > 0 ? g_frame_sight : reckon(g_loose_levels);
    if (observer())
        observer()(reader, sight);
    return sight;
}

SightForTheFrame::SightForTheFrame() {
    if (g_frame_depth++ == 0)
        g_frame_sight = reckon(g_frame_levels);
}

SightForTheFrame::~SightForTheFrame() { --g_frame_depth; }

void observe_drawn_sight(SightObserver watching) { observer() = std::move(watching); }

}  // namespace qvx
