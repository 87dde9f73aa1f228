// The two pointer queries on the game's window. The support library does not know the
// window: the program installs a PointerDevice at start-up (the GUI toolkit's pointer position
// and screen size); tests install one with a position they set. Until something is installed
// the pointer stands at (0, 0) on a screen of size 0 x 0, as when no graphics mode is set.
#ifndef ZUL_MOUSE_H
#define ZUL_MOUSE_H

#include "zul/point.h"

namespace zul {

class PointerDevice {
public:
    virtual ~PointerDevice() = default;
    // The pointer's offset from the top-left corner of the window's drawing area; (0, 0) when
    // it cannot be had.
    virtual Point position() const { return Point(); }
    // The screen's width and height; (0, 0) while no graphics mode is set.
    virtual Point screenSize() const { return Point(); }
};

// Installs the device; null restores the default. The caller keeps ownership and keeps the
// device alive while installed. Safe against concurrent readers (the GUI's mouse thread).
void install_pointer_device(PointerDevice* device);
PointerDevice& pointer_device();

// The pointer position in window coordinates.
Point get_mouse_position();

// True when the pointer lies on the screen: 0 <= x <= width and 0 <= y <= height, both edges
// inclusive.
bool is_mouse_on_screen();

}  // namespace zul

#endif
