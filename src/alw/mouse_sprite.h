// Changes of the mouse pointer's picture, queued and run once per frame by the scene (after
// the display events, before the flip). The game's scene manager holds one manager from its
// construction; the game defines no change of its own and posts none, so the queue is empty
// at every frame and at shut-down ("Events to delete = 0").
#ifndef ALW_MOUSE_SPRITE_H
#define ALW_MOUSE_SPRITE_H

#include <string>

#include "zul/event.h"
#include "zul/event_manager.h"

namespace alw {

// One change of the pointer's picture; running from the start, with the next id of its kind.
class MouseSpriteChangeEvent : public zul::Event {
public:
    MouseSpriteChangeEvent();
    std::string getName() const override { return "MouseSpriteChangeEvent"; }
};

// The queue under the name "MouseSpriteManager": posting writes a Debug line, closing deletes
// what is left with a count.
class MouseSpriteManager : public zul::EventManager<MouseSpriteChangeEvent, zul::EventHandler> {
public:
    MouseSpriteManager();
};

}  // namespace alw

#endif
