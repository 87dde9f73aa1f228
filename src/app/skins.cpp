/*
 * Builds the menu and play-screen skins from datafile bitmaps and image files. On an exact 800 x
 * 600 screen it picks the "_800" variant of each datafile object. The play skin keeps one desktop
 * per side in desktops_, with sides 0, 2 and 4 sharing the common one, and registers
 * draw_play_screen as its only under-layer callback. setMode swaps the single over-layer callback
 * between skull drawing and a no-op. drawBackground and draw_play_screen both take the recursive
 * game mutex, so the desktop, map view and panels are drawn in one locked pass.
 */
#include "app/skins.h"

#include <allegro.h>

#include <algorithm>
#include <mutex>

#include "alw/double_buffer.h"
#include "alw/mouse.h"
#include "alw/resource_manager.h"
#include "app/common/end_turn.h"
#include "app/common/game_mutex.h"
#include "app/common/screen_sight.h"
#include "app/resolution_config.h"
#include "app/screen_utils.h"
#include "army/army.h"
#include "play/play_screen_draw.h"

namespace game {

namespace {

// Pixel size of one map tile, used by drawSkulls to turn the layout's tile counts into pixels: 15
// tiles across give a 600-pixel wide map view.
constexpr int kMapCellPixels = 40;
// Each compass mark's top-left corner sits this many pixels left of and above its edge anchor.
constexpr int kCompassOffset = 8;
// The unit type whose presence in the selected army makes drawSkulls use the red-eyed picture.
constexpr int kRedEyedUnitType = 29;
// The side for which setMode installs the skull over layer; it is also the key of the "skin/dark"
// desktop.
constexpr int kDarkSide = 3;

// The object's name with "_800" on an 800 x 600 screen.
std::string for_screen(const std::string& name) {
    // Only the exact 800 x 600 size gets the suffix; 1024 x 768 or 800 x 640 keep the plain name.
    const zul::Point size = screen_size();
    return size.x == 800 && size.y == 600 ? name + "_800" : name;
}

// The callers here keep a non-null result in an albitmap and leave that albitmap empty otherwise.
BITMAP* resource_copy(const char* datafile, const std::string& name) {
    return alw::ResourceManager::getInstance()->getBitmapCopy(datafile, for_screen(name));
}

// Under-layer callback of the play skin. It holds the game mutex and a SightForTheFrame for the
// whole frame. It draws back to front: map view, minimap, the minimap's view frame, selected
// stack, compass, info panel over the skin's desktop, then status and turn number.
void draw_play_screen(QVPlayGameSkin& skin) {
    std::lock_guard<std::recursive_mutex> lock(get_game_mutex());
    const qvx::SightForTheFrame sight;
    draw_map_view();
    draw_minimap();
    draw_minimap_view();
    draw_selected_stack();
    if (!play_screen_hidden() && !is_in_minimap_area(alw::mouse::get_x(), alw::mouse::get_y()))
        skin.drawCompass();
    draw_info_panel(skin.getBackground());
    draw_player_status();
    draw_turn_number();
}

}  // namespace

// MENUBACK is optional. Without it getBackground returns null, and drawBackground draws only the
// under layer, which is empty for this skin.
QVMenuSkin::QVMenuSkin() : QVSkin(alw::blit_to_buffer) {
    if (BITMAP* copy = resource_copy("skin/common", "MENUBACK"))
        background_.reset(copy);
    set_panel_target_bitmap(alw::DoubleBuffer::getBuffer());
}

QVPlayGameSkin::QVPlayGameSkin()
    : QVSkin(alw::blit_to_buffer),
      skull_("assets/skins/dark/skull-small.png"),
      redEyedSkull_("assets/skins/dark/skull-small-red-eyed.png") {
    const char* const compass[4] = {"assets/skins/common/compass_n.tga", "assets/skins/common/compass_s.tga",
                                    "assets/skins/common/compass_w.tga", "assets/skins/common/compass_e.tga"};
    // Loaded in north, south, west, east order, matching the anchor order in drawCompass.
    for (int i = 0; i < 4; ++i)
        compass_[i].load(compass[i]);
    // Each desktop is a shared albitmap that stays empty if the datafile has no DESKTOP object, so
    // getBackground can give null even for a known side.
    auto desktop = [](const char* datafile) {
        auto bitmap = std::make_shared<alw::albitmap>();
        if (BITMAP* copy = resource_copy(datafile, "DESKTOP"))
            bitmap->reset(copy);
        return bitmap;
    };
    desktops_[0] = desktop("skin/common");
    desktops_[1] = desktop("skin/dwarf");
    // Sides 0, 2 and 4 share one bitmap object instead of holding separate copies.
    desktops_[2] = desktops_[0];
    desktops_[3] = desktop("skin/dark");
    desktops_[4] = desktops_[0];
    // The only under-layer callback; setMode changes only the over layer.
    under_.push_back(draw_play_screen);
    // Every setMode clears over_ and pushes one callback, so from here on over_ holds exactly one
    // entry.
    setMode(0);
}

BITMAP* QVPlayGameSkin::getBackground() const {
    // A mode outside 0 to 4 is not a key of desktops_: setMode(5) leaves the screen with no
    // background.
    const auto found = desktops_.find(mode_);
    return found != desktops_.end() ? found->second->get() : nullptr;
}

void QVPlayGameSkin::drawBackground() {
    // Under the game mutex from the desktop to the map view, so that the map view is drawn
    // where the desktop left room for it.
    std::lock_guard<std::recursive_mutex> lock(get_game_mutex());
    // Unlike QVSkin::drawBackground, the stored draw_ function is not used here; the desktop goes
    // through blit_to_buffer_around with the map view area.
    if (BITMAP* background = getBackground())
        alw::blit_to_buffer_around(0, 0, background, map_view_area());
    drawUnder();
}

void QVPlayGameSkin::setMode(int side) {
    mode_ = side;
    // Cleared first, so repeated calls never stack callbacks.
    over_.clear();
    if (side == kDarkSide)
        over_.push_back([](QVPlayGameSkin& skin) { skin.drawSkulls(); });
    else
        over_.push_back([](QVPlayGameSkin&) {});
}

void QVPlayGameSkin::drawCompass() {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // With no layout nothing is drawn, and the blender reset below is skipped as well.
    if (!layout)
        return;
    const zul::Point& at = layout->minimapPos;
    const zul::Point& size = layout->minimapSize;
    // The edge midpoints of the minimap: for a minimap at (600, 10) sized 180 x 160 they are (690,
    // 10), (690, 170), (600, 90) and (780, 90).
    const zul::Point anchors[4] = {{at.x + size.x / 2, at.y},
                                   {at.x + size.x / 2, at.y + size.y},
                                   {at.x, at.y + size.y / 2},
                                   {at.x + size.x, at.y + size.y / 2}};
    for (int i = 0; i < 4; ++i)
        alw::draw_bitmap_to_buffer(anchors[i].x - kCompassOffset, anchors[i].y - kCompassOffset,
                                   compass_[i].get(), true, -1);
    // Runs after all four marks, leaving Allegro's translucency blender set with zero colour
    // components for later drawing.
    set_trans_blender(0, 0, 0, 0);
}

void QVPlayGameSkin::drawSkulls() {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // Chosen before the layout check; a null selected_army gives the plain skull.
    const alw::albitmap& skull =
        selected_army != nullptr && selected_army->hasUnitOfType(kRedEyedUnitType) ? redEyedSkull_ : skull_;
    // A picture that failed to load is empty, and then no skull is drawn.
    if (!layout || skull.empty())
        return;
    const int hw = skull.getWidth() / 2;
    const int hh = skull.getHeight() / 2;
    const zul::Point& map = layout->mapPos;
    const int w = layout->tilesOnScreen.x * kMapCellPixels;
    const int h = layout->tilesOnScreen.y * kMapCellPixels;
    // Only the left mark's x is clamped: a map view at x 10 with a 32-pixel skull puts it at 0,
    // not -6.
    alw::draw_to_buffer(std::max(0, map.x - hw), map.y + h / 2 - hh, skull.get());
    // For a map at (0, 40) showing 15 x 12 tiles (600 x 480) and a 32 x 32 skull, the right mark
    // lands at (584, 264).
    alw::draw_to_buffer(map.x + w - hw, map.y + h / 2 - hh, skull.get());
    alw::draw_to_buffer(map.x + w / 2 - hw, map.y - hh, skull.get());
    alw::draw_to_buffer(map.x + w / 2 - hw, map.y + h - hh, skull.get());
}

}  // namespace game
