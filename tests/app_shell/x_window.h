// Test helper: another program's window on the X display, found by its title and read back.
#ifndef QV_TESTS_APP_SHELL_X_WINDOW_H
#define QV_TESTS_APP_SHELL_X_WINDOW_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

// The pixels of one window (0xRRGGBB each), empty when no window has the title.
struct WindowShot {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
    unsigned at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline Window find_window(Display* display, Window root, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, root, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return root;
    }
    Window parent, unused, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &unused, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = find_window(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

// Waits (at most the seconds) for a window with the title and reads it.
inline WindowShot shoot_window(const std::string& title, int seconds = 60) {
    WindowShot shot;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return shot;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Window window = 0;
    while (!(window = find_window(display, DefaultRootWindow(display), title)) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XWindowAttributes attributes;
    if (window && XGetWindowAttributes(display, window, &attributes)) {
        XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (image) {
            shot.width = attributes.width;
            shot.height = attributes.height;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    shot.pixels.push_back(static_cast<unsigned>(XGetPixel(image, x, y)) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return shot;
}

}  // namespace qvtest

#endif
