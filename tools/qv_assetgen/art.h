// The game's pictures: every picture is drawn from what its list line chooses (a kind of
// drawing, an icon of the Game Icons set by name, colours, a place in its box). Nothing here
// writes text into a picture: captions are the game's own work.
#ifndef QV_ASSETGEN_ART_H
#define QV_ASSETGEN_ART_H

#include <string>

struct BITMAP;

namespace assetgen {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct PictureSpec {
    std::string name;   // object name or file stem
    int w = 40;
    int h = 40;
    std::string kind;   // "panel", "button", "terrain:water", "figure", "token", ...
    bool alpha = false; // transparent background with a real alpha channel
    std::string icon;   // the Game Icons icon it shows, if any
    std::string icon2;  // a second icon: a mounted unit on foot, a sign on a scene
    std::string held;   // what a figure holds up beside it (a crossbow, a staff, a torch)
    Rgb fg{60, 60, 60};  // the icon's colour
    Rgb bg{200, 190, 160};  // the ground or backdrop colour
    Rgb fg2{110, 80, 50};   // the second icon's colour
    bool hasIcon2Colour = false;
    bool flip = false;  // mirrored
    // Where the icon sits, in percent of the picture (x, y, w, h); w 0: the kind's own place.
    int box[4] = {0, 0, 0, 0};
    std::string as;     // drawn as the listed picture of this name, in its own size
    // Which of the choices above the list set (a look fills only the others).
    unsigned set = 0;
};

enum SetBits : unsigned {
    kSetIcon = 1, kSetIcon2 = 2, kSetFg = 4, kSetBg = 8, kSetFg2 = 16, kSetFlip = 32, kSetBox = 64, kSetHeld = 128
};

// A new 32-bit picture; the caller owns it. Pictures without alpha have alpha 255 everywhere
// but in masked areas, which are pure magenta.
BITMAP* draw_picture(const PictureSpec& pic);

// True when the kind word is one draw_picture knows.
bool is_known_kind(const std::string& kind);

// True when the kind shows an icon, so that its list line (or a look) must name one.
bool kind_needs_icon(const std::string& kind);

}  // namespace assetgen

#endif
