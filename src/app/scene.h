// The application's scene: the frame driver's handlers and stacks, and the current skin that
// the menu and play states replace. post_display_event and post_overlay_event put display
// events into its sprite manager from any thread.
#ifndef QV_APP_SCENE_H
#define QV_APP_SCENE_H

#include <memory>

#include "alw/input_handler.h"

namespace zul {
namespace gfx {
class Skin;
}
}  // namespace zul

namespace alw {
class DisplayEvent;
class MenuManager;
class SpriteManager;
}  // namespace alw

namespace game {

// The game's input handler: Allegro's with the key handler collection.
class AIH : public alw::AllegroInputHandler {};

class QuorvaneSceneManager {
public:
    // Creates the back buffer, the input handler, the menu manager and the sprite manager.
    QuorvaneSceneManager();
    virtual ~QuorvaneSceneManager();
    QuorvaneSceneManager(const QuorvaneSceneManager&) = delete;
    QuorvaneSceneManager& operator=(const QuorvaneSceneManager&) = delete;

    // One frame: input, the display events under the dialogs, the menus, the display events
    // over them, the flip. Render thread, under the scene mutex.
    void doUpdate();

    std::shared_ptr<zul::gfx::Skin> getSkin() const { return skin_; }
    void setSkin(std::shared_ptr<zul::gfx::Skin> skin) { skin_ = std::move(skin); }
    std::shared_ptr<alw::SpriteManager> getSpriteManager() const { return spriteManager_; }
    std::shared_ptr<alw::MenuManager> getMenuManager() const { return menuManager_; }
    std::shared_ptr<AIH> getInputHandler() const { return inputHandler_; }

private:
    std::shared_ptr<zul::gfx::Skin> skin_;
    std::shared_ptr<AIH> inputHandler_;
    std::shared_ptr<alw::MenuManager> menuManager_;
    std::shared_ptr<alw::SpriteManager> spriteManager_;
};

}  // namespace game

// Posts the event to the application's sprite manager under the scene mutex and answers its
// id; a null event (or no application) posts nothing and answers the invalid event id.
unsigned post_display_event(alw::DisplayEvent* event);
// The same at layer 500000, over the dialogs.
unsigned post_overlay_event(alw::DisplayEvent* event);

#endif
