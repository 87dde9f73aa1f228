// Changes of the mouse pointer's picture, queued and run once per frame by the scene (after
// the display events, before the flip). The program defines no change yet, so the queue stays
// empty; the application shell fills it.
#ifndef ALW_MOUSE_SPRITE_H
#define ALW_MOUSE_SPRITE_H

#include "zul/event.h"
#include "zul/event_manager.h"

namespace alw {

// One change of the pointer's picture; running from the start, with the next id of its kind.
class MouseSpriteChangeEvent : public zul::Event {
public:
    MouseSpriteChangeEvent();
};

class MouseSpriteManager : public zul::EventManager<MouseSpriteChangeEvent, zul::EventHandler> {
public:
    MouseSpriteManager();
};

}  // namespace alw

#endif
