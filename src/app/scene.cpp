#include "app/scene.h"

#include "alw/display_event.h"
#include "alw/menu.h"
#include "alw/mouse_sprite.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "zul/event.h"
#include "zul/log.h"

namespace game {

QuorvaneSceneManager::QuorvaneSceneManager() {
    setInputHandler(std::make_shared<AIH>());
    pushMenuManager(std::make_shared<alw::MenuManager>());
    pushUIManager(std::make_shared<alw::UIManager>());
    setSpriteManager(std::make_shared<alw::SpriteManager>());
    setMouseSpriteManager(std::make_shared<alw::MouseSpriteManager>());
}

QuorvaneSceneManager::~QuorvaneSceneManager() {
    ZUL_LOG_INFO("game::QuorvaneSceneManager::~QuorvaneSceneManager") << "~QuorvaneSceneManager()";
    skin_.reset();
}

}  // namespace game

unsigned post_display_event(alw::DisplayEvent* event) {
    game::QuorVane* app = game::application;
    if (!event || !app) {
        delete event;
        return zul::Event::eInvalidId;
    }
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    const unsigned id = event->getId();
    app->getSceneManager().getSpriteManager()->postEvent(event);
    return id;
}

unsigned post_overlay_event(alw::DisplayEvent* event) {
    if (event)
        event->setPriority(alw::kLayersOverDialogsMin);
    return post_display_event(event);
}
