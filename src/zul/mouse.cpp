/*
 * Routes the pointer queries through an atomically swapped device pointer that falls back to a
 * built-in device reporting (0, 0) for both position and screen size.
 */
#include "zul/mouse.h"

#include <atomic>

namespace zul {

namespace {
PointerDevice g_default_device;
std::atomic<PointerDevice*> g_device{&g_default_device};
}  // namespace

void install_pointer_device(PointerDevice* device) { g_device.store(device ? device : &g_default_device); }

PointerDevice& pointer_device() { return *g_device.load(); }

Point get_mouse_position() { return pointer_device().position(); }

bool is_mouse_on_screen() {
    // A single load, so the position and the screen size come from the same device.
    const PointerDevice& device = pointer_device();
    const Point p = device.position();
    const Point size = device.screenSize();
    return p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y;
}

}  // namespace zul
