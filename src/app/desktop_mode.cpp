/*
 * Holds a text form for a screen size and two X11 helpers. desktop_mode_text and
 * parse_desktop_mode convert to and from "<width>x<height>". restore_desktop_mode switches modes
 * through the XFree86 video-mode extension, and keyboard_held_elsewhere probes for a keyboard
 * grab. Each X helper opens its own connection to the default display, syncs and closes it before
 * returning, so calls share no connection or state.
 */
#include "app/desktop_mode.h"

#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>

#include <cstdio>

std::string desktop_mode_text(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

bool parse_desktop_mode(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    int used = 0;
    // %5d caps each number at five digits, and %n records how many characters were consumed, so
    // trailing text fails: "1920x1080" gives used 9, equal to its size, while "1920x1080p" gives 9
    // against 10 and is refused.
    if (std::sscanf(text.c_str(), "%5dx%5d%n", &w, &h, &used) != 2 ||
        used != static_cast<int>(text.size()) || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

bool restore_desktop_mode(int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    bool restored = false;
    int eventBase = 0;
    int errorBase = 0;
    int dotClock = 0;
    XF86VidModeModeLine current = {};
    if (XF86VidModeQueryExtension(display, &eventBase, &errorBase) &&
        XF86VidModeGetModeLine(display, screen, &dotClock, &current)) {
        // The private data the mode-line query allocates is not needed here, so it is freed at
        // once.
        if (current.privsize > 0)
            XFree(current.c_private);
        // Already being in the wanted mode counts as restored without any switch.
        restored = current.hdisplay == width && current.vdisplay == height;
        int count = 0;
        XF86VidModeModeInfo** modes = nullptr;
        if (!restored && XF86VidModeGetAllModeLines(display, screen, &count, &modes)) {
            for (int i = 0; i < count && !restored; ++i)
                if (modes[i]->hdisplay == width && modes[i]->vdisplay == height &&
                    XF86VidModeSwitchToMode(display, screen, modes[i])) {
                    // Pans the viewport back to the origin so the new mode shows the screen's
                    // top-left corner.
                    XF86VidModeSetViewPort(display, screen, 0, 0);
                    restored = true;
                }
            XFree(modes);
        }
    }
    // Flushes the switch to the server before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
    return restored;
}

bool keyboard_held_elsewhere() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The grab attempt is the probe. Success means no other client holds the keyboard, so the grab
    // is released at once. Other failures, such as an unviewable root, count as not held.
    const int result =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return result == AlreadyGrabbed || result == GrabFrozen;
}
