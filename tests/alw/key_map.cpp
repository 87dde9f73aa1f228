/*
 * Binds an X key name to a key code for good: when the server's keyboard map lacks the keysym, it
 * reads the whole map and writes the keysym on the highest code whose slots are all empty. It
 * returns false on an unknown name, no display, or no free code.
 */
#include "key_map.h"

#include <X11/Xlib.h>

namespace qvtest {

bool bind_key_for_good(const std::string& name) {
    const KeySym key = XStringToKeysym(name.c_str());
    if (key == NoSymbol)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool bound = XKeysymToKeycode(display, key) != 0;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    // The map is fetched only when the keysym has no code yet.
    KeySym* map = bound ? nullptr : XGetKeyboardMapping(display, first, last - first + 1, &perCode);
    // The highest key code without a key, as xdotool picks its own.
    for (int code = last; map && !bound && code >= first; --code) {
        const KeySym* keys = map + (code - first) * perCode;
        bool free = true;
        for (int i = 0; i < perCode && free; ++i)
            free = keys[i] == NoSymbol;
        if (!free)
            continue;
        // Both columns, plain and shifted, get the key, so Shift does not change what it reads.
        KeySym both[2] = {key, key};
        XChangeKeyboardMapping(display, code, 2, both, 1);
        // Waits until the server has taken the new mapping before the display closes.
        XSync(display, False);
        bound = true;
    }
    if (map)
        XFree(map);
    XCloseDisplay(display);
    return bound;
}

}  // namespace qvtest
