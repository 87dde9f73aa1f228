// The play screen's sprites: pictures that stand on a map cell and follow the scrolling view
// (site icons, spell effects, markers with their captions), marks on the minimap, and the
// pulsing picture. Each is shown to the players in its list (everyone while the list is empty),
// in computer players' turns only when it says so, and never while the end-turn dialog is up; a
// map sprite only while its frame touches the map view, and cut at the view's border (its
// caption too).
//
// The events are made on any thread and posted through the scene's queue (app/scene.h); they
// run on the render thread.
#ifndef QV_PLAY_MAP_SPRITES_H
#define QV_PLAY_MAP_SPRITES_H

#include <cstdint>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/display_event.h"
#include "alw/sprite.h"
#include "zul/point.h"

namespace game {

// A sprite event shown to a list of players.
class QuorvaneSpriteEvent : public alw::SpriteEvent {
public:
    QuorvaneSpriteEvent(float x, float y, alw::SpriteBase* sprite, bool loop);
    std::string getName() const override { return "QuorvaneSpriteEvent"; }

    // Appends the player unless listed already.
    void addPlayer(std::int32_t player);
    void removePlayer(std::int32_t player);
    void setShownInComputerTurn(bool shown) { shownInComputerTurn_ = shown; }
    const std::vector<std::int32_t>& getPlayers() const { return players_; }

protected:
    // Hidden in a computer player's turn unless shown then; with players listed, shown only to
    // the current one of them.
    bool isVisible() const override;

private:
    std::vector<std::int32_t> players_;
    bool shownInComputerTurn_ = true;
};

// A sprite standing on a map cell (its frame's corner on the cell's corner, or centred on the
// cell), under the dialogs. A caption and a minimap mark may go with it: the caption is shown
// and moved with the sprite and hidden with it; both go when the sprite goes.
class MapPosSpriteEvent : public QuorvaneSpriteEvent {
public:
    MapPosSpriteEvent(const zul::Point& cell, alw::SpriteBase* sprite, bool loop);
    ~MapPosSpriteEvent() override;
    std::string getName() const override { return "MapPosSpriteEvent"; }

    void setCentred(bool centred) { centred_ = centred; }
    const zul::Point& getCell() const { return cell_; }
    // The caption: Sylfaen 15 in the colours (background -1: none), the width -1 fitting the
    // text, a third of the frame right of the sprite's corner and wholly above the sprite's
    // frame, however many lines it has; replaces an older one. Its id.
    unsigned setText(const std::string& text, int width, int colour, int background);
    // The mark (taken over) centred on the cell's place on the minimap, one scale per axis;
    // replaces an older one. Its id.
    unsigned setMinimapMark(alw::DisplayEvent* mark, int column, int row, int width, int height);
    unsigned getCaptionId() const { return captionId_; }
    unsigned getMinimapMarkId() const { return minimapMarkId_; }

protected:
    // The screen position from the cell, every frame.
    void beforeDraw() override;
    void draw() override;
    void onHidden() override;
    bool isVisible() const override;

private:
    zul::Point frameSize() const;

    zul::Point cell_;
    bool centred_ = false;
    unsigned captionId_;
    unsigned minimapMarkId_;
};

// A map sprite whose frames are the cells of one picture file cut into a grid; a ".tga" file
// draws through its alpha channel. Centred on the cell. A file that cannot be read leaves the
// event without frames: it ends at once.
class MapPosGridSpriteEvent : public MapPosSpriteEvent {
public:
    // scale (above 0) stretches the picture; framesPerSecond 0 keeps the sprite's own pace.
    MapPosGridSpriteEvent(const std::string& file, const zul::Point& grid, const zul::Point& cell, bool loop,
                          int framesPerSecond = 0, double scale = 1.0);
    std::string getName() const override { return "MapPosGridSpriteEvent"; }
    bool hasSheet() const { return !sheet_.empty(); }

private:
    alw::albitmap sheet_;
};

// The picture file and grid of a marker kind (unknown kinds: the arrow).
struct MarkerSheet {
    const char* file;
    zul::Point grid;
};
MarkerSheet marker_sprite_file(int kind);

// A looping marker of a kind on a map cell.
class MarkerEvent : public MapPosGridSpriteEvent {
public:
    MarkerEvent(int column, int row, bool loop, int kind);
    std::string getName() const override { return "MarkerEvent"; }
    int getKind() const { return kind_; }

private:
    int kind_;
};

// A mark at a screen point on the minimap.
class MinimapSpriteEvent : public QuorvaneSpriteEvent {
public:
    MinimapSpriteEvent(float x, float y, alw::SpriteBase* sprite, bool loop);
    std::string getName() const override { return "MinimapSpriteEvent"; }

protected:
    bool isVisible() const override;
};

// A picture that pulses: `stillFrames` frames unchanged (mode 0) or invisible (mode 1), then
// `fadeFrames` frames darkening step by step (mode 0) or fading in (mode 1), and again.
class PulsingBitmapSprite : public alw::Sprite {
public:
    PulsingBitmapSprite(const alw::albitmap& picture, int fadeFrames, int stillFrames, int mode);

    int getFrameCount() const override { return stillFrames_ + fadeFrames_; }
    zul::Point getFrameSize() const override;
    void draw(int x, int y, BITMAP* destination) override;
    // The strength of the current frame: 0 in the still frames, then (frame - still) x
    // (255 / fade).
    int strength() const;

private:
    alw::albitmap picture_;
    alw::albitmap work_;
    int fadeFrames_;
    int stillFrames_;
    int mode_;
};

}  // namespace game

// The doors' work, on any thread; each answers the event's id, -1 when nothing is shown (an
// unreadable picture: a Warning).
int post_map_pos_grid_sprite_event(const std::string& file, const zul::Point& grid, const zul::Point& cell,
                                   bool loop, int framesPerSecond, double scale);
// The picture scaled to size x size, pulsing over the cell (20 fade frames).
int post_pulsing_icon_event(const std::string& file, const zul::Point& cell, int size);
// The viewers of a posted sprite event (nothing for other events or ids), on the render thread.
void add_display_event_viewer(int eventId, int playerId);
void remove_display_event_viewer(int eventId, int playerId);
void show_display_event_in_computer_turns(int eventId, bool shown);
// An objective's marker: the arrow over the cell with its caption (white on azure) and a
// pulsing sign on the minimap, both shown to the player only. The caption rewritten (nothing
// for an id that names no marker).
int post_objective_marker_event(const zul::Point& cell, const std::string& caption, int player);
void set_marker_caption(int eventId, const std::string& caption);
// Where an action report's fight was: its kind's marker over the cell (1 swords, 2 bow, 3 fire)
// and the exclamation sign pulsing on the minimap, shown to everyone.
int post_report_marker_event(const zul::Point& cell, int kind);

#endif
