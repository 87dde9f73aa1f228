/*
 * draw_minimap builds the minimap each frame in two layers. A ground picture of every cell's
 * colour is cached in g_ground, remade only when something it was made from has changed, and
 * copied into minimap_bitmap. Site and army marks are then drawn over it at positions from
 * minimap_cell_offset: cities as 5 x 5 squares, then huts and villages as 2 x 2 squares, then
 * armies as single pixels, so later marks cover earlier ones. Sites are marked whatever the sight;
 * only armies are filtered by it.
 */
#include "play/minimap_picture.h"

#include <allegro.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "app/common/end_turn.h"
#include "app/common/screen_sight.h"
#include "app/resolution_config.h"
#include "army/army.h"
#include "play/play_screen_draw.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/terrain.h"

namespace {

// The brightness kept for unseen cells, in percent: a channel of 200 becomes 200 * 60 / 100 = 120.
constexpr int kUnseenPercent = 60;

// The owner's colour as a colour of the screen; false for a site or army without an owner.
bool owner_colour(int ownerId, int& colour, const Player** owner) {
    const Player* player = PlayerUtil::getPlayerById(ownerId);
    if (!player)
        return false;
    const int packed = player->getColour();
    // The player's colour is packed as 0xRRGGBB; 0x3366CC unpacks to makecol(0x33, 0x66, 0xCC) in
    // whatever colour depth is set.
    colour = makecol((packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF);
    if (owner)
        *owner = player;
    return true;
}

template <class Site>
void mark_sites(BITMAP* bitmap, const zul::Point& size, int extent) {
    for (const Site* site : Site::list) {
        if (!site || !site->isInUse())
            continue;
        int colour = 0;
        if (!owner_colour(site->getOwner(), colour, nullptr))
            continue;
        const zul::Point at = minimap_cell_offset(site->x, site->y, size);
        // The square spans extent + 1 pixels a side, because rectfill includes both corners:
        // extent 1 gives 2 x 2.
        rectfill(bitmap, at.x, at.y, at.x + extent, at.y + extent, colour);
    }
}

}  // namespace

zul::Point minimap_cell_offset(int column, int row, const zul::Point& minimapSize) {
    // With no map the factors are 0, so every cell maps to (0, 0) instead of dividing by zero.
    const double sx = map_width > 0 ? static_cast<double>(minimapSize.x) / map_width : 0.0;
    const double sy = map_height > 0 ? static_cast<double>(minimapSize.y) / map_height : 0.0;
    // Rounding is upward: a 150-pixel minimap of a 100-column map gives 1.5 per column, so column
    // 7 lands at ceil(10.5) = 11.
    return zul::Point(static_cast<int>(std::ceil(column * sx)), static_cast<int>(std::ceil(row * sy)));
}

int minimap_cell_colour(const qvx::Sight& sight, int column, int row) {
    const MapPos* cell = get_map_pos(column, row);
    const Terrain* terrain = cell ? cell->getTerrain() : nullptr;
    if (!terrain)
        return makecol(0, 0, 0);
    TerrainColour c = terrain->getMinimapColour();
    if (sight.level(*cell) == 0) {
        c.red = c.red * kUnseenPercent / 100;
        c.green = c.green * kUnseenPercent / 100;
        c.blue = c.blue * kUnseenPercent / 100;
    }
    return makecol(c.red, c.green, c.blue);
}

namespace {

// What a cell's minimap colour is made of (minimap_cell_colour): its terrain code, whether a
// road crosses it and whether it is unexplored.
std::int64_t ground_key(const qvx::Sight& sight, const MapPos& cell) {
    // The terrain code sits in the high bits, the road in bit 1 and unseen in bit 0: terrain 5
    // with a road, seen, gives 5 << 2 | 2 = 22.
    return (static_cast<std::int64_t>(cell.terrain_code) << 2) | (cell.hasRoad() ? 2 : 0) |
           (sight.level(cell) == 0 ? 1 : 0);
}

// The minimap's ground: every cell's colour stretched to the minimap's size, kept between
// frames. It is made again only when the map's size, the minimap's size, the colour depth or
// what some cell's colour is made of differs from what it was made from: the check is one read
// of each cell a frame, where making it looks up every cell's terrain and writes and stretches
// a picture. Let go with the minimap's picture (release_minimap_bitmap).
class MinimapGround {
public:
    BITMAP* get(const qvx::Sight& sight, const zul::Point& size) {
        if (!current(sight, size))
            make(sight, size);
        return picture_;
    }
    void release() {
        if (picture_ != nullptr)
            destroy_bitmap(picture_);
        picture_ = nullptr;
        keys_.clear();
    }

private:
    bool current(const qvx::Sight& sight, const zul::Point& size) const {
        // The cheap tests run first. create_bitmap uses the current colour depth, so a change of
        // depth also forces a remake.
        if (picture_ == nullptr || picture_->w != size.x || picture_->h != size.y ||
            bitmap_color_depth(picture_) != get_color_depth() || mapWidth_ != map_width || mapHeight_ != map_height)
            return false;
        // Keys are compared in the same row-major order make pushed them. While picture_ exists
        // and the map's size matches, keys_ holds exactly map_width * map_height entries, so the
        // index stays in range.
        std::size_t i = 0;
        for (int row = 0; row < map_height; ++row)
            for (int column = 0; column < map_width; ++column) {
                const MapPos* cell = get_map_pos(column, row);
                if (keys_[i++] != (cell ? ground_key(sight, *cell) : -1))
                    return false;
            }
        return true;
    }
    void make(const qvx::Sight& sight, const zul::Point& size) {
        // Releasing first means a failure below leaves picture_ null, so the next get tries again
        // instead of returning a stale picture.
        release();
        alw::albitmap cells(create_bitmap(map_width, map_height));
        if (cells.empty())
            return;
        picture_ = create_bitmap(size.x, size.y);
        if (picture_ == nullptr)
            return;
        keys_.reserve(static_cast<std::size_t>(map_width) * map_height);
        for (int row = 0; row < map_height; ++row)
            for (int column = 0; column < map_width; ++column) {
                const MapPos* cell = get_map_pos(column, row);
                keys_.push_back(cell ? ground_key(sight, *cell) : -1);
                putpixel(cells.get(), column, row, minimap_cell_colour(sight, column, row));
            }
        // One pixel per cell is drawn first and then scaled in a single stretch_blit, rather than
        // filling a rectangle per cell.
        stretch_blit(cells.get(), picture_, 0, 0, map_width, map_height, 0, 0, size.x, size.y);
        mapWidth_ = map_width;
        mapHeight_ = map_height;
    }

    BITMAP* picture_ = nullptr;
    int mapWidth_ = 0;
    int mapHeight_ = 0;
    std::vector<std::int64_t> keys_;
};

MinimapGround g_ground;

}  // namespace

void release_minimap_ground() { g_ground.release(); }

void draw_minimap() {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!layout || map_width < 1 || map_height < 1 || layout->minimapSize.x < 1 || layout->minimapSize.y < 1 ||
        play_screen_hidden())
        return;
    const qvx::Sight sight = qvx::drawn_sight(qvx::SightReader::kMinimap);
    const zul::Point size = layout->minimapSize;
    // When the layout changes the minimap's size, the old picture is dropped and recreated at the
    // new size just below.
    if (minimap_bitmap && (minimap_bitmap->w != size.x || minimap_bitmap->h != size.y))
        release_minimap_bitmap();
    BITMAP* ground = g_ground.get(sight, size);
    if (!minimap_bitmap)
        minimap_bitmap = create_bitmap(size.x, size.y);
    BITMAP* picture = minimap_bitmap;
    // Either picture can be missing if bitmap creation failed; then nothing is drawn this frame.
    if (!picture || !ground)
        return;
    blit(ground, picture, 0, 0, 0, 0, size.x, size.y);

    for (const City* city : City::list) {
        if (!city || !city->isInUse())
            continue;
        int colour = 0;
        const Player* owner = nullptr;
        // owner_colour sets owner whenever it returns true, so the dereference below always has a
        // player.
        if (!owner_colour(city->getOwner(), colour, &owner))
            continue;
        const zul::Point at = minimap_cell_offset(city->x, city->y, size);
        rectfill(picture, at.x, at.y, at.x + 4, at.y + 4, colour);
        // Dark and neutral owners get a frame around their 5 x 5 square, dark red or black; other
        // owners' cities stay plain.
        if (owner->isDark())
            rect(picture, at.x, at.y, at.x + 4, at.y + 4, alw::color_dark_red);
        else if (owner->isNeutral())
            rect(picture, at.x, at.y, at.x + 4, at.y + 4, alw::color_black);
    }
    mark_sites<Hut>(picture, size, 1);
    mark_sites<Village>(picture, size, 1);
    for (const Army* army : Army::list) {
        if (!army || !army->isInUse() || !sight.shows(*army))
            continue;
        int colour = 0;
        if (!owner_colour(army->getOwner(), colour, nullptr))
            continue;
        const zul::Point at = minimap_cell_offset(army->x, army->y, size);
        putpixel(picture, at.x, at.y, colour);
    }
}
