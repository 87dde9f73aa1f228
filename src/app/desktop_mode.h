// The desktop's video mode, put back by the crash reporter: a game that crashed in a full-screen
// mode leaves the display in that mode, as a mode switched through the X server's video-mode
// extension outlives the connection that asked for it. And whether a full-screen program holds
// the keyboard.
#ifndef QV_APP_DESKTOP_MODE_H
#define QV_APP_DESKTOP_MODE_H

#include <string>

// "<width>x<height>", the form the crash reporter receives the desktop's size in.
std::string desktop_mode_text(int width, int height);
// Reads that form; false (leaving the numbers) for anything else.
bool parse_desktop_mode(const std::string& text, int& width, int& height);

// Switches the display ($DISPLAY) to its mode of that size when it is in another; true when the
// display is in that mode afterwards. False, changing nothing, without a display, without the
// video-mode extension or without such a mode.
bool restore_desktop_mode(int width, int height);

// Whether another program holds the keyboard of the display ($DISPLAY), as a game in full screen
// does: a window shown now could be neither seen nor answered. False without a display.
bool keyboard_held_elsewhere();

#endif
