#include "app/scene.h"

#include <allegro.h>

#include <climits>

#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/menu.h"
#include "app/application.h"
#include "zul/event.h"
#include "zul/log.h"

namespace game {

QuorvaneSceneManager::QuorvaneSceneManager()
    : inputHandler_(std::make_shared<AIH>()),
      menuManager_(std::make_shared<alw::MenuManager>()),
      spriteManager_(std::make_shared<alw::SpriteManager>()) {
    alw::DoubleBuffer::init();
}

QuorvaneSceneManager::~QuorvaneSceneManager() {
    ZUL_LOG_INFO("game::QuorvaneSceneManager::~QuorvaneSceneManager") << "~QuorvaneSceneManager()";
    skin_.reset();
    alw::DoubleBuffer::deinit();
}

void QuorvaneSceneManager::doUpdate() {
    inputHandler_->update();
    spriteManager_->processEvents(alw::SpriteEventHandler(1, INT_MIN, alw::kLayersUnderDialogsMax));
    menuManager_->processEvents(zul::EventHandler(1));
    spriteManager_->processEvents(alw::SpriteEventHandler(1, alw::kLayersOverDialogsMin, INT_MAX));
    alw::DoubleBuffer::flip();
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
