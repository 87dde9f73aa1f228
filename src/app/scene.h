// The application's scene: the toolkit's frame driver with every slot filled (the game's input
// handler, one menu manager and one UI manager at the bottom of their stacks, the sprite
// manager, the mouse sprite manager), and the current skin that the menu and play states
// replace. post_display_event and post_overlay_event put display events into its sprite
// manager from any thread.
#ifndef QV_APP_SCENE_H
#define QV_APP_SCENE_H

#include <memory>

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

// Posts the event to the application's sprite manager under the scene mutex and answers its
// id; a null event (or no application) posts nothing and answers the invalid event id.
unsigned post_display_event(alw::DisplayEvent* event);
// The same at layer 500000, over the dialogs.
unsigned post_overlay_event(alw::DisplayEvent* event);

#endif
