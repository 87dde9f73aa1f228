// The pointer as Allegro sees it, for the support library's pointer queries
// (zul::install_pointer_device). The program installs it at start-up, after Allegro's mouse.
#ifndef ALW_POINTER_DEVICE_H
#define ALW_POINTER_DEVICE_H

#include "zul/mouse.h"

namespace alw {

class AllegroPointerDevice : public zul::PointerDevice {
public:
    // Allegro's mouse_x / mouse_y while the pointer is in the game's window (mouse_on_screen),
    // else (-1, -1): a point off the screen, so that the game draws no cursor there and the
    // mouse thread leaves the pointer alone.
    zul::Point position() const override;
    // The graphics driver's screen size; (0, 0) while no graphics mode is set.
    zul::Point screenSize() const override;
};

// Installs one process-wide AllegroPointerDevice.
void install_allegro_pointer_device();

}  // namespace alw

#endif
