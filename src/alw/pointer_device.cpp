/*
 * Answers the support library's pointer queries from Allegro's mouse and screen globals.
 */
#include "alw/pointer_device.h"

#include <allegro.h>

namespace alw {

zul::Point AllegroPointerDevice::position() const {
    if (!mouse_on_screen())
        return zul::Point(-1, -1);
    return zul::Point(mouse_x, mouse_y);
}

zul::Point AllegroPointerDevice::screenSize() const {
    if (!gfx_driver)
        return zul::Point();
    return zul::Point(SCREEN_W, SCREEN_H);
}

void install_allegro_pointer_device() {
    // A function-local static, so the pointer handed to zul stays valid until the process ends.
    static AllegroPointerDevice device;
    zul::install_pointer_device(&device);
}

}  // namespace alw
