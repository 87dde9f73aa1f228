/*
 * Defines the pointer-picture change event, with its own id counter, and the queue that runs such
 * events.
 */
#include "alw/mouse_sprite.h"

#include <cstdint>

namespace alw {

namespace {

// The id counter for every MouseSpriteChangeEvent, passed to zul::Event by address.
std::uint32_t g_mouse_sprite_event_ids = 0;

}  // namespace

MouseSpriteChangeEvent::MouseSpriteChangeEvent() : zul::Event(&g_mouse_sprite_event_ids, eRunning) {}

MouseSpriteManager::MouseSpriteManager()
    : zul::EventManager<MouseSpriteChangeEvent, zul::EventHandler>("MouseSpriteManager") {}

}  // namespace alw
