/*
 * Builds the play screen's sprite events and the functions that post them. A map sprite works out
 * its screen place from its cell before every frame, draws inside a clip held to the map view, and
 * on each drawn frame moves its caption (a separate text event found by id) beside its frame.
 * Visibility comes in layers: QuorvaneSpriteEvent checks the turn and the list of viewers, and the
 * map and minimap subclasses add the play-screen check, plus the view's rectangle for map sprites.
 * The post functions build an event, hand it to post_map_sprite_event and answer its id or -1.
 * Later changes to a posted event are queued through run_scene_work, which finds the event again
 * by its id.
 */
#include "play/map_sprites.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/draw_bitmap.h"
#include "alw/drawn_text.h"
#include "app/common/end_turn.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "play/map_view.h"
#include "play/minimap_picture.h"
#include "world/player.h"
#include "zul/log.h"

namespace game {

namespace {

constexpr int kCell = 40;
// Draw priority shared by every map and minimap sprite event.
constexpr int kMapSpriteLayer = 200000;
// Pulse lengths of the icon from post_pulsing_icon_event: 10 still frames, then 20 darkening
// frames, so one cycle is 30 frames.
constexpr int kPulseFrames = 20;
constexpr int kPulseStillFrames = 10;
// A caption's box stands over the map's units and sites: nearly opaque, so that they do not show
// through its text (at half they did).
constexpr int kCaptionOpacity = 200;

// Compares the last four characters without regard to case, so "SIGN.TGA" counts; a name shorter
// than four characters never does.
bool ends_with_tga(const std::string& file) {
    if (file.size() < 4)
        return false;
    std::string tail = file.substr(file.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".tga";
}

// How far a frame of that length moves to stand centred in a cell.
int centring(int length) { return length >= kCell ? -(length - kCell) / 2 : (kCell - length) / 2; }

// The picture as a 32-bit bitmap (a file with alpha keeps its channel); empty when unreadable.
alw::albitmap load_picture(const std::string& file) {
    alw::albitmap picture;
    picture.load(file.c_str());
    if (picture.empty())
        ZUL_LOG_WARNING("load_map_sprite_picture") << "cannot read the picture " << file;
    return picture;
}

// While it lives, drawing into the back buffer stays inside the map view (and inside the clip
// the buffer had, which it gets back afterwards): a frame or caption on a cell at the view's
// border is cut there, not drawn over the panels beside and below the map.
class MapViewClip {
public:
    // Takes the clip the buffer already has (or the whole buffer when clipping is off) and narrows
    // it to the map view: the layout's map corner and its cell count times kMapCellPixels. Without
    // a back buffer it does nothing, and the destructor then restores nothing either.
    MapViewClip() : buffer_(alw::DoubleBuffer::getBuffer()) {
        if (buffer_ == nullptr)
            return;
        clipped_ = get_clip_state(buffer_) != 0;
        get_clip_rect(buffer_, &x1_, &y1_, &x2_, &y2_);
        // Allegro's clip rectangle is inclusive, so an unclipped buffer of width w spans 0..w-1.
        const zul::Rect room = clipped_ ? zul::Rect(x1_, y1_, x2_, y2_) : zul::Rect(0, 0, buffer_->w - 1, buffer_->h - 1);
        const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
        const zul::Point corner = layout ? layout->mapPos : zul::Point(0, 0);
        const zul::Point size = layout ? layout->tilesOnScreen * kMapCellPixels : zul::Point(0, 0);
        // Each edge takes the tighter of the old clip and the view, so the result never reaches
        // past either of them.
        set_clip_rect(buffer_, std::max(room.x1, corner.x), std::max(room.y1, corner.y),
                      std::min(room.x2, corner.x + size.x - 1), std::min(room.y2, corner.y + size.y - 1));
        set_clip_state(buffer_, 1);
    }
    // Puts back the exact rectangle and on/off state read in the constructor, so later drawing
    // sees the buffer as it was before.
    ~MapViewClip() {
        if (buffer_ == nullptr)
            return;
        set_clip_rect(buffer_, x1_, y1_, x2_, y2_);
        set_clip_state(buffer_, clipped_ ? 1 : 0);
    }
    MapViewClip(const MapViewClip&) = delete;
    MapViewClip& operator=(const MapViewClip&) = delete;

private:
    BITMAP* buffer_;
    // These defaults stay in place only when there is no buffer, and the destructor returns before
    // it reads them.
    bool clipped_ = true;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// A map sprite's caption, cut at the map view's border as its sprite is.
class MapCaptionEvent : public alw::TextEvent {
public:
    using alw::TextEvent::TextEvent;
    std::string getName() const override { return "MapCaptionEvent"; }
    void doAction() override {
        // The clip lives only while the text draws itself, so the caption is cut at the view's
        // border just as its sprite is.
        const MapViewClip clip;
        alw::TextEvent::doAction();
    }
};

// Where a sprite's caption stands: a third of the frame's width in, its lower edge just above
// the frame, so that a caption of any number of lines leaves the marker free; just below the
// frame where the map view leaves no room above it.
zul::Point caption_place(int x, int y, const zul::Point& frame, const alw::DisplayEvent* caption) {
    const auto* text = dynamic_cast<const alw::TextEvent*>(caption);
    // A caption that is not a text event, or a null one, is taken to be a third of the frame's
    // height.
    const int height = text ? text->getSize().y + 1 : frame.y / 3;
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    const int viewTop = layout ? layout->mapPos.y : 0;
    // Example: a 48x48 frame at (100,80) and a caption 16 high (height 17), with the view's top at
    // 20, give (116,63). The same sprite at y 30 would have its caption start above 20, so the
    // caption goes below it, to y 79.
    return zul::Point(x + frame.x / 3, y - height >= viewTop ? y - height : y + frame.y + 1);
}

// Queues a change to a posted event and looks the event up by id only when the work runs. An id
// whose event is gone, or is not an Event, is passed over by the dynamic_cast.
template <class Event>
void with_sprite_event(int eventId, void (*change)(Event&, int), int value) {
    const unsigned id = static_cast<unsigned>(eventId);
    // -1 is what the posting functions answer when nothing was posted, so nothing is queued for
    // it.
    if (eventId == -1)
        return;
    run_scene_work([id, change, value] {
        if (auto* event = dynamic_cast<Event*>(find_display_event(id)))
            change(*event, value);
    });
}

}  // namespace

QuorvaneSpriteEvent::QuorvaneSpriteEvent(float x, float y, alw::SpriteBase* sprite, bool loop)
    : alw::SpriteEvent(x, y, sprite, loop) {}

void QuorvaneSpriteEvent::addPlayer(std::int32_t player) {
    // A player is listed at most once.
    if (std::find(players_.begin(), players_.end(), player) == players_.end())
        players_.push_back(player);
}

void QuorvaneSpriteEvent::removePlayer(std::int32_t player) {
    // Erase-remove drops every copy of the id; an id that is not listed leaves the list as it is.
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

bool QuorvaneSpriteEvent::isVisible() const {
    // This check runs first, so it hides even sprites whose list of viewers is empty.
    if (!shownInComputerTurn_ && PlayerUtil::isComputerTurn())
        return false;
    if (players_.empty())
        return true;
    const Player* viewer = current_player;
    // When viewers are listed and there is no current player, the sprite is hidden.
    return viewer && std::find(players_.begin(), players_.end(), viewer->getId()) != players_.end();
}

// The starting position is the cell's corner, not centred; beforeDraw sets the real one on every
// frame.
MapPosSpriteEvent::MapPosSpriteEvent(const zul::Point& cell, alw::SpriteBase* sprite, bool loop)
    : QuorvaneSpriteEvent(static_cast<float>(map_col_to_screen_x(cell.x)),
                          static_cast<float>(map_row_to_screen_y(cell.y)), sprite, loop),
      cell_(cell),
      captionId_(zul::Event::eInvalidId),
      minimapMarkId_(zul::Event::eInvalidId) {
    setPriority(kMapSpriteLayer);
}

// The caption and the minimap mark are separate posted events, removed here by id so that they do
// not outlive the sprite.
MapPosSpriteEvent::~MapPosSpriteEvent() {
    remove_display_event(captionId_);
    remove_display_event(minimapMarkId_);
}

zul::Point MapPosSpriteEvent::frameSize() const { return sprite_ ? sprite_->getFrameSize() : zul::Point(); }

// Worked out again from the cell and the view's scroll before each frame, so the sprite follows
// scrolling without being moved.
void MapPosSpriteEvent::beforeDraw() {
    int x = map_col_to_screen_x(cell_.x);
    int y = map_row_to_screen_y(cell_.y);
    // Centring uses the current frame size against kCell, so a frame larger than a cell overhangs
    // evenly: a 50-pixel frame moves -5 and a 30-pixel one +5.
    if (centred_) {
        const zul::Point size = frameSize();
        x += centring(size.x);
        y += centring(size.y);
    }
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void MapPosSpriteEvent::draw() {
    {
        // The clip is limited to the sprite alone and restored before the caption is touched.
        const MapViewClip clip;
        alw::SpriteEvent::draw();
    }
    if (alw::DisplayEvent* caption = find_display_event(captionId_)) {
        // The caption is set running on each drawn frame, so a caption that onHidden held back
        // returns when its sprite is drawn again, at the place caption_place gives from the
        // sprite's current position.
        caption->setState(zul::Event::eRunning);
        const zul::Point at = caption_place(static_cast<int>(x_), static_cast<int>(y_), frameSize(), caption);
        caption->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    }
}

void MapPosSpriteEvent::onHidden() {
    // The caption is an event with its own state; putting it back to eNew keeps it from running
    // while its sprite is not shown.
    if (alw::DisplayEvent* caption = find_display_event(captionId_))
        caption->setState(zul::Event::eNew);
}

bool MapPosSpriteEvent::isVisible() const {
    const zul::Point size = frameSize();
    const int x = static_cast<int>(x_);
    const int y = static_cast<int>(y_);
    // Only the frame's top-left and bottom-right corners are tested against the map view.
    if (!is_in_map_area(x, y) && !is_in_map_area(x + size.x, y + size.y))
        return false;
    return QuorvaneSpriteEvent::isVisible() && !play_screen_hidden();
}

unsigned MapPosSpriteEvent::setText(const std::string& text, int width, int colour, int background) {
    auto* caption = new MapCaptionEvent(0.0f, 0.0f, width, text, get_font_sylfaen15(), colour, background, -1, 0, 0,
                                        colour);
    caption->setOpacity(kCaptionOpacity);
    // The caption is placed now from the sprite's current position so that it stands right before
    // the first draw; draw places it again on every frame.
    const zul::Point at = caption_place(static_cast<int>(x_), static_cast<int>(y_), frameSize(), caption);
    caption->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    // The old caption is removed before the new one is posted, so at most one caption id is held.
    remove_display_event(captionId_);
    captionId_ = post_map_sprite_event(caption);
    return captionId_;
}

unsigned MapPosSpriteEvent::setMinimapMark(alw::DisplayEvent* mark, int column, int row, int width, int height) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // A null mark answers eInvalidId and leaves any older mark in place.
    if (!mark)
        return zul::Event::eInvalidId;
    if (layout) {
        // The mark's centre goes on the cell's place, so a 16x16 sign is shifted 8 pixels left and
        // 8 up. Without a layout the mark is posted at the position it already has.
        const zul::Point at = minimap_cell_offset(column, row, layout->minimapSize);
        mark->setPosition(static_cast<float>(layout->minimapPos.x + at.x - width / 2),
                          static_cast<float>(layout->minimapPos.y + at.y - height / 2));
    }
    remove_display_event(minimapMarkId_);
    minimapMarkId_ = post_map_sprite_event(mark);
    return minimapMarkId_;
}

MapPosGridSpriteEvent::MapPosGridSpriteEvent(const std::string& file, const zul::Point& grid, const zul::Point& cell,
                                             bool loop, int framesPerSecond, double scale)
    : MapPosSpriteEvent(cell, nullptr, loop), sheet_(load_picture(file)) {
    setCentred(true);
    // With an unreadable file or a grid below 1x1 the event keeps no sprite: frameSize answers an
    // empty point and hasSheet answers false.
    if (sheet_.empty() || grid.x < 1 || grid.y < 1)
        return;
    if (scale > 0 && scale != 1.0) {
        // Each side stays at least as large as the grid's count, so every grid cell keeps a pixel.
        // A 300x300 sheet at 0.5 becomes 150x150; at 0.001 with a 3x3 grid it becomes 3x3.
        const int w = std::max(grid.x, static_cast<int>(sheet_.getWidth() * scale));
        const int h = std::max(grid.y, static_cast<int>(sheet_.getHeight() * scale));
        sheet_.resize(w, h);
    }
    auto* sprite = new alw::GridSprite();
    // The sprite draws from sheet_'s bitmap, which is a member and so lasts as long as the event.
    sprite->setGrid(sheet_.get(), grid);
    sprite->setAlpha(ends_with_tga(file));
    if (framesPerSecond > 0)
        sprite->setFps(framesPerSecond);
    sprite_ = sprite;
    startAnimation(loop);
}

MarkerSheet marker_sprite_file(int kind) {
    // Kind 0 and any number outside 1..3 fall to the arrow; objective markers use kind 0.
    switch (kind) {
    case 1:
        return {"assets/sprites/swords_marker.tga", zul::Point(3, 3)};
    case 2:
        return {"assets/sprites/bow_marker.tga", zul::Point(3, 3)};
    case 3:
        return {"assets/sprites/magic/fire_burn_magic.bmp", zul::Point(5, 5)};
    default:
        return {"assets/sprites/arrow_marker.bmp", zul::Point(3, 3)};
    }
}

MarkerEvent::MarkerEvent(int column, int row, bool loop, int kind)
    : MapPosGridSpriteEvent(marker_sprite_file(kind).file, marker_sprite_file(kind).grid, zul::Point(column, row),
                            loop),
      kind_(kind) {}

MinimapSpriteEvent::MinimapSpriteEvent(float x, float y, alw::SpriteBase* sprite, bool loop)
    : QuorvaneSpriteEvent(x, y, sprite, loop) {
    setPriority(kMapSpriteLayer);
}

bool MinimapSpriteEvent::isVisible() const { return QuorvaneSpriteEvent::isVisible() && !play_screen_hidden(); }

// fadeFrames is held to at least 1 so that strength never divides by zero; a negative stillFrames
// becomes 0.
PulsingBitmapSprite::PulsingBitmapSprite(const alw::albitmap& picture, int fadeFrames, int stillFrames, int mode)
    : picture_(picture),
      fadeFrames_(std::max(1, fadeFrames)),
      stillFrames_(std::max(0, stillFrames)),
      mode_(mode) {
    // The work bitmap, the picture's size, is made only when the picture loaded.
    if (!picture_.empty())
        work_.reset(alw::create_bitmap32(picture_.getWidth(), picture_.getHeight()));
}

zul::Point PulsingBitmapSprite::getFrameSize() const { return picture_.empty() ? zul::Point() : picture_.getSize(); }

int PulsingBitmapSprite::strength() const {
    // Example: 20 fade frames and 10 still give 255 / 20 = 12 per step. Frames 0-9 give 0, and
    // frame 29 gives 19 x 12 = 228, so 255 itself is reached only when the fade count divides it.
    return frame_ < stillFrames_ ? 0 : (frame_ - stillFrames_) * (255 / fadeFrames_);
}

void PulsingBitmapSprite::draw(int x, int y, BITMAP* destination) {
    // Modes other than 0 and 1 draw nothing.
    if (picture_.empty() || !destination || (mode_ != 0 && mode_ != 1))
        return;
    BITMAP* source = picture_.get();
    // A picture with alpha is first drawn through alw::draw_bitmap onto the work bitmap, which is
    // cleared to the mask colour, and that copy is what gets blitted; without a work bitmap the
    // picture is used as it is.
    if (hasAlpha() && !work_.empty()) {
        clear_to_color(work_.get(), bitmap_mask_color(work_.get()));
        alw::draw_bitmap(source, work_.get(), 0, 0, true, -1);
        source = work_.get();
    }
    const int level = strength();
    alw::tell_drawn_picture(source, destination, x, y, alw::PictureBlend::Masked, mode_ == 0 ? -1 : level);
    // Mode 0 uses Allegro's lit sprite with a black blend colour, so level 0 leaves the picture
    // unchanged and higher levels darken it. Mode 1 draws it translucent with the level as its
    // alpha, so level 0 is invisible.
    if (mode_ == 0) {
        set_trans_blender(0, 0, 0, 0);
        draw_lit_sprite(destination, source, x, y, level);
    } else {
        set_trans_blender(0, 0, 0, level);
        draw_trans_sprite(destination, source, x, y);
    }
    // The blender is reset so that later translucent drawing does not inherit this alpha.
    set_trans_blender(0, 0, 0, 0);
}

}  // namespace game

int post_map_pos_grid_sprite_event(const std::string& file, const zul::Point& grid, const zul::Point& cell,
                                   bool loop, int framesPerSecond, double scale) {
    auto* event = new game::MapPosGridSpriteEvent(file, grid, cell, loop, framesPerSecond, scale);
    // An event whose picture did not load is deleted here without being posted, and the answer is
    // -1.
    if (!event->hasSheet()) {
        delete event;
        return -1;
    }
    const unsigned id = post_map_sprite_event(event);
    return id == zul::Event::eInvalidId ? -1 : static_cast<int>(id);
}

int post_pulsing_icon_event(const std::string& file, const zul::Point& cell, int size) {
    alw::albitmap picture = game::load_picture(file);
    if (picture.empty() || size < 1)
        return -1;
    // Resized before the sprite copies it, so every frame is size x size.
    picture.resize(size, size);
    auto* sprite = new game::PulsingBitmapSprite(picture, game::kPulseFrames, game::kPulseStillFrames, 0);
    sprite->setAlpha(game::ends_with_tga(file));
    auto* event = new game::MapPosSpriteEvent(cell, sprite, true);
    event->setCentred(true);
    const unsigned id = post_map_sprite_event(event);
    return id == zul::Event::eInvalidId ? -1 : static_cast<int>(id);
}

// These three queue their change through with_sprite_event, so it is made on the render thread and
// only if the id still names a QuorvaneSpriteEvent at that time.
void add_display_event_viewer(int eventId, int playerId) {
    game::with_sprite_event<game::QuorvaneSpriteEvent>(
        eventId, [](game::QuorvaneSpriteEvent& event, int player) { event.addPlayer(player); }, playerId);
}

void remove_display_event_viewer(int eventId, int playerId) {
    game::with_sprite_event<game::QuorvaneSpriteEvent>(
        eventId, [](game::QuorvaneSpriteEvent& event, int player) { event.removePlayer(player); }, playerId);
}

void show_display_event_in_computer_turns(int eventId, bool shown) {
    game::with_sprite_event<game::QuorvaneSpriteEvent>(
        eventId, [](game::QuorvaneSpriteEvent& event, int on) { event.setShownInComputerTurn(on != 0); }, shown);
}

namespace {

// A looping marker of the kind over the cell with the exclamation sign pulsing on the minimap as
// its mark (mode as PulsingBitmapSprite's), both shown to the player (0: everyone); posted.
int post_signed_marker(const zul::Point& cell, int kind, int signMode, const std::string& caption, int player) {
    auto* marker = new game::MarkerEvent(cell.x, cell.y, true, kind);
    if (!caption.empty())
        marker->setText(caption, -1, alw::color_white, alw::color_azure);
    // Without the sign picture, the marker is posted with no minimap mark.
    const alw::albitmap sign = game::load_picture("assets/images/excl_sign.bmp");
    if (!sign.empty()) {
        auto* mark =
            new game::MinimapSpriteEvent(0.0f, 0.0f, new game::PulsingBitmapSprite(sign, 20, 0, signMode), true);
        // The marker and its mark carry the same single viewer, so they show and hide together;
        // player 0 leaves both lists empty, which shows them to everyone.
        if (player != 0)
            mark->addPlayer(player);
        marker->setMinimapMark(mark, cell.x, cell.y, sign.getWidth(), sign.getHeight());
    }
    if (player != 0)
        marker->addPlayer(player);
    const unsigned id = post_map_sprite_event(marker);
    return id == zul::Event::eInvalidId ? -1 : static_cast<int>(id);
}

}  // namespace

int post_objective_marker_event(const zul::Point& cell, const std::string& caption, int player) {
    // Kind 0 gives the arrow, and sign mode 1 makes the minimap sign fade in from invisible.
    return post_signed_marker(cell, 0, 1, caption, player);
}

// Sign mode 0 makes the minimap sign darken; there is no caption and player 0 shows it to
// everyone.
int post_report_marker_event(const zul::Point& cell, int kind) { return post_signed_marker(cell, kind, 0, "", 0); }

void set_marker_caption(int eventId, const std::string& caption) {
    if (eventId == -1)
        return;
    const unsigned id = static_cast<unsigned>(eventId);
    // The caption is captured by value because the work runs later on the render thread.
    run_scene_work([id, caption] {
        if (auto* marker = dynamic_cast<game::MarkerEvent*>(find_display_event(id)))
            marker->setText(caption, -1, alw::color_white, alw::color_azure);
    });
}
