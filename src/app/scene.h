// The application's scene: the toolkit's frame driver with every slot filled (the game's input
// handler, one menu manager and one UI manager at the bottom of their stacks, the sprite
// manager, the mouse sprite manager), and the current skin that the menu and play states
// replace.
//
// Display events and dialogs belong to the render thread. Another thread hands its posts,
// deletions, queued dialogs and dialog closes to one queue of scene work with its own mutex;
// every frame step (the render task, a modal dialog's loop, a frame run by the engine) empties
// it in order under the scene mutex. Work done by the thread that holds the scene mutex (or
// that takes it at once, between frames) runs directly, after what is queued. So a worker
// never waits for the scene mutex, which the render thread keeps for as long as a modal
// dialog is open.
#ifndef QV_APP_SCENE_H
#define QV_APP_SCENE_H

#include <functional>
#include <memory>
#include <vector>

#include "alw/input_handler.h"
#include "alw/scene_manager.h"

namespace zul {
namespace gfx {
class Skin;
}
}  // namespace zul

namespace alw {
class DisplayEvent;
}  // namespace alw

namespace game {

// The game's input handler: Allegro's, with the collection of the game's key handlers.
class AIH : public alw::AllegroInputHandler, public alw::KeyHandlersCollection {};

class QuorvaneSceneManager : public alw::SceneManager {
public:
    // The back buffer (the base), an empty skin, then the input handler, a menu manager and a
    // UI manager pushed, the sprite manager and the mouse sprite manager: every slot is set
    // and each stack holds one manager before the first frame.
    QuorvaneSceneManager();
    // Releases the skin, then the base (the back buffer first, then the handlers and stacks).
    ~QuorvaneSceneManager() override;

    // The current skin; empty until the first menu or play state sets one.
    std::shared_ptr<zul::gfx::Skin> getSkin() const { return skin_; }
    // Replaces the skin; the previous one goes when its last holder (a display event) does.
    void setSkin(std::shared_ptr<zul::gfx::Skin> skin) { skin_ = std::move(skin); }

private:
    std::shared_ptr<zul::gfx::Skin> skin_;
};

}  // namespace game

// Runs the work on the render thread: at once when this thread holds the scene mutex or gets
// it without waiting (queued work first), else at the next frame step. Without an
// application the work is dropped.
void run_scene_work(std::function<void()> work);
// The queued scene work, in order (a frame step, under the scene mutex).
void run_queued_scene_work();

// Posts the event to the application's sprite manager (as scene work) and answers its id at
// once; a null event (or no application) posts nothing and answers the invalid event id.
unsigned post_display_event(alw::DisplayEvent* event);
// The same at layer 200000 (map sprites, markers, captions, minimap marks).
unsigned post_map_sprite_event(alw::DisplayEvent* event);
// The same at layer 500000, over the dialogs.
unsigned post_overlay_event(alw::DisplayEvent* event);
// The queued or posted event of that id; null for the invalid id, a finished one or while
// the manager closes. Render thread only.
alw::DisplayEvent* find_display_event(unsigned id);
// The event of that id is marked done (the manager removes and destroys it on its next pass);
// the invalid id and unknown ids do nothing. Any thread, as scene work.
void remove_display_event(unsigned id);
// Removes every entry equal to the id from the list, then the event.
void delete_display_event_in_list(unsigned id, std::vector<unsigned>& ids);
// Removes every valid event of the list, then empties it.
void delete_display_events(std::vector<unsigned>& ids);
// Every event of the map sprites' layer (the play screen's sprites, markers, captions and
// minimap marks) removed, as remove_display_event does: a game that stops takes them along.
void remove_map_sprite_events();
// Every running event of the scene back to new (not drawn), and running again.
void suspend_display_events();
void resume_display_events();

#endif
